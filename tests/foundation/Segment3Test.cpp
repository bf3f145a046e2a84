// The 3D segment forms (start and lazily normalised vector, start and raw
// offset, two end points), lines and planes, and their intersections.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "foundation/endPoints3.h"
#include "foundation/pvector.h"
#include "foundation/pvector3.h"
#include "foundation/segment3.h"
#include "foundation/transform3.h"
#include "Geometry3TestSupport.h"
#include "TransformTestSupport.h"

using transformtest::appendDouble;
using transformtest::appendFloat;
using transformtest::ReportWatch;
using transformtest::VersionedStream;
using geometry3test::bytesWritten;
using geometry3test::expectPoint;
using geometry3test::rawVector;

namespace {

constexpr double kSegment3Pi = 3.141592653589793;

// The straight line from a to b.
pvector3 line3(const Location3& a, const Location3& b) { return pvector3(a, b); }

// Tells the answer intersectPlanes gives when there is no single common line. The comparison is
// exact, so a tiny rounding residue in one coordinate would already make it false.
bool isAllZero(const segment3& s)
{
    const Location3& p = s.getStart();
    const Location3& v = s.getOffset();
    return p.x == 0 && p.y == 0 && p.z == 0 && v.x == 0 && v.y == 0 && v.z == 0;
}

} // namespace

// --- pvector3 -------------------------------------------------------------------

TEST(Pvector3Test, ConstructionAndEnds)
{
    // A default segment sits at the origin with length 0.
    const pvector3 none;
    expectPoint(none.getStart(), 0, 0, 0, 0);
    EXPECT_EQ(none.getVector().length, 0.0);

    // The offset (3, 4, 0) is stored as the unit direction (0.6, 0.8, 0) and length 5, which the
    // points below are built from.
    pvector3 p = line3({1, 2, 3}, {4, 6, 3});
    EXPECT_TRUE(p.getVector().isNormalized());
    EXPECT_DOUBLE_EQ(p.getVector().length, 5.0);
    expectPoint(p.getEndPoint(STARTV), 1, 2, 3, 0);
    expectPoint(p.getEndPoint(ENDV), 4, 6, 3);
    // Distances from STARTV run towards the end, and those from ENDV run back towards the start.
    // One unit from the start gives 1 + 0.6 = 1.6 in x; one unit from the end gives 4 - 0.6 = 3.4.
    expectPoint(p.getPointAlong(1, STARTV), 1.6, 2.8, 3);
    expectPoint(p.getPointAlong(1, ENDV), 3.4, 5.2, 3);

    const pvector3 reversed = p.getReversed();
    expectPoint(reversed.getStart(), 4, 6, 3);
    expectPoint(reversed.getEndPoint(ENDV), 1, 2, 3);
    EXPECT_DOUBLE_EQ(reversed.getVector().length, 5.0);
}

TEST(Pvector3Test, MeasuresNormaliseTheVectorInPlace)
{
    // The raw vector holds (3, 4, 0) without being marked as normalised. The assertion below
    // secures that starting state, otherwise the check after the loop would prove nothing.
    pvector3 raw(Location3(1, 2, 3), rawVector(3, 4, 0));
    ASSERT_FALSE(raw.getVector().isNormalized());
    struct Case {
        Location3 p;
        double fromStart, fromEnd, toLine;
    };
    // The distance from ENDV is the length minus the distance from STARTV, so it is positive on
    // the start's side of the end. For (-2, -2, 0) the projection is (-3 * 3 - 4 * 4) / 5 = -5
    // from the start and 5 + 5 = 10 from the end, while the remaining z difference of 3 is the
    // distance to the line.
    const Case cases[] = {
        {{4, 6, 10}, 5, 0, 7},
        {{-2, -2, 0}, -5, 10, 3},
        {{1, 2, 3}, 0, 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(raw.distanceAlong(c.p, STARTV), c.fromStart, 1e-12);
        EXPECT_NEAR(raw.distanceAlong(c.p, ENDV), c.fromEnd, 1e-12);
        EXPECT_NEAR(raw.distanceToLine(c.p), c.toLine, 1e-12);
    }
    // Measuring changes the object: the vector now holds a unit direction and length 5. Code that
    // keeps a reference to the vector sees its components change after a mere distance query.
    EXPECT_TRUE(raw.getVector().isNormalized());
    EXPECT_DOUBLE_EQ(raw.getVector().length, 5.0);
}

TEST(Pvector3Test, MovingAndExtendingEnds)
{
    pvector3 p = line3({0, 0, 0}, {10, 0, 0});
    // The target is projected onto the line first, so the 5 and 7 drop out. The other end stays at
    // x = 10, which leaves a length of 10 - 3 = 7.
    p.moveEndTo(STARTV, {3, 5, 7});
    expectPoint(p.getStart(), 3, 0, 0);
    EXPECT_DOUBLE_EQ(p.getVector().length, 7.0);
    // The length is now counted from the moved start: 15 - 3 = 12.
    p.moveEndTo(ENDV, {15, 1, 1});
    EXPECT_DOUBLE_EQ(p.getVector().length, 12.0);
    // Past the start: the negative length is stored as it is.
    p.moveEndTo(ENDV, {1, 0, 0});
    // The direction keeps pointing along +x, and 1 - 3 = -2 goes into the length. The end still
    // comes out right, as 3 + (-2) = 1, but code that reads the length must expect a negative
    // value here.
    EXPECT_DOUBLE_EQ(p.getVector().length, -2.0);
    expectPoint(p.getEndPoint(ENDV), 1, 0, 0);

    pvector3 q = line3({0, 0, 0}, {10, 0, 0});
    // Extending at the start moves the start back against the direction and adds the same amount
    // to the length, so the end stays at 10. Extending at the end changes the length alone.
    q.extendBy(STARTV, 2);
    expectPoint(q.getStart(), -2, 0, 0);
    EXPECT_DOUBLE_EQ(q.getVector().length, 12.0);
    q.extendBy(ENDV, 3);
    expectPoint(q.getStart(), -2, 0, 0);
    expectPoint(q.getEndPoint(ENDV), 13, 0, 0);
}

TEST(Pvector3Test, PlanSegments)
{
    const pvector flat(Location2(1, 2), Location2(4, 6));
    // The plan segment is lifted to the constant height z = 5, and both ends get that height.
    const pvector3 lifted = pvector3::fromPvector(flat, 5);
    EXPECT_TRUE(lifted.getVector().isNormalized());
    expectPoint(lifted.getStart(), 1, 2, 5, 0);
    expectPoint(lifted.getEndPoint(ENDV), 4, 6, 5);

    // Going back to plan drops z and keeps the horizontal direction (0.6, 0.8) with the length 5.
    const pvector back = lifted.toPvector();
    EXPECT_EQ(back.getStart(), Location2(1, 2));
    EXPECT_NEAR(back.getVector().dx, 0.6, 1e-15);
    EXPECT_NEAR(back.getVector().dy, 0.8, 1e-15);
    EXPECT_NEAR(back.getLength(), 5.0, 1e-15);

    // A vertical segment has no horizontal part.
    const pvector up = line3({1, 1, 0}, {1, 1, 4}).toPvector();
    // With nothing horizontal to take a direction from, the result gets the x axis as its
    // direction. The length of 0 is what marks it as degenerate, not the vector.
    EXPECT_EQ(up.getVector().dx, 1.0);
    EXPECT_EQ(up.getVector().dy, 0.0);
    EXPECT_EQ(up.getLength(), 0.0);
}

TEST(Pvector3Test, IntersectPlane)
{
    struct Case {
        const char* name;
        pvector3 segment;
        Location3 normal;
        double d;
        bool parallel;
        Location3 expected;
    };
    // The plane is the set of points whose dot product with the unit normal is d. In "backwards
    // from the start", z has to go from 1 to -1, so the point moves two steps against (1, 0, 1)
    // and ends at x = -2. A slope of 0.00005 already counts as parallel, and the parallel cases
    // return the start of the segment.
    const Case cases[] = {
        {"slanted", line3({0, 0, 0}, {1, 0, 1}), {0, 0, 1}, 5, false, {5, 0, 5}},
        {"backwards from the start", line3({0, 0, 1}, {1, 0, 2}), {0, 0, 1}, -1, false, {-2, 0, -1}},
        // The normal is taken as a unit normal: the plane z = 5.
        {"long normal", line3({0, 0, 1}, {1, 0, 2}), {0, 0, 2}, 5, false, {4, 0, 5}},
        {"parallel", line3({0, 0, 1}, {1, 0, 1}), {0, 0, 1}, 5, true, {0, 0, 1}},
        {"nearly parallel", line3({0, 0, 1}, {1, 0, 1.00005}), {0, 0, 1}, 5, true, {0, 0, 1}},
        {"zero normal", line3({0, 0, 1}, {1, 0, 2}), {0, 0, 0}, 5, true, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWatch watch;
        pvector3 segment = c.segment;
        // The flag begins as the opposite of the expected value, so a call that left it unset
        // would fail the check. Later tests prepare their output flags in the same way.
        bool parallel = !c.parallel;
        expectPoint(segment.intersectPlane(c.normal, c.d, parallel), c.expected);
        EXPECT_EQ(parallel, c.parallel);
        // Segments made by line3 carry normalised vectors, so no case here may raise a report, not
        // even the zero normal.
        EXPECT_TRUE(watch.added().empty());
    }
}

TEST(Pvector3Test, PlaneLineIntersectionMeetsThePlaneThroughThePoint)
{
    struct Case {
        const char* name;
        Vector3 normal;
        Location3 point;
        pvector3 line;
        bool reported;
        Location3 expected;
    };
    // Made through fromLocation3, this normal counts as a unit vector and passes the function's
    // check without a report, unlike the rawVector normals in the table.
    const Vector3 up = Vector3::fromLocation3({0, 0, 1});
    // This form has no parallel flag. For "along the plane" it returns the line's start, which by
    // itself can't be told from a line that really begins on the plane, so a caller who cares has
    // to test for parallelism first. The unmarked normal of length 3 still stands for the plane z
    // = 5, not z = 15.
    const Case cases[] = {
        {"slanted line", up, {7, 7, 5}, line3({0, 0, 0}, {1, 0, 1}), false, {5, 0, 5}},
        // The meeting point may lie before the line's start or past its end.
        {"behind the start", up, {0, 0, -1}, line3({0, 0, 1}, {1, 0, 2}), false, {-2, 0, -1}},
        {"past the end", Vector3::fromLocation3({1, 0, 0}), {10, 3, 3}, line3({0, 0, 0}, {1, 1, 0}), false, {10, 10, 0}},
        {"along the plane", up, {0, 0, 5}, line3({0, 0, 1}, {1, 0, 1}), false, {0, 0, 1}},
        // A normal not marked as a unit vector is reported and used as one.
        {"unmarked normal", rawVector(0, 0, 3), {0, 0, 5}, line3({0, 0, 0}, {1, 0, 1}), true, {5, 0, 5}},
        {"unmarked zero normal", rawVector(0, 0, 0), {0, 0, 5}, line3({0, 0, 1}, {1, 0, 2}), false, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWatch watch;
        expectPoint(planeLineIntersection(c.normal, c.point, c.line), c.expected);
        const auto added = watch.added();
        // The count is asserted rather than expected because the text of the first report is read
        // next, and the list may be empty.
        ASSERT_EQ(added.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            // The text quotes the checked condition: the normal is marked as normalised or its
            // length is below 1e-7. The second half explains why the zero normal goes unreported
            // while (0, 0, 3) is reported.
            EXPECT_NE(added[0].text.find("getNormalized() || pv3.vGetlength() < .0000001"), std::string::npos)
                << added[0].text;
        }
    }
}

TEST(Pvector3Test, IntersectPlaneWithAnUnnormalisedVectorReportsAndStillIntersects)
{
    ReportWatch watch;
    // The direction (2, 0, 2) is neither of unit length nor marked as such. The call reports this
    // once and still reaches z = 5 at x = 5, so a report doesn't mean that the result was dropped.
    pvector3 raw(Location3(0, 0, 0), rawVector(2, 0, 2));
    bool parallel = true;
    expectPoint(raw.intersectPlane({0, 0, 1}, 5, parallel), 5, 0, 5);
    EXPECT_FALSE(parallel);
    const auto added = watch.added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(added[0].text.find("getNormalized()"), std::string::npos) << added[0].text;

    // The parallel answer comes before the check.
    ReportWatch quiet;
    pvector3 flat(Location3(0, 0, 1), rawVector(2, 0, 0));
    expectPoint(flat.intersectPlane({0, 0, 1}, 5, parallel), 0, 0, 1, 0);
    EXPECT_TRUE(parallel);
    EXPECT_TRUE(quiet.added().empty());
}

TEST(Pvector3Test, OverlapWith)
{
    pvector3 base = line3({0, 0, 0}, {10, 0, 0});
    bool noOverlap = true;
    // The other segment is projected onto this one's line, giving the range -3 to 4 along x. Cut
    // to 0 to 10, it leaves 0 to 4. The result lies on this line and runs in its direction,
    // although the other segment runs the opposite way.
    const pvector3 overlap = base.overlapWith(line3({4, 1, 0}, {-3, 2, 5}), noOverlap);
    EXPECT_FALSE(noOverlap);
    expectPoint(overlap.getStart(), 0, 0, 0);
    expectPoint(overlap.getEndPoint(ENDV), 4, 0, 0);
    EXPECT_TRUE(overlap.getVector().isNormalized());

    // For a gap, the start is the larger of the two lower bounds, 12, and the end is the smaller
    // of the two upper bounds, 10. The result therefore spans the gap backwards with a positive
    // length of 2, and the flag alone tells it from a real overlap.
    const pvector3 gap = base.overlapWith(line3({12, 0, 0}, {15, 3, 0}), noOverlap);
    EXPECT_TRUE(noOverlap);
    expectPoint(gap.getStart(), 12, 0, 0);
    expectPoint(gap.getEndPoint(ENDV), 10, 0, 0);
    EXPECT_DOUBLE_EQ(gap.getVector().length, 2.0);
}

TEST(Pvector3Test, IntersectLines)
{
    struct Case {
        const char* name;
        pvector3 a, b;
        bool failed;
        Location3 expected;
    };
    // "Crossing in space" meets after two steps of (1, 2, 3) from (1, 1, 1), which is also half
    // the other line's offset from (4, 5, 5). The failing cases expect (0, 0, 0), which is this
    // line's own start as well, so the flag has to be read to know that no crossing was found.
    const Case cases[] = {
        {"crossing in a plane", line3({0, 0, 0}, {10, 0, 0}), line3({5, -5, 0}, {5, 5, 0}), false, {5, 0, 0}},
        {"crossing in space", line3({1, 1, 1}, {2, 3, 4}), line3({4, 5, 5}, {2, 5, 9}), false, {3, 5, 7}},
        // Skew lines: the point of this line that matches the other in x and y.
        {"skew", line3({0, 0, 0}, {1, 0, 0}), line3({5, -1, 3}, {5, 1, 3}), false, {5, 0, 0}},
        {"parallel", line3({0, 0, 0}, {1, 0, 0}), line3({0, 1, 0}, {5, 1, 0}), true, {0, 0, 0}},
        {"opposite", line3({0, 0, 0}, {1, 1, 1}), line3({0, 1, 0}, {-2, -1, -2}), true, {0, 0, 0}},
        {"degenerate other", line3({0, 0, 0}, {1, 0, 0}), line3({3, 3, 3}, {3, 3, 3}), true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pvector3 a = c.a;
        bool failed = !c.failed;
        expectPoint(a.intersectLines(c.b, failed), c.expected);
        EXPECT_EQ(failed, c.failed);
    }
}

TEST(Pvector3Test, StreamForms)
{
    // No writer of its own: the vector and the start are written by their own forms.
    memoryBufferIOStream out;
    const Vector3 vector = Vector3::fromLocation3({0.3, -0.4, 1.2});
    // 1e-310 is below the smallest normal double. It survives only if the value passes through the
    // stream bit for bit, without being flushed to zero.
    const Location3 start(1.25, -7, 1e-310);
    vector.write(out);
    start.write(out);
    const std::vector<uint8_t> bytes = out.bytes();

    memoryBufferIOStream in(bytes);
    pvector3 read;
    // The reader takes the vector first and then the start, the order used for writing above.
    // Swapping the two would still consume the same number of bytes, since that count doesn't
    // reveal the order; the byte comparison below does.
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    memoryBufferIOStream again;
    read.getVector().write(again);
    read.getStart().write(again);
    EXPECT_EQ(again.bytes(), bytes);

    // Before 3D doubles: the vector's floats and flag, then three floats.
    std::vector<uint8_t> old;
    // The vector's older form is four floats, here the direction (1, 0, 0) and the length 2.5,
    // followed by one flag byte. With the three floats of the start, this makes 29 bytes.
    for (float f : {1.0f, 0.0f, 0.0f, 2.5f}) {
        appendFloat(old, f);
    }
    old.push_back(1);
    for (float f : {0.1f, 2.0f, -3.0f}) {
        appendFloat(old, f);
    }
    // One version below the change to doubles is enough to select the float form.
    VersionedStream oldIn(old, kVersion3DDoubles - 1);
    pvector3 oldRead;
    oldRead.read(oldIn);
    EXPECT_EQ(oldIn.remaining(), 0u);
    // The stored float is widened without correction, so the value is double(0.1f) and not 0.1.
    EXPECT_EQ(oldRead.getStart().x, double(0.1f));
    EXPECT_EQ(oldRead.getStart().z, -3.0);
    EXPECT_EQ(oldRead.getVector().length, 2.5);
}

// --- segment3 ---------------------------------------------------------------------

TEST(Segment3Test, EndsAndMoves)
{
    // The second argument is an offset and not an end point: the end is 1 + 4 = 5 in x. Reversing
    // moves the start to that end and negates the offset.
    const segment3 s({1, 2, 3}, {4, 0, 0});
    expectPoint(s.getEndPoint(STARTV), 1, 2, 3, 0);
    expectPoint(s.getEndPoint(ENDV), 5, 2, 3, 0);
    const segment3 r = s.getReversed();
    expectPoint(r.getStart(), 5, 2, 3, 0);
    expectPoint(r.getOffset(), -4, 0, 0, 0);

    segment3 moved = s;
    // Translating touches the start alone, as the offset is a difference between two points.
    moved.translate({1, 1, 1});
    expectPoint(moved.getStart(), 2, 3, 4, 0);
    expectPoint(moved.getOffset(), 4, 0, 0, 0);

    // The start goes through the point map, the offset only through the 3x3 part.
    segment3 turned = s;
    // The rotation acts first and the translation second. The start (1, 2, 3) turns to (-2, 1, 3)
    // and then moves to (8, 1, 3). If the translation also reached the offset, (0, 4, 0) would
    // become (10, 4, 0) and the end point would be wrong.
    turned.transformBy(makeTranslation3({10, 0, 0}) * makeRotationZ3(kSegment3Pi / 2));
    expectPoint(turned.getStart(), 8, 1, 3);
    expectPoint(turned.getOffset(), 0, 4, 0);

    segment3 mirrored({1, 2, 3}, {4, 0, 2});
    // The segment given here stands for a plane, with its start as a point on it and its offset as
    // the normal. Mirroring at z = 1 takes z = 3 to -1, while the offset just has its z component
    // negated. The normal's length of 3 has no influence.
    mirrored.mirrorInPlane(segment3({0, 0, 1}, {0, 0, 3}));
    expectPoint(mirrored.getStart(), 1, 2, -1);
    expectPoint(mirrored.getOffset(), 4, 0, -2);
}

TEST(Segment3Test, PointsAndDistancesAlong)
{
    const segment3 s({1, 2, 3}, {4, 0, 0});
    expectPoint(s.getPointAlong(1, STARTV), 2, 2, 3);
    expectPoint(s.getPointAlong(1, ENDV), 4, 2, 3);
    EXPECT_DOUBLE_EQ(s.distanceAlong({3, 7, -1}, STARTV), 2.0);
    // From ENDV the distance is measured back towards the start, so a point beyond the end at x =
    // 5 gives a negative value, as x = 6 does below with 5 - 6 = -1.
    EXPECT_DOUBLE_EQ(s.distanceAlong({3, 7, -1}, ENDV), 2.0);
    EXPECT_DOUBLE_EQ(s.distanceAlong({6, 0, 0}, STARTV), 5.0);
    EXPECT_DOUBLE_EQ(s.distanceAlong({6, 0, 0}, ENDV), -1.0);

    // As a plane: the signed distance from it.
    const segment3 plane({0, 0, 1}, {0, 0, 2});
    EXPECT_DOUBLE_EQ(plane.distanceAlong({5, 5, 4}, STARTV), 3.0);
    EXPECT_DOUBLE_EQ(plane.distanceAlong({5, 5, -1}, STARTV), -2.0);

    // A zero offset has no direction: points along it stay at the start.
    const segment3 none({1, 1, 1}, {0, 0, 0});
    expectPoint(none.getPointAlong(3, STARTV), 1, 1, 1, 0);
    EXPECT_EQ(none.distanceAlong({4, 5, 6}, STARTV), 0.0);
}

TEST(Segment3Test, DistancesToTheLine)
{
    const segment3 s({1, 2, 3}, {4, 0, 0});
    // Relative to the start the point is (2, 3, 4). The 2 lies along the line, and 3 and 4 across
    // it give 5.
    EXPECT_DOUBLE_EQ(s.distanceToLine({3, 5, 7}), 5.0);
    EXPECT_DOUBLE_EQ(s.squaredDistanceToLine({3, 5, 7}), 25.0);
    EXPECT_DOUBLE_EQ(s.sqrtSquaredDistanceToLine({3, 5, 7}), 5.0);
    // For a zero offset the two measures disagree. The squared form falls back to the distance
    // from the start, 4 + 9 + 16 = 29, whereas distanceToLine answers 0, so one can't replace the
    // other without handling that case.
    EXPECT_DOUBLE_EQ(segment3({1, 2, 3}, {0, 0, 0}).squaredDistanceToLine({3, 5, 7}), 29.0);
    EXPECT_EQ(segment3({1, 2, 3}, {0, 0, 0}).distanceToLine({3, 5, 7}), 0.0);

    // Points on the line never give a negative square through rounding.
    const segment3 oblique({0.1, 0.2, 0.3}, {0.7, 1.1, 1.3});
    // The points run along the line on both sides of the start, up to 7.4 offsets away. Rounding
    // could push a square slightly below 0 there, and a square root of that would be NaN.
    for (int i = -20; i <= 20; ++i) {
        const Location3 p = oblique.getStart() + oblique.getOffset().scaled(i * 0.37);
        EXPECT_GE(oblique.squaredDistanceToLine(p), 0.0) << i;
        EXPECT_LT(oblique.squaredDistanceToLine(p), 1e-12) << i;
    }
}

TEST(Segment3Test, MovingAndExtendingEnds)
{
    segment3 s({0, 0, 0}, {10, 0, 0});
    // Here too the target is projected onto the line. Moving the start shortens the offset so that
    // the end stays at 10, while moving the end leaves the start alone.
    s.moveEndTo(STARTV, {3, 5, 5});
    expectPoint(s.getStart(), 3, 0, 0);
    expectPoint(s.getOffset(), 7, 0, 0);
    s.moveEndTo(ENDV, {7, 1, 1});
    expectPoint(s.getOffset(), 4, 0, 0);
    // The start moved past the end: the end stays, the offset turns.
    s.moveEndTo(STARTV, {12, 0, 0});
    expectPoint(s.getStart(), 12, 0, 0);
    expectPoint(s.getEndPoint(ENDV), 7, 0, 0);

    struct Case {
        const char* name;
        int16_t which;
        Location3 p;
        bool flipped;
        Location3 start, offset;
    };
    // The flag says whether the offset now points against its former direction. The move is
    // carried out either way: with the start at 13 and the end still at 10, the offset becomes -3
    // and the flag is set.
    const Case cases[] = {
        {"end inside", ENDV, {3, 2, 0}, false, {0, 0, 0}, {3, 0, 0}},
        {"end past the start", ENDV, {-5, 0, 0}, true, {0, 0, 0}, {-5, 0, 0}},
        {"start inside", STARTV, {4, 0, 9}, false, {4, 0, 0}, {6, 0, 0}},
        {"start past the end", STARTV, {13, 0, 0}, true, {13, 0, 0}, {-3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        segment3 checked({0, 0, 0}, {10, 0, 0});
        bool flipped = !c.flipped;
        checked.moveEndToChecked(c.which, c.p, flipped);
        EXPECT_EQ(flipped, c.flipped);
        expectPoint(checked.getStart(), c.start);
        expectPoint(checked.getOffset(), c.offset);
    }

    segment3 e({0, 0, 0}, {10, 0, 0});
    e.extendBy(STARTV, 2);
    expectPoint(e.getStart(), -2, 0, 0);
    expectPoint(e.getOffset(), 12, 0, 0);
    // A negative amount shortens the segment, and it isn't stopped at the start: 12 - 15 = -3
    // leaves an offset that points the other way.
    e.extendBy(ENDV, -15);
    expectPoint(e.getOffset(), -3, 0, 0);
}

TEST(Segment3Test, Overlaps)
{
    const segment3 base({0, 0, 0}, {10, 0, 0});
    struct Case {
        const char* name;
        segment3 other;
        bool noOverlap;
        double signedLength;
        Location3 from, to;
    };
    // Ends are compared by their projection on the base, so "covering" gives -5 to 15 cut to 0 to
    // 10, and its z offset is ignored. Touching at x = 10 counts as an overlap of length 0. For
    // the gap, the signed length is 10 - 12 = -2, and the returned segment runs backwards from 12
    // to 10.
    const Case cases[] = {
        {"inside", segment3({2, 1, 0}, {3, 0, 0}), false, 3, {2, 0, 0}, {5, 0, 0}},
        {"covering", segment3({-5, 0, 0}, {20, 0, 7}), false, 10, {0, 0, 0}, {10, 0, 0}},
        {"reversed", segment3({8, 0, 0}, {-6, 0, 0}), false, 6, {2, 0, 0}, {8, 0, 0}},
        {"touching", segment3({10, 0, 0}, {5, 0, 0}), false, 0, {10, 0, 0}, {10, 0, 0}},
        {"gap", segment3({12, 0, 0}, {3, 4, 0}), true, -2, {12, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool noOverlap = !c.noOverlap;
        const segment3 overlap = base.overlapWith(c.other, noOverlap);
        EXPECT_EQ(noOverlap, c.noOverlap);
        expectPoint(overlap.getStart(), c.from);
        expectPoint(overlap.getEndPoint(ENDV), c.to);
        EXPECT_NEAR(base.signedOverlapLength(c.other), c.signedLength, 1e-12);
    }
}

TEST(Segment3Test, LinesAndPlaneHelpers)
{
    bool failed = true;
    // The lines don't really meet: where the other one has y = 0, its z is 1 + 5 = 6. The result
    // is the point of the first line that matches in x and y, and this isn't flagged as a failure.
    expectPoint(segment3({0, 0, 0}, {2, 0, 0}).intersectLines(segment3({5, -5, 1}, {0, 3, 3}), failed), 5, 0, 0);
    EXPECT_FALSE(failed);
    expectPoint(segment3({0, 0, 0}, {2, 0, 0}).intersectLines(segment3({0, 5, 0}, {-7, 0, 0}), failed), 0, 0, 0, 0);
    EXPECT_TRUE(failed);

    const pvector3 p = segment3({1, 1, 1}, {3, 4, 0}).toPvector3();
    EXPECT_TRUE(p.getVector().isNormalized());
    expectPoint(p.getStart(), 1, 1, 1, 0);
    expectPoint(p.getEndPoint(ENDV), 4, 5, 1);

    segment3 plane({0, 0, 0}, {0, 0, 1});
    // The normal is flipped only when the given point lies on its negative side, so z = 2 leaves
    // it as it is and z = -2 turns it round.
    plane.orientTowards({0, 0, 2});
    expectPoint(plane.getOffset(), 0, 0, 1, 0);
    plane.orientTowards({3, 3, -2});
    expectPoint(plane.getOffset(), 0, 0, -1, 0);

    Location3 normal;
    // The segment and (0, 1, 0) span the plane z = 0. The unit normal comes back through the last
    // argument, and z = 5 is the signed distance.
    EXPECT_DOUBLE_EQ(segment3({0, 0, 0}, {5, 0, 0}).signedDistanceFromPlaneThrough({0, 1, 0}, {3, 4, 5}, normal), 5.0);
    expectPoint(normal, 0, 0, 1);
    // A short segment and a farther point give the same unit normal, so neither length scales the
    // distance.
    EXPECT_DOUBLE_EQ(segment3({0, 0, 0}, {0.01, 0, 0}).signedDistanceFromPlaneThrough({0, 2, 0}, {3, 4, -5}, normal),
                     -5.0);
    expectPoint(normal, 0, 0, 1);
    // A segment without a direction spans no plane: the distance is 0 and the normal is zero.
    // Since 0 is also a valid distance, the normal is what tells the two apart.
    EXPECT_EQ(segment3({0, 0, 0}, {0, 0, 0}).signedDistanceFromPlaneThrough({0, 1, 0}, {3, 4, 5}, normal), 0.0);
    expectPoint(normal, 0, 0, 0, 0);
}

TEST(Segment3Test, FacesLieInThePlaneAndFaceAlongTheNormal)
{
    const Location3 normals[] = {{0, 0, 1}, {0, 0, -3}, {1, 0, 0}, {-2, 0, 0}, {1, 2, 3}, {-1e-3, 5, 0.2}};
    const Location3 start(1, -2, 0.5);
    for (const Location3& n : normals) {
        SCOPED_TRACE(testing::Message() << n.x << " " << n.y << " " << n.z);
        const segment3 plane(start, n);
        const auto face = plane.makeFace();
        // Asserted because the vertices are read through the optional right after, and
        // dereferencing an empty one is undefined.
        ASSERT_TRUE(face.has_value());
        expectPoint((*face)[0], start, 0);
        for (const Location3& vertex : *face) {
            EXPECT_NEAR(plane.distanceAlong(vertex, STARTV), 0.0, 1e-12);
        }
        // The cross product of the edges from the first vertex to the second and third must point
        // along the normal, which fixes the winding: counter-clockwise when seen from the side the
        // normal points to. Reversing the vertex order would keep the face in the plane but fail
        // here.
        const Location3 faceNormal = (*face)[1].difference((*face)[0]).cross((*face)[2].difference((*face)[0]));
        expectPoint(faceNormal.normalized(), n.normalized());
    }
    EXPECT_FALSE(segment3(start, {0, 0, 0}).makeFace().has_value());
    // A normal as short as 1e-17 is treated like a zero one and gives no face, so callers have to
    // check the optional even for a nonzero offset.
    EXPECT_FALSE(segment3(start, {1e-17, 0, 0}).makeFace().has_value());
}

TEST(Segment3Test, StreamFormRoundTrips)
{
    const segment3 s({1.5, -2, 3e-300}, {0.1, 0.2, -0.3});
    const std::vector<uint8_t> bytes = bytesWritten(s);
    std::vector<uint8_t> expected;
    for (double v : {0.1, 0.2, -0.3, 1.5, -2.0, 3e-300}) { // offset first, then start
        appendDouble(expected, v);
    }
    // Comparing bytes pins the stored order, which a plain write and read back would miss if both
    // sides were swapped together.
    EXPECT_EQ(bytes, expected);
    memoryBufferIOStream in(bytes);
    segment3 read;
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(bytesWritten(read), bytes);
}

// --- endPoints3 -------------------------------------------------------------------

TEST(EndPoints3Test, DistanceToASegment)
{
    const endPoints3 e({0, 0, 0}, {10, 0, 0});
    struct Case {
        const char* name;
        Location3 p;
        double expected;
    };
    // The distance is to the segment and not to its endless line. For (13, 4, 0) the line is 4
    // away, but the nearest point of the segment is its end, giving 5 from 3 and 4.
    const Case cases[] = {
        {"before the start", {-3, 4, 0}, 5},
        {"beyond the end, nearer the line", {13, 4, 0}, 5},
        {"beside", {5, 3, 4}, 5},
        {"on the segment", {7, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(e.distanceTo(c.p), c.expected, 1e-12) << c.name;
    }
    // Equal end points leave no direction to project on, so the distance to the point itself is
    // used: 3 - 1 = 2.
    EXPECT_DOUBLE_EQ(endPoints3({1, 1, 1}, {1, 1, 1}).distanceTo({1, 1, 3}), 2.0);
}

TEST(EndPoints3Test, OperationsApplyToBothPoints)
{
    const endPoints3 base({0, 0, 0}, {3, 4, 0});
    EXPECT_DOUBLE_EQ(base.getLength(), 5.0);
    EXPECT_TRUE(base == endPoints3({0, 0, 0}, {3, 4, 0}));
    // Equality is exact, without a tolerance: a difference of 1e-300 in one coordinate is enough
    // to make two pairs unequal.
    EXPECT_FALSE(base == endPoints3({0, 0, 0}, {3, 4, 1e-300}));

    endPoints3 e = base;
    e = e; // self-assignment leaves it as it is
    EXPECT_TRUE(e == base);
    e.reverse();
    expectPoint(e.getStart(), 3, 4, 0, 0);
    expectPoint(e.getEnd(), 0, 0, 0, 0);

    endPoints3 moved = base;
    moved.translate({1, 1, 1});
    expectPoint(moved.getStart(), 1, 1, 1, 0);
    expectPoint(moved.getEnd(), 4, 5, 1, 0);

    endPoints3 turned = base;
    turned.transformBy(makeRotationZ3(kSegment3Pi / 2));
    expectPoint(turned.getEnd(), -4, 3, 0);

    endPoints3 scaled = base;
    // Each axis has its own factor around the centre. The end goes to 1 + 2 * 2 = 5 in x and 1 + 3
    // * 3 = 10 in y, and z = 0 goes to 1 - 4 = -3.
    scaled.scaleAbout({1, 1, 1}, {2, 3, 4});
    expectPoint(scaled.getStart(), -1, -2, -3, 0);
    expectPoint(scaled.getEnd(), 5, 10, -3, 0);

    endPoints3 mirrored = base;
    mirrored.mirrorInPlane(segment3({0, 0, 2}, {0, 0, 1}));
    expectPoint(mirrored.getStart(), 0, 0, 4);
    expectPoint(mirrored.getEnd(), 3, 4, 4);

    BoundingBox box;
    base.addToBoundingBox(box);
    // A box without any height counts as valid: both points have z = 0, so minZ and maxZ coincide.
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.maxX, 3);
    EXPECT_EQ(box.maxY, 4);
    EXPECT_EQ(box.minZ, 0);
    EXPECT_EQ(box.maxZ, 0);
}

TEST(EndPoints3Test, StreamFormRoundTrips)
{
    const endPoints3 e({0.1, 0.2, 0.3}, {-1, 1e300, 5});
    const std::vector<uint8_t> bytes = bytesWritten(e);
    std::vector<uint8_t> expected;
    // The two points are stored as they are, start before end, unlike segment3, which puts its
    // offset ahead of the start.
    for (double v : {0.1, 0.2, 0.3, -1.0, 1e300, 5.0}) {
        appendDouble(expected, v);
    }
    EXPECT_EQ(bytes, expected);
    memoryBufferIOStream in(bytes);
    endPoints3 read;
    read.read(in);
    EXPECT_TRUE(read == e);
    EXPECT_EQ(bytesWritten(read), bytes);
}

// --- Lines and planes ----------------------------------------------------------------

TEST(PlaneTest, MirrorPoints)
{
    // The height 4 is 3 above the plane z = 1 and lands 3 below it, at -2. The length of the
    // normal doesn't matter, and a zero normal, as in the last check, leaves the point where it
    // is.
    expectPoint(mirrorPointInPlane({1, 2, 4}, segment3({0, 0, 1}, {0, 0, 5})), 1, 2, -2);
    expectPoint(mirrorPointInPlane({0, 0, 0}, segment3({1, 1, 1}, {1, 1, 1})), 2, 2, 2);
    expectPoint(mirrorPointInPlane({3, 3, 3}, segment3({1, 1, 1}, {0, 0, 0})), 3, 3, 3, 0);
}

TEST(PlaneTest, LineWithPlane)
{
    const segment3 plane({0, 0, 2}, {0, 0, 4});
    struct Case {
        const char* name;
        segment3 line;
        bool parallel;
        Location3 expected;
    };
    // When parallel, this form returns the start of the plane, (0, 0, 2), and not that of the
    // line. A slope of 2^-30 still counts as crossing: 2 / 2^-30 = 2147483648 steps along x, plus
    // the starting 1. Such far-off points are therefore valid results that callers may receive.
    const Case cases[] = {
        {"crossing", segment3({1, 1, 0}, {1, 0, 1}), false, {3, 1, 2}},
        {"exactly parallel", segment3({1, 1, 0}, {1, 0, 0}), true, {0, 0, 2}},
        {"nearly parallel", segment3({1, 1, 0}, {1, 0, std::ldexp(1.0, -30)}), false, {2147483649.0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool parallel = !c.parallel;
        expectPoint(intersectLineWithPlane(plane, c.line, parallel), c.expected, 1e-6);
        EXPECT_EQ(parallel, c.parallel);
    }
}

TEST(PlaneTest, LineWithPlaneEquation)
{
    struct Case {
        const char* name;
        segment3 line;
        Location3 n;
        double d;
        bool parallel;
        Location3 expected;
    };
    // Unlike the form above, this one returns the line's start when parallel and has a tolerance.
    // 1000 times the double epsilon is about 2.2e-13, so a slope of 1e-14 is parallel and 1e-12 is
    // not. The normal is scaled to unit length, so (0, 0, 3) with d = 2 means z = 2.
    const Case cases[] = {
        {"crossing", segment3({1, 1, 0}, {2, 0, 2}), {0, 0, 3}, 2, false, {3, 1, 2}},
        {"parallel within 1000 ulps", segment3({1, 1, 0}, {1, 0, 1e-14}), {0, 0, 1}, 2, true, {1, 1, 0}},
        {"just steep enough", segment3({0, 0, 0}, {1, 0, 1e-12}), {0, 0, 1}, 1e-12, false, {1, 0, 1e-12}},
        {"zero normal", segment3({1, 1, 0}, {1, 0, 1}), {0, 0, 0}, 2, true, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool parallel = !c.parallel;
        expectPoint(intersectLineWithPlaneEq(c.line, c.n, c.d, parallel), c.expected, 1e-9);
        EXPECT_EQ(parallel, c.parallel);
    }
}

TEST(PlaneTest, IntersectPlanesGivesTheCommonLine)
{
    struct Case {
        Location3 n1;
        double d1;
        Location3 n2;
        double d2;
    };
    const Case cases[] = {
        {{0, 0, 1}, 5, {1, 0, 0}, 2},
        {{1, 2, 3}, 4, {-1, 0.5, 2}, -1},
        {{0, 1, 0}, -3, {0, 1, 1}, 7},
        {{0.2, -5, 0.1}, 1, {3, 0, -4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n1.x << " " << c.n1.y << " " << c.n1.z);
        // Each d is a distance along the unit normal, so (0, 1, 1) with 7 lies 7 from the origin.
        // The checks test properties of the line rather than fixed numbers, because any point on
        // it would do as the start.
        const segment3 line = intersectPlanes(c.n1, c.d1, c.n2, c.d2);
        const Location3& direction = line.getOffset();
        EXPECT_NEAR(direction.magnitude(), 1.0, 1e-12);
        EXPECT_NEAR(direction.dot(c.n1), 0.0, 1e-12);
        EXPECT_NEAR(direction.dot(c.n2), 0.0, 1e-12);
        // The point lies on both planes (normals taken as unit).
        EXPECT_NEAR(line.getStart().dot(c.n1.normalized()), c.d1, 1e-12);
        EXPECT_NEAR(line.getStart().dot(c.n2.normalized()), c.d2, 1e-12);
    }
    // The direction follows the cross product of the first normal with the second: z cross x gives
    // +y. The order of the planes therefore decides which way the line runs.
    const segment3 simple = intersectPlanes({0, 0, 1}, 5, {1, 0, 0}, 2);
    expectPoint(simple.getStart(), 2, 0, 5);
    expectPoint(simple.getOffset(), 0, 1, 0);
}

TEST(PlaneTest, IntersectPlanesOfParallelOrDegeneratePlanesIsAllZero)
{
    struct Case {
        const char* name;
        Location3 n1;
        double d1;
        Location3 n2;
        double d2;
    };
    // Identical planes share more than a line and parallel ones share nothing, yet both give the
    // same zero segment. A real result has an offset of unit length, so a zero offset is the sign
    // of failure to test for; the start can't serve, as a real line may pass through the origin.
    const Case cases[] = {
        {"identical", {0, 0, 1}, 5, {0, 0, 1}, 5},
        {"identical, oblique", {1, 2, 3}, 4, {1, 2, 3}, 4},
        {"parallel apart", {0, 0, 1}, 5, {0, 0, 3}, 1},
        {"opposite normals", {0, 0, 1}, 5, {0, 0, -2}, 3},
        {"first normal zero", {0, 0, 0}, 5, {0, 0, 1}, 3},
        {"second normal zero", {0, 1, 0}, 5, {0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(isAllZero(intersectPlanes(c.n1, c.d1, c.n2, c.d2))) << c.name;
    }
}

TEST(PlaneTest, BisectingPlanes)
{
    // About 0.7071, the size of both components of a unit vector at 45 degrees.
    const double r = std::sqrt(0.5);
    struct Case {
        const char* name;
        Location3 a, b;
        Location3 normal;
    };
    // The plane contains the line that halves the angle between a and b. For the square bend that
    // line runs along (1, 1, 0), and the normal (r, -r, 0) is perpendicular to it. The length 2 of
    // b has no effect. When a and b lie on one line there is no bend to halve, and the normal is
    // the unit direction of a.
    const Case cases[] = {
        {"square bend", {1, 0, 0}, {0, 2, 0}, {r, -r, 0}},
        {"oblique bend", {1, 1, 0}, {3, -3, 0}, {0, 1, 0}},
        {"same way", {2, 0, 0}, {5, 0, 0}, {1, 0, 0}},
        // Exactly opposite: the general form would give a zero normal.
        {"opposite", {0, 3, 0}, {0, -1, 0}, {0, 1, 0}},
    };
    const Location3 p(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const segment3 plane = bisectingPlane(c.a, c.b, p);
        // The given point becomes the plane's start unchanged, so it can be compared exactly.
        expectPoint(plane.getStart(), p, 0);
        expectPoint(plane.getOffset(), c.normal);
    }
}
