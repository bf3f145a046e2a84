/*
 * Computes where two drawing objects cross, how far a point lies from an object, and how lines
 * overlap or lie beside each other. cadObjectIntersection is the hub: it sorts both objects into
 * groups by type number, solves line and circle pairs directly, and breaks polylines and boxes
 * into edges that it feeds back to itself. Candidates found on the first object are then filtered
 * through cadObjectDistance with the current pick tolerance, so results can change with that
 * setting. The nearest-point, sorted and circle variants build on that call. The overlap and side
 * tests work apart from it; the side tolerance is the one value kept here between calls.
 */
#include "cad/CadIntersection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"

namespace {

constexpr const char* kCadIntersectionSource = "Line";
constexpr double kCadIntersectionParallelTolerance = 0.0001;
// Centres closer than this count as concentric, which also keeps the division by their distance in
// circleCircleIntersection away from zero.
constexpr double kSameCentre = 0.001;
// Used in two ways: a line or circle that misses by up to this much still touches, and two
// crossings closer together than this are answered as one point.
constexpr double kTangency = 0.01;
constexpr double kDuplicate = 0.0001;

// Straight and circular objects are solved by formula; the edges and box groups are taken apart
// into such objects first.
enum class Group { straight, circular, oval, box, edges, block, other };

Group groupOf(const lobject& object)
{
    switch (object.which()) {
    case 31: case 45:
        return Group::straight;
    case 40: case 35:
        return Group::circular;
    case 34:
        return Group::oval;
    case 25: case 33: case 38: case 39: case 64: case 68: case 75: case 110:
        return Group::box;
    case 36: case 42: case 46: case 47: case 48: case 49: case 50: case 53: case 56: case 95: case 108:
    case 109: case 119: case 196: case 197: case 202: case 203: case 205: case 209: case 254: case 255:
    case 260: case 261: case 263: case 269: case 271: case 273: case 277: case 287: case 290: case 297:
        return Group::edges;
    case 41:
        return Group::block;
    default:
        return Group::other;
    }
}

bool isSimple(Group group)
{
    return group == Group::straight || group == Group::circular;
}

// The circle of a circular object; false when the object keeps none.
bool circleOf(const lobject& object, Location2& centre, double& radius)
{
    const auto* line = dynamic_cast<const Line*>(&object);
    if (line == nullptr || !line->isArc()) {
        return false;
    }
    centre = line->getPosition();
    radius = std::fabs(line->getRadius());
    return true;
}

// Returns the new count, or the old one when the array is full, so calls can be chained by passing
// the result on as the next index.
int16_t putInCadIntersection(Location2* points, int capacity, int16_t count, const Location2& p)
{
    if (count < capacity && count < kMostIntersections) {
        points[count] = p;
        return int16_t(count + 1);
    }
    return count;
}

double segmentDistanceInCadIntersection(const pvector& segment, const Location2& p)
{
    const double length = segment.getLength();
    // The nearest point of a segment is the projection of p, held between the two ends. For a
    // segment of length 10, a projection at 13 is measured from the end at 10. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow.
    const double t = std::clamp(segment.distanceAlong(STARTV, p), 0.0, std::max(length, 0.0));
    return p.distanceTo(segment.getPointAlong(t, STARTV));
}

// Every edge of a polyline and of the loops of its hole chain.
template <class Visit>
void forEachEdge(const polyLine& poly, Visit visit)
{
    for (Line* edge : poly.getEdges()) {
        // A visitor answering false ends the whole walk, the hole loops included, not just the
        // current loop.
        if (!visit(*edge)) {
            return;
        }
    }
    const auto* outer = dynamic_cast<const polyLineS*>(&poly);
    // A contained loop is itself a member of a hole chain, so following the chain from it would
    // visit its neighbours' edges as if they were its own.
    if (outer == nullptr || outer->isContained()) {
        return;
    }
    for (const polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        for (Line* edge : loop->getEdges()) {
            if (!visit(*edge)) {
                return;
            }
        }
    }
}

} // namespace

double intersectionPickTolerance()
{
    const double tolerance = getCurrentPickTolerance();
    return tolerance > 0.0 ? tolerance : 1.0;
}

// Dispatches by class, not by type number. An object of no known class, or a polyline without
// edges, answers DBL_MAX, which fails the tolerance tests of the callers and so drops the point.
double cadObjectDistance(const lobject& object, const Location2& point)
{
    if (const auto* poly = dynamic_cast<const polyLine*>(&object)) {
        double best = DBL_MAX;
        forEachEdge(*poly, [&](const Line& edge) {
            best = std::min(best, cadObjectDistance(edge, point));
            return true;
        });
        return best;
    }
    // Tested before the Line branch, which would measure an arc by its straight getPvector
    // segment.
    if (const auto* arc = dynamic_cast<const cirArc*>(&object)) {
        // Where the arc contains the point, the distance is taken across the curve: radius 5 and a
        // point 8 from the centre give 3. Elsewhere the nearer arc end counts.
        if (arc->contains(point)) {
            return std::fabs(point.distanceTo(arc->getCenter()) - std::fabs(arc->getRadius()));
        }
        return std::min(point.distanceTo(arc->getEndPoint(STARTV)), point.distanceTo(arc->getEndPoint(ENDV)));
    }
    if (const auto* line = dynamic_cast<const Line*>(&object)) {
        return segmentDistanceInCadIntersection(line->getPvector(), point);
    }
    if (const auto* box = dynamic_cast<const BoxInterface*>(&object)) {
        double best = DBL_MAX;
        for (int side = 0; side < 4; ++side) {
            best = std::min(best, segmentDistanceInCadIntersection(box->getSide(side), point));
        }
        return best;
    }
    return DBL_MAX;
}

int16_t lineLineIntersection(const lobject& a, const lobject& b, Location2* points, int capacity,
                             uint8_t* parallelFlag)
{
    bool parallel = false;
    const Location2 p = a.getBox().intersect(b.getBox(), parallel, kCadIntersectionParallelTolerance);
    if (parallel) {
        // The flag is only ever set here; cadObjectIntersection clears it before calling, and a
        // direct caller must do so itself.
        if (parallelFlag != nullptr) {
            *parallelFlag = 1;
        }
        return 0;
    }
    return putInCadIntersection(points, capacity, 0, p);
}

int16_t circleCircleIntersection(const lobject& a, const lobject& b, Location2* points, int capacity,
                                 uint8_t* parallelFlag)
{
    Location2 c1;
    Location2 c2;
    double r1 = 0.0;
    double r2 = 0.0;
    if (!circleOf(a, c1, r1) || !circleOf(b, c2, r2)) {
        return 0;
    }
    const double d = c1.distanceTo(c2);
    if (d < kSameCentre) {
        if (parallelFlag != nullptr) {
            *parallelFlag = 1;
        }
        return 0;
    }
    // x: the distance of the common chord from the second centre, towards
    // the first.
    const double x = (d * d - (r1 * r1 - r2 * r2)) / (2.0 * d);
    // Covers both ways of missing. Radii 1 and 1 with centres 3 apart give x = 1.5, too far apart;
    // radii 10 and 2 with centres 3 apart give x = -14.5, one circle inside the other.
    if (std::fabs(x) > r2 + kTangency) {
        return 0;
    }
    // Unit vector from the second centre to the first, the direction in which x is measured; the
    // chord runs at right angles to it.
    const double ux = (c1.x - c2.x) / d;
    const double uy = (c1.y - c2.y) / d;
    // Within the tangency slack |x| may exceed r2, making the difference negative; the max turns
    // that into a single touching point instead of a NaN. Worked example: centres (0,0) and (6,0),
    // both radii 5, give x = 3, h = 4, middle (3,0), and the points (3,-4) and (3,4).
    const double h = std::sqrt(std::max(0.0, r2 * r2 - x * x));
    const Location2 middle(c2.x + ux * x, c2.y + uy * x);
    const Location2 start(middle.x - uy * h, middle.y + ux * h);
    const Location2 end(middle.x + uy * h, middle.y - ux * h);
    if (2.0 * h < kTangency) {
        return putInCadIntersection(points, capacity, 0, start);
    }
    if (capacity < 2) {
        getMessagingSystem().assertionFailed(kCadIntersectionSource, __LINE__, -1, "numLocs > 1");
    }
    // The inner call runs first and its count is the index at which the second point goes, so the
    // capacity holds for both.
    return putInCadIntersection(points, capacity, putInCadIntersection(points, capacity, 0, start), end);
}

// Drops a perpendicular from the centre onto the infinite line and steps half the chord both ways
// from its foot. The formula needs the line's direction to have unit length, because t and half
// are used as plain distances along it. A line from (0,0) along x and a circle at (4,3) with
// radius 5 give t = 4, h = 3, half = 4, and the points (0,0) and (8,0).
int16_t straightCircleIntersection(const lobject& a, const lobject& b, Location2* points, int capacity)
{
    Location2 centre;
    double radius = 0.0;
    if (!circleOf(b, centre, radius)) {
        return 0;
    }
    const pvector& line = a.getBox();
    const Vector2& d = line.getVector();
    const Location2& s = line.getStart();
    const double t = (centre.x - s.x) * d.dx + (centre.y - s.y) * d.dy;
    const Location2 foot(s.x + d.dx * t, s.y + d.dy * t);
    const double h = foot.distanceTo(centre);
    if (h > radius + kTangency) {
        return 0;
    }
    const double half = std::sqrt(std::max(0.0, radius * radius - h * h));
    if (2.0 * half < kTangency) {
        return putInCadIntersection(points, capacity, 0, foot);
    }
    // The point nearer the line's start side goes first, so two crossings come out in the line's
    // own direction.
    const int16_t n = putInCadIntersection(points, capacity, 0, Location2(foot.x - d.dx * half, foot.y - d.dy * half));
    return putInCadIntersection(points, capacity, n, Location2(foot.x + d.dx * half, foot.y + d.dy * half));
}

// Intersects the other object with one edge at a time and keeps the points within that edge's
// length. When the other object is a polyline too, the nested call splits it in turn, until two
// single edges meet.
int16_t polyLineEdgesIntersection(const lobject& polyline, const lobject& other, Location2* points, int capacity)
{
    const auto* poly = dynamic_cast<const polyLine*>(&polyline);
    if (poly == nullptr) {
        return 0;
    }
    const int limit = std::min(capacity, kMostIntersections);
    int16_t count = 0;
    forEachEdge(*poly, [&](const Line& edge) {
        if (count >= limit) {
            return false;
        }
        Location2 found[kMostIntersections];
        // The edge is passed second, so a complex other object has its candidates checked against
        // the edge's extent as well.
        const int16_t n = cadObjectIntersection(other, edge, found, limit - count);
        const double length = edge.getLength();
        // A little slack at both ends keeps a crossing at a corner from being lost to rounding
        // between two edges. It is capped at half the length for tiny edges. The corner may then
        // be found twice, which cadObjectIntersection thins out.
        const double widen = std::min(0.00001, length / 2.0);
        for (int16_t i = 0; i < n && count < limit; ++i) {
            const double along = edge.distanceTo(STARTV, found[i]);
            if (along >= -widen && along <= length + widen) {
                points[count++] = found[i];
            }
        }
        return count < limit;
    });
    return count;
}

// The argument order matters. When a is complex, its candidates must also lie near b; when a is
// simple and b complex, nothing limits the points to a's extent, so a line counts beyond its ends.
// Returns how many points were written, zero when capacity is not positive.
int16_t cadObjectIntersection(const lobject& a, const lobject& b, Location2* points, int capacity,
                              uint8_t* parallelFlag)
{
    if (parallelFlag != nullptr) {
        *parallelFlag = 0;
    }
    capacity = std::min(capacity, kMostIntersections);
    if (capacity <= 0) {
        return 0;
    }
    const Group ga = groupOf(a);
    const Group gb = groupOf(b);
    if (ga == Group::straight && gb == Group::straight) {
        return lineLineIntersection(a, b, points, capacity, parallelFlag);
    }
    if (ga == Group::circular && gb == Group::circular) {
        return circleCircleIntersection(a, b, points, capacity, parallelFlag);
    }
    if (ga == Group::straight && gb == Group::circular) {
        return straightCircleIntersection(a, b, points, capacity);
    }
    if (ga == Group::circular && gb == Group::straight) {
        return straightCircleIntersection(b, a, points, capacity);
    }

    // One complex object C and one simple or complex object S: the
    // candidates lie on C's edges or sides, and are kept where they also lie
    // on b.
    const lobject* complex = &b;
    const lobject* simple = &a;
    // With two complex objects b is the one taken apart, except for edges against a block, where a
    // is, since a block yields no candidates of its own.
    if (isSimple(gb) || (ga == Group::edges && gb == Group::block)) {
        complex = &a;
        simple = &b;
    }
    // Candidates get the full room even if the caller asked for fewer, so points rejected below do
    // not use up the caller's capacity.
    Location2 candidates[kMostIntersections];
    int16_t found = 0;
    switch (groupOf(*complex)) {
    case Group::edges:
        found = polyLineEdgesIntersection(*complex, *simple, candidates, kMostIntersections);
        break;
    case Group::box: {
        const auto* box = dynamic_cast<const BoxInterface*>(complex);
        if (box == nullptr) {
            break;
        }
        for (int side = 0; side < 4 && found < kMostIntersections; ++side) {
            const Line edge(box->getSide(side));
            // Each side appends behind the earlier finds and is told only the room that is left,
            // which keeps the nested call inside the array.
            found = int16_t(found + cadObjectIntersection(*simple, edge, candidates + found, kMostIntersections - found));
        }
        break;
    }
    default:
        break;
    }
    const double tolerance = intersectionPickTolerance();
    int16_t kept = 0;
    for (int16_t i = 0; i < found && kept < capacity; ++i) {
        // Candidates found on b's own edges or sides lie on b already.
        if (complex != &b && !(cadObjectDistance(b, candidates[i]) < tolerance)) {
            continue;
        }
        // Compares with the last kept point only, which catches a corner reported by two
        // consecutive edges.
        if (kept > 0 && !(candidates[i].distanceTo(points[kept - 1]) > kDuplicate)) {
            continue;
        }
        points[kept++] = candidates[i];
    }
    return kept;
}

int16_t circleObjectIntersection(double radius, Location2* points, int capacity, const Location2& centre,
                                 const lobject* object)
{
    if (object == nullptr) {
        getMessagingSystem().assertionFailed(kCadIntersectionSource, __LINE__, -1, "ln1 != NULL");
        return 0;
    }
    // A full turn from 0 to 2 pi, so that the distance check against the circle accepts points all
    // the way round. The circle is passed second and is the simple object, so that check applies
    // when the object is complex.
    const cirArc circle(centre, std::fabs(radius), 0.0, 2.0 * M_PI, false);
    return cadObjectIntersection(*object, circle, points, capacity);
}

Location2 getNearestIntersection(const lobject& object, const Line& line, const Location2& reference,
                                 bool& noIntersection, bool preferTangent)
{
    Location2 points[2];
    const int16_t n = cadObjectIntersection(object, line, points, 2);
    // Only type 40 counts as an arc here; type 35, though in the circular group, does not.
    const bool objectArc = object.which() == 40;
    const bool lineArc = line.which() == 40;
    if (n == 0) {
        noIntersection = true;
        return {0.0, 0.0};
    }
    if (n == 1 && (objectArc || lineArc) && preferTangent) {
        noIntersection = true;
        return points[0];
    }
    noIntersection = false;
    if (n == 1) {
        return points[0];
    }
    const double d0 = points[0].distanceTo(reference);
    const double d1 = points[1].distanceTo(reference);
    // Applies when exactly one of the two is an arc, and the tie is relative: distances 5 and
    // 5.005 differ by 0.005, below 0.001 * 10.005, so they count as equal.
    if (objectArc != lineArc && std::fabs(d0 - d1) < 0.001 * (d0 + d1)) {
        // Nearly as far: the point lying less far beyond the arc's ends wins.
        const auto& arc = static_cast<const Line&>(objectArc ? static_cast<const Line&>(object) : line);
        int16_t end = 0;
        const double beyond0 = arc.closestPoint(end, points[0]);
        const double beyond1 = arc.closestPoint(end, points[1]);
        return beyond1 < beyond0 ? points[1] : points[0];
    }
    return d1 < d0 ? points[1] : points[0];
}

Location2 getNearestIntersectionWithSegment(const lobject& object, const pvector& segment, const Location2& reference,
                                            bool& noIntersection, bool preferTangent)
{
    const Line line(segment);
    return getNearestIntersection(object, line, reference, noIntersection, preferTangent);
}

// The fallback doubles as the reference point for nearness. At most ten crossings are compared,
// and on equal distances the one found first stays.
Location2 nearestIntersectionPoint(const lobject& a, const lobject& b, const Location2& fallback, bool& none)
{
    Location2 points[10];
    const int16_t n = cadObjectIntersection(a, b, points, 10);
    none = n == 0;
    if (none) {
        return fallback;
    }
    Location2 best = points[0];
    for (int16_t i = 1; i < n; ++i) {
        if (points[i].distanceTo(fallback) < best.distanceTo(fallback)) {
            best = points[i];
        }
    }
    return best;
}

// Writes each line as a*x + b*y + c = 0 and solves the pair. For (0,0)-(4,4) and (0,4)-(4,0) the
// coefficients are 4, -4, 0 and -4, -4, 16, the denominator is -32, and the crossing is (2,2). x
// and y are left untouched when the answer is false.
bool segmentIntersection(const Location2& p1, const Location2& p2, const Location2& p3, const Location2& p4,
                         bool infinite, double& x, double& y)
{
    // Segments whose bounding rectangles do not meet cannot cross. The comparisons are strict, so
    // rectangles that just touch go on to the full test.
    if (!infinite && (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::max(p3.x, p4.x) < std::min(p1.x, p2.x) ||
                      std::max(p1.y, p2.y) < std::min(p3.y, p4.y) || std::max(p3.y, p4.y) < std::min(p1.y, p2.y))) {
        return false;
    }
    const double a1 = p2.y - p1.y;
    const double b1 = p1.x - p2.x;
    const double c1 = p2.x * p1.y - p1.x * p2.y;
    const double a2 = p4.y - p3.y;
    const double b2 = p3.x - p4.x;
    const double c2 = p4.x * p3.y - p3.x * p4.y;
    if (!infinite) {
        // Putting an end point into the other line's equation gives a value whose sign tells its
        // side. Two ends with the same sign lie on one side, so there is no crossing; a zero means
        // an end touching the line and passes.
        const double r3 = a1 * p3.x + b1 * p3.y + c1;
        const double r4 = a1 * p4.x + b1 * p4.y + c1;
        const double r1 = a2 * p1.x + b2 * p1.y + c2;
        const double r2 = a2 * p2.x + b2 * p2.y + c2;
        if (r3 * r4 > 0.0 || r1 * r2 > 0.0) {
            return false;
        }
        // Both ends on the other line means collinear segments, which have no single crossing. A
        // segment of zero length ends here too, as its coefficients are all zero.
        if ((r3 == 0.0 && r4 == 0.0) || (r1 == 0.0 && r2 == 0.0)) {
            return false;
        }
    }
    const double denominator = a1 * b2 - a2 * b1;
    // The limit scales with the products themselves, so the parallel test does not depend on the
    // size of the coordinates. A zero or NaN denominator also fails it, before the division.
    if (!(std::fabs(denominator) > DBL_EPSILON * std::max(std::fabs(a1 * b2), std::fabs(a2 * b1)))) {
        return false;
    }
    x = (b1 * c2 - b2 * c1) / denominator;
    y = (a2 * c1 - a1 * c2) / denominator;
    if (!infinite) {
        // Rounding in the division can put the point slightly outside a segment, so it is moved
        // back into the rectangle both segments share.
        const double left = std::max(std::min(p1.x, p2.x), std::min(p3.x, p4.x));
        const double right = std::min(std::max(p1.x, p2.x), std::max(p3.x, p4.x));
        const double bottom = std::max(std::min(p1.y, p2.y), std::min(p3.y, p4.y));
        const double top = std::min(std::max(p1.y, p2.y), std::max(p3.y, p4.y));
        x = std::clamp(x, std::min(left, right), std::max(left, right));
        y = std::clamp(y, std::min(bottom, top), std::max(bottom, top));
    }
    return true;
}

int16_t getLineIntersections(const Line& line, const lobject& other, int16_t sortMode, const Location2& reference,
                             Location2* points, bool* onThisLine, int capacity)
{
    capacity = std::min(capacity, kMostIntersections);
    if (capacity <= 0) {
        return 0;
    }
    const auto* otherLine = dynamic_cast<const Line*>(&other);
    // Two plain lines take a stricter path: their crossing must fall within the other line's
    // length to 1e-9, not merely within the pick tolerance. With at most one point, the sort mode
    // has no effect.
    if (line.which() == 31 && other.which() == 31 && otherLine != nullptr) {
        bool parallel = false;
        const Location2 p = line.getPvector().intersect(otherLine->getPvector(), parallel, 0.01);
        if (parallel) {
            return 0;
        }
        const auto within = [&p](const Line& l) {
            const double along = l.distanceTo(STARTV, p);
            return along >= -1e-9 && along <= l.getLength() + 1e-9;
        };
        if (!within(*otherLine)) {
            return 0;
        }
        points[0] = p;
        if (onThisLine != nullptr) {
            onThisLine[0] = within(line);
        }
        return 1;
    }
    Location2 found[kMostIntersections];
    // The line goes in as the first object, so crossings beyond its ends are still found against a
    // complex object; onThisLine later tells them apart.
    const int16_t n = cadObjectIntersection(line, other, found, capacity);
    const double tolerance = intersectionPickTolerance();
    std::pair<double, Location2> kept[kMostIntersections];
    int count = 0;
    for (int16_t i = 0; i < n; ++i) {
        if (!(cadObjectDistance(other, found[i]) < tolerance)) {
            continue;
        }
        // The sort mode is handed on as the end to measure from. The absolute value sorts by
        // nearness, not position: from the start, a point at 2 comes before one at -3.
        const double key = sortMode == 0 || sortMode == 1 ? std::fabs(line.distanceTo(sortMode, found[i]))
                                                          : found[i].distanceTo(reference);
        kept[count++] = {key, found[i]};
    }
    // Compares the keys alone and keeps points with equal keys in the order they were found. The
    // outputs are filled only afterwards, so points and onThisLine match index by index.
    std::stable_sort(kept, kept + count, [](const auto& x, const auto& y) { return x.first < y.first; });
    for (int i = 0; i < count; ++i) {
        points[i] = kept[i].second;
        if (onThisLine != nullptr) {
            onThisLine[i] = cadObjectDistance(line, points[i]) < tolerance;
        }
    }
    return int16_t(count);
}

// Projects both ends of the other line onto this one as distances from its start, then cuts that
// range to the line's length. On a line of length 10, a range of 4 to 14 becomes 4 to 10; a range
// of 12 to 15 becomes 12 to 10, which is reversed and so disjoint. Ranges that just touch are not
// disjoint.
pvector getLineOverlap(const Line& line, const Line& other, bool& disjoint)
{
    double lo = line.distanceTo(STARTV, other.getStart());
    double hi = line.distanceTo(STARTV, other.getEndPoint(ENDV));
    if (lo > hi) {
        std::swap(lo, hi);
    }
    const double length = line.getLength();
    // An arc starting in the opposite direction is taken to cover what lies outside lo to hi, and
    // the larger remaining part is used. With length 10, ends at 6 and 8 give 0 to 6, while ends
    // at 1 and 5 give 5 to 10.
    if (line.isArc() && other.getDirection(STARTV).dot(line.getDirection(STARTV)) < 0.0) {
        if (lo > length - hi) {
            hi = lo;
            lo = 0.0;
        } else {
            // lo must take the old hi before hi is overwritten.
            lo = hi;
            hi = length;
        }
    }
    lo = std::max(lo, 0.0);
    hi = std::min(hi, length);
    disjoint = lo > hi;
    const Location2 from = line.pointAtDistance2(lo, STARTV);
    const Location2 to = line.pointAtDistance2(hi, STARTV);
    // Two equal points give no direction, so an empty overlap takes the line's own.
    if (from == to) {
        return pvector(from, Vector2(line.getDirection(STARTV).dx, line.getDirection(STARTV).dy, 0.0));
    }
    return pvector(from, to);
}

// Turns the reversed range into a sign: 12 to 10 answers -2, and lines that only touch answer 0.
double getLineOverlapLength(const Line& line, const Line& other)
{
    bool disjoint = false;
    const pvector overlap = getLineOverlap(line, other, disjoint);
    return disjoint ? -overlap.getLength() : overlap.getLength();
}

pvector getLineOverlapWithSegment(const Line& line, const pvector& segment, bool& disjoint)
{
    const Line other(segment);
    return getLineOverlap(line, other, disjoint);
}

double getLineOverlapLengthToSegment(const Line& line, const pvector& segment)
{
    const Line other(segment);
    return getLineOverlapLength(line, other);
}

pvector getLineOverlapWithObject(const Line& line, const lobject& other, bool& disjoint)
{
    return getLineOverlapWithSegment(line, other.getBox(), disjoint);
}

double getLineOverlapLengthWithObject(const Line& line, const lobject& other)
{
    return getLineOverlapLengthToSegment(line, other.getBox());
}

namespace {

// The side tolerance of the line classification; another part of the
// program may set its own.
double gLineSideTolerance = 5.5;

} // namespace

double lineSideTolerance()
{
    return gLineSideTolerance;
}

// Stored as given, and used by every later classification in the program until it is set again.
void setLineSideTolerance(double tolerance)
{
    gLineSideTolerance = tolerance;
}

// The end farther from the other line decides the side, and the nearer end only decides whether
// the line crosses over. Side distances 20 and -3 give 1, because 3 is within the default
// tolerance of 5.5, while 20 and -8 give 5. When both ends are equally far, the start decides.
int16_t classifyLineAgainst(const Line& line, const Line& other)
{
    const double d0 = other.sideOf(line.getStart());
    const double d1 = other.sideOf(line.getEndPoint(ENDV));
    if (std::fabs(d0) + std::fabs(d1) < 0.001) {
        return 4;
    }
    const double far = std::fabs(d0) >= std::fabs(d1) ? d0 : d1;
    const double near = std::fabs(d0) >= std::fabs(d1) ? d1 : d0;
    if (far > 0.0) {
        return near < -gLineSideTolerance ? 5 : 1;
    }
    if (far < 0.0) {
        return near > gLineSideTolerance ? 5 : 0;
    }
    // A zero far distance was already answered by the sum test, so only a value that compares
    // neither way, a NaN, gets here.
    return 4;
}

int16_t classifyLineAgainstSegment(const Line& line, const pvector& segment)
{
    const Line other(segment);
    return classifyLineAgainst(line, other);
}
