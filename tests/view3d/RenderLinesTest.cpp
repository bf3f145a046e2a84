// Edge-line strategies of rendered views: plain segments batched, hand-drawn
// strokes overshooting at their visible ends and wobbled by a seeded random
// sequence, and the view volume they are cut to.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "view3d/LineRenderStrategy.h"

namespace {

constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr int32_t kViewport[4] = {0, 0, 400, 300};

HandDrawnLines strokes(double overshoot, double jitter, double density)
{
    return HandDrawnLines(overshoot, jitter, density, kViewport, kIdentity, kIdentity);
}

double screenLength(const Location3& a, const Location3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(HandDrawnLines, VisibleEndsOvershootByTheFractionUpToAHundredTimesIt)
{
    const HandDrawnLines lines = strokes(0.2, 0.0, 0.1);
    struct Case {
        double length;
        bool firstVisible, secondVisible;
        double firstAdded, secondAdded;
    } cases[] = {
        {50.0, true, true, 10.0, 10.0},
        {300.0, true, true, 20.0, 20.0},
        {50.0, true, false, 10.0, 0.0},
        {50.0, false, true, 0.0, 10.0},
        {9.0, true, true, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        Location3 first(100.0 + c.length, 50.0, 0.3);
        Location3 second(100.0, 50.0, 0.3);
        lines.extendEnds(first, second, c.firstVisible, c.secondVisible);
        EXPECT_NEAR(first.x, 100.0 + c.length + c.firstAdded, 1e-9) << c.length;
        EXPECT_NEAR(second.x, 100.0 - c.secondAdded, 1e-9) << c.length;
        EXPECT_EQ(first.y, 50.0);
    }
}

TEST(HandDrawnLines, StrokesAreWobbledIntoPointsASpacingApart)
{
    HandDrawnLines lines = strokes(0.0, 2.0, 0.1);
    EXPECT_DOUBLE_EQ(lines.getPointSpacing(), 10.0);
    // 2.5 spacings round to 2 (halves to even): straight.
    EXPECT_EQ(lines.subdivide({0, 0, 0.1}, {25, 0, 0.1}).size(), 2u);
    const std::vector<Location3> four = lines.subdivide({0, 0, 0.2}, {35, 0, 0.6});
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four.front().x, 0.0);
    EXPECT_EQ(four.back().x, 35.0);
    // Interior points move across the stroke, never along its depth.
    for (size_t i = 1; i + 1 < four.size(); ++i) {
        EXPECT_GT(four[i].x, 0.0);
        EXPECT_LT(four[i].x, 35.0);
        EXPECT_GT(four[i].z, 0.2);
        EXPECT_LT(four[i].z, 0.6);
    }
    const std::vector<Location3> long_ = lines.subdivide({0, 0, 0}, {300, 0, 0});
    ASSERT_EQ(long_.size(), 30u);
    double wobble = 0.0;
    for (const Location3& p : long_) {
        wobble = std::max(wobble, std::fabs(p.y));
    }
    EXPECT_GT(wobble, 0.0) << "the stroke is not straight";
    // Without density: spacing 10 and no wobble, whatever the jitter.
    for (const double density : {0.0, -1.0}) {
        HandDrawnLines plain = strokes(0.0, 5.0, density);
        EXPECT_DOUBLE_EQ(plain.getPointSpacing(), 10.0);
        EXPECT_EQ(plain.getJitter(), 0.0);
        EXPECT_EQ(plain.subdivide({0, 0, 0}, {300, 0, 0}).size(), 2u);
    }
}

TEST(HandDrawnLines, EveryStrategyDrawsTheSameRandomSequenceAndAClonePicksItUp)
{
    HandDrawnLines a = strokes(0.0, 1.0, 0.1);
    HandDrawnLines b = strokes(0.0, 1.0, 0.1);
    for (int i = 0; i < 5; ++i) {
        const double r = a.nextRandom();
        EXPECT_EQ(r, b.nextRandom());
        EXPECT_GE(r, -1.0);
        EXPECT_LT(r, 1.0);
    }
    std::unique_ptr<LineRenderStrategy> copy = a.clone();
    auto* cloned = dynamic_cast<HandDrawnLines*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->nextRandom(), a.nextRandom());
    // The same strokes from the same start.
    HandDrawnLines c = strokes(0.0, 1.0, 0.1);
    HandDrawnLines d = strokes(0.0, 1.0, 0.1);
    const auto one = c.subdivide({0, 0, 0}, {200, 40, 0});
    const auto two = d.subdivide({0, 0, 0}, {200, 40, 0});
    ASSERT_EQ(one.size(), two.size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].x, two[i].x);
        EXPECT_EQ(one[i].y, two[i].y);
    }
}

TEST(ViewFrustumClip, SegmentsAreCutToTheViewVolume)
{
    // With identity matrices the volume is the cube -1..1 in OpenGL axes
    // (x, z, -y of a model point).
    const ViewFrustum frustum(kIdentity, kIdentity);
    Location3 a(2.0, 0.0, 0.0);
    Location3 b(3.0, 0.5, 0.0);
    EXPECT_FALSE(frustum.clipSegment(a, b)) << "wholly beyond the right plane";
    // Lying in the right plane counts as inside.
    a = Location3(1.0, 0.0, -0.5);
    b = Location3(1.0, 0.5, 0.5);
    ASSERT_TRUE(frustum.clipSegment(a, b));
    EXPECT_EQ(a.x, 1.0);
    EXPECT_EQ(b.z, 0.5);
    // Crossing the near plane (OpenGL z = -1, model y = 1): shortened there.
    a = Location3(0.0, 0.0, 0.0);
    b = Location3(0.0, 3.0, 0.0);
    ASSERT_TRUE(frustum.clipSegment(a, b));
    EXPECT_EQ(a.y, 0.0);
    EXPECT_NEAR(b.y, 1.0, 1e-12);
}

TEST(NormalLinesBuffer, SegmentsWaitUntilFiveThousandAreDrawnAtOnce)
{
    NormalLines lines;
    for (int i = 0; i < 4999; ++i) {
        lines.drawLine({1.0, 2.0, 3.0}, {4.0, 5.0, 6.0});
    }
    ASSERT_EQ(lines.pending().size(), 4999u * 6u);
    // In OpenGL axes: x, z, -y.
    EXPECT_EQ(lines.pending()[1], 3.0);
    EXPECT_EQ(lines.pending()[2], -2.0);
    lines.drawLine({1.0, 2.0, 3.0}, {4.0, 5.0, 6.0});
    EXPECT_TRUE(lines.pending().empty()) << "the 5,000th segment is drawn at once";
}

} // namespace
