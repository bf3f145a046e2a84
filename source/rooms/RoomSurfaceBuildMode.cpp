// Whether a room's floor is built in 3D, and whether it is lowered a little
// under a room above that asks for it.
#include "document/Document.h"
#include "document/plan.h"
#include "rooms/room.h"

namespace {

constexpr uint32_t kBuildModeNoFloor = 0x1;
constexpr uint32_t kBuildModeNoStructure = 0x40;
constexpr uint32_t kBuildModeKeep = 0x20;
constexpr uint32_t kBuildModeKeepToo = 0x100;
constexpr int16_t kBuildModeSteppedType = 7;

bool hasAll(uint32_t flags, uint32_t mask)
{
    return (flags & mask) == mask;
}

} // namespace

int16_t room::getSurfaceBuildMode(bool& loweredByRoomAbove) const
{
    loweredByRoomAbove = false;
    const uint32_t flags = getRoomFlags();
    if ((flags & (kBuildModeNoFloor | kBuildModeNoStructure)) != 0) {
        return hasAll(flags, kBuildModeKeep | kBuildModeKeepToo) ? 1 : 0;
    }
    if (getRoomType() == kBuildModeSteppedType && mPlan != nullptr && mPlan->getDocument() != nullptr) {
        plan* above = mPlan->getDocument()->getFloorPlan(mPlan->getFloorNumber() + 1);
        const room* over = above != nullptr ? above->findRoomAt(getLabelPoint(), -1, nullptr) : nullptr;
        if (over != nullptr && hasAll(over->getRoomFlags(), kBuildModeNoFloor | kBuildModeKeep | kBuildModeKeepToo)) {
            loweredByRoomAbove = true;
            return -1;
        }
    }
    return 1;
}
