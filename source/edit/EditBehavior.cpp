/*
 * Supplies snapping defaults that change nothing, and carries a device point onto an edit surface
 * through a view ray.
 */
#include "edit/EditBehavior.h"

#include "app/TovelView.h"
#include "foundation/devTrans3.h"
#include "shape/Surface.h"

void EditBehavior::adjustSnapAlgorithms(SnapAlgorithmList&) {}

void EditBehavior::configureSnapQuery(SnapQuery&) {}

void EditBehavior::collectSnapCandidates(SnapQuery&) {}

bool EditBehavior::provideSnap(const SnapQuery&, SnapSettings&)
{
    // The settings are left unwritten, so they carry no snap after this answer.
    return false;
}

std::optional<Location3> EditBehavior::projectMousePoint(TovelView& view, const Location2& devicePoint,
                                                         const std::shared_ptr<const Surface>& surface) const
{
    // The free function dereferences its surface, so null must stop here; callers get the same
    // empty result as for a miss.
    if (!surface) {
        return std::nullopt;
    }
    return projectDevicePoint(view, devicePoint, *surface);
}

std::optional<Location3> projectDevicePoint(TovelView& view, const Location2& devicePoint, const Surface& surface)
{
    const segment3 ray = view.getDevTrans3().getViewRay(Location3(devicePoint, 0.0));
    const std::optional<Location2> onSurface = surface.intersectRay(ray.getStart(), ray.getOffset());
    if (!onSurface) {
        return std::nullopt;
    }
    // The hit is in the surface's own two coordinates, so the surface must convert it to a model
    // point.
    return surface.getPoint(*onSurface);
}
