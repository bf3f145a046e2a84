#include "shape/Surface.h"

#include <algorithm>
#include <cmath>
#include <limits>

Surface::Surface() = default;

Surface::Surface(const Location3& origin, const Location3& uAxis, const Location3& vAxis)
    : mOrigin(origin), mUAxis(uAxis), mVAxis(vAxis)
{
}

Surface Surface::cylinder(const Location3& axisPoint, double radius, double startAngle, double turning,
                          double perRadian, double length, bool seenFromOutside)
{
    Surface made;
    made.mOrigin = axisPoint;
    made.mCylinder = true;
    made.mRadius = radius;
    made.mStartAngle = startAngle;
    made.mTurning = turning < 0.0 ? -1.0 : 1.0;
    made.mPerRadian = perRadian;
    made.mLength = length;
    made.mSeenFromOutside = seenFromOutside;
    return made;
}

namespace {

constexpr double kFullTurn = 6.283185307179586;

} // namespace

Location3 Surface::getPoint(const Location2& parameters) const
{
    if (mCylinder) {
        const double angle = mStartAngle + mTurning * parameters.x / mPerRadian;
        return Location3(mOrigin.x + mRadius * std::cos(angle), mOrigin.y + mRadius * std::sin(angle),
                         mOrigin.z + parameters.y);
    }
    return mOrigin + mUAxis.scaled(parameters.x) + mVAxis.scaled(parameters.y);
}

Location2 Surface::toParameterPoint(const Location3& point) const
{
    if (mCylinder) {
        // The turn from the start, brought within half a turn of the trimmed
        // span's middle.
        const double middle = mLength / mPerRadian / 2.0;
        const double turned = mTurning * (std::atan2(point.y - mOrigin.y, point.x - mOrigin.x) - mStartAngle);
        return {(middle + std::remainder(turned - middle, kFullTurn)) * mPerRadian, point.z - mOrigin.z};
    }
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
    if (mCylinder) {
        return getNormalAt(Location2(mLength / 2.0, 0.0));
    }
    return mUAxis.cross(mVAxis).normalized();
}

Location3 Surface::getNormalAt(const Location2& parameters) const
{
    if (mCylinder) {
        const double angle = mStartAngle + mTurning * parameters.x / mPerRadian;
        return Location3(mTurning * std::cos(angle), mTurning * std::sin(angle), 0.0);
    }
    return getNormal();
}

double Surface::getStepWithin(double tolerance) const
{
    if (!mCylinder || !(mRadius > 0.0)) {
        return std::numeric_limits<double>::infinity();
    }
    // The chord of a turn a lies r (1 - cos(a / 2)) from its arc.
    const double t = std::min(std::fabs(tolerance), mRadius);
    return 2.0 * std::acos(1.0 - t / mRadius) * mPerRadian;
}

Location3 Surface::getAxis() const
{
    return mCylinder ? Location3(0.0, 0.0, 1.0) : getNormal();
}

std::optional<Location2> Surface::intersectRay(const Location3& start, const Location3& direction) const
{
    if (mCylinder) {
        const double sx = start.x - mOrigin.x;
        const double sy = start.y - mOrigin.y;
        const double a = direction.x * direction.x + direction.y * direction.y;
        if (a <= 1e-24 * direction.dot(direction)) {
            return std::nullopt;
        }
        const double b = 2.0 * (sx * direction.x + sy * direction.y);
        const double c = sx * sx + sy * sy - mRadius * mRadius;
        const double discriminant = b * b - 4.0 * a * c;
        if (discriminant < 0.0) {
            // Passing the cylinder by: the line's point nearest the axis.
            return toParameterPoint(start + direction.scaled(-b / (2.0 * a)));
        }
        const double root = std::sqrt(discriminant);
        const double crossings[2] = {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)};
        // Ahead of start before behind it, the side the cylinder is seen
        // from before the other (the first crossing enters the circle), then
        // the nearer.
        std::optional<Location2> best;
        int bestRank = 4;
        double bestDistance = 0.0;
        for (int i = 0; i < 2; ++i) {
            const double t = crossings[i];
            const bool seenSide = (i == 0) == mSeenFromOutside;
            const int rank = (t >= 0.0 ? 0 : 2) + (seenSide ? 0 : 1);
            if (!best || rank < bestRank || (rank == bestRank && std::fabs(t) < bestDistance)) {
                best = toParameterPoint(start + direction.scaled(t));
                bestRank = rank;
                bestDistance = std::fabs(t);
            }
        }
        return best;
    }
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
    if (mCylinder || other.mCylinder) {
        return mCylinder == other.mCylinder && mOrigin.distanceTo(other.mOrigin) == 0.0 &&
               mRadius == other.mRadius && mStartAngle == other.mStartAngle && mTurning == other.mTurning &&
               mPerRadian == other.mPerRadian && mLength == other.mLength &&
               mSeenFromOutside == other.mSeenFromOutside;
    }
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
