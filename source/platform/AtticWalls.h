#pragma once
// Generated attic walls: the walls the attic step makes under the roof
// planes along platform edges, their bottoms from the platforms they stand
// on and their tops from the roof planes over them.
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/pvector.h"

class Document;
class Line;
class Roof;
class Wall;
class WallLineSpans;
class plan;
class platForm;
class polyLineS;

// The stretches [from, to] along the line (distances from its start) where
// the line runs inside the region of the shape, in order.
std::vector<std::pair<double, double>> lineRunsInside(const polyLineS& shape, const pvector& line);

// Shortens the segment where walls of the floor already run along it
// (parallel within 0.005, the segment's start nearer than the distance to
// the wall line): a covered part longer than 6 in is cut off, or, with 6 in
// or less left over, the segment is emptied (length 0). Answers the last
// wall that touched it.
Wall* trimAlongExistingWalls(plan& floor, pvector& segment, double distance);

// A generated attic wall along the line on the floor (attic, generated and
// no-room-definition flags), fitted to the walls it meets, with its number
// from the attic-wall memory when there is one. With the creation marker
// the wall is not merged with an in-line neighbour.
Wall* makeGeneratedAtticWall(const pvector& line, double halfThickness, int16_t type, bool creationMarker, plan& floor);

// A generated attic wall along the segment on the floor: trimmed against the
// walls there first (nothing under 6 in is made), its type from the template
// or from the old attic wall it replaces, its number from the attic-wall
// memory. made is set to 1 when a wall is made.
Wall* createAtticWall(pvector segment, double halfThickness, int16_t& made, bool creationMarker, bool roofBottom,
                      Wall* templateWall, plan* floor);

// The wall of the floor below that carries the line: probed at its middle,
// and at a quarter and three quarters when the line is 2.5 ft or longer. The
// line turns round to run the wall's way; offset and half thickness come
// from it (2 in each without one).
Wall* findSupportWall(pvector& line, plan& below, double& offset, double& halfThickness);

// Moves the ends of a new attic line onto the faces of attic walls near
// them: to a face end within 5 in, else to the crossing with a face that
// meets the line at an angle, within 20 in.
void snapAtticLineEnds(plan& floor, pvector& line);

// The wall's bottom from the platforms of the reference floor under it (on
// an ordinary floor a top-storey ceiling sets its top instead).
void setWallBottomFromPlatforms(Wall& wall, plan& floor, plan& reference);
// Fills the parts of the wall's top that no top segment covers, more than
// 6 in long, from the roof planes over them.
void fillWallTopFromRoofAbove(Wall& wall);
// A roof-made top over [start, end] on the layer, from the roof plane over
// the wall line at 0, 3 or 6 in toward the layer's side; false when no
// offset finds a plane over both ends.
bool addWallTopFromRoofAbove(double start, double end, int16_t layer, Wall& wall);

class FloorPlatformBoxes;


// Whether the roof plane covers the point: the outline's element nearest
// it, an edge parallel to the line within 0.0001, lies at least the
// distance away, or another element (a corner, an edge across) lies away
// from it at all.
bool roofCoversPoint(const Roof& roof, const Location2& point, const pvector& line, double distance);
// The bottoms a roof plane gives a layered wall that takes its bottom from
// the roof follow the plane along the face their layers stand on, where the
// plane covers that face's middle; a bottom whose plane is gone rises an
// inch.
void updateRoofBottoms(Wall& wall);

// Marks kind 2 where other platforms of the plan share the edge; true when
// one shares the whole edge. With the boxes of the plan's platforms only
// those near the edge are looked at.
bool markSharedEdges(const platForm& platform, const Line& edge, WallLineSpans& spans,
                     const FloorPlatformBoxes* boxes = nullptr);
// The wall of the floor below (of the platform's own floor for a top
// ceiling) under the edge, parallel within 0.0001; null for none.
Wall* findWallUnderEdge(const platForm& platform, const Line& edge);
// Whether the edge, parallel to the wall within 0.0001, lies within the
// wall's thickness (between its layer-0 face and its outermost face, within
// 2^-23); offset is then the distance from the edge's middle to the layer-0
// face along the wall's right normal, else 0.
bool edgeOffsetInWall(const Line& edge, const Wall& wall, double& offset);
// The stretches of the edge (at most 16, each at least 2 in) that want an
// attic wall: the edge lies under a roof, is not shared by another platform
// and rises to the roof there; none for an edge that wants no wall. An edge
// marked as lying on a wall line first moves onto that wall's layer-0 face
// (none when it lies outside the wall).
std::vector<pvector> atticEdgeSegments(platForm& platform, Line& edge, plan& floor,
                                       const FloorPlatformBoxes* boxes = nullptr);
// Attic walls along the spans of the platform's edges that rise to a roof;
// answers 1 when a wall was made on the floor.
int32_t generateEdgeAtticWalls(platForm& platform, plan& floor, const FloorPlatformBoxes* boxes = nullptr);

// Walls of the attic step: at most this many along one platform edge.
constexpr size_t kAtticWallsPerEdge = 16;
