// Arcs in space: angles, tessellation, bounds, moves and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/Arc3.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

arc3 flatArc(double fromDegrees, double toDegrees, double radius = 2.0)
{
    // About +z the plane axes are u = (-1, 0, 0)... take them from the arc
    // itself so that the angles below are the arc's own.
    arc3 probe({1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1});
    Location3 u;
    Location3 v;
    double a = 0.0;
    double b = 0.0;
    probe.getPlaneAxes(u, v, a, b);
    auto at = [&](double degrees) {
        return u.scaled(radius * std::cos(degrees * kDeg)) + v.scaled(radius * std::sin(degrees * kDeg));
    };
    return arc3(at(fromDegrees), at(toDegrees), {0, 0, 0}, {0, 0, 1});
}

double angleOfPoint(const arc3& arc, const Location3& p)
{
    Location3 u;
    Location3 v;
    double a = 0.0;
    double b = 0.0;
    arc.getPlaneAxes(u, v, a, b);
    const Location3 w = p.difference(arc.centre);
    double angle = std::atan2(w.dot(v), w.dot(u)) / kDeg;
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
    Location3 u;
    Location3 v;
    double a = 0.0;
    double b = 0.0;
    arc.getPlaneAxes(u, v, a, b);
    // On the arc's side, above its plane: radius difference and height.
    const Location3 inside = u.scaled(std::cos(45 * kDeg) * 3.0) + v.scaled(std::sin(45 * kDeg) * 3.0) +
                             Location3{0, 0, 1};
    EXPECT_NEAR(arc.distanceTo(inside), std::sqrt(2.0), 1e-12);
    // Outside the angle range: the nearer end.
    const Location3 behind = u.scaled(-3.0);
    EXPECT_NEAR(arc.distanceTo(behind), std::min(behind.distanceTo(arc.start), behind.distanceTo(arc.end)), 1e-12);

    memoryBufferIOStream out;
    arc.write(out);
    EXPECT_EQ(out.bytes().size(), 4u * 3u * 8u);
    memoryBufferIOStream in(out.bytes());
    arc3 back;
    back.read(in);
    EXPECT_TRUE(back == arc);
}
