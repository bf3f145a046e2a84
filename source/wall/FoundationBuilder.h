#pragma once
// The foundation level: Build Foundation makes floor 0 under the first floor
// with foundation walls along the outside of the building and under the
// edges where floor platforms meet, rooms with heights taken from the rooms
// above, the bay windows and fireplaces that reach the ground, and piers
// along the walls of a pier foundation. The same builder makes a floor
// inserted above another from that floor's outer walls.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class BumpOutWindow;
class Document;
class TovelView;
class Wall;
class firePlaceC;
class firePlaceO;
class foundation;
class lobject;
class opening;
class plan;
class platForm;
class room;
class RoomWallSide;

// One chain of walls built from platform edges: its first and last wall,
// the side of each that faces the platform (0 when the wall runs the way its
// piece ran), and the middles of their pieces.
struct FoundationChainRecord {
    Wall* firstWall = nullptr;
    Wall* lastWall = nullptr;
    int16_t firstSide = 0;
    int16_t lastSide = 0;
    Location2 firstPoint;
    Location2 lastPoint;
    int16_t pointsValid = 0;
};

// What one build keeps while it runs: the settings (null for a floor built
// above another) and the chain records, which grow with the chains made.
struct FoundationBuild {
    Document* document = nullptr;
    foundation* settings = nullptr;
    plan* newFloor = nullptr;
    plan* firstFloor = nullptr;
    bool foundationFloor = false;
    bool slab = false;
    std::vector<FoundationChainRecord> chains;
    // Model units per nominal inch, and per stored unit.
    double inch = 1.0;
    double stored = 0.0625;
};

// Builds floor `floorIndex` from the floor `source` (the first floor for the
// foundation). With settings the new floor is the foundation: the settings
// become the document's foundation defaults. Answers the new floor, owned by
// the document; null when the document has no room for it.
plan* buildFoundationFloor(plan& source, TovelView* view, const foundation* settings, int32_t floorIndex);

// --- Steps of the build, open to the tests ---------------------------------------

// Walls along the outside of the source floor's buildings; lowest elevations
// below 0 of its ordinary rooms (belowOrdinary) and of its garage, slab and
// carried rooms (belowSlab).
void buildPerimeterWalls(FoundationBuild& build, int32_t& belowOrdinary, int32_t& belowSlab);
// Removes each straight wall of at most 8 in whose ends each meet one other
// straight wall, when the two are not parallel: they meet at the crossing of
// their lines instead. Answers how many walls went.
int32_t removeShortJogs(plan& floor, double inch);
// The part of a platform edge no wall of the floor carries (side 0 keeps the
// stretch before the covered part, side 1 the stretch after it); code 1 the
// whole edge, 2 partly covered, 0 covered. probes (when given) counts the
// points probed.
pvector uncoveredEdgePiece(const pvector& edge, bool onWall, plan& floor, int16_t side, double leastOverlap,
                           double inch, int16_t& code, int32_t* probes = nullptr);
// Walls along a chain of platform-edge pieces; a chain whose open end finds
// no wall makes none. Answers how many walls were made; on the foundation a
// chain record is kept for the walls made.
int32_t buildWallChain(FoundationBuild& build, std::vector<pvector> pieces);
// A piece of a platform's edge moved midway to the edge of another floor
// platform of the source floor that meets it back to back (cut to their
// overlap when that is under 90 % of the piece); stop when none does.
pvector trimAgainstNeighbourPlatforms(const pvector& piece, const platForm& own, plan& source, double thickness,
                                      double inch, bool& stop);
// Walls under the edges where floor platforms of the source floor meet back
// to back and no wall stands yet.
void buildPlatformEdgeWalls(FoundationBuild& build);
// Piers along the open runs of the recorded chains, from the first wall's
// side to the last's; answers how many chains got piers.
int32_t placePiersAlongChains(FoundationBuild& build);
// The room of the foundation under a first-floor room, set to carry its
// floor; null without one.
room* makeRoomBelow(FoundationBuild& build, room& above);

// --- Openings, fireplaces and piers carried to the foundation --------------------

// The fireplaces of the first floor's walls, and the bay and bow windows
// that reach the floor, go into the foundation walls under them; a fireplace
// with no wall under it stands free, a bay or bow window stays above.
void carryDownBumpOutsAndFireplaces(plan& newFloor, plan* firstFloor);
// A bay or bow window in the wall at the place of the given one: the same
// kind, side angle or sections, width, depth and dimension marks, its side
// turned with a wall that runs the other way, as high as the rooms there
// allow. The wall does not list it yet.
BumpOutWindow* makeCarriedBumpOut(const BumpOutWindow& above, Wall& wall, const Location2& at);
// Copies of the first floor's free-standing fireplaces, solid and without
// hearth, as high as the foundation room they stand in.
void carryDownFreestandingFireplaces(plan& newFloor, plan& firstFloor);
// A solid fireplace without hearth in the wall at the place of the given one
// (its face where that one's is); null for an object that is no fireplace
// in a wall.
firePlaceO* makeWallFireplace(lobject& fireplace, Wall& wall);
void placeFireplaceCopy(plan* newFloor, firePlaceC* fireplace);


// One stretch of a room's wall side between openings and wall vertices:
// distances from the side's own end of the wall (its start for side 0, its
// far end for side 1), and the opening that ends it.
struct FreePiece {
    double start = 0.0;
    double end = 0.0;
    opening* endingOpening = nullptr;
    Wall* wall = nullptr;
    const RoomWallSide* side = nullptr;
};

// Hands out the free pieces of a room's sides from a first to a last side in
// the room's order; pierWidth widens every opening's gap (not a bay's).
class FreePieceGenerator {
public:
    FreePieceGenerator(const RoomWallSide* first, const RoomWallSide* last, double pierWidth);
    // The next piece; false when the run is over.
    bool next(FreePiece& piece);

private:
    void collectSide(const RoomWallSide& side);
    const RoomWallSide* mFirst;
    const RoomWallSide* mLast;
    const RoomWallSide* mCurrent = nullptr;
    bool mStarted = false;
    bool mDone = false;
    double mPierWidth;
    std::vector<FreePiece> mPieces;
    size_t mRead = 0;
};

// Piers of the settings' width and spacing along a room's sides from first
// to last (a closed run goes round the room). Answers how many were placed.
int32_t placePiersAlongSides(room& r, plan& floor, const foundation& settings, bool closed,
                             const RoomWallSide* first, const RoomWallSide* last);
