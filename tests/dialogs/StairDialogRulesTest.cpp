// The staircase dialog's value rules in both unit systems: the limits of the
// row fields, the best riser count and tread, the status line against the
// total risers, "Make Reach", the rail width buttons and the runner width.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dialogs/StairDialogRules.h"
#include "foundation/Units.h"

namespace rules = stairDialogRules;

TEST(StairDialogRules, RowFieldsAreHeldWithinTheirLimits)
{
    const UnitSystemGuard imperial(false);
    struct Count {
        int32_t typed;
        int16_t kept;
    };
    for (const Count& c : std::vector<Count>{{0, 1}, {-3, 1}, {1, 1}, {17, 17}, {400, 400}, {401, 400}}) {
        EXPECT_EQ(rules::clampTreadCount(c.typed), c.kept) << c.typed;
    }
    struct Length {
        int32_t typed;
        int32_t kept;
    };
    // 60 ft in sixteenths is 11,520; the least length 100 fine units.
    for (const Length& c : std::vector<Length>{{20000, 11520}, {11520, 11520}, {99, 100}, {-5, 100}, {1000, 1000}}) {
        EXPECT_EQ(rules::clampRowLength(c.typed), c.kept) << c.typed;
    }
    EXPECT_EQ(rules::clampTreadWidth(3), 16);
    EXPECT_EQ(rules::clampTreadWidth(800), 768);
    EXPECT_EQ(rules::clampSectionWidth(100), 192);
    EXPECT_EQ(rules::clampSectionWidth(20000), 19200);
    struct Angle {
        double typed;
        double kept;
    };
    for (const Angle& c : std::vector<Angle>{{50, 42}, {5, 8}, {30, 30}, {350, 8}, {42, 42}}) {
        EXPECT_DOUBLE_EQ(rules::clampRiseAngle(c.typed), c.kept) << c.typed;
    }
    const UnitSystemGuard metric(true);
    EXPECT_EQ(rules::clampRowLength(20000), 18000);
    EXPECT_EQ(rules::clampRowLength(50), 100);
    EXPECT_EQ(rules::clampTreadWidth(10), 25);
    EXPECT_EQ(rules::clampTreadWidth(5000), 1200);
}

TEST(StairDialogRules, TheBestRisersAndTreadFollowTheHeightToReach)
{
    {
        const UnitSystemGuard imperial(false);
        // 109 in: round(109 / 7.25 + 1) = 16 risers of 6.8125 in.
        EXPECT_EQ(rules::bestRiserCount(109.0), 16);
        EXPECT_EQ(rules::bestRiserHeight(109.0, 16), 109);
        // Riser times tread is 73 square inches: a 7 in riser takes about
        // 10.43 in.
        EXPECT_EQ(rules::bestTread(112), std::lround(18688.0 / 112));
        EXPECT_EQ(rules::bestTread(0), 0);
    }
    const UnitSystemGuard metric(true);
    // 270 cm: round(270 / (7.25 x 2.54) + 1) = 16.
    EXPECT_EQ(rules::bestRiserCount(270.0), static_cast<int16_t>(std::lround(270.0 / (7.25 * 2.54) + 1.0)));
    EXPECT_EQ(rules::bestTread(180), std::lround(1.5875 * 1.5875 * 18688.0 / 180));
}

// The status line by the total risers: too few to reach at 9 in each, one
// fewer than the best, the best, one more; "Make Reach" brings the total to
// the best count.
TEST(StairDialogRules, TheStatusLineTellsWhetherTheStaircaseReachesTheNextFloor)
{
    const UnitSystemGuard imperial(false);
    const double height = 109.0;
    const int16_t best = rules::bestRiserCount(height);
    struct Case {
        int16_t total;
        rules::Status status;
        const char* text;
    };
    const std::vector<Case> cases = {
        {12, rules::kDoesNotReach, "Staircase does NOT reach next floor"},
        {static_cast<int16_t>(best - 1), rules::kSteep, "Steep staircase reaches next floor"},
        {best, rules::kReaches, "Staircase reaches next floor"},
        {static_cast<int16_t>(best + 1), rules::kShallow, "Shallow staircase reaches next floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(rules::stairStatus(c.total, best, height), c.status);
        EXPECT_EQ(rules::statusText(c.status), c.text);
    }
    // 12 risers of which the first row holds 5: the first row takes 9 more.
    const int16_t first = rules::makeReachTreads(best, 5, 12);
    EXPECT_EQ(first, 5 + best - 12);
    EXPECT_EQ(rules::stairStatus(static_cast<int16_t>(12 - 5 + first), best, height), rules::kReaches);
    EXPECT_EQ(rules::makeReachTreads(best, 1, 40), 1);
    // The rise angle of a row of 10 treads over 100 in at the riser of 16
    // risers: atan(6.8125 x 10 / 100).
    EXPECT_NEAR(rules::rowRiseAngle(height, best, 10, 1600), std::atan(109.0 / 16 * 10 / 100) * 180 / std::numbers::pi, 1e-9);
    // Never more than 9 in a riser.
    EXPECT_DOUBLE_EQ(rules::stairRiser(height, 4), 9.0);
}

TEST(StairDialogRules, TheRailButtonsAndTheRunnerWidthFollowTheUnitSystem)
{
    {
        const UnitSystemGuard imperial(false);
        EXPECT_EQ(rules::railButtonCaption(0), "2\"");
        EXPECT_EQ(rules::railButtonCaption(1), "4\"");
        EXPECT_EQ(rules::railWidthOfButton(0), 32);
        EXPECT_EQ(rules::railWidthOfButton(1), 64);
        // 6 in checks neither; 2 and 4 in their own buttons; 1 in is held
        // up to 2 in.
        EXPECT_EQ(rules::checkedRailButton(96), -1);
        EXPECT_EQ(rules::checkedRailButton(32), 0);
        EXPECT_EQ(rules::checkedRailButton(64), 1);
        EXPECT_EQ(rules::checkedRailButton(16), 0);
        // The runner: at most the section width and two style lengths, never
        // negative.
        EXPECT_EQ(rules::clampRunnerWidth(900, 576, 16), 608);
        EXPECT_EQ(rules::clampRunnerWidth(-8, 576, 16), 0);
        EXPECT_EQ(rules::clampRunnerWidth(400, 576, 16), 400);
    }
    const UnitSystemGuard metric(true);
    const std::string unit = getUnitConv().getUnitName(1);
    EXPECT_EQ(rules::railButtonCaption(0), "50" + unit);
    EXPECT_EQ(rules::railButtonCaption(1), "100" + unit);
    // 125 mm rounds half to even: 100 mm; 75 mm rounds to 100 mm as well;
    // 150 mm checks neither.
    EXPECT_EQ(rules::checkedRailButton(125), 1);
    EXPECT_EQ(rules::checkedRailButton(75), 1);
    EXPECT_EQ(rules::checkedRailButton(150), -1);
    EXPECT_EQ(rules::checkedRailButton(50), 0);
}
