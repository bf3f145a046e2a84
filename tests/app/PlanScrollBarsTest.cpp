// The arithmetic of plan windows' scroll bars: where the thumb stands for a
// view of the plan's extent, and where the view goes for each scroll.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/PlanScrollBars.h"
#include "app/mdiWindow.h"

TEST(ScrollThumb, StandsWhereTheWindowIsWithinThePlanAndKeepsOffTheEnds)
{
    struct Case {
        ScrollAxis axis;
        int thumb;
        const char* what;
    };
    const Case cases[] = {
        // The plan just fills the window: the middle of the bar.
        {{0.0, 1000.0, 1000.0}, 500, "plan fills the window"},
        // The window at the plan's left end of a plan three windows wide.
        {{0.0, 3000.0, 1000.0}, 300, "window at the plan's start"},
        // The window at the plan's right end.
        {{-2000.0, 1000.0, 1000.0}, 700, "window at the plan's end"},
        // The plan wholly to the right of the window: the thumb at its first place.
        {{5000.0, 6000.0, 1000.0}, 100, "plan beyond the window"},
        // Wholly to the left: the last place, never past it.
        {{-9000.0, -8000.0, 1000.0}, 900, "plan before the window"},
        // Half a part rounds away from zero.
        {{0.0, 1599.0, 1.0}, 101, "a half rounds up"},
    };
    for (const Case& c : cases) {
        const std::optional<int> thumb = scrollThumbPosition(c.axis);
        ASSERT_TRUE(thumb.has_value()) << c.what;
        EXPECT_EQ(*thumb, c.thumb) << c.what;
        EXPECT_GE(*thumb, kThumbFirst) << c.what;
        EXPECT_LE(*thumb, kThumbLast) << c.what;
    }
    EXPECT_FALSE(scrollThumbPosition({0.0, 0.0, 0.0}).has_value()) << "nothing to measure";
}

TEST(ScrollTarget, StepsPagesAndTheThumbMoveTheWindowStart)
{
    const ScrollAxis axis{-500.0, 1500.0, 1000.0};
    struct Case {
        uint32_t code;
        int32_t position;
        double amount;
        std::optional<double> start;
        const char* what;
    };
    const Case cases[] = {
        {wm::kLineUp, 0, 0.0, -20.0, "a fiftieth of the window back"},
        {wm::kLineDown, 0, 0.0, 20.0, "a fiftieth forward"},
        {wm::kLineDown, 0, 36.0, 36.0, "the given step"},
        {wm::kLineUp, 0, 36.0, -36.0, "the given step back"},
        {wm::kPageUp, 0, 36.0, -900.0, "a page is nine tenths of the window"},
        {wm::kPageDown, 0, 0.0, 900.0, "a page forward"},
        // The bar spans the plan and a window before it: 3000 pixels in 800 parts.
        {wm::kThumbPosition, 100, 0.0, -1500.0, "thumb first: the window ends at the plan's start"},
        {wm::kThumbPosition, 900, 0.0, 1500.0, "thumb last: the window starts at the plan's end"},
        {wm::kThumbPosition, 500, 0.0, 0.0, "thumb in the middle"},
        {wm::kThumbTrack, 700, 0.0, std::nullopt, "dragging the thumb moves nothing yet"},
        {99, 0, 0.0, std::nullopt, "an unknown code"},
    };
    for (const Case& c : cases) {
        const std::optional<double> start = scrollTargetStart(axis, c.code, c.position, c.amount);
        ASSERT_EQ(start.has_value(), c.start.has_value()) << c.what;
        if (start) {
            EXPECT_DOUBLE_EQ(*start, *c.start) << c.what;
        }
    }
}

TEST(ScrollTarget, AScrollAwayFromAPlanWhollyOutOfSightIsRefused)
{
    // The plan lies beyond the window's far edge: back would lose it further.
    const ScrollAxis beyond{1200.0, 1800.0, 1000.0};
    EXPECT_FALSE(scrollTargetStart(beyond, wm::kLineUp, 0, 0.0).has_value());
    EXPECT_FALSE(scrollTargetStart(beyond, wm::kPageUp, 0, 0.0).has_value());
    EXPECT_TRUE(scrollTargetStart(beyond, wm::kLineDown, 0, 0.0).has_value());
    // The plan ends before the window starts: forward is refused.
    const ScrollAxis before{-1800.0, -1.0, 1000.0};
    EXPECT_FALSE(scrollTargetStart(before, wm::kLineDown, 0, 0.0).has_value());
    EXPECT_FALSE(scrollTargetStart(before, wm::kPageDown, 0, 0.0).has_value());
    EXPECT_TRUE(scrollTargetStart(before, wm::kPageUp, 0, 0.0).has_value());
}

TEST(ScrollTarget, TheThumbsPlaceLeadsBackToTheWindowItWasMeasuredFrom)
{
    // A window moved to a thumb's place shows the plan where that thumb
    // stands again.
    for (const ScrollAxis& axis : {ScrollAxis{-700.0, 2300.0, 800.0}, ScrollAxis{150.0, 400.0, 640.0},
                                   ScrollAxis{-4000.0, -3500.0, 1200.0}}) {
        for (int thumb : {100, 250, 500, 640, 900}) {
            const std::optional<double> start = scrollTargetStart(axis, wm::kThumbPosition, thumb, 0.0);
            ASSERT_TRUE(start.has_value());
            const ScrollAxis moved{axis.min - *start, axis.max - *start, axis.size};
            EXPECT_EQ(scrollThumbPosition(moved), thumb) << axis.min << " " << thumb;
        }
    }
}
