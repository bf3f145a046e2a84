/*
 * Converts between model points, surface parameters and device pixels so that snapping can measure
 * closeness as the user sees it on the screen. editProjection does this for one fixed surface and
 * turns pixel preferences into surface distances, while the SnapProjectionAlgorithm classes take
 * the surface with each request and differ in the ray they send at it. Their rays end in
 * meetSurface, which reports a null surface or a miss as an empty result that callers have to
 * check.
 */
#include "model/SnapProjectionAlgorithm.h"

#include "shell/PickSettings.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "foundation/devTrans3.h"
#include "model/SnapObject.h"
#include "model/lobject.h"
#include "shape/Surface.h"

namespace {

constexpr double kFloatEpsilon = 1.1920928955078125e-7; // FLT_EPSILON

// The ray is met in surface parameters first, then evaluated, so the returned object carries the
// parametric and the model location of the same point.
std::optional<PointOnSurface> meetSurface(const std::shared_ptr<const Surface>& surface, const Location3& start,
                                          const Location3& direction)
{
    if (!surface) {
        return std::nullopt;
    }
    const std::optional<Location2> parameters = surface->intersectRay(start, direction);
    if (!parameters) {
        return std::nullopt;
    }
    return PointOnSurface(surface, *parameters, surface->getPoint(*parameters));
}

} // namespace

// The transform is kept as a bare pointer and must outlive this object, whereas the surface is
// shared. The surface must not be null, because the methods dereference it unchecked.
editProjection::editProjection(const devTrans3& transform, std::shared_ptr<const Surface> surface)
    : mTransform(&transform), mSurface(std::move(surface))
{
}

std::optional<Location2> editProjection::devicePointToSurface(const Location2& devicePoint) const
{
    const segment3 ray = mTransform->getViewRay(Location3(devicePoint, 0.0));
    return mSurface->intersectRay(ray.getStart(), ray.getOffset());
}

Location2 editProjection::surfaceToDevicePoint(const Location2& surfacePoint) const
{
    double depth = 0.0;
    return mTransform->planToDevice(mSurface->getPoint(surfacePoint), depth);
}

// The point slides along the line of sight, not vertically: a point off the surface lands where
// the surface appears behind or in front of it on the screen.
std::optional<Location2> editProjection::projectToSurface(const Location3& point) const
{
    double depth = 0.0;
    return devicePointToSurface(mTransform->planToDevice(point, depth));
}

// Measured locally by stepping one unit along each parameter, since perspective or a curved
// surface can change the scale from place to place. With images d0 (100,100), d1 (150,100) and d2
// (100,130) the lengths are 50 and 30, giving 40 pixels per unit.
double editProjection::devicePixelsPerUnit(const Location2& p) const
{
    const Location2 d0 = surfaceToDevicePoint(p);
    const Location2 d1 = surfaceToDevicePoint(Location2(p.x + 1.0, p.y));
    const Location2 d2 = surfaceToDevicePoint(Location2(p.x, p.y + 1.0));
    return (d1.distanceTo(d0) + d2.distanceTo(d0)) / 2.0;
}

double editProjection::toSurfaceUnits(double pixels, const Location2& surfacePoint) const
{
    const double perUnit = devicePixelsPerUnit(surfacePoint);
    // At 40 pixels per unit, 8 pixels become 0.2 surface units. The test avoids a division by zero
    // where the surface collapses to a point on the screen; the tolerance is then 0.
    return perUnit > 0.0 ? pixels / perUnit : 0.0;
}

double editProjection::pickToleranceAt(const Location2& surfacePoint) const
{
    return toSurfaceUnits(getPickSettings().mPickDistance, surfacePoint);
}

double editProjection::bumpDistanceAt(const Location2& surfacePoint) const
{
    return toSurfaceUnits(getPrefMgr().values().getInt(kPrefBumpDistance), surfacePoint);
}

bool SnapProjectionAlgorithm::isWithinPickDistance(const Location3& a, const Location3& b) const
{
    // The limit is inclusive. deviceDistance is virtual, so a subclass that overrides it changes
    // this test as well.
    return deviceDistance(a, b) <= getPickSettings().mPickDistance;
}

double SnapProjectionAlgorithm::deviceDistance(const Location3& a, const Location3& b) const
{
    const devTrans3& transform = mView->getDevTrans3();
    // planToDevice requires a depth argument, but the value is ignored: two points far apart along
    // the same line of sight measure as 0 pixels apart.
    double depth = 0.0;
    const Location2 da = transform.planToDevice(a, depth);
    const Location2 db = transform.planToDevice(b, depth);
    return da.distanceTo(db);
}

std::unique_ptr<SnapProjectionAlgorithm> SnapProjectXY::clone() const
{
    return std::make_unique<SnapProjectXY>(*this);
}

std::optional<PointOnSurface> SnapProjectXY::project(const std::shared_ptr<const Surface>& surface,
                                                     const Location3& point) const
{
    // The height of the point is dropped, so (3,4,7) and (3,4,0) send the same vertical ray and
    // give the same result.
    return meetSurface(surface, Location3(point.x, point.y, 0.0), Location3(0.0, 0.0, 1.0));
}

std::unique_ptr<SnapProjectionAlgorithm> SnapProjectLineOfSite::clone() const
{
    return std::make_unique<SnapProjectLineOfSite>(*this);
}

std::optional<PointOnSurface> SnapProjectLineOfSite::project(const std::shared_ptr<const Surface>& surface,
                                                             const Location3& point) const
{
    return projectAlongLineOfSight(getView(), surface, point);
}

SnapProjectOnSurface::SnapProjectOnSurface(TovelView& view, std::shared_ptr<const Surface> surface)
    : SnapProjectionAlgorithm(view), mSurface(std::move(surface))
{
}

std::unique_ptr<SnapProjectionAlgorithm> SnapProjectOnSurface::clone() const
{
    // The copy shares the surface and refers to the same view; neither is duplicated.
    return std::make_unique<SnapProjectOnSurface>(*this);
}

std::optional<PointOnSurface> SnapProjectOnSurface::project(const std::shared_ptr<const Surface>& surface,
                                                            const Location3& point) const
{
    std::optional<PointOnSurface> projected = projectAlongLineOfSight(getView(), surface, point);
    // The hit shares the point's screen position but may lie at another depth. Looking straight
    // down at a plane of height 0, a point at height 2 hits 2 units away and is rejected; a point
    // on the plane passes, with the tolerance absorbing rounding from the trip through device
    // space.
    if (projected && projected->get3DLocation().distanceTo(point) > kFloatEpsilon) {
        return std::nullopt;
    }
    return projected;
}

bool SnapProjectOnSurface::isWithinPickDistance(const Location3& a, const Location3& b) const
{
    // The test is not symmetric: b is checked against the surface and a is not, so swapping the
    // arguments can change the answer.
    if (!project(mSurface, b)) {
        return false;
    }
    return SnapProjectionAlgorithm::isWithinPickDistance(a, b);
}

bool SnapProjectOnSurface::isSnapObject(const lobject& object)
{
    // The pointer form of the cast yields null for other objects instead of throwing.
    return dynamic_cast<const SnapObject*>(&object) != nullptr;
}

std::optional<PointOnSurface> projectAlongLineOfSight(TovelView& view, const std::shared_ptr<const Surface>& surface,
                                                      const Location3& point)
{
    const devTrans3& transform = view.getDevTrans3();
    double depth = 0.0;
    const Location2 device = transform.planToDevice(point, depth);
    // The ray is requested at the point's own depth, unlike devicePointToSurface, which has just a
    // device position and uses depth 0.
    const segment3 ray = transform.getViewRay(Location3(device, depth));
    return meetSurface(surface, ray.getStart(), ray.getOffset());
}
