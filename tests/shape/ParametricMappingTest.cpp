// Plan edges turned into parameter curves on a surface and back: the curve
// runs from the edge's end to its start, arcs become circles or ellipses of
// the right sense, and other mappings than the identity scale, mirror and
// move them.
#include <gtest/gtest.h>

#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <gp_GTrsf2d.hxx>

#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "shape/ParametricMapping.h"

namespace {

constexpr double kMappingTestPi = 3.141592653589793;

ParametricTransform scaling(double su, double sv)
{
    gp_GTrsf2d forward;
    forward.SetValue(1, 1, su);
    forward.SetValue(2, 2, sv);
    ParametricTransform transform;
    transform.setTransform(forward);
    return transform;
}

} // namespace

TEST(ParametricMapping, LineBecomesACurveFromItsEndAndComesBackTheSameWay)
{
    const ParametricMapping identity;
    const Line line(pvector(Location2(0, 0), Location2(10, 0)));
    double first = -1.0;
    double last = -1.0;
    const Handle(Geom2d_Line) curve = Handle(Geom2d_Line)::DownCast(identity.makePCurve(line, first, last));
    ASSERT_FALSE(curve.IsNull());
    EXPECT_DOUBLE_EQ(curve->Location().X(), 10.0);
    EXPECT_DOUBLE_EQ(curve->Location().Y(), 0.0);
    EXPECT_DOUBLE_EQ(curve->Direction().X(), -1.0);
    EXPECT_NEAR(curve->Direction().Y(), 0.0, 1e-15);
    EXPECT_EQ(first, 0.0);
    EXPECT_DOUBLE_EQ(last, 10.0);

    const std::unique_ptr<Line> back = identity.makePlanEdge(curve, first, last);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isArc());
    EXPECT_NEAR(back->getEndPoint(STARTV).x, 0.0, 1e-12);
    EXPECT_NEAR(back->getEndPoint(STARTV).y, 0.0, 1e-12);
    EXPECT_NEAR(back->getEndPoint(ENDV).x, 10.0, 1e-12);
    EXPECT_NEAR(back->getEndPoint(ENDV).y, 0.0, 1e-12);
}

TEST(ParametricMapping, ZeroLengthLineRunsAlongXOverAnEmptyRange)
{
    const ParametricMapping identity;
    const Line line(pvector(Location2(3, 4), Location2(3, 4)));
    double first = -1.0;
    double last = -1.0;
    const Handle(Geom2d_Line) curve = Handle(Geom2d_Line)::DownCast(identity.makePCurve(line, first, last));
    ASSERT_FALSE(curve.IsNull());
    EXPECT_EQ(curve->Direction().X(), 1.0);
    EXPECT_EQ(curve->Direction().Y(), 0.0);
    EXPECT_EQ(first, 0.0);
    EXPECT_EQ(last, 0.0);
}

TEST(ParametricMapping, CounterClockwiseArcBecomesAnIndirectCircleOverItsAdjustedRange)
{
    const ParametricMapping identity;
    const cirArc arc(Location2(1, 2), 3.0, 0.0, kMappingTestPi / 2.0, false);
    double first = 0.0;
    double last = 0.0;
    const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(identity.makePCurve(arc, first, last));
    ASSERT_FALSE(circle.IsNull());
    EXPECT_FALSE(circle->Position().XDirection().Crossed(circle->Position().YDirection()) > 0.0);
    EXPECT_DOUBLE_EQ(circle->Radius(), 3.0);
    EXPECT_DOUBLE_EQ(first, 3.0 * kMappingTestPi / 2.0);
    EXPECT_DOUBLE_EQ(last, 2.0 * kMappingTestPi);
    // The curve's first parameter is the arc's end, its last the start.
    EXPECT_NEAR(circle->Value(first).X(), 1.0, 1e-12);
    EXPECT_NEAR(circle->Value(first).Y(), 5.0, 1e-12);
    EXPECT_NEAR(circle->Value(last).X(), 4.0, 1e-12);
    EXPECT_NEAR(circle->Value(last).Y(), 2.0, 1e-12);

    const std::unique_ptr<Line> back = identity.makePlanEdge(circle, first, last);
    ASSERT_TRUE(back && back->isArc());
    const auto& again = static_cast<const cirArc&>(*back);
    EXPECT_FALSE(again.isClockwise());
    EXPECT_NEAR(again.getRadius(), 3.0, 1e-12);
    EXPECT_NEAR(again.getEndPoint(STARTV).x, 4.0, 1e-12);
    EXPECT_NEAR(again.getEndPoint(STARTV).y, 2.0, 1e-12);
    EXPECT_NEAR(again.getEndPoint(ENDV).x, 1.0, 1e-12);
    EXPECT_NEAR(again.getEndPoint(ENDV).y, 5.0, 1e-12);
}

TEST(ParametricMapping, UnequalScalesMakeAnEllipseWhoseWayBackIsTheChord)
{
    const ParametricTransform wide = scaling(2.0, 1.0);
    const cirArc arc(Location2(0, 0), 5.0, 0.0, kMappingTestPi / 2.0, false);
    double first = 0.0;
    double last = 0.0;
    const Handle(Geom2d_Ellipse) ellipse = Handle(Geom2d_Ellipse)::DownCast(wide.makePCurve(arc, first, last));
    ASSERT_FALSE(ellipse.IsNull());
    EXPECT_DOUBLE_EQ(ellipse->MajorRadius(), 10.0);
    EXPECT_DOUBLE_EQ(ellipse->MinorRadius(), 5.0);
    EXPECT_NEAR(ellipse->XAxis().Direction().X(), 1.0, 1e-15);
    // The ends land on the scaled arc's ends: (0, 5) first, (10, 0) last.
    EXPECT_NEAR(ellipse->Value(first).X(), 0.0, 1e-12);
    EXPECT_NEAR(ellipse->Value(first).Y(), 5.0, 1e-12);
    EXPECT_NEAR(ellipse->Value(last).X(), 10.0, 1e-12);

    const std::unique_ptr<Line> back = wide.makePlanEdge(ellipse, first, last);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isArc());
    EXPECT_NEAR(back->getEndPoint(STARTV).x, 5.0, 1e-12);
    EXPECT_NEAR(back->getEndPoint(STARTV).y, 0.0, 1e-12);
    EXPECT_NEAR(back->getEndPoint(ENDV).x, 0.0, 1e-12);
    EXPECT_NEAR(back->getEndPoint(ENDV).y, 5.0, 1e-12);

    // A taller scale puts the major axis along v.
    const ParametricTransform tall = scaling(1.0, 3.0);
    const Handle(Geom2d_Ellipse) upright = Handle(Geom2d_Ellipse)::DownCast(tall.makePCurve(arc, first, last));
    ASSERT_FALSE(upright.IsNull());
    EXPECT_DOUBLE_EQ(upright->MajorRadius(), 15.0);
    EXPECT_NEAR(upright->XAxis().Direction().Y(), 1.0, 1e-15);
    EXPECT_NEAR(upright->Value(first).Y(), 15.0, 1e-9);
    EXPECT_NEAR(upright->Value(last).X(), 5.0, 1e-9);
}

TEST(ParametricMapping, MirrorsReverseTheSenseOfEveryArc)
{
    const cirArc counterClockwise(Location2(0, 0), 2.0, 0.0, kMappingTestPi / 2.0, false);
    const cirArc clockwise(Location2(0, 0), 2.0, kMappingTestPi / 2.0, 0.0, true);
    for (const cirArc* arc : {&counterClockwise, &clockwise}) {
        for (const ParametricTransform& mirror : {scaling(1.0, -1.0), scaling(-1.0, 1.0)}) {
            double f0 = 0, l0 = 0, f1 = 0, l1 = 0;
            const auto plain = Handle(Geom2d_Circle)::DownCast(ParametricMapping().makePCurve(*arc, f0, l0));
            const auto mirrored = Handle(Geom2d_Circle)::DownCast(mirror.makePCurve(*arc, f1, l1));
            ASSERT_FALSE(plain.IsNull());
            ASSERT_FALSE(mirrored.IsNull());
            EXPECT_NE(plain->Position().XDirection().Crossed(plain->Position().YDirection()) > 0.0,
                      mirrored->Position().XDirection().Crossed(mirrored->Position().YDirection()) > 0.0);
            // The mirrored curve still starts at the mirrored end.
            const Location2 end = mirror.toParameters(arc->getEndPoint(ENDV));
            EXPECT_NEAR(mirrored->Value(f1).X(), end.x, 1e-12);
            EXPECT_NEAR(mirrored->Value(f1).Y(), end.y, 1e-12);
            // And turns back into an arc of the plan.
            const std::unique_ptr<Line> back = mirror.makePlanEdge(mirrored, f1, l1);
            ASSERT_TRUE(back && back->isArc());
            EXPECT_EQ(static_cast<const cirArc&>(*back).isClockwise(), arc->isClockwise());
            EXPECT_NEAR(back->getEndPoint(STARTV).distanceTo(arc->getEndPoint(STARTV)), 0.0, 1e-12);
            EXPECT_NEAR(back->getEndPoint(ENDV).distanceTo(arc->getEndPoint(ENDV)), 0.0, 1e-12);
        }
    }
}

TEST(ParametricMapping, SamenessFollowsTypeAndCoefficients)
{
    const ParametricMapping identity;
    const ParametricTransform identityTransform;
    EXPECT_TRUE(identity.isSame(ParametricMapping()));
    EXPECT_FALSE(identity.isSame(identityTransform));
    EXPECT_FALSE(identityTransform.isSame(identity));
    EXPECT_TRUE(identityTransform.isSame(ParametricTransform()));
    EXPECT_FALSE(scaling(2.0, 1.0).isSame(identityTransform));
    EXPECT_TRUE(scaling(2.0, 1.0).isSame(*scaling(2.0, 1.0).clone()));
    EXPECT_TRUE(identity.clone()->isSame(identity));
}

TEST(ParametricMapping, ShiftedOriginKeepsTheParametersOfMovedPoints)
{
    ParametricTransform transform = scaling(2.0, 0.5);
    const Location2 p(3.0, -4.0);
    const Location2 before = transform.toParameters(p);
    transform.shiftOrigin(Location2(7.0, 1.5));
    const Location2 after = transform.toParameters(Location2(10.0, -2.5));
    EXPECT_DOUBLE_EQ(after.x, before.x);
    EXPECT_DOUBLE_EQ(after.y, before.y);
    const Location2 back = transform.fromParameters(after.x, after.y);
    EXPECT_NEAR(back.x, 10.0, 1e-12);
    EXPECT_NEAR(back.y, -2.5, 1e-12);
    EXPECT_DOUBLE_EQ(transform.uScale(), 2.0);
    EXPECT_DOUBLE_EQ(transform.vScale(), 0.5);

    ParametricMapping identity;
    identity.shiftOrigin(Location2(7.0, 1.5));
    EXPECT_EQ(identity.toParameters(p), p);
}

TEST(ParametricMapping, DirectionsAreNormalisedThroughTheMatrixOnly)
{
    ParametricTransform transform = scaling(2.0, 1.0);
    transform.shiftOrigin(Location2(100.0, 100.0));
    const Location2 d = transform.toParameterDirection(Location2(1.0, 1.0));
    EXPECT_NEAR(d.x, 2.0 / std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(d.y, 1.0 / std::sqrt(5.0), 1e-15);
    EXPECT_ANY_THROW(ParametricMapping().toParameterDirection(Location2(0.0, 0.0)));
}
