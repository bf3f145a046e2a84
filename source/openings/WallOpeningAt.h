#pragma once
// The wall whose bay or bow window lies at a point of the plan: a click in
// the recess a unit makes in its wall still finds the wall.
#include <cstdint>

class Location2;
class Wall;
class lobject;
class plan;

struct WallOpeningAt {
    Wall* wall = nullptr;
    // The unit, and which of its walls the point lies by (in the order its
    // chain runs from the opening's start end).
    lobject* opening = nullptr;
    int16_t positionCode = 0;
    // The point's distance from that unit wall, signed as the host wall's
    // sides are: positive on the host's right side, negative on its left.
    double signedDistance = 32766.0;
};

// The first wall of the floor with a bay or bow window one of whose walls
// passes within the distance of the point, beside it (not beyond its ends).
// No wall (and a signed distance of 32766) when none does.
WallOpeningAt findWallWithOpeningAt(plan& floor, const Location2& point, double distance);
