#include "edit/SelectionEditBehavior.h"

#include <functional>

#include "shell/CommandIds.h"
#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditInfo.h"
#include "edit/ScopedChange.h"
#include "edit/edit.h"
#include "edit/edit2DBox.h"
#include "edit/editHandle.h"
#include "foundation/BoundingBox.h"
#include "model/FindInfo.h"
#include "model/lobject.h"

SelectionEditBehavior::SelectionEditBehavior(edit* controller)
    : EditBehavior(controller), mMarquee(std::make_unique<edit2DBox>())
{
    mMarquee->kind = kCommandSelectObjects;
}

SelectionEditBehavior::~SelectionEditBehavior()
{
    deletePrevious();
}

void SelectionEditBehavior::deletePrevious()
{
    if (mPreviousEdit != nullptr) {
        edit::destroy(mPreviousEdit);
    }
}

void SelectionEditBehavior::setup(edit* previous, int32_t mode, bool clickFlag)
{
    mMode = mode;
    mClickFlag = clickFlag;
    deletePrevious();
    if (previous != nullptr && previous->isCommandMode()) {
        edit::destroy(previous);
        return;
    }
    mPreviousEdit = previous;
}

void SelectionEditBehavior::drawFeedback(drawingContext& context)
{
    EditBehavior::drawFeedback(context);
    if (mPreviousEdit != nullptr) {
        mPreviousEdit->drawSelection(context);
    }
}

bool SelectionEditBehavior::acceptsSnapTarget(const SnapCandidate&)
{
    return false;
}

bool SelectionEditBehavior::acceptsSnapTarget(const lobject*) const
{
    return false;
}

void SelectionEditBehavior::trackPointer(const Location2&)
{
    if (!mDragging) {
        hoverPointer(nullptr);
    }
}

void SelectionEditBehavior::hoverPointer(lobject*)
{
    edit& controller = getEdit();
    if (const std::shared_ptr<const Surface> surface = controller.getView().getDefaultSurface()) {
        controller.setEditSurface(*surface);
    }
}

lobject* SelectionEditBehavior::getEditObject() const
{
    return mMarquee.get();
}

lobject* SelectionEditBehavior::getEditObject2() const
{
    return mMarquee.get();
}

void SelectionEditBehavior::buildHandles()
{
    editHandle anywhere;
    anywhere.shape = kHandleShapeWholeWindow;
    anywhere.cursorId = kArrowCursor;
    handles().push_back(anywhere);
}

bool SelectionEditBehavior::mouseDown(lobject* marquee)
{
    mDragging = true;
    edit& controller = getEdit();
    setStartPoint(controller.toPlanPoint(controller.getDownPoint()));
    if (auto* box = dynamic_cast<edit2DBox*>(marquee)) {
        box->corner1 = controller.getDownPoint();
        box->corner2 = controller.getDownPoint();
    }
    if (mPreviousEdit != nullptr) {
        mPreviousEdit->refreshSelection();
        controller.getView().refresh();
    }
    return true;
}

bool SelectionEditBehavior::mouseDrag(lobject* marquee)
{
    edit& controller = getEdit();
    if (controller.getView().is3DView()) {
        return true;
    }
    if (auto* box = dynamic_cast<edit2DBox*>(marquee)) {
        box->corner2 = controller.getCurrentDevicePoint();
    }
    return true;
}

edit* SelectionEditBehavior::selectAt(const Location2& point)
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    if (view.getWindow() == nullptr) {
        return nullptr;
    }
    FindInfoResult picked(nullptr);
    if (!controller.pickAt(controller.toDevicePoint(point), picked) || picked.mObject == nullptr) {
        return nullptr;
    }
    auto* made = new edit(view, picked);
    made->setPlanPoint(point);
    // Where the user picked: what runs as the selection starts looks there.
    made->setPickPoint(point);
    made->setMode(mMode);
    return made;
}

edit* SelectionEditBehavior::selectInBox(const std::vector<lobject*>& objects, const BoundingBox& box)
{
    auto* made = new edit(getEdit().getView());
    made->setMode(mMode);
    made->setReturnMode(mMode);
    if (!objects.empty()) {
        made->selectObjects(objects);
    }
    made->toggleInRect(box);
    if (made->getSelection().empty()) {
        edit::destroy(made);
        return nullptr;
    }
    return made;
}

void SelectionEditBehavior::addAt(edit& controller, const Location2& point)
{
    controller.toggleAtPoint(controller.toDevicePoint(point));
}

void SelectionEditBehavior::addInBox(edit& controller, const BoundingBox& box)
{
    controller.toggleInRect(box);
}

void SelectionEditBehavior::buildBehaviors(edit& controller)
{
    addSelectionBehaviors(controller);
    controller.initialize();
}

bool SelectionEditBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject* copy)
{
    edit& controller = getEdit();
    const bool click = controller.isStillClick();
    auto* marquee = dynamic_cast<edit2DBox*>(copy);
    TovelView& view = controller.getView();
    basePlanWindow* window = view.getWindow();
    EditInfo* info = window != nullptr ? window->getEditInfo() : nullptr;
    if (marquee == nullptr || window == nullptr || info == nullptr) {
        return false;
    }
    const ScopedChange<int32_t> modeDuringCommit([info] { return info->getMode(); },
                                                 [info](const int32_t& mode) { info->setMode(mode); });
    info->setMode(mMode);

    std::vector<lobject*> previousObjects;
    if (mPreviousEdit != nullptr && !mPreviousEdit->isCommandMode()) {
        previousObjects = mPreviousEdit->getSelection();
    }
    const Location2 first = controller.toPlanPoint(marquee->corner1);
    edit* result = nullptr;
    if (click && previousObjects.empty()) {
        result = selectAt(first);
        if (result != nullptr && isShiftOrControl()) {
            auto* fresh = new edit(view);
            fresh->setMode(mMode);
            fresh->selectObjects(result->getSelection());
            edit::destroy(result);
            result = fresh;
        }
        if (result != nullptr) {
            buildBehaviors(*result);
        }
    } else {
        BoundingBox box(0);
        box.extendXY(first);
        box.extendXY(controller.toPlanPoint(marquee->corner2));
        if (mPreviousEdit != nullptr) {
            result = new edit(view);
            result->setMode(mMode);
            result->selectObjects(previousObjects);
            deletePrevious();
            if (click) {
                addAt(*result, first);
                result->setPickPoint(first);
            } else {
                addInBox(*result, box);
            }
            buildBehaviors(*result);
        } else {
            result = selectInBox(previousObjects, box);
            if (result != nullptr) {
                buildBehaviors(*result);
            }
        }
    }
    // The window's drag ends the selection edit once another edit replaced
    // it; without a result nothing stays selected.
    if (info->getEdit() == &controller) {
        info->clearEdit();
    }
    info->setMoveEdit(result);
    return false;
}
