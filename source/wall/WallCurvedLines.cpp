// Lines of walls that other code asks of curved walls: offset arcs, the
// crossings of two walls' side lines, and how far a curved wall leaves a
// straight wall clear across it.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/ArcGeometry.h"
#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "document/basePlan.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallOverlapResolver.h"

namespace {

// Lines are taken to cross when they are further from parallel than this.
constexpr double kSideLineCrossingTolerance = 0.01;
// The code of the reference lines themselves.
constexpr int32_t kReferenceLineCode = -10;
// The code whose crossings are not taken back onto the reference lines.
constexpr int32_t kNoTangentCode = 10;
// Chords of a line across a circle shorter than this do not count.
constexpr double kShortestChord = 0.01;
// No clearance: as far as a stored length reaches.
constexpr double kNoClearance = 32766.0;
// End rays nearly along the straight wall take the arc's centre side.
constexpr double kAlongCross = 0.01;
// Lengths along walls closer than this are equal (2^-23).
constexpr double kClearanceTolerance = 1.1920928955078125e-7;

// The wall's length along its line (along the arc for a curved wall).
double lengthAlong(const Wall& wall)
{
    return wall.getRefLine().getLength();
}

double curvedCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

// Where the infinite line crosses the circle: 0, 1 or 2 points in order
// along the line.
int crossCircle(const pvector& line, const Location2& centre, double radius, std::array<Location2, 2>& points)
{
    const Location2 p = line.getStart();
    const Vector2 u = line.getDirection(STARTV);
    const double fx = p.x - centre.x;
    const double fy = p.y - centre.y;
    const double b = fx * u.dx + fy * u.dy;
    const double c = fx * fx + fy * fy - radius * radius;
    const double disc = b * b - c;
    if (disc < 0.0) {
        return 0;
    }
    const double root = std::sqrt(disc);
    points[0] = Location2(p.x + u.dx * (-b - root), p.y + u.dy * (-b - root));
    points[1] = Location2(p.x + u.dx * (-b + root), p.y + u.dy * (-b + root));
    return root > 0.0 ? 2 : 1;
}

} // namespace

pvector Wall::getEndRay(int16_t end) const
{
    return pvector(getEndPoint(end), getEndTangent(end));
}

cirArc* Wall::makeOffsetArc(double offset, cirArc* arc) const
{
    const auto* own = dynamic_cast<const cirArc*>(&getRefLine());
    if (own == nullptr) {
        return nullptr;
    }
    cirArc* target = arc != nullptr ? arc : new cirArc();
    *target = *own;
    // An arc's own offset moves it to its left; wall offsets count toward
    // the right.
    target->offsetOutline(-offset);
    return target;
}

int16_t Wall::intersectLines(const Wall& other, std::array<Location2, 2>& points, int32_t code) const
{
    if (code == kReferenceLineCode) {
        return cadObjectIntersection(getRefLine(), other.getRefLine(), points.data(), 2);
    }
    const std::unique_ptr<Line> mine = makeOffsetLine(getOffsetForSideCode(code));
    const std::unique_ptr<Line> theirs = other.makeOffsetLine(other.getOffsetForSideCode(code));
    return cadObjectIntersection(*mine, *theirs, points.data(), 2);
}

int16_t Wall::getSideLineCrossings(const Wall& other, std::array<Location2, 2>& points, double tolerance,
                                   int32_t code) const
{
    std::array<Location2, 2> found{};
    const int16_t count = intersectLines(other, found, code);
    if (count <= 0) {
        return 0;
    }
    const double slack = tolerance * gRoundUnitsPerInch;
    int16_t kept = 0;
    for (int16_t i = 0; i < std::min<int16_t>(count, 2); ++i) {
        Location2 x = found[size_t(i)];
        if (code != kNoTangentCode) {
            // Each wall's tangent line through the crossing, moved back by
            // the wall's offset for the code; where those two cross.
            auto backOnto = [&](const Wall& wall) {
                const Vector2 t = wall.getTangentAt(x);
                const double offset = wall.getOffsetForSideCode(code);
                const Vector2 right(t.dy, -t.dx, 1.0);
                const Location2 at(x.x - right.dx * offset, x.y - right.dy * offset);
                return pvector(at, t);
            };
            bool parallel = false;
            const Location2 crossing = backOnto(*this).intersect(backOnto(other), parallel, kSideLineCrossingTolerance);
            if (!parallel) {
                x = crossing;
            }
        }
        bool inside = true;
        for (const Wall* wall : {this, &other}) {
            const double along = wall->getDistanceAlong(x);
            if (along < -slack || along > lengthAlong(*wall) + slack) {
                inside = false;
            }
        }
        if (inside) {
            points[size_t(kept++)] = x;
        }
    }
    return kept;
}

bool Wall::getNearestSideLineCrossing(const Wall& other, const Location2& reference, double tolerance,
                                      int32_t code, Location2& point) const
{
    std::array<Location2, 2> points{};
    const int16_t count = getSideLineCrossings(other, points, tolerance, code);
    if (count == 0) {
        point = Location2(0.0, 0.0);
        return false;
    }
    point = points[0];
    if (count == 2 && points[1].distanceTo(reference) < points[0].distanceTo(reference)) {
        point = points[1];
    }
    return true;
}

bool Wall::getNearestSideLineCrossingOfCopies(const Wall& other, const Location2& reference, double tolerance,
                                              int32_t code, Location2& point) const
{
    const Wall mine(*this);
    const Wall theirs(other);
    return mine.getNearestSideLineCrossing(theirs, reference, tolerance, code, point);
}

int16_t Wall::getArcCrossingsAlong(const pvector& line, std::array<double, 2>& extents, double tolerance) const
{
    if (!isCurved()) {
        return 3;
    }
    std::array<Location2, 2> points{};
    const int count = crossCircle(line, getArcCenter(), getArcRadius(), points);
    if (count < 2 || points[0].distanceTo(points[1]) < kShortestChord) {
        return 3;
    }
    int16_t answer = 3;
    for (const Location2& p : points) {
        // Its distance from the nearer end of the wall, negative beyond it.
        const double fromStart = getDistanceAlong(p);
        const double length = lengthAlong(*this);
        const int16_t end = fromStart < length - fromStart ? int16_t(0) : int16_t(1);
        const double c = end == 0 ? fromStart : length - fromStart;
        if (c < -tolerance || c > length + tolerance) {
            continue;
        }
        const double e = line.distanceAlong(STARTV, p);
        if (e > 0.0) {
            // The nearest crossing ahead names what bounds the line.
            if (e < extents[1]) {
                extents[1] = e;
                answer = c < tolerance ? end : int16_t(2);
            }
        } else {
            extents[0] = std::max(extents[0], e);
        }
    }
    return answer;
}

void Wall::getCurvedWallClearances(const Wall& straight, std::array<double, 2>& extents,
                                   std::array<int16_t, 2>& codes) const
{
    extents = {-kNoClearance, kNoClearance};
    codes = {3, 3};
    if (!isCurved() || straight.isCurved()) {
        return;
    }
    const double tolerance = kClearanceTolerance;
    const Vector2 across = straight.getRightNormal();
    const Location2 centre = getArcCenter();
    // Across the straight wall through the arc centre's foot.
    const double foot = straight.getDistanceFromStart(centre);
    if (foot >= 0.0 && foot <= straight.getLength()) {
        const std::array<double, 2> before = extents;
        getArcCrossingsAlong(pvector(straight.getPointAlong(foot), across), extents, tolerance);
        for (size_t i = 0; i < 2; ++i) {
            if (extents[i] != before[i]) {
                codes[i] = 2;
            }
        }
    }
    // The curved wall's own ends over the straight wall.
    const double pick = getPlan() != nullptr ? getPlan()->getPickDistance() : gPickDistance;
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        const Location2 at = getEndPoint(end);
        if (!straight.isWithinExtent(at)) {
            continue;
        }
        const double d = straight.getSignedDistance(at);
        double sideValue = d;
        if (std::fabs(d) < pick) {
            const double h = curvedCross(straight.getUnitDirection(), getEndTangent(end));
            sideValue = std::fabs(h) < kAlongCross ? straight.getSignedDistance(centre) : d - getArcRadius() * h * 0.3;
        }
        if (sideValue >= 0.0) {
            if (d < extents[1]) {
                extents[1] = d;
                codes[1] = 2;
            }
        } else if (d > extents[0]) {
            extents[0] = d;
            codes[0] = 2;
        }
    }
    // Across the straight wall at each of its ends.
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        std::array<double, 2> local{-kNoClearance, kNoClearance};
        getArcCrossingsAlong(pvector(straight.getEndPoint(end), across), local, tolerance);
        if (local[0] > extents[0]) {
            extents[0] = local[0];
            codes[0] = end;
        }
        if (local[1] < extents[1]) {
            extents[1] = local[1];
            codes[1] = end;
        }
    }
}
