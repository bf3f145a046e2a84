// Whether a room's floor surface is built, left out, or built a hair lower
// because the room of the floor above at the room's point lies on it.
#include "document/plan.h"
#include "rooms/room.h"

namespace {

// Room parameter flags.
constexpr uint32_t kRoomFlagNoFloorA = 0x1;
constexpr uint32_t kRoomFlagNoFloorB = 0x40;
constexpr uint32_t kRoomFlagFloorBuiltA = 0x20;
constexpr uint32_t kRoomFlagFloorBuiltB = 0x100;
// The room type whose floor can carry the room above.
constexpr int16_t kRoomTypeUnderRoomAbove = 7;

bool hasAllRoomFlags(uint32_t flags, uint32_t wanted)
{
    return (flags & wanted) == wanted;
}

} // namespace

int room::getSurfaceBuildMode(bool& outFlag) const
{
    outFlag = false;
    const uint32_t flags = getRoomFlags();
    if ((flags & (kRoomFlagNoFloorA | kRoomFlagNoFloorB)) != 0) {
        return hasAllRoomFlags(flags, kRoomFlagFloorBuiltA | kRoomFlagFloorBuiltB) ? 1 : 0;
    }
    if (getRoomType() != kRoomTypeUnderRoomAbove) {
        return 1;
    }
    const plan* floor = getFloorPlanPtr();
    plan* above = floor != nullptr ? floor->getFloorAbove() : nullptr;
    // A look-up only: the floor above is not traced for rooms here.
    const room* over = above != nullptr ? above->findRoomAt(getLabelPoint(), -1, nullptr) : nullptr;
    if (over != nullptr && hasAllRoomFlags(over->getRoomFlags(), kRoomFlagNoFloorA | kRoomFlagFloorBuiltA | kRoomFlagFloorBuiltB)) {
        outFlag = true;
        return -1;
    }
    return 1;
}
