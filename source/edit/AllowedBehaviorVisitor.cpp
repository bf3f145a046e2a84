#include "edit/AllowedBehaviorVisitor.h"

#include <cmath>

#include "app/TovelView.h"
#include "edit/edit.h"
#include "foundation/Location3.h"
#include "shape/Surface.h"

namespace {

// cos(89 degrees): a surface seen within a degree of edge-on cannot be
// dragged on.
const double kEdgeOnThreshold = std::cos(1.5533430342749535);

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
        surfaceState = 0;
        TovelView& view = mEdit->getView();
        const std::shared_ptr<const Surface> surface = view.getDefaultSurface();
        if (surface) {
            const Location3 normal = surface->getNormal();
            Location3 direction(0.0, 0.0, 1.0);
            if (view.is3DView()) {
                // A unit direction with its length kept aside.
                const Vector3 sight = view.getViewDirection();
                direction = Location3(sight.dx, sight.dy, sight.dz);
            }
            const double dot = normal.x * direction.x + normal.y * direction.y + normal.z * direction.z;
            surfaceState = std::fabs(dot) < kEdgeOnThreshold ? 1 : 0;
        }
    }
    return surfaceState == 0;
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
    // The controller edits on the view's own surface until edits carry
    // surface parameters of their own.
    return true;
}
