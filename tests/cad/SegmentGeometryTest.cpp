// The segment geometry of the polygon engine: start directions, boxes of
// arcs, parameters near the ends, exact crossings and the failures of the
// degenerate cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "EngineFailure.h"
#include "cad/DCELException.h"
#include "cad/Line.h"
#include "cad/SegmentGeometry.h"
#include "cad/cirArc.h"

namespace segmentGeometryTest {

using namespace polygonEngine;

SegmentGeometry arc(const Location2& from, const Location2& to, double curvature, const Location2& centre)
{
    SegmentGeometry g(from, to);
    g.curvature = curvature;
    g.centre = centre;
    return g;
}


TEST(SegmentGeometry, StartAnglesLieInMinusPiToPi)
{
    SegmentGeometry right({0, 0}, {1, 0});
    EXPECT_EQ(right.getAngleRadAtStart(false), 0.0);
    SegmentGeometry left({1, 0}, {0, 0});
    EXPECT_EQ(left.getAngleRadAtStart(false), -M_PI);
    SegmentGeometry rising({0, 0}, {5, 1e-9});
    EXPECT_EQ(rising.getAngleRadAtStart(true), 0.0);
    // Counter-clockwise about the origin from (1, 0): straight up.
    SegmentGeometry quarter = arc({1, 0}, {0, 1}, 1.0, {0, 0});
    EXPECT_DOUBLE_EQ(quarter.getAngleRadAtStart(false), M_PI / 2.0);
    SegmentGeometry point({2, 2}, {2, 2});
    EXPECT_EQ(engineFailureOf([&] { point.getAngleRadAtStart(false); }),
              "SegmentGeometry::getAngleRadAtStart() - unexpected 0-length vector.");
}

TEST(SegmentGeometry, ArcBoxesReachTheAxisPointsTheyPass)
{
    SegmentGeometry quarter = arc({1, 0}, {0, 1}, 1.0, {0, 0});
    const SegmentBox& a = quarter.getBoundingBox();
    EXPECT_EQ(a.left, 0.0);
    EXPECT_EQ(a.bottom, 0.0);
    EXPECT_EQ(a.right, 1.0);
    EXPECT_EQ(a.top, 1.0);
    SegmentGeometry threeQuarters = arc({1, 0}, {0, 1}, -1.0, {0, 0});
    const SegmentBox& b = threeQuarters.getBoundingBox();
    EXPECT_EQ(b.left, -1.0);
    EXPECT_EQ(b.bottom, -1.0);
    EXPECT_EQ(b.right, 1.0);
    EXPECT_EQ(b.top, 1.0);
}

TEST(SegmentGeometry, ParametersSnapToTheEnds)
{
    SegmentGeometry line({0, 0}, {10, 0});
    EXPECT_EQ(line.getParameterAtLoc({0.0001, 0}), 0.0);
    EXPECT_EQ(line.getParameterAtLoc({9.9999, 0.0001}), 1.0);
    EXPECT_DOUBLE_EQ(line.getParameterAtLoc({2.5, 3}), 0.25);
    SegmentGeometry half = arc({1, 0}, {-1, 0}, 1.0, {0, 0});
    EXPECT_DOUBLE_EQ(half.getParameterAtLoc({0, 1}), 0.5);
    EXPECT_EQ(engineFailureOf([&] { line.getArcAngleToPoint({1, 1}); }),
              "SegmentGeometry::getArcAngleToPoint() - segment is not an arc.");
    SegmentGeometry tiny({0, 0}, {0.0001, 0});
    EXPECT_EQ(engineFailureOf([&] { tiny.getParameterAtLoc({0.0001, 0.01}); }),
              "SegmentGeometry::getParameterAtLoc() - Line segment is 0-length");
}

TEST(SegmentGeometry, IntersectionsOfLinesAndArcs)
{
    struct Case {
        SegmentGeometry a;
        SegmentGeometry b;
        std::vector<Location2> expected;
    };
    const Case cases[] = {
        // Collinear overlap: the ends found on the other segment, exactly.
        {SegmentGeometry({0, 0}, {2, 0}), SegmentGeometry({1, 0}, {3, 0}), {{2, 0}, {1, 0}}},
        // Vertical and horizontal: no rounding.
        {SegmentGeometry({0.1, 0}, {0.1, 1}), SegmentGeometry({0, 0.3}, {1, 0.3}), {{0.1, 0.3}}},
        // Shared end within the tolerance: this segment's point.
        {SegmentGeometry({0, 0}, {1, 1}), SegmentGeometry({1.0001, 1}, {2, 0}), {{1, 1}}},
        {SegmentGeometry({0, 0}, {1, 1}), SegmentGeometry({3, 0}, {4, 1}), {}},
        // A line through a half circle's top region: two points.
        {SegmentGeometry({-2, 0.6}, {2, 0.6}), arc({1, 0}, {-1, 0}, 1.0, {0, 0}), {{0.8, 0.6}, {-0.8, 0.6}}},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        Case c = cases[n];
        const PointPair found = c.a.intersect(c.b);
        ASSERT_EQ(found.size(), int(c.expected.size())) << n;
        for (int k = 0; k < found.size(); ++k) {
            EXPECT_NEAR(found[k].x, c.expected[std::size_t(k)].x, 1e-12) << n;
            EXPECT_NEAR(found[k].y, c.expected[std::size_t(k)].y, 1e-12) << n;
        }
    }
    SegmentGeometry v({0.1, 0}, {0.1, 1});
    SegmentGeometry h({0, 0.3}, {1, 0.3});
    const PointPair exact = v.intersect(h);
    EXPECT_EQ(exact[0].x, 0.1);
    EXPECT_EQ(exact[0].y, 0.3);
}

TEST(SegmentGeometry, TangentsAndSweepLines)
{
    // Tangent within the discriminant tolerance: one point.
    SegmentGeometry tangent({-2, 1.00000001}, {2, 1.00000001});
    const PointPair touch = lineCircleIntersection(tangent, tangent.end, {0, 0}, 1.0);
    ASSERT_EQ(touch.size(), 1);
    EXPECT_NEAR(touch[0].x, 0.0, 1e-9);
    SegmentGeometry line({0, 0}, {4, 8});
    const PointPair first = line.getIntersectionsWithSweepLine(2.0);
    ASSERT_EQ(first.size(), 1);
    EXPECT_DOUBLE_EQ(first[0].x, 1.0);
    // The same y again answers the cached point even after the geometry was
    // moved by hand (the cache is what answers).
    line.end = Location2(8, 8);
    EXPECT_DOUBLE_EQ(line.getIntersectionsWithSweepLine(2.0)[0].x, 1.0);
    SegmentGeometry below({0, 0}, {1, 1});
    EXPECT_EQ(engineFailureOf([&] { below.getIntersectionsWithSweepLine(5.0); }),
              "getIntersectionsWithSweepLine() - No intersections found.");
    SegmentGeometry point({1, 1}, {1.00001, 1});
    EXPECT_EQ(engineFailureOf([&] { lineCircleIntersection(point, point.end, {0, 0}, 1.0); }),
              "lineCircleIntersection() - Line endpoints are coincident.");
}

TEST(SegmentGeometry, CirclesMeetTouchOrMiss)
{
    EXPECT_EQ(circleCircleIntersection({0, 0}, 1, {1, 0}, 1).size(), 2);
    EXPECT_EQ(circleCircleIntersection({0, 0}, 1, {2, 0}, 1).size(), 1);
    EXPECT_EQ(circleCircleIntersection({0, 0}, 1, {3, 0}, 1).size(), 0);
    EXPECT_EQ(circleCircleIntersection({0, 0}, 3, {0.5, 0}, 1).size(), 0);
    EXPECT_EQ(circleCircleIntersection({0, 0}, 1, {0, 0}, 1).size(), 0);
    const PointPair both = circleCircleIntersection({0, 0}, 1, {1, 0}, 1);
    EXPECT_NEAR(both[0].x, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(both[0].y), std::sqrt(0.75), 1e-12);
}

TEST(SegmentGeometry, StartDirectionOrderBreaksTiesByCurvatureAndEnds)
{
    // A straight edge and an arc leaving in the same direction: the smaller
    // signed curvature first.
    SegmentGeometry straight({0, 0}, {1, 0});
    SegmentGeometry curlingLeft = arc({0, 0}, {1, 1}, 1.0, {0, 1});
    EXPECT_TRUE(compareStartDirections(straight, curlingLeft, false));
    EXPECT_FALSE(compareStartDirections(curlingLeft, straight, false));
    // Two straight edges in one direction: by their ends.
    SegmentGeometry shortOne({0, 0}, {1, 0});
    SegmentGeometry longOne({0, 0}, {2, 0});
    EXPECT_TRUE(compareStartDirections(shortOne, longOne, false));
    EXPECT_FALSE(compareStartDirections(longOne, shortOne, false));
    SegmentGeometry up({0, 0}, {0, 1});
    SegmentGeometry down({0, 0}, {0, -1});
    EXPECT_TRUE(compareStartDirections(down, up, false));
}

TEST(SegmentGeometry, CadObjectsCarryTheTemplatesProperties)
{
    SegmentGeometry straight({1, 2}, {4, 6});
    Line model(pvector(Location2(0, 0), Location2(1, 0)));
    model.setLineFlags(Line::kLineFlag2);
    std::unique_ptr<Line> made(straight.createLine(&model));
    EXPECT_FALSE(made->isArc());
    EXPECT_EQ(made->getLineFlags(), Line::kLineFlag2);
    EXPECT_EQ(made->getStart(), Location2(1, 2));
    EXPECT_NEAR(made->getLength(), 5.0, 1e-12);

    SegmentGeometry quarter = arc({1, 0}, {0, 1}, 1.0, {0, 0});
    EXPECT_EQ(engineFailureOf([&] { delete quarter.createLine(&model); }),
              "DCELHalfEdge::createLine() - expected attribute Line to be an arc.");
    cirArc arcModel({0, 0}, 1.0, 0.0, 1.0, false);
    arcModel.setLineFlags(Line::kLineFlag1);
    std::unique_ptr<Line> curved(quarter.createLine(&arcModel));
    ASSERT_TRUE(curved->isArc());
    EXPECT_EQ(curved->getLineFlags(), Line::kLineFlag1);
    EXPECT_NEAR(curved->getLength(), M_PI / 2.0, 1e-12);
    EXPECT_FALSE(static_cast<cirArc&>(*curved).isClockwise());
}

} // namespace segmentGeometryTest
