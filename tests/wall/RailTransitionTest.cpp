// The railing parameter record a railing's style gives, and the railing
// transitions a stair section keeps for its ends and sides.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "foundation/pvector3.h"
#include "stairs/stairSection.h"
#include "view3d/RailingSections.h"
#include "wall/RailTransition.h"

namespace {

// Inches in divisions (imperial: 16 a inch).
int16_t in(double n) { return static_cast<int16_t>(n * 16); }

// The record's rail entries numbered 0 to 11: width, size and height of the
// top rail, the bottom rail and two more.
int16_t entry(const RailingSpec& spec, int n)
{
    const RailEntry& rail = spec.rails[size_t(n / 3)];
    return n % 3 == 0 ? rail.width : n % 3 == 1 ? rail.depth : rail.height;
}

TEST(RailingSpecBuild, ARailingTallerThanTheRecordHoldsIsKeptAtTheLargestHeightNotANegativeOne)
{
    UnitSystemGuard units(false);
    RailingSpec spec;
    // Each style with the entry that follows the height: the top rail's
    // height, a middle rail halfway up, a panel reaching down from the top.
    const struct {
        uint32_t style;
        int entry;
        int expected;
    } cases[] = {{0x0, 2, 32767}, {0x2, 5, (32767 + in(1)) / 2}, {0x400, 1, 32767 - 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        testing_support::ReportWatch watch(true);
        spec.build(c.style, 1.75, 40000, 0);
        EXPECT_EQ(entry(spec, 2), 32767);
        EXPECT_EQ(entry(spec, c.entry), c.expected);
        EXPECT_EQ(watch.count("314004325"), 1);
    }
}

TEST(RailingSpecBuild, EachRailingStyleGivesItsRailsAndFlags)
{
    UnitSystemGuard units(false);
    RailingSpec spec;
    // Solid: no bottom rail, a 1.5 in top rail.
    spec.build(0x4, 1.75, 0, 0);
    EXPECT_EQ(entry(spec, 3), 0);
    EXPECT_EQ(entry(spec, 1), in(1.5));
    EXPECT_TRUE(spec.has(0x40));
    EXPECT_EQ(spec.railWidth, in(3.5));
    EXPECT_EQ(entry(spec, 2), in(36)) << "no height given: 36 in";

    // Panels alone: no bottom rail at all, the panel flag.
    spec.build(0x400, 1.75, in(42), 0);
    for (int n = 3; n <= 5; ++n) {
        EXPECT_EQ(entry(spec, n), 0) << n;
    }
    EXPECT_TRUE(spec.has(0x8000));
    EXPECT_EQ(entry(spec, 0), in(1));
    EXPECT_EQ(entry(spec, 1), in(42) - 2);

    // Balusters with a raised shoe: the shoe 1.5 in at 5.5 in; newels every
    // 8 ft, balusters 4.5 in plus their size apart.
    spec.build(0x1 | 0x80, 1.75, in(36), 7);
    EXPECT_TRUE(spec.has(0x100));
    EXPECT_EQ(entry(spec, 4), in(1.5));
    EXPECT_EQ(entry(spec, 5), in(5.5));
    EXPECT_EQ(spec.newelSpacing, in(96));
    EXPECT_EQ(spec.balusterSize, in(1.75));
    EXPECT_EQ(spec.balusterSpacing, in(4.5) + in(1.75));
    EXPECT_EQ(spec.styleValue, 7);
    EXPECT_TRUE(spec.has(0x1));

    // Open with a middle rail: the old bottom rail moves up to entries 6
    // to 8 and the middle rail sits halfway up.
    spec.build(0x2, 1.75, in(36), 0);
    EXPECT_EQ(entry(spec, 6), in(3.5));
    EXPECT_EQ(entry(spec, 8), in(1));
    EXPECT_EQ(entry(spec, 5), (in(36) + in(1)) / 2);
    EXPECT_EQ(entry(spec, 4), in(2));

    // Posts to a beam: the post record, and no end newels without them.
    spec.build(0x10 | 0x800, 1.75, in(36), 0);
    EXPECT_TRUE(spec.has(0x1880));
    EXPECT_FALSE(spec.has(0x1));
    EXPECT_EQ(spec.rails[RailingSpec::kOverheadBeamRail].depth, in(8));
}

TEST(RailingSpecBuild, NewelsAndEndPostsAlongALength)
{
    UnitSystemGuard units(false);
    RailingSpec spec;
    spec.build(0x1, 1.75, in(36), 0);
    const int16_t freeEnds[2] = {0, 3};
    // Shorter than twice the rail width, with one end code 0: one newel.
    EXPECT_EQ(spec.countNewels(6.0, freeEnds), 1);
    EXPECT_EQ(spec.countNewels(200.0, freeEnds), 1 + 2);
    const int16_t posts[2] = {5, 5};
    EXPECT_EQ(spec.countEndPosts(200.0, posts), 2);
    EXPECT_EQ(spec.countEndPosts(6.0, posts), 0);
    EXPECT_EQ(spec.countSpacingDifference(96.0), int32_t(96.0 / 6.25 - 1.0));
    spec.build(0x4, 1.75, in(36), 0);
    EXPECT_EQ(spec.countNewels(200.0, freeEnds), 0);
    EXPECT_EQ(spec.countEndPosts(200.0, posts), 0);
}

TEST(RailTransitions, ASecondTransitionForOneEndAndSideTakesThePlaceOfTheFirst)
{
    stairSection section;
    const Location3 points[3] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 1}};
    auto* first = new RailTransition(&section, 1, 0, points, 3);
    EXPECT_EQ(section.getRailTransitions().get(RailTransition::tableIndex(1, 0)), first);
    EXPECT_EQ(first->getPoints().size(), 3u);
    auto* other = new RailTransition(&section, 0, 1, points, 2);
    auto* second = new RailTransition(&section, 1, 0, points, 2);
    // The first is gone; the other end and side keep theirs.
    EXPECT_EQ(section.getRailTransitions().get(RailTransition::tableIndex(1, 0)), second);
    EXPECT_EQ(section.getRailTransitions().get(RailTransition::tableIndex(0, 1)), other);
    delete second;
    EXPECT_EQ(section.getRailTransitions().get(RailTransition::tableIndex(1, 0)), nullptr);
    EXPECT_EQ(section.getRailTransitions().get(RailTransition::tableIndex(0, 1)), other);
}

TEST(RailTransitions, ATransitionTheSectionNoLongerHoldsLeavesItsTableAlone)
{
    stairSection section;
    const Location3 points[2] = {{0, 0, 0}, {1, 0, 1}};
    auto* held = new RailTransition(&section, 0, 0, points, 2);
    // A transition of another section's table slot, taken out by hand.
    section.getRailTransitions().release(0, held);
    auto* again = new RailTransition(&section, 0, 0, points, 2);
    delete held;
    EXPECT_EQ(section.getRailTransitions().get(0), again);

    testing_support::ReportWatch watch;
    RailTransition orphan(nullptr, 0, 0, points, 2);
    EXPECT_EQ(orphan.getStairSection(), nullptr);
    EXPECT_GE(watch.count("sec != NULL"), 1);
}

// A stair rail rising 70 over a run of 100 to the top of the stair, where
// a level railing runs on along it; the rail 36 in above a landing at 70.
struct StairEnd : ::testing::Test {
    StairEnd()
    {
        spec.build(0x1, 1.75, in(36), 0);
    }
    int32_t build(double railLength, double rise, int16_t kind = kRailEndGooseneck)
    {
        const pvector3 rail(Location3(0, 0, 34), Location3(100, 0, 34 + rise));
        const pvector line(Location2(100, 0), Location2(100 + railLength, 0));
        return buildStairEndPoints(spec, line, 0, rail, 1, kind, in(70), points, height, code);
    }
    UnitSystemGuard units{false};
    RailingSpec spec;
    std::vector<Location3> points;
    double height = 0.0;
    int32_t code = 0;
};

TEST_F(StairEnd, AGooseneckBendsFromTheStairRailToTheLevelRail)
{
    ASSERT_EQ(build(100.0, 70.0), 7);
    EXPECT_EQ(code, 2);
    // The level rail: the landing, the rail's height less its size.
    EXPECT_DOUBLE_EQ(height, 70.0 + 36.0 - 2.0);
    // From the stair rail 4 in short of where it reaches that height to the
    // level rail 4 in into the railing line.
    EXPECT_NEAR(points.back().x, 104.0, 1e-9);
    EXPECT_NEAR(points.back().z, height, 1e-9);
    EXPECT_NEAR(points.front().z, 104.0 - 4.0 * 70.0 / std::hypot(100.0, 70.0), 1e-9);
}

TEST_F(StairEnd, ARailThatHardlyRisesOrAGooseneckTooLongForItsLineGivesNoPoints)
{
    EXPECT_EQ(build(100.0, 0.005), 0);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(points.empty());
    // The level point 4 in in lies past 0.49 of an 8 in railing line.
    EXPECT_EQ(build(8.0, 70.0), 0);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(build(8.2, 70.0), 7);
}

TEST_F(StairEnd, EachKindOfStairEndGivesItsShapeOfPoints)
{
    // The stair rail of StairEnd: up 70 over 100 from a rail 34 above the
    // foot. The railing line runs on from the top, or back from the foot.
    const pvector3 rail(Location3(0, 0, 34), Location3(100, 0, 104));
    struct Case {
        const char* name;
        int16_t end;
        int16_t kind;
        Location2 from, to;
        int32_t base;
        int32_t count, code;
    };
    const Case cases[] = {
        {"top, the level rail starting past the stair: a short bend", 1, kRailEndEasing, {105, 0}, {200, 0}, in(70), 4, 0},
        {"top, the level rail at the stair: an easing", 1, kRailEndEasing, {100, 0}, {200, 0}, in(70), 5, 0},
        {"top, rounded easing", 1, kRailEndRounded, {100, 0}, {200, 0}, in(70), 8, 0},
        {"foot, the stair rail reaching the level past the line's end", 0, kRailEndEasing, {-5, 0}, {-100, 0}, 0, 3, 0},
        {"foot, rounded, well past the line's end", 0, kRailEndRounded, {-5, 0}, {-100, 0}, 0, 7, 0},
        {"foot, rounded, the level leg reaching into the line", 0, kRailEndRounded, {-1, 0}, {-100, 0}, 0, 7, 1},
        {"foot, the rail steps down onto the level one", 0, kRailEndEasing, {0, 0}, {-100, 0}, 0, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pvector line(c.from, c.to);
        EXPECT_EQ(buildStairEndPoints(spec, line, 0, rail, c.end, c.kind, c.base, points, height, code), c.count);
        EXPECT_EQ(code, c.code);
        EXPECT_GE(points.size(), 3u);
        EXPECT_LE(points.size(), 17u);
    }
    // Where the rail steps down, the level rail takes the height over the
    // foot where it meets the stair rail.
    const pvector line(Location2(0, 0), Location2(-100, 0));
    buildStairEndPoints(spec, line, 0, rail, 0, kRailEndEasing, 0, points, height, code);
    double q = 0.0;
    double miter = 0.0;
    railHeightOffset(spec, rail, Location2(0, 0), q, miter);
    EXPECT_DOUBLE_EQ(height, q);
    EXPECT_NEAR(miter, std::tan(std::atan(0.7) / 2.0) * 6.0, 1e-12);
    EXPECT_NEAR(q, (miter + 3.5) * 0.7 + 34.0, 1e-12);
    // The step ends on the stair rail.
    const Location3 last = points.back();
    EXPECT_NEAR(last.z, 34.0 + 0.7 * last.x, 1e-9);
}

} // namespace
