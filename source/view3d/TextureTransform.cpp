// The texture coordinates of a face from its plane, angle and offsets.
#include "view3d/TextureTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "error/MessagingSystem.h"
#include "view3d/Face.h"

namespace {

constexpr double kTexturePi = 3.141592653589793;
// The smallest angle that turns the pattern, as the single-precision
// constant it was compared with.
constexpr double kSmallestAngle = static_cast<double>(0.001f);
// How near a normal's coordinate must come to 1 to count as an axis.
constexpr double kTextureAxisTolerance = 0.01;
// The narrowest range a coordinate is divided by.
constexpr double kNarrowestRange = 0.001;

void reportTextureCheck(const char* expression)
{
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, expression);
}

bool facesAlong(double component)
{
    return std::fabs(std::fabs(component) - 1.0) < kTextureAxisTolerance;
}

transform3 rotationAbout(const Location3& axis, double radians)
{
    return makeRotationAbout3(Location3(), axis, radians);
}

} // namespace

void TextureTransform::setup(const Face* face, double angle, double offsetA, double offsetB)
{
    if (face == nullptr) {
        reportTextureCheck("psurf != NULL");
        return;
    }
    mFace = face;
    mAngle = angle;
    const Vector3 unit = face->getUnitNormal();
    const Location3 n(unit.dx, unit.dy, unit.dz);
    const bool turned = std::fabs(angle) > kSmallestAngle;
    const double theta = angle * kTexturePi / 180.0;
    mFlipU = 0;
    mFlipV = 0;
    if (facesAlong(n.x)) {
        mUAxis = 1;
        mVAxis = 2;
        mFlipU = n.x < 0.0 ? 1 : 0;
        mTransform = makeTranslation3(Location3(0.0, -offsetA, -offsetB));
        if (turned) {
            mTransform = rotationAbout(mFlipU != 0 ? Location3(1, 0, 0) : Location3(-1, 0, 0), theta) * mTransform;
        }
    } else if (facesAlong(n.y)) {
        mUAxis = 0;
        mVAxis = 2;
        mFlipU = n.y > 0.0 ? 1 : 0;
        mTransform = makeTranslation3(Location3(-offsetA, 0.0, -offsetB));
        if (turned) {
            mTransform = rotationAbout(mFlipU != 0 ? Location3(0, -1, 0) : Location3(0, 1, 0), theta) * mTransform;
        }
    } else if (facesAlong(n.z)) {
        mUAxis = 0;
        mVAxis = 1;
        mFlipV = n.z < 0.0 ? 1 : 0;
        mTransform = makeTranslation3(Location3(-offsetA, -offsetB, 0.0));
        if (turned) {
            mTransform = rotationAbout(mFlipV != 0 ? Location3(0, 0, 1) : Location3(0, 0, -1), theta) * mTransform;
        }
    } else {
        mUAxis = 0;
        mVAxis = 2;
        // Stood upright: turned about a horizontal axis until the normal is
        // horizontal.
        const Location3 up = n.z < 0.0 ? Location3(0, 0, -1) : Location3(0, 0, 1);
        const Location3 tilt = up.cross(n);
        const transform3 upright = rotationAbout(tilt, std::acos(std::clamp(tilt.magnitude(), -1.0, 1.0)));
        // Then turned about the vertical until the normal points along y.
        Location3 along(0, -1, 0);
        if (!(n.y < 0.0)) {
            along = Location3(0, 1, 0);
            mFlipU = 1;
        }
        const Location3 horizontal = Location3(n.x, n.y, 0.0).normalized();
        const Location3 turn = horizontal.cross(along);
        const transform3 facing = rotationAbout(turn, std::asin(std::clamp(turn.magnitude(), -1.0, 1.0)));
        mTransform = makeTranslation3(Location3(-offsetA, 0.0, -offsetB)) * facing * upright;
        if (turned) {
            mTransform = rotationAbout(mFlipU != 0 ? Location3(0, -1, 0) : Location3(0, 1, 0), theta) * mTransform;
        }
    }
    mUseTransform = 1;
}

void TextureTransform::setRanges(double width, double height)
{
    if (mFace == nullptr) {
        reportTextureCheck("surf != NULL");
        return;
    }
    if (width >= 1.0 && height >= 1.0) {
        mUMax = width;
        mVMax = height;
        return;
    }
    // One repetition over the face: its extent in the mapping, measured
    // with the ranges as they stand.
    double lowU = std::numeric_limits<double>::max();
    double highU = std::numeric_limits<double>::lowest();
    double lowV = lowU;
    double highV = highU;
    for (int32_t i = 0; i < mFace->getVertexCount(); ++i) {
        const double cu = u(i);
        const double cv = v(i);
        lowU = std::min(lowU, cu);
        highU = std::max(highU, cu);
        lowV = std::min(lowV, cv);
        highV = std::max(highV, cv);
    }
    if (width >= 1.0) {
        mUMax = width;
    } else if (highU - lowU > kNarrowestRange) {
        mUMin = lowU;
        mUMax = highU;
    }
    if (height >= 1.0) {
        mVMax = height;
    } else if (highV - lowV > kNarrowestRange) {
        mVMin = lowV;
        mVMax = highV;
    }
}

double TextureTransform::coordinate(int32_t index, int16_t axis, bool flip) const
{
    if (index < 0 || index >= mFace->getVertexCount()) {
        return 0.0;
    }
    Location3 p = mFace->getVertices()[static_cast<size_t>(index)];
    if (mUseTransform != 0) {
        p = mTransform.transformPoint(p);
    }
    const double c = p.getCoordinate(axis);
    return flip ? -c : c;
}

double TextureTransform::scaled(double c, double low, double high, const char* check) const
{
    if (!(high - low > kNarrowestRange)) {
        reportTextureCheck(check);
    }
    return (c - low) / (high - low);
}

double TextureTransform::u(int32_t index) const
{
    if (mFace == nullptr) {
        reportTextureCheck("surf != NULL");
        return 0.0;
    }
    return scaled(coordinate(index, mUAxis, mFlipU != 0), mUMin, mUMax, "umax - umin > 0.001");
}

double TextureTransform::v(int32_t index) const
{
    if (mFace == nullptr) {
        reportTextureCheck("surf != NULL");
        return 0.0;
    }
    return scaled(coordinate(index, mVAxis, mFlipV != 0), mVMin, mVMax, "vmax - vmin > 0.001");
}

double TextureTransform::directionCoordinate(const Location3& p, int16_t axis, bool flip) const
{
    const double c = (mUseTransform != 0 ? mTransform.transformVector(p) : p).getCoordinate(axis);
    return flip ? -c : c;
}

double TextureTransform::uAt(double x, double y, double z) const
{
    return scaled(directionCoordinate(Location3(x, y, z), mUAxis, mFlipU != 0), mUMin, mUMax, "umax - umin > 0.001");
}

double TextureTransform::vAt(double x, double y, double z) const
{
    return scaled(directionCoordinate(Location3(x, y, z), mVAxis, mFlipV != 0), mVMin, mVMax, "vmax - vmin > 0.001");
}
