#include "edit/CreateEditAreaBehavior.h"

#include "document/plan.h"
#include "edit/EditAreaPolyline.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditInfo.h"
#include "edit/ToolRegistry.h"
#include "edit/edit.h"
#include "edit/edit2DBox.h"
#include "error/VixException.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"

namespace {

// The view kind of floor plan windows.
constexpr int kFloorPlanView = 1;

} // namespace

edit* createEditArea(TovelView& view, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (view.getViewType() != kFloorPlanView) {
        return nullptr;
    }
    auto* floorPlan = dynamic_cast<plan*>(view.getBasePlanPtr());
    if (floorPlan == nullptr) {
        VIX_THROW(kVixNullPointer, "bPlan");
    }
    auto* controller = new edit(view);
    try {
        auto area = std::make_unique<EditAreaPolyline>();
        // Three corners from the window; the fourth completes the
        // parallelogram, which a tilted view keeps.
        const Location2 a = controller->toPlanPoint(Location2(left, top));
        const Location2 b = controller->toPlanPoint(Location2(right, top));
        const Location2 c = controller->toPlanPoint(Location2(right, bottom));
        const Location2 d(a.x + c.x - b.x, a.y + c.y - b.y);
        area->setFromPoints({a, b, c, d}, false, true);
        area->initForPlan(floorPlan, nullptr);
        if (area->getPicture() == nullptr) {
            area->setSourceFloor(floorPlan->getFloorNumber());
        }
        if (Document* document = floorPlan->getDocument()) {
            area->setCopiedDocument(*document);
        }
        area->recalculate();
        area->fixOrientation();
        // The edit keeps the area alive through the document's id table.
        controller->setObject(area.release());
        // The area's edit offers what a selected area allows: moving,
        // turning, resizing, copying and deleting it.
        addSelectionBehaviors(*controller);
        controller->initialize();
        controller->setInitialized(true);
    } catch (...) {
        edit::destroy(controller);
        throw;
    }
    return controller;
}

CreateEditAreaBehavior::CreateEditAreaBehavior(edit& owner) : DeviceBandBehavior(owner, kCommandSelectObjects) {}

int32_t CreateEditAreaBehavior::getCursorId() const
{
    return kCrossHairCursor;
}

bool CreateEditAreaBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject* copy)
{
    // The band is no plan object.
    changed.clear();
    edit& controller = getEdit();
    const IntRect r = checkedBand(copy).getRect();
    if (r.right - r.left < 2 || r.bottom - r.top < 2) {
        return false;
    }
    edit* made = createEditArea(controller.getView(), r.left, r.top, r.right, r.bottom);
    if (made == nullptr) {
        return false;
    }
    made->setReturnMode(kCommandSelectObjects);
    made->setMode(kCommandSelectObjects);
    if (EditInfo* editInfo = controller.getEditInfo(); editInfo != nullptr && editInfo->getMoveEdit() == &controller) {
        // The window ends the band's edit after this release and goes on
        // with the area's.
        editInfo->setMoveEdit(made);
        editInfo->setMode(kCommandSelectObjects);
    } else {
        edit::destroy(made);
    }
    return true;
}

EditAreaAllowedAnglesCommand::EditAreaAllowedAnglesCommand(edit& owner) : EditCommandBehavior(owner, kCommandId) {}
