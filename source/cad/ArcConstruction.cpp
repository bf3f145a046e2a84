/*
 * Builds and reshapes plan arcs from chords, radii, angles and points, and replaces arcs by
 * tangent lines or edges by tangent arcs. The chord functions reduce their input to a radius and a
 * choice between the shorter and longer arc, and setFromChordAndRadius then places the centre.
 * Input that fits no arc leaves the given arc unchanged. toTangentLines and tangentEdgeThrough
 * allocate new edges that the caller has to take care of. Direction 1 means counter-clockwise
 * throughout.
 */
#include "cad/ArcConstruction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cabinets/SideCodes.h"
#include "cad/cirArc.h"
#include "cad/polyLineSplit.h"
#include "foundation/Angles.h"
#include "foundation/GeometryMath.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = ArcGeometry::kTwoPi;
// Lines closer to parallel than this do not meet.
constexpr double kParallelTolerance = 0.01;
// Sweeps above this (degrees) are stood in for by three tangent lines.
constexpr double kTwoTangentSweep = 120.0;

// These helpers set the length to 1 and keep the direction, since a vector holds its direction and
// its length apart.
Vector2 leftNormal(const Vector2& v) { return Vector2(-v.dy, v.dx, 1.0); }
Vector2 rightNormal(const Vector2& v) { return Vector2(v.dy, -v.dx, 1.0); }
Vector2 unit(const Vector2& v) { return Vector2(v.dx, v.dy, 1.0); }

Location2 pointOffsetAlong(const Location2& p, const Vector2& unitDirection, double distance)
{
    return {p.x + unitDirection.dx * distance, p.y + unitDirection.dy * distance};
}

// A seam neighbour that runs on along the tangent gives the tangent its
// exact direction; its own direction when it does, else none.
bool seamDirection(const Line* neighbour, const Vector2& tangent, bool atStart, Vector2& direction)
{
    if (neighbour == nullptr || neighbour->which() != 31 || (neighbour->getFlags() & kSeamEdge) == 0) {
        return false;
    }
    const Vector2 u = neighbour->getDirection(STARTV);
    const double cross = u.cross(tangent);
    const double dot = u.dot(tangent);
    // The neighbour has to run the same way as the tangent at the start and against it at the end,
    // where the direction is turned round below so that it still agrees with the tangent.
    if (!(cross >= 0.0 && cross < 0.1) || !(atStart ? dot > 0.0 : dot < 0.0)) {
        return false;
    }
    // Written last and only on success: toTangentLines passes one vector as both tangent and
    // direction, and keeps its own tangent on failure.
    direction = atStart ? u : Vector2(-u.dx, -u.dy, 1.0);
    return true;
}

Line* tangentCopy(const cirArc& arc, const Location2& from, const Location2& to)
{
    // Copies just the line part of the arc, so the new edge has its attributes but no curvature.
    // The caller owns it.
    Line* line = new Line(static_cast<const Line&>(arc));
    line->setPvector(pvector(from, to));
    line->setFlags(uint8_t(line->getFlags() | kSeamEdge));
    return line;
}

} // namespace

void setFromChordAndRadius(cirArc& arc, const pvector& chord, int16_t direction, double radius, bool minor)
{
    const double half = chord.getLength() / 2.0;
    // A circle smaller than half the chord cannot reach both ends. Written this way round, the
    // test also turns away a radius that is not a number.
    if (!(radius >= half)) {
        return;
    }
    // Distance of the centre from the chord's middle. A chord from (0,0) to (6,0) with radius 5
    // gives 4; counter-clockwise and minor puts the centre on the left, at (3,4). Changing either
    // the direction or minor moves it to the other side.
    const double g = std::sqrt(std::max(0.0, radius * radius - half * half));
    const Vector2 d = unit(chord.getVector());
    const bool left = (direction == 1) == minor;
    const Vector2 n = left ? leftNormal(d) : rightNormal(d);
    arc.setFromChord(chord, pointOffsetAlong(chord.getMidPoint(), n, g), direction);
}

void setFromChordAndOwnDirection(cirArc& arc, const pvector& chord, double radius, bool minor)
{
    setFromChordAndRadius(arc, chord, arc.getArcGeometry().direction, radius, minor);
}

// The angle is that of the radius pointing outwards at the start (endMode 0) or at the end of the
// chord.
void setFromChordAndEndAngle(cirArc& arc, const pvector& chord, int16_t direction, double angle, int16_t endMode)
{
    const Vector2 n(std::cos(angle), std::sin(angle), 1.0);
    const Vector2 d = unit(chord.getVector());
    const double e = std::fabs(signedAngleBetween(n, d));
    // At the start the radius must point against the chord, at the end along it.
    if (endMode == 0 ? e <= 90.0 : e >= 90.0) {
        return;
    }
    const double phi = std::atan2(d.dy, d.dx) - angle - kPi / 2.0;
    // f is the cosine between the radius and the chord's line, positive after the test above. For
    // a chord of 6 along x and a start radius towards (-0.6,-0.8), f is 0.6 and the radius 3 / 0.6
    // = 5.
    const double f = endMode == 0 ? std::sin(phi) : std::sin(-phi);
    // A radius almost square to the chord would make the division below run off to a huge circle.
    if (nearlyEqual(f, 0.0, 10.0)) {
        return;
    }
    const double radius = (chord.getLength() / 2.0) / f;
    if (radius == std::numeric_limits<double>::max()) {
        return;
    }
    const bool minor = (d.cross(n) <= 0.0) != (direction == 0);
    setFromChordAndRadius(arc, chord, direction, radius, minor);
}

bool fitThroughPoint(cirArc& arc, const pvector& chord, const Location2& point)
{
    // Works on a copy, so that a failed fit leaves the arc as it was.
    ArcGeometry geometry = arc.getArcGeometry();
    if (!geometry.setThroughPoint(chord, point)) {
        return false;
    }
    arc.setArcGeometry(geometry);
    arc.setPvector(chord);
    return true;
}

void flipToPointSide(cirArc& arc, const Location2& point)
{
    const Location2 centre = arc.getCenter();
    const Location2 middle = arc.pointAtDistance2(arc.getLength() / 2.0, STARTV);
    const Vector2 ray(centre, middle);
    // A negative product means that the point lies beyond the centre, seen from the arc's middle.
    // Reversing the direction with the same ends and centre then selects the other part of the
    // circle. A point level with the centre changes nothing.
    if (!(ray.dot(Vector2(centre, point)) * Vector2(centre, point).length < 0.0)) {
        return;
    }
    const pvector chord = arc.getPvector();
    ArcGeometry geometry = arc.getArcGeometry();
    geometry.direction = oppositeSide(geometry.direction);
    geometry.setAngles(geometry.angle[STARTV], geometry.angle[ENDV]);
    arc.setArcGeometry(geometry);
    arc.setPvector(chord);
}

pvector getOverlapChord(const cirArc& arc, const Line& other)
{
    double a = arc.distanceTo(STARTV, other.getStart());
    double d = arc.distanceTo(STARTV, other.getEndPoint(ENDV));
    // The other edge may run against the arc, so the distances are put in order before they are
    // clipped. On an arc of length 10, 12 and -3 become 0 and 10.
    if (a > d) {
        std::swap(a, d);
    }
    const double from = std::max(a, 0.0);
    // Never below the lower bound, so edges that do not overlap give a chord between two equal
    // distances.
    const double to = std::max(from, std::min(d, arc.getLength()));
    return pvector(arc.pointAtDistance2(from, STARTV), arc.pointAtDistance2(to, STARTV));
}

// Returns true when tangents are too nearly parallel to meet; the three pointers are then null,
// though the seam flags may be set. On success the lines lead back from the arc's end to its
// start, and third stays null where two are enough.
bool toTangentLines(const cirArc& arc, Line*& first, Line*& second, bool& firstFromSeam, bool& secondFromSeam,
                    Line*& third)
{
    first = nullptr;
    second = nullptr;
    third = nullptr;
    firstFromSeam = false;
    secondFromSeam = false;
    const double sweep = arc.getLength() / arc.getRadius() * 180.0 / kPi;
    const Location2 start = arc.getEndPoint(STARTV);
    const Location2 end = arc.getEndPoint(ENDV);
    Vector2 d0 = arc.getDirection(STARTV);
    Vector2 d1 = arc.getDirection(ENDV);
    firstFromSeam = seamDirection(arc.next(STARTV), d0, true, d0);
    secondFromSeam = seamDirection(arc.next(ENDV), d1, false, d1);
    const pvector t0(start, d0);
    const pvector t1(end, d1);
    bool parallel = false;
    // The corner moves away as the sweep grows: at 120 degrees it is two radii from the centre,
    // and at 180 the tangents are parallel.
    if (sweep <= kTwoTangentSweep) {
        const Location2 corner = t0.intersect(t1, parallel, kParallelTolerance);
        if (parallel) {
            return true;
        }
        first = tangentCopy(arc, corner, start);
        second = tangentCopy(arc, end, corner);
        return false;
    }
    const Location2 centre = arc.getCenter();
    const Location2 middle = arc.pointAtDistance2(arc.getLength() / 2.0, STARTV);
    const Vector2 out(centre, middle);
    // The middle line lies 1 percent outside the arc. A half circle of radius 100 from (100,0)
    // over (0,100) gets its corners at (100,101) and (-100,101).
    const pvector tm(pointOffsetAlong(centre, out, 1.01 * out.length), leftNormal(out));
    const Location2 k0 = tm.intersect(t0, parallel, kParallelTolerance);
    if (parallel) {
        return true;
    }
    const Location2 k1 = tm.intersect(t1, parallel, kParallelTolerance);
    if (parallel) {
        return true;
    }
    // Nothing is allocated until both corners are known, so the early returns leave no lines
    // behind.
    first = tangentCopy(arc, k0, start);
    second = tangentCopy(arc, end, k1);
    third = tangentCopy(arc, k1, k0);
    return false;
}

// Replaces the held edge by one that keeps its tangent at the fixed end and runs to the point. The
// old edge is deleted, so other pointers to it become invalid; use the holder or the result.
Line* tangentEdgeThrough(Line*& holder, int16_t end, const Location2& point)
{
    Line* old = holder;
    const int16_t fixedEnd = oppositeSide(end);
    const bool movingStart = end == STARTV;
    const Location2 fixed = old->getEndPoint(fixedEnd);
    const Vector2 t = old->getDirection(fixedEnd);
    pvector chord(fixed, point);
    const pvector bisector(chord.getMidPoint(), rightNormal(chord.getVector()));
    const pvector radial(fixed, rightNormal(t));
    if (movingStart) {
        chord.reverse();
    }
    bool parallel = false;
    // The centre is equally far from both ends and square to the tangent at the fixed end. From
    // (0,0) with tangent (1,0) to (3,3) it is (0,3).
    const Location2 centre = bisector.intersect(radial, parallel, kParallelTolerance);
    Line* edge = nullptr;
    if (parallel) {
        edge = new Line(*old);
        // With the point straight ahead or behind there is no usable centre. The edge becomes a
        // line along the tangent, ending at the point's projection onto it.
        const double along = Vector2(fixed, point).dot(t) * Vector2(fixed, point).length;
        pvector straight(fixed, Vector2(t.dx, t.dy, along));
        if (movingStart) {
            straight.reverse();
        }
        edge->setPvector(straight);
    } else {
        auto* arc = new cirArc();
        static_cast<Line&>(*arc) = *old;
        const Vector2 r(centre, fixed);
        // The direction is found for travel away from the fixed end, so it is reversed when that
        // end is the edge's end.
        int16_t direction = t.dx * r.dy - t.dy * r.dx <= 0.0 ? 1 : 0;
        if (movingStart) {
            direction = oppositeSide(direction);
        }
        arc->setFromChord(chord, centre, direction);
        edge = arc;
    }
    if (old != edge) {
        delete old;
    }
    holder = edge;
    return edge;
}

bool isWithinRange(double x, double a, double b, double tolerance)
{
    // The tolerance is capped at half the width of the range: 10 to 12 with tolerance 5 widens to
    // 9 to 13. A range of no width gets none. The bounds may come in either order.
    const double widen = std::min(std::fabs(a - b) / 2.0, tolerance);
    return std::min(a, b) - widen <= x && x <= std::max(a, b) + widen;
}

double normalizeAngle(double radians)
{
    if (radians >= 0.0 && radians < kTwoPi) {
        return radians;
    }
    if (!std::isfinite(radians)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double reduced = std::fmod(radians, kTwoPi);
    if (reduced < 0.0) {
        reduced += kTwoPi;
    }
    // A tiny negative remainder plus a full turn can round up to 2 pi itself, which is outside the
    // half-open range.
    return reduced >= kTwoPi ? 0.0 : reduced;
}

double radiusFromHalfAngle(double halfAngle, double halfChord)
{
    const double s = std::sin(halfAngle);
    // A zero sine means no finite radius, and the largest double stands for it. A half angle of 30
    // degrees with a half chord of 50 gives 100.
    return s == 0.0 ? std::numeric_limits<double>::max() : halfChord / s;
}
