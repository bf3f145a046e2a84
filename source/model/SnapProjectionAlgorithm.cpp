#include "model/SnapProjectionAlgorithm.h"

#include "app/PickSettings.h"
#include "app/TovelView.h"
#include "foundation/devTrans3.h"
#include "model/SnapObject.h"
#include "model/lobject.h"
#include "shape/Surface.h"

namespace {

constexpr double kFloatEpsilon = 1.1920928955078125e-7; // FLT_EPSILON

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

bool SnapProjectionAlgorithm::accepts(const Location3& a, const Location3& b) const
{
    return screenDistance(a, b) <= getPickSettings().mPickDistance;
}

double SnapProjectionAlgorithm::screenDistance(const Location3& a, const Location3& b) const
{
    const devTrans3& transform = mView->getDevTrans3();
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
    return std::make_unique<SnapProjectOnSurface>(*this);
}

std::optional<PointOnSurface> SnapProjectOnSurface::project(const std::shared_ptr<const Surface>& surface,
                                                            const Location3& point) const
{
    std::optional<PointOnSurface> projected = projectAlongLineOfSight(getView(), surface, point);
    if (projected && projected->get3DLocation().distanceTo(point) > kFloatEpsilon) {
        return std::nullopt;
    }
    return projected;
}

bool SnapProjectOnSurface::accepts(const Location3& a, const Location3& b) const
{
    if (!project(mSurface, b)) {
        return false;
    }
    return SnapProjectionAlgorithm::accepts(a, b);
}

bool SnapProjectOnSurface::isSnapObject(const lobject& object)
{
    return dynamic_cast<const SnapObject*>(&object) != nullptr;
}

std::optional<PointOnSurface> projectAlongLineOfSight(TovelView& view, const std::shared_ptr<const Surface>& surface,
                                                      const Location3& point)
{
    const devTrans3& transform = view.getDevTrans3();
    double depth = 0.0;
    const Location2 device = transform.planToDevice(point, depth);
    const segment3 ray = transform.getViewRay(Location3(device, depth));
    return meetSurface(surface, ray.getStart(), ray.getOffset());
}
