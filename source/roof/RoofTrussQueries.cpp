/*
 * Answers whether a wall's place is already taken by a roof truss, by scanning the picture of the
 * wall's own floor and putting each truss member through a direction, a distance and an overlap
 * test.
 */
#include "roof/RoofTrussQueries.h"

#include <algorithm>
#include <cmath>

#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "platform/frameBox.h"
#include "wall/Wall.h"

bool roofTrussStandsInWall(const Wall& wall)
{
    plan* floor = wall.getFloor();
    if (floor == nullptr || wall.isCurved()) {
        return false;
    }
    const pvector& line = wall.getReferenceLine();
    const double length = line.getLength();
    if (length <= 0.0) {
        return false;
    }
    const Vector2 along = line.getDirection(STARTV);
    auto& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* member = dynamic_cast<const frameBox*>(objects.getAt(i));
        if (member == nullptr || !member->isRoofTruss()) {
            continue;
        }
        const pvector& axis = member->getAxis();
        const Vector2 d = axis.getDirection(STARTV);
        // The cross product is near zero for opposite directions as well, so a truss drawn from
        // the other end still counts.
        if (std::fabs(d.dx * along.dy - d.dy * along.dx) > 0.0001) {
            continue;
        }
        const Location2 mid = axis.getMidPoint();
        const Location2 foot = line.projectPoint(mid);
        if (std::hypot(mid.x - foot.x, mid.y - foot.y) > wall.getThickness() / 2.0) {
            continue;
        }
        const double a = line.distanceAlong(STARTV, axis.getEndPoint(STARTV));
        const double b = line.distanceAlong(STARTV, axis.getEndPoint(ENDV));
        // Clamps the truss to the wall: on a wall of 100, a truss from 130 back to 40 gives 100 -
        // 40 = 60, more than 50.
        const double overlap = std::min(std::max(a, b), length) - std::max(std::min(a, b), 0.0);
        if (overlap > length / 2.0) {
            return true;
        }
    }
    return false;
}
