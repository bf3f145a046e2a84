#pragma once
// What railings ask of the stairs: where a stair meets a railing's end, and
// whether a stair passes through a door.
#include "foundation/Location2.h"
#include "foundation/Location3.h"

class Wall;
class lobject;
class stairSection;

// The end of a side's handrail at the flight's top tread (or its bottom
// one) and the rail's plan direction there, pointing on past the end. False
// when the side has no rail (its railing off, or joined through that side
// to the flight beside it) or the tread no rail points.
bool stairHandrailEnd(const stairSection& section, int side, bool top, Location3& point, Location2& direction);

// The stair end at a railing wall's end (0 start, 1 end): the nearest end
// of a stair handrail within 1.4 times half the wall's thickness, or 5
// nominal inches, of the wall's end (either end of a rail on the wall's
// floor, the top of one climbing from the floor below): its plan point, its
// plan direction turned to run with the wall, and its height above the
// wall's floor. False when no stair rail ends there.
bool stairRailingEnd(const Wall& wall, int end, Location2& point, Location2& direction, double& height);

// Whether a stair passes through the door: a stair section of the door's
// floor ends in it, or one of the floor below climbs (of the floor above
// falls) to it.
bool isDoorWithStair(const lobject& door);
