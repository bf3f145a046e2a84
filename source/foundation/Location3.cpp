#include "foundation/Location3.h"

#include "document/baseIOStream.h"
#include "foundation/transform3.h"

namespace {
constexpr double kLocation3Epsilon = 2.220446049250313e-16; // 2^-52

const Location3 kXAxis(1.0, 0.0, 0.0);
const Location3 kYAxis(0.0, 1.0, 0.0);
const Location3 kZAxis(0.0, 0.0, 1.0);
} // namespace

void Location3::transformBy(const transform3& t) { *this = t.transformPoint(*this); }

void Location3::transformVectorBy(const transform3& t) { *this = t.transformVector(*this); }

Location3 Location3::rejectFrom(const Location3& axis) const
{
    const Location3 u = axis.normalized();
    return difference(u.scaled(dot(u)));
}

Location3 Location3::rejectFromChecked(const Location3& axis) const
{
    const Location3 u = axis.normalized();
    const double along = dot(u);
    if (std::fabs(along) <= kLocation3Epsilon) {
        return *this;
    }
    return difference(u.scaled(along));
}

Location3 Location3::reflectInPlane(const Location3& normal) const
{
    const Location3 u = normal.normalized();
    const Location3 axial = u.scaled(dot(u));
    return difference(axial).difference(axial);
}

Location3 Location3::rotateAbout(const Location3& axis, double radians) const
{
    const Location3 u = axis.normalized();
    if (u.x == 0.0 && u.y == 0.0 && u.z == 0.0) {
        // No axis to turn about: without this the formula below would only
        // scale the vector by the cosine.
        return *this;
    }
    const Location3 axial = u.scaled(dot(u));
    const Location3 radial = difference(axial);
    return axial + radial.scaled(std::cos(radians)) + u.cross(*this).scaled(std::sin(radians));
}

Location3 Location3::anyPerpendicular() const
{
    if (nearlyEqual(std::fabs(normalized().dot(kXAxis)), 1.0, 1.0)) {
        return cross(kYAxis).normalized();
    }
    return cross(kXAxis).normalized();
}

Location3 Location3::perpendicularTo(const Location3& a, const Location3& b)
{
    if (nearlyEqual(std::fabs(a.normalized().dot(b.normalized())), 1.0, 100.0)) {
        return a.anyPerpendicular().rejectFromChecked(b).normalized();
    }
    return a.cross(b).normalized();
}

double Location3::distanceAlong(const Location3& direction, const Location3& p, const Location3& q)
{
    return q.difference(p).dot(direction.normalized());
}

bool Location3::areCollinear(const Location3& a, const Location3& b, const Location3& c, double tolerance)
{
    return b.difference(a).cross(a.difference(c)).magnitude() < tolerance;
}

void Location3::orthonormalizeFrame(Location3& xAxis, Location3& yAxis, Location3& zAxis)
{
    const bool xZero = xAxis.isZero();
    const bool yZero = yAxis.isZero();
    const bool zZero = zAxis.isZero();

    if (xZero && yZero) {
        if (zZero) {
            xAxis = kXAxis;
            yAxis = kYAxis;
            zAxis = kZAxis;
            return;
        }
        // Only z is given: every cross product of the general steps would be
        // zero. Keep z and take x as the world x axis made perpendicular to
        // it, or the world y axis when z lies close to x (where rejecting x
        // would lose precision or leave nothing); y completes the frame.
        zAxis = zAxis.normalized();
        const Location3& reference = std::fabs(zAxis.x) > 0.9 ? kYAxis : kXAxis;
        xAxis = reference.rejectFrom(zAxis).normalized();
        yAxis = zAxis.cross(xAxis).normalized();
        return;
    }

    if (zZero) {
        zAxis = kZAxis;
    }
    if (yZero) {
        yAxis = zAxis.cross(xAxis);
    }
    if (xZero) {
        xAxis = yAxis.cross(zAxis);
    }
    zAxis = xAxis.cross(yAxis);
    if (yZero) {
        yAxis = kYAxis;
    }
    if (xZero) {
        xAxis = yAxis.cross(zAxis);
    }
    yAxis = zAxis.cross(xAxis);
    if (xZero) {
        xAxis = yAxis.cross(zAxis);
    }
    xAxis = xAxis.normalized();
    yAxis = yAxis.normalized();
    zAxis = zAxis.normalized();
}

void Location3::read(baseIOStream& stream)
{
    x = stream.readDouble();
    y = stream.readDouble();
    z = stream.readDouble();
}

void Location3::write(baseIOStream& stream) const
{
    stream.writeDouble(x);
    stream.writeDouble(y);
    stream.writeDouble(z);
}

void location3f_v11::read(baseIOStream& stream)
{
    x = stream.readFloat();
    y = stream.readFloat();
    z = stream.readFloat();
}
