/*
 * Builds, combines, inverts and stores a 2D affine matrix, and maps vectors and segments through
 * it. Each step of applyOperation acts after what the matrix already does, so setRotationAbout and
 * setFromSegments depend on the order of their steps. The scale pair beside the matrix is updated
 * by the same calls, and getRotation divides by it, so code that changes one must keep the other
 * in step.
 */
#include "foundation/transform.h"

#include <cmath>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/pvector.h"
#include "foundation/transform3.h"

namespace {
// Reported when a stored transform carries no usable scale.
constexpr int kDamagedDataMessage = 272011607;
} // namespace

// Initialised at compile time, so static objects in other files can use it whatever the start-up
// order.
constinit const transform gIdentityTransform{};

void transform::setIdentity() { *this = transform(); }

void transform::makeInverse(const transform& t)
{
    const double a = t.m[0][0];
    const double b = t.m[0][1];
    const double c = t.m[1][0];
    const double d = t.m[1][1];
    double i00 = 0.0;
    double i01 = 0.0;
    double i10 = 0.0;
    double i11 = 0.0;
    // Pivot on the larger of |m01| and |m11|. The second row of the inverse
    // also divides by m00 (first branch) or m10 (second branch); when that one
    // is zero the row comes from the determinant instead, so that an
    // invertible matrix never yields NaN.
    if (std::fabs(b) < std::fabs(d)) {
        // Each quotient is a cofactor over the determinant, divided through by one element: 1 / (a
        // - b * c / d) equals d / (a * d - b * c). With a = 2, d = 4 and b = c = 0, i00 is 1/2 and
        // i11 is 1/4.
        i00 = 1.0 / (a - b * c / d);
        i01 = -i00 * b / d;
        if (a != 0.0) {
            i11 = 1.0 / (d - c * b / a);
            i10 = -i11 * c / a;
        } else {
            const double determinant = -b * c;
            i10 = -c / determinant;
            i11 = a / determinant;
        }
    } else {
        i01 = 1.0 / (c - d * a / b);
        i00 = -i01 * d / b;
        if (c != 0.0) {
            i10 = 1.0 / (b - a * d / c);
            i11 = -i10 * a / c;
        } else {
            const double determinant = a * d;
            i10 = -c / determinant;
            i11 = a / determinant;
        }
    }
    // Everything needed from t is read before the first write to m, because t may be this same
    // object.
    const double tx = t.m[0][2];
    const double ty = t.m[1][2];
    const double sx = t.xscale;
    const double sy = t.yscale;

    m[0][0] = i00;
    m[0][1] = i01;
    // The new translation is the old one sent through the inverted linear part and negated.
    // Doubling plus a move by 6 takes 1 to 8; the inverse halves and adds -3, giving 1 again.
    m[0][2] = -(tx * i00) - ty * i01;
    m[1][0] = i10;
    m[1][1] = i11;
    m[1][2] = -(tx * i10) - ty * i11;
    m[2][0] = 0.0;
    m[2][1] = 0.0;
    m[2][2] = 1.0;
    xscale = 1.0 / sx;
    yscale = 1.0 / sy;
}

void transform::makeProduct(const transform& first, const transform& second)
{
    // Collected apart from m, since either factor may be this object.
    double product[2][3];
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            product[i][j] =
                first.m[i][0] * second.m[0][j] + first.m[i][1] * second.m[1][j] + first.m[i][2] * second.m[2][j];
        }
    }
    const double sx = first.xscale * second.xscale;
    const double sy = first.yscale * second.yscale;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = product[i][j];
        }
    }
    m[2][0] = 0.0;
    m[2][1] = 0.0;
    m[2][2] = 1.0;
    xscale = sx;
    yscale = sy;
}

void transform::applyOperation(int16_t kind, double a, double b)
{
    switch (kind) {
    case kTranslate:
        m[0][2] += a;
        m[1][2] += b;
        break;
    case kScale:
        if (b == 0.0) {
            b = a;
        }
        // Column 2 is scaled too, so an earlier translation of (3, 4) becomes (6, 8) under a scale
        // of 2.
        for (int j = 0; j < 3; ++j) {
            m[0][j] *= a;
            m[1][j] *= b;
        }
        xscale *= a;
        yscale *= b;
        break;
    case kRotate:
        // Both old values are saved first, as each new row needs both. The pair (a, b) is not
        // normalised: one that is not of unit length would stretch the matrix without changing
        // xscale or yscale.
        for (int j = 0; j < 3; ++j) {
            const double r0 = m[0][j];
            const double r1 = m[1][j];
            m[0][j] = a * r0 - b * r1;
            m[1][j] = b * r0 + a * r1;
        }
        break;
    default:
        break;
    }
}

void transform::setRotationAbout(const Location2& centre, double cosine, double sine)
{
    setIdentity();
    // The centre goes to the origin, the turn happens there, and the centre goes back. For centre
    // (1, 0) and a quarter turn, (2, 0) passes through (1, 0) and (0, 1) to (1, 1).
    applyOperation(kTranslate, -centre.x, -centre.y);
    applyOperation(kRotate, cosine, sine);
    applyOperation(kTranslate, centre.x, centre.y);
}

void transform::setFromSegments(const pvector& from, const pvector& to)
{
    const Vector2& a = from.getVector();
    const Vector2& b = to.getVector();
    setRotationAbout(from.getStart(), a.dot(b), a.cross(b));
    applyOperation(kTranslate, to.getStart().x - from.getStart().x, to.getStart().y - from.getStart().y);
}

double transform::getRotation() const
{
    VIX_ASSERT(xscale != 0);
    // A counter-clockwise turn stores minus its sine here, hence the negated result below: a
    // quarter turn gives atan2(-1, 0), which is -pi/2, and returns pi/2.
    const double sine = m[0][1] / xscale;
    const double cosine = m[0][0] / xscale;
    // The cosine test keeps a half turn, whose sine is also about 0, from being taken for no
    // rotation.
    if (std::fabs(sine) < 1e-10 && cosine > 0.0) {
        return 0.0;
    }
    return -std::atan2(sine, cosine);
}

double transform::getRotationDegrees() const { return getRotation() * 180.0 / Vector2::kPi; }

Vector2 transform::mapVector(const Vector2& v) const
{
    const double length = v.length;
    double wx = m[0][0] * v.dx + m[0][1] * v.dy;
    double wy = m[1][0] * v.dx + m[1][1] * v.dy;
    if (length >= 1e-7) {
        wx *= length;
        wy *= length;
    }
    // A short vector reaches this point as its mapped direction alone, and setLength then restores
    // its old length. Under a uniform scale of 10, length 2 becomes 20 but length 1e-8 stays.
    Vector2 result(wx, wy);
    if (length < 1e-7) {
        result.setLength(length);
    }
    return result;
}

pvector transform::mapSegment(const pvector& s) const { return pvector(mapPoint(s.getStart()), mapVector(s.getVector())); }

void transform::fromTransform3(const transform3& t)
{
    // Index 2, the z row and column, is left out, so the 3D translation in column 3 lands in
    // column 2 here.
    static constexpr int kPick[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = t.get(kPick[i], kPick[j]);
        }
    }
    xscale = t.xscale;
    yscale = t.yscale;
}

void transform::read(baseIOStream& stream)
{
    for (auto& row : m) {
        for (double& value : row) {
            value = stream.readDouble();
        }
    }
    // Older streams hold 12 bytes between the matrix and the scales, 100 bytes in all; unskipped,
    // they would be read as part of xscale and yscale.
    if (stream.getVersion() < kVersionTransformUnpadded) {
        stream.skip(12);
    }
    xscale = stream.readDouble();
    yscale = stream.readDouble();
    // Tested only after both scales are read, so the stream stands behind the whole record even
    // when the data is rejected.
    if (std::isnan(xscale) || std::isnan(yscale)) {
        setIdentity();
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kDamagedDataMessage);
    }
}

void transform::write(baseIOStream& stream) const
{
    // Writes the layout without padding, the one read expects from kVersionTransformUnpadded on.
    for (const auto& row : m) {
        for (double value : row) {
            stream.writeDouble(value);
        }
    }
    stream.writeDouble(xscale);
    stream.writeDouble(yscale);
}
