// The whole-unit rectangle round plan bounds, for the bounds a plan holds and
// for the far-off or missing coordinates of a damaged one.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/WholeRect.h"

namespace {

struct RectCase {
    double left, top, right, bottom;
    int32_t wantLeft, wantTop, wantRight, wantBottom;
};

TEST(WholeRect, TheBoundsGrowToWholeUnitsAndFarOffOnesAreHeldAtABillion)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr int32_t kHeld = 1000000000;
    const RectCase cases[] = {
        // y grows downward: top is the larger plan y, turned round.
        {0.5, 10.0, 20.25, -3.5, -1, -11, 22, 5},
        {20.25, -3.5, 0.5, 10.0, -1, -11, 22, 5},
        // A damaged plan's coordinates: held, never past the int range.
        {-7.07e182, 7.07e182, 7.07e182, -7.07e182, -kHeld - 1, -kHeld - 1, kHeld + 1, kHeld + 1},
        {kNaN, kNaN, kNaN, kNaN, -kHeld - 1, -kHeld - 1, -kHeld + 1, -kHeld + 1},
        {-1.0 / 0.0, 1.0, 1.0 / 0.0, 0.0, -kHeld - 1, -2, kHeld + 1, 1},
    };
    for (const RectCase& c : cases) {
        const IntRect rect = wholeRect(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(rect.left, c.wantLeft) << c.left;
        EXPECT_EQ(rect.top, c.wantTop) << c.top;
        EXPECT_EQ(rect.right, c.wantRight) << c.right;
        EXPECT_EQ(rect.bottom, c.wantBottom) << c.bottom;
    }
}

} // namespace
