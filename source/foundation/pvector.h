#pragma once
// A positioned vector: a straight segment given by its start point and a
// Vector2. Its end is start + direction * length. Operations that take an end
// name it by STARTV or ENDV.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class windContext;
class transform;
class baseIOStream;

constexpr int16_t STARTV = 0;
constexpr int16_t ENDV = 1;

class pvector {
public:
    constexpr pvector() = default;
    pvector(const Location2& start, const Vector2& vector) : mStart(start), mVector(vector) {}
    pvector(const Location2& start, const Location2& end) : mStart(start), mVector(start, end) {}

    const Location2& getStart() const { return mStart; }
    const Vector2& getVector() const { return mVector; }

    void setEnds(const Location2& start, const Location2& end)
    {
        mStart = start;
        mVector = Vector2(start, end);
    }

    Location2 getEndPoint(int16_t which) const { return which == ENDV ? mStart + mVector : mStart; }
    Location2 getMidPoint() const { return pointAt(mVector.length * 0.5); }
    // The point at a distance from the start, or back from the end for ENDV.
    Location2 getPointAlong(double distance, int16_t which) const
    {
        if (which != ENDV) {
            return pointAt(distance);
        }
        const Location2 end = getEndPoint(ENDV);
        return {end.x - mVector.dx * distance, end.y - mVector.dy * distance};
    }
    // getPointAlong, then moved sideways along the right-hand normal when asked.
    Location2 pointAtOffset(double distance, int16_t which, double sideways, bool useSideways) const
    {
        Location2 p = getPointAlong(distance, which);
        if (useSideways) {
            p.offsetBy(mVector.dy * sideways, -mVector.dx * sideways);
        }
        return p;
    }
    double getLength() const { return mVector.length; }
    // The unit direction, reversed for ENDV.
    Vector2 getDirection(int16_t which) const
    {
        return which == ENDV ? Vector2(-mVector.dx, -mVector.dy, 1.0) : Vector2(mVector.dx, mVector.dy, 1.0);
    }

    pvector getReversed() const
    {
        pvector result = *this;
        result.reverse();
        return result;
    }
    bool reverse()
    {
        mStart = getEndPoint(ENDV);
        mVector = Vector2(-mVector.dx, -mVector.dy, std::fabs(mVector.length));
        return true;
    }
    pvector copyOrReversed(bool reversed) const { return reversed ? getReversed() : *this; }

    // Signed distance along the line of p's projection from the start, or from
    // the end back towards the start for ENDV.
    double distanceAlong(int16_t which, const Location2& p) const
    {
        const double t = projection(p);
        return which == ENDV ? mVector.length - t : t;
    }
    // The distance of p's projection beyond the nearer end (the end wins a
    // tie): positive outside the segment, negative inside. nearEnd is 1 when
    // that end is the end, else 0. The ends are told apart by the side of
    // the middle the projection falls on, so that a segment of no length
    // (a post's axis) has every point off it beyond one end, also those
    // behind its start.
    double offsetBeyondNearestEnd(const Location2& p, int16_t& nearEnd) const
    {
        const double t = projection(p);
        if (mVector.length - t <= t) {
            nearEnd = 1;
            return t - mVector.length;
        }
        nearEnd = 0;
        return -t;
    }
    // The end is not farther from p than the start, in the L1 measure.
    bool isEndNearer(const Location2& p) const
    {
        const Location2 end = getEndPoint(ENDV);
        return std::fabs(p.x - end.x) + std::fabs(p.y - end.y) <= std::fabs(p.x - mStart.x) + std::fabs(p.y - mStart.y);
    }
    bool isWithinSpan(const Location2& p) const
    {
        const double t = projection(p);
        return -0.00001 <= t && t <= mVector.length + 0.00001;
    }
    // The foot of the perpendicular from p on the infinite line.
    Location2 projectPoint(const Location2& p) const { return pointAt(projection(p)); }
    // The line's y at x; false for a vertical segment.
    bool yAtX(double x, double& y) const
    {
        if (mVector.dx == 0.0) {
            return false;
        }
        y = (x - mStart.x) * mVector.dy / mVector.dx + mStart.y;
        return true;
    }

    // p within `within` of the segment. distance receives the perpendicular
    // distance, or the distance to the nearer end beyond the span; it is left
    // as it was for a point beyond an end within `within` of the line but not
    // of that end (the result is still true), so callers initialise it.
    bool isNear(const Location2& p, double within, double& distance) const;
    // 0 at the start, 1 at the end, 2 within, 3 outside; tolerances below
    // 0.0001 are replaced by the wall code's default distance.
    int16_t classifyPoint(const Location2& p, double tolerance) const;
    // The same for a place t along a line of the length from its start.
    static int16_t classifyPlace(double t, double length, double tolerance);
    // The crossing of the two infinite lines. parallel is set when the lines
    // are parallel within the tolerance or a segment is degenerate; the point
    // is then (-100, -100) unless a crossing could still be computed.
    Location2 intersect(const pvector& other, bool& parallel, double tolerance) const;

    // Moves one end to p (the other end stays).
    void setEndPoint(int16_t which, const Location2& p);
    // Moves one end along the line to p's projection.
    void moveEndTo(int16_t which, const Location2& p) { extendBy(which, -distanceAlong(which, p)); }
    // Lengthens the segment at one end; a negative result reverses the direction.
    void extendBy(int16_t which, double amount)
    {
        if (which == STARTV) {
            mStart.offsetBy(-mVector.dx * amount, -mVector.dy * amount);
        }
        mVector.setLength(mVector.length + amount);
    }
    // Lengthens the segment so that it covers the other's projection; 1 when an
    // end moved by more than 0.0001.
    int16_t extendToCover(const pvector& other);
    // Moves one end by v's component along the line (the other end stays).
    void moveEndAlong(bool atEnd, const Vector2& v)
    {
        const Vector2 c = mVector.projectionOf(v);
        if (atEnd) {
            mVector = mVector + c;
        } else {
            mStart += c;
            mVector = mVector - c;
        }
    }
    // Moves the segment along its right-hand normal.
    void offsetSideways(double distance) { mStart.offsetBy(mVector.dy * distance, -mVector.dx * distance); }
    // A y factor of exactly 0 scales uniformly by sx and keeps the direction.
    void scaleAbout(const Location2& centre, double sx, double sy);
    // The start through the transform's point map, the vector through its vector map.
    void transformBy(const transform& t);

    // The part of this segment that the other's projection covers; noOverlap is
    // set (and the result runs backwards) when they do not overlap.
    pvector overlapWith(const pvector& other, bool& noOverlap) const;
    // The overlap's length, or minus the gap between them.
    double signedOverlapLength(const pvector& other) const;
    // The smallest segment on this line covering this one and the other's projection.
    pvector spanWith(const pvector& other) const;
    // The chord a circle cuts from the infinite line, along this direction;
    // length 0 at the foot of the perpendicular when the circle misses the line.
    pvector circleChord(const Location2& centre, double radius) const;

    // Appends the midpoint, the start and the end.
    void appendKeyPoints(std::vector<Location2>& points) const;

    // Draws the small circle that marks the segment's midpoint.
    void drawMidpointCircle(windContext& context) const;

    // Stream form: the start, then the vector (40 bytes).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    Location2 pointAt(double distance) const
    {
        return {mStart.x + mVector.dx * distance, mStart.y + mVector.dy * distance};
    }
    double projection(const Location2& p) const
    {
        return (p.x - mStart.x) * mVector.dx + (p.y - mStart.y) * mVector.dy;
    }
    // The projections of the other's ends, in ascending order.
    void projectEnds(const pvector& other, double& low, double& high) const;

    Location2 mStart;
    Vector2 mVector;
};
