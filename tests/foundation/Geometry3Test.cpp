// The 3D geometry values: points used as points and as vectors, the lazily
// normalised vector, axis-aligned boxes, points on parametric surfaces and
// their stream forms.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/ExpressionFailed.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/PointOnSurface.h"
#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "foundation/pvector.h"
#include "Geometry3TestSupport.h"
#include "TransformTestSupport.h"

using transformtest::appendDouble;
using transformtest::appendFloat;
using transformtest::appendPadding;
using transformtest::VersionedStream;
using geometry3test::bytesWritten;
using geometry3test::expectPoint;
using geometry3test::rawVector;

namespace {

constexpr double kGeometry3Pi = 3.141592653589793;

// Compares the stored fields, not the value they stand for, so (3, 4, 0) with length 1 and (0.6,
// 0.8, 0) with length 5 count as different here although both mean the same displacement. One
// tolerance serves direction and length alike; callers pass 0 where the numbers must match
// exactly.
void expectVector(const Vector3& v, double dx, double dy, double dz, double length, bool normalized,
                  double tolerance = 1e-12)
{
    EXPECT_NEAR(v.dx, dx, tolerance);
    EXPECT_NEAR(v.dy, dy, tolerance);
    EXPECT_NEAR(v.dz, dz, tolerance);
    EXPECT_NEAR(v.length, length, tolerance);
    EXPECT_EQ(v.isNormalized(), normalized);
}

// The value the vector stands for: direction times length.
Location3 valueOf(const Vector3& v) { return {v.dx * v.length, v.dy * v.length, v.dz * v.length}; }

// Gives the split state that most cases start from: (3, 4, 0) becomes direction (0.6, 0.8, 0),
// length 5, flag set. Its counterpart rawVector keeps the components in the direction with length
// 1 and the flag clear, and many tests run the same value through both.
Vector3 normalizedVector(double x, double y, double z) { return Vector3::fromLocation3(Location3(x, y, z)); }

} // namespace

// --- Location3 ------------------------------------------------------------------

TEST(Location3Test, CoordinatesByIndex)
{
    Location3 p(1, 2, 3);
    struct Case {
        int index;
        double expected;
    };
    // Indices 3 and -1 lie just outside the valid range on either side and must read as 0 rather
    // than fail.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.getCoordinate(c.index), c.expected) << c.index;
    }
    // Of these three writes the first alone may take effect. The two with an index out of range
    // must be ignored, which the check for (1, 7, 3) confirms.
    p.setCoordinate(1, 7);
    p.setCoordinate(3, 9);
    p.setCoordinate(-1, 9);
    expectPoint(p, 1, 7, 3, 0);

    // z comes back through the reference argument while x and y form the returned point, so the
    // two together hold the whole of p.
    double z = 0;
    const Location2 flat = p.getLocation2(z);
    EXPECT_EQ(flat, Location2(1, 7));
    EXPECT_EQ(z, 3);
    expectPoint(Location3(Location2(4, 5), 6), 4, 5, 6, 0);
}

TEST(Location3Test, ArithmeticAndDistances)
{
    const Location3 p(1, 2, 3);
    const Location3 q(4, -2, 15);
    // The difference is (3, -4, 12), hence sqrt(9 + 16 + 144) = 13 for the straight distance and
    // 19 for the sum of the absolute parts.
    EXPECT_DOUBLE_EQ(p.distanceTo(q), 13.0);
    EXPECT_DOUBLE_EQ(p.manhattanDistanceTo(q), 3 + 4 + 12);
    expectPoint(p + q, 5, 0, 18, 0);
    // The receiver is the minuend: q - p gives 4 - 1, -2 - 2 and 15 - 3. Swapping the two would
    // turn every sign.
    expectPoint(q.difference(p), 3, -4, 12, 0);
    expectPoint(p.negated(), -1, -2, -3, 0);
    expectPoint(p.scaled(2), 2, 4, 6, 0);
    expectPoint(p.divided(2), 0.5, 1, 1.5, 0);
    expectPoint(p.multiplyComponents(q), 4, -4, 45, 0);

    Location3 sum = p;
    sum += q;
    expectPoint(sum, 5, 0, 18, 0);

    Location3 high = p;
    high.maxWith(q);
    expectPoint(high, 4, 2, 15, 0);
    Location3 low = p;
    low.minWith(q);
    expectPoint(low, 1, -2, 3, 0);

    Location3 scaled(3, 5, 7);
    // Each coordinate moves relative to the centre by its own factor: 1 + 2 * 2 = 5, 1 + 4 * 0.5 =
    // 3 and 1 + 6 * -1 = -5. A negative factor mirrors through the centre.
    scaled.scaleAbout(Location3(1, 1, 1), Location3(2, 0.5, -1));
    expectPoint(scaled, 5, 3, -5, 0);
}

TEST(Location3Test, DividingByZeroGivesTheZeroVector)
{
    // Plain floating-point division would give infinities with the signs of the components;
    // callers can instead count on a finite zero vector.
    const Location3 result = Location3(1, -2, 3).divided(0.0);
    expectPoint(result, 0, 0, 0, 0);
    EXPECT_FALSE(std::isnan(result.x) || std::isinf(result.x));
}

TEST(Location3Test, CrossProductsAndUnitVectors)
{
    expectPoint(Location3(1, 0, 0).cross(Location3(0, 1, 0)), 0, 0, 1, 0);
    expectPoint(Location3(0, 1, 0).cross(Location3(1, 0, 0)), 0, 0, -1, 0);
    Location3 out;
    // The receiver is the left operand: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    // Exchanging the operands flips the sign, as the two unit-axis checks above show.
    Location3(1, 2, 3).crossInto(Location3(4, 5, 6), out);
    expectPoint(out, -3, 6, -3, 0);

    expectPoint(Location3(3, 0, 4).normalized(), 0.6, 0, 0.8);
    // A zero vector has no direction, so normalising must return zero instead of dividing 0 by 0
    // into NaN.
    expectPoint(Location3().normalized(), 0, 0, 0, 0);
}

TEST(Location3Test, IsZeroAndIsClose)
{
    struct Case {
        Location3 p;
        bool expected;
    };
    // The third row is the telling one: each component alone is below 2^-52 (about 2.2e-16), so a
    // test per component would call it zero, while the sum of the absolute values does not.
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{1e-17, -1e-17, 1e-17}, true},  // L1 norm 3e-17
        {{1e-16, 1e-16, -1e-16}, false}, // L1 norm 3e-16, above 2^-52
        {{0, 0, 1e-15}, false},
        {{1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.isZero(), c.expected) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
    const Location3 p(1, 2, 3);
    // Neighbouring doubles just above 3 lie about 4.4e-16 apart. With a last argument of 1 a
    // single such step still counts as close and two steps do not; raising the argument to 100
    // admits two steps but still refuses a gap of 0.5.
    const double oneUlp = std::nextafter(3.0, 4.0);
    const double twoUlps = std::nextafter(oneUlp, 4.0);
    EXPECT_TRUE(p.isClose(1, 2, oneUlp, 1));
    EXPECT_FALSE(p.isClose(1, 2, twoUlps, 1));
    EXPECT_TRUE(p.isClose(1, 2, twoUlps, 100));
    EXPECT_FALSE(p.isClose(1, 2.5, 3, 100));
}

TEST(Location3Test, MovingByAVectorNeedsNoNormalising)
{
    const Vector3 raw(Location3(1, 1, 1), Location3(4, 5, 1)); // unnormalised
    const Vector3 unit = Vector3::fromLocation3(Location3(3, 4, 0));
    // These guards make sure the two sums below really start from different states. Both vectors
    // stand for (3, 4, 0), one as (3, 4, 0) times 1 and the other as (0.6, 0.8, 0) times 5, so the
    // move has to use direction times length.
    ASSERT_FALSE(raw.isNormalized());
    ASSERT_TRUE(unit.isNormalized());
    expectPoint(Location3(0, 0, 2) + raw, 3, 4, 2);
    expectPoint(Location3(0, 0, 2) + unit, 3, 4, 2);
    Location3 p(0, 0, 2);
    p -= raw;
    expectPoint(p, -3, -4, 2);
}

TEST(Location3Test, RejectionReflectionAndRotation)
{
    const Location3 p(1, 2, 3);
    // The length of the axis must cancel out: removing the part along (0, 0, 5) takes away exactly
    // the 3 in z, not a multiple of it.
    expectPoint(p.rejectFrom(Location3(0, 0, 5)), 1, 2, 0);
    expectPoint(p.reflectInPlane(Location3(0, 0, 2)), 1, 2, -3);
    // The normal need not be a unit vector. With n = (1, 1, 0), p.n = 3 and n.n = 2, so p - 2 * (3
    // / 2) * n = (1 - 3, 2 - 3, 3).
    expectPoint(p.reflectInPlane(Location3(1, 1, 0)), -2, -1, 3);

    // The checked form leaves a negligible axial part alone.
    const Location3 almostFlat(1, 0, 1e-17);
    EXPECT_EQ(almostFlat.rejectFrom(Location3(0, 0, 1)).z, 0.0);
    EXPECT_EQ(almostFlat.rejectFromChecked(Location3(0, 0, 1)).z, 1e-17);
    // An axial part that matters is still removed by the checked form, so the two forms differ
    // just for negligible parts such as the 1e-17 above.
    expectPoint(p.rejectFromChecked(Location3(0, 0, 1)), 1, 2, 0);

    // Positive angles follow the right-hand rule: a quarter turn about z takes x to y, and one
    // about x takes y to z. The axis of length 2 must not stretch the result, and the part along
    // the axis, z = 1 in the second case, stays put.
    expectPoint(Location3(1, 0, 0).rotateAbout(Location3(0, 0, 2), kGeometry3Pi / 2), 0, 1, 0);
    expectPoint(Location3(1, 0, 1).rotateAbout(Location3(0, 0, 1), kGeometry3Pi), -1, 0, 1);
    expectPoint(Location3(0, 1, 0).rotateAbout(Location3(1, 0, 0), kGeometry3Pi / 2), 0, 0, 1);
}

TEST(Location3Test, RotatingAboutAZeroAxisLeavesThePoint)
{
    // The formula alone would shrink the vector by the cosine.
    expectPoint(Location3(1, 2, 3).rotateAbout(Location3(), kGeometry3Pi / 3), 1, 2, 3, 0);
}

TEST(Location3Test, PerpendicularVectors)
{
    // The last vector is almost parallel to x, where a cross product with x is only 1e-9 long;
    // normalising it must still give a unit vector to within 1e-12.
    const Location3 vectors[] = {{1, 0, 0}, {-2, 0, 0}, {0, 0, 1}, {1, 1, 1}, {0, 3, -4}, {1, 1e-9, 0}};
    for (const Location3& v : vectors) {
        const Location3 p = v.anyPerpendicular();
        EXPECT_NEAR(p.magnitude(), 1.0, 1e-12) << v.x << " " << v.y << " " << v.z;
        EXPECT_NEAR(p.dot(v), 0.0, 1e-12);
    }
    // Along x the cross product with x is zero: y takes its place.
    expectPoint(Location3(2, 0, 0).anyPerpendicular(), 0, 0, 1);
    // This pins the operand order: (0, 0, 1) x (1, 0, 0) = (0, 1, 0), whereas x crossed with the
    // vector would give (0, -1, 0).
    expectPoint(Location3(0, 0, 1).anyPerpendicular(), 0, 1, 0);
    expectPoint(Location3().anyPerpendicular(), 0, 0, 0, 0);

    struct Pair {
        Location3 a, b;
    };
    // The second pair is parallel and the third antiparallel, so their cross products vanish and a
    // perpendicular has to be found another way. Many answers are then valid, which is why the
    // loop checks length and right angles instead of fixed coordinates.
    const Pair pairs[] = {{{1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {3, 0, 0}}, {{0, 2, 2}, {0, -1, -1}}, {{1, 2, 3}, {-2, 0, 5}}};
    for (const Pair& pair : pairs) {
        const Location3 p = Location3::perpendicularTo(pair.a, pair.b);
        EXPECT_NEAR(p.magnitude(), 1.0, 1e-12);
        EXPECT_NEAR(p.dot(pair.a), 0.0, 1e-12);
        EXPECT_NEAR(p.dot(pair.b), 0.0, 1e-12);
    }
    // For independent vectors the sign is fixed as a x b, here x crossed with y giving +z.
    expectPoint(Location3::perpendicularTo(Location3(1, 0, 0), Location3(0, 1, 0)), 0, 0, 1);
}

TEST(Location3Test, DistanceAlongAndCollinearity)
{
    // The step from the second point to the third is (4, -4, 3), and its share along z is 3
    // whether the axis is 1 or 10 long. A zero axis yields 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(Location3::distanceAlong(Location3(0, 0, 10), Location3(1, 1, 1), Location3(5, -3, 4)), 3.0);
    EXPECT_EQ(Location3::distanceAlong(Location3(), Location3(1, 1, 1), Location3(5, -3, 4)), 0.0);

    EXPECT_TRUE(Location3::areCollinear(Location3(0, 0, 0), Location3(1, 1, 1), Location3(3, 3, 3), 1e-9));
    EXPECT_FALSE(Location3::areCollinear(Location3(0, 0, 0), Location3(1, 1, 1), Location3(3, 3, 3.1), 1e-9));
    // |(b - a) x (a - c)| = 0.3 here: the tolerance decides.
    EXPECT_TRUE(Location3::areCollinear(Location3(0, 0, 0), Location3(3, 0, 0), Location3(1, 0.1, 0), 0.31));
    // The tolerance is not a distance from the line. The third point lies 0.1 off the line, but
    // the measure is that distance times the 3 units between the first two points, so the same
    // offset counts for more on a longer base.
    EXPECT_FALSE(Location3::areCollinear(Location3(0, 0, 0), Location3(3, 0, 0), Location3(1, 0.1, 0), 0.29));
}

TEST(Location3Test, OrthonormalizeFrameCompletesMissingAxes)
{
    const double r = std::sqrt(0.5);
    struct Case {
        const char* name;
        Location3 x, y, z;
        Location3 ex, ey, ez;
    };
    // Missing axes are filled so that x cross y gives z. For "x and z", y = z x x = (0, 0, 1) x
    // (r, r, 0) = (-r, r, 0). For "y and z", x = y x z = (1, 0, 0), and z is then rebuilt as x x
    // y, because the given (0, 1, 1) is not perpendicular to y. In the skewed frame y loses its
    // part along x.
    const Case cases[] = {
        {"all zero", {}, {}, {}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"x only", {2, 0, 0}, {}, {}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"y only", {}, {0, 3, 0}, {}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"x and z", {1, 1, 0}, {}, {0, 0, 1}, {r, r, 0}, {-r, r, 0}, {0, 0, 1}},
        {"y and z, z replaced", {}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"skewed full frame", {1, 0, 0}, {1, 1, 0}, {0, 0, 7}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // z alone: z is kept and two axes are built perpendicular to it.
        {"z only, up", {}, {}, {0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"z only, down", {}, {}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {"z only, along y", {}, {}, {0, 2, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"z only, along x", {}, {}, {3, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // orthonormalizeFrame writes its results into its arguments, so it works on copies of the
        // constant table entries.
        Location3 x = c.x;
        Location3 y = c.y;
        Location3 z = c.z;
        Location3::orthonormalizeFrame(x, y, z);
        expectPoint(x, c.ex.x, c.ex.y, c.ex.z);
        expectPoint(y, c.ey.x, c.ey.y, c.ey.z);
        expectPoint(z, c.ez.x, c.ez.y, c.ez.z);
    }
}

TEST(Location3Test, OrthonormalizeFrameFromATiltedZAloneIsRightHanded)
{
    // For a tilted z the choice of x and y is free, so the loop checks the properties of the frame
    // and not particular axes.
    const Location3 tilted[] = {{1, 1, 1}, {0.3, -0.2, 0.9}, {-5, 1, 0}, {0.95, 0.1, 0.2}};
    for (const Location3& given : tilted) {
        Location3 x;
        Location3 y;
        Location3 z = given;
        Location3::orthonormalizeFrame(x, y, z);
        const Location3 unitGiven = given.normalized();
        expectPoint(z, unitGiven.x, unitGiven.y, unitGiven.z);
        EXPECT_NEAR(x.magnitude(), 1.0, 1e-12);
        EXPECT_NEAR(y.magnitude(), 1.0, 1e-12);
        EXPECT_NEAR(x.dot(y), 0.0, 1e-12);
        EXPECT_NEAR(x.dot(z), 0.0, 1e-12);
        // Unit length and right angles also hold for a mirrored frame; the cross product tells
        // them apart, since a left-handed one would give -z.
        const Location3 xy = x.cross(y);
        expectPoint(xy, z.x, z.y, z.z);
    }
}

TEST(Location3Test, StreamForms)
{
    // 1e300 is far beyond the float range of about 3.4e38, so the value would not survive any
    // narrowing to single precision on the way out.
    const Location3 p(1.5, -2.25, 1e300);
    const std::vector<uint8_t> bytes = bytesWritten(p);
    std::vector<uint8_t> expected;
    appendDouble(expected, 1.5);
    appendDouble(expected, -2.25);
    appendDouble(expected, 1e300);
    EXPECT_EQ(bytes, expected);

    memoryBufferIOStream in(bytes);
    Location3 read;
    read.read(in);
    // Writing the point again and comparing bytes checks for exact equality of all three doubles,
    // and the empty remainder shows that the reader took no less than the writer produced.
    EXPECT_EQ(bytesWritten(read), bytes);
    EXPECT_EQ(in.remaining(), 0u);

    // The old single-precision form, widened exactly.
    std::vector<uint8_t> floats;
    appendFloat(floats, 0.1f);
    appendFloat(floats, -3.0f);
    appendFloat(floats, 1e30f);
    memoryBufferIOStream oldIn(floats);
    location3f_v11 old;
    old.read(oldIn);
    // 0.1f is about 0.10000000149, so the expected value is the widened float and not the double
    // 0.1. -3 is exact in both types.
    EXPECT_EQ(old.x, double(0.1f));
    EXPECT_EQ(old.y, -3.0);
    EXPECT_EQ(old.z, double(1e30f));
    EXPECT_EQ(oldIn.remaining(), 0u);
}

// --- Vector3 --------------------------------------------------------------------

TEST(Vector3Test, DefaultAndPointToPointVectorsAreUnnormalised)
{
    expectVector(Vector3(), 0, 0, 0, 0, false, 0);

    Vector3 v(Location3(1, 2, 3), Location3(4, 6, 3));
    // The direction carries the full displacement while length is just 1. Normalising moves the
    // magnitude over: (3, 4, 0) times 1 becomes (0.6, 0.8, 0) times 5, with the value unchanged.
    expectVector(v, 3, 4, 0, 1, false, 0);
    v.normalize();
    expectVector(v, 0.6, 0.8, 0, 5, true);

    // A point to itself: zero direction; normalising gives length 0 and
    // leaves the flag clear.
    Vector3 none(Location3(1, 2, 3), Location3(1, 2, 3));
    expectVector(none, 0, 0, 0, 1, false, 0);
    none.normalize();
    expectVector(none, 0, 0, 0, 0, false, 0);

    // A zero length is left alone altogether.
    Vector3 zeroLength = rawVector(3, 4, 0);
    zeroLength.length = 0;
    zeroLength.normalize();
    expectVector(zeroLength, 3, 4, 0, 0, false, 0);
}

TEST(Vector3Test, LengthsNormaliseFirst)
{
    Vector3 v = rawVector(0, 0, 2);
    // The order matters: writing 7 into the length before normalising would leave (0, 0, 2) times
    // 7, a vector 14 long.
    v.setLength(7);
    expectVector(v, 0, 0, 1, 7, true);

    Vector3 w = rawVector(2, 3, 6);
    // Asking for the length changes the object: it is normalised in place, sqrt(4 + 9 + 36) = 7
    // goes into the length, and the flag is set. Code that relies on the raw components has to
    // read them beforehand.
    EXPECT_DOUBLE_EQ(w.getLength(), 7.0);
    EXPECT_TRUE(w.isNormalized());

    expectVector(Vector3::fromLocation3(Location3(0, -3, 4)), 0, -0.6, 0.8, 5, true);

    const Vector3 raw = rawVector(0, 5, 0);
    expectVector(raw.unitVector(), 0, 1, 0, 1, true);
    EXPECT_FALSE(raw.isNormalized()); // the const form works on a copy
    Vector3 other = rawVector(0, 5, 0);
    // Unlike unitVector above, getUnit normalises the object it is called on. The returned vector
    // has length 1, while the object keeps its own length of 5 beside the new unit direction.
    expectVector(other.getUnit(), 0, 1, 0, 1, true);
    expectVector(other, 0, 1, 0, 5, true);
}

TEST(Vector3Test, FromAHorizontalVectorAndARise)
{
    struct Case {
        const char* name;
        Vector2 horizontal;
        double rise;
        Location3 value;
        bool normalized;
    };
    // A run of 0.000005 is dropped in favour of a purely vertical vector, and a rise of 0.0000005
    // in favour of a flat one; both results come out normalised. When neither is negligible the
    // vector stays unnormalised.
    const Case cases[] = {
        {"zero run, falling", Vector2(), -3, {0, 0, -3}, true},
        {"tiny run, rising", Vector2(1, 0, 0.000005), 2, {0, 0, 2}, true},
        {"flat", Vector2(0, 1, 4), 0.0000005, {0, 4, 0}, true},
        {"sloped", Vector2(1, 0, 4), 3, {4, 0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 v(c.horizontal, c.rise);
        EXPECT_EQ(v.isNormalized(), c.normalized);
        expectPoint(valueOf(v), c.value.x, c.value.y, c.value.z);
    }
    Vector3 down(Vector2(), -3);
    expectVector(down, 0, 0, -1, 3, true);
    Vector3 sloped(Vector2(1, 0, 4), 3);
    // The horizontal direction and length are kept and the rise is divided by the run: dz = 3 / 4
    // = 0.75 with length 4. The direction is thus longer than 1, and the true length of 5 appears
    // once getLength has normalised.
    expectVector(sloped, 1, 0, 0.75, 4, false);
    EXPECT_DOUBLE_EQ(sloped.getLength(), 5.0);
}

TEST(Vector3Test, HorizontalPart)
{
    struct Case {
        const char* name;
        Vector3 v;
        double dx, dy, length;
    };
    Vector3 turned = normalizedVector(2, 0, 0);
    // Direction and length both change sign, so the value is still (2, 0, 0). The "negative
    // length" row below therefore expects the direction (1, 0) with a positive length of 2.
    turned.negateAll(); // direction (-1, 0, 0), length -2
    // A vertical or zero vector has no horizontal direction; the expected answer is then (1, 0)
    // with length 0, so callers still get a unit direction. In the sloped case (6, 0, 8) is stored
    // as (0.6, 0, 0.8) times 10, and the horizontal length is 6, not 0.6 or 10.
    const Case cases[] = {
        {"vertical, normalised", normalizedVector(0, 0, 5), 1, 0, 0},
        {"vertical, unnormalised", rawVector(0, 0, -5), 1, 0, 0},
        {"zero", Vector3(), 1, 0, 0},
        {"flat, normalised", normalizedVector(3, 4, 0), 0.6, 0.8, 5},
        {"flat, unnormalised", rawVector(3, 4, 0), 0.6, 0.8, 5},
        {"sloped", normalizedVector(6, 0, 8), 1, 0, 6},
        {"negative length", turned, 1, 0, 2},
        {"short, unnormalised", rawVector(0, -0.001, 0), 0, -1, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 h = c.v.toVector2();
        EXPECT_NEAR(h.dx, c.dx, 1e-12);
        EXPECT_NEAR(h.dy, c.dy, 1e-12);
        EXPECT_NEAR(h.length, c.length, 1e-12);
    }
}

TEST(Vector3Test, HorizontalPartDoesNotDependOnTheNormalisedState)
{
    // Horizontal parts around the vertical threshold, in both states.
    const Location3 values[] = {{0.001, 0, 0}, {0.0031, 0, 1}, {0.0032, 0, 1}, {0, 2e-4, 100}, {5, 5, 0.1}};
    for (const Location3& value : values) {
        // The same value is held in two ways: (0.001, 0, 0) has dx = 0.001 in raw form but dx = 1
        // when normalised. A threshold applied to the stored direction without regard to length
        // and state would judge the two differently.
        const Vector3 raw = rawVector(value.x, value.y, value.z);
        const Vector3 unit = Vector3::fromLocation3(value);
        const Vector2 a = raw.toVector2();
        const Vector2 b = unit.toVector2();
        EXPECT_NEAR(a.dx, b.dx, 1e-9) << value.x << " " << value.z;
        EXPECT_NEAR(a.dy, b.dy, 1e-9);
        EXPECT_NEAR(a.length, b.length, 1e-9);
    }
}

TEST(Vector3Test, ScalingAndNegation)
{
    struct Case {
        double factor;
        Location3 direction;
        double length;
    };
    // A negative factor turns the direction and leaves the length positive: -2 gives (0, -1, 0)
    // with length 10. Zero is expected to turn the direction as well, with length 0, so the sign
    // of the direction says nothing about the original after scaling by 0.
    const Case cases[] = {
        {2, {0, 1, 0}, 10}, {-2, {0, -1, 0}, 10}, {0, {0, -1, 0}, 0}, {0.5, {0, 1, 0}, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        expectVector(normalizedVector(0, 5, 0) * c.factor, c.direction.x, c.direction.y, c.direction.z, c.length, true);
        // An unnormalised vector is normalised first, so the flag tells the truth.
        expectVector(rawVector(0, 5, 0) * c.factor, c.direction.x, c.direction.y, c.direction.z, c.length, true);
    }

    expectVector(-normalizedVector(3, 0, 4), -0.6, 0, -0.8, 5, true);
    expectVector(-rawVector(3, 0, 4), -0.6, 0, -0.8, 5, true);

    Vector3 v = normalizedVector(3, 0, 4);
    // In contrast to unary minus, which reverses the vector, negateAll flips both direction and
    // length. The two signs cancel: -0.6 * -5 = 3 and -0.8 * -5 = 4.
    v.negateAll();
    expectVector(v, -0.6, 0, -0.8, -5, true);
    expectPoint(valueOf(v), 3, 0, 4);
}

TEST(Vector3Test, SumsAndDifferencesAreUnnormalised)
{
    const Vector3 a = normalizedVector(2, 0, 0);
    const Vector3 b = rawVector(0, 3, 4);
    // The operands are added by value whatever their state. a is stored as (1, 0, 0) times 2, so
    // adding bare directions would give 1 in x instead of 2.
    expectVector(a + b, 2, 3, 4, 1, false);
    expectVector(a - b, 2, -3, -4, 1, false);
}

TEST(Vector3Test, ProductsAndParts)
{
    Vector3 a = rawVector(2, 0, 0);
    Vector3 b = rawVector(1, 1, 0);
    // The lengths must not enter the product: the unit directions give sqrt(0.5), the raw
    // components would give 2. Both operands are normalised in place as a side effect, including
    // the one passed as an argument.
    EXPECT_NEAR(a.dotDirections(b), std::sqrt(0.5), 1e-15);
    EXPECT_TRUE(a.isNormalized());
    EXPECT_TRUE(b.isNormalized());

    Vector3 axis = rawVector(0, 0, 3);
    // The step between the points is (3, 4, 5) and its part along the unit axis is 5; using the
    // raw axis (0, 0, 3) would give 15.
    EXPECT_DOUBLE_EQ(axis.componentAlong(Location3(1, 1, 1), Location3(4, 5, 6)), 5.0);
    // The points are passed in the opposite order to componentAlong: the end comes first and the
    // start second. (4, 5, 6) - (1, 1, 1) without its z part is (3, 4, 0); swapping them would
    // give (-3, -4, 0).
    expectVector(axis.perpendicularPart(Location3(4, 5, 6), Location3(1, 1, 1)), 3, 4, 0, 1, false);

    const Vector3 r = rawVector(3, 4, 5).rejectFrom(rawVector(0, 0, 9));
    EXPECT_FALSE(r.isNormalized());
    expectPoint(valueOf(r), 3, 4, 0);
    expectPoint(valueOf(normalizedVector(3, 4, 5).rejectFrom(rawVector(0, 0, 9))), 3, 4, 0);

    expectVector(normalizedVector(2, 0, 0).cross(normalizedVector(0, 3, 0)), 0, 0, 1, 6, true);
    expectVector(rawVector(2, 0, 0).cross(rawVector(0, 3, 0)), 0, 0, 1, 6, true);
    // Parallel operands give a zero direction and length 0, yet the flag is set. That differs from
    // normalize() on a zero direction, which leaves the flag clear, so a set flag does not
    // guarantee a unit direction.
    expectVector(normalizedVector(2, 0, 0).cross(normalizedVector(-5, 0, 0)), 0, 0, 0, 0, true, 0);
}

TEST(Vector3Test, RotationAboutAnAxis)
{
    Vector3 v = normalizedVector(2, 0, 1);
    // The axis is given raw with length 5 to show that its length does not scale the result.
    // Rotating a vector also keeps its state, as the check on the raw vector below confirms.
    v.rotateAbout(rawVector(0, 0, 5), kGeometry3Pi / 2);
    expectPoint(valueOf(v), 0, 2, 1);

    Vector3 raw = rawVector(2, 0, 1);
    raw.rotateAbout(normalizedVector(0, 0, 1), kGeometry3Pi);
    expectPoint(valueOf(raw), -2, 0, 1);
    EXPECT_FALSE(raw.isNormalized());

    Vector3 still = normalizedVector(2, 0, 1);
    still.rotateAbout(Vector3(), kGeometry3Pi / 2);
    expectPoint(valueOf(still), 2, 0, 1);
}

TEST(Vector3Test, StreamFormsRoundTripByteForByte)
{
    // Combines a negative length with an unusual flag byte, so a reader that tidied either of them
    // up would no longer give the same bytes.
    Vector3 odd = normalizedVector(0.1, -0.2, 0.3);
    odd.negateAll();
    odd.normalized = 2; // the flag byte is kept as stored
    const Vector3 values[] = {Vector3(), rawVector(1, 2, 3), normalizedVector(1e-300, 0, 1), odd};
    for (const Vector3& v : values) {
        const std::vector<uint8_t> bytes = bytesWritten(v);
        // Four doubles of 8 bytes and one flag byte make 33, with no padding in between.
        ASSERT_EQ(bytes.size(), 33u);
        memoryBufferIOStream in(bytes);
        Vector3 read;
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(bytesWritten(read), bytes);
    }

    std::vector<uint8_t> expected;
    appendDouble(expected, 0.6);
    appendDouble(expected, 0.0);
    appendDouble(expected, 0.8);
    appendDouble(expected, 5.0);
    expected.push_back(1);
    EXPECT_EQ(bytesWritten(normalizedVector(3, 0, 4)), expected);
}

TEST(Vector3Test, OldStreamFormsHoldFloats)
{
    struct Case {
        int32_t version;
        int padding;
    };
    // The rows sit on the edges of the version ranges: the last version before doubles, the first
    // without padding, and the one just before it, where 4 bytes precede the floats. Shifting
    // either boundary constant's comparison by one would make a row read wrongly.
    const Case cases[] = {{kVersion3DDoubles - 1, 0}, {kVersionGeometryUnpadded, 0}, {kVersionGeometryUnpadded - 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<uint8_t> bytes;
        appendPadding(bytes, c.padding);
        appendFloat(bytes, 0.1f);
        appendFloat(bytes, -0.7f);
        appendFloat(bytes, 0.3f);
        appendFloat(bytes, 12.5f);
        bytes.push_back(1);
        VersionedStream in(bytes, c.version);
        Vector3 v;
        v.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(v.dx, double(0.1f));
        EXPECT_EQ(v.dy, double(-0.7f));
        EXPECT_EQ(v.dz, double(0.3f));
        EXPECT_EQ(v.length, 12.5);
        EXPECT_TRUE(v.isNormalized());
    }
}

// --- BoundingBox -------------------------------------------------------------------

TEST(BoundingBoxTest, ANewBoxIsEmpty)
{
    const BoundingBox box;
    EXPECT_FALSE(box.isValid());
    // The limits start out crossed, minimum at the top of the range and maximum at the bottom, so
    // the first point added replaces both without a special case.
    EXPECT_EQ(box.minX, DBL_MAX);
    EXPECT_EQ(box.maxZ, -DBL_MAX);

    // Moving an empty box leaves it empty.
    BoundingBox moved;
    // Adding or subtracting small amounts to DBL_MAX rounds back to DBL_MAX, so ordinary
    // arithmetic on the starting limits leaves them crossed.
    moved.translate(Location3(100, -5, 3));
    moved.inflate(2);
    EXPECT_FALSE(moved.isValid());
}

TEST(BoundingBoxTest, ValidityFollowsTheKind)
{
    BoundingBox allAxes(BoundingBox::kAllAxes);
    allAxes.extendXY(Location2(1, 2));
    allAxes.extendXY(Location2(-1, 5));
    EXPECT_FALSE(allAxes.isValid()); // z never set
    allAxes.extendPoint(Location3(0, 0, 7));
    EXPECT_TRUE(allAxes.isValid());

    // A box of kind 0 is valid from x and y alone, although its z limits are still the crossed
    // starting values.
    BoundingBox flat(0);
    flat.extendXY(Location2(1, 2));
    EXPECT_TRUE(flat.isValid());
}

TEST(BoundingBoxTest, ExtendingTakesTheUnion)
{
    BoundingBox a;
    a.extendPoint(Location3(1, 2, 3));
    a.extendPoint(Location3(-1, 5, 0));
    BoundingBox b;
    b.extendPoint(Location3(4, 0, 1));

    BoundingBox all;
    for (const Location3& p : {Location3(1, 2, 3), Location3(-1, 5, 0), Location3(4, 0, 1)}) {
        all.extendPoint(p);
    }
    BoundingBox both = a;
    both.extendBox(b);
    EXPECT_TRUE(both == all);
    EXPECT_EQ(both.minX, -1);
    EXPECT_EQ(both.maxX, 4);
    EXPECT_EQ(both.minY, 0);
    EXPECT_EQ(both.maxY, 5);
    EXPECT_EQ(both.minZ, 0);
    EXPECT_EQ(both.maxZ, 3);

    // Every point extended by lies within the union.
    for (const Location3& p : {Location3(1, 2, 3), Location3(-1, 5, 0), Location3(4, 0, 1)}) {
        EXPECT_TRUE(p.x >= both.minX && p.x <= both.maxX && p.y >= both.minY && p.y <= both.maxY &&
                    p.z >= both.minZ && p.z <= both.maxZ);
    }

    // An empty box adds nothing.
    BoundingBox unchanged = a;
    // The crossed limits of an empty box lose every minimum and maximum comparison, so the union
    // needs no check for emptiness.
    unchanged.extendBox(BoundingBox());
    EXPECT_TRUE(unchanged == a);

    BoundingBox segment(0);
    // The segment runs from larger to smaller x, so the limits have to come from comparing the
    // ends and not from taking start as minimum and end as maximum. z keeps its starting value.
    segment.extendSegment(pvector(Location2(3, -1), Location2(-2, 4)));
    EXPECT_EQ(segment.minX, -2);
    EXPECT_EQ(segment.maxX, 3);
    EXPECT_EQ(segment.minY, -1);
    EXPECT_EQ(segment.maxY, 4);
    EXPECT_EQ(segment.minZ, DBL_MAX);
}

TEST(BoundingBoxTest, InflateAndTranslate)
{
    BoundingBox box;
    box.extendPoint(Location3(0, 0, 0));
    box.extendPoint(Location3(2, 3, 4));
    // The margin applies to each side, so the width in x grows from 2 to 4. With the shift that
    // follows, x runs from 0 - 1 + 10 = 9 to 2 + 1 + 10 = 13.
    box.inflate(1);
    box.translate(Location3(10, 20, 30));
    EXPECT_EQ(box.minX, 9);
    EXPECT_EQ(box.maxX, 13);
    EXPECT_EQ(box.minY, 19);
    EXPECT_EQ(box.maxY, 24);
    EXPECT_EQ(box.minZ, 29);
    EXPECT_EQ(box.maxZ, 35);
}

TEST(BoundingBoxTest, OverlapInXAndY)
{
    auto box = [](double x0, double y0, double x1, double y1) {
        BoundingBox b(0);
        b.extendXY(Location2(x0, y0));
        b.extendXY(Location2(x1, y1));
        return b;
    };
    const BoundingBox base = box(0, 0, 10, 10);
    struct Case {
        const char* name;
        BoundingBox other;
        bool expected;
    };
    // Boxes that share just a corner count as overlapping. The two "apart" rows each overlap fully
    // in the other axis, so each one exercises a single axis test, and the loop asks both ways
    // round to check symmetry.
    const Case cases[] = {
        {"apart in x", box(11, 0, 12, 10), false},
        {"apart in y", box(0, -5, 10, -0.5), false},
        {"touching", box(10, 10, 20, 20), true},
        {"crossing", box(5, -5, 15, 5), true},
        {"contained", box(2, 2, 3, 3), true},
        {"containing", box(-1, -1, 11, 11), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.overlapsXY(c.other), c.expected) << c.name;
        EXPECT_EQ(c.other.overlapsXY(base), c.expected) << c.name;
    }
}

TEST(BoundingBoxTest, EqualityAndCorners)
{
    BoundingBox a(BoundingBox::kAllAxes, 1, 2);
    a.extendPoint(Location3(0, 0, 0));
    a.extendPoint(Location3(1, 2, 3));
    BoundingBox b(BoundingBox::kAllAxes, 7, 8);
    b.extendBox(a);
    EXPECT_TRUE(a == b); // the owner's flags take no part
    EXPECT_EQ(a.getFlag1(), 1);
    b.setFlag2(9);
    EXPECT_EQ(b.flag2, 9);
    // The extents are the same as those of a; the kind alone makes the two unequal.
    BoundingBox otherKind(0);
    otherKind.extendBox(a);
    EXPECT_FALSE(a == otherKind);

    const auto corners = a.getCorners();
    // The corner index works as three bits: bit 0 selects the larger x, bit 1 the larger y and bit
    // 2 the larger z. Index 5, for example, has bits 0 and 2 set and gives (1, 0, 3).
    const Location3 expected[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
    for (size_t i = 0; i < 8; ++i) {
        expectPoint(corners[i], expected[i].x, expected[i].y, expected[i].z, 0);
    }
}

// --- PointOnSurface and failed checks -------------------------------------------------

namespace {
// A plane lifted to z = 1 with the parameters stretched by 2 and 3.
class StretchedPlane : public ParametricSurface {
public:
    // Different factors for the two parameters make swapped coordinates show up: (1, 2) maps to
    // (2, 6, 1). parametersOf undoes this for points on the plane and ignores z.
    Location3 evaluate(const Location2& uv) const override { return {2 * uv.x, 3 * uv.y, 1}; }
    Location2 parametersOf(const Location3& p) const override { return {p.x / 2, p.y / 3}; }
};

// Turns a thrown runtime_error into its text so that tests can compare strings, with a fixed
// phrase when nothing is thrown. Exceptions of other types pass through and fail the test.
std::string failureText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no failure";
}
} // namespace

TEST(PointOnSurfaceTest, DerivesTheMissingLocationThroughTheSurface)
{
    const auto surface = std::make_shared<StretchedPlane>();
    const PointOnSurface fromParameters(surface, Location2(1, 2));
    expectPoint(fromParameters.get3DLocation(), 2, 6, 1, 0);
    const PointOnSurface from3D(surface, Location3(4, 9, 1));
    EXPECT_EQ(from3D.getParametricLocation(), Location2(2, 3));

    EXPECT_EQ(fromParameters.getSurface(), from3D.getSurface());
    // A second surface of the same type still has to compare unequal: what counts is the shared
    // instance and not its class or shape.
    const PointOnSurface elsewhere(std::make_shared<StretchedPlane>(), Location2());
    EXPECT_NE(fromParameters.getSurface(), elsewhere.getSurface());
}

TEST(PointOnSurfaceTest, MissingMembersThrowNamingTheMember)
{
    const auto surface = std::make_shared<StretchedPlane>();
    struct Case {
        const char* name;
        std::function<void()> action;
        std::string member;
    };
    // Each getter computes its result from the other member through the surface, so it fails when
    // that other member is absent, even if the point was built from the very kind of location
    // being asked for. Without a surface, the surface is the member named.
    const Case cases[] = {
        {"3D location without parameters", [&] { PointOnSurface(surface, Location3(1, 1, 1)).get3DLocation(); },
         "mParametric"},
        {"parameters without a 3D location", [&] { PointOnSurface(surface, Location2(1, 1)).getParametricLocation(); },
         "m3DLoc"},
        {"no surface", [] { PointOnSurface().get3DLocation(); }, "mSurface"},
        {"surface of nothing", [] { PointOnSurface().getSurface(); }, "mSurface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = failureText(c.action);
        // rfind with position 0 can match only at the start, so this is a prefix test. The line
        // number after the prefix is left open, which lets PointOnSurface.cpp change without
        // breaking the test.
        EXPECT_EQ(text.rfind("Expression '" + c.member + "' failed in 'PointOnSurface.cpp', line: ", 0), 0u) << text;
    }
}

TEST(ExpressionFailedTest, FormatsTheExpressionPlaceAndMessage)
{
    EXPECT_EQ(failureText([] { throwExpressionFailed("p != NULL", "Model.cpp", 42); }),
              "Expression 'p != NULL' failed in 'Model.cpp', line: 42");
    EXPECT_EQ(failureText([] { throwExpressionFailed("p != NULL", "Model.cpp", 42, "no plan"); }),
              "no plan\nExpression 'p != NULL' failed in 'Model.cpp', line: 42");

    int value = 1;
    const int* present = &value;
    const int* absent = nullptr;
    EXPECT_EQ(failureText([&] { CHECK_NOT_NULL(present); }), "no failure");
    // Calling the function directly lets the test choose the expression, file and line, so the
    // whole text can be compared. The optional message goes on a line of its own ahead of the
    // standard one.
    EXPECT_EQ(failureText([&] { checkNotNull(absent, "absent", "File.cpp", 7, "missing"); }),
              "missing\nExpression 'absent' failed in 'File.cpp', line: 7");
}
