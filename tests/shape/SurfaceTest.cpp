// The surface plan geometry lies on: plan points mapped onto planes and
// cylinders, rays meeting it, periodic parameters brought into its bounds,
// edges sampled along it, and deep copies.
#include <gtest/gtest.h>

#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <gp_Ax3.hxx>
#include <gp_GTrsf2d.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "cad/Line.h"
#include "foundation/segment3.h"
#include "shape/ParametricMapping.h"
#include "shape/Surface.h"

namespace {

constexpr double kSurfacePi = 3.141592653589793;

void expectNear(const Location3& actual, const Location3& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A plane at height z, seen from above.
Surface horizontalPlane(double z)
{
    return Surface(Handle(Geom_Surface)(new Geom_Plane(gp_Pnt(0, 0, z), gp::DZ())));
}

} // namespace

TEST(Surface, DefaultIsThePlanPlane)
{
    const Surface plan;
    expectNear(plan.getPoint(Location2(3.5, -2.0)), Location3(3.5, -2.0, 0.0));
    expectNear(plan.getNormal(Location2(3.5, -2.0)), Location3(0.0, 0.0, 1.0));
    EXPECT_EQ(plan.getAngularDeflection(), kSurfacePi / 24.0);
    EXPECT_EQ(plan.toParameterPoint(Location3(1.0, 2.0, 7.0)), Location2(1.0, 2.0));
    EXPECT_TRUE(plan.hasSameParameterization(horizontalPlane(5.0)));
}

TEST(Surface, NullGeometryIsRefused)
{
    try {
        const Surface none{Handle(Geom_Surface)()};
        FAIL() << "a null surface was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Expression '!surface.IsNull()' failed in 'Surface.cpp'"),
                  std::string::npos)
            << error.what();
    }
    Surface plan;
    EXPECT_THROW(plan.setSurface(Handle(Geom_Surface)()), std::runtime_error);
    expectNear(plan.getPoint(Location2(1.0, 1.0)), Location3(1.0, 1.0, 0.0));
}

TEST(Surface, RaysMissParallelPlanesAndTakeTheSmallestSignedDistance)
{
    const Surface above = horizontalPlane(5.0);
    bool missed = false;
    const Location2 none = above.intersectRay(segment3(Location3(0, 0, 0), Location3(1, 0, 0)), missed, false);
    EXPECT_TRUE(missed);
    EXPECT_EQ(none, Location2(0.0, 0.0));

    // Looking down from z = 10 onto a plane at z = 5 but from below it.
    const segment3 up(Location3(2, 3, 0), Location3(0, 0, 1));
    const segment3 down(Location3(2, 3, 10), Location3(0, 0, 1));
    Location2 hit = above.intersectRay(up, missed, true);
    EXPECT_FALSE(missed);
    EXPECT_NEAR(hit.x, 2.0, 1e-12);
    EXPECT_NEAR(hit.y, 3.0, 1e-12);
    hit = above.intersectRay(down, missed, true);
    EXPECT_TRUE(missed);
    hit = above.intersectRay(down, missed, false);
    EXPECT_FALSE(missed);
    EXPECT_NEAR(hit.x, 2.0, 1e-12);

    // Through a cylinder from inside: of the hits at -1 and +1 along the
    // ray the one behind wins without forwardOnly.
    const Surface round(Handle(Geom_Surface)(new Geom_CylindricalSurface(gp_Ax3(), 1.0)));
    const segment3 across(Location3(0, 0, 0), Location3(1, 0, 0));
    hit = round.intersectRay(across, missed, false);
    ASSERT_FALSE(missed);
    EXPECT_NEAR(hit.x, kSurfacePi, 1e-9);
    hit = round.intersectRay(across, missed, true);
    ASSERT_FALSE(missed);
    EXPECT_NEAR(std::remainder(hit.x, 2.0 * kSurfacePi), 0.0, 1e-9);
}

TEST(Surface, PeriodicParametersComeIntoTheBoundsOnlyOnPeriodicSurfaces)
{
    const Handle(Geom_Surface) cylinder = new Geom_CylindricalSurface(gp_Ax3(), 2.0);
    const Surface trimmedCylinder(
        Handle(Geom_Surface)(new Geom_RectangularTrimmedSurface(cylinder, 1.0, 2.0, 0.0, 3.0)));
    double u = 1.5 - 2.0 * kSurfacePi;
    double v = 1.0;
    EXPECT_TRUE(trimmedCylinder.normalizeParameters(u, v));
    EXPECT_NEAR(u, 1.5, 1e-12);
    u = 1.5 + 4.0 * kSurfacePi;
    EXPECT_TRUE(trimmedCylinder.normalizeParameters(u, v));
    EXPECT_NEAR(u, 1.5, 1e-12);
    u = 3.0;
    EXPECT_FALSE(trimmedCylinder.normalizeParameters(u, v));
    v = 4.0;
    u = 1.5;
    EXPECT_FALSE(trimmedCylinder.normalizeParameters(u, v));

    const Handle(Geom_Surface) plane = new Geom_Plane(gp_Ax3());
    const Surface trimmedPlane(Handle(Geom_Surface)(new Geom_RectangularTrimmedSurface(plane, 1.0, 2.0, 0.0, 3.0)));
    u = 1.5 - 2.0 * kSurfacePi;
    v = 1.0;
    EXPECT_FALSE(trimmedPlane.normalizeParameters(u, v));
    EXPECT_EQ(u, 1.5 - 2.0 * kSurfacePi);
}

TEST(Surface, StraightLinesSampleToTheirEndsOnPlanesAndFollowCylinders)
{
    const Line line(pvector(Location2(1.0, 0.0), Location2(6.0, 2.0)));
    for (double deflection : {0.001, 1.0}) {
        std::vector<Location3> points;
        Surface().sampleCurve(line, deflection, points);
        ASSERT_EQ(points.size(), 2u);
        expectNear(points[0], Location3(1.0, 0.0, 0.0));
        expectNear(points[1], Location3(6.0, 2.0, 0.0));
    }
    const Surface round(Handle(Geom_Surface)(new Geom_CylindricalSurface(gp_Ax3(), 10.0)));
    std::vector<Location3> coarse;
    std::vector<Location3> fine;
    round.sampleCurve(line, 0.1, coarse);
    round.sampleCurve(line, 0.001, fine);
    ASSERT_GT(coarse.size(), 2u);
    EXPECT_GT(fine.size(), coarse.size());
    expectNear(fine.front(), round.getPoint(Location2(1.0, 0.0)), 1e-9);
    expectNear(fine.back(), round.getPoint(Location2(6.0, 2.0)), 1e-9);
    for (const Location3& p : fine) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 10.0, 1e-9);
    }
}

TEST(Surface, TranslatingACopyLeavesTheSourceAlone)
{
    const Surface source(Location3(1, 2, 3), Location3(1, 0, 0), Location3(0, 0, 1));
    Surface copy = source;
    EXPECT_TRUE(copy == source);
    // Copies share neither geometry nor mapping: moving the copy's plane in
    // place leaves the source where it was.
    ASSERT_NE(copy.getSurface(), source.getSurface());
    EXPECT_NE(&copy.getMapping(), &source.getMapping());
    copy.getSurface()->Translate(gp_Vec(0.0, 0.0, 100.0));
    expectNear(source.getPoint(Location2(1.0, 1.0)), Location3(2.0, 2.0, 4.0));
    copy.getSurface()->Translate(gp_Vec(0.0, 0.0, -100.0));
    Surface assigned;
    assigned = source;
    EXPECT_NE(assigned.getSurface(), source.getSurface());
    EXPECT_TRUE(assigned == source);
    copy.translate(Location3(10.0, 20.0, 30.0));
    expectNear(source.getPoint(Location2(1.0, 1.0)), Location3(2.0, 2.0, 4.0));
    expectNear(copy.getPoint(Location2(1.0, 1.0)), Location3(12.0, 22.0, 34.0), 1e-9);
    EXPECT_FALSE(copy == source);
    EXPECT_NE(copy.getSurface(), source.getSurface());

    // A transform moves its plan origin with the geometry: the moved plan
    // point lands on the moved 3D point.
    const Surface stretched(Location3(1, 2, 3), Location3(2, 0, 0), Location3(0, 1, 0));
    Surface moved = stretched;
    moved.translate(Location3(4.0, 5.0, 6.0));
    expectNear(moved.getPoint(Location2(5.0, 6.0)), stretched.getPoint(Location2(1.0, 1.0)) + Location3(4, 5, 6),
               1e-9);
    expectNear(stretched.getPoint(Location2(1.0, 1.0)), Location3(3.0, 3.0, 3.0));
}

TEST(Surface, ParameterizationIgnoresGeometryButNotMappingOrDeflection)
{
    Surface a = horizontalPlane(0.0);
    const Surface b(Handle(Geom_Surface)(new Geom_CylindricalSurface(gp_Ax3(), 3.0)));
    EXPECT_TRUE(a.hasSameParameterization(b));
    a.setAngularDeflection(0.2);
    EXPECT_FALSE(a.hasSameParameterization(b));
    a.setAngularDeflection(b.getAngularDeflection());
    a.setMapping(std::make_shared<ParametricTransform>());
    EXPECT_FALSE(a.hasSameParameterization(b));
}

TEST(Surface, CylinderFactoryKeepsItsPlanParameters)
{
    // A quarter turn counter-clockwise from +x about (5, 5), u the arc
    // length on radius 2.
    const Surface wall = Surface::cylinder(Location3(5, 5, 1), 2.0, 0.0, 1.0, 2.0, kSurfacePi, true);
    expectNear(wall.getPoint(Location2(0.0, 0.0)), Location3(7.0, 5.0, 1.0));
    expectNear(wall.getPoint(Location2(kSurfacePi, 3.0)), Location3(5.0, 7.0, 4.0));
    expectNear(wall.getNormal(), Location3(std::sqrt(0.5), std::sqrt(0.5), 0.0));
    // A point a little before the start stays before it.
    const Location2 before = wall.toParameterPoint(Location3(5.0 + 2.0 * std::cos(-0.1), 5.0 + 2.0 * std::sin(-0.1), 1.0));
    EXPECT_NEAR(before.x, -0.2, 1e-12);
    EXPECT_TRUE(wall.isCylinder());
    EXPECT_NEAR(wall.getStepWithin(2.0), 2.0 * kSurfacePi, 1e-12);

    const Surface inside = Surface::cylinder(Location3(5, 5, 1), 2.0, 0.0, -1.0, 2.0, kSurfacePi, false);
    expectNear(inside.getPoint(Location2(kSurfacePi, 0.0)), Location3(5.0, 3.0, 1.0));
    expectNear(inside.getNormal(Location2(0.0, 0.0)), Location3(-1.0, 0.0, 0.0));
    EXPECT_FALSE(inside == wall);
    EXPECT_TRUE(wall == Surface(wall));
}

TEST(Surface, DirectionsFollowTheSurfaceAxes)
{
    const Surface wall = Surface::makePlane(Location3(0, 0, 0), Location3(0, -1, 0), Location3(1, 0, 0));
    expectNear(wall.getDirection(Location2(0, 0), Location2(0.0, 2.0)), Location3(0.0, 0.0, 1.0));
    expectNear(wall.getPoint(Location2(2.0, 3.0)), Location3(2.0, 0.0, 3.0));
}
