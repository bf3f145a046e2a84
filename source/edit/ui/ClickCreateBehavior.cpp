#include "edit/ClickCreateBehavior.h"

#include <memory>
#include <vector>

#include "app/basePlanWindow.h"
#include "document/basePlan.h"
#include "draw/windContext.h"
#include "foundation/Group.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "edit/EditCreateObject.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "model/lobject.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr int kRightButton = 1;
// Previews never show messages.
constexpr int kQuietMessageMode = 1;

} // namespace

ClickCreateBehavior::ClickCreateBehavior(edit& owner) : CreationBehavior(owner, false) {}

void ClickCreateBehavior::createAt(const Location2& point, bool preview)
{
    discardObject();
    edit& controller = getEdit();
    std::vector<lobject*> objects;
    EditCreateObject(controller, point, preview, objects);
    if (preview) {
        for (lobject* object : objects) {
            if (object == nullptr) {
                VIX_THROW(kVixNullPointer, "(*iter)");
            }
            object->detach();
        }
    }
    // A new generation of objects belongs to the behaviour until it is
    // placed.
    setOwnsObject(true);
    controller.selectObjects(objects);
}

bool ClickCreateBehavior::mouseDown(lobject* copy)
{
    edit& controller = getEdit();
    basePlanWindow* window = controller.getView().getWindow();
    if (window == nullptr) {
        VIX_THROW(kVixRequiredConditionFailed, "window");
    }
    if (window->hasObjectAt(controller.getView(), controller.getCurrentDevicePoint()) ||
        getMouseButton() == kRightButton) {
        return false;
    }
    return CreationBehavior::mouseDown(copy);
}

void ClickCreateBehavior::onClickPoint(const Location2& point)
{
    const MessageModeGuard quiet(kQuietMessageMode);
    createAt(point, true);
}

bool ClickCreateBehavior::mouseDrag(lobject*)
{
    onClickPoint(getCurrentPoint());
    return true;
}

bool ClickCreateBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    createAt(getCurrentPoint(), false);
    if (getEditObject2() == nullptr) {
        return false;
    }
    setOwnsObject(false);
    return true;
}

// --- Library objects ----------------------------------------------------------------------

CreateLibraryObjectBehavior::CreateLibraryObjectBehavior(edit& owner) : CreationBehavior(owner, true) {}

bool CreateLibraryObjectBehavior::mouseDown(lobject* copy)
{
    if (getMouseButton() == kRightButton) {
        return false;
    }
    return CreationBehavior::mouseDown(copy);
}

bool CreateLibraryObjectBehavior::mouseDrag(lobject* copy)
{
    if (copy != nullptr) {
        const Location2 to = getCurrentPoint();
        const Location2 from = copy->getInsertPoint();
        windContext context(&getEdit().getView(), host::DCHolderPtr());
        copy->moveIn(context, Location3(to.x - from.x, to.y - from.y, 0.0));
    }
    return true;
}

bool CreateLibraryObjectBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    // The preview goes; the objects placed are fresh copies.
    discardObject();
    setOwnsObject(false);
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    basePlan* target = view.getBasePlanPtr();
    if (target == nullptr) {
        return false;
    }
    std::shared_ptr<libObjectElement> element;
    libraryManager::getInstance().getCurrentElement(element);
    if (!element) {
        return false;
    }
    if (!element->getObject()) {
        VIX_THROW(kVixRequiredConditionFailed, "element->getObject().get()");
    }
    if (dynamic_cast<const baseSymbol*>(element->getObject().get()) != nullptr) {
        // A library symbol is placed as the symbol commands place it.
        std::vector<lobject*> placed;
        if (lobject* object = placeSelectedLibrarySymbol(controller, getCurrentPoint())) {
            placed.push_back(object);
        }
        controller.selectObjects(placed);
        return !placed.empty();
    }
    std::unique_ptr<lobject> copy(element->getObject()->clone());
    if (!copy) {
        return false;
    }
    copy->initForPlan(target, target);
    const Location2 to = getCurrentPoint();
    const Location2 from = copy->getInsertPoint();
    const Location3 offset(to.x - from.x, to.y - from.y, 0.0);
    std::vector<std::unique_ptr<lobject>> placing;
    if (auto* group = dynamic_cast<Group*>(copy.get())) {
        // A group places its members; the group itself goes.
        placing = group->releaseMembers();
    } else {
        placing.push_back(std::move(copy));
    }
    std::vector<lobject*> placed;
    bool layersUsable = true;
    for (std::unique_ptr<lobject>& object : placing) {
        object->move(offset);
        // A hidden layer is offered to be shown once; a refusal places the
        // objects all the same.
        if (layersUsable) {
            layersUsable = view.ensureLayerUsable(object->getEffectiveLayerId());
        }
        lobject* owned = object.release();
        placeIntoPlan(*owned, *target);
        placed.push_back(owned);
    }
    controller.selectObjects(placed);
    return true;
}
