// Whether a room builds its floor surface, from its parameter flags and its
// type: rooms without a floor of their own build one only when it is built
// on them; other rooms build theirs.
#include <cstdint>

#include <gtest/gtest.h>

#include "rooms/room.h"

namespace {

TEST(RoomSurfaceBuildMode, TheParameterFlagsAndTheTypeSayWhetherTheFloorIsBuilt)
{
    const struct {
        uint32_t flags;
        int16_t type;
        int mode;
    } cases[] = {
        {0x0, 0, 1},            // an ordinary room
        {0x1, 0, 0},            // no floor of its own
        {0x40, 0, 0},           // the other no-floor flag
        {0x1 | 0x20, 0, 0},     // only one of the built flags
        {0x40 | 0x100, 0, 0},   // only the other
        {0x1 | 0x20 | 0x100, 0, 1},
        {0x40 | 0x20 | 0x100, 7, 1},
        {0x20 | 0x100, 0, 1},   // built flags alone change nothing
        {0x0, 7, 1},            // under no floor above: its own floor
    };
    for (const auto& c : cases) {
        room r;
        r.setRoomFlags(c.flags);
        r.setRoomType(c.type);
        bool flag = true;
        EXPECT_EQ(r.getSurfaceBuildMode(flag), c.mode) << std::hex << c.flags << " type " << c.type;
        EXPECT_FALSE(flag) << std::hex << c.flags;
    }
}

} // namespace
