/*
 * Does the geometry of a straight segment held as a start point and a vector of direction and
 * length. Most operations project points onto the line and work with the resulting distance from
 * the start, which is a true distance only while the direction has unit length. Code that changes
 * the start must first save whatever it derives from the old one, since the end is computed and
 * not stored.
 */
#include "foundation/pvector.h"

#include <algorithm>
#include <cmath>

#include "document/baseIOStream.h"
#include "draw/windContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/transform.h"
#include "wall/wallDefaultDistance.h"

namespace {
// A degenerate segment may carry a direction that is no unit vector at all.
bool hasNonUnitDirection(const Vector2& v)
{
    const double squared = v.dx * v.dx + v.dy * v.dy;
    return squared < 0.9 || squared > 1.1;
}

// This is also a possible real point, so callers must go by the parallel flag and not by the
// coordinates.
const Location2 kNoIntersection(-100.0, -100.0);
} // namespace

void pvector::projectEnds(const pvector& other, double& low, double& high) const
{
    // The other segment may run the opposite way, so its end can project below its start; sorting
    // makes the range independent of that.
    const double a = projection(other.getEndPoint(STARTV));
    const double b = projection(other.getEndPoint(ENDV));
    low = std::min(a, b);
    high = std::max(a, b);
}

bool pvector::isNear(const Location2& p, double within, double& distance) const
{
    VIX_ASSERT(within >= 0.0);
    // With a unit direction this cross product is the perpendicular distance to the infinite line.
    const double h = std::fabs((mStart.y - p.y) * mVector.dx - (mStart.x - p.x) * mVector.dy);
    if (h >= within) {
        return false;
    }
    const double t = projection(p);
    if (t <= -within || t >= mVector.length + within) {
        return false;
    }
    if (t >= 0.0 && t <= mVector.length) {
        distance = h;
        return true;
    }
    const double nearest = std::min(p.distanceTo(mStart), p.distanceTo(getEndPoint(ENDV)));
    // Near a corner both earlier tests can pass while the end is too far: with within 1, a point
    // 0.9 behind the start and 0.9 aside is 1.27 away, so distance stays untouched.
    if (std::fabs(nearest) < within) {
        distance = nearest;
    }
    return true;
}

int16_t pvector::classifyPoint(const Location2& p, double tolerance) const
{
    return classifyPlace(projection(p), mVector.length, tolerance);
}

int16_t pvector::classifyPlace(double t, double length, double tolerance)
{
    const double fromStart = std::fabs(t);
    const double fromEnd = std::fabs(length - t);
    const double widening = tolerance >= 0.0001 ? tolerance : wallDefaultDistance;
    const double reach = 1.01 * gRoundUnitsPerInch + widening;

    // On segments shorter than the reach, the ends would claim everything. The factor 3 leaves the
    // middle half as within: at length 4, t = 1.5 gives 4.5 > 2.5 and so 2, while t = 0.5 gives 0.
    // The second condition keeps points behind the start from counting as within.
    if (fromStart < reach && fromStart < fromEnd) {
        return (3.0 * fromStart > fromEnd && fromEnd < length) ? 2 : 0;
    }
    // Ties arrive here, so a segment of no length answers 1 for a place on it.
    if (fromEnd < reach) {
        return (3.0 * fromEnd > fromStart && fromStart < length) ? 2 : 1;
    }
    // Both end zones are ruled out by now, so t lies at least reach behind the start.
    if (t < reach) {
        return 3;
    }
    return t <= length - reach ? 2 : 3;
}

Location2 pvector::intersect(const pvector& other, bool& parallel, double tolerance) const
{
    parallel = false;
    if ((mVector.length < 0.00001 && hasNonUnitDirection(mVector)) ||
        (other.mVector.length < 0.00001 && hasNonUnitDirection(other.mVector))) {
        parallel = true;
        return kNoIntersection;
    }
    const Vector2& o = other.mVector;
    // For unit directions this is the sine of the angle between the lines.
    const double c = mVector.dy * o.dx - o.dy * mVector.dx;
    // Exactly parallel lines never meet, whatever tolerance the caller chose.
    if (std::fabs(c) < tolerance || c == 0.0) {
        parallel = true;
        // Nearly parallel lines are flagged but still crossed: with tolerance 0.01 and c = 0.005,
        // parallel is true and a computed point is returned.
        if (std::fabs(c) < std::min(tolerance, 0.0001) || c == 0.0) {
            return kNoIntersection;
        }
    }
    // Distance from this start along this line; it may fall outside either segment.
    const double s = ((mStart.x - other.mStart.x) * o.dy - (mStart.y - other.mStart.y) * o.dx) / c;
    return pointAt(s);
}

void pvector::setEndPoint(int16_t which, const Location2& p)
{
    VIX_ASSERT(which == STARTV || which == ENDV);
    if (which == STARTV) {
        // The end depends on the start, so it is taken before the start moves.
        const Location2 end = getEndPoint(ENDV);
        mStart = p;
        mVector = Vector2(p, end);
    } else if (which == ENDV) {
        mVector = Vector2(mStart, p);
    }
}

int16_t pvector::extendToCover(const pvector& other)
{
    double low = 0.0;
    double high = 0.0;
    projectEnds(other, low, high);
    // The old length is kept because extending the start changes it. At length 10 with a range of
    // -2 to 13, the start adds 2 and the end still needs 13 - 10 = 3, giving 15.
    const double length = mVector.length;
    int16_t moved = 0;
    if (low < 0.0) {
        extendBy(STARTV, -low);
        if (low < -0.0001) {
            moved = 1;
        }
    }
    if (high > length) {
        extendBy(ENDV, high - length);
        if (high > length + 0.0001) {
            moved = 1;
        }
    }
    return moved;
}

void pvector::scaleAbout(const Location2& centre, double sx, double sy)
{
    // Taken before the start is scaled, as it is derived from it. Unequal factors turn the
    // segment, hence the vector is rebuilt from both scaled points.
    Location2 end = getEndPoint(ENDV);
    mStart.scaleAbout(centre, sx, sy);
    if (sy != 0.0) {
        end.scaleAbout(centre, sx, sy);
        mVector = Vector2(mStart, end);
    } else {
        mVector.setLength(mVector.length * sx);
    }
}

void pvector::transformBy(const transform& t)
{
    mStart = t.mapPoint(mStart);
    mVector = t.mapVector(mVector);
}

pvector pvector::overlapWith(const pvector& other, bool& noOverlap) const
{
    double a = 0.0;
    double b = 0.0;
    projectEnds(other, a, b);
    // Length 10 against a projection of 12 to 15 gives low 12 and high 10: no overlap, and a
    // backward result as long as the gap, 2. Merely touching counts as an overlap of length 0.
    const double low = std::max(a, 0.0);
    const double high = std::min(b, mVector.length);
    noOverlap = high < low;
    return pvector(pointAt(low), pointAt(high));
}

double pvector::signedOverlapLength(const pvector& other) const
{
    bool noOverlap = false;
    const pvector overlap = overlapWith(other, noOverlap);
    return noOverlap ? -overlap.getLength() : overlap.getLength();
}

pvector pvector::spanWith(const pvector& other) const
{
    double a = 0.0;
    double b = 0.0;
    projectEnds(other, a, b);
    return pvector(pointAt(std::min(a, 0.0)), pointAt(std::max(b, mVector.length)));
}

pvector pvector::circleChord(const Location2& centre, double radius) const
{
    const double t = projection(centre);
    const double offset = (mStart.y - centre.y) * mVector.dx - (mStart.x - centre.x) * mVector.dy;
    // Half the chord follows from Pythagoras: radius 5 at offset 3 leaves 16, so half is 4 and the
    // chord 8. A tangent gives q = 0 and takes the zero-length result.
    const double q = radius * radius - offset * offset;
    if (q > 0.0) {
        const double half = std::sqrt(q);
        return pvector(pointAt(t - half), Vector2(mVector.dx, mVector.dy, 2.0 * half));
    }
    return pvector(pointAt(t), Vector2(mVector.dx, mVector.dy, 0.0));
}

void pvector::appendKeyPoints(std::vector<Location2>& points) const
{
    points.push_back(getMidPoint());
    points.push_back(mStart);
    points.push_back(getEndPoint(ENDV));
}

void pvector::drawMidpointCircle(windContext& context) const
{
    context.drawMarkerCircle(getMidPoint());
}

void pvector::read(baseIOStream& stream)
{
    // Lines are read by the hundred thousand: in the newest layouts the five
    // values lie in a row and are taken at once where the stream's buffer
    // holds them.
    constexpr size_t kStoredBytes = 5 * sizeof(double);
    if (stream.getVersion() >= kVersionVectorUnpadded) {
        // A null result means the run is not available in one piece, and the member-by-member read
        // below takes over.
        if (const uint8_t* stored = stream.takeWindowRun(kStoredBytes)) {
            WindowRun run(stored, kStoredBytes);
            mStart.x = run.take<double>();
            mStart.y = run.take<double>();
            // Taken into locals one after the other, because C++ does not fix the order in which
            // call arguments are evaluated.
            const double dx = run.take<double>();
            const double dy = run.take<double>();
            mVector.takeStored(dx, dy, run.take<double>());
            return;
        }
    }
    mStart.read(stream);
    mVector.read(stream);
}

void pvector::write(baseIOStream& stream) const
{
    // The start goes first, the order in which both paths of read expect the values.
    mStart.write(stream);
    mVector.write(stream);
}
