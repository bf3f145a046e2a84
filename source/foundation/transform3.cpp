/*
 * Builds, combines, inverts and stores 4x4 homogeneous matrices, and maps points, vectors,
 * segments and planes through them. Products apply their right factor first, and the make
 * functions rely on this when they chain translations and rotations. setMatrix leaves the stored
 * scales alone, so matrix and scales agree only where the caller updates both. Points are divided
 * by the fourth coordinate, which is what makes the projection from makeFrustum3 work, while
 * vectors use only the upper-left 3x3 part.
 */
#include "foundation/transform3.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/Vector2.h"
#include "foundation/segment3.h"
#include "foundation/transform.h"

namespace {

// An absolute limit, not relative to the size of the matrix: invert uses it both to refuse a pivot
// and to skip a factor.
constexpr double kTransform3Epsilon = 2.220446049250313e-16; // 2^-52
constexpr long long kSingularMatrix = 314006100;

// Exactly the zero vector (a tiny axis still counts as an axis).
bool isAllZeroInTransform3(const Location3& a) { return a.x == 0.0 && a.y == 0.0 && a.z == 0.0; }
// Rounding can push the dot product of two unit vectors slightly past 1, where acos would return
// NaN.
double clampedAcos(double cosine) { return std::acos(std::clamp(cosine, -1.0, 1.0)); }

// Divides four values of a row.
void divideRow(double* row, double d)
{
    // Holds for invert, which has already refused any pivot not above kTransform3Epsilon.
    VIX_ASSERT(d != 0.0);
    for (int k = 0; k < 4; ++k) {
        row[k] /= d;
    }
}

// Reals of older streams are 4-byte floats.
double readRealInTransform3(baseIOStream& stream)
{
    if (stream.getVersion() < kVersionRealsAsDoubles) {
        return static_cast<double>(stream.readFloat());
    }
    return stream.readDouble();
}

} // namespace

transform3::transform3(const ::transform& t)
{
    // The same index choice as in transform::fromTransform3, so embedding a 2D transform and
    // extracting it again returns the same values. zscale keeps its default of 1.
    static constexpr int kPlace[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[kPlace[i]][kPlace[j]] = t.get(i, j);
        }
    }
    xscale = t.xscale;
    yscale = t.yscale;
}

void transform3::setIdentity() { *this = transform3(); }

void transform3::setMatrix(const std::array<double, 16>& values)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Translation therefore sits at indices 3, 7 and 11 of the array; values[7], for
            // example, is m[1][3].
            m[i][j] = values[static_cast<size_t>(i * 4 + j)];
        }
    }
}

std::array<double, 4> transform3::mapHomogeneous(const Location3& p) const
{
    std::array<double, 4> result{};
    for (int i = 0; i < 4; ++i) {
        result[static_cast<size_t>(i)] = m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + m[i][3];
    }
    return result;
}

Location3 transform3::transformPoint(const Location3& p) const
{
    const std::array<double, 4> h = mapHomogeneous(p);
    // For an affine matrix w is 1 and the division changes nothing. A matrix from makeFrustum3 has
    // w = -z, so a point at z = -10 is divided by 10. The test is exact; a tiny w still divides.
    if (h[3] == 0.0) {
        return {};
    }
    return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

Location3 transform3::transformVector(const Location3& v) const
{
    // Column 3 is left out, so a translation does not change a direction, and there is no division
    // by w.
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

segment3 transform3::transformSegment(const segment3& s) const
{
    return segment3(transformPoint(s.getStart()), transformVector(s.getOffset()));
}

segment3 transform3::transformPlane(const segment3& plane) const
{
    // The inverse transpose keeps the normal perpendicular to the plane under uneven scaling. With
    // x doubled, the in-plane direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0)
    // becomes (0.5, 1, 0), whose dot product is still 0. The normal's length may change, and it is
    // not normalised again.
    const transform3 normalMap = makeTransposed().makeInverse();
    return segment3(transformPoint(plane.getStart()), normalMap.transformVector(plane.getOffset()));
}

void transform3::scale(double a, double b, double c)
{
    // Column 3 is included, so a translation already in the matrix is scaled as well. Row 3 is
    // untouched.
    for (int j = 0; j < 4; ++j) {
        m[0][j] *= a;
        m[1][j] *= b;
        m[2][j] *= c;
    }
    xscale *= a;
    yscale *= b;
    zscale *= c;
}

void transform3::rotate(int16_t axisKind, double radians)
{
    transform3 rotation;
    switch (axisKind) {
    case kAxisX:
        rotation = makeRotationX3(radians);
        break;
    case kAxisY:
        rotation = makeRotationY3(radians);
        break;
    case kAxisZ:
        rotation = makeRotationZ3(radians);
        break;
    default:
        return;
    }
    // The rotation is the left factor, so it also turns an existing translation: after a move by
    // (1, 0, 0), a quarter turn about z leaves (0, 1, 0).
    const transform3 result = rotation * *this;
    // Only the matrix is copied back. The rotation's scales are 1, so the stored ones remain
    // right, and the lobject part of this object is not replaced.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = result.m[i][j];
        }
    }
}

void transform3::rotateDegrees(int16_t axisKind, double degrees) { rotate(axisKind, degrees * Vector2::kPi / 180.0); }

void transform3::setRotationAboutAxis(const Location3& axis, double radians)
{
    if (isAllZeroInTransform3(axis)) {
        setIdentity();
        return;
    }
    // The formula below holds only for a unit axis.
    const Location3 u = axis.normalized();
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c;
    // Replaces the whole matrix, including any translation. For u = (0, 0, 1) and a quarter turn,
    // c = 0, s = 1 and t = 1 give the rows (0, -1, 0), (1, 0, 0) and (0, 0, 1).
    setMatrix({c + t * u.x * u.x, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y, 0.0,
               t * u.x * u.y + s * u.z, c + t * u.y * u.y, t * u.y * u.z - s * u.x, 0.0,
               t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, c + t * u.z * u.z, 0.0,
               0.0, 0.0, 0.0, 1.0});
}

void transform3::setRotationBetween(const Location3& a, const Location3& b)
{
    // Resets the scales too, and supplies the result for the early return when the directions
    // already agree.
    setIdentity();
    const double cosine = a.normalized().dot(b.normalized());
    // Opposite directions have a zero cross product and so no axis of their own; a half turn about
    // a perpendicular axis does the job.
    if (nearlyEqual(cosine, -1.0, 100.0)) {
        setRotationAboutAxis(Location3::perpendicularTo(a, b), Vector2::kPi);
        return;
    }
    if (nearlyEqual(cosine, 1.0, 100.0)) {
        return;
    }
    // The cross product need not be of unit length, because setRotationAboutAxis normalises its
    // axis.
    setRotationAboutAxis(a.cross(b), clampedAcos(cosine));
}

void transform3::setTwistAbout(const Location3& axis, const Location3& from, const Location3& to)
{
    const Location3 u = axis.normalized();
    // Subtracting the component along u leaves the part the twist can turn. With the axis along z,
    // from (1, 0, 5) becomes (1, 0, 0) and to (0, 2, 1) becomes (0, 1, 0), an angle of a quarter
    // turn.
    const Location3 f = from.difference(u.scaled(from.dot(u))).normalized();
    const Location3 t = to.difference(u.scaled(to.dot(u))).normalized();
    if (isAllZeroInTransform3(u) || isAllZeroInTransform3(f) || isAllZeroInTransform3(t)) {
        // The matrix stays as it was on this return and the next, so a caller that wants the
        // identity here must start from one, as makeAlignment3 does.
        return;
    }
    const double cosine = f.dot(t);
    if (nearlyEqual(cosine, 1.0, 100.0)) {
        return;
    }
    if (nearlyEqual(cosine, -1.0, 100.0)) {
        setRotationAboutAxis(u, Vector2::kPi);
        return;
    }
    double angle = clampedAcos(cosine);
    // acos yields only 0 to pi, so the direction of turning comes from the cross product: pointing
    // against u, it makes the angle negative.
    if (f.cross(t).dot(u) < 0.0) {
        angle = -angle;
    }
    setRotationAboutAxis(u, angle);
}

bool transform3::invert()
{
    // Gauss-Jordan elimination: the row operations that turn work into the identity turn result
    // into the inverse. Working on copies leaves m and the scales unchanged if a pivot fails
    // halfway.
    double work[4][4];
    double result[4][4] = {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            work[i][j] = m[i][j];
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivotRow = column;
        double largest = std::fabs(work[column][column]);
        // The largest entry in the column becomes the pivot. A quarter turn about z has a cosine
        // of about 6e-17 at m[0][0], below the limit, and would be refused as singular if its row
        // were not exchanged with the one holding the sine.
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(work[row][column]) > largest) {
                largest = std::fabs(work[row][column]);
                pivotRow = row;
            }
        }
        // Also catches NaN entries: no comparison with them succeeds.
        if (!(largest > kTransform3Epsilon)) {
            reportInternalError(__FILE_NAME__, __LINE__, kSingularMatrix);
            return false;
        }
        if (pivotRow != column) {
            std::swap(work[pivotRow], work[column]);
            std::swap(result[pivotRow], result[column]);
        }
        // Saved before the division, which turns this element of work into 1 while result still
        // needs the old value.
        const double pivot = work[column][column];
        divideRow(work[column], pivot);
        divideRow(result[column], pivot);
        // Clears the column above the pivot as well as below, so no back substitution is needed
        // afterwards.
        for (int row = 0; row < 4; ++row) {
            const double factor = work[row][column];
            // The negated comparison also skips a NaN factor.
            if (row == column || !(std::fabs(factor) >= kTransform3Epsilon)) {
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                work[row][k] -= factor * work[column][k];
                result[row][k] -= factor * result[column][k];
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = result[i][j];
        }
    }
    xscale = 1.0 / xscale;
    yscale = 1.0 / yscale;
    zscale = 1.0 / zscale;
    return true;
}

transform3 transform3::makeInverse() const
{
    transform3 copy = *this;
    // The success flag is dropped here; a caller that must recognise a singular matrix has to call
    // invert itself.
    copy.invert();
    return copy;
}

transform3 transform3::makeTransposed() const
{
    transform3 copy = *this;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Reads from this object and writes to the copy, so no element is overwritten before
            // its mirror image is read. The copy keeps the scales unchanged.
            copy.m[i][j] = m[j][i];
        }
    }
    return copy;
}

bool transform3::isEqual(const transform3& other) const
{
    // The scales count as part of the value: a matrix from makeScale3 with factor 2 differs from
    // an identity put through scale with 2, as the first still stores scales of 1.
    if (!nearlyEqual(xscale, other.xscale, 100.0) || !nearlyEqual(yscale, other.yscale, 100.0) ||
        !nearlyEqual(zscale, other.zscale, 100.0)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (!nearlyEqual(m[i][j], other.m[i][j], 100.0)) {
                return false;
            }
        }
    }
    return true;
}

baseIOStream& transform3::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    // In the oldest streams a transform3 carries no object part, not even the
    // padding that other objects had then.
    if (version >= kVersionTransformUnpadded) {
        lobject::read(stream);
    }
    for (auto& row : m) {
        for (double& value : row) {
            value = readRealInTransform3(stream);
        }
    }
    if (version < kVersionTransformUnpadded) {
        // The old padding lies between the matrix and the scales, so it must be skipped at this
        // point.
        stream.skip(16);
    }
    xscale = readRealInTransform3(stream);
    yscale = readRealInTransform3(stream);
    zscale = readRealInTransform3(stream);
    if (version < kVersionTransformFlagsMoved) {
        // These two bytes follow the scales; skipping them leaves the stream at the end of the
        // record.
        stream.skip(2);
    }
    return stream;
}

baseIOStream& transform3::write(baseIOStream& stream)
{
    // The object part comes first, as read expects. All reals go out as doubles and without
    // padding, whatever form they were read from.
    lobject::write(stream);
    for (const auto& row : m) {
        for (double value : row) {
            stream.writeDouble(value);
        }
    }
    stream.writeDouble(xscale);
    stream.writeDouble(yscale);
    stream.writeDouble(zscale);
    return stream;
}

transform3 operator*(const transform3& a, const transform3& b)
{
    std::array<double, 16> values{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a.get(i, k) * b.get(k, j);
            }
            values[static_cast<size_t>(i * 4 + j)] = sum;
        }
    }
    transform3 product;
    product.setMatrix(values);
    // setMatrix does not touch the scales, so the product sets them itself.
    product.xscale = a.xscale * b.xscale;
    product.yscale = a.yscale * b.yscale;
    product.zscale = a.zscale * b.zscale;
    return product;
}

transform3 makeTranslation3(const Location3& p)
{
    transform3 t;
    t.setMatrix({1.0, 0.0, 0.0, p.x, 0.0, 1.0, 0.0, p.y, 0.0, 0.0, 1.0, p.z, 0.0, 0.0, 0.0, 1.0});
    return t;
}

transform3 makeScale3(const Location3& p)
{
    transform3 t;
    t.setMatrix({p.x, 0.0, 0.0, 0.0, 0.0, p.y, 0.0, 0.0, 0.0, 0.0, p.z, 0.0, 0.0, 0.0, 0.0, 1.0});
    return t;
}

namespace {
// The rotation about one axis: the two other axes a and b (a before b in the
// right-handed order) turn by the angle. The identity when the cosine and the
// sine are both exactly 0.
transform3 axisRotation(double radians, int a, int b)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    std::array<double, 16> values{1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    if (!(c == 0.0 && s == 0.0)) {
        const auto at = [&values](int row, int column) -> double& { return values[static_cast<size_t>(row * 4 + column)]; };
        at(a, a) = c;
        at(a, b) = -s;
        at(b, a) = s;
        at(b, b) = c;
    }
    transform3 t;
    t.setMatrix(values);
    return t;
}
} // namespace

transform3 makeRotationX3(double radians) { return axisRotation(radians, 1, 2); }
// The order z, x puts the positive sine at row 0, column 2, so a quarter turn takes the z axis
// onto the x axis.
transform3 makeRotationY3(double radians) { return axisRotation(radians, 2, 0); }
transform3 makeRotationZ3(double radians) { return axisRotation(radians, 0, 1); }

transform3 makeRotationAbout3(const Location3& centre, const Location3& axis, double radians)
{
    if (radians == 0.0 || isAllZeroInTransform3(axis)) {
        return transform3();
    }
    transform3 rotation;
    rotation.setRotationAboutAxis(axis, radians);
    // Read from the right: centre to the origin, turn, and back. The translations have scales of
    // 1, so the product's scales stay 1.
    return makeTranslation3(centre) * rotation * makeTranslation3(centre.negated());
}

void makeAlignment3(const segment3& sourceLine, const Location3& sourceDirection, const segment3& targetLine,
                    const Location3& targetDirection, transform3& out)
{
    transform3 rotation;
    rotation.setRotationBetween(sourceLine.getOffset(), targetLine.getOffset());
    transform3 twist;
    // The source direction is first carried through the rotation, because the twist acts on the
    // already rotated object. Its axis is the target line's direction, so the twist does not
    // disturb the alignment reached by the first step.
    twist.setTwistAbout(targetLine.getOffset(), rotation.transformVector(sourceDirection), targetDirection);
    out = makeTranslation3(targetLine.getStart().difference(sourceLine.getStart())) * twist * rotation;
}

transform3 makeOrtho3(const DoubleRect& rect, double nearDistance, double farDistance)
{
    const double left = rect.x0;
    const double top = rect.y0;
    const double right = rect.x1;
    const double bottom = rect.y1;
    const double w = right - left;
    // The absolute value keeps the y factor positive whether top is above or below bottom, so the
    // order of the two does not flip the picture.
    const double h = std::fabs(top - bottom);
    transform3 t;
    if (w == 0.0 || h == 0.0 || farDistance <= nearDistance) {
        return t;
    }
    const double depth = farDistance - nearDistance;
    // The box maps to -1..1 on each axis, looking along negative z. With near 1 and far 3, the
    // third row gives -z - 2, so z = -1 becomes -1 and z = -3 becomes 1.
    t.setMatrix({2.0 / w, 0.0, 0.0, -(right + left) / w, 0.0, 2.0 / h, 0.0, -(top + bottom) / h, 0.0, 0.0,
                 -2.0 / depth, -(farDistance + nearDistance) / depth, 0.0, 0.0, 0.0, 1.0});
    return t;
}

transform3 makeFrustum3(const DoubleRect& rect, double nearDistance, double farDistance)
{
    const double left = rect.x0;
    const double top = rect.y0;
    const double right = rect.x1;
    const double bottom = rect.y1;
    const double w = right - left;
    const double h = std::fabs(top - bottom);
    const double depth = farDistance - nearDistance;
    transform3 t;
    if (w == 0.0 || h == 0.0 || depth == 0.0) {
        return t;
    }
    // The fourth row makes w = -z, and the division by it shrinks distant things. With near 1 and
    // far 3, the third row gives -2z - 3: z = -1 yields -1 / 1 = -1, and z = -3 yields 3 / 3 = 1.
    // The rectangle is measured on the near plane.
    t.setMatrix({2.0 * nearDistance / w, 0.0, (right + left) / w, 0.0, 0.0, 2.0 * nearDistance / h,
                 (top + bottom) / h, 0.0, 0.0, 0.0, -(farDistance + nearDistance) / depth,
                 -2.0 * farDistance * nearDistance / depth, 0.0, 0.0, -1.0, 0.0});
    return t;
}

transform3 makeLookAt3(const Location3& eye, const Location3& target, const Location3& up)
{
    const Location3 f = target.difference(eye).normalized();
    const Location3 u = up.normalized();
    // The up direction must not be parallel to the line of sight, and eye and target must differ,
    // or there is no sideways direction to compute.
    const Location3 s = f.cross(u).normalized();
    // Already of unit length, since s and f are perpendicular unit vectors.
    const Location3 v = s.cross(f);
    transform3 camera;
    camera.setMatrix({s.x, s.y, s.z, 0.0, v.x, v.y, v.z, 0.0, -f.x, -f.y, -f.z, 0.0, 0.0, 0.0, 0.0, 1.0});
    // The eye moves to the origin before the axes turn. With the eye at (0, 0, 5), the target at
    // the origin and up along y, the axes stay as they are and the target lands at (0, 0, -5), on
    // the negative z side that the projections above look along.
    return camera * makeTranslation3(eye.negated());
}
