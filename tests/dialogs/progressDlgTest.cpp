#include <gtest/gtest.h>

#include <vector>

#include "common/ManualClock.h"
#include "dialogs/progressDlg.h"

namespace {

// A dialog that counts its redraws.
class CountingProgress : public progressDlg {
public:
    using progressDlg::progressDlg;
    int redraws = 0;

protected:
    void redraw() override { ++redraws; }
};

} // namespace

TEST(ProgressDialog, RedrawsAtMostEvery250Ms)
{
    testing_support::ManualClock clock;
    CountingProgress progress;
    struct Step {
        uint32_t advance;
        double value;
        int redraws;
        double shown;
    };
    const Step steps[] = {
        {0, 10, 1, 10}, {100, 20, 1, 20}, {149, 30, 1, 30}, {1, 40, 2, 40}, {300, 150, 3, 100}, {300, -5, 4, 0},
    };
    for (const Step& step : steps) {
        clock.advance(step.advance);
        progress.setProgress(step.value);
        EXPECT_EQ(progress.redraws, step.redraws) << step.value;
        EXPECT_EQ(progress.getProgress(), step.shown) << step.value;
    }
}

TEST(ProgressDialog, FractionOfItsRange)
{
    CountingProgress progress(200, 400);
    EXPECT_EQ(progress.getProgress(), 200);
    progress.setProgress(250);
    EXPECT_DOUBLE_EQ(progress.getFraction(), 0.25);
    CountingProgress empty(5, 5);
    empty.setProgress(9);
    EXPECT_EQ(empty.getFraction(), 0.0);
}
