#pragma once
// What lies on the other side of a wall along the stretch where a room
// touches it: the rooms facing that stretch, and the gaps where none does.
#include <cstdint>

class RoomWallSide;

// One stretch along the wall, as distances measured on the side asked
// about: the facing room's link on the other side, null for a gap.
struct FacingSpan {
    RoomWallSide* facing = nullptr;
    double start = 0.0;
    double end = 0.0;
};

// Fills spans (room for capacity of them) with the stretches facing the
// side's stretch, in order from its first end point to its second, and
// answers how many there are. A room of the special types 200 and 201 sees
// only rooms of its own type; any other room sees only ordinary rooms;
// rooms of type 0 are seen by all. Stretches within 0.01 of each other
// count as touching. When the spans do not fit, internal error 314010034 is
// reported and those found so far are answered.
int32_t getFacingSpans(const RoomWallSide& side, FacingSpan* spans, int32_t capacity);
