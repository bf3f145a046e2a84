#include "edit/AllowedBehaviorVisitor.h"

#include <cmath>

#include "shell/TovelView.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/edit.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "shape/Surface.h"

namespace {

// cos(89 degrees): a surface seen within a degree of edge-on cannot be
// dragged on.
const double kEdgeOnThreshold = std::cos(1.5533430342749535);

double dot(const Location3& a, const Location3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Lengths below which points count as one: 12 imperial, 30 metric units.
double lengthThreshold()
{
    return gUseMetric != 0 ? 30.0 : 12.0;
}

} // namespace

AllowedBehaviorVisitor::AllowedBehaviorVisitor(edit& controller) : mEdit(&controller) {}

bool AllowedBehaviorVisitor::isRestricted(int32_t id)
{
    if (id < 120) {
        return true;
    }
    switch (id) {
    case 128:
    case 129:
    case 132:
    case 133:
    case 135:
    case 138:
    case 139:
    case 152:
    case 153:
    case 158:
    case 159:
    case 197:
    case 198:
        return true;
    default:
        return id >= 237 && id <= 246;
    }
}

void AllowedBehaviorVisitor::allow(int32_t id, bool condition)
{
    if (condition && isPermitted(id)) {
        allowed.insert(id);
    }
}

void AllowedBehaviorVisitor::disallow(int32_t id, bool condition)
{
    if (condition) {
        allowed.erase(id);
    }
}

void AllowedBehaviorVisitor::dropEditBehaviors()
{
    allowed.erase(allowed.begin(), allowed.lower_bound(120));
}

bool AllowedBehaviorVisitor::isPermitted(int32_t id)
{
    if (!isRestricted(id)) {
        return true;
    }
    return isForced(id) || surfaceUsable();
}

bool AllowedBehaviorVisitor::surfaceUsable()
{
    if (surfaceState == 2) {
        surfaceState = isSurfaceEdgeOn() ? 1 : 0;
    }
    return surfaceState == 0;
}

bool AllowedBehaviorVisitor::isSurfaceEdgeOn() const
{
    TovelView& view = mEdit->getView();
    const std::shared_ptr<const Surface> surface = mEdit->getEditSurface();
    if (!surface) {
        return false;
    }
    if (surface->isCylinder()) {
        // A cylinder is seen edge-on looking along its axis.
        const Location3 sight = view.is3DView() ? view.getDevTrans3().getViewDirection() : Location3(0.0, 0.0, 1.0);
        return 1.0 - std::fabs(dot(surface->getAxis(), sight)) < kEdgeOnThreshold;
    }
    const Location3 normal = surface->getNormal();
    Location3 direction(0.0, 0.0, 1.0);
    if (view.is3DView()) {
        const devTrans3& transform = view.getDevTrans3();
        if (transform.isPerspective()) {
            // From an eye point only a plane nearly edge-on to the sight
            // that passes close to the eye counts as seen edge-on.
            const Location3 sight = transform.getViewDirection();
            if (std::fabs(dot(normal, sight)) >= kEdgeOnThreshold) {
                return false;
            }
            const Location3 eye = transform.getEyePoint();
            const Location3 origin = surface->getPoint(Location2(0.0, 0.0));
            const double height = dot(normal, Location3(eye.x - origin.x, eye.y - origin.y, eye.z - origin.z));
            return std::fabs(height) < lengthThreshold();
        }
        direction = transform.getViewDirection();
    }
    return std::fabs(dot(normal, direction)) < kEdgeOnThreshold;
}

bool AllowedBehaviorVisitor::isIn3DView() const
{
    TovelView& view = mEdit->getView();
    return view.getWindow() != nullptr && view.is3DView();
}

bool AllowedBehaviorVisitor::isInSpecialView() const
{
    // Special views (sections and elevations drawn on their own sheets)
    // come with the 3D windows; plan windows are never special.
    return false;
}

bool AllowedBehaviorVisitor::hasMultipleSelection() const
{
    return mEdit->getEntryCount() != 0;
}

bool AllowedBehaviorVisitor::isDefaultOrFace45Surface() const
{
    return isDefaultSurface() || isBoxSurface({4, 5});
}

bool AllowedBehaviorVisitor::isDefaultSurface() const
{
    return mEdit->getSurfaceParams() == FindInfoData::sharedDefault();
}

bool AllowedBehaviorVisitor::isBoxSurface(std::initializer_list<int> faces) const
{
    const std::shared_ptr<FindInfoData> params = mEdit->getSurfaceParams();
    for (const int face : faces) {
        if (params == getBoxEditSurfaceData(face)) {
            return true;
        }
    }
    return false;
}
