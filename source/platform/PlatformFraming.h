#pragma once
// The pieces of the framing of one platform: where supports cross a joist
// line, where inset edges meet at a corner, which member a new joist joins,
// which edges carry rims, and the joist runs laid across the platform.
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"

class CADObject;
class Document;
class Line;
class frameBox;
class picture;
class plan;
class platForm;
struct mergePoint;

// At most this many support crossings split a joist line.
constexpr int32_t kMaxSupportStations = 200;
// At most this many openings of a platform are framed.
constexpr int32_t kMaxPlatformOpenings = 48;

// A hole of a platform framed as an opening, in joist coordinates: stations
// along the layout line and distances along the joists from it.
struct platformOpening {
    static constexpr uint8_t kFramed = 0x01;
    static constexpr uint8_t kSingleFraming = 0x02;
    double leastStation = 32766.0;
    double greatestStation = -32766.0;
    double leastAlong = 32766.0;
    double greatestAlong = -32766.0;
    uint8_t kind = 2;
    uint8_t flags = 0;
};

// A wall under a ceiling that runs with the joists: its two faces across the
// joists (least first) and its stretch along them, measured from the model
// origin in the joist coordinates.
struct bearingWallRecord {
    double faceLow = 0.0;
    double faceHigh = 0.0;
    double alongStart = 0.0;
    double alongEnd = 0.0;
};

// A line a joist run must follow: the run keeps only the pieces that overlap
// it by 4 ft (3 in when short pieces are allowed).
struct joistGuideLine {
    static constexpr int16_t kShortPiecesAllowed = 0x01;
    pvector line;
    int16_t word = 0;
    int16_t flags = 0;
};

// What every joist run of one platform shares.
class MergeMemberIndex;

struct joistRunSettings {
    picture* target = nullptr;
    // When given, the joist runs look for the member to join here and add
    // the members they make (the grid of one platform).
    MergeMemberIndex* mergeIndex = nullptr;
    Vector2 direction;
    double width = 1.5;
    const std::vector<platformOpening>* openings = nullptr;
    const std::vector<CADObject*>* supports = nullptr;
    const std::vector<bearingWallRecord>* bearingWalls = nullptr;
    int16_t memberType = 0;
    bool edgePullBack = false;
    bool deck = false;
    // The lap of pieces over a support, sixteenths of an inch.
    int32_t lapSteps = 48;
};

// --- Framing geometry ----------------------------------------------------------------------

// Of the points where the two lines (or arcs) cross, the one nearest the
// point; false when they do not cross.
bool nearestCrossing(const Line& first, const Line& second, const Location2& near, Location2& at);

// The distances along the joist line at which the supports cross it,
// ascending, at most 200: outlines by each of their edges, other objects by
// their own line; pieces parallel to the line, and framing members whose top
// at the crossing lies within 4 in of joistTop, carry nothing.
std::vector<double> collectSupportStations(const std::vector<CADObject*>& objects, const pvector& joistLine,
                                           double joistTop);

// Where the edge moved right by inset meets the next edge moved right by
// cornerInset; without a crossing, the edge's start (its end when atEnd)
// moved right by inset.
Location2 offsetCornerPoint(double inset, double cornerInset, bool atEnd, const pvector& edge,
                            const pvector& nextEdge);

// The nearest member of the picture a new joist along the line joins:
// parallel, of the floor (floorKind) or ceiling sort, no sill plate or plank,
// a deck member when deckOnly, inside the platform's structure for floors
// and room ceilings, overlapping the line by more than a fifth of its length.
// distance takes its signed distance from the line. Null for none.
frameBox* findMergeMember(picture& objects, const pvector& line, const platForm& platform, bool floorKind,
                          bool deckOnly, double& distance);

// The members of a picture that run with the joists, kept by their place
// across the joists, so that laying a grid finds a new joist's neighbours
// without walking the whole picture for every joist. findNear answers as
// findMergeMember does whenever that answer lies within reach of the line
// (the only answers a joist run takes), and null (distance 32766) otherwise.
class MergeMemberIndex {
public:
    MergeMemberIndex(picture& objects, const Vector2& direction, double reach);
    void add(frameBox* member);
    frameBox* findNear(const pvector& line, const platForm& platform, bool floorKind, bool deckOnly,
                       double& distance) const;

private:
    int64_t bucketOf(double across) const;
    double acrossOf(const Location2& point) const;

    picture& mObjects;
    Vector2 mDirection;
    double mReach;
    // Members with their bucket and the picture slot they were found in,
    // in bucket order (a grid adds its joists in that order or the reverse,
    // at one end or the other): one flat list, not a list per bucket, as a
    // grid of many joists otherwise gives nearly every joist a bucket of its
    // own.
    struct Entry {
        int64_t bucket = 0;
        int32_t slot = 0;
        frameBox* member = nullptr;
    };
    void insert(const Entry& entry);
    std::deque<Entry> mEntries;
    // Scratch of findNear, kept between the calls.
    mutable std::vector<std::pair<int32_t, frameBox*>> mNear;
};

// A joist over a bearing wall record (its centre within the wall's faces
// widened by half its width, along the wall for more than 1 ft) is deleted;
// answers whether it was.
bool dropJoistOverBearingWall(frameBox* joist, const std::vector<bearingWallRecord>& records,
                              const Vector2& joistDirection);

// --- Rims ------------------------------------------------------------------------------------

// The rim flags of an edge (none without an edge record).
uint8_t getRimFlags(const Line& edge);
void setRimFlags(Line& edge, uint8_t flags);

// Decides for every edge of every loop of the platform whether it carries a
// rim and whether the rim is double: edges on a wall of the target plan carry
// none, free outer edges a double rim, hole edges a single one; outer edges
// along another platform of the own plan are settled with it.
void classifyRimEdges(platForm& platform, Document& document, plan* ownPlan, plan* targetPlan);
// Settles an outer edge of the platform that lies along another platform's
// edge.
void classifySharedRimEdge(platForm& platform, Document& document, Line& edge, const Line& otherEdge);

// --- Joist runs -------------------------------------------------------------------------------

// The start of the layout line (the start of the platform's first edge) and
// its direction (the joist direction turned a quarter left).
Location2 layoutStart(const platForm& platform);
Vector2 layoutDirection(const Vector2& joistDirection);

// Lays the members of one joist line through the station across the
// platform: split where supports cross it, each piece clipped to the
// outline and pulled back behind the rims, merged into a member along it or
// made when long enough. An opening index of 0 or more makes trimmers of
// that opening; a guide line keeps the pieces along it. Answers the member
// made when exactly one was.
frameBox* placeJoistRun(platForm& platform, const joistRunSettings& settings, double station, int32_t openingIndex,
                        const joistGuideLine* guide);

// --- Openings ----------------------------------------------------------------------------------

// The holes of the platform that are framed as openings, in loop order, at
// most capacity: a hole whose box in joist coordinates lies inside the
// outline, of at most 200 sq ft (100 sq ft with more than two rimless
// edges). The hole edges that bound an opening get a double rim.
std::vector<platformOpening> collectPlatformOpenings(platForm& platform, const Vector2& joistDirection,
                                                     int32_t capacity);

// Lines the opening with trimmer joists beside it and headers across its
// ends, doubled outside the first unless the opening asks for single
// framing; the opening is marked framed.
void frameOpening(platForm& platform, const joistRunSettings& settings, std::vector<platformOpening>& openings,
                  int32_t index);

// --- Rims along a loop ---------------------------------------------------------------------------

// Lays the rim joists of one loop of the platform (the outline or a hole)
// along the edges that carry a rim (or every straight edge with the edge
// pull-back on): one member per edge, two side by side along an outer edge
// with a double rim. I-joist rims are made of LVL.
void frameLoopRims(platForm& platform, platForm& loop, const joistRunSettings& settings);

// --- Joists along parallel edges and walls -------------------------------------------------------

// The platform's members of its sort (floor members of a floor platform,
// ceiling members of others; no rafters), parallel to the direction when one
// is given, in picture order.
std::vector<frameBox*> collectPlatformMembers(const platForm& platform, picture& objects,
                                              const Vector2* direction);

// The extent of a floor platform the regular joists were laid over:
// stations along the layout line and distances along the joists.
struct joistRunExtent {
    double leastStation = 0.0;
    double greatestStation = 0.0;
    double leastAlong = 0.0;
    double greatestAlong = 0.0;
};

// After the regular joists of a floor platform: a joist along every outline
// edge that runs with the joists (unless a member already lies there), a
// doubled joist under every wall of the platform's floor that runs with
// them, then short overlaps of such joists with their neighbours taken out.
void frameFloorPlatformExtras(platForm& platform, const joistRunSettings& settings, const joistRunExtent& extent);

// Members along a guide line or trimmers that overlap a parallel member of
// the platform lying within 0.7 widths of them by more than 0.1 and less than
// 3 ft are cut back to meet at the middle of the overlap.
void meetShortOverlaps(const platForm& platform, picture& objects, const Vector2& direction, double width);

// The wall's line moved halfway between its two faces.
class Wall;
pvector wallCentreLineBetweenFaces(const Wall& wall);

// --- Rims along curved edges ---------------------------------------------------------------------

// Whether a rim chord may be laid: false when a member (no beam or post)
// lies across its middle, unless moving the chord's end (0 or 1; -1 none)
// onto the member nearest that end (within twice its width, given back in
// nearest) takes the middle off it.
bool admitChord(pvector& chord, const std::vector<frameBox*>& members, int16_t end, frameBox*& nearest);

// Lines every arc edge of the outline with straight rims: a chord from joist
// to joist between neighbouring joists that meet the arc, half a width
// inside it, and chords of at most 16 in along the stretches no such chord
// covers; the joists that meet the arc are fitted to it or to the chords.
void frameArcRims(platForm& platform, const joistRunSettings& settings);

// --- Framing a platform ----------------------------------------------------------------------

// The framing settings of one platform: spacing and member width in model
// units, the member type, the lap in sixteenths of an inch, the edge
// pull-back and whether ceiling joists start beside the rafters above.
struct platformFramingParameters {
    double spacing = 0.0;
    double width = 0.0;
    int16_t memberType = 0;
    int32_t lapSteps = 48;
    bool edgePullBack = false;
    bool alignedStart = false;
};

// The settings of the platform framed into the target floor: from that
// floor's framing entry (floor or ceiling words by the platform's kind),
// the defaults (16 in, 1.5 in, lumber, 3 in) where there is none. A spacing
// or width that is not positive counts as unset.
platformFramingParameters getPlatformFramingParameters(const platForm& platform, Document& document,
                                                       int32_t targetFloor);

// The floor whose plan receives the platform's framing: the floor below for
// floors and ceilings of the room below (floor 0 stays 0), the platform's
// own floor for a top-storey ceiling, floor 0 for any other kind.
int32_t platformTargetFloor(const platForm& platform);

// The walls under a ceiling platform that run with the joists, one record
// per edge parallel to them that lies on a wall (the wall the edge names,
// else the nearest within 8 in) for more than 1 ft. Curved walls carry
// nothing.
void collectParallelBearingWalls(const platForm& platform, Document& document, const Vector2& direction,
                                 std::vector<bearingWallRecord>& out);

// The first station of the ceiling joists beside the rafters of the roof
// above: the nearest rafter running with the joists over the platform, on
// the platform's floor or the floor below; least + spacing without one.
double alignedCeilingJoistStart(const platForm& platform, Document& document, double leastStation,
                                double greatestStation, double spacing, const Vector2& direction);

// Frames the platform with joists, rims, trimmers and headers, in deck mode
// only decks, otherwise only platforms that count as no deck. Answers the
// floor whose plan received the members, or -1 when nothing was framed.
int16_t framePlatform(platForm& platform, Document& document, bool deckMode);

// Rebuilds one kind of framing of a floor (2 the floors, from the floor
// platforms of the floor above; 1 the ceilings, from its ceiling platforms
// and the floor's own top-storey ceilings): the automatic members of that
// kind go, the platforms are framed, the plan is tidied. Every floor that
// received members is marked 1 in marks.
void framePlatformsOfFloor(Document& document, int32_t floor, int32_t kind, std::vector<int16_t>& marks);
