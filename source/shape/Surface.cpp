#include "shape/Surface.h"

#include <cmath>

Surface::Surface() = default;

Surface::Surface(const Location3& origin, const Location3& uAxis, const Location3& vAxis)
    : mOrigin(origin), mUAxis(uAxis), mVAxis(vAxis)
{
}

Location3 Surface::getPoint(const Location2& parameters) const
{
    return mOrigin + mUAxis.scaled(parameters.x) + mVAxis.scaled(parameters.y);
}

Location2 Surface::toParameterPoint(const Location3& point) const
{
    // Least squares in the plane: solve the 2 x 2 Gram system, so that the
    // axes need not be of unit length nor at right angles.
    const Location3 d = point.difference(mOrigin);
    const double uu = mUAxis.dot(mUAxis);
    const double uv = mUAxis.dot(mVAxis);
    const double vv = mVAxis.dot(mVAxis);
    const double du = d.dot(mUAxis);
    const double dv = d.dot(mVAxis);
    const double det = uu * vv - uv * uv;
    if (det == 0.0) {
        return {};
    }
    return {(du * vv - dv * uv) / det, (dv * uu - du * uv) / det};
}

Location3 Surface::getNormal() const
{
    return mUAxis.cross(mVAxis).normalized();
}

std::optional<Location2> Surface::intersectRay(const Location3& start, const Location3& direction) const
{
    const Location3 normal = mUAxis.cross(mVAxis);
    const double denominator = normal.dot(direction);
    if (std::fabs(denominator) <= 1e-12 * normal.magnitude() * direction.magnitude()) {
        return std::nullopt;
    }
    const double t = normal.dot(mOrigin.difference(start)) / denominator;
    return toParameterPoint(start + direction.scaled(t));
}

bool Surface::operator==(const Surface& other) const
{
    return mOrigin.distanceTo(other.mOrigin) == 0.0 && mUAxis.distanceTo(other.mUAxis) == 0.0 &&
           mVAxis.distanceTo(other.mVAxis) == 0.0;
}

const std::shared_ptr<const Surface>& Surface::sharedDefault()
{
    static const std::shared_ptr<const Surface> surface = std::make_shared<const Surface>();
    return surface;
}

bool sameSurface(const std::shared_ptr<const Surface>& a, const std::shared_ptr<const Surface>& b)
{
    if (a == b) {
        return true;
    }
    return a && b && *a == *b;
}
