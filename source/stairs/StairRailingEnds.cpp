// Stairs met by railings: where a stair meets a railing's end none yet
// (whether a stair passes through a door: StairEndDoorway.cpp).
#include "stairs/StairRailingEnds.h"

bool stairRailingEnd(const Wall&, int, Location2& point, Location2& direction, double& height)
{
    point = {};
    direction = {1.0, 0.0};
    height = 0.0;
    return false;
}
