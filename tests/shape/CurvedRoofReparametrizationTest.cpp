// The mapping of curved roof surfaces: angles round the axis and positions
// along it, and the parameter curves of straight plan edges.
#include <gtest/gtest.h>

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <gp_Pnt2d.hxx>

#include <cmath>
#include <memory>
#include <numbers>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "shape/CurvedRoofReparametrization.h"

namespace {

constexpr double kRoofMapPi = std::numbers::pi;

// A barrel along x over the origin (0, -60) at height 0: radius 120, e1
// across the plan towards +y, e2 up.
CurvedRoofReparametrization barrelMapping(double radius = 120.0)
{
    return {Location3(1, 0, 0), Location3(0, -60, 0), Location3(0, 1, 0), Location3(0, 0, 1), radius};
}

// The point of the curve at the parameter.
Location2 curvePoint(const Handle(Geom2d_Curve)& curve, double t)
{
    const gp_Pnt2d p = curve->Value(t);
    return {p.X(), p.Y()};
}

} // namespace

TEST(CurvedRoofReparametrization, PointsMapToTheirAngleAndPlaceAlongTheAxis)
{
    const CurvedRoofReparametrization mapping = barrelMapping();
    // Straight over the axis: a quarter turn; v is the distance along it.
    const Location2 top = mapping.toParameters(Location2(35, -60));
    EXPECT_NEAR(top.x, kRoofMapPi / 2.0, 1e-12);
    EXPECT_NEAR(top.y, 35.0, 1e-12);
    // 60 towards e1: cos u = 0.5.
    EXPECT_NEAR(mapping.toParameters(Location2(10, 0)).x, kRoofMapPi / 3.0, 1e-12);
    EXPECT_NEAR(mapping.toParameters(Location2(10, -120)).x, 2.0 * kRoofMapPi / 3.0, 1e-12);
    // Beyond the radius: 0 on the e1 side, pi on the other.
    EXPECT_EQ(mapping.toParameters(Location2(10, 100)).x, 0.0);
    EXPECT_NEAR(mapping.toParameters(Location2(10, -300)).x, kRoofMapPi, 1e-15);
    // And back to the plan.
    for (const Location2 p : {Location2(10, -20), Location2(-40, -100), Location2(200, -60)}) {
        const Location2 uv = mapping.toParameters(p);
        const Location2 back = mapping.fromParameters(uv.x, uv.y);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    // A negative radius gives the same parameters; only directions turn.
    const CurvedRoofReparametrization other = barrelMapping(-120.0);
    const Location2 q(17, -33);
    EXPECT_EQ(other.toParameters(q).x, mapping.toParameters(q).x);
    EXPECT_EQ(other.toParameters(q).y, mapping.toParameters(q).y);
    const Location2 d = mapping.toParameterDirection(Location2(0.6, 0.8));
    const Location2 e = other.toParameterDirection(Location2(0.6, 0.8));
    EXPECT_NEAR(d.x, -0.8, 1e-12);
    EXPECT_NEAR(d.y, 0.6, 1e-12);
    EXPECT_EQ(e.x, -d.x);
    EXPECT_EQ(e.y, d.y);
    // Any other curved roof mapping is of the same kind; the identity is not.
    EXPECT_TRUE(mapping.isSame(other));
    EXPECT_FALSE(mapping.isSame(ParametricMapping()));
    EXPECT_NE(std::dynamic_pointer_cast<CurvedRoofReparametrization>(mapping.clone()), nullptr);
    // A shifted origin keeps a shifted point's parameters.
    CurvedRoofReparametrization shifted = barrelMapping();
    shifted.shiftOrigin(Location2(5, -7));
    EXPECT_NEAR(shifted.toParameters(Location2(15, -27)).x, mapping.toParameters(Location2(10, -20)).x, 1e-12);
    EXPECT_NEAR(shifted.toParameters(Location2(15, -27)).y, mapping.toParameters(Location2(10, -20)).y, 1e-12);
}

TEST(CurvedRoofReparametrization, ASlantedEdgeBecomesASplineOverItsAngles)
{
    const CurvedRoofReparametrization mapping = barrelMapping();
    const Location2 a(10, -10);
    const Location2 b(90, -100);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        const Line edge(reversed ? pvector(b, a) : pvector(a, b));
        double first = 0.0;
        double last = 0.0;
        const Handle(Geom2d_Curve) curve = mapping.makePCurve(edge, first, last);
        ASSERT_FALSE(curve.IsNull());
        ASSERT_FALSE(Handle(Geom2d_BSplineCurve)::DownCast(curve).IsNull());
        const Location2 ua = mapping.toParameters(a);
        const Location2 ub = mapping.toParameters(b);
        // The same range either way: the smaller angle first.
        EXPECT_NEAR(first, std::min(ua.x, ub.x), 1e-12);
        EXPECT_NEAR(last, std::max(ua.x, ub.x), 1e-12);
        // The first point is the image of the edge's end, the last that of
        // its start.
        const Location2 end = mapping.toParameters(edge.getEndPoint(ENDV));
        const Location2 start = mapping.toParameters(edge.getEndPoint(STARTV));
        EXPECT_NEAR(curvePoint(curve, first).x, end.x, 1e-7);
        EXPECT_NEAR(curvePoint(curve, first).y, end.y, 1e-6);
        EXPECT_NEAR(curvePoint(curve, last).x, start.x, 1e-7);
        EXPECT_NEAR(curvePoint(curve, last).y, start.y, 1e-6);
        // Between, every point is the image of a point of the edge.
        for (int i = 1; i < 10; ++i) {
            const double t = first + (last - first) * i / 10.0;
            const Location2 uv = curvePoint(curve, t);
            const Location2 plan = mapping.fromParameters(uv.x, uv.y);
            const double across = (plan.x - a.x) * (b.y - a.y) - (plan.y - a.y) * (b.x - a.x);
            EXPECT_NEAR(across / std::hypot(b.x - a.x, b.y - a.y), 0.0, 1e-5) << t;
        }
    }
}

TEST(CurvedRoofReparametrization, EdgesAlongOrAcrossTheAxisAreStraightParameterLines)
{
    const CurvedRoofReparametrization mapping = barrelMapping();
    for (const pvector segment : {pvector(Location2(0, -20), Location2(100, -20)),
                                  pvector(Location2(30, -10), Location2(30, -110))}) {
        const Line edge(segment);
        double first = 0.0;
        double last = 0.0;
        const Handle(Geom2d_Curve) curve = mapping.makePCurve(edge, first, last);
        ASSERT_FALSE(Handle(Geom2d_Line)::DownCast(curve).IsNull());
        const Location2 end = mapping.toParameters(edge.getEndPoint(ENDV));
        EXPECT_NEAR(curvePoint(curve, first).x, end.x, 1e-12);
        EXPECT_NEAR(curvePoint(curve, first).y, end.y, 1e-12);
    }
}
