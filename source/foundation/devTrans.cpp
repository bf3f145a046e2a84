/*
 * Maps plan coordinates to device coordinates through mForward and back through mInverse. The
 * methods that move, scale or fit the picture change mForward first and then call updateMatrices,
 * without which the way back would still answer for the old mapping. Several also carry deviceRect
 * along, so that it keeps covering the same plan region. Reading from a stream is different: both
 * transforms are taken as stored.
 */
#include "foundation/devTrans.h"

#include <algorithm>
#include <cmath>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"

namespace {

constexpr double kDevTransEpsilon = 2.220446049250313e-16; // 2^-52
constexpr long long kOutOfRange = 314030108;

// Grows a rectangle by the amounts on each side: the smaller coordinate of each
// axis decreases, the larger increases.
void growRect(DoubleRect& rect, double gx, double gy)
{
    // Both references of an axis are bound before either value moves, and a rectangle stored right
    // to left keeps that order.
    double& xLow = rect.x0 <= rect.x1 ? rect.x0 : rect.x1;
    double& xHigh = rect.x0 <= rect.x1 ? rect.x1 : rect.x0;
    xLow -= gx;
    xHigh += gx;
    double& yLow = rect.y0 <= rect.y1 ? rect.y0 : rect.y1;
    double& yHigh = rect.y0 <= rect.y1 ? rect.y1 : rect.y0;
    yLow -= gy;
    yHigh += gy;
}

// x and y through a 2D transform, z kept.
Location3 mapVector3(const ::transform& t, const Location3& v)
{
    // Vector2 keeps direction and length apart, so the components are multiplied back together.
    const Vector2 mapped = t.mapVector(Vector2(v.x, v.y));
    return {mapped.dx * mapped.length, mapped.dy * mapped.length, v.z};
}
Location3 mapPoint3(const ::transform& t, const Location3& p)
{
    const Location2 q = t.mapPoint(Location2(p.x, p.y));
    return {q.x, q.y, p.z};
}

} // namespace

double adjustRectToAspect(DoubleRect& rect, double xd, double yd)
{
    if (xd == 0.0 || yd == 0.0) {
        return 1e10;
    }
    const double width = std::fabs(rect.x1 - rect.x0);
    const double height = std::fabs(rect.y1 - rect.y0);
    const double f = width / xd;
    // A zero width gives a factor of 0, which fitToBox takes as a refusal; a zero height further
    // down gives the width ratio, and the fit goes ahead.
    if (f < kDevTransEpsilon) {
        return f;
    }
    const double h = height / yd;
    if (h < kDevTransEpsilon) {
        return f;
    }
    // The larger ratio wins and the other axis grows to match. A 200 x 100 rectangle on a 100 x
    // 100 device has f 2 and h 1, so y grows by (2 / 1 - 1) * 100 / 2 = 50 on each side and the
    // result is 2.
    if (f > h) {
        growRect(rect, 0.0, (f / h - 1.0) * height / 2.0);
        return f;
    }
    if (f < h) {
        growRect(rect, (h / f - 1.0) * width / 2.0, 0.0);
        return h;
    }
    return f;
}

devTrans::devTrans() = default;

devTrans::devTrans(double xd, double yd, double width, double height) : genTrans(xd, yd)
{
    // The smaller ratio lets the whole extent fit: 800 x 600 showing 400 x 400 gives min(2, 1.5) =
    // 1.5. An extent of 0 x 0 gives infinity, and the mapping stays the identity.
    const double s = std::min(xd / width, yd / height);
    if (s > 0.0 && std::isfinite(s)) {
        mForward.applyOperation(::transform::kScale, s, s * aspect);
        updateMatrices();
    }
}

double devTrans::getDevScale() const { return std::fabs(mForward.xscale); }

void devTrans::setDeviceSize(double x, double y)
{
    if (xDev == 0.0) {
        if (getMessagingSystem().assertionFailed("Trans", __LINE__, -1, "xDev != 0")) {
            host::breakIntoDebugger();
        }
        return;
    }
    // An empty result leaves the mapping alone; otherwise one ratio scales both axes, which keeps
    // the aspect.
    const std::optional<double> r = resizeDevice(x, y);
    if (!r) {
        return;
    }
    mForward.applyOperation(::transform::kScale, *r, *r);
    updateMatrices();
}

// The box is in current device coordinates, not plan ones, since the new steps are applied on top
// of the present mapping.
void devTrans::fitToBox(const DoubleRect& rect)
{
    DoubleRect box = rect;
    const double factor = adjustRectToAspect(box, xDev, yDev);
    // Negated so that a NaN factor is refused as well.
    if (!(std::fabs(factor) >= kDevTransEpsilon)) {
        return;
    }
    // The shift comes before the scaling because box.x0 is measured at the old scale. With a box
    // from 100 to 300 and xDev 100 the factor is 2: 100 lands on 0 and 300 on 100.
    mForward.applyOperation(::transform::kTranslate, -box.x0, -box.y0);
    mForward.applyOperation(::transform::kScale, 1.0 / factor, 1.0 / factor);
    updateMatrices();
    // The widened box is factor times the device, so the far edges written this way equal (x1 -
    // box.x0) / factor: for x1 300 in the example above, both forms give 100.
    deviceRect = {(deviceRect.x0 - box.x0) / factor, (deviceRect.y0 - box.y0) / factor,
                  (deviceRect.x1 - box.x1) / factor + xDev, (deviceRect.y1 - box.y1) / factor + yDev};
}

void devTrans::translate(double dx, double dy)
{
    mForward.applyOperation(::transform::kTranslate, dx, dy);
    updateMatrices();
    // The device rectangle keeps showing the same plan region, so it moves
    // with the image.
    deviceRect = {deviceRect.x0 + dx, deviceRect.y0 + dy, deviceRect.x1 + dx, deviceRect.y1 + dy};
}

// Moves the rectangle's first corner to the device origin and takes over its size; the scale
// stays, unlike in setDeviceSize.
void devTrans::setDeviceRect(const DoubleRect& rect)
{
    translate(-rect.x0, -rect.y0);
    xDev = rect.x1 - rect.x0;
    yDev = rect.y1 - rect.y0;
}

void devTrans::setScale(double) {}

void devTrans::assign(const genTrans& other)
{
    // A source of another kind yields null here and leaves this object unchanged.
    if (const auto* source = dynamic_cast<const devTrans*>(&other)) {
        *this = *source;
    }
}

void devTrans::scaleBy(double sx, double sy)
{
    // A zero sy means the same scale on both axes: scaleBy(2, 0) doubles x and y.
    if (sy == 0.0) {
        sy = sx;
    }
    mForward.applyOperation(::transform::kScale, sx, sy);
    updateMatrices();
    deviceRect = {deviceRect.x0 * sx, deviceRect.y0 * sy, deviceRect.x1 * sx, deviceRect.y1 * sy};
}

Location3 devTrans::planToDeviceVector(const Location3& v) const { return mapVector3(mForward, v); }
Location3 devTrans::planToDevice3(const Location3& p) const { return mapPoint3(mForward, p); }
Location3 devTrans::deviceToPlanVector(const Location3& v) const { return mapVector3(mInverse, v); }
Location3 devTrans::deviceToPlan3(const Location3& p) const { return mapPoint3(mInverse, p); }

// The ray starts at the mapped x and y but keeps the device point's own z.
segment3 devTrans::getViewRay(const Location3& devicePoint) const
{
    return segment3(deviceToPlan3(devicePoint), Location3(0.0, 0.0, -1.0));
}

void devTrans::updateMatrices() { mInverse.makeInverse(mForward); }

void devTrans::centreOnOrigin()
{
    // Elements (0, 2) and (1, 2) are where the plan origin now lands. With xDev 800 and the origin
    // at 100, the shift is 300 and it lands on 400.
    translate(xDev / 2.0 - mForward.get(0, 2), yDev / 2.0 - mForward.get(1, 2));
    // Replaces the rectangle that translate has just shifted, so it has to come last.
    deviceRect = {0.0, 0.0, xDev, yDev};
}

bool devTrans::isWithinRange() const
{
    // Read each time: the limit follows the unit system of the current document.
    const double limit = 5.0 * 32767.0 / gLengthSubdivisions;
    const DoubleRect plan = deviceToPlan(deviceRect);
    for (const double coordinate : {plan.x0, plan.y0, plan.x1, plan.y1}) {
        // Negated so that NaN counts as out of range; the first bad coordinate is reported and
        // ends the check.
        if (!(std::fabs(coordinate) <= limit)) {
            reportInternalError("Trans", __LINE__, kOutOfRange);
            return false;
        }
    }
    return true;
}

// Sign is tested on the forward scales only, size and proportion on both pairs. Two zero scales
// give a NaN ratio and fail.
bool devTrans::isSane() const
{
    const double fx = mForward.xscale;
    const double fy = mForward.yscale;
    const double ix = mInverse.xscale;
    const double iy = mInverse.yscale;
    // Written so that NaN fails every test.
    return std::fabs(fx) <= 1e100 && std::fabs(fy) <= 1e100 && fx >= 0.0 && fy <= 0.0 && std::fabs(fx / fy) <= 1e10 &&
           std::fabs(ix) <= 1e100 && std::fabs(iy) <= 1e100 && std::fabs(ix / iy) <= 1e10;
}

baseIOStream& devTrans::read(baseIOStream& stream)
{
    // Older streams carry the flags inside this part, newer ones after it; the optional holds them
    // only in the first case. The 8 bytes skipped for old versions lie in between, so the order of
    // these steps matters.
    const std::optional<int16_t> olderFlags = readGenTransPart(stream);
    if (stream.getVersion() < kVersionDevTransUnpadded) {
        stream.skip(8);
    }
    if (stream.getVersion() >= kVersionTransformFlagsMoved) {
        flags = stream.readInt16();
    } else {
        flags = olderFlags.value_or(0);
    }
    mForward.read(stream);
    mInverse.read(stream);
    mThird.read(stream);
    return stream;
}

// Writes just the newest layout, without the 8 skipped bytes, in the order that read takes it; a
// new field needs a version test there.
baseIOStream& devTrans::write(baseIOStream& stream)
{
    writeGenTransPart(stream);
    stream.writeInt16(flags);
    mForward.write(stream);
    mInverse.write(stream);
    mThird.write(stream);
    return stream;
}
