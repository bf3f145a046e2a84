// A cabinet that stands against a wall follows the wall's line.
#include <cmath>

#include "cabinets/cabinet.h"
#include "wall/Wall.h"

double cabinet::getDirectionAngle() const
{
    return getFrontDirection().getAngleDegrees();
}

void cabinet::placeAt(const Location2& point, double angleDegrees, bool turn)
{
    // The depth line from the back's middle toward the front carries both
    // the insertion point and the direction.
    Vector2 direction = mDepthLine.getVector();
    if (turn) {
        const double radians = angleDegrees * Vector2::kPi / 180.0;
        direction = Vector2(std::cos(radians), std::sin(radians), mDepthLine.getLength());
    }
    mDepthLine = pvector(point, direction);
    invalidateOutline();
}

void cabinet::detachFromWall(Wall& wall)
{
    for (int16_t side = 0; side < ALLSIDES; ++side) {
        if (getNearWall(side) == &wall) {
            setNearWall(side, nullptr);
        }
    }
    wall.unregisterCabinet(this);
}
