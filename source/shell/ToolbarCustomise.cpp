// What the toolbars' customising window offers (the tools and toolbars of a
// kind of window) and where a button dragged while customising lands: on the
// toolbar under the pointer, off every toolbar, or on a new toolbar of its
// own.
#include <algorithm>

#include "shell/ToolbarControl.h"
#include "shell/ToolbarMgr.h"

namespace {

// The mask bit of the commands that act on the selection: the Edit
// toolbar's, never placed on another toolbar.
constexpr int32_t kEditCommandBit = 1 << 12;
// A new toolbar's states: docked along a row (0) or down a column (1), or
// floating (2) at its point.
constexpr int kHorizontalBarState = 0;
constexpr int kVerticalBarState = 1;
constexpr int kFloatingBarState = 2;

ToolbarMgr::CustomiseRefresher& customiseRefresher()
{
    static ToolbarMgr::CustomiseRefresher refresher;
    return refresher;
}

bool availableIn(int32_t mask, int padState)
{
    return padState >= 0 && padState < 31 && (mask & (int32_t{1} << padState)) != 0;
}

} // namespace

bool ToolbarMgr::canOfferTool(int32_t commandId, int padState, int32_t libraryItemId) const
{
    if (!isToolbarCommand(commandId)) {
        return false;
    }
    const int32_t mask = getControl(commandId).getWindowMask();
    if (!availableIn(mask, padState) || (mask & kEditCommandBit) != 0) {
        return false;
    }
    if (isLibraryItemCommand(commandId)) {
        return commandId == libraryItemId;
    }
    // A group stands for its children where it is offered.
    const int32_t group = getGroupOf(commandId);
    return group == -1 || !availableIn(getControl(group).getWindowMask(), padState);
}

std::vector<int32_t> ToolbarMgr::offeredTools(int padState) const
{
    const int32_t libraryItem = nextFreeLibraryItemId();
    std::vector<int32_t> offered;
    for (const ToolbarCommandItem& item : collectControls()) {
        if (item.mCommandId >= 0 && canOfferTool(item.mCommandId, padState, libraryItem)) {
            offered.push_back(item.mCommandId);
        }
    }
    return offered;
}

std::vector<int> ToolbarMgr::customisableToolbars(int padState) const
{
    std::vector<int> slots;
    for (int slot = 0; slot < getToolbarCount(); ++slot) {
        const ToolbarVar& toolbar = mToolbars[size_t(slot)];
        if (toolbar.padState == padState && !toolbar.name.empty()) {
            slots.push_back(slot);
        }
    }
    return slots;
}

int ToolbarMgr::toolbarIndexAt(int x, int y) const
{
    if (mHost == nullptr) {
        return -1;
    }
    for (const int slot : mShownSlots) {
        BarScreenRect rect;
        if (isValidToolBarId(slot) && mHost->barScreenRect(slot, rect) && x >= rect.x && y >= rect.y &&
            x < rect.x + rect.width && y < rect.y + rect.height) {
            return slot;
        }
    }
    return -1;
}

bool ToolbarMgr::dropButton(int x, int y, bool outsideCustomiseWindow)
{
    if (mDragState != kDragging) {
        mDragState = kDragIdle;
        return false;
    }
    int target = toolbarIndexAt(x, y);
    if (target >= 0 && mToolbars[size_t(target)].padState == kEditPadState) {
        target = -1;
    }
    if (target >= 0) {
        return endButtonDrag(target, mHost->buttonPositionAt(target, x, y));
    }
    if (mDragSource >= 0 || !outsideCustomiseWindow) {
        return endButtonDrag(-1, 0);
    }
    // From the customising window onto no toolbar: a toolbar of its own.
    const int32_t command = mDragCommand;
    endButtonDrag(-1, 0);
    return createToolbarAt(command, x, y) >= 0;
}

int ToolbarMgr::createToolbarAt(int32_t commandId, int x, int y)
{
    if (mPadState < 0 || mPadState >= kPadStates) {
        return -1;
    }
    const int slot = createToolbar(kNewEmptyToolbarRow, mPadState);
    if (slot < 0) {
        return -1;
    }
    ToolbarVar& toolbar = mToolbars[size_t(slot)];
    toolbar.insertControl(0, commandId);
    if (isLibraryItemCommand(commandId)) {
        addEmptyLibraryItem();
    }
    toolbar.settings[0] = mPadState;
    toolbar.settings[4] = 1;
    toolbar.settings[5] = 1;
    // Dropped on a docked row, the new bar joins it there; elsewhere it
    // floats at the point.
    DockedPlace place;
    if (mHost != nullptr && mHost->dockedPlaceAt(x, y, place)) {
        toolbar.settings[1] = place.side >= 2 ? kVerticalBarState : kHorizontalBarState;
        toolbar.settings[2] = place.row;
        toolbar.settings[3] = place.offset;
        toolbar.settings[6] = place.side;
    } else {
        toolbar.settings[1] = kFloatingBarState;
        toolbar.settings[2] = x;
        toolbar.settings[3] = y;
        toolbar.settings[6] = -1;
    }
    if (mHost != nullptr) {
        mHost->createBar(slot);
    }
    layoutToolbars(mToolbarsShown);
    return slot;
}

ToolbarMgr::CustomiseRefresher ToolbarMgr::setCustomiseRefresher(CustomiseRefresher refresher)
{
    CustomiseRefresher before = std::move(customiseRefresher());
    customiseRefresher() = std::move(refresher);
    return before;
}

void ToolbarMgr::refreshCustomiseWindow()
{
    if (customiseRefresher()) {
        customiseRefresher()();
    }
}

void ToolbarMgr::showToolbar(int slot)
{
    if (!isValidToolBarId(slot)) {
        return;
    }
    mToolbars[size_t(slot)].settings[5] = 1;
    layoutToolbars(mToolbarsShown);
}

void ToolbarMgr::hideToolbar(int slot)
{
    if (!isValidToolBarId(slot)) {
        return;
    }
    mToolbars[size_t(slot)].settings[5] = 0;
    layoutToolbars(mToolbarsShown);
}

void ToolbarMgr::saveFloatingPosition(int slot, int x, int y)
{
    if (!isValidToolBarId(slot)) {
        return;
    }
    int32_t* settings = mToolbars[size_t(slot)].settings;
    settings[1] = kFloatingBarState;
    settings[2] = x;
    settings[3] = y;
}
