// Free and taken stretches along a length.
#include <vector>

#include <gtest/gtest.h>

#include "wall/IntervalList.h"

namespace {

std::vector<std::pair<double, double>> freeStretches(const IntervalList& list)
{
    std::vector<std::pair<double, double>> out;
    for (const IntervalList::Interval& each : list.getFree()) {
        out.emplace_back(each.low, each.high);
    }
    return out;
}

TEST(IntervalList, TakenStretchesSplitTheFreeOnesInOrder)
{
    IntervalList list(0.0, 100.0, 0.1);
    // The ends may come in either order: 30 to 20 takes 20 to 30. The next stretch overlaps it and
    // the two merge into 20 to 40.
    list.addTaken(30.0, 20.0);
    list.addTaken(25.0, 40.0);
    list.addTaken(90.0, 120.0);
    EXPECT_EQ(freeStretches(list), (std::vector<std::pair<double, double>>{{0.0, 20.0}, {40.0, 90.0}}));
    ASSERT_EQ(list.getIntervals().size(), 4u);
    EXPECT_EQ(list.getIntervals()[1].kind, IntervalList::kTaken);
    EXPECT_DOUBLE_EQ(list.getIntervals()[1].high, 40.0);
    // Free slivers within the tolerance go.
    list.addTaken(40.05, 89.95);
    // Taking 40.05 to 89.95 leaves 0.05 free at either side, less than the tolerance of 0.1, so
    // both remnants vanish.
    EXPECT_EQ(freeStretches(list), (std::vector<std::pair<double, double>>{{0.0, 20.0}}));
    // The tolerance applies from the start.
    EXPECT_TRUE(freeStretches(IntervalList(0.0, 0.05, 0.1)).empty());
}

} // namespace
