#include "foundation/DrawUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/VixUtil.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "text/SegmentClip.h"

namespace {

constexpr int32_t kLowLimit = -100;
constexpr int32_t kFixedHighLimit = 18000;
constexpr int32_t kSmallestHighLimit = 1000;

// Half away from zero, saturated to the int32 range.
int32_t roundSaturated(double value)
{
    const double rounded = std::round(value);
    if (rounded <= -2147483648.0) {
        return INT32_MIN;
    }
    if (rounded >= 2147483647.0) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(rounded);
}

// Moves the point (a, b) along the segment direction (da, db) so that a lies
// within [low, high], the move of b rounded. False when a is outside and the
// segment does not move in a (da is 0).
bool clampAxis(double& a, double& b, double da, double db, double low, double high)
{
    if (a >= low && a <= high) {
        return true;
    }
    if (da == 0.0) {
        return false;
    }
    const double target = a < low ? low : high;
    b += std::round((target - a) * db / da);
    a = target;
    return true;
}

} // namespace

int clampSegmentToDevice(bool fixedLimit, std::array<int32_t, 4>& segment, const DeviceSize* deviceSize)
{
    int32_t high = kFixedHighLimit;
    if (deviceSize != nullptr && !fixedLimit) {
        const double side = std::max(deviceSize->width, deviceSize->height);
        high = std::max(roundSaturated(side * 1.2), kSmallestHighLimit);
    }
    const double dx = static_cast<double>(segment[2]) - segment[0];
    const double dy = static_cast<double>(segment[3]) - segment[1];
    // Worked in doubles: the moves of ends far outside the device exceed what an int holds.
    for (int end = 0; end < 2; ++end) {
        double x = segment[2 * end];
        double y = segment[2 * end + 1];
        const bool clamped = clampAxis(x, y, dx, dy, kLowLimit, high) && clampAxis(y, x, dy, dx, kLowLimit, high);
        segment[2 * end] = roundSaturated(x);
        segment[2 * end + 1] = roundSaturated(y);
        if (!clamped) {
            return 1;
        }
    }
    return 0;
}

void rectangleEdges(std::array<pvector, 4>& edges, const std::array<double, 4>& rectangle)
{
    const Location2 corners[4] = {
        {rectangle[0], rectangle[1]},
        {rectangle[2], rectangle[1]},
        {rectangle[2], rectangle[3]},
        {rectangle[0], rectangle[3]},
    };
    for (int i = 0; i < 4; ++i) {
        edges[i] = pvector(corners[i], corners[(i + 1) % 4]);
    }
}

void intersectCircles(pvector& out, const Location2& centre1, double radius1, const Location2& centre2,
                      double radius2, int16_t& status)
{
    out = pvector(centre2, centre1);
    const double distance = centre2.distanceTo(centre1);
    if (distance < 0.001) {
        status = 2;
        return;
    }
    const Vector2 direction = out.getVector();
    const Vector2 across(-direction.dy, direction.dx, 1.0);
    // Distance from centre 2 along the centre line to the foot of the chord.
    const double foot = (distance * distance - (radius1 * radius1 - radius2 * radius2)) / (2.0 * distance);
    if (std::fabs(foot) > radius2 + 0.01) {
        status = 1;
        const double along = (radius2 + foot) / 2.0;
        const Location2 between(centre2.x + direction.dx * along, centre2.y + direction.dy * along);
        out = pvector(between, Vector2(across.dx, across.dy, 0.0));
        return;
    }
    status = 0;
    const Location2 footPoint(centre2.x + direction.dx * foot, centre2.y + direction.dy * foot);
    out = pvector(footPoint, across).circleChord(centre1, radius1);
}

void unionRect(std::array<double, 4>& a, const std::array<double, 4>& b)
{
    a[0] = std::min(a[0], b[0]);
    a[2] = std::max(a[2], b[2]);
    if (a[1] + b[1] > a[3] + b[3]) {
        a[1] = std::max(a[1], b[1]);
        a[3] = std::min(a[3], b[3]);
    } else {
        a[1] = std::min(a[1], b[1]);
        a[3] = std::max(a[3], b[3]);
    }
}

bool applyInverseRotation(const devTrans& view, Location3& v)
{
    const transform& t = view.getTransform();
    const double m00 = t.get(0, 0);
    const double m01 = t.get(0, 1);
    const double m10 = t.get(1, 0);
    const double m11 = t.get(1, 1);
    const auto sameSign = [](double a, double b) { return (a >= 0.0) == (b >= 0.0); };
    const bool unmirrored = std::fabs(m00) > 0.01 ? sameSign(m00, m11) : !sameSign(m01, m10);
    if (t.xscale == 0.0) {
        return unmirrored;
    }
    const double c = m00 / t.xscale;
    const double s = m01 / t.xscale;
    if (std::fabs(c - 1.0) < 0.0001 && std::fabs(s) < 0.0001) {
        return unmirrored;
    }
    v = {c * v.x - s * v.y, c * v.y + s * v.x, v.z};
    if (v.z < 0.0) {
        v = {-v.x, -v.y, -v.z};
    }
    return unmirrored;
}

void drawDeviceLine(host::Device& device, double x1, double y1, double x2, double y2)
{
    const int32_t ax = toInt(x1);
    const int32_t ay = toInt(y1);
    const int32_t bx = toInt(x2);
    const int32_t by = toInt(y2);
    device.moveTo(ax, ay);
    if (ax == bx && ay == by) {
        device.lineTo(ax + 1, ay);
    } else {
        device.lineTo(bx, by);
    }
}

bool drawDeviceLineWithin(host::Device& device, double x1, double y1, double x2, double y2, double left, double top,
                          double right, double bottom)
{
    double cx1 = x1;
    double cy1 = y1;
    double cx2 = x2;
    double cy2 = y2;
    if (!clipSegmentToRect(cx1, cy1, cx2, cy2, DoubleRect{left, top, right, bottom})) {
        return false;
    }
    // Far beyond any device the whole line's pixels cannot be counted in
    // integers: the part within the box is drawn on its own.
    constexpr double kLargest = 1.0e8;
    if (!(std::fabs(x1) < kLargest && std::fabs(y1) < kLargest && std::fabs(x2) < kLargest &&
          std::fabs(y2) < kLargest)) {
        drawDeviceLine(device, cx1, cy1, cx2, cy2);
        return true;
    }
    const int32_t ax = toInt(x1);
    const int32_t ay = toInt(y1);
    const int32_t bx = toInt(x2);
    const int32_t by = toInt(y2);
    if (ax == bx && ay == by) {
        // One pixel, which lies in the box.
        drawDeviceLine(device, x1, y1, x2, y2);
        return true;
    }
    // The whole line's pixels along the part inside the box: the steps from
    // the rounded start of that part to its rounded end, the end left out
    // as a line leaves out its end pixel, so that boxes side by side share
    // none and miss none.
    const bool xMajor = std::abs(bx - ax) >= std::abs(by - ay);
    const int32_t from = xMajor ? toInt(cx1) : toInt(cy1);
    const int32_t to = xMajor ? toInt(cx2) : toInt(cy2);
    const bool forward = xMajor ? bx >= ax : by >= ay;
    int32_t low = forward ? from : to + 1;
    int32_t high = forward ? to : from + 1;
    // Where the box cuts the line across its major axis, the box's own
    // pixels decide: its low edge's pixel is in, its high edge's is out.
    const double lowEdge = xMajor ? left : top;
    const double highEdge = xMajor ? right : bottom;
    const double cutEnd = xMajor ? cx2 : cy2;
    if (!forward && std::fabs(cutEnd - lowEdge) < 1e-9) {
        low = toInt(lowEdge);
    }
    high = std::min(high, toInt(highEdge));
    constexpr int32_t kAll = std::numeric_limits<int32_t>::max();
    const host::DevRect within = xMajor ? host::DevRect{low, -kAll, high, kAll} : host::DevRect{-kAll, low, kAll, high};
    device.moveTo(ax, ay);
    device.lineToWithin(bx, by, within);
    return true;
}
