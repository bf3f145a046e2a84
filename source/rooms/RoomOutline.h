#pragma once
// The pieces a room's outline is built from: one record per outline edge
// while the outline is assembled, the corner where two wall faces meet, and
// the passes that repair, split and route the edges. room::buildOutline
// drives them; they are declared here so that each can be tried on its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class LayerOwner;
class Wall;
class WallVertex;
class cabinet;
class lobject;
class plan;
class polyLineS;
class room;
class RoomWallSide;

// The room-line marks of an outline edge (first flag byte).
namespace RoomLineFlag {
constexpr uint8_t kAroundBox = 0x01;
constexpr uint8_t kLowWall = 0x02;
constexpr uint8_t kCrossing = 0x04;
constexpr uint8_t kBayEdge = 0x08;
constexpr uint8_t kBowEdge = 0x10;
constexpr uint8_t kOpen = 0x20;
constexpr uint8_t kRecess = 0x40;
constexpr uint8_t kRecessBack = 0x80;
// Second flag byte: a railing edge that counts as a wall.
constexpr uint8_t kRailingWall = 0x01;
} // namespace RoomLineFlag

// The flags of room::buildOutline.
namespace OutlineFlag {
constexpr uint16_t kRecesses = 0x1;
constexpr uint16_t kAdjustOpenEdges = 0x2;
constexpr uint16_t kFloorLevel = 0x4;
constexpr uint16_t kCeilingLevel = 0x8;
constexpr uint16_t kMolding = 0x40;
constexpr uint16_t kOffset = 0x80;
constexpr uint16_t kRoomOutlineClass = 0x100;
constexpr uint16_t kExtrusionClass = 0x200;
constexpr uint16_t kNoFreeWallEnds = 0x400;
} // namespace OutlineFlag

// One edge of an outline being assembled: a straight stretch from a to b
// and what it came from. The outline runs with its room on the left.
struct OutlineEdge {
    Location2 a;
    Location2 b;
    lobject* source = nullptr;
    Wall* wall = nullptr;
    int32_t wallIndex = -1;
    int16_t side = 0;
    uint8_t flags = 0;
    uint8_t flags2 = 0;
    // Counted as no length in the perimeter.
    bool noPerimeter = false;
    // The link the edge was made from; null for edges made otherwise.
    const RoomWallSide* link = nullptr;
    // An edge along a curved wall's face: the face circle's centre and
    // radius (0 for a straight edge), the way the face turns from a to b (1
    // counter-clockwise) and the largest sweep it may take; pieces cut from
    // it keep them and stay curved while both their ends lie on the circle.
    Location2 arcCentre;
    double arcRadius = 0.0;
    int16_t arcTurn = 0;
    double arcSweep = 0.0;

    pvector line() const { return pvector(a, b); }
    double length() const;
    bool isOpen() const { return (flags & RoomLineFlag::kOpen) != 0; }
    // Whether the edge runs round its circle: both ends on it, no further
    // round than the sweep it may take.
    bool followsCircle() const;
    // Lets the edge take the sweep between its ends, after they were moved
    // round its circle.
    void takeSweepOfEnds();
    // The point halfway along the edge: round its circle when it follows
    // one, else the middle of its line.
    Location2 middle() const;
    // Which side of the edge a point lies on: positive on the room's side
    // (the left), negative beyond; for an edge round its circle, the side of
    // the circle, by the distance from it.
    double sideOf(const Location2& point) const;
};
using OutlineEdges = std::vector<OutlineEdge>;

// The two halves of room::buildOutlinePieces. First the outline's edges at
// the height (integer units, absolute), repaired and cut, the room's
// cabinets collected: false when there is no outline to build (no wall
// sides, a side without its wall, fewer than two edges left).
bool buildRoomOutlineEdges(const room& r, int32_t height, OutlineEdges& edges, uint16_t flags,
                           const LayerOwner* layerFilter, uint8_t noRecess);
// Then the finished pieces of those edges: the room's cabinets cut out,
// each piece cleaned up (given copies, copied there instead).
void buildRoomOutlinePieces(const room& r, int32_t height, const OutlineEdges& edges, uint16_t flags,
                            std::vector<std::shared_ptr<polyLineS>>& finished,
                            std::vector<std::unique_ptr<polyLineS>>* copies);
// When the edges are the finished outline as they stand (one straight piece
// that no cabinet cuts and that the clean-up leaves alone), its corners in
// the finished polyline's order, the same points it would give; false when
// the pieces must be built.
bool plainOutlineCorners(const room& r, const OutlineEdges& edges, uint16_t flags, std::vector<Location2>& corners);

// The face of a wall towards a side (0 or 1) as an infinite line, through
// the wall's own start and end moved across to the outer surface.
pvector wallFaceLine(const Wall& wall, int16_t side);
// The offset from the reference line of a layer line of a part of the
// wall (Wall::getLayerLineOffset); a wall outside a plan has only its
// surfaces.
double wallLayerOffset(const Wall& wall, int16_t side, int32_t layer, int part);

// Where the face of `wall` on `side` meets the face of `other` on
// `otherSide` next to the shared vertex: their intersection, unless the two
// walls are nearly parallel and it lies far from the vertex (more than 3 ft
// and 6 thicknesses, or more than 0.8 of the longer wall), or they are
// parallel; then the vertex moved onto this wall's face.
Location2 getSideCorner(const Wall& wall, int16_t side, const Wall& other, int16_t otherSide, const Location2& vertex);
// getSideCorner with the two lines given by their offsets from the walls'
// reference lines (a layer line of each wall instead of its outer face).
Location2 getSideCornerAt(const Wall& wall, double offset, const Wall& other, double otherOffset,
                          const Location2& vertex);

// Inserts a connecting edge wherever an edge starts more than 0.05 inch
// (the sum of the coordinate differences) from where its predecessor ends.
void closeOutlineGaps(OutlineEdges& edges);

// Splits the edge at index so that the stretch from `from` to `to` (points
// along it) becomes an edge of its own, open and crossing, with the object
// as its source; a split point within an inch of an end is not split off.
// Answers the index of the last piece.
size_t splitEdgeAtOpening(OutlineEdges& edges, size_t index, const Location2& from, const Location2& to,
                          lobject* object);

// The sides of a cabinet's box visited from one side to another (0, 2, 1,
// 3, and 4 for a box with a corner side), each reversed, cut at the two
// points; at most 5 edges, each marked as built around a box.
int buildEdgesAroundObject(const Location2& endPoint, OutlineEdges& edgesOut, const cabinet& object, int16_t fromSide,
                           const Location2& startPoint, int16_t toSide);

// Whether a side of the box crosses into an edge of the outline.
bool objectCutsOutline(const cabinet& object, const OutlineEdges& outline);

// Readies traced or connected polygons to become room pieces: every edge
// without a room-line record gets one, and every polygon of negative area
// becomes a hole of the first positive polygon in the list that holds it
// (its place emptied); the list is then closed up, keeping its order.
void attachRoomLines(std::vector<std::unique_ptr<polyLineS>>& polylines);

// Whether the wall counts as low at a place: a positive level on a wall
// that is framed, or the wall's height below the threshold on both sides.
bool isWallLowAt(int32_t level, const Wall& wall, uint32_t options, const Location2& point, double threshold);

// Marks open (and out of the perimeter) the stretch of the edge at index
// where the link's wall stands lower on the room's side than the level
// (model units) less an inch: the whole edge when both of its ends are low,
// else the piece from the low end to where the wall reaches that height,
// split off and inserted after the edge. Answers the index of the new piece,
// or -1 when the edge was not split.
ptrdiff_t markLowWallEdge(OutlineEdges& edges, size_t index, const RoomWallSide& link, double level);

// Edges along pony walls whose split stands above the level (model units)
// move from the main part's face to the lower part's face on their side,
// and meet their neighbours again where the lines cross. Open, recess and
// box edges and edges running straight on into a neighbour stay.
void adjustEdgesForPonyWalls(OutlineEdges& edges, double level);

// Moves the edge by the thickness of the first layer of the wall part that
// faces the room, when that layer is not the main one: the main part, or
// for a pony wall on side 0 whose split stands above the level (model
// units) at the edge's middle, the lower part. Answers true when the edge
// stayed (the layer is the main one).
bool offsetEdgeByFacingLayer(OutlineEdge& edge, Wall& wall, int16_t side, double level);

// Open edges (invisible walls, railings, beams, hidden layers) move into
// their wall: to its middle between rooms of one level, to its far face
// otherwise (option 0x4 compares floors, 0x8 ceilings). First, where an
// open edge runs straight on from an ordinary one, their shared point is
// fitted onto the ordinary edge's wall. A neighbour within 0.6 of parallel
// (0.07 where the open wall ends against a wall running through) gets a
// connecting edge; where the open wall ends at the end of an ordinary wall
// of a layered type, that edge stands the first layer's thickness past the
// wall's end.
void adjustOpenEdges(OutlineEdges& edges, plan* floor, uint16_t options, const LayerOwner* layerFilter);

// Where an open edge meets the end of an ordinary wall that ends there, the
// outline turns round that wall's end face instead of cutting through it.
void joinOpenEdgesAtWallEnds(OutlineEdges& edges, uint16_t flags);

// --- Open railings between rooms of other levels (source/rooms/RoomOutlineNeighbourLevels.cpp) ---
// Splits the edge at index where the rooms across the link's wall change
// between reaching the level (height units, absolute) and not: a stretch
// across is closed when its room's floor stands more than 4 inches above the
// level or its ceiling more than 4 inches below; stretches without a room are
// open. Each piece is marked open or closed; the pieces are inserted after
// the edge. Answers the index of the last piece.
size_t splitEdgeAtNeighbourLevels(OutlineEdges& edges, size_t index, const RoomWallSide& link, int32_t level,
                                  const plan* floor);
