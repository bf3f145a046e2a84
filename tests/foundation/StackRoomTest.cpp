#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>

#include "common/TestSupport.h"
#include "foundation/StackRoom.h"

namespace {

// The room seen a number of frames deeper, each frame holding a kilobyte.
size_t roomDeeper(int frames)
{
    volatile char ballast[1024] = {};
    if (frames == 0) {
        return remainingStackBytes();
    }
    const size_t room = roomDeeper(frames - 1);
    // Read after the call, the ballast lives across it (no tail call).
    return room + size_t(ballast[1]);
}

} // namespace

TEST(StackRoom, MeasuresTheThreadsOwnStack)
{
    struct Case {
        size_t stackBytes;
    };
    const Case cases[] = {{256 * 1024}, {1024 * 1024}};
    for (const Case& c : cases) {
        size_t top = 0;
        size_t deeper = 0;
        bool roomAtTop = false;
        ASSERT_TRUE(testing_support::runOnThreadWithStack(c.stackBytes, [&] {
            top = remainingStackBytes();
            deeper = roomDeeper(100);
            roomAtTop = hasStackRoomForNestedRead();
        }));
        EXPECT_LT(top, c.stackBytes);
        EXPECT_GT(top, c.stackBytes / 2) << "a new thread has most of its stack free";
        EXPECT_LT(deeper + 100 * 1024, top + 1) << "a hundred frames of a kilobyte use a hundred kilobytes";
        EXPECT_TRUE(roomAtTop);
    }
}

TEST(StackRoom, ANearlyFullStackHasNoRoomForAnotherLevel)
{
    bool roomNearTheEnd = true;
    ASSERT_TRUE(testing_support::runOnThreadWithStack(256 * 1024, [&] {
        const size_t free = remainingStackBytes();
        // Go down until less than the reserve is left.
        std::function<void(int)> descend = [&](int depth) {
            volatile char ballast[4096] = {};
            ballast[0] = char(depth);
            if (remainingStackBytes() < kStackReserveForReaders / 2 || depth > 1000) {
                roomNearTheEnd = hasStackRoomForNestedRead();
                return;
            }
            descend(depth + 1);
        };
        ASSERT_GT(free, kStackReserveForReaders);
        descend(0);
    }));
    EXPECT_FALSE(roomNearTheEnd);
}
