// Parent-child toolbars: without drop-down arrows, a flyout group's children
// stand in a strip after the toolbar's own buttons; a click on a group shows
// its children there, and a click in the strip runs the child with the
// group as its source.
#include <algorithm>

#include "shell/ToolbarControl.h"
#include "shell/ToolbarMgr.h"

std::vector<int32_t> ToolbarMgr::childStripOf(int slot) const
{
    std::vector<int32_t> strip;
    if (mDropDownToolbars || !isValidToolBarId(slot)) {
        return strip;
    }
    const ToolbarVar& toolbar = mToolbars[size_t(slot)];
    if (toolbar.shownGroup < 0 || !hasChildren(toolbar.shownGroup)) {
        return strip;
    }
    for (const int32_t child : getControl(toolbar.shownGroup).getChildren()) {
        if (child >= 0) {
            strip.push_back(child);
        }
    }
    return strip;
}

void ToolbarMgr::showChildrenOf(int slot, int32_t groupId)
{
    if (mDropDownToolbars || !isValidToolBarId(slot)) {
        return;
    }
    ToolbarVar& toolbar = mToolbars[size_t(slot)];
    if (toolbar.shownGroup == groupId) {
        return;
    }
    toolbar.shownGroup = groupId;
    toolbar.checkedChild = -1;
    if (mHost != nullptr) {
        mHost->rebuildBar(slot);
    }
}

void ToolbarMgr::selectGroupChild(int slot, int32_t groupId, int32_t childId)
{
    if (mDropDownToolbars || !isValidToolBarId(slot)) {
        return;
    }
    showChildrenOf(slot, groupId);
    ToolbarVar& toolbar = mToolbars[size_t(slot)];
    const std::vector<int32_t> strip = childStripOf(slot);
    const bool isChild = std::find(strip.begin(), strip.end(), childId) != strip.end();
    // Only a mode is checked in the strip; a toggle keeps its own state.
    const int32_t checked =
        isChild && getControl(childId).getKind() == kToolbarModeKind ? childId : (isChild ? toolbar.checkedChild : -1);
    if (checked != toolbar.checkedChild) {
        toolbar.checkedChild = checked;
        if (mHost != nullptr) {
            mHost->rebuildBar(slot);
        }
    }
}

void ToolbarMgr::clickParentChild(int slot, int32_t toolId, bool inStrip, bool pressed)
{
    if (!isValidToolBarId(slot)) {
        return;
    }
    const ToolbarVar& toolbar = mToolbars[size_t(slot)];
    const ToolbarControl& control = getControl(toolId);
    int32_t source = toolId;
    int32_t command = toolId;
    if (control.getKind() == kToolbarToggleKind) {
        // A toggle is its own source.
    } else if (inStrip) {
        source = toolbar.shownGroup;
    } else if (const int32_t group = getGroupOf(toolId); group != -1) {
        // A group's child placed on the toolbar itself.
        source = group;
    } else {
        command = getCommandToRun(toolId);
    }
    if (source >= 0 && hasChildren(source)) {
        selectGroupChild(slot, source, command);
    } else if (getControl(command).getKind() == kToolbarModeKind && toolbar.checkedChild != -1) {
        // Another mode: the strip's mode is no longer the current one.
        mToolbars[size_t(slot)].checkedChild = -1;
        if (mHost != nullptr) {
            mHost->rebuildBar(slot);
        }
    }
    pressAndPost(source, command, pressed);
}
