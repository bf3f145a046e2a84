/*
 * Gathers the openings whose top rises above, or whose bottom drops below, the wall's height at
 * the opening's centre. The plan overload runs the wall overload over each filled slot of the
 * floor's wall list. Both append to out without clearing it, so one vector can gather several
 * calls, and the above flag picks which height and which edge of the opening are compared.
 */
#include "wall/WallOpeningsBeyond.h"

#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "wall/Wall.h"

namespace {

// The kinds of the wall's heights that an opening is measured against.
constexpr int32_t kWallTopKind = 1;
constexpr int32_t kWallBottomKind = 2;

} // namespace

void collectOpeningsBeyondHeights(const Wall& wall, std::vector<opening*>& out, bool above)
{
    const plan* floor = wall.getFloor();
    if (floor == nullptr) {
        return;
    }
    // Opening heights count integer length steps above the floor.
    const double base = floor->getFloorElevation();
    for (lobject* object : wall.getOpeningList()) {
        auto* placed = dynamic_cast<opening*>(object);
        if (placed == nullptr) {
            continue;
        }
        if (const auto* gap = dynamic_cast<const platOpen*>(placed);
            gap != nullptr && gap->getFlagByte(platOpen::kFlagExtra) != 0) {
            continue;
        }
        const Location2 at = wall.getPointAlong(placed->getPositionAlong());
        bool fromRooms = false;
        const double limit = wall.getHeightAt(at, above ? kWallTopKind : kWallBottomKind, 0, fromRooms);
        if (fromRooms) {
            continue;
        }
        // Steps are scaled by gFineIncrement and raised by the floor's elevation to compare with
        // the limit. The test is strict, so an opening that ends exactly at the limit is not
        // listed.
        const double reach =
            base + (above ? placed->getTopHeight() : placed->getBottomHeight()) * gFineIncrement;
        if (above ? reach > limit : reach < limit) {
            out.push_back(placed);
        }
    }
}

void collectOpeningsBeyondHeights(plan& floor, std::vector<opening*>& out, bool above)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (const Wall* wall = walls.getAt(i)) {
            collectOpeningsBeyondHeights(*wall, out, above);
        }
    }
}
