#include "edit/DefaultEditSurface.h"

#include "document/basePlan.h"
#include "document/cadPlan.h"
#include "foundation/Location3.h"
#include "foundation/devTrans3.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"

namespace {

// A vertical plane through the origin facing along the sheet's horizontal
// direction; nothing when the sheet has no horizontal direction.
std::shared_ptr<const Surface> sheetSurface(const cadPlan& sheet)
{
    const Location3& direction = sheet.getViewDirection();
    const Location3 normal = Location3(direction.x, direction.y, 0.0).normalized();
    if (normal.isZero()) {
        return nullptr;
    }
    const Location3 first = Location3(-normal.y, normal.x, 0.0).normalized();
    return std::make_shared<const Surface>(Location3(), first, normal.cross(first));
}

// The plane through the origin across the line of sight of the transform;
// its first axis runs along the screen's x direction at the screen's middle.
std::shared_ptr<const Surface> sightSurface(const devTrans3& transform)
{
    Location3 normal = transform.getViewDirection().normalized();
    if (normal.isZero()) {
        normal = Location3(0.0, 0.0, 1.0);
    }
    Location3 first = transform.deviceToPlanVector(Location3(1.0, 0.0, 0.0)).rejectFrom(normal).normalized();
    if (first.isZero()) {
        first = normal.anyPerpendicular().normalized();
    }
    return std::make_shared<const Surface>(Location3(), first, normal.cross(first));
}

} // namespace

std::shared_ptr<const Surface> makeDefaultSurface(const TovelView& view)
{
    // A window that draws its plan flat maps plan points straight down onto
    // the screen: its edits stay on the horizontal plane.
    if (!view.is3DView()) {
        return view.getDefaultSurface();
    }
    const cadPlan* sheet = dynamic_cast<const cadPlan*>(view.getBasePlanPtr());
    const viewScene* scene = view.getViewScene();
    if (sheet == nullptr && scene != nullptr) {
        sheet = scene->getCadPlan();
    }
    if (sheet != nullptr) {
        if (std::shared_ptr<const Surface> surface = sheetSurface(*sheet)) {
            return surface;
        }
        return Surface::sharedDefault();
    }
    if (scene != nullptr) {
        return sightSurface(view.getDevTrans3());
    }
    return view.getDefaultSurface();
}
