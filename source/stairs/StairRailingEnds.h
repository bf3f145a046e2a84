#pragma once
// What railings ask of the stairs: where a stair meets a railing's end, and
// whether a stair passes through a door. No stair end is found at a
// railing's end yet.
#include "foundation/Location2.h"

class Wall;
class lobject;

// The stair end at a railing wall's end (0 start, 1 end): its point, its
// direction and its height above the floor. False when no stair meets it.
bool stairRailingEnd(const Wall& wall, int end, Location2& point, Location2& direction, double& height);

// Whether a stair passes through the door: a stair section of the door's
// floor ends in it, or one of the floor below climbs (of the floor above
// falls) to it.
bool isDoorWithStair(const lobject& door);
