#pragma once
// Making a platform from a room: its outline edge by edge along the room's
// wall sides, each edge with its edge record, its elevation, thickness and
// flags from the room's heights and parameters.
#include <cstdint>
#include <vector>

class Line;
class RoomWallSide;
class plan;
class platForm;
class room;

// The room's floor platform (kind 2), the ceiling of the room kept on the
// floor above (kind 1) or the ceiling of a top-storey room (kind 3); null
// when the outline degenerates. The caller owns the platform, which is in no
// list. A room over (type 200 or 201) names by its pair of room indices the
// floor's room it stands for and its attic room; the platform keeps them as
// its room numbers.
platForm* makePlatformFromRoom(room& r, int32_t kind);

// Makes two consecutive edges of the platform meet: 1 when next was merged
// into previous (and deleted), else 0; a connecting edge goes in between
// when next starts more than 0.1 in off previous's line.
int32_t joinPlatformEdges(platForm& platform, Line* previous, Line* next);

// A monolithic slab runs on under the masonry facing of its walls: every
// edge whose middle lies on the line of a wall (0.0001) whose wall type has
// more than one layer, a layer inside its main layer and a first layer of
// masonry moves outwards by the layers before the main layer. Answers how
// many edges moved.
int32_t moveSlabEdgesUnderMasonry(platForm& slab, plan& floor);

// Takes out the short steps (under 2 in) between two edges that run on the
// same way where the shorter of the two follows an invisible wall, a
// railing or a wall of the further kind (the nearest wall within 10 in of
// its middle): that edge goes with the step, the longer one running on to
// the edge beyond. Answers how many were taken out.
int32_t removePlatformShortJogs(platForm& platform, plan& floor);

// The thickness (sixteenths) of a room's ceiling platform (kind 1), floor
// platform (kind 2: structure and subfloor) or subfloor (kind 3), the floor's
// defaults standing for values the room leaves unset.
int16_t roomPlatformThickness(const room& r, const plan& floor, int32_t kind);

// The bay and bow window step for one room side: the current edge is split
// where each window of the side's wall meets it (floors follow every window,
// ceilings only windows whose ceiling is within an inch of roomCeiling and
// that do not keep the ceiling flat), the footprint's points going in
// between and marked as inserted. The edges before and after each window
// are appended to breaks (at most capacity - 1), and edge becomes the last
// piece. Answers the number of break edges found.
int32_t makeOutlineEdgeBreaks(platForm& platform, Line*& edge, const RoomWallSide& side, int32_t kind,
                              double roomCeiling, std::vector<Line*>& breaks, int32_t capacity);
