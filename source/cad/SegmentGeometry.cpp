#include "cad/SegmentGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cad/DCELException.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "foundation/pvector.h"

namespace polygonEngine {

namespace {

constexpr double kSegPi = 3.141592653589793;
constexpr double kSegTwoPi = 6.283185307179586;
// Arcs of less sweep than this cannot be measured along.
constexpr double kLeastSweep = 2.220446049250313e-14; // 100 * 2^-52

double crossOf(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The quadrant angle of a vector from the centre: the middle of its
// quadrant, or the axis angle on an axis (0 for the zero vector).
double quadrantAngle(double vx, double vy)
{
    if (vx == 0.0 && vy == 0.0) {
        return 0.0;
    }
    if (vy == 0.0) {
        return vx > 0.0 ? 0.0 : kSegPi;
    }
    if (vx == 0.0) {
        return vy > 0.0 ? kSegPi / 2.0 : 3.0 * kSegPi / 2.0;
    }
    if (vx > 0.0) {
        return vy > 0.0 ? kSegPi / 4.0 : 7.0 * kSegPi / 4.0;
    }
    return vy > 0.0 ? 3.0 * kSegPi / 4.0 : 5.0 * kSegPi / 4.0;
}

// Start directions whose keys lie this far apart differ in angle by more than
// the rounding of either the keys or the arc tangents can hide.
constexpr double kPseudoAngleSlack = 1e-12;
// Keys this close to -2 or 2 (near -x) may belong to directions whose rounded
// angle wraps from pi to -pi or not: they are ordered by angle.
constexpr double kPseudoAngleWrapMargin = 1e-9;

// The upper half of the key: 0 along +x, 1 along +y, 2 along -x (ay >= 0).
// Within a quadrant the key is ay / (|dx| + ay), whose rate against the angle
// is 1 / (cos + sin)^2, between 1/2 and 1.
double pseudoAngleOfUpperHalf(double dx, double ay)
{
    if (dx >= 0.0) {
        return ay / (dx + ay);
    }
    return 2.0 - ay / (ay - dx);
}

double normalizedTurn(double angle)
{
    while (angle < 0.0) {
        angle += kSegTwoPi;
    }
    while (angle >= kSegTwoPi) {
        angle -= kSegTwoPi;
    }
    return angle;
}

} // namespace

double pseudoAngleOf(double dx, double dy)
{
    if (dy >= 0.0) {
        const double key = pseudoAngleOfUpperHalf(dx, dy);
        // -x is where the angle's range starts.
        return key >= 2.0 ? -2.0 : key;
    }
    return -pseudoAngleOfUpperHalf(dx, -dy);
}

bool liesFartherFromSegment(const Location2& p, const Location2& a, const Location2& b, double limit)
{
    const Location2 foot = footOnSegment(p, a, b);
    const double dx = p.x - foot.x;
    const double dy = p.y - foot.y;
    // A square of the distance well below the limit's settles it without
    // the root: its rounding is far smaller than the gap left. Limits so
    // small that their squares lose precision always take the root.
    if (limit >= 1e-100 && dx * dx + dy * dy < 0.98 * (limit * limit)) {
        return false;
    }
    return std::hypot(dx, dy) > limit;
}

bool clearlyOneSide(const Location2& p, const Location2& q, const Location2& a, const Location2& b)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double sa = crossOf(dx, dy, a.x - p.x, a.y - p.y);
    const double sb = crossOf(dx, dy, b.x - p.x, b.y - p.y);
    // Ends on both sides (or on the line) are never clearly on one side,
    // whatever the margin.
    if (!((sa > 0.0 && sb > 0.0) || (sa < 0.0 && sb < 0.0))) {
        return false;
    }
    // Both ends lie beyond the margin when the nearer does. The length lies
    // between the larger offset and the sum of the offsets: the margin is
    // measured only when those bounds leave the answer open.
    const double nearer = std::min(std::fabs(sa), std::fabs(sb));
    const double ax = std::fabs(dx);
    const double ay = std::fabs(dy);
    if (nearer > 2.0 * kPointTolerance * (ax + ay) * 1.000001) {
        return true;
    }
    if (nearer <= 2.0 * kPointTolerance * std::max(ax, ay) * 0.999999) {
        return false;
    }
    const double length = std::hypot(dx, dy);
    if (length == 0.0) {
        return false;
    }
    const double margin = 2.0 * kPointTolerance * length;
    return (sa > margin && sb > margin) || (sa < -margin && sb < -margin);
}

void makeWholeCircle(cirArc& arc)
{
    ArcGeometry geometry = arc.getArcGeometry();
    const int16_t directed = geometry.direction == 1 ? 1 : 0;
    geometry.angle[directed] = geometry.angle[1 - directed] + kSegTwoPi;
    const pvector chord = arc.getPvector();
    arc.setArcGeometry(geometry);
    arc.setPvector(chord);
}

PointPair lineLineIntersection(const Location2& p1, const Location2& p2, const Location2& q1, const Location2& q2)
{
    PointPair result;
    const bool pVertical = p1.x == p2.x;
    const bool qVertical = q1.x == q2.x;
    const bool pHorizontal = p1.y == p2.y;
    const bool qHorizontal = q1.y == q2.y;
    if (pVertical && qHorizontal) {
        result.add({p1.x, q1.y});
        return result;
    }
    if (pHorizontal && qVertical) {
        result.add({q1.x, p1.y});
        return result;
    }
    if (pVertical && !qVertical) {
        result.add({p1.x, q1.y + (p1.x - q1.x) / (q2.x - q1.x) * (q2.y - q1.y)});
        return result;
    }
    if (qVertical && !pVertical) {
        result.add({q1.x, p1.y + (q1.x - p1.x) / (p2.x - p1.x) * (p2.y - p1.y)});
        return result;
    }
    if (!pHorizontal && qHorizontal) {
        const double l = (q1.y - p1.y) / (p2.y - p1.y);
        result.add({p1.x + l * (p2.x - p1.x), q1.y});
        return result;
    }
    if (pHorizontal && !qHorizontal) {
        const double l = (p1.y - q1.y) / (q2.y - q1.y);
        result.add({q1.x + l * (q2.x - q1.x), p1.y});
        return result;
    }
    const double t = (p1.y - p2.y) * (q2.x - q1.x) - (p2.x - p1.x) * (q1.y - q2.y);
    const double longest = std::max(p1.distanceTo(p2), q1.distanceTo(q2));
    if (std::fabs(t) < std::max(longest * kRelativeTolerance, kLeastSweep)) {
        return result;
    }
    const double w = q2.y * q1.x - q2.x * q1.y;
    const double a = p2.y * p1.x - p2.x * p1.y;
    result.add({(w * (p2.x - p1.x) - a * (q2.x - q1.x)) / t, (a * (q1.y - q2.y) - w * (p1.y - p2.y)) / t});
    return result;
}

PointPair lineCircleIntersection(const SegmentGeometry& segment, const Location2& endPoint, const Location2& centre,
                                 double radius)
{
    const Location2& s = segment.start;
    dcelAssert(!isSamePoint(s, endPoint, kPointTolerance), "lineCircleIntersection() - Line endpoints are coincident.");
    const double dx = endPoint.x - s.x;
    const double dy = endPoint.y - s.y;
    const double sx = s.x - centre.x;
    const double sy = s.y - centre.y;
    const double a = dx * dx + dy * dy;
    const double b = 2.0 * (dx * sx + dy * sy);
    const double k = sx * sx + sy * sy - radius * radius;
    const double discriminant = b * b - 4.0 * a * k;
    const double tolerance = std::fabs(kRelativeTolerance * radius);
    PointPair result;
    if (discriminant < -tolerance) {
        return result;
    }
    if (discriminant < tolerance) {
        const double t = -b / (2.0 * a);
        result.add({s.x + t * dx, s.y + t * dy});
        return result;
    }
    const double root = std::sqrt(discriminant);
    const double t1 = (root - b) / (2.0 * a);
    const double t2 = (-root - b) / (2.0 * a);
    result.add({s.x + t1 * dx, s.y + t1 * dy});
    result.add({s.x + t2 * dx, s.y + t2 * dy});
    return result;
}

PointPair circleCircleIntersection(const Location2& c1, double r1, const Location2& c2, double r2)
{
    PointPair result;
    const double g = std::fabs(r1);
    const double h = std::fabs(r2);
    const double ex = c2.x - c1.x;
    const double ey = c2.y - c1.y;
    const double f = ex * ex + ey * ey;
    if (isSamePoint(c1, c2, kPointTolerance) || f <= kPointTolerance * kPointTolerance) {
        return result;
    }
    const double u = std::pow(std::max(g, h) * kRelativeTolerance, 2.0);
    const double outer = (g + h) * (g + h);
    const double inner = (g - h) * (g - h);
    if (f - outer > u || f - inner < -u) {
        return result;
    }
    if (std::fabs(f - outer) <= u) {
        result.add({c1.x + ex * g / (g + h), c1.y + ey * g / (g + h)});
        return result;
    }
    if (std::fabs(f - inner) <= u) {
        // Equal radii cannot touch from inside at distinct centres.
        if (g != h) {
            result.add({c1.x + ex * g / (g - h), c1.y + ey * g / (g - h)});
        }
        return result;
    }
    const double along = ((g * g - h * h) / f + 1.0) / 2.0;
    const Location2 m(c1.x + ex * along, c1.y + ey * along);
    const double mx = m.x - c1.x;
    const double my = m.y - c1.y;
    const double k = std::sqrt(std::max(0.0, g * g - (mx * mx + my * my)));
    const double length = std::sqrt(f);
    const double nx = ex / length;
    const double ny = ey / length;
    result.add({m.x + ny * k, m.y - nx * k});
    result.add({m.x - ny * k, m.y + nx * k});
    return result;
}

Location2 arcCentreFromChord(const Location2& start, const Location2& end, double radius, const Location2& side)
{
    const Location2 m = start.midpoint(end);
    const double half = m.distanceTo(start);
    double ux = 0.0;
    double uy = 0.0;
    if (half > 0.0) {
        ux = (m.x - start.x) / half;
        uy = (m.y - start.y) / half;
    }
    const double k = std::sqrt(std::fabs(radius * radius - half * half));
    if (crossOf(ux, uy, side.x - start.x, side.y - start.y) < 0.0) {
        return {m.x + uy * k, m.y - ux * k};
    }
    return {m.x - uy * k, m.y + ux * k};
}

bool compareStartDirections(SegmentGeometry& a, SegmentGeometry& b, bool clampUpward)
{
    const StartDirectionKey ka = startDirectionKeyOf(a, clampUpward);
    return compareStartDirectionKeys(ka, startDirectionKeyOf(b, clampUpward), clampUpward);
}

bool compareStartDirectionKeys(const StartDirectionKey& keyA, const StartDirectionKey& keyB, bool clampUpward)
{
    SegmentGeometry& a = *keyA.geometry;
    SegmentGeometry& b = *keyB.geometry;
    const double ka = a.curvature;
    const double kb = b.curvature;
    const double curvatureGap = std::fabs(ka - kb);
    double e = kTinyTolerance;
    if (ka == 0.0 && kb == 0.0) {
        e = kTinyTolerance;
    } else if (ka == 0.0 || kb == 0.0) {
        e = std::fabs(ka == 0.0 ? kb : ka) * kPointTolerance / 2.0;
    } else if (curvatureGap >= kTinyTolerance) {
        e = curvatureGap * kPointTolerance / 2.0;
    }
    // The key changes by at most as much as the angle, so keys farther apart
    // than e (and the rounding) mean angles farther apart than e, in the
    // keys' order. Closer ones are decided by the angles themselves.
    const double pa = keyA.pseudoAngle;
    const double pb = keyB.pseudoAngle;
    if (std::fabs(pa - pb) > e + kPseudoAngleSlack && std::fabs(pa) < 2.0 - kPseudoAngleWrapMargin &&
        std::fabs(pb) < 2.0 - kPseudoAngleWrapMargin) {
        return pa < pb;
    }
    const double alpha = a.getAngleRadAtStart(clampUpward);
    const double beta = b.getAngleRadAtStart(clampUpward);
    if (std::fabs(alpha - beta) < e) {
        if (curvatureGap < kTinyTolerance) {
            return isLexLess(a.end, b.end, kPointTolerance);
        }
        return ka < kb;
    }
    return alpha < beta;
}

bool isConsistentArc(const Line& line)
{
    const auto* arc = dynamic_cast<const cirArc*>(&line);
    if (arc == nullptr) {
        return true;
    }
    const double r = arc->getRadius();
    if (!std::isfinite(r) || r <= 0.0) {
        return false;
    }
    const double slack = std::max(kPointTolerance, r * 1e-9);
    const Location2& c = arc->getCenter();
    return std::fabs(arc->getStart().distanceTo(c) - r) <= slack &&
           std::fabs(arc->getEndPoint(1).distanceTo(c) - r) <= slack;
}

} // namespace polygonEngine


SegmentGeometry::SegmentGeometry() : start(0.0, 0.0), end(1.0, 0.0), centre(0.5, 0.0), mSweepY(DBL_MAX) {}

SegmentGeometry::SegmentGeometry(const Location2& from, const Location2& to)
    : start(from), end(to), centre(from.midpoint(to)), mSweepY(DBL_MAX)
{
}


void SegmentGeometry::setStraight(const Location2& from, const Location2& to)
{
    start = from;
    end = to;
    curvature = 0.0;
    centre = from.midpoint(to);
    mDirectionValid = false;
    mDirectionX = 0.0;
    mDirectionY = 0.0;
    mBoxValid = false;
    mBox = polygonEngine::SegmentBox();
    mSweepY = DBL_MAX;
    mSweepPoint = Location2();
}

double SegmentGeometry::getRadius() const
{
    return curvature == 0.0 ? DBL_MAX : std::fabs(1.0 / curvature);
}

void SegmentGeometry::clearCaches()
{
    mDirectionValid = false;
    mBoxValid = false;
    mSweepY = DBL_MAX;
}

void SegmentGeometry::fixStartDirection(bool clampUpward)
{
    double dx = end.x - start.x;
    double dy = end.y - start.y;
    if (curvature > 0.0) {
        dx = -(start.y - centre.y);
        dy = start.x - centre.x;
    } else if (curvature < 0.0) {
        dx = start.y - centre.y;
        dy = -(start.x - centre.x);
    }
    if (clampUpward && dy > 0.0) {
        dy = 0.0;
    }
    dcelAssert(!(dx == 0.0 && dy == 0.0), "SegmentGeometry::getAngleRadAtStart() - unexpected 0-length vector.");
    mDirectionX = dx;
    mDirectionY = dy;
    mDirectionValid = true;
}

double SegmentGeometry::getPseudoAngleAtStart(bool clampUpward)
{
    if (!mDirectionValid) {
        fixStartDirection(clampUpward);
    }
    return polygonEngine::pseudoAngleOf(mDirectionX, mDirectionY);
}

double SegmentGeometry::getAngleRadAtStart(bool clampUpward)
{
    if (!mDirectionValid) {
        fixStartDirection(clampUpward);
    }
    double angle = std::atan2(mDirectionY, mDirectionX);
    if (angle >= polygonEngine::kSegPi) {
        angle -= 2.0 * polygonEngine::kSegPi;
    }
    return angle;
}

const polygonEngine::SegmentBox& SegmentGeometry::getBoundingBox()
{
    if (mBoxValid) {
        return mBox;
    }
    polygonEngine::SegmentBox box;
    box.left = std::min(start.x, end.x);
    box.right = std::max(start.x, end.x);
    box.bottom = std::min(start.y, end.y);
    box.top = std::max(start.y, end.y);
    if (curvature != 0.0) {
        const double r = getRadius();
        double a = polygonEngine::quadrantAngle(start.x - centre.x, start.y - centre.y);
        double b = polygonEngine::quadrantAngle(end.x - centre.x, end.y - centre.y);
        if (curvature < 0.0) {
            std::swap(a, b);
        }
        while (b < a) {
            b += polygonEngine::kSegTwoPi;
        }
        const auto passes = [a, b](double theta) {
            while (theta < a) {
                theta += polygonEngine::kSegTwoPi;
            }
            while (theta >= a + polygonEngine::kSegTwoPi) {
                theta -= polygonEngine::kSegTwoPi;
            }
            return theta <= b;
        };
        if (passes(0.0)) {
            box.right = std::max(box.right, centre.x + r);
        }
        if (passes(polygonEngine::kSegPi / 2.0)) {
            box.top = std::max(box.top, centre.y + r);
        }
        if (passes(polygonEngine::kSegPi)) {
            box.left = std::min(box.left, centre.x - r);
        }
        if (passes(3.0 * polygonEngine::kSegPi / 2.0)) {
            box.bottom = std::min(box.bottom, centre.y - r);
        }
    }
    mBox = box;
    mBoxValid = true;
    return mBox;
}

double SegmentGeometry::getArcAngleToPoint(const Location2& p) const
{
    dcelAssert(curvature != 0.0, "SegmentGeometry::getArcAngleToPoint() - segment is not an arc.");
    double ux = start.x - centre.x;
    double uy = start.y - centre.y;
    double vx = p.x - centre.x;
    double vy = p.y - centre.y;
    const double lu = std::hypot(ux, uy);
    const double lv = std::hypot(vx, vy);
    if (lu > 0.0) {
        ux /= lu;
        uy /= lu;
    }
    if (lv > 0.0) {
        vx /= lv;
        vy /= lv;
    }
    double angle = std::atan2(polygonEngine::crossOf(ux, uy, vx, vy), ux * vx + uy * vy);
    if (curvature < 0.0) {
        angle = polygonEngine::kSegTwoPi - angle;
    }
    return polygonEngine::normalizedTurn(angle);
}

double SegmentGeometry::getParameterAtLoc(const Location2& p) const
{
    if (polygonEngine::isSamePoint(p, start, polygonEngine::kPointTolerance)) {
        return 0.0;
    }
    if (polygonEngine::isSamePoint(p, end, polygonEngine::kPointTolerance)) {
        return 1.0;
    }
    if (curvature == 0.0) {
        const double dx = end.x - start.x;
        const double dy = end.y - start.y;
        const double length = std::hypot(dx, dy);
        dcelAssert(length >= polygonEngine::kPointTolerance, "SegmentGeometry::getParameterAtLoc() - Line segment is 0-length");
        return ((p.x - start.x) * dx + (p.y - start.y) * dy) / (length * length);
    }
    const double sweep = start == end ? 0.0 : getArcAngleToPoint(end);
    dcelAssert(std::fabs(sweep) >= polygonEngine::kLeastSweep, "SegmentGeometry::getParameterAtLoc() - not enough arc to perform analysis.");
    return getArcAngleToPoint(p) / sweep;
}

namespace {

// The point lies on the straight segment from s to e within kPointTolerance.
bool straightContains(const Location2& s, const Location2& e, const Location2& p)
{
    return polygonEngine::isSamePoint(polygonEngine::footOnSegment(p, s, e), p, polygonEngine::kPointTolerance);
}

polygonEngine::SegmentBox grownBox(polygonEngine::SegmentBox box)
{
    box.left -= polygonEngine::kPointTolerance;
    box.bottom -= polygonEngine::kPointTolerance;
    box.right += polygonEngine::kPointTolerance;
    box.top += polygonEngine::kPointTolerance;
    return box;
}

bool boxesApart(const polygonEngine::SegmentBox& a, const polygonEngine::SegmentBox& b)
{
    return a.right < b.left || b.right < a.left || a.top < b.bottom || b.top < a.bottom;
}

void recordPoint(polygonEngine::PointPair& result, const Location2& p)
{
    dcelAssert(result.size() < 2, "SegmentGeometry::intersect() - too many intersections.");
    result.add(p);
}

// Ends of the two segments within the tolerance of each other, each end
// paired once; marks the ends used.
void recordSharedEnds(const Location2* const mine[2], const Location2* const theirs[2], bool mineUsed[2],
                      bool theirsUsed[2], polygonEngine::PointPair& result)
{
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (!theirsUsed[j] && polygonEngine::isSamePoint(*mine[i], *theirs[j], polygonEngine::kPointTolerance)) {
                recordPoint(result, *mine[i]);
                mineUsed[i] = true;
                theirsUsed[j] = true;
                break;
            }
        }
    }
}

// The candidates not yet known that lie in the overlap of the grown boxes.
void recordCandidates(const polygonEngine::PointPair& candidates, const polygonEngine::SegmentBox& a,
                      const polygonEngine::SegmentBox& b, polygonEngine::PointPair& result)
{
    const polygonEngine::SegmentBox overlap{std::max(a.left, b.left), std::min(a.top, b.top),
                                            std::min(a.right, b.right), std::max(a.bottom, b.bottom)};
    for (int c = 0; c < candidates.size(); ++c) {
        const Location2& p = candidates[c];
        bool known = false;
        for (int k = 0; k < result.size(); ++k) {
            known = known || polygonEngine::isSamePoint(p, result[k], polygonEngine::kPointTolerance);
        }
        if (known) {
            continue;
        }
        if (p.x >= overlap.left && p.x <= overlap.right && p.y >= overlap.bottom && p.y <= overlap.top) {
            recordPoint(result, p);
        }
    }
}

// The common points of two straight segments whose grown boxes a and b
// overlap.
polygonEngine::PointPair intersectStraight(const Location2& start, const Location2& end,
                                           const polygonEngine::SegmentBox& a, const Location2& otherStart,
                                           const Location2& otherEnd, const polygonEngine::SegmentBox& b)
{
    polygonEngine::PointPair result;
    // One segment wholly on one side of the other's line by more than twice
    // the tolerance has no point in common with it: no end is near the other
    // segment, and the crossing of their lines lies outside the other's box
    // grown by the tolerance.
    if (polygonEngine::clearlyOneSide(start, end, otherStart, otherEnd) ||
        polygonEngine::clearlyOneSide(otherStart, otherEnd, start, end)) {
        return result;
    }
    const Location2* mine[2] = {&start, &end};
    const Location2* theirs[2] = {&otherStart, &otherEnd};
    bool mineUsed[2] = {false, false};
    bool theirsUsed[2] = {false, false};
    recordSharedEnds(mine, theirs, mineUsed, theirsUsed, result);
    for (int i = 0; i < 2; ++i) {
        if (!mineUsed[i] && straightContains(otherStart, otherEnd, *mine[i])) {
            recordPoint(result, *mine[i]);
        }
    }
    for (int j = 0; j < 2; ++j) {
        if (!theirsUsed[j] && straightContains(start, end, *theirs[j])) {
            recordPoint(result, *theirs[j]);
        }
    }
    if (result.empty()) {
        recordCandidates(polygonEngine::lineLineIntersection(start, end, otherStart, otherEnd), a, b, result);
    }
    return result;
}

// The one point that intersectStraight finds between the straight segment
// from s to e and the horizontal line from l0 to l1 reaching past both of
// its ends, without its general steps, when the line crosses the segment
// clearly between its ends: both ends lie more than the point tolerance
// above and below the line, the line's ends more than twice the tolerance
// beyond the segment's in x, and every coordinate is small enough (below
// 1e9) that rounding moves no point by a fraction of the tolerance. Then
// neither segment lies on one side of the other, no end is near the other
// segment or the other's ends, and the point is the crossing of the two
// lines, as intersectStraight computes it, if it lies in the overlap of the
// grown boxes. False, with nothing found, when those conditions do not
// hold: the general steps decide.
bool straightCrossing(const Location2& s, const Location2& e, const Location2& l0, const Location2& l1, Location2& found)
{
    constexpr double kSmall = 1e9;
    const double tolerance = polygonEngine::kPointTolerance;
    const double y = l0.y;
    const double below = s.y - y;
    const double above = e.y - y;
    if (!((below > tolerance && above < -tolerance) || (below < -tolerance && above > tolerance))) {
        return false;
    }
    const double lo = std::min(s.x, e.x);
    const double hi = std::max(s.x, e.x);
    if (!(lo > -kSmall && hi < kSmall && std::fabs(s.y) < kSmall && std::fabs(e.y) < kSmall &&
          lo - l0.x > 2.0 * tolerance && l1.x - hi > 2.0 * tolerance)) {
        return false;
    }
    // The segment's line leaves the line's ends on both sides.
    const double dx = e.x - s.x;
    const double dy = e.y - s.y;
    const double sa = polygonEngine::crossOf(dx, dy, l0.x - s.x, l0.y - s.y);
    const double sb = polygonEngine::crossOf(dx, dy, l1.x - s.x, l1.y - s.y);
    if ((sa > 0.0 && sb > 0.0) || (sa < 0.0 && sb < 0.0)) {
        return false;
    }
    const Location2 p = s.x == e.x ? Location2(s.x, y) : Location2(s.x + (y - s.y) / (e.y - s.y) * (e.x - s.x), y);
    const double left = std::max(lo - tolerance, l0.x - tolerance);
    const double right = std::min(hi + tolerance, l1.x + tolerance);
    const double bottom = std::max(std::min(s.y, e.y) - tolerance, y - tolerance);
    const double top = std::min(std::max(s.y, e.y) + tolerance, y + tolerance);
    if (!(p.x >= left && p.x <= right && p.y >= bottom && p.y <= top)) {
        return false;
    }
    found = p;
    return true;
}

} // namespace

bool SegmentGeometry::containsPoint(const Location2& p)
{
    if (curvature == 0.0) {
        return straightContains(start, end, p);
    }
    // The point's projection on the arc, clamped to the nearer end when it
    // falls outside the sweep.
    const double r = getRadius();
    const double vx = p.x - centre.x;
    const double vy = p.y - centre.y;
    const double lv = std::hypot(vx, vy);
    if (lv == 0.0) {
        return polygonEngine::isSamePoint(start, p, polygonEngine::kPointTolerance);
    }
    const double angle = getArcAngleToPoint(p);
    const double sweep = start == end ? polygonEngine::kSegTwoPi : getArcAngleToPoint(end);
    Location2 foot(centre.x + vx / lv * r, centre.y + vy / lv * r);
    if (angle > sweep) {
        foot = angle - sweep < polygonEngine::kSegTwoPi - angle ? end : start;
    }
    return polygonEngine::isSamePoint(foot, p, polygonEngine::kPointTolerance);
}

void SegmentGeometry::splitAt(const Location2& p, SegmentGeometry& first, SegmentGeometry& second) const
{
    first.setStraight(start, p);
    first.curvature = curvature;
    first.centre = centre;
    second.setStraight(p, end);
    second.curvature = curvature;
    second.centre = centre;
}

std::unique_ptr<Line> SegmentGeometry::makeLine() const
{
    if (curvature == 0.0) {
        return std::make_unique<Line>(pvector(start, end));
    }
    auto arc = std::make_unique<cirArc>();
    arc->setFromChord(pvector(start, end), centre, curvature >= 0.0 ? 1 : 0);
    if (start == end) {
        polygonEngine::makeWholeCircle(*arc);
    }
    dcelAssert(polygonEngine::isConsistentArc(*arc), "SegmentGeometry::getLine() - created an inconsistent arc.");
    return arc;
}

Line* SegmentGeometry::createLine(const Line* model)
{
    if (curvature == 0.0) {
        // A straight Line is its chord: no cached object is needed.
        const pvector chord(start, end);
        Line* copy = nullptr;
        if (model == nullptr) {
            copy = new Line;
        } else if (model->isArc()) {
            // The straight piece of a degenerate arc keeps the line's part.
            copy = new Line(*model);
        } else {
            copy = static_cast<Line*>(model->clone());
        }
        copy->setPvector(chord);
        return copy;
    }
    const std::unique_ptr<Line> made = makeLine();
    const auto* arcModel = dynamic_cast<const cirArc*>(model);
    dcelAssert(arcModel != nullptr, "DCELHalfEdge::createLine() - expected attribute Line to be an arc.");
    const auto* arc = static_cast<const cirArc*>(made.get());
    auto* copy = static_cast<cirArc*>(arcModel->clone());
    copy->setFromChord(arc->getPvector(), arc->getCenter(), arc->getArcGeometry().direction);
    if (start == end) {
        polygonEngine::makeWholeCircle(*copy);
    }
    if (!polygonEngine::isConsistentArc(*copy)) {
        delete copy;
        dcelAssert(false, "SegmentGeometry::createLine() - created an inconsistent arc.");
    }
    return copy;
}

polygonEngine::PointPair SegmentGeometry::getIntersectionsWithSweepLine(double y)
{
    if (y == mSweepY) {
        polygonEngine::PointPair cached;
        cached.add(mSweepPoint);
        return cached;
    }
    double lo = std::min(start.x, end.x);
    double hi = std::max(start.x, end.x);
    if (curvature != 0.0) {
        lo = centre.x - getRadius();
        hi = centre.x + getRadius();
    }
    double margin = (hi - lo) / 4.0;
    if (margin < polygonEngine::kPointTolerance) {
        margin = 10.0;
    }
    const Location2 lineStart(lo - margin, y);
    const Location2 lineEnd(hi + margin, y);
    polygonEngine::PointPair found;
    Location2 crossing;
    if (curvature == 0.0 && straightCrossing(start, end, lineStart, lineEnd, crossing)) {
        found.add(crossing);
    } else if (curvature == 0.0) {
        // The horizontal line as a straight segment, without making one.
        polygonEngine::SegmentBox lineBox;
        lineBox.left = std::min(lineStart.x, lineEnd.x);
        lineBox.right = std::max(lineStart.x, lineEnd.x);
        lineBox.bottom = y;
        lineBox.top = y;
        const polygonEngine::SegmentBox a = grownBox(getBoundingBox());
        const polygonEngine::SegmentBox b = grownBox(lineBox);
        if (!boxesApart(a, b)) {
            found = intersectStraight(start, end, a, lineStart, lineEnd, b);
        }
    } else {
        SegmentGeometry line(lineStart, lineEnd);
        found = intersect(line);
    }
    dcelAssert(!found.empty(), "getIntersectionsWithSweepLine() - No intersections found.");
    if (found.size() == 1) {
        mSweepY = y;
        mSweepPoint = found[0];
    }
    return found;
}

polygonEngine::PointPair SegmentGeometry::intersect(SegmentGeometry& other)
{
    polygonEngine::PointPair result;
    const polygonEngine::SegmentBox a = grownBox(getBoundingBox());
    const polygonEngine::SegmentBox b = grownBox(other.getBoundingBox());
    if (boxesApart(a, b)) {
        return result;
    }
    if (!isArc() && !other.isArc()) {
        return intersectStraight(start, end, a, other.start, other.end, b);
    }
    const Location2* mine[2] = {&start, &end};
    const Location2* theirs[2] = {&other.start, &other.end};
    bool mineUsed[2] = {false, false};
    bool theirsUsed[2] = {false, false};
    recordSharedEnds(mine, theirs, mineUsed, theirsUsed, result);
    for (int i = 0; i < 2; ++i) {
        if (!mineUsed[i] && other.containsPoint(*mine[i])) {
            recordPoint(result, *mine[i]);
        }
    }
    for (int j = 0; j < 2; ++j) {
        if (!theirsUsed[j] && containsPoint(*theirs[j])) {
            recordPoint(result, *theirs[j]);
        }
    }
    if (result.size() < 2) {
        polygonEngine::PointPair candidates;
        if (isArc() && other.isArc()) {
            candidates = polygonEngine::circleCircleIntersection(centre, getRadius(), other.centre, other.getRadius());
        } else if (!isArc()) {
            candidates = polygonEngine::lineCircleIntersection(*this, end, other.centre, other.getRadius());
        } else {
            candidates = polygonEngine::lineCircleIntersection(other, other.end, centre, getRadius());
        }
        recordCandidates(candidates, a, b, result);
    }
    return result;
}
