#include "edit/PanEditBehavior.h"

#include <cmath>

#include "app/EditingOverlayWindow.h"
#include "app/basePlanWindow.h"
#include "edit/edit.h"
#include "shell/TovelView.h"

PanEditBehavior::PanEditBehavior(edit& owner, int32_t commandId)
    : CreationBehavior(owner, false), mCommandId(commandId)
{
}

PanEditBehavior::~PanEditBehavior()
{
    showOverlay(true, false);
}

void PanEditBehavior::showOverlay(bool show, bool reposition) const
{
    const edit* owner = getEditPtr();
    basePlanWindow* window = owner != nullptr ? owner->getView().getWindow() : nullptr;
    EditingOverlayWindow* overlay = window != nullptr ? window->getPlanWindowOverlay() : nullptr;
    if (overlay == nullptr || overlay->IsShown() == show) {
        return;
    }
    if (reposition) {
        overlay->reposition(false);
    }
    overlay->Show(show);
}

void PanEditBehavior::notifyEditStart()
{
    const Location2& pointer = getEdit().getCurrentDevicePoint();
    mLastX = static_cast<int32_t>(std::lround(pointer.x));
    mLastY = static_cast<int32_t>(std::lround(pointer.y));
}

bool PanEditBehavior::tryHandles(int, int)
{
    // The handle covers the whole window; the sticky pan, which is never
    // finished, takes every press too.
    if (handles().empty()) {
        rebuildHandles();
    }
    selectHandle(handles().empty() ? -1 : 0);
    updateCursor();
    return hasSelectedHandle();
}

bool PanEditBehavior::mouseDown(lobject*)
{
    notifyEditStart();
    return true;
}

bool PanEditBehavior::mouseDrag(lobject*)
{
    if (!anyMouseButtonDown()) {
        return false;
    }
    // The edits' picture would scroll with the plan: it is away until the
    // release.
    showOverlay(false, false);
    const Location2& pointer = getEdit().getCurrentDevicePoint();
    const int32_t x = static_cast<int32_t>(std::lround(pointer.x));
    const int32_t y = static_cast<int32_t>(std::lround(pointer.y));
    if (basePlanWindow* window = getEdit().getView().getWindow()) {
        window->scrollBy(x - mLastX, y - mLastY);
    }
    mLastX = x;
    mLastY = y;
    return true;
}

bool PanEditBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    showOverlay(true, true);
    return true;
}

bool PanEditBehavior::start()
{
    showOverlay(true, false);
    // The sticky pan ends with its edit: the window then returns to the mode
    // it came from.
    if (mCommandId == kStickyPanCommand) {
        getEdit().setFlag(kEditFlagCloseWhenFinished, true);
    }
    return CreationBehavior::start();
}

int32_t PanEditBehavior::getCursorId() const
{
    return anyMouseButtonDown() ? kClosedHandCursor : kOpenHandCursor;
}
