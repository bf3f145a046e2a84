// Arcs in space: angles, tessellation, bounds, moves and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/Arc3.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "foundation/transform3.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

// The point at an angle and a distance from the centre along plane axes.
Location3 onAxes(const arc3::PlaneAxes& axes, double degrees, double radius)
{
    return axes.u.scaled(radius * std::cos(degrees * kDeg)) + axes.v.scaled(radius * std::sin(degrees * kDeg));
}

arc3 flatArc(double fromDegrees, double toDegrees, double radius = 2.0)
{
    // About +z the plane axes are u = (-1, 0, 0)... take them from the arc
    // itself so that the angles below are the arc's own.
    arc3 probe({1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1});
    const arc3::PlaneAxes axes = probe.getPlaneAxes();
    return arc3(onAxes(axes, fromDegrees, radius), onAxes(axes, toDegrees, radius), {0, 0, 0}, {0, 0, 1});
}

double angleOfPoint(const arc3& arc, const Location3& p)
{
    const arc3::PlaneAxes axes = arc.getPlaneAxes();
    const Location3 w = p.difference(arc.centre);
    double angle = std::atan2(w.dot(axes.v), w.dot(axes.u)) / kDeg;
    return angle < 0.0 ? angle + 360.0 : angle;
}

} // namespace

TEST(Arc3Tessellation, WholeStepsBetweenTheEnds)
{
    const arc3 arc = flatArc(10.0, 50.0);
    std::vector<Location3> points;
    arc.tessellate(points);
    ASSERT_EQ(points.size(), 7u);
    const double expected[] = {10.0, 15.0, 22.5, 30.0, 37.5, 45.0, 50.0};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(angleOfPoint(arc, points[i]), expected[i], 1e-9) << i;
        EXPECT_NEAR(points[i].distanceTo(arc.centre), 2.0, 1e-12) << i;
    }
    // Under 0.01 degree: only the ends.
    std::vector<Location3> tiny;
    flatArc(30.0, 30.005).tessellate(tiny);
    EXPECT_EQ(tiny.size(), 2u);
    // A step less than a degree after the start, and one within 0.1 degree
    // of the end, are left out.
    std::vector<Location3> near;
    flatArc(14.5, 22.45).tessellate(near);
    EXPECT_EQ(near.size(), 2u);
}

TEST(Arc3Angles, EndBelowStartSweepsThroughZero)
{
    const arc3 arc = flatArc(350.0, 20.0);
    Location3 u;
    Location3 v;
    double a = 0.0;
    double b = 0.0;
    arc.getPlaneAxes(u, v, a, b);
    EXPECT_NEAR(a / kDeg, 350.0, 1e-9);
    EXPECT_NEAR(b / kDeg, 380.0, 1e-9);
    EXPECT_NEAR(arc.getLength(), 2.0 * 30.0 * kDeg, 1e-12);
    // Bounds take the extreme at 360 degrees (centre + u r), which neither
    // end reaches; an arc from 10 to 50 degrees stops short of the one at 90.
    BoundingBox box(2);
    arc.addToBounds(box);
    const Location3 extreme = u.scaled(2.0);
    const auto holds = [](const BoundingBox& b, const Location3& p) {
        return p.x >= b.minX - 1e-12 && p.x <= b.maxX + 1e-12 && p.y >= b.minY - 1e-12 && p.y <= b.maxY + 1e-12;
    };
    EXPECT_TRUE(holds(box, extreme));
    BoundingBox ends(2);
    ends.extendPoint(arc.start);
    ends.extendPoint(arc.end);
    EXPECT_FALSE(holds(ends, extreme));
    BoundingBox part(2);
    flatArc(10.0, 50.0).addToBounds(part);
    EXPECT_FALSE(holds(part, v.scaled(2.0)));
}

TEST(Arc3Edits, ReverseTwiceMoveToSameEndAndSetEnd)
{
    const arc3 arc = flatArc(0.0, 90.0);
    arc3 twice = arc;
    twice.reverse();
    EXPECT_FALSE(twice == arc);
    twice.reverse();
    EXPECT_TRUE(twice == arc);

    arc3 unchanged = arc;
    unchanged.moveEndKeeping(arc.start, arc.end, arc.end);
    EXPECT_TRUE(unchanged == arc);

    // Raising the end: the arc turns and grows about its start.
    arc3 rising = arc;
    const Location3 target = arc.end + Location3{0, 0, 1};
    rising.setEnd(target);
    EXPECT_TRUE(rising.end.x == target.x && rising.end.y == target.y && rising.end.z == target.z);
    EXPECT_NEAR(rising.start.distanceTo(arc.start), 0.0, 1e-12);
    EXPECT_NEAR(rising.getRadius() / arc.getRadius(), target.distanceTo(arc.start) / arc.end.distanceTo(arc.start),
                1e-12);

    // Mirroring keeps the arc counter-clockwise about its normal: its length stays.
    arc3 mirrored = arc;
    mirrored.mirror({1, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(mirrored.getLength(), arc.getLength(), 1e-12);
}

TEST(Arc3Edits, DistanceAndStreamForm)
{
    const arc3 arc = flatArc(0.0, 90.0);
    const arc3::PlaneAxes axes = arc.getPlaneAxes();
    // On the arc's side, above its plane: radius difference and height.
    const Location3 inside = axes.u.scaled(std::cos(45 * kDeg) * 3.0) + axes.v.scaled(std::sin(45 * kDeg) * 3.0) +
                             Location3{0, 0, 1};
    EXPECT_NEAR(arc.distanceTo(inside), std::sqrt(2.0), 1e-12);
    // Outside the angle range: the nearer end.
    const Location3 behind = axes.u.scaled(-3.0);
    EXPECT_NEAR(arc.distanceTo(behind), std::min(behind.distanceTo(arc.start), behind.distanceTo(arc.end)), 1e-12);

    memoryBufferIOStream out;
    arc.write(out);
    EXPECT_EQ(out.bytes().size(), 4u * 3u * 8u);
    memoryBufferIOStream in(out.bytes());
    arc3 back;
    back.read(in);
    EXPECT_TRUE(back == arc);
}

namespace {

bool arcPointIs(const Location3& a, const Location3& b, double tolerance = 1e-12)
{
    return a.distanceTo(b) <= tolerance;
}

} // namespace

TEST(Arc3PlanArcs, FromAnArcEdgeAndBack)
{
    // A quarter circle of radius 2 about (1, 1), each way round.
    const cirArc counter({1, 1}, 2.0, 0.0, M_PI / 2.0, false);
    const cirArc clockwise({1, 1}, 2.0, M_PI / 2.0, 0.0, true);
    const transform3 lifted = makeTranslation3({0, 0, 5});
    arc3 up;
    ASSERT_TRUE(up.fromArcEdge(counter, 1.0, 1.0, lifted));
    EXPECT_TRUE(arcPointIs(up.start, {3, 1, 6}));
    EXPECT_TRUE(arcPointIs(up.end, {1, 3, 6}));
    EXPECT_TRUE(arcPointIs(up.centre, {1, 1, 6}));
    EXPECT_TRUE(arcPointIs(up.normal, {0, 0, 1}));
    EXPECT_NEAR(up.getLength(), M_PI, 1e-12);
    arc3 down;
    ASSERT_TRUE(down.fromArcEdge(clockwise, 1.0, 1.0, lifted));
    EXPECT_TRUE(arcPointIs(down.start, {1, 3, 6}));
    EXPECT_TRUE(arcPointIs(down.normal, {0, 0, -1}));
    EXPECT_NEAR(down.getLength(), M_PI, 1e-12);

    // Back in plan each keeps its centre, radius, ends and way round, and is
    // seen face-on.
    for (const arc3* arc : {&up, &down}) {
        const cirArc& original = arc == &up ? counter : clockwise;
        cirArc plan;
        plan.setFlags(CADObject::kFlagA5);
        arc->toCirArc(plan, transform3());
        EXPECT_NEAR(plan.getCenter().distanceTo(original.getCenter()), 0.0, 1e-12);
        EXPECT_NEAR(plan.getRadius(), 2.0, 1e-12);
        EXPECT_NEAR(plan.getSweep(), M_PI / 2.0, 1e-12);
        EXPECT_EQ(plan.isClockwise(), original.isClockwise());
        EXPECT_NEAR(plan.getEndPoint(ENDV).distanceTo(original.getEndPoint(ENDV)), 0.0, 1e-12);
        EXPECT_EQ(plan.getFlags() & CADObject::kFlagA5, 0);
    }

    // A tilted arc is a projection in plan: marked, and refused as an edge.
    cirArc seen;
    up.toCirArc(seen, makeRotationX3(30.0 * kDeg));
    EXPECT_NE(seen.getFlags() & CADObject::kFlagA5, 0);
    arc3 kept = up;
    EXPECT_FALSE(kept.fromArcEdge(seen, 0.0, 0.0, transform3()));
    EXPECT_TRUE(kept == up);
}

TEST(Arc3PlanArcs, ARisingEdgeKeepsItsStartAndMeetsItsRaisedEnd)
{
    const cirArc edge({0, 0}, 3.0, 0.0, M_PI, false);
    arc3 arc;
    ASSERT_TRUE(arc.fromArcEdge(edge, 2.0, 6.0, transform3()));
    EXPECT_TRUE(arcPointIs(arc.start, {3, 0, 2}));
    EXPECT_TRUE(arcPointIs(arc.end, {-3, 0, 6}, 1e-12));
    // Still an arc: both ends at one distance from the centre, the half
    // turn kept.
    EXPECT_NEAR(arc.end.distanceTo(arc.centre), arc.getRadius(), 1e-9);
    const arc3::PlaneAxes axes = arc.getPlaneAxes();
    EXPECT_NEAR(axes.endAngle - axes.startAngle, M_PI, 1e-9);
}

TEST(Arc3PlanArcs, AnEdgeEndsWhereTheNextEdgeStarts)
{
    // The arc's own end lies a little off the next edge's start; the 3D arc
    // ends at the next edge.
    polyLineS outline;
    auto* arc = new cirArc({0, 0}, 1.0, 0.0, M_PI / 2.0, false);
    outline.appendEdge(arc);
    outline.appendEdge(new Line(pvector(Location2(0.0, 1.001), Location2(1.0, 0.0))));
    arc3 lifted;
    ASSERT_TRUE(lifted.fromArcEdge(*arc, 0.0, 0.0, transform3()));
    EXPECT_TRUE(arcPointIs(lifted.end, {0.0, 1.001, 0.0}, 1e-9));
}

TEST(Arc3View, ClosestPointAndSplitFromAbove)
{
    // Seen from above (the view maps model x and y to the screen).
    const arc3 arc = flatArc(0.0, 90.0);
    const arc3::PlaneAxes axes = arc.getPlaneAxes();
    const transform3 view;
    auto screen = [&](double degrees, double radius) {
        const Location3 p = onAxes(axes, degrees, radius);
        return Location2(p.x, p.y);
    };
    struct Case {
        double degrees;
        double radius;
        double expectedDegrees; // negative: the end, -2: the start
    };
    const Case cases[] = {
        {30.0, 5.0, 30.0},  // outside the circle, within the range
        {60.0, 0.5, 60.0},  // inside it
        {120.0, 2.0, -1.0}, // past the end, within half a turn after the middle
        {300.0, 2.0, -2.0}, // before the start
        {220.0, 2.0, -1.0}, // just within half a turn after the middle
        {250.0, 2.0, -2.0}, // more than half a turn after the middle
    };
    for (const Case& c : cases) {
        const Location3 p = arc.closestPointInView(view, screen(c.degrees, c.radius));
        if (c.expectedDegrees == -1.0) {
            EXPECT_TRUE(arcPointIs(p, arc.end)) << c.degrees;
        } else if (c.expectedDegrees == -2.0) {
            EXPECT_TRUE(arcPointIs(p, arc.start)) << c.degrees;
        } else {
            EXPECT_NEAR(p.distanceTo(arc.centre), 2.0, 1e-12) << c.degrees;
            EXPECT_NEAR(angleOfPoint(arc, p), c.expectedDegrees, 1e-9) << c.degrees;
        }
    }

    arc3 first = arc;
    const arc3 second = first.splitAt(view, screen(30.0, 3.0));
    EXPECT_TRUE(arcPointIs(first.end, second.start));
    EXPECT_TRUE(arcPointIs(first.start, arc.start));
    EXPECT_TRUE(arcPointIs(second.end, arc.end));
    EXPECT_NEAR(first.getLength(), 2.0 * 30.0 * kDeg, 1e-12);
    EXPECT_NEAR(first.getLength() + second.getLength(), arc.getLength(), 1e-12);
}

TEST(Arc3View, AnArcSeenEdgeOn)
{
    // A half circle standing in the plane y = 0, seen along z: the screen
    // shows it as the segment from x = -2 to 2.
    const arc3 standing({2, 0, 0}, {-2, 0, 0}, {0, 0, 0}, {0, -1, 0});
    const Location3 top = standing.closestPointInView(transform3(), {1.0, 0.0});
    EXPECT_NEAR(top.x, 1.0, 1e-12);
    EXPECT_NEAR(top.distanceTo(standing.centre), 2.0, 1e-12);
    EXPECT_NEAR(standing.distanceTo(top), 0.0, 1e-12);
    // A view point beside the arc's plane finds the same point.
    EXPECT_TRUE(arcPointIs(standing.closestPointInView(transform3(), {1.0, 0.5}), top));
    // Beyond the arc's image: the end whose image is nearer.
    EXPECT_TRUE(arcPointIs(standing.closestPointInView(transform3(), {-3.0, 0.0}), standing.end));
    EXPECT_TRUE(arcPointIs(standing.closestPointInView(transform3(), {2.5, 0.5}), standing.start));
}
