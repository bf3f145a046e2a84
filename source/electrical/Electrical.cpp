#include "electrical/Electrical.h"

#include "error/MessagingSystem.h"
#include "view3d/plight.h"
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

plight* Electrical::getLightAt(int32_t index) const
{
    const std::vector<plight*> lights = getLights();
    const auto sz = static_cast<int32_t>(lights.size());
    VIX_ASSERT(index >= 0 && index < sz);
    return index >= 0 && index < sz ? lights[static_cast<size_t>(index)] : nullptr;
}

void Electrical::addLight(const plight& light)
{
    appendLight(light);
}
