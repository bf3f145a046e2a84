#pragma once
// The floor and ceiling surfaces of a room: the platforms that count for
// them, the pieces the platforms cut from the room's outline, and where the
// probes that look for the platforms stand along an outline edge.
#include <cstdint>
#include <memory>
#include <vector>

class plan;
class platForm;
class polyLine;
class pvector;
class room;
class Wall;

// Surface kinds, and the face kinds their faces get.
constexpr int16_t kSurfaceCeiling = 1;
constexpr int16_t kSurfaceFloor = 2;
constexpr int32_t kCeilingSurfaceFaceKind = 76;
constexpr int32_t kFloorSurfaceFaceKind = 75;

// A piece of a surface: a closed outline at an elevation (model units).
struct SurfacePiece {
    std::unique_ptr<polyLine> outline;
    double elevation = 0.0;
};

// The room whose outline its floor and ceiling follow when it runs round
// the end of a wall that stops inside it (two of its wall sides in a row
// on the two sides of one wall): a copy without such pairs, so that the
// surface runs on under the wall's end. Null when it has none: the room's
// own outline serves.
std::unique_ptr<room> withoutWallWraps(const room& r);

// The distances from an edge's start at which the platforms beside an edge
// of that length are probed: from six modules on, one probe every stretch
// of about three modules, the first two modules in; between two and six
// modules one at the middle; none on shorter edges.
std::vector<double> surfaceProbeDistances(double edgeLength);

// Adds to the list (each once) the platforms of the room's floor that the
// probes along the loop's edges find and the room accepts for the kind (or
// that carry flag 0x80), and the other platforms, of any type but 2, that the
// room accepts with an edge midpoint inside the loop.
void collectSurfacePlatforms(const room& owner, int16_t kind, const polyLine& loop, std::vector<platForm*>& list);

// The pieces the platforms cut from the loop, each at its platform's height
// (for a ceiling its underside), appended to pieces when they are wanted;
// lowest and highest take the range of their elevations. Answers their area,
// that of their parts inside clip when one is given.
double cutSurfacePieces(bool piecesWanted, int16_t kind, const polyLine& loop, const std::vector<platForm*>& platforms,
                        double& lowest, double& highest, std::vector<SurfacePiece>& pieces,
                        const polyLine* clip = nullptr);

// For every notch of the loop (three edges marked as notch edges, the first
// and the last running opposite ways, of one length within a nominal inch,
// square to the middle one), appends a piece at the elevation that covers
// the notch and reaches a nominal inch into the loop.
void addNotchPieces(polyLine& loop, std::vector<SurfacePiece>& pieces, double elevation);

// Fits the piece's edges that run along walls of the floor to the walls'
// finished surfaces: an edge lying on a main-layer face of a visible wall
// moves as a whole to that side's outermost layer line where a door of the
// wall covers at least three nominal inches of it, and along an invisible
// wall where it overlaps the wall's line by as much. Arc edges follow
// curved walls the same way, round the arc. An edge beside no wall of the
// floor is tied to a wall of the floor above that it runs under, where that
// wall's bottom on the edge's side is a face of its own made by a
// platform's edge.
void fitSurfaceEdgesToWalls(polyLine& piece, plan& floor, int16_t kind);

// Moves the edge of the piece, when it lies on a main-layer face of the
// wall, parallel onto the outermost layer line of that side; a stretch
// shorter than three nominal inches is ignored. A wall of the floor above
// gives the layer line of the part it stands on, and only where its bottom
// on that side is a face of its own made by a platform's edge. Answers
// whether it moved.
bool tieSurfaceEdgeToWall(const Wall& wall, const pvector& stretch, polyLine& piece, int32_t edge, int16_t kind,
                          bool floorAbove = false);
