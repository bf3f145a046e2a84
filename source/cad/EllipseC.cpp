// The exact ellipse inscribed in a box.
#include "cad/EllipseC.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "cad/FillPainter.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "draw/drawEllipse.h"
#include "draw/drawingContext.h"
#include "foundation/GeometryMath.h"
#include "model/FindInfo.h"

namespace {

constexpr double kEllipseCPi = 3.141592653589793;
// Steps a quarter of the outline that drawing and the outline polyline take.
constexpr int kOutlineSteps = 100;

double distanceBetween(double x1, double y1, double x2, double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

// Where the lines through a and b and through c and d cross; false when
// they are parallel.
bool crossing(const Location2& a, const Location2& b, const Location2& c, const Location2& d, Location2& at)
{
    bool parallel = false;
    at = pvector(a, b).intersect(pvector(c, d), parallel, 0.0);
    return !parallel;
}

} // namespace

EllipseC::EllipseC()
{
    BoxInterface::setFromCorners(mAxis.getStart(), mAxis.getEndPoint(ENDV));
}

// The box's width may be negative and either side may be the longer, so the size is taken without
// sign and the larger half wins: length 4 and width -10 give 5 here and 2 for the minor axis.
double EllipseC::getSemiMajorAxis() const
{
    return std::max(getLength() / 2.0, std::fabs(mWidth) / 2.0);
}

double EllipseC::getSemiMinorAxis() const
{
    return std::min(getLength() / 2.0, std::fabs(mWidth) / 2.0);
}

// The direction of the longer box side, which makes local x the major axis in toWorld and toLocal.
// When the sides are equal, the second side decides.
double EllipseC::getMajorAxisAngle() const
{
    const std::array<Location2, 4> c = getCorners();
    const double longSide = c[0].distanceTo(c[1]);
    const double endSide = c[1].distanceTo(c[2]);
    if (endSide < longSide) {
        return std::atan2(c[1].y - c[0].y, c[1].x - c[0].x);
    }
    return std::atan2(c[2].y - c[1].y, c[2].x - c[1].x);
}

Location2 EllipseC::toWorld(const Location2& local) const
{
    const double a = getMajorAxisAngle();
    const Location2 o = centre();
    return {o.x + local.x * std::cos(a) - local.y * std::sin(a), o.y + local.x * std::sin(a) + local.y * std::cos(a)};
}

// The inverse of toWorld: the centre is subtracted first, then the rotation is undone. Swapping
// the two steps would turn the point about the world origin.
Location2 EllipseC::toLocal(const Location2& world) const
{
    const double a = getMajorAxisAngle();
    const Location2 o = centre();
    const double x = world.x - o.x;
    const double y = world.y - o.y;
    return {x * std::cos(a) + y * std::sin(a), -x * std::sin(a) + y * std::cos(a)};
}

std::array<Location2, 2> EllipseC::getFoci() const
{
    const double a = getSemiMajorAxis();
    const double b = getSemiMinorAxis();
    // Rounding can make the difference slightly negative when the axes are nearly equal; the clamp
    // keeps the root real. Semi-axes 5 and 3 put the foci at -4 and 4 on the local x axis.
    const double c = std::sqrt(std::max(0.0, a * a - b * b));
    return {toWorld(Location2(-c, 0.0)), toWorld(Location2(c, 0.0))};
}

// Newton's method for the t at which (a2 x / (t + a2), b2 y / (t + b2)) lies on the ellipse; that
// point is the nearest one. It expects local coordinates with x and y positive and a at least b.
// If the steps run out it answers -1 and leaves nearest untouched.
double EllipseC::solveClosestPoint(double x, double y, double a, double b, double tolerance, int steps,
                                   Location2& nearest)
{
    const double a2 = a * a;
    const double b2 = b * b;
    // This start makes fy exactly 1, so f begins at or above zero and t climbs towards the root
    // from the left. That is why f and step are compared with the tolerance without taking
    // absolute values. For a = 2, b = 1 and the point (3, 2), t starts at 1, fx is 1.2 and f is
    // 1.44. A y of zero would divide zero by zero here.
    double t = b * (y - b);
    for (int i = 0; i < steps; ++i) {
        const double fx = a * x / (t + a2);
        const double fy = b * y / (t + b2);
        const double f = fx * fx + fy * fy - 1.0;
        bool done = f < tolerance;
        const double previous = t;
        if (!done) {
            const double slope = 2.0 * (a2 * x * x / std::pow(t + a2, 3.0) + b2 * y * y / std::pow(t + b2, 3.0));
            const double step = f / slope;
            t += step;
            done = step < tolerance;
        }
        if (done) {
            nearest = Location2(a2 * x / (previous + a2), b2 * y / (previous + b2));
            return distanceBetween(x, y, nearest.x, nearest.y);
        }
    }
    return -1.0;
}

// Works in the ellipse's own axes and, unless it is a circle, in the first quadrant only, then
// mirrors the answer back. Callers must check for a negative result, which means that the
// iteration did not converge.
double EllipseC::closestPoint(const Location2& point, Location2& nearest) const
{
    const Location2 q = toLocal(point);
    const double a = getSemiMajorAxis();
    const double b = getSemiMinorAxis();
    if (std::fabs(a - b) < 1e-8) {
        // A circle: the nearest point lies along the radius through the point.
        const double length = std::hypot(q.x, q.y);
        // At the centre every direction is equally near, so the point straight up the local y axis
        // is chosen instead of dividing by zero.
        const double ux = length > 0.0 ? q.x / length : 0.0;
        const double uy = length > 0.0 ? q.y / length : 1.0;
        nearest = toWorld(Location2(a * ux, a * uy));
        // Not negative, as the other cases: -1 stays the sign of a failure.
        return std::fabs(length - a);
    }
    // The same 1e-8 limit decides the flips and the zeroing below, so a coordinate treated as zero
    // is never mirrored.
    const bool flipX = q.x < -1e-8;
    const bool flipY = q.y < -1e-8;
    const double x = std::fabs(q.x) <= 1e-8 ? 0.0 : std::fabs(q.x);
    const double y = std::fabs(q.y) <= 1e-8 ? 0.0 : std::fabs(q.y);
    Location2 local;
    double distance = 0.0;
    // On the minor axis the end of that axis is nearest, even from the centre, because b is less
    // than a here.
    if (x == 0.0) {
        local = Location2(0.0, b);
        distance = std::fabs(y - b);
    } else if (y != 0.0) {
        distance = solveClosestPoint(x, y, a, b, 1e-8, 32, local);
        if (distance < 0.0) {
            nearest = toWorld(local);
            return -1.0;
        }
    } else if (x < a - b * b / a) {
        // Inside the evolute on the major axis: the nearest points lie off
        // the axis, one above and one below; the upper one.
        const double xs = x * a * a / (a * a - b * b);
        // With a = 5 and b = 3 this case covers x below 3.2. For x = 1.6, xs is 2.5 and the height
        // about 2.6. As x nears 3.2, xs nears 5, so the result runs smoothly into the next case.
        local = Location2(xs, b * std::sqrt(std::fabs(1.0 - (xs / a) * (xs / a))));
        distance = distanceBetween(x, 0.0, local.x, local.y);
    } else {
        local = Location2(a, 0.0);
        distance = std::fabs(x - a);
    }
    if (flipX) {
        local.x = -local.x;
    }
    if (flipY) {
        local.y = -local.y;
    }
    nearest = toWorld(local);
    return distance;
}

// Gives a closed run in world coordinates whose last point repeats the first: 4n + 1 points when
// every construction line pair crosses. The list is emptied first and stays empty when n is not
// positive or the box's diagonals differ, that is, when it is not a rectangle.
void EllipseC::getOutlinePoints(std::vector<Location2>& points, int n) const
{
    points.clear();
    if (n <= 0) {
        return;
    }
    const std::array<Location2, 4> c = getCorners();
    const double d1 = c[0].distanceTo(c[2]);
    const double d2 = c[1].distanceTo(c[3]);
    if (!nearlyEqual(d1, d2, 1000.0)) {
        return;
    }
    const double a = getSemiMajorAxis();
    const double b = getSemiMinorAxis();
    // The rectangle construction on the quarter from (-a, 0) to (0, b).
    std::vector<Location2> quarter;
    quarter.emplace_back(-a, 0.0);
    const Location2 bottom(0.0, -b);
    const Location2 top(0.0, b);
    // Each point is where a line from the bottom through a mark on the major axis meets a line
    // from the top through a mark on the left side. For a = 4, b = 2, n = 2 the marks (-2, 0) and
    // (-4, 1) give (-3.2, 1.2), which is on the ellipse.
    for (int k = 1; k < n; ++k) {
        const Location2 m(-a + k * a / n, 0.0);
        const Location2 s(-a, k * b / n);
        Location2 at;
        if (crossing(bottom, m, top, s, at)) {
            quarter.push_back(at);
        }
    }
    quarter.push_back(top);
    std::vector<Location2> upper = quarter;
    // Starts one before the last point so that the top is not doubled. The lower half below does
    // the same at (a, 0), but runs down to index 0 and so closes the outline.
    for (size_t i = quarter.size() - 1; i-- > 0;) {
        upper.emplace_back(-quarter[i].x, quarter[i].y);
    }
    std::vector<Location2> all = upper;
    for (size_t i = upper.size() - 1; i-- > 0;) {
        all.emplace_back(upper[i].x, -upper[i].y);
    }
    points.reserve(all.size());
    for (const Location2& p : all) {
        points.push_back(toWorld(p));
    }
}

// The two points where tangents in the given direction touch. The direction must have unit length,
// because the quadratic solved for t assumes a leading coefficient of 1.
std::array<Location2, 2> EllipseC::getTangentPoints(const Vector2& direction) const
{
    const std::array<Location2, 2> foci = getFoci();
    const double a = getSemiMajorAxis();
    // The mirror images of the first focus in the two tangents lie on the
    // line through it across the direction, at 2a from the second focus.
    const double wx = -direction.dy;
    const double wy = direction.dx;
    const double fx = foci[0].x - foci[1].x;
    const double fy = foci[0].y - foci[1].y;
    // With foci (-4, 0) and (4, 0), a = 5 and direction (1, 0), half is 0 and rest is -36, so the
    // mirror images are (-4, 6) and (-4, -6). The first leads to the tangent y = 3 and the contact
    // point (0, 3).
    const double half = fx * wx + fy * wy;
    const double rest = fx * fx + fy * fy - 4.0 * a * a;
    const double root = std::sqrt(std::max(0.0, half * half - rest));
    std::vector<Location2> mirrors;
    for (const double t : {-half + root, -half - root}) {
        mirrors.emplace_back(foci[0].x + t * wx, foci[0].y + t * wy);
    }
    std::array<Location2, 2> result{foci[0], foci[1]};
    for (size_t i = 0; i < std::min<size_t>(2, mirrors.size()); ++i) {
        const Location2& g = mirrors[i];
        // The tangent passes midway between a focus and its mirror image. It touches the ellipse
        // where the line from the other focus to that image crosses it.
        const Location2 middle((foci[0].x + g.x) / 2.0, (foci[0].y + g.y) / 2.0);
        const Location2 along(middle.x + direction.dx, middle.y + direction.dy);
        Location2 at;
        if (crossing(middle, along, foci[1], g, at)) {
            result[i] = at;
        }
    }
    return result;
}

polyLine* EllipseC::getOutlinePolyLine(polyLine*& holder, int32_t)
{
    auto outline = std::make_unique<polyLineS2>();
    std::vector<Location2> points;
    getOutlinePoints(points, kOutlineSteps);
    // The points already end where they began, so joining neighbours closes the outline without an
    // extra edge. Without points, the caller gets an empty, open polyline.
    if (points.size() >= 2) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            outline->appendEdge(new Line(pvector(points[i], points[i + 1])));
        }
        outline->setClosed(true);
    } else {
        outline->setClosed(false);
    }
    return handOver(holder, std::move(outline));
}

void EllipseC::drawObject(drawingContext& context)
{
    drawEllipse(context, *this);
}

void EllipseC::findHit(FindInfo& info, FindInfoResult& result)
{
    Location2 nearest;
    const double d = closestPoint(info.mPoint, nearest);
    if (d >= 0.0) {
        const Location2 o = centre();
        // The distance is negative inside the outline, where the nearest point is farther from the
        // centre than the hit point. If no nearest point was found, mDistance is left as it was
        // and refineHit still runs.
        result.mDistance = nearest.distanceTo(o) > info.mPoint.distanceTo(o) ? -d : d;
    }
    refineHit(info, result);
}

bool EllipseC::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                               Location2& result) const
{
    switch (kind) {
    case 2:
        return snapToCentre(point, tolerance, result);
    case 3:
        return snapToBoxQuarters(point, tolerance, extensions, result, 10, 14);
    case 17: {
        Location2 nearest;
        const double d = closestPoint(point, nearest);
        // The lower bound rejects the -1 of a failed search, which would otherwise pass as being
        // within the tolerance; result is written only on success.
        if (!(d >= 0.0 && d < tolerance)) {
            return false;
        }
        result = nearest;
        return true;
    }
    default:
        return false;
    }
}
