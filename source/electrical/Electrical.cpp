#include "electrical/Electrical.h"

#include "wall/Wall.h"

Location2 Electrical::getLocation() const
{
    if (mAttachedWall == nullptr) {
        return mPosition;
    }
    Location2 point = mAttachedWall->getPointAlong(mPosition.x);
    if (mPosition.y != 0.0) {
        const Vector2 along = mAttachedWall->getReferenceLine().getDirection(STARTV);
        // The left normal is (-dy, dx), the right one (dy, -dx).
        const double sign = mWallSide != 0 ? -1.0 : 1.0;
        point.offsetBy(-along.dy * sign * mPosition.y, along.dx * sign * mPosition.y);
    }
    return point;
}
