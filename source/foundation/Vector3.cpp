/*
 * Builds, combines and streams 3D vectors while putting off the square root until a unit direction
 * or a true length is needed. Vectors from two points, sums and differences keep the whole vector
 * in the direction with length 1; methods that need a unit direction normalise first, in place or
 * on a copy, which moves the magnitude into the length. Because direction times length stands for
 * the vector in both states, code such as the cross product can use the stored fields without
 * normalising. The polygon normal is worked out straight from points.
 */
#include "foundation/Vector3.h"

#include <cmath>

#include "document/baseIOStream.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"

namespace {
// A rise at or below this is taken as no rise at all.
constexpr double kFlatRise = 0.000001;
// A horizontal length at or below this is taken as no horizontal part.
constexpr double kVerticalRun = 0.00001;
// A unit direction whose |dz| is below this counts as horizontal.
constexpr double kHorizontalDz = 0.00001;
// A unit direction whose squared horizontal part is at or below this counts
// as vertical.
constexpr double kVerticalSquared = 0.00001;

// Nothing here checks the flag against the direction, so passing true is the caller's word that no
// normalising is left to do.
Vector3 makeVector(double dx, double dy, double dz, double length, bool normalized)
{
    Vector3 v;
    v.dx = dx;
    v.dy = dy;
    v.dz = dz;
    v.length = length;
    v.normalized = normalized ? 1 : 0;
    return v;
}

// A copy whose flag is set (or whose length is 0).
Vector3 normalizedCopy(const Vector3& v)
{
    Vector3 copy = v;
    copy.ensureNormalized();
    return copy;
}

Location3 directionOfInVector3(const Vector3& v) { return {v.dx, v.dy, v.dz}; }
} // namespace

Vector3::Vector3(const Location3& from, const Location3& to)
    : dx(to.x - from.x), dy(to.y - from.y), dz(to.z - from.z), length(1.0)
{
}

// The length multiplies all three components, so a slope stores rise divided by run: direction
// (0.6, 0.8), length 5 and rise 10 become (0.6, 0.8, 2) with length 5, which stands for (3, 4,
// 10).
Vector3::Vector3(const Vector2& horizontal, double rise)
{
    // Flatness is tested first, so a tiny rise over a tiny run keeps the plan direction instead of
    // turning vertical.
    if (std::fabs(rise) <= kFlatRise) {
        *this = makeVector(horizontal.dx, horizontal.dy, 0.0, horizontal.length, false);
        // With a unit plan direction this only sets the flag; a zero length returns early and
        // leaves the flag clear.
        normalize();
    } else if (horizontal.length <= kVerticalRun) {
        *this = makeVector(0.0, 0.0, rise > 0.0 ? 1.0 : -1.0, std::fabs(rise), false);
        normalize();
    } else {
        *this = makeVector(horizontal.dx, horizontal.dy, rise / horizontal.length, horizontal.length, false);
    }
}

Vector3 Vector3::fromLocation3(const Location3& p)
{
    Vector3 v = makeVector(p.x, p.y, p.z, 1.0, false);
    v.normalize();
    return v;
}

void Vector3::normalize()
{
    // The stored direction survives and the flag stays clear, so a later ensureNormalized() comes
    // back here and leaves again at once.
    if (length == 0.0) {
        return;
    }
    const double squared = dx * dx + dy * dy + dz * dz;
    if (squared > 0.0) {
        const double m = std::sqrt(squared);
        dx /= m;
        dy /= m;
        dz /= m;
        // Multiplied rather than assigned, because an unnormalised length need not be 1: (3, 4, 0)
        // with length 2 becomes (0.6, 0.8, 0) with length 10.
        length *= m;
        normalized = 1;
    } else {
        length = 0.0;
    }
}

Vector2 Vector3::toVector2() const
{
    // A unit direction this flat needs no second square root.
    if (normalized != 0 && std::fabs(dz) < kHorizontalDz) {
        return Vector2(dx, dy, length);
    }
    const double horizontalSquared = dx * dx + dy * dy;
    // The vertical test is made on the unit direction. An unnormalised vector
    // compares its horizontal part with its whole magnitude instead, so that
    // the answer does not depend on whether the vector has been normalised.
    const double limit = normalized != 0 ? kVerticalSquared : kVerticalSquared * (horizontalSquared + dz * dz);
    if (horizontalSquared > limit) {
        const double h = std::sqrt(horizontalSquared);
        // Dividing by h makes the plan direction unit, and the length takes h over: (3, 4, 12)
        // with length 1 gives (0.6, 0.8) with length 5.
        return Vector2(dx / h, dy / h, length * h);
    }
    return Vector2(1.0, 0.0, 0.0);
}

Vector3 Vector3::getUnit()
{
    ensureNormalized();
    return makeVector(dx, dy, dz, 1.0, true);
}

Vector3 Vector3::unitVector() const
{
    Vector3 copy = *this;
    return copy.getUnit();
}

double Vector3::dotDirections(Vector3& other)
{
    ensureNormalized();
    other.ensureNormalized();
    return dx * other.dx + dy * other.dy + dz * other.dz;
}

double Vector3::componentAlong(const Location3& p, const Location3& q)
{
    ensureNormalized();
    return q.difference(p).dot(directionOfInVector3(*this));
}

// The difference runs from q to p, opposite to componentAlong(), so the two results cannot be
// combined without a change of sign.
Vector3 Vector3::perpendicularPart(const Location3& p, const Location3& q)
{
    ensureNormalized();
    const Location3 r = p.difference(q);
    const Location3 u = directionOfInVector3(*this);
    const Location3 part = r.difference(u.scaled(r.dot(u)));
    return makeVector(part.x, part.y, part.z, 1.0, false);
}

Vector3 Vector3::rejectFrom(const Vector3& other) const
{
    const Vector3 u = other.unitVector();
    // The signed length of this whole vector along the unit direction u. For (3, 4, 0) against the
    // x axis it is 3, which leaves (0, 4, 0).
    const double along = (dx * u.dx + dy * u.dy + dz * u.dz) * length;
    return makeVector(dx * length - u.dx * along, dy * length - u.dy * along, dz * length - u.dz * along, 1.0,
                      false);
}

Vector3 Vector3::cross(const Vector3& other) const
{
    const Location3 product = directionOfInVector3(*this).cross(directionOfInVector3(other));
    const double m = product.magnitude();
    const Location3 u = product.normalized();
    // Both lengths scale the product, so either operand may be unnormalised: (2, 0, 0) and (0, 3,
    // 0), each with length 1, give direction (0, 0, 1) and length 6.
    return makeVector(u.x, u.y, u.z, m * length * other.length, true);
}

// Length and flag are left alone, which relies on the turn keeping the direction's magnitude.
void Vector3::rotateAbout(const Vector3& axis, double radians)
{
    const Location3 turned = directionOfInVector3(*this).rotateAbout(directionOfInVector3(axis), radians);
    dx = turned.x;
    dy = turned.y;
    dz = turned.z;
}

void Vector3::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= kVersion3DDoubles) {
        dx = stream.readDouble();
        dy = stream.readDouble();
        dz = stream.readDouble();
        length = stream.readDouble();
    } else {
        if (version < kVersionGeometryUnpadded) {
            stream.skip(4);
        }
        dx = stream.readFloat();
        dy = stream.readFloat();
        dz = stream.readFloat();
        length = stream.readFloat();
    }
    // The flag byte follows the numbers in every layout and is taken as stored; nothing is
    // normalised on reading.
    normalized = stream.readUInt8();
}

// Always the double layout, so the order must match the newest branch of read().
void Vector3::write(baseIOStream& stream) const
{
    stream.writeDouble(dx);
    stream.writeDouble(dy);
    stream.writeDouble(dz);
    stream.writeDouble(length);
    stream.writeUInt8(normalized);
}

Vector3 operator*(const Vector3& v, double factor)
{
    Vector3 result = normalizedCopy(v);
    // Written as a negation so that zero and NaN also take the reversing branch.
    if (!(factor > 0.0)) {
        result.dx = -result.dx;
        result.dy = -result.dy;
        result.dz = -result.dz;
    }
    result.length *= std::fabs(factor);
    // Normalising a zero vector leaves the flag clear, so it is set here.
    result.normalized = 1;
    return result;
}

Vector3 operator-(const Vector3& v)
{
    Vector3 result = normalizedCopy(v);
    result.dx = -result.dx;
    result.dy = -result.dy;
    result.dz = -result.dz;
    result.normalized = 1;
    return result;
}

Vector3 operator+(const Vector3& a, const Vector3& b)
{
    Vector3 result;
    result.dx = a.dx * a.length + b.dx * b.length;
    result.dy = a.dy * a.length + b.dy * b.length;
    result.dz = a.dz * a.length + b.dz * b.length;
    // The default length 0 would make the sum stand for zero and stop normalize() early.
    result.length = 1.0;
    return result;
}

Vector3 operator-(const Vector3& a, const Vector3& b)
{
    Vector3 result;
    result.dx = a.dx * a.length - b.dx * b.length;
    result.dy = a.dy * a.length - b.dy * b.length;
    result.dz = a.dz * a.length - b.dz * b.length;
    result.length = 1.0;
    return result;
}

// The order of the points decides the side: a unit square running counter-clockwise in x and y
// gives nz = -2, hence the normal (0, 0, -1). The raw magnitude is twice the area.
Vector3 polygonNormal(const Location3* points, size_t count)
{
    double nx = 0.0;
    double ny = 0.0;
    double nz = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const Location3& a = points[i];
        // The remainder joins the last point to the first; with count 0 the loop never runs.
        const Location3& b = points[(i + 1) % count];
        nx += (a.z + b.z) * (b.y - a.y);
        ny += (b.z - a.z) * (a.x + b.x);
        nz += (a.y + b.y) * (b.x - a.x);
    }
    Vector3 normal;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0.0) {
        normal.dx = nx / length;
        normal.dy = ny / length;
        normal.dz = nz / length;
        normal.length = 1.0;
    }
    normal.normalized = 1;
    return normal;
}
