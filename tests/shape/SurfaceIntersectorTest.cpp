// Two surfaces meeting, traced as plan polylines: unbounded and limited
// lines, the shorter way round a cylinder, curves broken where they leave
// a surface's bounds, and the choice of the polyline that matches a line.
#include <gtest/gtest.h>

#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "shape/Surface.h"
#include "shape/SurfaceIntersector.h"

namespace {

constexpr double kCrossPi = 3.141592653589793;

Surface planeThrough(const gp_Pnt& origin, const gp_Dir& normal, const gp_Dir& x)
{
    return Surface(Handle(Geom_Surface)(new Geom_Plane(gp_Ax3(origin, normal, x))));
}

Surface cylinderOf(double radius, double u1, double u2)
{
    const Handle(Geom_Surface) cylinder = new Geom_CylindricalSurface(gp_Ax3(), radius);
    if (u1 == u2) {
        return Surface(cylinder);
    }
    return Surface(Handle(Geom_Surface)(new Geom_RectangularTrimmedSurface(cylinder, u1, u2, Standard_True)));
}

std::vector<Location2> pointsOf(const polyLine& polyline)
{
    std::vector<Location2> points;
    for (int32_t i = 0; i < polyline.numEdges(); ++i) {
        const Line& edge = polyline.getLine(i);
        if (i == 0) {
            points.push_back(edge.getEndPoint(STARTV));
        }
        points.push_back(edge.getEndPoint(ENDV));
    }
    return points;
}

void expectPlanNear(const Location2& actual, const Location2& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

TEST(SurfaceIntersector, CrossingPlanesMeetInOnePolyline)
{
    const Surface floor = planeThrough(gp_Pnt(0, 0, 0), gp::DZ(), gp::DX());
    const Surface wall = planeThrough(gp_Pnt(3, 0, 0), gp::DX(), gp::DY());
    SurfaceIntersector unbounded(floor, wall);
    unbounded.setBuildSecond();
    unbounded.run();
    ASSERT_EQ(unbounded.getResults1().size(), 1u);
    const std::vector<Location2> line = pointsOf(*unbounded.getResults1()[0]);
    ASSERT_GE(line.size(), 2u);
    for (const Location2& p : line) {
        EXPECT_NEAR(p.x, 3.0, 1e-6);
    }
    EXPECT_GT(std::fabs(line.back().y - line.front().y), 1e9);
    ASSERT_EQ(unbounded.getResults2().size(), 1u);

    // Limited, from the first limit towards the second whichever way the
    // curve runs.
    for (const auto& [a, b] : {std::pair{Location3(3, -2, 0), Location3(3, 5, 0)},
                               std::pair{Location3(3, 5, 7), Location3(3, -2, -1)}}) {
        SurfaceIntersector limited(floor, wall);
        limited.setLimits(a, b);
        limited.run();
        ASSERT_EQ(limited.getResults1().size(), 1u);
        EXPECT_TRUE(limited.getResults2().empty());
        const std::vector<Location2> piece = pointsOf(*limited.getResults1()[0]);
        expectPlanNear(piece.front(), Location2(a.x, a.y), 1e-9);
        expectPlanNear(piece.back(), Location2(b.x, b.y), 1e-9);
    }
}

TEST(SurfaceIntersector, LimitsMoreThanHalfATurnApartTraceTheShorterWay)
{
    const Surface level = planeThrough(gp_Pnt(0, 0, 2), gp::DZ(), gp::DX());
    const Surface round = cylinderOf(5.0, 0.0, 0.0);
    SurfaceIntersector intersector(level, round);
    // Three quarters of a turn counter-clockwise from A to B: the quarter
    // turn clockwise is traced.
    intersector.setLimits(Location3(5, 0, 2), Location3(0, -5, 2));
    intersector.run();
    ASSERT_EQ(intersector.getResults1().size(), 1u);
    const std::vector<Location2> arc = pointsOf(*intersector.getResults1()[0]);
    ASSERT_GT(arc.size(), 3u);
    expectPlanNear(arc.front(), Location2(5, 0), 1e-6);
    expectPlanNear(arc.back(), Location2(0, -5), 1e-6);
    for (const Location2& p : arc) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 5.0, 1e-6);
        EXPECT_GT(p.x, -1e-6);
        EXPECT_LT(p.y, 1e-6);
    }
    // Sampled on the grid of the surfaces' angular deflection.
    EXPECT_GE(arc.size(), size_t(12 / 2 + 1));
}

TEST(SurfaceIntersector, LeavingABoundBreaksThePolylineAndTouchingPiecesJoin)
{
    const Surface level = planeThrough(gp_Pnt(0, 0, 2), gp::DZ(), gp::DX());
    // A cylinder with a gap a quarter turn wide about the +x direction.
    const Surface gapped = cylinderOf(5.0, kCrossPi / 4.0, 7.0 * kCrossPi / 4.0);
    SurfaceIntersector across(level, gapped);
    across.setLimits(Location3(5.0 * std::cos(-kCrossPi / 3.0), 5.0 * std::sin(-kCrossPi / 3.0), 2.0),
                     Location3(5.0 * std::cos(kCrossPi / 3.0), 5.0 * std::sin(kCrossPi / 3.0), 2.0));
    across.run();
    ASSERT_EQ(across.getResults1().size(), 2u);
    for (const std::shared_ptr<polyLineS>& piece : across.getResults1()) {
        for (const Location2& p : pointsOf(*piece)) {
            EXPECT_LE(std::fabs(std::atan2(p.y, p.x)), kCrossPi / 3.0 + 1e-9);
            EXPECT_GE(std::fabs(std::atan2(p.y, p.x)), kCrossPi / 4.0 - 0.14);
        }
    }

    // A gap (110 to 150 degrees) across the stretch from A (60 degrees)
    // to B (200 degrees) breaks it in two, each of contiguous edges.
    const double degree = kCrossPi / 180.0;
    const Surface open = cylinderOf(5.0, 150.0 * degree, 470.0 * degree);
    SurfaceIntersector broken(level, open);
    broken.setLimits(Location3(5.0 * std::cos(60.0 * degree), 5.0 * std::sin(60.0 * degree), 2.0),
                     Location3(5.0 * std::cos(200.0 * degree), 5.0 * std::sin(200.0 * degree), 2.0));
    broken.run();
    ASSERT_EQ(broken.getResults1().size(), 2u);
    for (const std::shared_ptr<polyLineS>& piece : broken.getResults1()) {
        for (int32_t e = 0; e + 1 < piece->numEdges(); ++e) {
            expectPlanNear(piece->getLine(e).getEndPoint(ENDV), piece->getLine(e + 1).getEndPoint(STARTV), 1e-12);
        }
        for (const Location2& p : pointsOf(*piece)) {
            const double angle = std::fmod(std::atan2(p.y, p.x) / degree + 360.0, 360.0);
            EXPECT_TRUE((angle > 60.0 - 1e-6 && angle < 110.0 + 1e-6) || (angle > 150.0 - 1e-6 && angle < 200.0 + 1e-6))
                << angle;
        }
    }

    // Half a cylinder facing +x: whatever the circle's seam, what lies on
    // it comes out as one polyline from one edge of the half to the other.
    const Surface half = cylinderOf(5.0, -kCrossPi / 2.0, kCrossPi / 2.0);
    SurfaceIntersector whole(level, half);
    whole.run();
    ASSERT_EQ(whole.getResults1().size(), 1u);
    const std::vector<Location2> arc = pointsOf(*whole.getResults1()[0]);
    for (const Location2& p : arc) {
        EXPECT_GT(p.x, -1e-6);
    }
    EXPECT_NEAR(std::fabs(arc.front().y), 5.0, 1e-6);
    EXPECT_NEAR(std::fabs(arc.back().y), 5.0, 1e-6);
    EXPECT_NEAR(arc.front().y, -arc.back().y, 1e-6);
}

TEST(SurfaceIntersector, ClosestPolylineIsPickedAndTurnedAlongTheLine)
{
    const auto polylineThrough = [](const std::vector<Location2>& points) {
        auto polyline = std::make_shared<polyLineS>();
        polyline->setFromPoints(points, false, false);
        return polyline;
    };
    const std::vector<std::shared_ptr<polyLineS>> candidates{
        polylineThrough({Location2(0, 10), Location2(10, 10)}),
        polylineThrough({Location2(10, 1), Location2(5, 1), Location2(0, 1)}),
    };
    const Line line(pvector(Location2(0, 0), Location2(10, 0)));
    polyLineS* chosen = SurfaceIntersector::pickClosestPolyline(line, candidates);
    ASSERT_EQ(chosen, candidates[1].get());
    const std::vector<Location2> points = pointsOf(*chosen);
    expectPlanNear(points.front(), Location2(0, 1), 1e-12);
    expectPlanNear(points.back(), Location2(10, 1), 1e-12);

    // Picked again, it already runs along the line and stays as it is.
    ASSERT_EQ(SurfaceIntersector::pickClosestPolyline(line, candidates), candidates[1].get());
    expectPlanNear(pointsOf(*chosen).front(), Location2(0, 1), 1e-12);

    EXPECT_EQ(SurfaceIntersector::pickClosestPolyline(line, {}), nullptr);
    EXPECT_EQ(SurfaceIntersector::pickClosestPolyline(line, {candidates[0]}), candidates[0].get());
}
