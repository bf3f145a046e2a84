/*
 * Answers two questions about a place along a wall: how far the front of a bay or bow window is
 * from the wall line, and how far cabinets stand out. The first casts a line along the wall's
 * normal and intersects it with the window's own walls, the second compares intervals along the
 * wall. Both only read the wall and keep no state between calls.
 */
#include "wall/WallMountedItems.h"

#include <algorithm>
#include <cmath>

#include "cabinets/cabinet.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/BumpOutWindow.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kBayOpeningType = 11;
constexpr int16_t kBowOpeningType = 12;

// Where the line from the point along the unit normal crosses the segment
// a-b: the distance along the normal; false when it misses the segment.
bool crossingAlongNormal(const Location2& point, const Vector2& normal, const Location2& a, const Location2& b,
                         double& distance)
{
    // Solved with cross products. From (0, 0) along (1, 0), the segment (5, -2) to (5, 2) gives a
    // denominator of 4, s = 5 and u = 0.5. As the normal has unit length, s is the distance
    // itself, negative behind the point.
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double denominator = normal.dx * ey - normal.dy * ex;
    // A segment parallel to the normal has no single crossing and would divide by zero.
    if (std::fabs(denominator) < 1e-12) {
        return false;
    }
    const double wx = a.x - point.x;
    const double wy = a.y - point.y;
    const double s = (wx * ey - wy * ex) / denominator;
    const double u = (wx * normal.dy - wy * normal.dx) / denominator;
    // The small tolerance keeps a line through the corner of two walls from slipping between them.
    if (u < -1e-9 || u > 1.0 + 1e-9) {
        return false;
    }
    distance = s;
    return true;
}

} // namespace

bool getBayOffset(const Wall& wall, double along, double& offset)
{
    const Location2 point = wall.getPointAlong(along);
    const Vector2 normal = wall.getRightNormalAt(point);
    for (const lobject* object : wall.getOpeningList()) {
        if (object == nullptr || (object->which() != kBayOpeningType && object->which() != kBowOpeningType)) {
            continue;
        }
        const auto* unit = dynamic_cast<const BumpOutWindow*>(object);
        if (unit == nullptr) {
            continue;
        }
        // The farthest crossing is the unit's front; its side walls start
        // on the wall line.
        bool found = false;
        double farthest = 0.0;
        for (const Wall* part : unit->getWallChain()) {
            if (part == nullptr) {
                continue;
            }
            const pvector& line = part->getReferenceLine();
            double distance = 0.0;
            if (crossingAlongNormal(point, normal, line.getStart(), line.getEndPoint(ENDV), distance) &&
                (!found || std::fabs(distance) > std::fabs(farthest))) {
                farthest = distance;
                found = true;
            }
        }
        // The first window with a crossing decides; offset is left untouched when none has one.
        if (found) {
            offset = farthest;
            return true;
        }
    }
    return false;
}

int32_t getCabinetProjection(const Wall& wall, int16_t side, double along, int32_t heightFine)
{
    double deepest = 0.0;
    for (const cabinet* cab : wall.getSideCabinets(side)) {
        if (cab == nullptr || heightFine < cab->getBottomHeight() || heightFine > cab->getTopHeight()) {
            continue;
        }
        // The cabinet's width is in fine units and is converted to compare with distances along
        // the wall.
        const double middle = wall.getDistanceAlong(cab->getPosition());
        const double half = cab->getWidth() * gFineIncrement / 2.0;
        if (along < middle - half || along > middle + half) {
            continue;
        }
        deepest = std::max(deepest, cab->getDepthLine().getLength());
    }
    // The depth is measured in model units, so it is turned back into fine units here.
    return static_cast<int32_t>(std::lround(deepest / gFineIncrement));
}
