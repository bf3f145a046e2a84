/*
 * Lines are handled as a start point plus a distance along a unit direction. The query and edit
 * methods project points onto that direction by dot product and turn the result back into a
 * position or a new length. Finding the nearest match between two lines is handed to segment3,
 * while plane crossings are solved here.
 */
#include "foundation/pvector3.h"

#include <algorithm>
#include <cmath>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/segment3.h"

namespace {
// Below this cosine between the line and the plane's normal the line counts
// as parallel to the plane.
constexpr double kParallelCosine = 0.0001;
} // namespace

pvector3::pvector3(const Location3& from, const Location3& to) : mVector(from, to), mStart(from)
{
    mVector.normalize();
}

pvector3 pvector3::fromPvector(const pvector& p, double z)
{
    const Vector2& v = p.getVector();
    Vector3 vector;
    vector.dx = v.dx;
    vector.dy = v.dy;
    vector.dz = 0.0;
    vector.length = v.length;
    // The flag is set without a check, so the plan vector's dx and dy must already form a unit
    // direction.
    vector.normalized = 1;
    return pvector3(Location3(p.getStart(), z), vector);
}

pvector pvector3::toPvector() const { return pvector(Location2(mStart.x, mStart.y), mVector.toVector2()); }

Location3 pvector3::getPointAlong(double distance, int16_t which)
{
    const Location3 u = unitDirection();
    if (which == ENDV) {
        return getEndPoint(ENDV).difference(u.scaled(distance));
    }
    return mStart + u.scaled(distance);
}

double pvector3::distanceAlong(const Location3& p, int16_t which)
{
    // This normalises the vector, so it has to come before the length is read. With length 10 and
    // p projecting to 3, STARTV gives 3 and ENDV gives 7.
    const double t = p.difference(mStart).dot(unitDirection());
    return which == ENDV ? mVector.length - t : t;
}

double pvector3::distanceToLine(const Location3& p)
{
    const Location3 u = unitDirection();
    const Location3 r = p.difference(mStart);
    // Removing the part of r along the line leaves the perpendicular: r = (3, 4, 0) with u = (1,
    // 0, 0) leaves (0, 4, 0), a distance of 4.
    return r.difference(u.scaled(r.dot(u))).magnitude();
}

pvector3 pvector3::getReversed() const
{
    Vector3 reversed = mVector;
    reversed.dx = -reversed.dx;
    reversed.dy = -reversed.dy;
    reversed.dz = -reversed.dz;
    return pvector3(getEndPoint(ENDV), reversed);
}

void pvector3::moveEndTo(int16_t which, const Location3& p)
{
    const Location3 u = unitDirection();
    const double b = p.difference(mStart).dot(u);
    if (which == ENDV) {
        mVector.length = b;
    } else {
        // Shifting the start by b and shortening by b keeps the far end fixed: with length 10, b =
        // 12 gives length -2.
        mStart += u.scaled(b);
        mVector.length -= b;
    }
}

void pvector3::extendBy(int16_t which, double amount)
{
    const Location3 u = unitDirection();
    if (which != ENDV) {
        mStart = mStart.difference(u.scaled(amount));
    }
    mVector.length += amount;
}

Location3 pvector3::intersectPlane(const Location3& normal, double d, bool& parallel)
{
    // Sampled first, because unitDirection() normalises in place and would hide the original
    // state.
    const bool wasNormalized = mVector.isNormalized();
    const Location3 u = unitDirection();
    const Location3 n = normal.normalized();
    const double cosine = u.dot(n);
    if (std::fabs(cosine) < kParallelCosine) {
        parallel = true;
        return mStart;
    }
    parallel = false;
    if (!wasNormalized && getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getNormalized()")) {
        ::host::breakIntoDebugger();
    }
    // The plane is n . x = d with n a unit normal: the same unit normal
    // serves the cosine and the start's height above the origin plane.
    return mStart + u.scaled((d - mStart.dot(n)) / cosine);
}

Location3 planeLineIntersection(const Vector3& normal, const Location3& point, const pvector3& line)
{
    Vector3 unit = normal;
    if (!unit.isNormalized()) {
        unit.ensureNormalized();
        if (unit.length >= 1e-7 &&
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                 "getNormalized() || pv3.vGetlength() < .0000001")) {
            ::host::breakIntoDebugger();
        }
    }
    const Location3 n(unit.dx, unit.dy, unit.dz);
    const Vector3& along = line.getVector();
    // The line's length scales this vector, but it cancels in the quotient below; a zero length
    // gives rate 0 and so the start.
    const Location3 direction(along.dx * along.length, along.dy * along.length, along.dz * along.length);
    const double rate = n.dot(direction);
    if (rate == 0.0) {
        return line.getStart();
    }
    return line.getStart() + direction.scaled(n.dot(point.difference(line.getStart())) / rate);
}

pvector3 pvector3::overlapWith(const pvector3& other, bool& noOverlap)
{
    const Location3 u = unitDirection();
    const double a = other.getEndPoint(STARTV).difference(mStart).dot(u);
    const double b = other.getEndPoint(ENDV).difference(mStart).dot(u);
    const double low = std::max(std::min(a, b), 0.0);
    const double high = std::min(std::max(a, b), mVector.length);
    // Ends at 12 and 4 against length 10 give 4 to 10. Segments that merely touch count as
    // overlapping, with zero length.
    noOverlap = high < low;
    return pvector3(mStart + u.scaled(low), mStart + u.scaled(high));
}

Location3 pvector3::intersectLines(const pvector3& other, bool& failed)
{
    // The other line is const, so its direction is taken without normalising it in place.
    const Vector3 w = other.mVector.unitVector();
    return segment3(mStart, unitDirection()).intersectLines(segment3(other.mStart, {w.dx, w.dy, w.dz}), failed);
}

void pvector3::read(baseIOStream& stream)
{
    mVector.read(stream);
    if (stream.getVersion() >= kVersion3DDoubles) {
        mStart.read(stream);
    } else {
        location3f_v11 start;
        start.read(stream);
        mStart = start;
    }
}
