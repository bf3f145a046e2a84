#pragma once
// The numeric core of the polygon engine: one straight or circular edge
// between two points, with the queries the edge list and its plane sweep ask
// of it (direction at the start, angular parameter, point on the edge, box,
// splitting, intersections with another edge and with a horizontal line) and
// the conversion back to the CAD Line and cirArc objects.
//
// Coordinates are plan coordinates, x to the right and y up; "upper" means
// larger y. Failed checks throw DCELException.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/Location2.h"

class Line;
class cirArc;

namespace polygonEngine {

// Two points are the same when both coordinate differences are at most this.
constexpr double kPointTolerance = 1.1920928955078125e-4; // 1000 * 2^-23
// Relative thresholds of the line and circle intersections.
constexpr double kRelativeTolerance = 1e-5;
// Order of event points, equal angles and curvatures.
constexpr double kTinyTolerance = 2.220446049250313e-13; // 1000 * 2^-52

// |a.x - b.x| <= t and |a.y - b.y| <= t.
inline bool isSamePoint(const Location2& a, const Location2& b, double t)
{
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t;
}
// Sweep order: larger y first; on one horizontal line (within t) smaller x
// first (by more than t).
inline bool isAbove(const Location2& a, const Location2& b, double t)
{
    if (std::fabs(a.y - b.y) > t) {
        return a.y > b.y;
    }
    return std::fabs(a.x - b.x) > t && a.x < b.x;
}
// x first, then y, each by more than t.
inline bool isLexLess(const Location2& a, const Location2& b, double t)
{
    if (std::fabs(a.x - b.x) > t) {
        return a.x < b.x;
    }
    if (std::fabs(a.y - b.y) > t) {
        return a.y < b.y;
    }
    return false;
}

// Up to two points (intersections never hold more).
struct PointPair {
    int count = 0;
    Location2 points[2];

    void add(const Location2& p) { points[count++] = p; }
    const Location2& operator[](int i) const { return points[i]; }
    int size() const { return count; }
    bool empty() const { return count == 0; }
};

struct SegmentBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

} // namespace polygonEngine

class SegmentGeometry {
public:
    // From (0, 0) to (1, 0), straight.
    SegmentGeometry();
    // Straight from start to end.
    SegmentGeometry(const Location2& from, const Location2& to);
    // A copy keeps the geometry and its caches. The record owns nothing, so
    // copying and taking it down touch nothing beyond it.
    SegmentGeometry(const SegmentGeometry& other) = default;
    SegmentGeometry& operator=(const SegmentGeometry& other) = default;
    ~SegmentGeometry() = default;
    // The same as assigning SegmentGeometry(from, to), without the
    // temporary.
    void setStraight(const Location2& from, const Location2& to);

    Location2 start;
    Location2 end;
    // 0 straight; else +-1/radius, positive when the arc turns
    // counter-clockwise from start to end.
    double curvature = 0.0;
    // The arc's centre; the midpoint of a straight segment.
    Location2 centre;

    bool isArc() const { return curvature != 0.0; }
    double getRadius() const;
    // Empties every cache (after the geometry was changed by hand).
    void clearCaches();

    // The direction of travel at the start in [-pi, pi); with clampUpward an
    // upward component is flattened to 0 first. The first call fixes the
    // direction (later calls use it, whatever they pass).
    double getAngleRadAtStart(bool clampUpward);
    // A key in [-2, 2) that orders start directions as the angle does and
    // changes by at most as much as the angle (it costs a division, not an
    // arc tangent). Taken from the direction the first call fixed.
    double getPseudoAngleAtStart(bool clampUpward);
    const polygonEngine::SegmentBox& getBoundingBox();
    // Arcs only: the angle from the start to the point's direction, [0, 2pi).
    double getArcAngleToPoint(const Location2& p) const;
    // 0 at the start, 1 at the end; not clamped.
    double getParameterAtLoc(const Location2& p) const;
    // The point lies on the segment within kPointTolerance.
    bool containsPoint(const Location2& p);
    // start -> p and p -> end, with the curvature and centre kept.
    void splitAt(const Location2& p, SegmentGeometry& first, SegmentGeometry& second) const;
    // A new CAD object of the geometry.
    std::unique_ptr<Line> makeLine() const;
    // A new Line or cirArc owned by the caller, carrying the template's other
    // properties.
    Line* createLine(const Line* model);

    polygonEngine::PointPair getIntersectionsWithSweepLine(double y);
    polygonEngine::PointPair intersect(SegmentGeometry& other);

private:
    // The start direction, fixed by the first direction query; its angle
    // and key are computed from it when asked.
    void fixStartDirection(bool clampUpward);
    double mDirectionX = 0.0;
    double mDirectionY = 0.0;
    polygonEngine::SegmentBox mBox;
    double mSweepY;
    Location2 mSweepPoint;
    bool mDirectionValid = false;
    bool mBoxValid = false;
};

namespace polygonEngine {

PointPair lineLineIntersection(const Location2& p1, const Location2& p2, const Location2& q1, const Location2& q2);
PointPair lineCircleIntersection(const SegmentGeometry& segment, const Location2& endPoint, const Location2& centre,
                                 double radius);
PointPair circleCircleIntersection(const Location2& c1, double r1, const Location2& c2, double r2);
Location2 arcCentreFromChord(const Location2& start, const Location2& end, double radius, const Location2& side);
// A key in [-2, 2) for the direction (dx, dy), not both 0: -2 along -x, then
// counter-clockwise, in the order of the angle in [-pi, pi), changing by at
// most as much as the angle.
double pseudoAngleOf(double dx, double dy);
// Whether a leaves a common point before b, counter-clockwise from -pi.
bool compareStartDirections(SegmentGeometry& a, SegmentGeometry& b, bool clampUpward);
// A segment's start-direction key taken once, for ordering several
// segments about one point without taking it again at every comparison.
struct StartDirectionKey {
    SegmentGeometry* geometry = nullptr;
    double pseudoAngle = 0.0;
};
inline StartDirectionKey startDirectionKeyOf(SegmentGeometry& g, bool clampUpward)
{
    return {&g, g.getPseudoAngleAtStart(clampUpward)};
}
// compareStartDirections on the two keys' segments.
bool compareStartDirectionKeys(const StartDirectionKey& a, const StartDirectionKey& b, bool clampUpward);
// Both a and b lie on one side of the line through p and q, farther from it
// than twice the point tolerance.
// The point of the straight segment from a to b nearest to p (a for a
// segment of no length).
inline Location2 footOnSegment(const Location2& p, const Location2& a, const Location2& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    double t = squared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return {a.x + t * dx, a.y + t * dy};
}
bool clearlyOneSide(const Location2& p, const Location2& q, const Location2& a, const Location2& b);
// Whether p lies farther than `limit` from the segment from a to b: the same
// answer as comparing the distance to footOnSegment with the limit.
bool liesFartherFromSegment(const Location2& p, const Location2& a, const Location2& b, double limit);
// The arc's end angle turned a whole turn past its start (an arc whose ends
// coincide is the whole circle).
void makeWholeCircle(cirArc& arc);
// Whether an arc's stored geometry holds together.
bool isConsistentArc(const Line& line);

} // namespace polygonEngine
