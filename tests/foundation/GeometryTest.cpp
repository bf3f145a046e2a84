// The plan geometry values (points, vectors, segments), the relative
// comparison of doubles and the reduction of angles in degrees.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "wall/wallDefaultDistance.h"
#include "common/ReportWatch.h"

using testing_support::ReportWatch;

namespace {

constexpr double kEps = 2.220446049250313e-16;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The x and y of a unit vector at 45 degrees, since 0.5 + 0.5 = 1.
const double kHalfRoot2 = std::sqrt(0.5);

// Reads the stored fields as they are, without normalising, so a wrong direction cannot hide
// behind a right length. A tolerance of 0 demands equal values, yet 0.0 and -0.0 still pass
// because their difference is 0. A NaN field fails at any tolerance.
void expectVectorInGeometry(const Vector2& v, double dx, double dy, double length, double tolerance = 1e-12)
{
    EXPECT_NEAR(v.dx, dx, tolerance);
    EXPECT_NEAR(v.dy, dy, tolerance);
    EXPECT_NEAR(v.length, length, tolerance);
}

// Works like the vector check: tolerance 0 is for coordinates that must be copied unchanged, the
// default for computed ones.
void expectPointInGeometry(const Location2& p, double x, double y, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

// The segment from (x1, y1) to (x2, y2).
pvector segment(double x1, double y1, double x2, double y2) { return pvector(Location2(x1, y1), Location2(x2, y2)); }


// Little-endian bytes of doubles, as the stream forms store them.
void appendDoubleInGeometry(std::vector<uint8_t>& bytes, double value)
{
    // Shifting the bit pattern, instead of copying memory, puts the lowest byte first whatever the
    // byte order of the machine running the test.
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
}

// Gives 8 bytes per value with nothing between them, in the order listed. Any padding a layout
// needs has to be added by the caller.
std::vector<uint8_t> bytesOf(std::initializer_list<double> values)
{
    std::vector<uint8_t> bytes;
    for (double v : values) {
        appendDoubleInGeometry(bytes, v);
    }
    return bytes;
}

// A stream of the given bytes read as the given version.
class GeometryVersionedStream : public memoryBufferIOStream {
public:
    GeometryVersionedStream(std::vector<uint8_t> bytes, int32_t version) : memoryBufferIOStream(std::move(bytes))
    {
        // The version must be set before anything is read, because the read methods choose the
        // layout, and so the padding to skip, from it.
        setVersion(version);
    }
};

// Stricter than == for zeros, since 0.0 and -0.0 differ here, and looser for NaN, since a NaN
// matches another with the same bits.
bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

} // namespace

// --- nearlyEqual -------------------------------------------------------------

TEST(NearlyEqualTest, ComparesWithinUlpsOfTheLargerMagnitude)
{
    struct Case {
        double a, b, factor;
        bool expected;
    };
    // The allowed difference grows with the larger magnitude and with factor. At 1e10 a relative
    // difference of 50 epsilon passes with factor 100 and one of 200 epsilon fails. Opposite signs
    // and NaN never pass here, even with factor 1000.
    const Case cases[] = {
        {0.0, 1e-17, 1, true},                  // both below epsilon
        {0.0, 1e-15, 1, false},                 // one is not negligible
        {0.0, 1e-15, 100, true},                // but it is below 100 epsilon
        {1.0, 1.0 + 2 * kEps, 1, false},        // two ulps apart
        {1.0, 1.0 + kEps, 1, true},             // one ulp apart
        {1.0, 1.0 + 2 * kEps, 100, true},
        {1e10, 1e10 * (1 + 50 * kEps), 100, true},
        {1e10, 1e10 * (1 + 200 * kEps), 100, false},
        {-3.5, -3.5, 1, true},
        {-1.0, 1.0, 1000, false},
        {kNaN, kNaN, 1000, false},
        {kNaN, 1.0, 1000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearlyEqual(c.a, c.b, c.factor), c.expected) << c.a << " vs " << c.b << " factor " << c.factor;
        // The result must not depend on the order of the arguments, so every row is also run the
        // other way round.
        EXPECT_EQ(nearlyEqual(c.b, c.a, c.factor), c.expected) << "swapped";
    }
}

// --- normalizeAngleDegrees -----------------------------------------------------

namespace {
// The plain reduction by repeated turns, which the fast form must match for
// every ordinary angle (it never finishes for huge or infinite ones).
double reduceByTurns(double a)
{
    // -0.0 is not less than 0.0, so it skips both loops and comes back as -0.0. The function under
    // test has to return that same bit pattern.
    while (a < 0.0) {
        a += 360.0;
    }
    // This loop must follow the first one. -1e-20 + 360.0 rounds to exactly 360.0, which lies
    // outside the range, and only this second pass brings it down to 0.
    while (a >= 360.0) {
        a -= 360.0;
    }
    return a;
}
} // namespace

TEST(NormalizeAngleTest, MatchesReductionByWholeTurnsBitForBit)
{
    // The list holds both zeros, whole turns, values just below 0 and 360, and the smallest
    // negative double. The largest, about 3.0e7, costs the reference some 83000 subtractions, so
    // far larger values do not belong here.
    const double angles[] = {0.0,    -0.0,     45.0,      359.99999999999994, 360.0,     720.0,   720.5,
                             1e6 + 0.3, 123456.789, -1e-20, -1e-14,           -1e-300,   -45.0,   -360.0,
                             -720.1, -359.999, -1e6 - 0.7, -4.9e-324,         7200.25,   -7200.25, 3.0e7 + 0.1};
    for (double a : angles) {
        const double expected = reduceByTurns(a);
        const double got = normalizeAngleDegrees(a);
        // Comparing bits instead of using a tolerance also catches a zero of the wrong sign and an
        // error in the last place.
        EXPECT_TRUE(sameBits(got, expected)) << a << ": " << got << " instead of " << expected;
        EXPECT_GE(got, 0.0);
        EXPECT_LT(got, 360.0);
    }
}

TEST(NormalizeAngleTest, KnownValues)
{
    struct Case {
        double angle, expected;
    };
    const Case cases[] = {
        {-45.0, 315.0}, {720.5, 0.5}, {-360.0, 0.0}, {-720.0, 0.0}, {1080.0, 0.0},
        {-1e-20, 0.0},  // rounds up to a whole turn, which is 0
        {-90.0, 270.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizeAngleDegrees(c.angle), c.expected) << c.angle;
    }
    // EXPECT_EQ in the loop above accepts -0.0 as 0.0, so the sign of the zero needs a check of
    // its own.
    EXPECT_FALSE(std::signbit(normalizeAngleDegrees(-360.0)));
}

TEST(NormalizeAngleTest, HugeAnglesFinishWithTheExactRemainder)
{
    // Whole numbers beyond 2^53 are exact doubles, so the remainder can be
    // checked in integers.
    const uint64_t magnitudes[] = {uint64_t(1) << 56, uint64_t(1) << 60, (uint64_t(1) << 62) + (uint64_t(1) << 20),
                                   uint64_t(45) << 58};
    // The first three values have few set bits and the last is 45 * 2^58, a multiple of 360, which
    // exercises the zero remainder. For 2^60 the remainder is 136, so the positive angle gives 136
    // and the negative one 360 - 136 = 224.
    for (uint64_t m : magnitudes) {
        const double value = static_cast<double>(m);
        // Guards the test itself: if a newly added magnitude did not fit a double exactly, the
        // integer remainder would describe a different angle.
        ASSERT_EQ(static_cast<uint64_t>(value), m);
        const uint64_t r = m % 360;
        EXPECT_EQ(normalizeAngleDegrees(value), static_cast<double>(r)) << m;
        // A zero remainder is handled separately because 360 - 0 would give 360, which is outside
        // the result range.
        EXPECT_EQ(normalizeAngleDegrees(-value), r == 0 ? 0.0 : static_cast<double>(360 - r)) << m;
    }
    // These values do not fit a 64-bit integer, so only the range of the result is checked, not
    // the remainder.
    for (double value : {1e300, -1e300, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        const double got = normalizeAngleDegrees(value);
        EXPECT_GE(got, 0.0) << value;
        EXPECT_LT(got, 360.0) << value;
    }
}

TEST(NormalizeAngleTest, NaNStaysNaNAndInfinitiesGiveNaN)
{
    // NaN fails every ordered comparison, so range checks like those above could not describe this
    // result; it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(normalizeAngleDegrees(kNaN)));
    EXPECT_TRUE(std::isnan(normalizeAngleDegrees(kInf)));
    EXPECT_TRUE(std::isnan(normalizeAngleDegrees(-kInf)));
}

// --- Vector2 -------------------------------------------------------------------

TEST(Vector2Test, ConstructionKeepsAUnitDirectionAndANonNegativeLength)
{
    // A vector of no length still carries the direction (0, 1). Code that uses the direction
    // therefore gets a unit vector and not the result of dividing by a zero length.
    expectVectorInGeometry(Vector2(), 0, 1, 0, 0);
    expectVectorInGeometry(Vector2(0, 0), 0, 1, 0, 0);
    expectVectorInGeometry(Vector2(-0.0, 0.0), 0, 1, 0, 0);
    expectVectorInGeometry(Vector2(3, 4), 0.6, 0.8, 5);
    expectVectorInGeometry(Vector2(-3, 0), -1, 0, 3, 0);
    // A negative length is turned into a positive one by reversing the direction: (0.6, 0.8) with
    // -5 becomes (-0.6, -0.8) with 5, which is the same displacement.
    expectVectorInGeometry(Vector2(0.6, 0.8, -5), -0.6, -0.8, 5, 0);
    expectVectorInGeometry(Vector2(2.0, 0.0, 3.0), 2, 0, 3, 0); // a given direction is kept as it is
    expectVectorInGeometry(Vector2(Location2(1, 1), Location2(4, 5)), 0.6, 0.8, 5);
    expectVectorInGeometry(Vector2(Location2(2, 7), Location2(2, 7)), 0, 1, 0, 0);
    expectVectorInGeometry(Location2(4, 5) - Location2(1, 1), 0.6, 0.8, 5);
    expectVectorInGeometry(Location2(0, -2).toVector2(), 0, -1, 2, 0);
    expectVectorInGeometry(Location2().toVector2(), 0, 1, 0, 0);
}

TEST(Vector2Test, LengthAndScaling)
{
    Vector2 v(0.6, 0.8, 5);
    // Only the size of the given length is kept; its sign turns the direction, so the old length
    // of 5 plays no part.
    v.setLength(-2);
    expectVectorInGeometry(v, -0.6, -0.8, 2, 0);

    struct Case {
        double factor;
        double dx, dy, length;
    };
    // Starting from (0.6, 0.8) with length 5.
    const Case cases[] = {
        {2.0, 0.6, 0.8, 10.0},
        {0.0, -0.6, -0.8, 0.0}, // 0 reverses the direction
        {-3.0, -0.6, -0.8, 15.0},
    };
    for (const Case& c : cases) {
        // A fresh vector for each row, because scaleBy changes its object. The member and both
        // operator forms must agree exactly, including the reversal at 0.
        Vector2 scaled(0.6, 0.8, 5);
        scaled.scaleBy(c.factor);
        expectVectorInGeometry(scaled, c.dx, c.dy, c.length, 0);
        expectVectorInGeometry(Vector2(0.6, 0.8, 5) * c.factor, c.dx, c.dy, c.length, 0);
        expectVectorInGeometry(c.factor * Vector2(0.6, 0.8, 5), c.dx, c.dy, c.length, 0);
        EXPECT_GE((Vector2(0.6, 0.8, 5) * c.factor).length, 0.0);
    }
    expectVectorInGeometry(Vector2(1, 0, 6) / 4, 1, 0, 1.5, 0);
    // 6 / -2 = -3, and the sign goes into the direction, leaving (-1, 0) with length 3.
    expectVectorInGeometry(Vector2(1, 0, 6) / -2, -1, 0, 3, 0);

    // A stored negative length (only possible by writing the fields) never
    // survives scaling.
    Vector2 broken;
    broken.dx = 1;
    broken.dy = 0;
    broken.length = -2;
    // -2 * 3 = -6 becomes length 6 with the direction reversed. The displacement was (-2, 0) and
    // is now (-6, 0), as it should be for a factor of 3.
    expectVectorInGeometry(broken * 3, -1, 0, 6, 0);
}

TEST(Vector2Test, NegationAndComponentSums)
{
    expectVectorInGeometry(-Vector2(0.6, 0.8, 5), -0.6, -0.8, 5, 0);
    Vector2 broken;
    broken.dx = 1;
    broken.dy = 0;
    broken.length = -2;
    // The broken vector stands for the displacement (-2, 0), so its negation is (2, 0), stored as
    // (1, 0) with length 2. Reversing the direction alone would leave the negative length in
    // place.
    expectVectorInGeometry(-broken, 1, 0, 2, 0);

    const Vector2 v(3, 4);
    // A sum that cancels does not keep the direction of either operand; it takes the (0, 1) of a
    // zero vector.
    expectVectorInGeometry(v + -v, 0, 1, 0, 0);
    expectVectorInGeometry(v - v, 0, 1, 0, 0);
    // Sums work on displacements, not on the stored directions: (3, 0) + (0, 4) = (3, 4), which is
    // stored as (0.6, 0.8) with length 5.
    expectVectorInGeometry(Vector2(1, 0, 3) + Vector2(0, 1, 4), 0.6, 0.8, 5);
    expectVectorInGeometry(Vector2(1, 0, 3) - Vector2(0, 1, 4), 0.6, -0.8, 5);
}

TEST(Vector2Test, AnglesInDegreesLieInZeroTo360)
{
    struct Case {
        double dx, dy, degrees;
    };
    const Case cases[] = {
        {1, 0, 0},     {0, 1, 90},   {-1, 0, 180}, {0, -1, 270}, {kHalfRoot2, -kHalfRoot2, 315},
        {kHalfRoot2, kHalfRoot2, 45}, {-kHalfRoot2, -kHalfRoot2, 225},
    };
    for (const Case& c : cases) {
        const Vector2 v(c.dx, c.dy, 1.0);
        EXPECT_DOUBLE_EQ(v.getAngleDegrees(), c.degrees) << c.dx << ", " << c.dy;
        EXPECT_GE(v.getAngleDegrees(), 0.0);
        // The two forms use different ranges: radians lie above -pi and up to pi, degrees from 0
        // to below 360. South is -pi/2 in one and 270 in the other.
        EXPECT_GT(v.getAngle(), -Vector2::kPi);
        EXPECT_LE(v.getAngle(), Vector2::kPi);
    }
    // West sits on the seam of the radian range and must give +pi, never -pi.
    EXPECT_EQ(Vector2(-1, 0, 1).getAngle(), Vector2::kPi);
}

TEST(Vector2Test, SettingAngles)
{
    struct Case {
        double degrees, dx, dy;
    };
    // 2^60 degrees is 136 more than a whole number of turns.
    const Case cases[] = {{0, 1, 0},    {90, 0, 1}, {-90, 0, -1}, {450, 0, 1}, {-675, kHalfRoot2, kHalfRoot2},
                          {std::ldexp(1.0, 60), std::cos(136 * Vector2::kPi / 180), std::sin(136 * Vector2::kPi / 180)}};
    // Angles outside one turn are reduced first: 450 gives 90, and -675 + 720 gives 45. The length
    // of 7 must survive each change of direction.
    for (const Case& c : cases) {
        Vector2 v(1, 0, 7);
        v.setAngleDegrees(c.degrees);
        expectVectorInGeometry(v, c.dx, c.dy, 7);
    }
    Vector2 v(1, 0, 2);
    v.setAngle(Vector2::kPi / 2);
    expectVectorInGeometry(v, 0, 1, 2);

    // A stored negative length is made positive and turns the direction round.
    Vector2 broken;
    // The direction is still the default (0, 1) here. Setting 0 degrees gives (1, 0), and the
    // length of -3 then reverses it to (-1, 0) with length 3.
    broken.length = -3;
    broken.setAngleDegrees(0);
    expectVectorInGeometry(broken, -1, 0, 3);
}

TEST(Vector2Test, RotationAndMirroring)
{
    Vector2 v(1, 0, 2);
    v.rotate(Vector2::kPi / 2);
    expectVectorInGeometry(v, 0, 1, 2);
    // Rotation adds to the current angle, positive being counterclockwise: 90 - 45 leaves 45
    // degrees. The vector is carried over from the step above, so these steps depend on their
    // order.
    v.rotate(-Vector2::kPi / 4);
    expectVectorInGeometry(v, kHalfRoot2, kHalfRoot2, 2);

    struct Case {
        Vector2 direction, axis;
        double dx, dy;
    };
    const Case cases[] = {
        {Vector2(1, 0, 1), Vector2(0, 1, 1), -1, 0},                 // about the y axis
        {Vector2(1, 0, 1), Vector2(1, 0, 1), 1, 0},                  // along the axis
        {Vector2(1, 0, 1), Vector2(kHalfRoot2, kHalfRoot2, 1), 0, 1}, // about the diagonal
        {Vector2(0.6, 0.8, 1), Vector2(-1, 0, 1), 0.6, -0.8},        // the sense of the axis does not matter
    };
    for (const Case& c : cases) {
        // mirrorAbout changes its object, so the const row is copied first.
        Vector2 m = c.direction;
        m.mirrorAbout(c.axis);
        expectVectorInGeometry(m, c.dx, c.dy, 1);
    }
}

TEST(Vector2Test, DirectionComparisons)
{
    // The lengths differ widely on purpose: a comparison that let them in would miss the expected
    // values or the small tolerances below.
    const Vector2 east(1, 0, 10);
    const Vector2 west(-1, 0, 0.5);
    const Vector2 north(0, 1, 3);
    const Vector2 south(0, -1, 3);
    const Vector2 northEast(kHalfRoot2, kHalfRoot2, 100);

    EXPECT_DOUBLE_EQ(east.dot(northEast), kHalfRoot2); // lengths take no part
    EXPECT_DOUBLE_EQ(east.cross(north), 1.0);
    EXPECT_DOUBLE_EQ(north.cross(east), -1.0);
    // The tangent has no finite value at a right angle, and 0 is returned instead. A result of 0
    // therefore does not prove that two directions are parallel; isPerpendicularTo tells the cases
    // apart.
    EXPECT_EQ(east.tanAngleTo(north), 0.0); // perpendicular: no division by zero
    // The sign follows the turn from the object to the argument: counterclockwise from east to
    // north-east gives +1, the way back -1.
    EXPECT_NEAR(east.tanAngleTo(northEast), 1.0, 1e-15);
    EXPECT_NEAR(northEast.tanAngleTo(east), -1.0, 1e-15);

    // Parallel accepts both senses of a line, so east and west pass here while isSameDirection
    // below refuses them.
    EXPECT_TRUE(east.isParallelTo(west, 1e-6));
    EXPECT_TRUE(east.isParallelTo(east, 1e-6));
    EXPECT_FALSE(east.isParallelTo(northEast, 1e-6));
    // The direction is off by about 0.001, which is inside the tolerance of 0.01.
    EXPECT_TRUE(east.isParallelTo(Vector2(1, 0.001), 0.01));
    EXPECT_FALSE(east.isSameDirection(west, 1e-6));
    EXPECT_TRUE(east.isSameDirection(Vector2(5, 0), 1e-6));

    EXPECT_TRUE(east.isPerpendicularTo(north, 1e-6));
    EXPECT_TRUE(east.isPerpendicularTo(south, 1e-6));
    EXPECT_FALSE(east.isPerpendicularTo(west, 1e-6));
    EXPECT_FALSE(east.isPerpendicularTo(northEast, 1e-6));
    EXPECT_TRUE(east.isPerpendicularTo(Vector2(0.001, 1), 0.01));
}

TEST(Vector2Test, ProjectionKeepsTheLineAndAPositiveLength)
{
    const Vector2 east(1, 0, 1);
    // The object gives the line and the argument is what gets projected: (3, 4) on the x axis
    // leaves 3.
    expectVectorInGeometry(east.projectionOf(Vector2(3, 4)), 1, 0, 3);
    // The component along east is -3. It is stored as length 3 with the direction reversed, in
    // keeping with the rule that lengths are not negative.
    expectVectorInGeometry(east.projectionOf(Vector2(-3, 4)), -1, 0, 3);
    // Nothing is left along the line, yet the result keeps the object's direction instead of the
    // default (0, 1), so it can still serve as an axis.
    expectVectorInGeometry(east.projectionOf(Vector2(0, 4)), 1, 0, 0);
}

// --- Location2 -----------------------------------------------------------------

TEST(Location2Test, MeasuresAndMoves)
{
    const Location2 a(1, 2);
    const Location2 b(4, 6);
    EXPECT_EQ(a.distanceTo(b), 5.0);
    EXPECT_EQ(a.distanceTo(a), 0.0);
    EXPECT_EQ(a.midpoint(b), Location2(2.5, 4));
    EXPECT_TRUE(a == Location2(1, 2));
    // Equality is exact. Near 2 the spacing is 2 * kEps, so this point is only two steps away and
    // already differs.
    EXPECT_FALSE(a == Location2(1, 2 + 4 * kEps));
    // One step at 2 is 2 * kEps, exactly the relative reach of factor 1. The 8 * kEps below is
    // four steps, too many for factor 1 but well inside factor 100.
    EXPECT_TRUE(a.isClose(Location2(1, 2 + 2 * kEps), 1));
    EXPECT_FALSE(a.isClose(Location2(1, 2 + 8 * kEps), 1));
    EXPECT_TRUE(a.isClose(Location2(1, 2 + 8 * kEps), 100));

    Location2 p = a;
    p.offsetBy(-1, 0.5);
    EXPECT_EQ(p, Location2(0, 2.5));
    p.setX(7);
    p.setY(-1);
    EXPECT_EQ(p, Location2(7, -1));
    p += Vector2(0.6, 0.8, 5);
    expectPointInGeometry(p, 10, 3);
    p -= Vector2(0.6, 0.8, 5);
    expectPointInGeometry(p, 7, -1);
    expectPointInGeometry(a + Vector2(0, 1, 2), 1, 4);
    expectPointInGeometry(a - Vector2(0, 1, 2), 1, 0);
    // The object is the centre and the argument is the point being reflected: 2 * (1, 2) - (4, 6)
    // = (-2, -2).
    EXPECT_EQ(a.reflectPoint(b), Location2(-2, -2));
}

TEST(Location2Test, ScalesAboutACentre)
{
    struct Case {
        double sx, sy, x, y;
    };
    // (3, 5) scaled about (1, 1).
    const Case cases[] = {{2, 3, 5, 13}, {2, 0, 5, 9}, {-1, 0, -1, -3}, {0.5, 1, 2, 5}};
    // A y factor of 0 means that the x factor is used for both axes, not that y collapses. With
    // (2, 0) the point (3, 5) goes to 1 + 2 * 2 = 5 and 1 + 4 * 2 = 9.
    for (const Case& c : cases) {
        Location2 p(3, 5);
        p.scaleAbout(Location2(1, 1), c.sx, c.sy);
        EXPECT_EQ(p, Location2(c.x, c.y)) << c.sx << ", " << c.sy;
    }
}

TEST(Location2Test, SidesAndMirrorsAgainstASegment)
{
    const pvector east = segment(0, 0, 10, 0);
    const pvector diagonal = segment(0, 0, 1, 1);
    EXPECT_TRUE(Location2(5, -1).isRightOf(east));
    EXPECT_FALSE(Location2(5, 1).isRightOf(east));
    EXPECT_FALSE(Location2(20, 0).isRightOf(east)); // on the line is not right of it
    EXPECT_TRUE(Location2(1, 0).isRightOf(diagonal));
    // Right is judged by the sense of the segment, so reversing it puts the same point on the
    // left.
    EXPECT_FALSE(Location2(1, 0).isRightOf(diagonal.getReversed()));

    Location2 p(3, 2);
    p.mirrorAcross(east);
    expectPointInGeometry(p, 3, -2);
    p = Location2(3, 0);
    p.mirrorAcross(diagonal);
    expectPointInGeometry(p, 0, 3);
    p = Location2(-4, 7);
    p.mirrorAcross(segment(0, 5, 1, 5)); // a line that misses the origin
    // The distance is taken from the line y = 5 and not from the origin: 7 is 2 above it, so the
    // mirrored point is 2 below, at 3.
    expectPointInGeometry(p, -4, 3);
}

TEST(Location2Test, RectanglesIncludeTheirBounds)
{
    const std::array<double, 4> rect = {0, 0, 10, 5};         // x1, y1, x2, y2
    const std::array<double, 4> topDown = {0, 5, 10, 0};      // left, top, right, bottom
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {{5, 2, true},  {0, 0, true},  {10, 5, true},  {10, 0, true}, {-0.001, 2, false},
                          {5, 5.001, false}, {10.001, 5, false}, {5, -1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Location2(c.x, c.y).isInRect(rect), c.inside) << c.x << ", " << c.y;
        EXPECT_EQ(Location2(c.x, c.y).isInRectTopDown(topDown), c.inside) << c.x << ", " << c.y;
    }
    // Each form expects its own order of the bounds.
    EXPECT_FALSE(Location2(5, 2).isInRect(topDown));
    // Read as top 0 and bottom 5, these bounds contain no y at all. Neither form sorts its bounds,
    // so a mix-up gives a plain false and no error.
    EXPECT_FALSE(Location2(5, 2).isInRectTopDown(rect));
}

TEST(Location2Test, FindNearestTakesTheFirstOfEquallyNearPoints)
{
    const std::vector<Location2> points = {{5, 5}, {1, 0}, {0, 1}, {-1, 0}};
    // The result refers to an element of the vector and is no copy, hence the comparison of
    // addresses. It is valid only as long as the vector is neither changed nor destroyed. Three
    // points lie at distance 1, and index 1 comes first.
    const Location2& nearest = Location2(0, 0).findNearest(points);
    EXPECT_EQ(&nearest, &points[1]);
    EXPECT_EQ(&Location2(4, 4).findNearest(points), &points[0]);

    const std::vector<Location2> none;
    // With nothing to choose from, the result is a reference to (0, 0), so a caller cannot tell an
    // empty list from a real point at the origin without checking the list.
    const Location2& zero = Location2(3, 3).findNearest(none);
    EXPECT_EQ(zero, Location2(0, 0));
    EXPECT_EQ(&zero, &Location2(-8, 2).findNearest(none)); // one shared zero point
}

// --- pvector: ends, points along and distances -----------------------------------

TEST(PvectorTest, EndsAndPointsAlong)
{
    const pvector s = segment(1, 1, 4, 5); // direction (0.6, 0.8), length 5
    EXPECT_EQ(STARTV, 0);
    EXPECT_EQ(ENDV, 1);
    expectPointInGeometry(s.getEndPoint(STARTV), 1, 1, 0);
    expectPointInGeometry(s.getEndPoint(ENDV), 4, 5);
    expectPointInGeometry(s.getMidPoint(), 2.5, 3);
    EXPECT_DOUBLE_EQ(s.getLength(), 5);
    expectPointInGeometry(s.getPointAlong(2.5, STARTV), 2.5, 3);
    // Distances from ENDV run back towards the start, so 5 from the end of this segment of length
    // 5 is its start.
    expectPointInGeometry(s.getPointAlong(5, ENDV), 1, 1);
    expectPointInGeometry(s.getPointAlong(-5, STARTV), -2, -3);
    expectPointInGeometry(s.pointAtOffset(0, STARTV, 5, true), 5, -2); // right-hand normal (0.8, -0.6)
    // With false the sideways distance of 5 is ignored and the point stays on the line.
    expectPointInGeometry(s.pointAtOffset(0, STARTV, 5, false), 1, 1);
    // The normal is not turned round at the end: (4, 5) - 5 * (0.8, -0.6) = (0, 8). Only distances
    // along the segment change sense with the chosen end.
    expectPointInGeometry(s.pointAtOffset(0, ENDV, -5, true), 0, 8);
    expectVectorInGeometry(s.getDirection(STARTV), 0.6, 0.8, 1);
    // Directions point from the named end into the segment, so ENDV gives the reversed one. Their
    // length is 1, not the 5 of the segment.
    expectVectorInGeometry(s.getDirection(ENDV), -0.6, -0.8, 1);
    EXPECT_EQ(s.getDirection(ENDV).length, 1.0);

    std::vector<Location2> keys = {Location2(9, 9)};
    // The points are added behind what the vector already holds, in the order middle, start, end.
    s.appendKeyPoints(keys);
    ASSERT_EQ(keys.size(), 4u);
    expectPointInGeometry(keys[1], 2.5, 3);
    expectPointInGeometry(keys[2], 1, 1);
    expectPointInGeometry(keys[3], 4, 5);
}

TEST(PvectorTest, ReversingSwapsTheEnds)
{
    pvector s = segment(1, 1, 4, 5);
    const pvector r = s.getReversed();
    expectPointInGeometry(r.getStart(), 4, 5);
    expectPointInGeometry(r.getEndPoint(ENDV), 1, 1);
    expectVectorInGeometry(r.getVector(), -0.6, -0.8, 5);
    expectPointInGeometry(s.copyOrReversed(true).getStart(), 4, 5);
    expectPointInGeometry(s.copyOrReversed(false).getStart(), 1, 1, 0);
    // reverse changes the segment itself, while getReversed and copyOrReversed above left it as it
    // was.
    EXPECT_TRUE(s.reverse());
    expectPointInGeometry(s.getStart(), 4, 5);

    // Assignment copies the fields as they stand.
    pvector raw(Location2(0, 0), Vector2(2, 0, 1));
    pvector copy;
    copy = raw;
    // The direction keeps its 2, so copying does not normalise it.
    expectVectorInGeometry(copy.getVector(), 2, 0, 1, 0);
}

TEST(PvectorTest, DistancesAlongAndBeyondTheEnds)
{
    // All the distances checked here are measured along the line, so the y of a point has no
    // effect on them. For (3, 7) they are 3 from the start, 7 back from the end, and -3 beyond the
    // nearer end, negative meaning inside.
    const pvector s = segment(0, 0, 10, 0);
    struct Case {
        double x, y;
        double along, back;
        int16_t nearEnd;
        double beyond;
        bool endNearer, withinSpan;
    };
    const Case cases[] = {
        {3, 7, 3, 7, 0, -3, false, true},
        {8, -1, 8, 2, 1, -2, true, true},
        {5, 0, 5, 5, 1, -5, true, true}, // a tie goes to the end
        {-2, 1, -2, 12, 0, 2, false, false},
        {13, 0, 13, -3, 1, 3, true, false},
        {-0.000005, 0, -0.000005, 10.000005, 0, 0.000005, false, true},
        {10.000005, 0, 10.000005, -0.000005, 1, 0.000005, true, true},
    };
    for (const Case& c : cases) {
        const Location2 p(c.x, c.y);
        EXPECT_NEAR(s.distanceAlong(STARTV, p), c.along, 1e-12) << c.x;
        EXPECT_NEAR(s.distanceAlong(ENDV, p), c.back, 1e-12) << c.x;
        // Starts as neither end, so a call that failed to set it would be noticed.
        int16_t nearEnd = -1;
        EXPECT_NEAR(s.offsetBeyondNearestEnd(p, nearEnd), c.beyond, 1e-12) << c.x;
        EXPECT_EQ(nearEnd, c.nearEnd) << c.x;
        EXPECT_EQ(s.isEndNearer(p), c.endNearer) << c.x;
        EXPECT_EQ(s.isWithinSpan(p), c.withinSpan) << c.x;
        expectPointInGeometry(s.projectPoint(p), c.x, 0);
    }
    // The span has a little slack at its ends: 0.000005 outside was accepted above, 0.00002 is
    // not.
    EXPECT_FALSE(s.isWithinSpan(Location2(-0.00002, 0)));
}

// A segment of no length that keeps its direction (a post's axis): a point
// off it along that direction lies beyond it on either side, only its own
// foot counts as on it.
TEST(PvectorTest, ASegmentOfNoLengthHasEveryPointAlongItsLineBeyondAnEnd)
{
    // Built from a direction with length 0, because two equal points would give the default
    // direction (0, 1) instead of (1, 0).
    const pvector post(Location2(5, 0), Vector2(1, 0, 0));
    struct Case {
        double x, y;
        int16_t nearEnd;
        double beyond;
    };
    const Case cases[] = {
        {2, 0, 0, 3},  // behind the start
        {8, 0, 1, 3},  // ahead of the end
        {5, 4, 1, 0},  // across it: on it, the end winning the tie
        {-95, 1, 0, 100},
    };
    for (const Case& c : cases) {
        int16_t nearEnd = -1;
        // Both ends are at x = 5. From x = 2 the point lies 3 behind the start, from x = 8 it lies
        // 3 ahead of the end, and a foot exactly at 5 gives 0.
        EXPECT_NEAR(post.offsetBeyondNearestEnd(Location2(c.x, c.y), nearEnd), c.beyond, 1e-12) << c.x;
        EXPECT_EQ(nearEnd, c.nearEnd) << c.x;
    }
}

TEST(PvectorTest, YAtXRefusesAVerticalSegment)
{
    double y = 42;
    EXPECT_FALSE(segment(3, 0, 3, 10).yAtX(3, y));
    // A refusal leaves the output untouched, so the caller has to look at the result before using
    // y.
    EXPECT_EQ(y, 42);
    // x = 6 lies outside the segment, and the line is continued: the slope is 0.5, so y = 1 + 6 *
    // 0.5 = 4.
    EXPECT_TRUE(segment(0, 1, 2, 2).yAtX(6, y));
    EXPECT_DOUBLE_EQ(y, 4);
}

// --- pvector: proximity and classification ----------------------------------------

TEST(PvectorTest, IsNear)
{
    const pvector s = segment(0, 0, 10, 0);
    struct Case {
        double x, y, within;
        bool near;
        double distance; // -1: left unchanged
    };
    // Beside the segment the distance is taken to the line, beyond an end to that end: (10.3, 0.4)
    // is 0.3 and 0.4 from (10, 0), which gives 0.5. The last row answers true without setting a
    // distance, so a true result does not guarantee that one was written.
    const Case cases[] = {
        {5, 0.5, 1, true, 0.5},
        {5, -0.5, 1, true, 0.5},
        {5, 1, 1, false, -1},     // exactly at the reach is not near
        {-0.6, 0, 1, true, 0.6},  // beyond the start, near it
        {10.3, 0.4, 1, true, 0.5},
        {-1, 0, 1, false, -1},
        {11, 0, 1, false, -1},
        {-0.9, 0.9, 1, true, -1}, // near the line beyond the start, not near the start itself
    };
    for (const Case& c : cases) {
        // Reset for each row to a value no distance can have, so an output left alone shows as -1.
        double distance = -1;
        EXPECT_EQ(s.isNear(Location2(c.x, c.y), c.within, distance), c.near) << c.x << ", " << c.y;
        EXPECT_NEAR(distance, c.distance, 1e-12) << c.x << ", " << c.y;
    }
}

TEST(PvectorTest, IsNearWithANegativeReachReportsAFailedCheck)
{
    ReportWatch watch;
    double distance = -1;
    // A negative reach is answered with false and one report that quotes the failed condition. The
    // call still returns normally.
    EXPECT_FALSE(segment(0, 0, 10, 0).isNear(Location2(5, 0), -1, distance));
    const auto added = watch.added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(added[0].text.find("within >= 0.0"), std::string::npos) << added[0].text;
}

class ClassifyPointTest : public testing::Test {
protected:
    // wallDefaultDistance is a global that classifyPoint reads and one of these tests changes.
    // Saving it here and putting it back in TearDown, which also runs after a failed assertion,
    // keeps the change from reaching other tests.
    void SetUp() override { mSavedDistance = wallDefaultDistance; }
    void TearDown() override { wallDefaultDistance = mSavedDistance; }

    // A point at distance t along a segment of the given length on the x axis,
    // a little off the line.
    static int16_t classify(double length, double t, double tolerance)
    {
        // The results are 0 near the start, 1 near the end, 2 along the segment but near neither,
        // and 3 beyond an end and out of reach. 0 and 1 are the same values as STARTV and ENDV.
        return segment(0, 0, length, 0).classifyPoint(Location2(t, 0.25), tolerance);
    }

private:
    double mSavedDistance = 0;
    // Each test gets its own fixture object and so starts out non-metric, whatever reach the unit
    // system would otherwise give.
    UnitSystemGuard mUnits{false};
};

TEST_F(ClassifyPointTest, ImperialPlan)
{
    struct Case {
        double length, t, tolerance;
        int16_t expected;
    };
    // Reach T = 1.01 + tolerance.
    const Case cases[] = {
        {3, 1, 1, 2},     // near the start, but the end is not three times farther
        {3, 0.5, 1, 0},
        {3, 0, 1, 0},
        {3, -3, 1, 3},
        {3, 3, 1, 1},
        {3, 2.5, 1, 1},
        {3, 2, 1, 2},     // near the end, the start is not three times farther
        {3, 6, 1, 3},
        {100, 50, 1, 2},
        {100, 2, 1, 0},
        {100, 3, 1, 2},   // beyond the reach of 2.01
        {100, -2, 1, 0},
        {100, 102, 1, 1},
        {100, 103, 1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classify(c.length, c.t, c.tolerance), c.expected) << "length " << c.length << " t " << c.t;
    }
    // Here the point lies on the line itself, at distance 0 from the start, which the comparison
    // of the two distances has to cope with.
    EXPECT_EQ(segment(0, 0, 3, 0).classifyPoint(Location2(0, 0), 1), 0); // exactly at the start
}

TEST_F(ClassifyPointTest, MetricPlanWidensTheReach)
{
    EXPECT_EQ(classify(100, 3, 1), 2);
    setMetricUnits(true);
    // The fixed part of the reach grows from 1.01 to 2.525, so the reach goes from 2.01 to 3.525.
    // That takes in 3 but not the 3.6 below.
    EXPECT_EQ(classify(100, 3, 1), 0); // T = 2.525 + 1
    EXPECT_EQ(classify(100, 3.6, 1), 2);
}

TEST_F(ClassifyPointTest, SmallTolerancesUseTheWallDefaultDistance)
{
    // The expected values below rest on this default, so it is checked first.
    EXPECT_EQ(wallDefaultDistance, 5.5);
    EXPECT_EQ(classify(100, 5, 1), 2);
    EXPECT_EQ(classify(100, 5, 0), 0);       // T = 1.01 + 5.5
    EXPECT_EQ(classify(100, 5, 0.00009), 0);
    // From 0.0001 upwards the given tolerance counts: the reach is 1.0101 and 5 is far outside.
    // Just below, at 0.00009, the wall distance replaces it and the reach jumps to 6.51.
    EXPECT_EQ(classify(100, 5, 0.0001), 2);  // used as it is
    wallDefaultDistance = 0.5;
    // The global is read at each call, so the new value takes effect at once: the reach is now
    // 1.01 + 0.5 = 1.51.
    EXPECT_EQ(classify(100, 5, 0), 2);
    EXPECT_EQ(classify(100, 1, 0), 0);
}

// --- pvector: intersections --------------------------------------------------------

TEST(PvectorTest, Intersections)
{
    struct Case {
        pvector a, b;
        double tolerance;
        bool parallel;
        double x, y;
    };
    // Lies between the tolerances 0.001 and 0.01 used below, so the same pair of lines is reported
    // parallel with one and crossing with the other. Both rows still expect the true crossing near
    // x = 204. A parallel flag therefore does not always come with the point (-100, -100).
    const double tilt = 0.005; // a cross product between 0.0001 and 0.01
    const Case cases[] = {
        {segment(0, 0, 10, 0), segment(3, -5, 3, 5), 1e-6, false, 3, 0},
        {segment(0, 0, 1, 1), segment(10, 0, 9, 1), 1e-6, false, 5, 5},            // crossing beyond the segments
        {segment(0, 0, 10, 0), segment(0, 5, 10, 5), 1e-6, true, -100, -100},
        {segment(0, 0, 10, 0), segment(10, 5, 0, 5), 1e-6, true, -100, -100},     // opposite senses
        {segment(0, 0, 10, 0), segment(0, 0, 10, 0), 0.01, true, -100, -100},     // the same line
        {segment(0, 0, 10, 0), pvector(Location2(4, -1), Vector2(std::sqrt(1 - tilt * tilt), tilt, 1)), 0.01, true,
         4 + std::sqrt(1 - tilt * tilt) / tilt, 0},
        {segment(0, 0, 10, 0), pvector(Location2(4, -1), Vector2(std::sqrt(1 - tilt * tilt), tilt, 1)), 0.001, false,
         4 + std::sqrt(1 - tilt * tilt) / tilt, 0},
        // A degenerate segment whose direction is no unit vector.
        {pvector(Location2(1, 1), Vector2(0, 0, 0)), segment(3, -5, 3, 5), 1e-6, true, -100, -100},
        {segment(3, -5, 3, 5), pvector(Location2(1, 1), Vector2(2, 0, 0.000001)), 1e-6, true, -100, -100},
        // A short segment with a unit direction is intersected as usual.
        {pvector(Location2(1, 1), Vector2(1, 0, 0.000001)), segment(3, -5, 3, 5), 1e-6, false, 3, 1},
        // Exactly parallel lines never divide by zero, even with no tolerance.
        {segment(0, 0, 10, 0), segment(0, 5, 10, 5), 0, true, -100, -100},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a call that never wrote the flag would
        // fail.
        bool parallel = !c.parallel;
        const Location2 p = c.a.intersect(c.b, parallel, c.tolerance);
        EXPECT_EQ(parallel, c.parallel) << c.x << ", " << c.y;
        // The tolerance is wider than usual because the nearly parallel rows divide by 0.005,
        // which magnifies rounding errors.
        expectPointInGeometry(p, c.x, c.y, 1e-9);
    }
}

// --- pvector: editing -----------------------------------------------------------------

TEST(PvectorTest, SetEndPoint)
{
    pvector s = segment(0, 0, 10, 0);
    // Moving the start keeps the end at (10, 0), so both the direction and the length have to be
    // worked out again.
    s.setEndPoint(STARTV, Location2(0, 5));
    expectPointInGeometry(s.getStart(), 0, 5, 0);
    expectPointInGeometry(s.getEndPoint(ENDV), 10, 0);
    s.setEndPoint(ENDV, Location2(0, 2));
    expectPointInGeometry(s.getStart(), 0, 5, 0);
    // From (0, 5) to (0, 2) the segment points down with length 3. Moving the end leaves the start
    // alone.
    expectVectorInGeometry(s.getVector(), 0, -1, 3);
}

TEST(PvectorTest, SetEndPointWithAWrongEndReportsAndChangesNothing)
{
    ReportWatch watch;
    pvector s = segment(0, 0, 10, 0);
    // 2 is neither end. The call reports this and returns with the segment as it was, instead of
    // treating the value as one of the ends.
    s.setEndPoint(2, Location2(3, 3));
    expectPointInGeometry(s.getStart(), 0, 0, 0);
    expectVectorInGeometry(s.getVector(), 1, 0, 10, 0);
    const auto added = watch.added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(added[0].text.find("which == STARTV || which == ENDV"), std::string::npos) << added[0].text;
}

TEST(PvectorTest, ExtendingAndMovingEnds)
{
    struct Case {
        int16_t which;
        double amount;
        double x, y, dx, length;
    };
    // From the segment (0, 0) to (10, 0).
    const Case cases[] = {
        {STARTV, 2, -2, 0, 1, 12},
        {ENDV, 2, 0, 0, 1, 12},
        {ENDV, -4, 0, 0, 1, 6},
        {ENDV, -15, 0, 0, -1, 5},    // past the start: the direction turns round
        {STARTV, -15, 15, 0, -1, 5}, // the start moves past the end
    };
    for (const Case& c : cases) {
        pvector s = segment(0, 0, 10, 0);
        s.extendBy(c.which, c.amount);
        expectPointInGeometry(s.getStart(), c.x, c.y);
        expectVectorInGeometry(s.getVector(), c.dx, 0, c.length);
    }

    pvector s = segment(0, 0, 10, 0);
    s.moveEndTo(ENDV, Location2(7, 3));
    // The target is first projected onto the line, so (7, 3) moves the end to (7, 0) and the
    // direction does not change.
    expectPointInGeometry(s.getEndPoint(ENDV), 7, 0);
    s.moveEndTo(STARTV, Location2(-2, -9));
    expectPointInGeometry(s.getStart(), -2, 0);
    // The end was already at 7, so moving the start to -2 gives 7 + 2 = 9.
    EXPECT_DOUBLE_EQ(s.getLength(), 9);

    s = segment(0, 0, 10, 0);
    // Here true picks the end and false the start. Only the part of the vector along the segment
    // counts: 3 of (3, 4) moves the end from 10 to 13.
    s.moveEndAlong(true, Vector2(3, 4));
    expectPointInGeometry(s.getStart(), 0, 0);
    expectPointInGeometry(s.getEndPoint(ENDV), 13, 0);
    s.moveEndAlong(false, Vector2(-2, 7));
    expectPointInGeometry(s.getStart(), -2, 0);
    expectPointInGeometry(s.getEndPoint(ENDV), 13, 0);

    s = segment(0, 0, 10, 0);
    s.offsetSideways(2);
    // A positive offset goes to the right of the segment's sense, the same side as in
    // pointAtOffset: heading east, right is down.
    expectPointInGeometry(s.getStart(), 0, -2);
    expectVectorInGeometry(s.getVector(), 1, 0, 10);
}

TEST(PvectorTest, ExtendToCover)
{
    struct Case {
        pvector other;
        int16_t moved;
        double start, end;
    };
    // This segment runs from (0, 0) to (10, 0).
    const Case cases[] = {
        {segment(2, 1, 8, -1), 0, 0, 10},
        {segment(12, 3, -1, 3), 1, -1, 12},
        {segment(5, 0, 10.00005, 0), 0, 0, 10.00005}, // moved, but by no more than 0.0001
        {segment(-0.00005, 0, 5, 0), 0, -0.00005, 10},
        {segment(-3, 0, 5, 0), 1, -3, 10},
        {segment(5, 0, 11, 0), 1, 0, 11},
    };
    for (const Case& c : cases) {
        pvector s = segment(0, 0, 10, 0);
        // The result tells whether the change was larger than 0.0001, but smaller changes are made
        // as well. It is no count: in the second row both ends move, to -1 and 12, and it is still
        // 1.
        EXPECT_EQ(s.extendToCover(c.other), c.moved) << c.start << " .. " << c.end;
        expectPointInGeometry(s.getStart(), c.start, 0, 1e-12);
        expectPointInGeometry(s.getEndPoint(ENDV), c.end, 0, 1e-12);
    }
}

TEST(PvectorTest, ScaleAbout)
{
    pvector s = segment(1, 1, 3, 1);
    s.scaleAbout(Location2(0, 0), 2, 3);
    expectPointInGeometry(s.getStart(), 2, 3);
    // Each end is scaled on its own: (3, 1) goes to (3 * 2, 1 * 3) = (6, 3).
    expectPointInGeometry(s.getEndPoint(ENDV), 6, 3);

    s = segment(1, 1, 1, 3);
    s.scaleAbout(Location2(0, 0), 2, 0); // uniform
    expectPointInGeometry(s.getStart(), 2, 2);
    // The y factor of 0 takes over the x factor, as for points, so the length of 2 doubles to 4
    // instead of vanishing.
    expectVectorInGeometry(s.getVector(), 0, 1, 4);

    s = segment(1, 1, 1, 3);
    s.scaleAbout(Location2(0, 0), -1, 0);
    expectPointInGeometry(s.getStart(), -1, -1);
    // A factor of -1 puts the ends at (-1, -1) and (-1, -3). The segment now points down, and its
    // length stays positive.
    expectVectorInGeometry(s.getVector(), 0, -1, 2);
}

// --- pvector: overlaps, spans and chords --------------------------------------------------

TEST(PvectorTest, OverlapAndSpan)
{
    struct Case {
        pvector other;
        bool noOverlap;
        double from, to, signedLength, spanFrom, spanTo;
    };
    // This segment runs from (0, 0) to (10, 0).
    const Case cases[] = {
        {segment(4, 2, 14, 2), false, 4, 10, 6, 0, 14},
        {segment(14, 2, 4, 2), false, 4, 10, 6, 0, 14},
        {segment(-5, 1, 3, 1), false, 0, 3, 3, -5, 10},
        {segment(2, 1, 8, 1), false, 2, 8, 6, 0, 10},
        {segment(12, 0, 15, 0), true, 12, 10, -2, 0, 15}, // a gap of 2
        {segment(-4, 0, -1, 0), true, 0, -1, -1, -4, 10},
    };
    for (const Case& c : cases) {
        const pvector s = segment(0, 0, 10, 0);
        bool noOverlap = !c.noOverlap;
        const pvector overlap = s.overlapWith(c.other, noOverlap);
        EXPECT_EQ(noOverlap, c.noOverlap) << c.from;
        expectPointInGeometry(overlap.getStart(), c.from, 0);
        expectPointInGeometry(overlap.getEndPoint(ENDV), c.to, 0);
        EXPECT_NEAR(s.signedOverlapLength(c.other), c.signedLength, 1e-12);
        // The span covers both segments and any gap between them, so it has no need of a flag for
        // missing overlap.
        const pvector span = s.spanWith(c.other);
        expectPointInGeometry(span.getStart(), c.spanFrom, 0);
        expectPointInGeometry(span.getEndPoint(ENDV), c.spanTo, 0);
    }
}

TEST(PvectorTest, CircleChord)
{
    const pvector s = segment(0, 0, 10, 0);
    // The centre is 3 from the line, so half the chord is sqrt(25 - 9) = 4 and it runs from 16 to
    // 24. That is beyond the segment, which serves only as an endless line.
    pvector chord = s.circleChord(Location2(20, 3), 5);
    expectPointInGeometry(chord.getStart(), 16, 0);
    expectVectorInGeometry(chord.getVector(), 1, 0, 8);

    chord = segment(10, 0, 0, 0).circleChord(Location2(20, 3), 5); // along this direction
    expectPointInGeometry(chord.getStart(), 24, 0);
    expectVectorInGeometry(chord.getVector(), -1, 0, 8);

    // Both radii give a chord of no length at the foot of the centre, (5, 0). The result does not
    // tell touching from missing.
    for (double radius : {3.0, 2.0}) { // touching, missing
        chord = s.circleChord(Location2(5, -3), radius);
        expectPointInGeometry(chord.getStart(), 5, 0);
        EXPECT_EQ(chord.getLength(), 0.0);
    }
}

// --- stream forms ---------------------------------------------------------------------------

TEST(GeometryStreamTest, PvectorRoundTripsByteForByte)
{
    // The order is start x, start y, direction x, direction y and length, five doubles of 8 bytes,
    // which makes the 40 bytes checked below.
    const std::vector<uint8_t> expected = bytesOf({1.5, -2.25, 0.6, 0.8, 12.125});
    GeometryVersionedStream source(expected, kVersionNewest);
    pvector s;
    s.read(source);
    EXPECT_EQ(source.remaining(), 0u);
    expectPointInGeometry(s.getStart(), 1.5, -2.25, 0);
    expectVectorInGeometry(s.getVector(), 0.6, 0.8, 12.125, 0);

    memoryBufferIOStream out;
    s.write(out);
    EXPECT_EQ(out.bytes().size(), 40u);
    EXPECT_EQ(out.bytes(), expected);

    // Values that come from computation, including ones with every mantissa bit.
    const pvector computed = segment(0.1, 1.0 / 3.0, -7e-300, 1e300);
    memoryBufferIOStream first;
    computed.write(first);
    GeometryVersionedStream again(first.bytes(), kVersionNewest);
    pvector back;
    back.read(again);
    memoryBufferIOStream second;
    back.write(second);
    // Comparing the bytes of two writes shows any lost bit. A read that normalised the direction
    // again could change its last places and would fail here.
    EXPECT_EQ(second.bytes(), first.bytes());
}

TEST(GeometryStreamTest, OlderLayoutsSkipTheirPadding)
{
    struct Case {
        int32_t version;
        size_t before, after; // padding around the vector's values
    };
    // The versions sit on both sides of each layout change: before 300 the point and the vector
    // each have 4 bytes in front, up to 915 the vector has 2 bytes behind it, and from 916 there
    // are none.
    const Case cases[] = {{299, 4, 2}, {300, 0, 2}, {915, 0, 2}, {916, 0, 0}, {kVersionNewest, 0, 0}};
    for (const Case& c : cases) {
        // The filler is not zero, so a read starting at the wrong place gives visibly wrong
        // numbers.
        std::vector<uint8_t> bytes(c.before, 0xEE); // the point's padding
        for (uint8_t b : bytesOf({3, 4})) {
            bytes.push_back(b);
        }
        bytes.insert(bytes.end(), c.before, 0xEE);
        for (uint8_t b : bytesOf({0, -1, 2})) {
            bytes.push_back(b);
        }
        bytes.insert(bytes.end(), c.after, 0xEE);
        appendDoubleInGeometry(bytes, 99); // whatever follows
        GeometryVersionedStream stream(bytes, c.version);
        pvector s;
        s.read(stream);
        expectPointInGeometry(s.getStart(), 3, 4, 0);
        expectVectorInGeometry(s.getVector(), 0, -1, 2, 0);
        // 99 comes out only if the segment consumed exactly its own bytes, so this catches padding
        // that was skipped too little or too far.
        EXPECT_EQ(stream.readDouble(), 99) << "version " << c.version;
    }

    std::vector<uint8_t> pointBytes = {0xAA, 0xAA, 0xAA, 0xAA};
    for (uint8_t b : bytesOf({-6, 8})) {
        pointBytes.push_back(b);
    }
    // A point alone has only the 4 bytes in front, even in version 299. The 2 bytes behind belong
    // to the vector, which is why nothing may remain here.
    GeometryVersionedStream point(pointBytes, 299);
    Location2 p;
    p.read(point);
    EXPECT_EQ(p, Location2(-6, 8));
    EXPECT_EQ(point.remaining(), 0u);
}

TEST(GeometryStreamTest, StoredNegativeLengthReversesTheDirection)
{
    // Reading keeps the same rule as the constructors: a length of -5 becomes 5 and both direction
    // components change sign.
    GeometryVersionedStream stream(bytesOf({0.6, -0.8, -5}), kVersionNewest);
    Vector2 v;
    v.read(stream);
    expectVectorInGeometry(v, -0.6, 0.8, 5, 0);
}

TEST(GeometryStreamTest, ShortDataThrowsReadPastEnd)
{
    std::vector<uint8_t> bytes = bytesOf({1, 2, 0, 1});
    // Four doubles are 32 bytes and 4 more make 36, so the length is cut in half. The first four
    // values read well and only the last one fails.
    bytes.resize(bytes.size() + 4);
    GeometryVersionedStream stream(bytes, kVersionNewest);
    pvector s;
    try {
        s.read(stream);
        FAIL() << "a 36-byte segment was read";
    } catch (const baseIOStream::exception& e) {
        EXPECT_EQ(e.getCode(), baseIOStream::kReadPastEnd);
    }
}

class NaNLengthTest : public testing::Test {
protected:
    static Vector2 readNaNLength()
    {
        GeometryVersionedStream stream(bytesOf({1, 0, kNaN}), kVersionNewest);
        Vector2 v;
        v.read(stream);
        return v;
    }
};

TEST_F(NaNLengthTest, ReadsAsOneAndReportsTheTrace)
{
    // Internal errors have to be shown for the trace to be reported at all; the last test of this
    // group covers the hidden case.
    testing_support::InternalErrorsShown shown;
    ReportWatch watch;
    // Only the length is replaced by 1. The direction (1, 0) was valid and is kept.
    expectVectorInGeometry(readNaNLength(), 1, 0, 1, 0);
    const auto added = watch.added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].code, 272000001);
    EXPECT_NE(added[0].text.find("314006678"), std::string::npos) << added[0].text;
}

TEST_F(NaNLengthTest, DirectionsThatAreNoNumberAreRepairedAndReported)
{
    testing_support::InternalErrorsShown shown;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double dx, dy, length;
        double wantDx, wantDy, wantLength;
    };
    // One bad component, NaN or infinite, replaces the whole direction with (1, 0) and leaves a
    // valid length alone. The repair comes before the sign rule: in the last row (1, 0) with
    // length -4 becomes (-1, -0) with length 4.
    const Case cases[] = {
        {kNaN, 0.0, 5.0, 1.0, 0.0, 5.0},
        {0.0, kNaN, 2.0, 1.0, 0.0, 2.0},
        {kInf, 1.0, 3.0, 1.0, 0.0, 3.0},
        {0.6, -kInf, 3.0, 1.0, 0.0, 3.0},
        {kNaN, kNaN, kNaN, 1.0, 0.0, 1.0},
        {kNaN, 0.0, -4.0, -1.0, -0.0, 4.0},
    };
    for (const Case& c : cases) {
        // Created anew for each row, so that the count below covers this read alone.
        ReportWatch watch;
        GeometryVersionedStream stream(bytesOf({c.dx, c.dy, c.length}), kVersionNewest);
        Vector2 v;
        v.read(stream);
        EXPECT_EQ(v.dx, c.wantDx) << c.dx << " " << c.dy;
        EXPECT_EQ(v.dy, c.wantDy) << c.dx << " " << c.dy;
        EXPECT_EQ(v.length, c.wantLength) << c.dx << " " << c.dy;
        EXPECT_TRUE(std::isfinite(v.getAngle()));
        const auto added = watch.added();
        // The row with three NaN values also gives a single report, so reports are counted per
        // vector and not per field.
        ASSERT_EQ(added.size(), 1u) << "one report for one repaired vector";
        EXPECT_NE(added[0].text.find("314006678"), std::string::npos) << added[0].text;
    }
}

TEST_F(NaNLengthTest, TraceIsQuietWhileInternalErrorsAreHidden)
{
    testing_support::FlagPreferenceGuard hidden(kPrefDisplayInternalErrors, false);
    ReportWatch watch;
    // Hiding internal errors silences the report only; the length is still repaired to 1.
    expectVectorInGeometry(readNaNLength(), 1, 0, 1, 0);
    EXPECT_TRUE(watch.added().empty());
}
