#include "edit/ClickCreateBehavior.h"

#include "app/basePlanWindow.h"
#include "edit/EditCreateObject.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "model/lobject.h"
#include "shell/TovelView.h"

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
