// The junction records of walls stacked over two floors: the lower wall's
// record takes the level of the upper wall's record that the floor between
// them would otherwise end.
#include <cmath>
#include <cstddef>
#include <vector>

#include "document/StackedWalls.h"
#include "openings/opening.h"
#include "platform/platForm.h"
#include "wall/Wall.h"
#include "wall/WallIntersections.h"

namespace {

// The directions are compared with their sense, so two parallel walls drawn in opposite senses are
// not alike: (1, 0) and (-1, 0) differ by 2 in dx. The caller then swaps ends and sides for the
// lower wall.
bool stackedWallsRunAlike(const Wall& a, const Wall& b)
{
    const Vector2 u = a.getDirection();
    const Vector2 v = b.getDirection();
    return std::fabs(u.dx - v.dx) < 0.01 && std::fabs(u.dy - v.dy) < 0.01;
}

// The distance along the wall from its end (0 start, 1 end) of a point.
double distanceFromWallEnd(const Wall& wall, int end, const Location2& point)
{
    const double along = wall.getDistanceAlong(point);
    return end == 0 ? along : wall.getLength() - along;
}

// The inverse of distanceFromWallEnd for a point on the wall: distance 12 from end 1 of a wall 100
// long lies 88 along it.
Location2 pointFromWallEnd(const Wall& wall, int end, double distance)
{
    return wall.getPointAlong(end == 0 ? distance : wall.getLength() - distance);
}

} // namespace

void linkIntersectionsAcrossFloors(const std::vector<StackedWallLink>& links,
                                   std::vector<FloorWallIntersections>& floors)
{
    for (const StackedWallLink& link : links) {
        if (link.floor == StackedWallLink::kEndOfLinks) {
            break;
        }
        const size_t lowerFloor = static_cast<size_t>(link.floor);
        // The sign is tested first because a negative floor turns into a huge size_t, and -1 plus
        // 1 would wrap round to 0 and pass the size test. The upper floor's records must exist
        // too.
        if (link.floor < 0 || lowerFloor + 1 >= floors.size() || link.upperWall == nullptr ||
            link.lowerWall == nullptr) {
            continue;
        }
        const Wall& upper = *link.upperWall;
        const Wall& lower = *link.lowerWall;
        for (int end = 0; end < 2; ++end) {
            WallIntersection* lender = floors[lowerFloor + 1].recordOf(upper, end);
            if (lender == nullptr || lender->wall != &upper || link.platformOpening == nullptr) {
                continue;
            }
            const int c = lender->findLevelBreak();
            if (c < 0) {
                continue;
            }
            const double middle = link.platformOpening->getPositionAlong();
            const double half = link.platformOpening->getWidth() / 2.0;
            // The distance from this end to the near edge of the opening. On a wall 100 long, an
            // opening of width 20 centred at 30 gives 20 from the start and 100 - 40 = 60 from the
            // end.
            const double toOpening = end == 0 ? middle - half : upper.getLength() - (middle + half);
            // An opening that begins beyond the upper level's mean reach does not touch the part
            // of the level at this end, so nothing is lent.
            if (toOpening > lender->meanReach(c)) {
                continue;
            }
            const bool alike = stackedWallsRunAlike(upper, lower);
            const int lowerEnd = alike ? end : 1 - end;
            WallIntersection* receiver = floors[lowerFloor].recordOf(lower, lowerEnd);
            if (receiver == nullptr || receiver->wall != &lower) {
                continue;
            }
            platForm* top = lender->platforms[static_cast<size_t>(c + 1)];
            if (top == nullptr) {
                continue;
            }
            // The platforms are filled from entry 0 without gaps, so the first null entry is the
            // place for the new top.
            size_t k = 0;
            while (k < receiver->platforms.size() && receiver->platforms[k] != nullptr) {
                ++k;
            }
            // Only into the second to fourth entry, and only above the
            // platform before it.
            if (k == 0 || k >= receiver->platforms.size() ||
                !(top->getElevation() > receiver->platforms[k - 1]->getElevation())) {
                continue;
            }
            receiver->platforms[k] = top;
            // Level k - 1 lies between platforms k - 1 and k, so the platform just placed is its
            // top.
            const size_t level = k - 1;
            for (int side = 0; side < 2; ++side) {
                // A reach is a distance along one wall, and the two walls may start at different
                // places. It is therefore turned into a point on the upper wall and measured again
                // along the lower one.
                const Location2 point =
                    pointFromWallEnd(upper, end, lender->reach[static_cast<size_t>(c)][static_cast<size_t>(side)]);
                const int lowerSide = alike ? side : 1 - side;
                receiver->reach[level][static_cast<size_t>(lowerSide)] = distanceFromWallEnd(lower, lowerEnd, point);
            }
            receiver->levelActive[level] = 1;
            receiver->flags = static_cast<uint16_t>(receiver->flags | WallIntersection::kReceivedPlatform);
            lender->flags = static_cast<uint16_t>(lender->flags | WallIntersection::kLentPlatform);
        }
    }
}
