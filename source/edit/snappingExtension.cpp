#include "edit/snappingExtension.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/TovelView.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/pvector.h"
#include "foundation/transform.h"
#include "model/SnapObject.h"
#include "model/editGrid.h"
#include "shape/Surface.h"

namespace {

constexpr double kSnappingExtensionEpsilon = 1.1920928955078125e-7; // 2^-23
constexpr double kLineCrossingTolerance = 0.01;

Vector2 unitAt(double angleDegrees)
{
    Vector2 direction(1.0, 0.0, 1.0);
    direction.setAngleDegrees(angleDegrees);
    return direction;
}

double along(const Location2& start, const Vector2& direction, const Location2& p)
{
    return (p.x - start.x) * direction.dx + (p.y - start.y) * direction.dy;
}

Location2 pointAlongRay(const Location2& start, const Vector2& direction, double distance)
{
    return Location2(start.x + direction.dx * distance, start.y + direction.dy * distance);
}

// The points where the infinite line meets the circle.
std::vector<Location2> lineCircleCrossings(const Location2& start, const Vector2& direction, const Location2& centre,
                                           double radius)
{
    const double t0 = along(start, direction, centre);
    const Location2 foot = pointAlongRay(start, direction, t0);
    const double h2 = radius * radius - std::pow(foot.distanceTo(centre), 2);
    if (h2 < 0.0) {
        return {};
    }
    const double h = std::sqrt(h2);
    if (h == 0.0) {
        return {foot};
    }
    return {pointAlongRay(start, direction, t0 - h), pointAlongRay(start, direction, t0 + h)};
}

// How far apart two directions (degrees) lie, around the circle.
double angularDistance(double a, double b)
{
    const double d = normalizeAngleDegrees(a - b);
    return std::fmin(d, 360.0 - d);
}

// The listed direction nearest the angle, measured around the circle; the
// first of equals wins.
double nearestListedAngle(const std::vector<double>& listed, double angle)
{
    double chosen = listed.front();
    double best = angularDistance(chosen, angle);
    for (const double candidate : listed) {
        const double d = angularDistance(candidate, angle);
        if (d < best) {
            best = d;
            chosen = candidate;
        }
    }
    return chosen;
}

bool intersectionKindIs5(const SnapCandidate& candidate, int32_t rayKind)
{
    return rayKind == kSnapExtension && candidate.allows(kSnapWallAngleIntersection);
}

// The nearest of the points offered so far.
struct NearestPoint {
    bool found = false;
    double distance = 0.0;
    Location2 point;

    // Takes p when it is the first or nearer than the best so far.
    bool offer(const Location2& p, double d)
    {
        if (found && !(d < distance)) {
            return false;
        }
        found = true;
        distance = d;
        point = p;
        return true;
    }
};

// A snap onto an extension as a result.
void setSnapOnto(SnapSettings& result, const SnapCandidate& candidate, const Surface& surface, const Location2& point,
                 const snappingExtension& extension, int32_t kind)
{
    result.init();
    result.setPoint(surface.getPoint(point), extension.getAnchor3D());
    result.mKind = kind;
    result.mCandidate = candidate;
    result.mObject = extension.mOwner;
}

// The crossing of two extensions as a result.
void setCrossing(SnapSettings& result, const SnapCandidate& candidate, const Surface& surface, const Location2& point,
                 const snappingExtension& a, const snappingExtension& b, bool kind5)
{
    result.init();
    result.mPoint = surface.getPoint(point);
    result.mReferencePoints = {a.getAnchor3D(), b.getAnchor3D()};
    result.mKind = kind5 ? kSnapWallAngleIntersection : kSnapIntersection;
    result.mCandidate = candidate;
    result.mFlag1 = result.mFlag2 = a.mIntersectionFlag || b.mIntersectionFlag;
}

// Where an extension meets an object, as a result.
void setObjectCrossing(SnapSettings& result, const SnapCandidate& candidate, const Surface& surface,
                       const Location2& point, const snappingExtension& extension, SnapObject& object, int32_t kind)
{
    result.init();
    result.mCandidate = candidate;
    result.setPoint(surface.getPoint(point), extension.getAnchor3D());
    result.mObject = &object;
    result.mKind = kind;
    result.mFlag1 = result.mFlag2 = extension.mIntersectionFlag;
}

} // namespace

// --- snappingExtension -------------------------------------------------------------

void snappingExtension::setAnchor(const std::shared_ptr<const Surface>& surface, const Location3& point)
{
    const Location2 parameters = surface->toParameterPoint(point);
    mAnchor.emplace(surface, parameters, surface->getPoint(parameters));
}

std::shared_ptr<const Surface> snappingExtension::getSurface() const
{
    if (!mAnchor) {
        return Surface::sharedDefault();
    }
    return std::static_pointer_cast<const Surface>(mAnchor->getSurface());
}

Location2 snappingExtension::getAnchor2D() const
{
    return mAnchor ? mAnchor->getParametricLocation() : Location2();
}

Location3 snappingExtension::getAnchor3D() const
{
    return mAnchor ? mAnchor->get3DLocation() : Location3();
}

// --- snappingExtensionLine -----------------------------------------------------------

void snappingExtensionLine::addDirection(double angleDegrees, int32_t kind)
{
    mAngles.push_back(angleDegrees);
    mAlgorithms.emplace_back(kind);
}

void snappingExtensionLine::addDirections(double angleDegrees, int32_t kindA, int32_t kindB)
{
    addDirection(angleDegrees, kindA);
    addDirection(angleDegrees + 90.0, kindB);
    addDirection(angleDegrees + 180.0, kindA);
    addDirection(angleDegrees + 270.0, kindB);
}

void snappingExtensionLine::mergeDirections(const snappingExtensionLine& other)
{
    VIX_ASSERT(other.mAngles.size() == other.mAlgorithms.size());
    const size_t count = std::min(other.mAngles.size(), other.mAlgorithms.size());
    for (size_t i = 0; i < count; ++i) {
        bool present = false;
        for (size_t j = 0; j < mAngles.size(); ++j) {
            if (mAngles[j] == other.mAngles[i] && mAlgorithms[j].getKind() == other.mAlgorithms[i].getKind()) {
                present = true;
                break;
            }
        }
        if (!present) {
            mAngles.push_back(other.mAngles[i]);
            mAlgorithms.push_back(other.mAlgorithms[i]);
        }
    }
}

std::vector<snappingExtensionLine::Ray> snappingExtensionLine::getRays(const SnapCandidate& candidate) const
{
    std::vector<Ray> rays;
    const Location2 anchor = getAnchor2D();
    for (size_t i = 0; i < mAngles.size(); ++i) {
        const int32_t kind = mAlgorithms[i].getKind();
        if (candidate.allows(kind)) {
            rays.push_back({anchor, unitAt(mAngles[i]), kind});
        }
    }
    return rays;
}

bool snappingExtensionLine::snap(const SnapQuery& query, SnapSettings& result)
{
    const std::shared_ptr<const Surface> surface = getSurface();
    if (!sameSurface(query.mSurface, surface)) {
        return false;
    }
    const Location2 anchor = getAnchor2D();
    NearestPoint best;
    int32_t bestKind = kSnapExtension;
    const SnapCandidate* bestCandidate = nullptr;
    for (const SnapCandidate& candidate : query.mCandidates) {
        const Location2 g = surface->toParameterPoint(candidate.mPoint);
        for (const Ray& ray : getRays(candidate)) {
            double w = along(anchor, ray.direction, g);
            if (mIncrement && mIncrement->snaps()) {
                double chosen = mIncrement->snapValue(w);
                for (const double preferred : mPreferredDistances) {
                    if (std::fabs(preferred - w) < std::fabs(chosen - w)) {
                        chosen = preferred;
                    }
                }
                w = chosen;
            }
            const Location2 p = pointAlongRay(anchor, ray.direction, std::fmax(w, 0.0));
            const double d = p.distanceTo(g);
            if ((mUnlimited || d < query.mTolerance) && best.offer(p, d)) {
                bestKind = ray.kind;
                bestCandidate = &candidate;
            }
        }
    }
    if (!best.found) {
        return false;
    }
    setSnapOnto(result, *bestCandidate, *surface, best.point, *this, bestKind);
    result.mFlag1 = mSnapFlag1;
    result.mFlag2 = mSnapFlag2;
    return true;
}

bool snappingExtensionLine::intersect(const SnapCandidate& candidate, snappingExtension* other, SnapSettings& result,
                                      double maxDistance)
{
    if (!other || !sameSurface(other->getSurface(), getSurface())) {
        return false;
    }
    return other->intersectWithLine(candidate, *this, result, maxDistance);
}

bool snappingExtensionLine::intersectWithLine(const SnapCandidate& candidate, snappingExtensionLine& line,
                                              SnapSettings& result, double maxDistance)
{
    const std::shared_ptr<const Surface> surface = getSurface();
    const Location2 g = surface->toParameterPoint(candidate.mPoint);
    const std::vector<Ray> mine = getRays(candidate);
    const std::vector<Ray> theirs = line.getRays(candidate);
    NearestPoint best;
    bool kind5 = false;
    for (const Ray& a : mine) {
        for (const Ray& b : theirs) {
            bool parallel = false;
            const Location2 p =
                pvector(a.start, a.direction).intersect(pvector(b.start, b.direction), parallel, kLineCrossingTolerance);
            if (parallel || along(a.start, a.direction, p) < 0.0 || along(b.start, b.direction, p) < 0.0) {
                continue;
            }
            const double d = p.distanceTo(g);
            if (d < maxDistance && best.offer(p, d)) {
                kind5 = intersectionKindIs5(candidate, a.kind) || intersectionKindIs5(candidate, b.kind);
            }
        }
    }
    if (!best.found) {
        return false;
    }
    setCrossing(result, candidate, *surface, best.point, *this, line, kind5);
    return true;
}

bool snappingExtensionLine::intersectWithCircle(const SnapCandidate& candidate, snappingExtensionCircle& circle,
                                                SnapSettings& result, double maxDistance)
{
    return circle.intersectWithLine(candidate, *this, result, maxDistance);
}

bool snappingExtensionLine::intersectWithObject(const SnapQuery& query, const SnapCandidate& candidate,
                                                SnapObject& object, SnapSettings& result)
{
    if (!candidate.allows(kSnapIntersection) && !candidate.allows(kSnapWallAngleIntersection)) {
        return false;
    }
    const std::shared_ptr<const Surface> surface =
        query.getView().is3DView() ? object.getSurface() : Surface::sharedDefault();
    const Location2 g = surface->toParameterPoint(candidate.mPoint);
    const Location2 anchor = surface->toParameterPoint(getAnchor3D());
    const double length = 2.0 * std::fmax(query.mTolerance, g.distanceTo(anchor));
    NearestPoint best;
    int32_t bestKind = kSnapIntersection;
    for (const Ray& ray : getRays(candidate)) {
        Line probe(pvector(anchor, Vector2(ray.direction.dx, ray.direction.dy, length)));
        std::vector<Location2> points;
        object.getIntersectionsWith(probe, ::transform(), points);
        for (const Location2& p : points) {
            const double d = p.distanceTo(g);
            if (d < query.mTolerance && best.offer(p, d)) {
                bestKind = intersectionKindIs5(candidate, ray.kind) ? kSnapWallAngleIntersection : kSnapIntersection;
            }
        }
    }
    if (!best.found) {
        return false;
    }
    setObjectCrossing(result, candidate, *surface, best.point, *this, object, bestKind);
    return true;
}

// --- snappingExtensionCircle ---------------------------------------------------------

bool snappingExtensionCircle::snap(const SnapQuery& query, SnapSettings& result)
{
    const std::shared_ptr<const Surface> surface = getSurface();
    if (!sameSurface(query.mSurface, surface)) {
        return false;
    }
    const Location2 centre = getAnchor2D();
    NearestPoint best;
    const SnapCandidate* bestCandidate = nullptr;
    for (const SnapCandidate& candidate : query.mCandidates) {
        const Location2 p = surface->toParameterPoint(candidate.mPoint);
        const double d = p.distanceTo(centre);
        const double e = std::fabs(mRadius - d);
        if (!mUnlimited && e > query.mTolerance) {
            continue;
        }
        if (mKind != kSnapExtension && !candidate.allows(mKind)) {
            continue;
        }
        Location2 snapped = centre;
        if (mRadius > kSnappingExtensionEpsilon) {
            if (d <= kSnappingExtensionEpsilon) {
                continue; // at the centre: no direction to snap along
            }
            Vector2 direction(p.x - centre.x, p.y - centre.y);
            if (!mAngles.empty()) {
                direction = unitAt(nearestListedAngle(mAngles, direction.getAngleDegrees()));
            }
            snapped = pointAlongRay(centre, direction, mRadius);
        }
        if (best.offer(snapped, e)) {
            bestCandidate = &candidate;
        }
    }
    if (!best.found) {
        return false;
    }
    setSnapOnto(result, *bestCandidate, *surface, best.point, *this, mKind);
    return true;
}

bool snappingExtensionCircle::intersect(const SnapCandidate& candidate, snappingExtension* other,
                                        SnapSettings& result, double maxDistance)
{
    if (!other || !sameSurface(other->getSurface(), getSurface())) {
        return false;
    }
    return other->intersectWithCircle(candidate, *this, result, maxDistance);
}

bool snappingExtensionCircle::intersectWithLine(const SnapCandidate& candidate, snappingExtensionLine& line,
                                                SnapSettings& result, double maxDistance)
{
    const std::shared_ptr<const Surface> surface = getSurface();
    const Location2 g = surface->toParameterPoint(candidate.mPoint);
    const Location2 centre = getAnchor2D();
    NearestPoint best;
    bool kind5 = false;
    for (const snappingExtensionLine::Ray& ray : line.getRays(candidate)) {
        for (const Location2& p : lineCircleCrossings(ray.start, ray.direction, centre, mRadius)) {
            if (along(ray.start, ray.direction, p) < 0.0) {
                continue;
            }
            const double d = p.distanceTo(g);
            if (d < maxDistance && best.offer(p, d)) {
                kind5 = intersectionKindIs5(candidate, ray.kind);
            }
        }
    }
    if (!best.found) {
        return false;
    }
    setCrossing(result, candidate, *surface, best.point, *this, line, kind5);
    return true;
}

bool snappingExtensionCircle::intersectWithCircle(const SnapCandidate& candidate, snappingExtensionCircle& circle,
                                                  SnapSettings& result, double maxDistance)
{
    // The true crossings of the two circles, the one nearest the candidate.
    const std::shared_ptr<const Surface> surface = getSurface();
    const Location2 g = surface->toParameterPoint(candidate.mPoint);
    const Location2 c0 = getAnchor2D();
    const Location2 c1 = surface->toParameterPoint(circle.getAnchor3D());
    const double d = c0.distanceTo(c1);
    if (d <= kSnappingExtensionEpsilon || d > mRadius + circle.mRadius || d < std::fabs(mRadius - circle.mRadius)) {
        return false;
    }
    const double a = (mRadius * mRadius - circle.mRadius * circle.mRadius + d * d) / (2.0 * d);
    const double h = std::sqrt(std::fmax(mRadius * mRadius - a * a, 0.0));
    const Vector2 toOther(c1.x - c0.x, c1.y - c0.y);
    const Location2 base = pointAlongRay(c0, toOther, a);
    const Location2 crossings[2] = {Location2(base.x - toOther.dy * h, base.y + toOther.dx * h),
                                    Location2(base.x + toOther.dy * h, base.y - toOther.dx * h)};
    const Location2& nearest = crossings[0].distanceTo(g) <= crossings[1].distanceTo(g) ? crossings[0] : crossings[1];
    if (nearest.distanceTo(g) >= maxDistance) {
        return false;
    }
    setCrossing(result, candidate, *surface, nearest, *this, circle, false);
    return true;
}

bool snappingExtensionCircle::intersectWithObject(const SnapQuery& query, const SnapCandidate& candidate,
                                                  SnapObject& object, SnapSettings& result)
{
    if (!candidate.allows(kSnapIntersection)) {
        return false;
    }
    const std::shared_ptr<const Surface> surface =
        query.getView().is3DView() ? object.getSurface() : Surface::sharedDefault();
    const Location2 g = surface->toParameterPoint(candidate.mPoint);
    const Location2 centre = surface->toParameterPoint(getAnchor3D());
    cirArc probe(centre, mRadius, 0.0, 2.0 * Vector2::kPi, false);
    std::vector<Location2> points;
    object.getIntersectionsWith(probe, ::transform(), points);
    NearestPoint best;
    for (const Location2& p : points) {
        const double d = p.distanceTo(g);
        if (d < query.mTolerance) {
            best.offer(p, d);
        }
    }
    if (!best.found) {
        return false;
    }
    setObjectCrossing(result, candidate, *surface, best.point, *this, object, kSnapIntersection);
    return true;
}

// --- Closest snap point over sub-objects ------------------------------------------------------

std::optional<Location2> findClosestSnapPoint(const std::vector<SnapObject*>& objects, int32_t kind,
                                              const Location2& point, double maxDistance,
                                              SnapExtensionList& extensions)
{
    std::optional<Location2> best;
    double bestDistance = 0.0;
    for (SnapObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        SnapExtensionList offered;
        Location2 target;
        if (!object->getSnapPoint(target, kind, point, maxDistance, offered)) {
            continue;
        }
        const double d = target.distanceTo(point);
        if (!best || d < bestDistance) {
            best = target;
            bestDistance = d;
            extensions = std::move(offered);
        } else if (nearlyEqual(target.distanceTo(*best), 0.0, 10000.0)) {
            if (extensions.empty()) {
                extensions = std::move(offered);
            } else if (!offered.empty()) {
                auto* into = dynamic_cast<snappingExtensionLine*>(extensions.front().get());
                auto* from = dynamic_cast<snappingExtensionLine*>(offered.front().get());
                if (into != nullptr && from != nullptr) {
                    into->mergeDirections(*from);
                }
            }
        }
    }
    return best;
}
