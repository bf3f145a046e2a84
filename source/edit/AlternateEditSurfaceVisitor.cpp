#include "edit/AlternateEditSurfaceVisitor.h"

#include "edit/EditBehavior.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/MoveEditBehavior.h"
#include "edit/RotateEditBehavior.h"
#include "edit/edit.h"
#include "roof/Roof.h"
#include "shell/TovelView.h"

namespace {

// A rotation turns a roof plane in its own plan's plane.
void rotateRoofSurface(EditBehavior& behavior, const Roof& roof)
{
    if (!roof.isContained()) {
        behavior.setEditSurface(makePlanSurface(roof.getBasePlanPtr()));
    }
}

// A move drags a roof plane in the plane of the plan an elevation shows, in
// its own plan's plane elsewhere.
void moveRoofSurface(EditBehavior& behavior, const Roof& roof)
{
    if (roof.isContained()) {
        return;
    }
    TovelView& view = behavior.getEdit().getView();
    behavior.setEditSurface(makePlanSurface(isElevationView(view) ? view.getBasePlanPtr() : roof.getBasePlanPtr()));
}

} // namespace

bool isElevationView(const TovelView& view)
{
    return view.is3DView() && view.getViewType() >= 4 && view.getViewType() <= 6;
}

void AlternateEditSurfaceVisitor::visit(EditBehavior& behavior) const
{
    const auto* roof = dynamic_cast<const Roof*>(behavior.getEditObject2());
    if (roof == nullptr) {
        return;
    }
    if (dynamic_cast<RotateEditBehavior*>(&behavior) != nullptr) {
        rotateRoofSurface(behavior, *roof);
    } else if (dynamic_cast<MoveEditBehavior*>(&behavior) != nullptr) {
        moveRoofSurface(behavior, *roof);
    }
}
