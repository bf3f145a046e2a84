// The geometry of curved roof joins: crossings of curves with their
// neighbours, closest approaches, and curves that are one line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "roof/curveRoofEdge.h"
#include "roof/curveRoofJoins.h"

namespace {

std::unique_ptr<curveRoofEdge> joinCurve(const std::vector<Location2>& points)
{
    auto curve = std::make_unique<curveRoofEdge>();
    curve->setFromPoints(points, false, false);
    return curve;
}

} // namespace

TEST(CurvedRoofJoins, ACurveIsCutWhereItCrossesItsStraightNeighbour)
{
    const std::unique_ptr<curveRoofEdge> curve = joinCurve({{0, 0}, {10, -2}, {20, -2}, {30, 0}});
    // The previous edge runs up at x = 5, the next one down at x = 25.
    const Line before(pvector(Location2(5, -10), Location2(5, 5)));
    const Line after(pvector(Location2(25, 5), Location2(25, -10)));
    EXPECT_EQ(cutCurveAtLine(*curve, before, 0, Location2(5, 0)), 0);
    EXPECT_NEAR(curve->getCutPoint(0).x, 5.0, 1e-12);
    EXPECT_NEAR(curve->getCutPoint(0).y, -1.0, 1e-12);
    EXPECT_EQ(cutCurveAtLine(*curve, after, 1, Location2(25, 0)), 2);
    EXPECT_NEAR(curve->getCutPoint(1).y, -1.0, 1e-12);
    EXPECT_TRUE(curve->isComplete());
    // A previous edge that starts above the crossing cannot reach it.
    const Line short0(pvector(Location2(5, -0.5), Location2(5, 5)));
    EXPECT_EQ(cutCurveAtLine(*curve, short0, 0, Location2(5, 0)), -1);
    EXPECT_EQ(curve->getCutEdge(0), -1);
    // So can a next edge that ends above it; one that starts below the
    // crossing is extended back to it.
    const Line down(pvector(Location2(25, 5), Location2(25, -0.5)));
    EXPECT_EQ(cutCurveAtLine(*curve, down, 1, Location2(25, 0)), -1);
    const Line low(pvector(Location2(25, -0.5), Location2(25, -10)));
    EXPECT_EQ(cutCurveAtLine(*curve, low, 1, Location2(25, 0)), 2);
    // A neighbour running along the curve's edge meets it nowhere: the
    // closest approach cuts it.
    const std::unique_ptr<curveRoofEdge> flat = joinCurve({{0, 0}, {10, 0}});
    const Line along(pvector(Location2(12, 1), Location2(20, 1)));
    EXPECT_EQ(cutCurveAtLine(*flat, along, 1, Location2(10, 0)), 0);
    EXPECT_NEAR(flat->getCutPoint(1).x, 10.0, 1e-12);
    EXPECT_NEAR(flat->getCutPoint(1).y, 0.0, 1e-12);
}

TEST(CurvedRoofJoins, TheCrossingNearestTheReferenceWinsAndEndsExtendOnlyWhenAllowed)
{
    const std::unique_ptr<curveRoofEdge> arc = joinCurve({{0, 0}, {10, 10}, {20, 0}});
    const std::unique_ptr<curveRoofEdge> level = joinCurve({{-5, 5}, {25, 5}});
    const auto nearLeft = findCurveCrossing(*arc, *level, Location2(0, 5), false, false);
    ASSERT_TRUE(nearLeft.has_value());
    EXPECT_NEAR(nearLeft->point.x, 5.0, 1e-12);
    EXPECT_EQ(nearLeft->firstEdge, 0);
    const auto nearRight = findCurveCrossing(*arc, *level, Location2(30, 5), false, false);
    ASSERT_TRUE(nearRight.has_value());
    EXPECT_NEAR(nearRight->point.x, 15.0, 1e-12);
    EXPECT_EQ(nearRight->firstEdge, 1);
    // A line that stops short reaches the arc only when it may be extended.
    const std::unique_ptr<curveRoofEdge> stub = joinCurve({{-5, 5}, {2, 5}});
    const auto none = findCurveCrossing(*arc, *stub, Location2(0, 5), false, false);
    EXPECT_FALSE(none.has_value());
    const auto reached = findCurveCrossing(*arc, *stub, Location2(0, 5), false, true);
    ASSERT_TRUE(reached.has_value());
    EXPECT_NEAR(reached->point.x, 5.0, 1e-12);
    // Closest approach of two apart segments: the middle of the gap.
    const Line a(pvector(Location2(0, 0), Location2(10, 0)));
    const Line b(pvector(Location2(12, 3), Location2(20, 3)));
    const CurveApproach approach = closestApproach(a, b);
    EXPECT_NEAR(approach.distance, std::hypot(2.0, 3.0), 1e-12);
    EXPECT_NEAR(approach.point.x, 11.0, 1e-12);
    EXPECT_NEAR(approach.point.y, 1.5, 1e-12);
}

TEST(CurvedRoofJoins, CurvesAreTheSameOrReversedWithinTheirTolerances)
{
    const std::unique_ptr<curveRoofEdge> curve = joinCurve({{0, 0}, {10, -2}, {20, -2}, {30, 0}});
    const std::unique_ptr<curveRoofEdge> back = joinCurve({{30, 0}, {20, -2}, {10, -2}, {0, 0}});
    const std::unique_ptr<curveRoofEdge> nudged = joinCurve({{0, 0}, {10, -2.00001}, {20, -2}, {30, 0}});
    EXPECT_TRUE(isSameCurve(*curve, *curve, false));
    EXPECT_FALSE(isSameCurve(*curve, *back, false));
    EXPECT_TRUE(isSameCurve(*curve, *back, true));
    // 5e-6 relative is the same curve, not a reversed copy.
    EXPECT_TRUE(isSameCurve(*curve, *nudged, false));
    EXPECT_TRUE(isReversedCurve(*curve, *back));
    const std::unique_ptr<curveRoofEdge> nudgedBack = joinCurve({{30, 0}, {20, -2}, {10, -2.00001}, {0, 0}});
    EXPECT_FALSE(isReversedCurve(*curve, *nudgedBack));
    EXPECT_FALSE(isReversedCurve(*curve, *curve));
    // One edge is never a reversed curve.
    const std::unique_ptr<curveRoofEdge> one = joinCurve({{0, 0}, {5, 0}});
    const std::unique_ptr<curveRoofEdge> oneBack = joinCurve({{5, 0}, {0, 0}});
    EXPECT_FALSE(isReversedCurve(*one, *oneBack));
    // Two curves that are one line meet at the corner, each cut at its end.
    const std::unique_ptr<curveRoofEdge> copy = joinCurve({{0, 0}, {10, -2}, {20, -2}, {30, 0}});
    cutCurveAtCurve(*curve, *copy, 1, Location2(30, 0));
    EXPECT_EQ(curve->getCutEdge(1), 2);
    EXPECT_EQ(copy->getCutEdge(0), 2);
    EXPECT_EQ(curve->getCutPoint(1).x, 30.0);
    EXPECT_EQ(copy->getCutPoint(0).x, 30.0);
}
