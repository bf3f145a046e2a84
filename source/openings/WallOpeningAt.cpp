/*
 * Walks the floor's walls in order and, in each, its bay and bow units, testing the point against
 * the unit's chain of walls. The first unit wall that fits ends the search, so an earlier one wins
 * over a nearer one. The distance is measured from the unit wall, but its sign is worked out for
 * the host wall by hostSideByUnitWall.
 */
#include "openings/WallOpeningAt.h"

#include <cmath>

#include "document/plan.h"
#include "foundation/Location2.h"
#include "openings/BumpOutWindow.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kBayUnitType = 11;
constexpr int16_t kBowUnitType = 12;

// The host side (0 left, 1 right) of a point by a unit wall: the host's
// line at the opening lies inside the unit, on the room's side.
int16_t hostSideByUnitWall(const Wall& host, const BumpOutWindow& unit, const Wall& part, double across)
{
    const Location2 inside = host.getPointAlong(unit.getPositionAlong());
    // Both distances are from the same unit wall, so equal signs put the point on the host line's
    // side of it, opposite the out face: with out 1 the answer is 0. Zero counts as positive.
    const bool withInside = (part.getSignedDistance(inside) >= 0.0) == (across >= 0.0);
    const int16_t out = unit.getOutFace();
    return withInside ? int16_t(1 - out) : out;
}

} // namespace

WallOpeningAt findWallWithOpeningAt(plan& floor, const Location2& point, double distance)
{
    WallOpeningAt found;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* host = walls.getAt(i);
        if (host == nullptr) {
            continue;
        }
        for (lobject* object : host->getOpeningList()) {
            if (object == nullptr || (object->which() != kBayUnitType && object->which() != kBowUnitType)) {
                continue;
            }
            const auto* unit = dynamic_cast<const BumpOutWindow*>(object);
            if (unit == nullptr) {
                continue;
            }
            const std::vector<Wall*> chain = unit->getWallChain();
            for (size_t k = 0; k < chain.size(); ++k) {
                const Wall* part = chain[k];
                if (part == nullptr) {
                    continue;
                }
                const double along = part->getDistanceAlong(point);
                const double across = part->getSignedDistance(point);
                if (along < 0.0 || along > part->getLength() || std::fabs(across) > distance) {
                    continue;
                }
                const int16_t side = hostSideByUnitWall(*host, *unit, *part, across);
                found.wall = host;
                found.opening = object;
                found.positionCode = static_cast<int16_t>(k);
                // The sign of across belongs to the unit wall, so its size alone is kept: -3
                // becomes 3 on host side 1 and stays -3 on side 0.
                found.signedDistance = side == 1 ? std::fabs(across) : -std::fabs(across);
                return found;
            }
        }
    }
    return found;
}
