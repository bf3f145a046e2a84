/*
 * Checks, on a clock set by hand, that elapsed time stays right when the 32-bit count wraps, and
 * that nested clocks restore one another.
 */
#include <gtest/gtest.h>

#include "common/ManualClock.h"
#include "host/TickCount.h"

TEST(TickCount, ElapsedTimesSurviveTheWrap)
{
    struct Case {
        uint32_t start;
        uint32_t advance;
    };
    // 0xFFFFFFFE plus 10 wraps to 8, yet 10 must come back; the last case crosses the sign bit.
    for (const Case c : {Case{0, 5}, Case{0xFFFFFFFEu, 10}, Case{0x7FFFFFF0u, 0x20}}) {
        testing_support::ManualClock clock(c.start);
        const uint32_t before = host::getTickCount();
        clock.advance(c.advance);
        EXPECT_EQ(host::ticksSince(before), int32_t(c.advance)) << c.start;
    }
}

TEST(TickCount, AReplacedClockComesBackWhenItsReplacementEnds)
{
    testing_support::ManualClock outer(100);
    {
        testing_support::ManualClock inner(42);
        EXPECT_EQ(host::getTickCount(), 42u);
    }
    EXPECT_EQ(host::getTickCount(), 100u);
}
