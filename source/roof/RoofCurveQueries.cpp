// Heights, normals, slopes and crossings of roof planes at plan points: a
// flat plane answers from its plane equation, a curved one from the strip of
// its facetted surface under the point. These read what the curve builder
// made and never rebuild.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cad/PolygonMerge.h"
#include "cad/PolylineCrossings.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/rCurveData.h"
#include "shape/ShapeTessellation.h"

namespace {

constexpr double kQueryDegrees = 180.0 / std::numbers::pi;
// A plane whose normal has less upward part than this is vertical.
constexpr double kQueryVertical = 2.22e-13;
// Two generator heights closer than this are equally high.
constexpr double kQuerySameHeight = 1.1920929e-6;
// Starting value of the search for the highest station. It is also what getHighestPointAlong
// returns for a curved plane if no station lies above it.
constexpr double kQueryLowestStart = -32766.0;
constexpr int32_t kQueryMostCrossings = 12;

// The signed plan distance of a point from a generator's line (positive on
// its right), the line taken through the generator's start along the
// horizontal part of its offset.
double generatorSide(const Location2& p, const segment3& generator)
{
    const Location3& s = generator.getStart();
    const Location3& o = generator.getOffset();
    double dx = o.x;
    double dy = o.y;
    const double m = std::hypot(dx, dy);
    if (m > 0.0) {
        dx /= m;
        dy /= m;
    } else {
        // A generator without a horizontal part has no direction in plan. It is taken to run along
        // +y, which makes the result p.x - s.x.
        dx = 0.0;
        dy = 1.0;
    }
    // Cross product of the unit direction with the way from the point to the start. With the start
    // at (0, 0), direction (0, 1) and the point (3, 5) it gives 0 - (0 - 3) * 1 = 3, a point on
    // the right.
    return (s.y - p.y) * dx - (s.x - p.x) * dy;
}

// Decides between the curved and the flat answer in the queries below: a curve without stations is
// treated like no curve.
bool hasStations(const rCurveData* curve)
{
    return curve != nullptr && curve->getNumStations() > 0;
}

// The height where the vertical line through the point meets the plane
// n . X = d; 0 for a vertical plane.
double heightOnPlane(const Location3& n, double d, const Location2& p)
{
    if (std::fabs(n.z) < kQueryVertical) {
        return 0.0;
    }
    // The plane equation solved for z. With n = (-0.6, 0, 0.8), d = 0 and the point (4, 0) it
    // gives 2.4 / 0.8 = 3.
    return (d - n.x * p.x - n.y * p.y) / n.z;
}

} // namespace

// --- rCurveData ---------------------------------------------------------------------------

rCurveData::SegmentHit rCurveData::findSegment(const Location2& point, int32_t ctype) const
{
    // Relies on the generators being in order across the surface. The first one that doesn't have
    // the point on its right closes the strip: signs +, +, - stop at i = 2 and give strip 1. A
    // point exactly on an inner generator belongs to the strip before it.
    SegmentHit hit;
    const int32_t count = getNumStations();
    for (int32_t i = 0; i < count; ++i) {
        if (generatorSide(point, getGenerator(i, ctype)) <= 0.0) {
            if (i == 0) {
                // Before the first generator, or exactly on it, the nearest strip is still given
                // so that its plane can be extended, and the hit is marked as outside. One station
                // makes no strip, hence -1.
                hit.segment = count >= 2 ? 0 : -1;
                hit.outside = true;
            } else {
                hit.segment = i - 1;
            }
            return hit;
        }
    }
    // The point is to the right of the last generator, so the last strip answers: four stations
    // have strips 0 to 2, and 2 is returned.
    hit.segment = count - 2 >= 0 ? count - 2 : -1;
    hit.outside = true;
    return hit;
}

// Follows the heights of the generators' starts from station to station and reports at most two
// places where they pass the level z. Each crossing holds its strip, whether the surface rises
// there, and its signed distance from the baseline.
rCurveData::LevelCrossings rCurveData::findLevelCrossings(double z, int32_t ctype) const
{
    LevelCrossings result;
    const int32_t count = getNumStations();
    if (count < 2 || mOwner == nullptr) {
        return result;
    }
    const roofBaseline& baseline = mOwner->getBaseline();
    double previous = getGenerator(0, ctype).getStart().z - z;
    for (int32_t i = 1; i < count && result.count < 2; ++i) {
        const segment3& before = getGenerator(i - 1, ctype);
        const segment3& here = getGenerator(i, ctype);
        const double c = here.getStart().z - z;
        // A height exactly on the level counts as not below it. A profile passing through a
        // station at the level, such as -1, 0, 1, is therefore reported once, in the first of the
        // two strips.
        const bool signsDiffer = (previous < 0.0) != (c < 0.0);
        // A level under the first strip's rising start still meets the
        // first strip, extended past the outer generator.
        const bool underFirst = i == 1 && before.getStart().z < here.getStart().z && z < here.getStart().z;
        if (signsDiffer || underFirst) {
            LevelCrossing& crossing = result.crossings[size_t(result.count++)];
            crossing.segment = i - 1;
            crossing.rising = previous < c;
            const Location3& a = before.getStart();
            const Location3& b = here.getStart();
            const double across = generatorSide(Location2(b.x, b.y), before);
            // Linear interpolation between the two generators. With previous = -2, c = 6 and 4
            // across, the crossing is 2 / 8 * 4 = 1 past the first of them. For a level under the
            // first strip the fraction is negative: previous = 1 and c = 3 put it 2 before that
            // generator. The two heights differ in both cases, so the divisor isn't zero.
            crossing.offset = baseline.sideOf(Location2(a.x, a.y)) + (-previous) / (c - previous) * across;
        }
        previous = c;
    }
    if (result.count == 0) {
        // Without a crossing, the height of the last station tells on which side of the level the
        // profile lies.
        result.above = previous > 0.0;
    }
    return result;
}

// --- Roof ---------------------------------------------------------------------------------

double Roof::getSurfaceHeightAt(const Location2& point, int32_t layer, int32_t segment) const
{
    const int32_t k = std::clamp(layer, 0, 3);
    if (hasStations(mCurveData.get())) {
        const rCurveData& curve = *mCurveData;
        // A negative strip asks for a search. A caller that passes a strip gets that strip's plane
        // even where the point lies beyond its generators, which getSurfaceSegment depends on.
        if (segment < 0) {
            segment = curve.findSegment(point, k).segment;
        }
        // With no usable strip, for example on a curve of one station, the flat plane answers
        // below.
        if (segment >= 0 && segment < curve.getNumSeg()) {
            return heightOnPlane(curve.getNormal(segment, k), curve.getPlaneOffset(segment, k), point);
        }
    }
    return getFlatSurfaceHeightAt(point, k);
}

// Starts from the flat plane's normal and replaces it by the strip's normal when a strip is found.
// Points beyond the outer generators get the normal of the nearest end strip.
Location3 Roof::getNormalAt(const Location2& point, int32_t ctype, bool perpendicular) const
{
    Location3 n = Location3(mNormal[0], mNormal[1], mNormal[2]).normalized();
    if (hasStations(mCurveData.get())) {
        const int32_t segment = mCurveData->findSegment(point, ctype).segment;
        if (segment >= 0) {
            n = mCurveData->getNormal(segment, ctype);
        }
    }
    if (perpendicular) {
        const Vector2 u = mBaseline.getDirection(STARTV);
        const Location3 along(u.dx, u.dy, 0.0);
        // Takes away the part of the normal that runs along the baseline, so what remains lies in
        // the vertical plane square to it. Normalizing again is needed because the removal
        // shortens the vector, and the slope queries read its parts as sine and cosine.
        n = n.difference(along.scaled(n.dot(along))).normalized();
    }
    return n;
}

double Roof::getNormalZAt(const Location2& point, int32_t ctype, bool perpendicular) const
{
    return getNormalAt(point, ctype, perpendicular).z;
}

namespace {

// The horizontal length of the normal, negative when its horizontal part
// points to the right of the baseline's direction.
double signedHorizontal(const Location3& n, const Vector2& u)
{
    const double h = std::hypot(n.x, n.y);
    // Right of the direction (dx, dy) is (dy, -dx).
    const double right = n.x * u.dy - n.y * u.dx;
    // Example: with the direction (1, 0) and the normal (0, -0.6, 0.8), right is 0.6 and the
    // result is -0.6. A level plane gives 0.
    return right > 0.0 ? -h : h;
}

} // namespace

// The normal has unit length, so its horizontal length is the sine of the slope angle.
double Roof::getSignedSlopeSine(const Location2& point, int32_t ctype, bool perpendicular) const
{
    return signedHorizontal(getNormalAt(point, ctype, perpendicular), mBaseline.getDirection(STARTV));
}

double Roof::getSignedSlopeTangent(const Location2& point, int32_t ctype, bool perpendicular) const
{
    const Location3 n = getNormalAt(point, ctype, perpendicular);
    // A vertical or downward normal has no usable tangent and gives 0, which also keeps the
    // division below valid. Otherwise a horizontal part of 0.6 over 0.8 gives 0.75.
    if (n.z <= 0.0) {
        return 0.0;
    }
    return signedHorizontal(n, mBaseline.getDirection(STARTV)) / n.z;
}

double Roof::getSlopeAngleAt(const Location2& point, int32_t ctype) const
{
    if (hasStations(mCurveData.get())) {
        // Rounding can push the sine slightly past 1, where asin would return NaN, hence the
        // clamp.
        return std::asin(std::clamp(getSignedSlopeSine(point, ctype, false), -1.0, 1.0)) * kQueryDegrees;
    }
    return getEffectivePitch();
}

// The rise per unit of plan length in the line's direction, taken at its start for end 0 and at
// its end otherwise. It is positive where the surface climbs along the line.
double Roof::getSlopeAlong(const pvector& line, int end, int32_t ctype) const
{
    const Location2 p = line.getEndPoint(end == 0 ? STARTV : ENDV);
    const Location3 n = getNormalAt(p, ctype, false);
    if (n.z <= 0.0) {
        return 0.0;
    }
    const double h = std::hypot(n.x, n.y);
    // A level surface has no direction of slope, and the division by h below would be 0 / 0.
    if (h == 0.0) {
        return 0.0;
    }
    const Vector2 d = line.getDirection(STARTV);
    // The cosine between the line and the normal's horizontal part, times the tangent of the
    // steepest slope. The minus is there because the normal leans downhill: n = (-0.6, 0, 0.8)
    // along (1, 0) gives 0.75.
    return -((d.dx * n.x + d.dy * n.y) / h) * h / n.z;
}

// The line's plan vector with the rise over its full length as z. The slope at the chosen end is
// used for the whole line: slope 0.75 over length 4 rises 3.
Location3 Roof::getSlopeVectorAlong(const pvector& line, int end, int32_t ctype) const
{
    const Vector2 d = line.getDirection(STARTV);
    const double len = line.getLength();
    return {d.dx * len, d.dy * len, getSlopeAlong(line, end, ctype) * len};
}

double Roof::getSlopeCosineAlong(const pvector& line, int end, int32_t ctype) const
{
    const double slope = getSlopeAlong(line, end, ctype);
    // The cosine from the tangent, which is plan length over sloped length: a slope of 0.75 gives
    // 1 / 1.25 = 0.8.
    return 1.0 / std::sqrt(slope * slope + 1.0);
}

segment3 Roof::getSurfaceSegment(const pvector& line, int end, int32_t ctype) const
{
    const Location2 a = line.getEndPoint(STARTV);
    const Location2 b = line.getEndPoint(ENDV);
    int32_t segment = -1;
    if (hasStations(mCurveData.get())) {
        // The strip under the chosen end serves both ends. Looking up each end by itself could put
        // them on different strips, and the segment would then not lie in one plane.
        segment = mCurveData->findSegment(end == 0 ? a : b, ctype).segment;
    }
    const Location3 start(a, getSurfaceHeightAt(a, ctype, segment));
    const Location3 finish(b, getSurfaceHeightAt(b, ctype, segment));
    return {start, finish.difference(start)};
}

// On a curved plane the result is the height of the highest station. The line decides between
// equally high stations and where the returned point lies. On a flat plane the height is read
// where the line leaves the outline.
double Roof::getHighestPointAlong(const pvector& line, int32_t ctype, Location2* point) const
{
    const Vector2 d = line.getDirection(STARTV);
    if (hasStations(mCurveData.get())) {
        const rCurveData& curve = *mCurveData;
        const Vector2 u = mBaseline.getDirection(STARTV);
        // The line heads to the left of the baseline's direction.
        const bool leftward = u.dx * d.dy - u.dy * d.dx > 0.0;
        double best = kQueryLowestStart;
        int32_t station = -1;
        for (int32_t i = 0; i < curve.getNumStations(); ++i) {
            const double z = curve.getGenerator(i, ctype).getStart().z;
            // Among equally high stations a leftward line takes the last and other lines the
            // first: heights 10, 12, 12, 9 give station 2 or station 1.
            if (z > best + kQuerySameHeight || (std::fabs(z - best) <= kQuerySameHeight && leftward)) {
                best = z;
                station = i;
            }
        }
        if (point != nullptr && station >= 0) {
            const segment3& g = curve.getGenerator(station, ctype);
            const Location3& s = g.getStart();
            const Location3& o = g.getOffset();
            const pvector plan(Location2(s.x, s.y), Location2(s.x + o.x, s.y + o.y));
            bool parallel = false;
            const Location2 meet = line.intersect(plan, parallel, 0.0);
            *point = parallel ? line.getEndPoint(ENDV) : meet;
        }
        return best;
    }
    // The search runs from the line's start well past its end, so that a short line still reaches
    // the far side of the outline.
    const double reach = std::max(4.0 * line.getLength(), 10000.0 * gRoundUnitsPerInch);
    const pvector search(line.getStart(), Vector2(d.dx, d.dy, reach));
    std::vector<mergePoint> hits;
    const int32_t count = numEdges() > 0 ? intersectSegmentWithPolyLine(*this, search, hits, kQueryMostCrossings, 0.0) : 0;
    // A negative count is treated as no hits.
    hits.resize(size_t(std::max(0, count)));
    std::stable_sort(hits.begin(), hits.end(), [](const mergePoint& a, const mergePoint& b) { return a.position < b.position; });
    // After sorting, the last hit is the farthest along the search line. With fewer than two hits
    // the line doesn't both enter and leave the outline, and its own end is used.
    const Location2 at = hits.size() >= 2 ? Location2(hits.back().x, hits.back().y) : line.getEndPoint(ENDV);
    if (point != nullptr) {
        *point = at;
    }
    return getSurfaceHeightAt(at, 1, -1);
}

// The line is taken as endless in both directions, so points may lie beyond its ends. At most two
// are returned, ordered along its direction.
std::vector<Location3> Roof::intersectLine(const segment3& line, int32_t ctype) const
{
    std::vector<Location3> points;
    const Location3 unit = line.getOffset().normalized();
    const auto meet = [&](const Location3& n, double c, Location3& at) {
        const double cosine = unit.dot(n);
        // A line parallel to the plane, or very nearly so, has no meeting point and would divide
        // by almost zero.
        if (std::fabs(cosine) < kQueryVertical) {
            return false;
        }
        // Follows from n . (start + t * unit) = c. From z = 10 straight down to the plane z = 4,
        // the cosine is -1 and t = (4 - 10) / -1 = 6.
        const double t = (c - n.dot(line.getStart())) / cosine;
        at = line.getStart() + unit.scaled(t);
        return true;
    };
    if (!hasStations(mCurveData.get())) {
        Location3 at;
        // The flat plane is treated as unbounded: the point isn't tested against the roof's
        // outline.
        if (meet(Location3(mNormal[0], mNormal[1], mNormal[2]).normalized(), getLayerPlaneOffset(ctype), at)) {
            points.push_back(at);
        }
        return points;
    }
    const rCurveData& curve = *mCurveData;
    const double unitLength = gRoundUnitsPerInch;
    for (int32_t s = 0; s < curve.getNumSeg() && points.size() < 2; ++s) {
        Location3 at;
        if (!meet(curve.getNormal(s, ctype), curve.getPlaneOffset(s, ctype), at)) {
            continue;
        }
        const Location2 plan(at.x, at.y);
        // Each strip's plane goes on past the strip, so a point counts only between the strip's
        // two generators. Both borders are included, so that a hit on a shared generator isn't
        // lost to rounding on either side.
        if (generatorSide(plan, curve.getGenerator(s, ctype)) < 0.0 ||
            generatorSide(plan, curve.getGenerator(s + 1, ctype)) > 0.0) {
            continue;
        }
        // A hit on a shared generator is found by both strips. Without this test it would fill
        // both places and hide a real second point.
        const bool known = std::any_of(points.begin(), points.end(),
                                       [&](const Location3& p) { return p.distanceTo(at) < unitLength; });
        if (!known) {
            points.push_back(at);
        }
    }
    // Strips are visited in station order, which may run against the line.
    if (points.size() == 2 && unit.dot(points[1].difference(points[0])) < 0.0) {
        std::swap(points[0], points[1]);
    }
    return points;
}

// Chooses between the points of intersectLine by their distance from the line's start or end.
// Equal distances take the first point along the line. When nothing is met, found is false and the
// returned point has no meaning.
Location3 Roof::intersectLineNearest(const segment3& line, int32_t ctype, bool fromEnd, bool& found) const
{
    const std::vector<Location3> points = intersectLine(line, ctype);
    found = !points.empty();
    if (points.empty()) {
        return {};
    }
    if (points.size() == 1) {
        return points.front();
    }
    const Location3 from = fromEnd ? line.getStart() + line.getOffset() : line.getStart();
    return points[0].distanceTo(from) <= points[1].distanceTo(from) ? points[0] : points[1];
}

Roof::LevelOffset Roof::getLevelOffset(double z, int32_t ctype) const
{
    LevelOffset result;
    if (hasStations(mCurveData.get())) {
        const rCurveData::LevelCrossings crossings = mCurveData->findLevelCrossings(z, ctype);
        result.count = crossings.count;
        result.above = crossings.above;
        if (crossings.count > 0) {
            result.segment = crossings.crossings[0].segment;
            result.rising = crossings.crossings[0].rising;
            result.offset = crossings.crossings[0].offset;
        }
        if (crossings.count > 1) {
            result.segment2 = crossings.crossings[1].segment;
            result.rising2 = crossings.crossings[1].rising;
            result.offset2 = crossings.crossings[1].offset;
        }
        return result;
    }
    // A flat plane passes each level once, so one rising crossing without a strip is reported.
    result.count = 1;
    result.segment = -1;
    result.rising = true;
    // A vertical plane has no finite tangent to invert, so the offset keeps its initial value.
    if (mPitchAngle >= 90.0) {
        return result;
    }
    // The inverse of the flat height: z = h + distance * tan p + o_k / cos p.
    const double p = getPitch();
    // The layer offset is measured square to the plane. Its vertical share is longer by 1 / cos p:
    // 8 at a cosine of 0.8 lifts the surface by 10.
    const double lift = getLayerOffset(std::clamp(ctype, 0, 3), false) / std::cos(p);
    const double t = std::tan(p);
    // At 45 degrees with base height 100 and no lift, z = 110 lies 10 from the baseline. A level
    // plane has no such distance and gives 0.
    result.offset = t != 0.0 ? (z - mBaseHeight - lift) / t : 0.0;
    return result;
}

double Roof::getCurveStepAngle() const
{
    if (!mCurveData) {
        return rCurveData::kDefaultStepAngle;
    }
    if (mCurveData->isStepDirty()) {
        // The step angle is worked out on demand from the radius. The radius is used without its
        // sign, as only its size matters for the step.
        mCurveData->setStepAngle(arcStepAngle(std::fabs(mCurveData->getRadius())));
    }
    return mCurveData->getStepAngle();
}

// Looks at both ends of the first and last generators and takes the lowest height. Without a curve
// it returns the lowest double, so a caller taking a maximum with it keeps its own value.
double Roof::getCurveLowestHeight(int32_t ctype) const
{
    if (!hasStations(mCurveData.get())) {
        return -std::numeric_limits<double>::max();
    }
    const rCurveData& curve = *mCurveData;
    double lowest = std::numeric_limits<double>::max();
    for (const int32_t i : {0, curve.getNumStations() - 1}) {
        const segment3& g = curve.getGenerator(i, ctype);
        lowest = std::min({lowest, g.getStart().z, g.getStart().z + g.getOffset().z});
    }
    return lowest;
}
