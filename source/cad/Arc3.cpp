/*
 * Works out the geometry of a circular arc in space from its three points and normal; radius,
 * angles and length are not stored but derived on demand. Questions about where a point lies on
 * the arc go through getPlaneAxes, which sets up a frame in the arc's plane, and then through
 * angleOfOffset and angleInRange. The editing methods keep points and normal in step, because
 * together they decide which of the circle's two arcs is meant. splitAt cuts at the point
 * closestPointInView finds, and setStart and setEnd rest on moveEndKeeping.
 */
#include "cad/Arc3.h"

#include <algorithm>
#include <cmath>

#include "cad/cirArc.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/segment3.h"
#include "foundation/transform3.h"

namespace {
constexpr double kArcTwoPi = 2.0 * M_PI;
constexpr double kArcDegree = M_PI / 180.0;
} // namespace

bool angleInRange(double x, double a, double b)
{
    // An infinite angle would keep the loops below from ending, so non-finite input is refused, as
    // is a reversed range.
    if (!std::isfinite(x) || !std::isfinite(a) || !std::isfinite(b) || b < a) {
        return false;
    }
    // Bring x down to b or less, then up to a or more. For the range 350 to 370 degrees, 5 becomes
    // 365 and is inside; 20 becomes 380 and is outside.
    while (x > b) {
        x -= kArcTwoPi;
    }
    while (x < a) {
        x += kArcTwoPi;
    }
    return x <= b;
}

void arc3::read(baseIOStream& stream)
{
    start.read(stream);
    end.read(stream);
    centre.read(stream);
    normal.read(stream);
}

void arc3::write(baseIOStream& stream) const
{
    start.write(stream);
    end.write(stream);
    centre.write(stream);
    normal.write(stream);
}

void arc3::reverse()
{
    // Both changes are needed: swapping the ends alone would describe the rest of the circle.
    std::swap(start, end);
    normal = normal.negated();
}

double arc3::angleOfOffset(const Location3& w, const Location3& u, const Location3& v)
{
    // The offset needs no unit length, as a common factor does not change the quotient, and any
    // part of it along the normal drops out of both products.
    double angle = std::atan2(w.dot(v), w.dot(u));
    if (angle < 0.0) {
        angle += kArcTwoPi;
    }
    // Adding a full turn to a tiny negative angle can round to exactly 2 pi, which has to become 0
    // to stay in the range.
    if (angle >= kArcTwoPi) {
        angle -= kArcTwoPi;
    }
    return angle;
}

arc3::PlaneAxes arc3::getPlaneAxes() const
{
    PlaneAxes axes;
    // The seed is the z axis unless the normal lies within 45 degrees of it, then the y axis, so
    // the cross product cannot vanish for a unit normal. A normal of (0,0,1) gives u = x and v =
    // y, the usual plan angles.
    const Location3 seed = std::fabs(normal.z) >= 0.7071067811865476 ? Location3{0, 1, 0} : Location3{0, 0, 1};
    axes.u = seed.cross(normal).normalized();
    axes.v = normal.cross(axes.u).normalized();
    axes.startAngle = angleOfOffset(start.difference(centre), axes.u, axes.v);
    axes.endAngle = angleOfOffset(end.difference(centre), axes.u, axes.v);
    // An arc across angle zero gets an end beyond a full turn: 350 to 10 degrees becomes 350 to
    // 370. Coinciding ends give equal angles, so an empty arc and not a whole circle.
    if (axes.endAngle < axes.startAngle) {
        axes.endAngle += kArcTwoPi;
    }
    return axes;
}

void arc3::getPlaneAxes(Location3& u, Location3& v, double& startAngle, double& endAngle) const
{
    const PlaneAxes axes = getPlaneAxes();
    u = axes.u;
    v = axes.v;
    startAngle = axes.startAngle;
    endAngle = axes.endAngle;
}

double arc3::getLength() const
{
    const PlaneAxes axes = getPlaneAxes();
    return getRadius() * (axes.endAngle - axes.startAngle);
}

void arc3::addToBounds(BoundingBox& box) const
{
    box.extendPoint(start);
    box.extendPoint(end);
    const PlaneAxes axes = getPlaneAxes();
    const double r = getRadius();
    // Entry i belongs to the angle (i + 1) * 90 degrees, so the order must match the loop: v, -u,
    // -v, u. An arc from 350 to 370 degrees takes in only the last one, at 360.
    const Location3 extremes[4] = {centre + axes.v.scaled(r), centre + axes.u.scaled(-r), centre + axes.v.scaled(-r),
                                   centre + axes.u.scaled(r)};
    for (int i = 0; i < 4; ++i) {
        if (angleInRange(double(i + 1) * M_PI / 2.0, axes.startAngle, axes.endAngle)) {
            box.extendPoint(extremes[i]);
        }
    }
}

void arc3::translate(const Location3& offset)
{
    start += offset;
    end += offset;
    centre += offset;
    normal = normal.normalized();
}

void arc3::transform(const transform3& t)
{
    start = t.transformPoint(start);
    end = t.transformPoint(end);
    centre = t.transformPoint(centre);
    // The normal is a direction, so it goes through transformVector, and is brought back to unit
    // length in case the transform scales.
    normal = t.transformVector(normal).normalized();
}

void arc3::scale(const Location3& base, const Location3& factors)
{
    start.scaleAbout(base, factors);
    end.scaleAbout(base, factors);
    centre.scaleAbout(base, factors);
    normal = normal.multiplyComponents(factors).normalized();
}

void arc3::mirror(const Location3& planeNormal, const Location3& planePoint)
{
    const Location3 n = planeNormal.normalized();
    auto reflect = [&](const Location3& p) { return p.difference(n.scaled(2.0 * p.difference(planePoint).dot(n))); };
    start = reflect(start);
    end = reflect(end);
    centre = reflect(centre);
    // A reflection turns the sense of rotation round, hence the extra negation. Mirrored in a
    // plane with normal x, an arc with normal z gets -z and still runs counter-clockwise from its
    // start to its end.
    normal = normal.difference(n.scaled(2.0 * normal.dot(n))).negated().normalized();
}

double arc3::distanceTo(const Location3& p) const
{
    const PlaneAxes axes = getPlaneAxes();
    const Location3 n = normal.normalized();
    Location3 w = p.difference(centre);
    // Dropping the part along the normal leaves the direction from the centre to the nearest point
    // of the circle. If that direction misses the arc, one of the ends is nearest.
    w = w.difference(n.scaled(w.dot(n)));
    if (angleInRange(angleOfOffset(w, axes.u, axes.v), axes.startAngle, axes.endAngle)) {
        return p.distanceTo(centre + w.normalized().scaled(getRadius()));
    }
    return std::min(p.distanceTo(start), p.distanceTo(end));
}

// The fixed and moving points may be this arc's own members, as in setStart and setEnd; they are
// read before transform changes them.
void arc3::moveEndKeeping(const Location3& fixed, const Location3& moving, const Location3& target)
{
    if (moving.x == target.x && moving.y == target.y && moving.z == target.z) {
        return;
    }
    const double from = moving.distanceTo(fixed);
    // With both ends in one place there is no ratio to scale by, and the arc stays as it is.
    if (from == 0.0) {
        return;
    }
    const double s = target.distanceTo(fixed) / from;
    const Location3 a = moving.difference(fixed).normalized();
    const Location3 b = target.difference(fixed).normalized();
    const double angle = std::atan2(a.cross(b).magnitude(), a.dot(b));
    Location3 axis = a.cross(b);
    if (axis.isZero() && a.dot(b) < 0.0) {
        // Opposite directions: half a turn about the arc's own normal.
        axis = normal;
    }
    // Applied from right to left: the fixed end to the origin, scale, turn, and back. With the
    // fixed end at the origin, moving (1,0,0) to (0,2,0) scales by 2 and turns 90 degrees about z.
    const transform3 whole = makeTranslation3(fixed) * makeRotationAbout3({0, 0, 0}, axis, angle) *
                             makeScale3({s, s, s}) * makeTranslation3(fixed.negated());
    transform(whole);
}

void arc3::setStart(const Location3& p)
{
    moveEndKeeping(end, start, p);
    // Sets the point exactly, without the rounding of the transform, and also when moveEndKeeping
    // returned early because the ends coincided.
    start = p;
}

void arc3::setEnd(const Location3& p)
{
    moveEndKeeping(start, end, p);
    end = p;
}

bool arc3::fromArcEdge(const cirArc& edge, double startElevation, double endElevation, const transform3& t)
{
    if (edge.getFlag58b5()) {
        return false;
    }
    const Location2 from = edge.getEndPoint(STARTV);
    const Line* following = edge.next(ENDV);
    const Location2 to = following != nullptr ? following->getEndPoint(STARTV) : edge.getEndPoint(ENDV);
    start = t.transformPoint(Location3(from, startElevation));
    // The arc is built flat first, so the end takes the start elevation here. If the end then
    // rises by 40 over a chord of 30, setEnd stretches the chord to 50 and the radius by 5/3, with
    // no scaling in the transform.
    end = t.transformPoint(Location3(to, startElevation));
    centre = t.transformPoint(Location3(edge.getPosition(), startElevation));
    const Location3 up = edge.getArcGeometry().direction == 1 ? Location3{0, 0, 1} : Location3{0, 0, -1};
    normal = t.transformVector(up).normalized();
    setEnd(t.transformPoint(Location3(to, endElevation)));
    return true;
}

void arc3::toCirArc(cirArc& out, const transform3& t) const
{
    const Location3 s = t.transformPoint(start);
    const Location3 e = t.transformPoint(end);
    const Location3 c = t.transformPoint(centre);
    const Location3 n = t.transformVector(normal).normalized();
    out.setFromChord(pvector(Location2(s.x, s.y), Location2(e.x, e.y)), Location2(c.x, c.y), n.z >= 0.0 ? 1 : 0);
    // The flag is cleared first because the target edge may still carry it from earlier use. The
    // comparison is exact, so even a slight tilt sets it.
    uint8_t flags = uint8_t(out.getFlags() & ~CADObject::kFlagA5);
    if (std::fabs(n.z) != 1.0) {
        flags = uint8_t(flags | CADObject::kFlagA5);
    }
    out.setFlags(flags);
}

Location3 arc3::closestPointInView(const transform3& view, const Location2& q) const
{
    // The view point and the viewing direction are taken back into the arc's own space, where the
    // frame and the radius apply.
    const transform3 back = view.makeInverse();
    const Location3 eye = back.transformPoint({q.x, q.y, 0.0});
    const Location3 sight = back.transformVector({0.0, 0.0, 1.0});
    const PlaneAxes axes = getPlaneAxes();
    const double r = getRadius();
    bool parallel = false;
    const Location3 hit = intersectLineWithPlane(segment3(centre, normal), segment3(eye, sight), parallel);
    if (!parallel) {
        const Location3 w = hit.difference(centre);
        const double angle = angleOfOffset(w, axes.u, axes.v);
        if (angleInRange(angle, axes.startAngle, axes.endAngle)) {
            return centre + w.normalized().scaled(r);
        }
        // The half turn after the arc's middle belongs to the end, the other half to the start.
        // For an arc from 0 to 90 degrees, 200 lies between 45 and 225 and gives the end; 300
        // gives the start.
        const double mid = (axes.startAngle + axes.endAngle) / 2.0;
        return angleInRange(angle, mid, mid + M_PI) ? end : start;
    }
    // Seen edge-on the ray lies in the arc plane: the points where it meets
    // the circle, the first along the ray that lies on the arc. The ray is
    // taken into the plane first, so that a view point beside the plane
    // still finds the arc across from it.
    const Location3 d = sight.normalized();
    const Location3 n = normal.normalized();
    Location3 f = eye.difference(centre);
    f = f.difference(n.scaled(f.dot(n)));
    // Solves |f + s * d| = r for s, the smaller root first. With r = 5, f = (3,-10) and d = (0,1)
    // the root term is 4, so s is 6 and then 14, at (3,-4) and (3,4).
    const double along = f.dot(d);
    const double discriminant = along * along - (f.dot(f) - r * r);
    if (discriminant >= 0.0) {
        const double root = std::sqrt(discriminant);
        for (const double s : {-along - root, -along + root}) {
            const Location3 w = f + d.scaled(s);
            if (angleInRange(angleOfOffset(w, axes.u, axes.v), axes.startAngle, axes.endAngle)) {
                return centre + w.normalized().scaled(r);
            }
        }
    }
    // The ends are compared by their images, without depth; a tie gives the start.
    const Location3 startSeen = view.transformPoint(start);
    const Location3 endSeen = view.transformPoint(end);
    const double toStart = std::hypot(startSeen.x - q.x, startSeen.y - q.y);
    const double toEnd = std::hypot(endSeen.x - q.x, endSeen.y - q.y);
    return toEnd < toStart ? end : start;
}

arc3 arc3::splitAt(const transform3& view, const Location2& q)
{
    const Location3 p = closestPointInView(view, q);
    // The second part must be built before the end is overwritten. Both parts keep the centre and
    // normal, so a cut at an end leaves one of them with no length.
    const arc3 second(p, end, centre, normal);
    end = p;
    return second;
}

void arc3::tessellate(std::vector<Location3>& points) const
{
    points.push_back(start);
    const PlaneAxes axes = getPlaneAxes();
    const double startDegrees = axes.startAngle / kArcDegree;
    const double endDegrees = axes.endAngle / kArcDegree;
    if (endDegrees - startDegrees >= 0.01) {
        const double r = getRadius();
        constexpr double kStep = 7.5;
        // Counting whole steps avoids adding up rounding errors. An arc from 10 to 30 degrees
        // starts at k = 2 and gives 15 and 22.5; 30 itself falls to the end point.
        for (double k = std::ceil((startDegrees + 1.0) / kStep); k * kStep <= endDegrees - 0.1; k += 1.0) {
            const double alpha = k * kStep * kArcDegree;
            points.push_back(centre + axes.u.scaled(r * std::cos(alpha)) + axes.v.scaled(r * std::sin(alpha)));
        }
    }
    points.push_back(end);
}
