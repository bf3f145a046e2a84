// The 2D and 3D transforms: their operations, inverses, stream forms and the
// conversion to OpenCASCADE.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <gtest/gtest.h>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "foundation/segment3.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "TransformTestSupport.h"

using namespace transformtest;

namespace {

constexpr double kTransformPi = 3.141592653589793;
const double kCos30 = std::cos(kTransformPi / 6.0);
const double kSin30 = std::sin(kTransformPi / 6.0);

void expectPointInTransform(const Location2& p, double x, double y, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

void expectCoords(const Location3& p, double x, double y, double z, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

double length3(const Location3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
double dot3(const Location3& a, const Location3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Location3 unit3(const Location3& v)
{
    const double l = length3(v);
    return {v.x / l, v.y / l, v.z / l};
}

// A 2D transform from its six upper values, scales 1.
transform matrix2(double m00, double m01, double m02, double m10, double m11, double m12)
{
    transform t;
    t[0][0] = m00;
    t[0][1] = m01;
    t[0][2] = m02;
    t[1][0] = m10;
    t[1][1] = m11;
    t[1][2] = m12;
    return t;
}

transform rotation2(double degrees)
{
    transform t;
    t.applyOperation(transform::kRotate, std::cos(degrees * kTransformPi / 180.0), std::sin(degrees * kTransformPi / 180.0));
    return t;
}

// A transform3 with distinct, non-round values everywhere.
transform3 sampleTransform3()
{
    transform3 t;
    std::array<double, 16> values{};
    for (size_t i = 0; i < 16; ++i) {
        values[i] = 0.1 * static_cast<double>(i) + 1.0 / 3.0;
    }
    t.setMatrix(values);
    t.xscale = 2.5;
    t.yscale = -0.75;
    t.zscale = 1.0 / 7.0;
    return t;
}

} // namespace

// --- transform: operations -----------------------------------------------------

TEST(TransformTest, ApplyOperationComposesAfterTheTransform)
{
    struct Case {
        const char* name;
        int16_t kind;
        double a, b;
        Location2 expected; // image of (1, 2) after a first translation by (1, 0)
        double xscale, yscale;
    };
    const Case cases[] = {
        {"translate", transform::kTranslate, 3.0, -4.0, {5.0, -2.0}, 1.0, 1.0},
        {"scale both", transform::kScale, 3.0, 5.0, {6.0, 10.0}, 3.0, 5.0},
        {"scale b = 0 is uniform", transform::kScale, 3.0, 0.0, {6.0, 6.0}, 3.0, 3.0},
        {"scale mirrors", transform::kScale, 1.0, -1.0, {2.0, -2.0}, 1.0, -1.0},
        {"rotate a quarter", transform::kRotate, 0.0, 1.0, {-2.0, 2.0}, 1.0, 1.0},
        {"unknown kind 1", 1, 3.0, 4.0, {2.0, 2.0}, 1.0, 1.0},
        {"unknown kind 5", 5, 3.0, 4.0, {2.0, 2.0}, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform t;
        t.applyOperation(transform::kTranslate, 1.0, 0.0);
        t.applyOperation(c.kind, c.a, c.b);
        expectPointInTransform(t.mapPoint({1.0, 2.0}), c.expected.x, c.expected.y);
        EXPECT_EQ(t.xscale, c.xscale);
        EXPECT_EQ(t.yscale, c.yscale);
        // The third row stays (0, 0, 1).
        EXPECT_EQ(t.get(2, 0), 0.0);
        EXPECT_EQ(t.get(2, 1), 0.0);
        EXPECT_EQ(t.get(2, 2), 1.0);
    }
}

TEST(TransformTest, GetRotationIsTheCounterClockwiseAngle)
{
    struct Case {
        const char* name;
        transform t;
        double radians;
    };
    transform scaledThenRotated;
    scaledThenRotated.applyOperation(transform::kScale, 4.0, 0.0);
    scaledThenRotated.applyOperation(transform::kRotate, kCos30, kSin30);
    transform translated;
    translated.applyOperation(transform::kTranslate, 50.0, -7.0);
    const Case cases[] = {
        {"30 degrees", rotation2(30.0), kTransformPi / 6.0},
        {"-45 degrees", rotation2(-45.0), -kTransformPi / 4.0},
        {"120 degrees", rotation2(120.0), 2.0 * kTransformPi / 3.0},
        {"scaled by 4, then 30 degrees", scaledThenRotated, kTransformPi / 6.0},
        {"a translation is not rotated", translated, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.t.getRotation(), c.radians, 1e-15);
        EXPECT_NEAR(c.t.getRotationDegrees(), c.radians * 180.0 / kTransformPi, 1e-12);
    }

    transform t;
    t.applyOperation(transform::kRotate, kCos30, kSin30);
    EXPECT_DOUBLE_EQ(t.getRotation(), kTransformPi / 6.0);
    EXPECT_DOUBLE_EQ(t.getRotationDegrees(), 30.0);
    // The identity is exactly unrotated.
    EXPECT_EQ(transform().getRotation(), 0.0);
    EXPECT_EQ(std::signbit(transform().getRotation()), false);
}

TEST(TransformTest, GetRotationReportsAZeroXScaleAndGoesOn)
{
    ReportWatch watch;
    transform t;
    t.applyOperation(transform::kScale, 0.0, 1.0);
    const double angle = t.getRotation();
    EXPECT_TRUE(std::isnan(angle));
    const auto added = watch.added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].code, -1);
    EXPECT_NE(added[0].text.find("xscale != 0"), std::string::npos);
}

TEST(TransformTest, RotationAboutACentreKeepsTheCentre)
{
    transform t;
    t.setRotationAbout({3.0, 4.0}, 0.0, 1.0);
    expectPointInTransform(t.mapPoint({3.0, 4.0}), 3.0, 4.0);
    expectPointInTransform(t.mapPoint({5.0, 4.0}), 3.0, 6.0);
    EXPECT_NEAR(t.getRotationDegrees(), 90.0, 1e-12);

    // It starts again from the identity.
    t.setRotationAbout({0.0, 0.0}, 1.0, 0.0);
    expectPointInTransform(t.mapPoint({5.0, 4.0}), 5.0, 4.0, 0.0);
}

TEST(TransformTest, SetFromSegmentsLaysOneSegmentOnTheOther)
{
    struct Case {
        pvector from, to;
    };
    const Case cases[] = {
        {pvector({1.0, 1.0}, Location2{3.0, 1.0}), pvector({-2.0, 5.0}, Location2{-2.0, 9.0})},
        {pvector({0.0, 0.0}, Location2{1.0, 1.0}), pvector({10.0, 0.0}, Location2{7.0, -3.0})},
        {pvector({2.0, -1.0}, Location2{2.0, -4.0}), pvector({2.0, -1.0}, Location2{2.0, -4.0})},
    };
    for (const Case& c : cases) {
        transform t;
        t.setFromSegments(c.from, c.to);
        const Location2 start = t.mapPoint(c.from.getStart());
        expectPointInTransform(start, c.to.getStart().x, c.to.getStart().y);
        // The from segment's end lands on the to segment's line, its length kept.
        const Location2 end = t.mapPoint(c.from.getEndPoint(ENDV));
        const Location2 expected = c.to.getPointAlong(c.from.getLength(), STARTV);
        expectPointInTransform(end, expected.x, expected.y);
    }
}

TEST(TransformTest, MapVectorScalesLongVectorsAndTurnsShortOnes)
{
    transform scaleBy3;
    scaleBy3.applyOperation(transform::kScale, 3.0, 0.0);
    const transform quarter = rotation2(90.0);
    struct Case {
        const char* name;
        transform t;
        Vector2 input;
        double dx, dy, length;
    };
    Vector2 negativeTiny(1.0, 0.0, 0.0);
    negativeTiny.length = -1e-9; // as damaged data may hold it
    const Case cases[] = {
        {"scaled", scaleBy3, Vector2(3.0, 4.0), 0.6, 0.8, 15.0},
        {"turned", quarter, Vector2(2.0, 0.0), 0.0, 1.0, 2.0},
        {"short vectors keep their length", scaleBy3, Vector2(1.0, 0.0, 1e-8), 1.0, 0.0, 1e-8},
        {"the zero vector turns", quarter, Vector2(), -1.0, 0.0, 0.0},
        {"a negative length is reversed", quarter, negativeTiny, 0.0, -1.0, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 v = c.t.mapVector(c.input);
        EXPECT_NEAR(v.dx, c.dx, 1e-15);
        EXPECT_NEAR(v.dy, c.dy, 1e-15);
        EXPECT_NEAR(v.length, c.length, 1e-13);
    }
    // A zero image has the direction of the zero vector.
    transform collapse;
    collapse.applyOperation(transform::kScale, 0.0, 1.0);
    const Vector2 v = collapse.mapVector(Vector2(1.0, 0.0, 2.0));
    EXPECT_EQ(v.dx, 0.0);
    EXPECT_EQ(v.dy, 1.0);
    EXPECT_EQ(v.length, 0.0);
}

TEST(TransformTest, PointsAndSegmentsTransformThemselves)
{
    transform t = rotation2(90.0);
    t.applyOperation(transform::kTranslate, 10.0, 0.0);

    Location2 p(1.0, 2.0);
    p.transformBy(t);
    expectPointInTransform(p, 8.0, 1.0);

    pvector s({1.0, 0.0}, Location2{1.0, 3.0});
    const pvector mapped = t.mapSegment(s);
    s.transformBy(t);
    for (const pvector& result : {s, mapped}) {
        expectPointInTransform(result.getStart(), 10.0, 1.0);
        expectPointInTransform(result.getEndPoint(ENDV), 7.0, 1.0);
        EXPECT_NEAR(result.getLength(), 3.0, 1e-12);
    }

    EXPECT_EQ(gIdentityTransform.mapPoint({-3.25, 7.5}), Location2(-3.25, 7.5));
    EXPECT_EQ(gIdentityTransform.xscale, 1.0);
    EXPECT_EQ(gIdentityTransform.yscale, 1.0);
}

// --- transform: inverse and product ---------------------------------------------

TEST(TransformTest, InverseUndoesTheTransform)
{
    transform scaledMoved;
    scaledMoved.applyOperation(transform::kScale, 2.0, -0.5);
    scaledMoved.applyOperation(transform::kRotate, kCos30, kSin30);
    scaledMoved.applyOperation(transform::kTranslate, 12.0, -3.0);
    struct Case {
        const char* name;
        transform t;
    };
    const Case cases[] = {
        {"identity", transform()},
        {"30 degrees", rotation2(30.0)},
        {"a quarter turn (m00 = m11 = 0)", rotation2(90.0)},
        {"scaled, rotated and moved", scaledMoved},
        {"m00 = 0 with |m01| < |m11|", matrix2(0.0, 0.5, 1.0, 1.0, 1.0, -2.0)},
        {"m10 = 0 with |m01| >= |m11|", matrix2(1.0, 1.0, 4.0, 0.0, 0.5, 3.0)},
        {"a mirror", matrix2(-1.0, 0.0, 0.0, 0.0, 1.0, 0.0)},
    };
    const Location2 points[] = {{0.0, 0.0}, {1.0, 2.0}, {-7.5, 3.25}, {1000.0, -0.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform inverse;
        inverse.makeInverse(c.t);
        for (const Location2& p : points) {
            const Location2 back = inverse.mapPoint(c.t.mapPoint(p));
            expectPointInTransform(back, p.x, p.y, 1e-9);
        }
        EXPECT_DOUBLE_EQ(inverse.xscale, 1.0 / c.t.xscale);
        EXPECT_DOUBLE_EQ(inverse.yscale, 1.0 / c.t.yscale);
        EXPECT_EQ(inverse.get(2, 2), 1.0);
    }
}

TEST(TransformTest, InverseOfAQuarterTurnIsTheOppositeTurn)
{
    transform inverse;
    inverse.makeInverse(rotation2(90.0));
    const transform expected = rotation2(-90.0);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(inverse.get(i, j), expected.get(i, j), 1e-15) << i << "," << j;
        }
    }
    // Inverting in place works too.
    transform t = rotation2(90.0);
    t.makeInverse(t);
    expectPointInTransform(t.mapPoint({0.0, 1.0}), 1.0, 0.0, 1e-15);
}

TEST(TransformTest, ProductMapsBySecondThenFirst)
{
    transform first = rotation2(90.0);
    first.applyOperation(transform::kScale, 2.0, 3.0);
    transform second;
    second.applyOperation(transform::kTranslate, 5.0, -1.0);
    second.applyOperation(transform::kScale, 0.5, 0.0);

    transform product;
    product.makeProduct(first, second);
    for (const Location2 p : {Location2(0.0, 0.0), Location2(1.0, 2.0), Location2(-4.0, 0.5)}) {
        const Location2 expected = first.mapPoint(second.mapPoint(p));
        expectPointInTransform(product.mapPoint(p), expected.x, expected.y);
    }
    EXPECT_EQ(product.xscale, 1.0);
    EXPECT_EQ(product.yscale, 1.5);

    // A product followed by the inverse of its second factor leaves the first.
    transform inverseSecond;
    inverseSecond.makeInverse(second);
    transform back;
    back.makeProduct(product, inverseSecond);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(back.get(i, j), first.get(i, j), 1e-14) << i << "," << j;
        }
    }
    EXPECT_DOUBLE_EQ(back.xscale, first.xscale);
    EXPECT_DOUBLE_EQ(back.yscale, first.yscale);
}

// --- transform: stream form --------------------------------------------------

TEST(TransformTest, StreamFormIsElevenDoubles)
{
    transform t = matrix2(1.5, -2.25, 3.0, 4.125, 0.1, -0.3);
    t.xscale = 7.0;
    t.yscale = -1.0 / 3.0;
    const std::vector<uint8_t> bytes = written(t);
    ASSERT_EQ(bytes.size(), 88u);

    std::vector<uint8_t> expected;
    for (const double v : {1.5, -2.25, 3.0, 4.125, 0.1, -0.3, 0.0, 0.0, 1.0, 7.0, -1.0 / 3.0}) {
        appendDouble(expected, v);
    }
    EXPECT_EQ(bytes, expected);

    VersionedStream in(bytes, kVersionNewest);
    transform read;
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(written(read), bytes);
}

TEST(TransformTest, OldStreamsCarryPaddingBeforeTheScales)
{
    std::vector<uint8_t> bytes;
    for (const double v : {2.0, 0.0, 5.0, 0.0, 3.0, 6.0, 0.0, 0.0, 1.0}) {
        appendDouble(bytes, v);
    }
    appendPadding(bytes, 12);
    appendDouble(bytes, 2.0);
    appendDouble(bytes, 3.0);

    VersionedStream in(bytes, kVersionTransformUnpadded - 1);
    transform t;
    t.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    expectPointInTransform(t.mapPoint({1.0, 1.0}), 7.0, 9.0, 0.0);
    EXPECT_EQ(t.xscale, 2.0);
    EXPECT_EQ(t.yscale, 3.0);
}

TEST(TransformTest, ANaNScaleReadsAsTheIdentityAndIsReported)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const std::array<double, 2> scales : {std::array<double, 2>{nan, 1.0}, std::array<double, 2>{1.0, nan}}) {
        std::vector<uint8_t> bytes;
        for (const double v : {2.0, 0.0, 5.0, 0.0, 3.0, 6.0, 0.0, 0.0, 1.0, scales[0], scales[1]}) {
            appendDouble(bytes, v);
        }
        ReportWatch watch;
        VersionedStream in(bytes, kVersionNewest);
        transform t;
        t.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(written(t), written(transform()));
        const auto added = watch.added();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].code, 272011607);
        EXPECT_EQ(added[0].kind, kError);
    }
}

TEST(TransformTest, XYPartOfATransform3)
{
    transform t = matrix2(1.5, -2.0, 3.0, 4.0, 0.5, -6.0);
    t.xscale = 2.0;
    t.yscale = 3.0;
    const transform3 embedded(t);
    // x and y go through unchanged, z is left alone.
    const Location3 p = embedded.transformPoint({1.0, 2.0, 9.0});
    const Location2 q = t.mapPoint({1.0, 2.0});
    expectCoords(p, q.x, q.y, 9.0, 0.0);
    EXPECT_EQ(embedded.xscale, 2.0);
    EXPECT_EQ(embedded.yscale, 3.0);
    EXPECT_EQ(embedded.zscale, 1.0);

    transform back;
    back.fromTransform3(embedded);
    EXPECT_EQ(written(back), written(t));

    // Rows and columns 0, 1 and 3 are taken, so a perspective row comes along.
    transform3 projective;
    projective.setMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    back.fromTransform3(projective);
    const double expected[3][3] = {{1, 2, 4}, {5, 6, 8}, {13, 14, 16}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(back.get(i, j), expected[i][j]) << i << "," << j;
        }
    }
}

// --- transform3 ----------------------------------------------------------------

TEST(Transform3Test, AxisRotationsAreRightHanded)
{
    struct Case {
        const char* name;
        transform3 t;
        Location3 input, expected;
    };
    const Case cases[] = {
        {"about x", makeRotationX3(kTransformPi / 2.0), {0, 1, 0}, {0, 0, 1}},
        {"about y", makeRotationY3(kTransformPi / 2.0), {0, 0, 1}, {1, 0, 0}},
        {"about z", makeRotationZ3(kTransformPi / 2.0), {1, 0, 0}, {0, 1, 0}},
        {"about z, 30 degrees", makeRotationZ3(kTransformPi / 6.0), {2, 0, 5}, {2 * kCos30, 2 * kSin30, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCoords(c.t.transformPoint(c.input), c.expected.x, c.expected.y, c.expected.z, 1e-15);
    }
}

TEST(Transform3Test, RotateAppliesTheRotationAfterTheTransform)
{
    transform3 t = makeTranslation3({1.0, 0.0, 0.0});
    t.rotateDegrees(transform3::kAxisZ, 90.0);
    // Translated first, then turned: (0, 0, 0) -> (1, 0, 0) -> (0, 1, 0).
    expectCoords(t.transformPoint({0.0, 0.0, 0.0}), 0.0, 1.0, 0.0, 1e-15);

    transform3 u = makeTranslation3({1.0, 0.0, 0.0});
    u.rotate(3, kTransformPi / 2.0);
    u.rotate(-1, kTransformPi / 2.0);
    EXPECT_TRUE(u.isEqual(makeTranslation3({1.0, 0.0, 0.0})));
}

TEST(Transform3Test, ScalingKeepsTheStoredScalesApart)
{
    transform3 t;
    t.scale(2.0, 3.0, 4.0);
    expectCoords(t.transformPoint({1.0, 1.0, 1.0}), 2.0, 3.0, 4.0, 0.0);
    EXPECT_EQ(t.xscale, 2.0);
    EXPECT_EQ(t.yscale, 3.0);
    EXPECT_EQ(t.zscale, 4.0);

    const transform3 s = makeScale3({2.0, 3.0, 4.0});
    expectCoords(s.transformPoint({1.0, 1.0, 1.0}), 2.0, 3.0, 4.0, 0.0);
    EXPECT_EQ(s.xscale, 1.0);
    EXPECT_EQ(s.yscale, 1.0);
    EXPECT_EQ(s.zscale, 1.0);

    const transform3 product = t * t;
    EXPECT_EQ(product.xscale, 4.0);
    EXPECT_EQ(product.yscale, 9.0);
    EXPECT_EQ(product.zscale, 16.0);
    expectCoords(product.transformPoint({1.0, 1.0, 1.0}), 4.0, 9.0, 16.0, 0.0);
}

TEST(Transform3Test, PointsDivideByWVectorsUseTheLinearPart)
{
    const transform3 moved = makeTranslation3({5.0, -2.0, 1.0}) * makeRotationZ3(kTransformPi / 2.0);
    expectCoords(moved.transformPoint({1.0, 0.0, 0.0}), 5.0, -1.0, 1.0, 1e-15);
    expectCoords(moved.transformVector({1.0, 0.0, 0.0}), 0.0, 1.0, 0.0, 1e-15);
    expectCoords(moved.getTranslation(), 5.0, -2.0, 1.0, 0.0);

    const std::array<double, 4> h = moved.mapHomogeneous({1.0, 0.0, 0.0});
    EXPECT_NEAR(h[0], 5.0, 1e-15);
    EXPECT_NEAR(h[1], -1.0, 1e-15);
    EXPECT_EQ(h[2], 1.0);
    EXPECT_EQ(h[3], 1.0);

    const segment3 s = moved.transformSegment({{1.0, 0.0, 0.0}, {0.0, 2.0, 0.0}});
    expectCoords(s.getStart(), 5.0, -1.0, 1.0, 1e-15);
    expectCoords(s.getOffset(), -2.0, 0.0, 0.0, 1e-15);

    // A point on the eye plane of a perspective projection has w = 0.
    const transform3 frustum = makeFrustum3({-1.0, 1.0, 1.0, -1.0}, 1.0, 100.0);
    expectCoords(frustum.transformPoint({0.5, 0.25, 0.0}), 0.0, 0.0, 0.0, 0.0);
    // A point on the near plane maps to depth -1, on the far plane to +1.
    EXPECT_NEAR(frustum.transformPoint({0.0, 0.0, -1.0}).z, -1.0, 1e-14);
    EXPECT_NEAR(frustum.transformPoint({0.0, 0.0, -100.0}).z, 1.0, 1e-14);
}

TEST(Transform3Test, RotationAboutAnAxisAndACentre)
{
    transform3 t;
    t.scale(2.0, 2.0, 2.0);
    t.setRotationAboutAxis({0.0, 0.0, 3.0}, kTransformPi / 2.0);
    expectCoords(t.transformPoint({1.0, 0.0, 0.0}), 0.0, 1.0, 0.0, 1e-15);
    EXPECT_EQ(t.xscale, 2.0); // the scales are kept

    // About the diagonal a third of a turn cycles the axes.
    t.setRotationAboutAxis({1.0, 1.0, 1.0}, 2.0 * kTransformPi / 3.0);
    expectCoords(t.transformPoint({1.0, 0.0, 0.0}), 0.0, 1.0, 0.0, 1e-15);
    expectCoords(t.transformPoint({0.0, 1.0, 0.0}), 0.0, 0.0, 1.0, 1e-15);

    // An all-zero axis gives the identity with scales 1.
    t.setRotationAboutAxis({0.0, 0.0, 0.0}, 1.0);
    EXPECT_TRUE(t.isEqual(transform3()));
    EXPECT_EQ(t.xscale, 1.0);

    const transform3 about = makeRotationAbout3({2.0, 3.0, 0.0}, {0.0, 0.0, 1.0}, kTransformPi / 2.0);
    expectCoords(about.transformPoint({2.0, 3.0, 7.0}), 2.0, 3.0, 7.0, 1e-14);
    expectCoords(about.transformPoint({3.0, 3.0, 0.0}), 2.0, 4.0, 0.0, 1e-14);
    EXPECT_TRUE(makeRotationAbout3({2.0, 3.0, 0.0}, {0.0, 0.0, 1.0}, 0.0).isEqual(transform3()));
    EXPECT_TRUE(makeRotationAbout3({2.0, 3.0, 0.0}, {0.0, 0.0, 0.0}, 1.0).isEqual(transform3()));
}

TEST(Transform3Test, RotationBetweenTurnsOneDirectionOntoAnother)
{
    struct Case {
        const char* name;
        Location3 a, b;
    };
    const Case cases[] = {
        {"x onto y", {1, 0, 0}, {0, 2, 0}},
        {"oblique", {1, 2, 3}, {-2, 0.5, 1}},
        {"opposite along x", {1, 0, 0}, {-3, 0, 0}},
        {"opposite oblique", {1, 1, 0}, {-1, -1, 0}},
        {"the same direction", {0, 0, 2}, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform3 t;
        t.setRotationBetween(c.a, c.b);
        const Location3 turned = t.transformVector(unit3(c.a));
        const Location3 target = unit3(c.b);
        expectCoords(turned, target.x, target.y, target.z, 1e-14);
        // Still a rotation: lengths are kept.
        EXPECT_NEAR(length3(t.transformVector({0.3, -0.4, 1.2})), length3({0.3, -0.4, 1.2}), 1e-14);
    }
    transform3 same;
    same.setRotationBetween({0, 0, 2}, {0, 0, 5});
    EXPECT_TRUE(same.isEqual(transform3()));
}

TEST(Transform3Test, TwistAndAlignment)
{
    transform3 twist;
    twist.setTwistAbout({0.0, 0.0, 1.0}, {1.0, 0.0, 5.0}, {0.0, -2.0, -1.0});
    expectCoords(twist.transformVector({1.0, 0.0, 0.0}), 0.0, -1.0, 0.0, 1e-15);
    expectCoords(twist.transformVector({0.0, 0.0, 1.0}), 0.0, 0.0, 1.0, 1e-15);

    transform3 opposite;
    opposite.setTwistAbout({0.0, 0.0, 1.0}, {1.0, 1.0, 0.0}, {-1.0, -1.0, 0.0});
    expectCoords(opposite.transformVector({1.0, 1.0, 0.0}), -1.0, -1.0, 0.0, 1e-15);

    transform3 agreeing;
    agreeing.setTwistAbout({0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, {3.0, 0.0, 7.0});
    EXPECT_TRUE(agreeing.isEqual(transform3()));

    // Alignment: the source line's direction goes onto the target line's and
    // the source direction onto the target direction (both perpendicular to
    // their lines here), then the line points are moved onto each other.
    const segment3 source{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}};
    const Location3 sourceDirection{0.0, 1.0, 0.0};
    const segment3 target{{4.0, 5.0, 6.0}, {0.0, 0.0, 2.0}};
    const Location3 targetDirection{-1.0, 0.0, 0.0};
    transform3 out;
    makeAlignment3(source, sourceDirection, target, targetDirection, out);
    expectCoords(out.transformVector({1.0, 0.0, 0.0}), 0.0, 0.0, 1.0, 1e-14);
    expectCoords(out.transformVector(sourceDirection), -1.0, 0.0, 0.0, 1e-14);
    expectCoords(out.transformPoint(source.getStart()), 4.0, 5.0, 6.0, 1e-14);
}

TEST(Transform3Test, ProjectionsAndCamera)
{
    const transform3 ortho = makeOrtho3({-4.0, 3.0, 4.0, -3.0}, 1.0, 11.0);
    expectCoords(ortho.transformPoint({-4.0, -3.0, -1.0}), -1.0, -1.0, -1.0, 1e-15);
    expectCoords(ortho.transformPoint({4.0, 3.0, -11.0}), 1.0, 1.0, 1.0, 1e-15);

    struct Degenerate {
        const char* name;
        DoubleRect rect;
        double nearDistance, farDistance;
    };
    const Degenerate degenerate[] = {
        {"zero width", {2.0, 3.0, 2.0, -3.0}, 1.0, 10.0},
        {"zero height", {-4.0, 3.0, 4.0, 3.0}, 1.0, 10.0},
        {"far equals near", {-4.0, 3.0, 4.0, -3.0}, 5.0, 5.0},
    };
    for (const Degenerate& d : degenerate) {
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(makeOrtho3(d.rect, d.nearDistance, d.farDistance).isEqual(transform3()));
        EXPECT_TRUE(makeFrustum3(d.rect, d.nearDistance, d.farDistance).isEqual(transform3()));
    }
    // A parallel box also needs far beyond near.
    EXPECT_TRUE(makeOrtho3({-4.0, 3.0, 4.0, -3.0}, 10.0, 1.0).isEqual(transform3()));

    const transform3 camera = makeLookAt3({0.0, -10.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 1.0});
    expectCoords(camera.transformPoint({0.0, -10.0, 0.0}), 0.0, 0.0, 0.0, 1e-14);
    expectCoords(camera.transformPoint({0.0, 0.0, 0.0}), 0.0, 0.0, -10.0, 1e-14);
    expectCoords(camera.transformPoint({0.0, 0.0, 3.0}), 0.0, 3.0, -10.0, 1e-14); // up stays up
    expectCoords(camera.transformPoint({2.0, 0.0, 0.0}), 2.0, 0.0, -10.0, 1e-14); // right stays right
}

TEST(Transform3Test, PlaneNormalsStayPerpendicular)
{
    const transform3 t = makeRotationX3(0.3) * makeScale3({1.0, 4.0, 0.5}) * makeTranslation3({1.0, 2.0, 3.0});
    const segment3 plane{{1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}};
    const segment3 mapped = t.transformPlane(plane);
    const Location3 expectedPoint = t.transformPoint(plane.getStart());
    expectCoords(mapped.getStart(), expectedPoint.x, expectedPoint.y, expectedPoint.z, 0.0);
    for (const Location3 inPlane : {Location3{1.0, -1.0, 0.0}, Location3{0.0, 1.0, -1.0}}) {
        EXPECT_NEAR(dot3(t.transformVector(inPlane), mapped.getOffset()), 0.0, 1e-14);
    }
}

TEST(Transform3Test, InverseRoundTripsPoints)
{
    struct Case {
        const char* name;
        transform3 t;
    };
    transform3 scaled = makeRotationAbout3({1.0, 2.0, 3.0}, {1.0, -1.0, 0.5}, 0.7);
    scaled.scale(2.0, 0.25, -3.0);
    const Case cases[] = {
        {"translation", makeTranslation3({3.0, -4.0, 5.0})},
        {"rotation about a centre", makeRotationAbout3({1.0, 2.0, 3.0}, {0.0, 1.0, 1.0}, 1.1)},
        {"scaled rotation", scaled},
        {"camera", makeLookAt3({5.0, -7.0, 3.0}, {0.0, 1.0, 0.5}, {0.0, 0.0, 1.0})},
        {"composition", makeRotationY3(0.4) * makeScale3({3.0, 1.0, 0.5}) * makeTranslation3({-1.0, 0.0, 2.0})},
        {"perspective", makeFrustum3({-1.0, 0.75, 1.0, -0.75}, 2.0, 50.0)},
        {"a vanishing first diagonal", makeRotationZ3(kTransformPi / 2.0) * makeRotationX3(kTransformPi / 2.0)},
    };
    const Location3 points[] = {{0.0, 0.0, -5.0}, {1.0, 2.0, -3.0}, {-7.5, 0.25, -11.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const transform3 inverse = c.t.makeInverse();
        for (const Location3& p : points) {
            const Location3 back = inverse.transformPoint(c.t.transformPoint(p));
            expectCoords(back, p.x, p.y, p.z, 1e-11);
        }
        EXPECT_DOUBLE_EQ(inverse.xscale, 1.0 / c.t.xscale);
        EXPECT_DOUBLE_EQ(inverse.yscale, 1.0 / c.t.yscale);
        EXPECT_DOUBLE_EQ(inverse.zscale, 1.0 / c.t.zscale);
        transform3 inPlace = c.t;
        EXPECT_TRUE(inPlace.invert());
        EXPECT_EQ(written(inPlace), written(inverse));
    }
}

TEST(Transform3Test, InvertingASingularMatrixReportsAndChangesNothing)
{
    struct Case {
        const char* name;
        std::array<double, 16> values;
    };
    const Case cases[] = {
        {"zero matrix", {}},
        {"two equal rows", {1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"flattened z", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"tiny values count as zero", {1e-17, 0, 0, 0, 0, 1e-17, 0, 0, 0, 0, 1e-17, 0, 0, 0, 0, 1e-17}},
    };
    InternalErrorsShown shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform3 t;
        t.setMatrix(c.values);
        t.xscale = 2.0;
        t.yscale = 3.0;
        t.zscale = 4.0;
        const std::vector<uint8_t> before = written(t);

        ReportWatch watch;
        EXPECT_FALSE(t.invert());
        EXPECT_EQ(written(t), before);
        const transform3 copy = t.makeInverse();
        EXPECT_EQ(written(copy), before);

        const auto added = watch.added();
        ASSERT_EQ(added.size(), 2u);
        for (const MessageRecord& record : added) {
            EXPECT_EQ(record.code, 272000001);
            EXPECT_NE(record.text.find("314006100"), std::string::npos) << record.text;
        }
    }
}

TEST(Transform3Test, IsEqualAllowsAHundredUlps)
{
    const transform3 a = sampleTransform3();
    transform3 b = a;
    EXPECT_TRUE(a.isEqual(b));
    b.setMatrix({a.get(0, 0) * (1.0 + 50 * 2.22e-16), a.get(0, 1), a.get(0, 2), a.get(0, 3), a.get(1, 0), a.get(1, 1),
                 a.get(1, 2), a.get(1, 3), a.get(2, 0), a.get(2, 1), a.get(2, 2), a.get(2, 3), a.get(3, 0),
                 a.get(3, 1), a.get(3, 2), a.get(3, 3)});
    EXPECT_TRUE(a.isEqual(b));
    transform3 c = a;
    c.zscale *= 1.0 + 1e-12;
    EXPECT_FALSE(a.isEqual(c));
    const transform3 transposed = a.makeTransposed();
    EXPECT_EQ(transposed.get(0, 3), a.get(3, 0));
    EXPECT_EQ(transposed.get(2, 1), a.get(1, 2));
    EXPECT_FALSE(transposed.isEqual(a));
    EXPECT_TRUE(transposed.makeTransposed().isEqual(a));
}

// --- transform3: stream form -------------------------------------------------

TEST(Transform3Test, StreamFormIs152BytesAndRoundTrips)
{
    const transform3 t = sampleTransform3();
    const std::vector<uint8_t> bytes = written(t);
    ASSERT_EQ(bytes.size(), 152u);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            appendDouble(expected, t.get(i, j));
        }
    }
    appendDouble(expected, t.xscale);
    appendDouble(expected, t.yscale);
    appendDouble(expected, t.zscale);
    EXPECT_EQ(bytes, expected);

    VersionedStream in(bytes, kVersionNewest);
    transform3 read;
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(written(read), bytes);
}

TEST(Transform3Test, IsAPlanObjectOfType82)
{
    const transform3 t = sampleTransform3();
    EXPECT_EQ(t.which(), 82);
    EXPECT_EQ(t.getRecordType(), 82);
    // Copies carry the matrix and the scales.
    transform3 assigned;
    assigned = t;
    EXPECT_EQ(written(assigned), written(t));
}

TEST(Transform3Test, OlderStreamFormsAreRead)
{
    // Values that floats hold exactly, so that the widened ones compare equal.
    std::array<double, 16> values{};
    for (size_t i = 0; i < 16; ++i) {
        values[i] = static_cast<double>(i) * 0.25 - 1.5;
    }
    const double scales[3] = {2.0, -0.5, 0.125};

    struct Case {
        const char* name;
        int32_t version;
        bool floats;
        int paddingAfterMatrix;
        int trailingBytes;
    };
    const Case cases[] = {
        {"before the padding went", kVersionTransformUnpadded - 1, true, 16, 2},
        {"floats", 850, true, 0, 2},
        {"doubles with the trailer", kVersionRealsAsDoubles, false, 0, 2},
        {"last with the trailer", kVersionTransformFlagsMoved - 1, false, 0, 2},
        {"newest", kVersionTransformFlagsMoved, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        for (const double v : values) {
            c.floats ? appendFloat(bytes, static_cast<float>(v)) : appendDouble(bytes, v);
        }
        appendPadding(bytes, c.paddingAfterMatrix);
        for (const double s : scales) {
            c.floats ? appendFloat(bytes, static_cast<float>(s)) : appendDouble(bytes, s);
        }
        appendPadding(bytes, c.trailingBytes);
        bytes.push_back(0x5A); // the next field of the owner

        VersionedStream in(bytes, c.version);
        transform3 t;
        t.read(in);
        EXPECT_EQ(in.remaining(), 1u);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(t.get(i, j), values[static_cast<size_t>(i * 4 + j)]);
            }
        }
        EXPECT_EQ(t.xscale, scales[0]);
        EXPECT_EQ(t.yscale, scales[1]);
        EXPECT_EQ(t.zscale, scales[2]);
    }
}

TEST(Transform3Test, TruncatedStreamThrowsReadPastEnd)
{
    std::vector<uint8_t> bytes = written(sampleTransform3());
    bytes.resize(100);
    VersionedStream in(bytes, kVersionNewest);
    transform3 t;
    try {
        t.read(in);
        FAIL() << "read past the end";
    } catch (const baseIOStream::exception& e) {
        EXPECT_EQ(e.getCode(), baseIOStream::kReadPastEnd);
    }
}

// --- transform3: OpenCASCADE ---------------------------------------------------

TEST(Transform3Test, ConvertsToAnOpenCascadeTransformation)
{
    struct Case {
        const char* name;
        transform3 t;
    };
    const Case cases[] = {
        {"identity", transform3()},
        {"moved and turned", makeTranslation3({3.0, -4.0, 5.0}) * makeRotationAbout3({1, 1, 1}, {1, 2, 3}, 0.8)},
        {"uniformly scaled", makeScale3({2.5, 2.5, 2.5}) * makeRotationX3(0.3)},
        {"mirrored", makeScale3({-1.0, 1.0, 1.0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gp_Trsf trsf;
        ASSERT_TRUE(c.t.toOcctTransform(trsf));
        for (const Location3 p : {Location3{0, 0, 0}, Location3{1, 2, 3}, Location3{-4, 0.5, 7}}) {
            const gp_Pnt q = gp_Pnt(p.x, p.y, p.z).Transformed(trsf);
            const Location3 expected = c.t.transformPoint(p);
            EXPECT_NEAR(q.X(), expected.x, 1e-12);
            EXPECT_NEAR(q.Y(), expected.y, 1e-12);
            EXPECT_NEAR(q.Z(), expected.z, 1e-12);
        }
    }

    // OpenCASCADE refuses a singular matrix; the transformation is left alone.
    gp_Trsf trsf;
    trsf.SetTranslation(gp_Vec(1.0, 2.0, 3.0));
    EXPECT_FALSE(makeScale3({1.0, 0.0, 1.0}).toOcctTransform(trsf));
    EXPECT_NEAR(trsf.TranslationPart().Y(), 2.0, 0.0);
    EXPECT_EQ(trsf.Form(), gp_Translation);
}
