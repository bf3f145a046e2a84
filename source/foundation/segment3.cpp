#include "foundation/segment3.h"

#include <algorithm>
#include <cmath>

#include "document/baseIOStream.h"
#include "foundation/pvector3.h"
#include "foundation/transform3.h"

namespace {
constexpr double kSegment3Epsilon = 2.220446049250313e-16; // 2^-52
// Below this the line of intersectLineWithPlaneEq counts as parallel to the plane.
constexpr double kSegment3ParallelCosine = 2.220446e-13;
// intersectLines ignores a dominant coordinate smaller than this.
constexpr double kTinyComponent = 0.000001;
// intersectLines treats lines whose separating coefficient is at most this as parallel.
constexpr double kParallelCoefficient = 0.0001;

bool isAllZero(const Location3& p) { return p.x == 0.0 && p.y == 0.0 && p.z == 0.0; }
} // namespace

void segment3::transformBy(const transform3& t)
{
    mOffset.transformVectorBy(t);
    mStart.transformBy(t);
}

void segment3::mirrorInPlane(const segment3& plane)
{
    mOffset = mOffset.reflectInPlane(plane.mOffset);
    mStart = mirrorPointInPlane(mStart, plane);
}

Location3 segment3::getPointAlong(double distance, int16_t which) const
{
    const Location3 u = unitOffset();
    if (which == ENDV) {
        return mStart + u.scaled(mOffset.magnitude() - distance);
    }
    return mStart + u.scaled(distance);
}

double segment3::distanceAlong(const Location3& p, int16_t which) const
{
    const Location3 u = unitOffset();
    if (which == ENDV) {
        return getEndPoint(ENDV).difference(p).dot(u);
    }
    return p.difference(mStart).dot(u);
}

double segment3::distanceToLine(const Location3& p) const
{
    return p.difference(mStart).cross(unitOffset()).magnitude();
}

double segment3::squaredDistanceToLine(const Location3& p) const
{
    const Location3 r = p.difference(mStart);
    double squared = r.dot(r);
    const double offsetSquared = mOffset.dot(mOffset);
    if (offsetSquared != 0.0) {
        const double along = r.dot(mOffset);
        squared -= along * along / offsetSquared;
    }
    return std::max(squared, 0.0);
}

double segment3::sqrtSquaredDistanceToLine(const Location3& p) const { return std::sqrt(squaredDistanceToLine(p)); }

void segment3::moveEndTo(int16_t which, const Location3& p)
{
    bool flipped = false;
    moveEndToChecked(which, p, flipped);
}

void segment3::moveEndToChecked(int16_t which, const Location3& p, bool& flipped)
{
    const Location3 u = unitOffset();
    const double a = p.difference(mStart).dot(u);
    double newLength = a;
    if (which != ENDV) {
        mStart += u.scaled(a);
        newLength = mOffset.magnitude() - a;
    }
    // A negative length is the same offset as the reversed direction with
    // the magnitude.
    flipped = newLength < 0.0;
    mOffset = u.scaled(newLength);
}

void segment3::extendBy(int16_t which, double amount)
{
    const Location3 u = unitOffset();
    if (which != ENDV) {
        mStart = mStart.difference(u.scaled(amount));
    }
    mOffset = u.scaled(mOffset.magnitude() + amount);
}

void segment3::projectEnds(const segment3& other, double& low, double& high) const
{
    const double a = distanceAlong(other.getEndPoint(STARTV), STARTV);
    const double b = distanceAlong(other.getEndPoint(ENDV), STARTV);
    low = std::min(a, b);
    high = std::max(a, b);
}

segment3 segment3::overlapWith(const segment3& other, bool& noOverlap) const
{
    double a = 0.0;
    double b = 0.0;
    projectEnds(other, a, b);
    const double low = std::max(a, 0.0);
    const double high = std::min(b, mOffset.magnitude());
    noOverlap = high < low;
    const Location3 u = unitOffset();
    return segment3(mStart + u.scaled(low), u.scaled(high - low));
}

double segment3::signedOverlapLength(const segment3& other) const
{
    double a = 0.0;
    double b = 0.0;
    projectEnds(other, a, b);
    // The overlap's length when the clamped span runs forwards, minus the gap
    // when it runs backwards.
    return std::min(b, mOffset.magnitude()) - std::max(a, 0.0);
}

Location3 segment3::intersectLines(const segment3& other, bool& failed) const
{
    const Location3 u = unitOffset();
    const Location3 w = other.unitOffset();
    // b: the coordinate in which the other line moves most (the first on ties).
    int b = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(w.getCoordinate(i)) > std::fabs(w.getCoordinate(b))) {
            b = i;
        }
    }
    // e: of the other two, the one in which this line separates best from the
    // other once b is matched. Its coefficient divides below.
    int e = -1;
    double best = 0.0;
    const double wb = w.getCoordinate(b);
    if (std::fabs(wb) >= kTinyComponent) {
        for (int i = 0; i < 3; ++i) {
            if (i == b) {
                continue;
            }
            const double coefficient = u.getCoordinate(i) - (w.getCoordinate(i) / wb) * u.getCoordinate(b);
            if (e < 0 || std::fabs(coefficient) > std::fabs(best)) {
                e = i;
                best = coefficient;
            }
        }
    }
    if (!(std::fabs(best) > kParallelCoefficient)) {
        failed = true;
        return {};
    }
    failed = false;
    // Along this line s, along the other r: matching coordinate b gives r,
    // and coordinate e then gives s.
    const double ratio = w.getCoordinate(e) / wb;
    const double s = (other.mStart.getCoordinate(e) - mStart.getCoordinate(e) +
                      ratio * (mStart.getCoordinate(b) - other.mStart.getCoordinate(b))) /
                     best;
    return mStart + u.scaled(s);
}

pvector3 segment3::toPvector3() const { return pvector3(mStart, Vector3::fromLocation3(mOffset)); }

void segment3::orientTowards(const Location3& p)
{
    if (distanceAlong(p, STARTV) < 0.0) {
        mOffset = mOffset.negated();
    }
}

double segment3::signedDistanceFromPlaneThrough(const Location3& w, const Location3& p, Location3& normal) const
{
    const Location3 v = mOffset.magnitude() < 0.1 ? mOffset.normalized() : mOffset;
    normal = v.cross(w).normalized();
    return p.difference(mStart).dot(normal);
}

std::optional<std::array<Location3, 3>> segment3::makeFace() const
{
    if (mOffset.magnitude() < kSegment3Epsilon) {
        return std::nullopt;
    }
    // p1 and p2 = n x p1 are unit vectors in the plane, and p1 x p2 = n, so
    // the face turns counter-clockwise about the normal by construction.
    const Location3 n = unitOffset();
    const Location3 p1 = mOffset.anyPerpendicular();
    const Location3 p2 = n.cross(p1);
    return std::array<Location3, 3>{mStart, mStart + p1, mStart + p2};
}

void segment3::read(baseIOStream& stream)
{
    mOffset.read(stream);
    mStart.read(stream);
}

void segment3::write(baseIOStream& stream) const
{
    mOffset.write(stream);
    mStart.write(stream);
}

Location3 mirrorPointInPlane(const Location3& p, const segment3& plane)
{
    const Location3 u = plane.getOffset().normalized();
    const Location3 r = p.difference(plane.getStart());
    const Location3 axial = u.scaled(r.dot(u));
    return plane.getStart() + r.difference(axial).difference(axial);
}

Location3 intersectLineWithPlane(const segment3& plane, const segment3& line, bool& parallel)
{
    const Location3& n = plane.getOffset();
    const Location3& v = line.getOffset();
    const double d = n.dot(v);
    if (d == 0.0) {
        parallel = true;
        return plane.getStart();
    }
    parallel = false;
    return line.getStart() + v.scaled(n.dot(plane.getStart().difference(line.getStart())) / d);
}

Location3 intersectLineWithPlaneEq(const segment3& line, const Location3& n, double d, bool& parallel)
{
    const Location3 u = line.getOffset().normalized();
    const Location3 unitNormal = n.normalized();
    const double c = u.dot(unitNormal);
    if (!(std::fabs(c) >= kSegment3ParallelCosine)) {
        parallel = true;
        return line.getStart();
    }
    parallel = false;
    return line.getStart() + u.scaled((d - line.getStart().dot(unitNormal)) / c);
}

segment3 intersectPlanes(const Location3& n1, double d1, const Location3& n2, double d2)
{
    const Location3 a = n1.normalized();
    const Location3 b = n2.normalized();
    if (nearlyEqual(std::fabs(a.dot(b)), 1.0, 1000.0)) {
        return {};
    }
    const Location3 direction = a.cross(b).normalized();

    // Eliminate coordinate k (where the first normal is largest) with the
    // first plane, set one of the two others to 0 and solve the second plane
    // for the remaining one: the one whose coefficient is larger.
    int k = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(a.getCoordinate(i)) > std::fabs(a.getCoordinate(k))) {
            k = i;
        }
    }
    const double ak = a.getCoordinate(k);
    if (ak == 0.0) {
        return {}; // the first normal is zero
    }
    const int i = k == 0 ? 1 : 0; // the two other coordinates, in ascending order
    const int j = k == 2 ? 1 : 2;
    const double ratio = b.getCoordinate(k) / ak;
    const double ci = b.getCoordinate(i) - ratio * a.getCoordinate(i);
    const double cj = b.getCoordinate(j) - ratio * a.getCoordinate(j);
    if (ci == 0.0 && cj == 0.0) {
        return {};
    }
    const int solved = std::fabs(ci) >= std::fabs(cj) ? i : j;
    const double coefficient = solved == i ? ci : cj;
    Location3 point;
    point.setCoordinate(solved, (d2 - ratio * d1) / coefficient);
    point.setCoordinate(k, (d1 - a.getCoordinate(solved) * point.getCoordinate(solved)) / ak);
    return segment3(point, direction);
}

segment3 bisectingPlane(const Location3& a, const Location3& b, const Location3& p)
{
    const Location3 ua = a.normalized();
    const Location3 ub = b.normalized();
    const Location3 s = (ua + ub).normalized();
    const Location3 c = ua.cross(ub).normalized();
    const bool sZero = isAllZero(s);
    const bool cZero = isAllZero(c);
    Location3 normal;
    if (cZero && !sZero) {
        normal = s;
    } else if (sZero && !cZero) {
        normal = c;
    } else if (sZero && cZero) {
        // Exactly opposite directions: s x c would be zero. The plane
        // perpendicular to them is the limit of the general case.
        normal = ua;
    } else {
        normal = s.cross(c).normalized();
    }
    return segment3(p, normal);
}
