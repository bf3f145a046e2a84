// Stairs met by railings: none yet.
#include "stairs/StairRailingEnds.h"

bool stairRailingEnd(const Wall&, int, Location2& point, Location2& direction, double& height)
{
    point = {};
    direction = {1.0, 0.0};
    height = 0.0;
    return false;
}

bool isDoorWithStair(const lobject&)
{
    return false;
}
