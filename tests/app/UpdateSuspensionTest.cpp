// Held-back view updates.
#include <gtest/gtest.h>

#include "shell/UpdateSuspension.h"

namespace {
int gPerformed = 0;
// -1 is no possible count, so a performer that never ran cannot pass for one that saw 0.
int gCountWhenPerformed = -1;
void countPerformance()
{
    ++gPerformed;
    gCountWhenPerformed = getUpdateSuspensionCount();
}
} // namespace

TEST(UpdateSuspension, PendingUpdatesRunWhenTheLastSuspenderEnds)
{
    gPerformed = 0;
    setPendingUpdatePerformer(countPerformance);
    const int start = getUpdateSuspensionCount();
    ASSERT_EQ(start, 0);
    {
        UpdateSuspender outer;
        EXPECT_EQ(getUpdateSuspensionCount(), 1);
        {
            UpdateSuspender inner;
            EXPECT_EQ(getUpdateSuspensionCount(), 2);
        }
        EXPECT_EQ(getUpdateSuspensionCount(), 1);
        EXPECT_EQ(gPerformed, 0);
    }
    EXPECT_EQ(getUpdateSuspensionCount(), 0);
    EXPECT_EQ(gPerformed, 1);
    // The count drops to 0 before the performer is called, so updates are no longer held while it
    // runs.
    EXPECT_EQ(gCountWhenPerformed, 0);
    // The performer is shared by the process; with none set, ending the last suspender performs
    // nothing.
    setPendingUpdatePerformer(nullptr);
    {
        UpdateSuspender alone;
    }
    EXPECT_EQ(gPerformed, 1);
}

TEST(UpdateSuspension, RedrawSuspensionsNestAndStopAtZero)
{
    gPerformed = 0;
    setPendingUpdatePerformer(countPerformance);
    // false adds a suspension and true takes one away: 1, 2, 1, then 0 at the next resume.
    suspendRedraws(false);
    suspendRedraws(false);
    suspendRedraws(true);
    EXPECT_EQ(getUpdateSuspensionCount(), 1);
    EXPECT_EQ(gPerformed, 0);
    suspendRedraws(true);
    EXPECT_EQ(gPerformed, 1);
    // An unbalanced resume stays at 0 (and performs what is pending again).
    suspendRedraws(true);
    EXPECT_EQ(getUpdateSuspensionCount(), 0);
    EXPECT_EQ(gPerformed, 2);
    setPendingUpdatePerformer(nullptr);
}
