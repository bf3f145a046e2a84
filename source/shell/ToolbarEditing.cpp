// Adding, moving and removing the buttons of the toolbars, and deleting a
// toolbar that lost its last button, as customising the toolbars does.
#include <algorithm>
#include <cstdlib>

#include "error/MessagingSystem.h"
#include "shell/ToolbarControl.h"
#include "shell/ToolbarMgr.h"

namespace {

constexpr const char* kToolbarVarSource = "ToolbarVar";
constexpr const char* kToolbarEditingSource = "ToolbarMgr";
constexpr int kToolbarFull = 272001037;
// The only command id that insertControl lets a toolbar hold more than once.
constexpr int32_t kEmptySpace = 100;
// How far the pointer moves from an armed press before a drag starts.
constexpr int kDragStartDistance = 3;

} // namespace

// Room is tested before duplicates, so a full toolbar reports its warning even when it already
// holds the command, while a duplicate on a toolbar with room is refused silently. A position past
// the end appends: with three buttons, position 9 becomes 3.
bool ToolbarVar::insertControl(size_t position, int32_t commandId)
{
    if (buttons.size() >= kMaxButtons) {
        getMessagingSystem().report(kToolbarVarSource, __LINE__, kWarning, kToolbarFull, nullptr, {}, {});
        return false;
    }
    if (commandId != kEmptySpace && std::find(buttons.begin(), buttons.end(), commandId) != buttons.end()) {
        return false;
    }
    buttons.insert(buttons.begin() + static_cast<std::ptrdiff_t>(std::min(position, buttons.size())), commandId);
    return true;
}

bool ToolbarVar::removeCommand(int32_t commandId)
{
    const auto found = std::find(buttons.begin(), buttons.end(), commandId);
    if (found == buttons.end()) {
        return false;
    }
    buttons.erase(found);
    // The shown group and its checked child must not outlive the group's button; removing another
    // command leaves both as they are.
    if (shownGroup == commandId) {
        shownGroup = -1;
        checkedChild = -1;
    }
    return true;
}

void ToolbarVar::clear()
{
    buttons.clear();
    shownGroup = -1;
    checkedChild = -1;
}

// First step of a drag: movesStartDrag measures from the point kept here. Outside customising, a
// press changes nothing.
void ToolbarMgr::armButtonDrag(int x, int y)
{
    if (!mCustomizing) {
        return;
    }
    mDragState = kDragArmed;
    mDragPressX = x;
    mDragPressY = y;
}

bool ToolbarMgr::movesStartDrag(int x, int y) const
{
    // The axes are measured separately and one must exceed the distance: after a press at (10,
    // 10), a move to (13, 13) starts nothing, but (14, 10) does.
    return mDragState == kDragArmed &&
           (std::abs(x - mDragPressX) > kDragStartDistance || std::abs(y - mDragPressY) > kDragStartDistance);
}

// A negative sourceSlot means that the button comes from the customising list and not from a
// toolbar. A refusal leaves the drag state as it was.
bool ToolbarMgr::beginButtonDrag(int sourceSlot, int32_t commandId)
{
    if ((sourceSlot >= 0 && (!isValidToolBarId(sourceSlot) || mToolbars[size_t(sourceSlot)].padState == kEditPadState)) ||
        commandId < 0) {
        return false;
    }
    mDragState = kDragging;
    mDragSource = sourceSlot;
    mDragCommand = commandId;
    return true;
}

// The result tells whether the source toolbar was deleted because it became empty, not whether the
// drop was accepted.
bool ToolbarMgr::endButtonDrag(int targetSlot, size_t position)
{
    // The drag is copied and reset before anything else, so each way out leaves the state idle,
    // with no source and no command.
    const int source = mDragSource;
    const int32_t command = mDragCommand;
    const bool dragging = mDragState == kDragging;
    mDragState = kDragIdle;
    mDragSource = -1;
    mDragCommand = -1;
    if (!dragging) {
        return false;
    }
    // The Edit toolbar takes no drop.
    if (targetSlot >= 0 && (!isValidToolBarId(targetSlot) || mToolbars[size_t(targetSlot)].padState == kEditPadState)) {
        targetSlot = -1;
    }
    // A button moved between toolbars keeps its library item record; the branch for a drop off
    // every toolbar is the one that removes it.
    if (targetSlot >= 0 && source >= 0) {
        moveButton(source, command, targetSlot, position);
    } else if (targetSlot >= 0) {
        // From the customising list: a new button; a library-item button
        // gets the next free record, so that the list can offer the next one.
        if (mToolbars[size_t(targetSlot)].insertControl(position, command)) {
            if (isLibraryItemCommand(command)) {
                addEmptyLibraryItem();
            }
            if (mHost != nullptr) {
                mHost->rebuildBar(targetSlot);
            }
        }
    } else if (source >= 0) {
        // Off every toolbar: the button goes, a library item with its record.
        if (mToolbars[size_t(source)].removeCommand(command)) {
            if (isLibraryItemCommand(command)) {
                removeLibraryItem(command, true);
            }
            if (mHost != nullptr) {
                mHost->rebuildBar(source);
            }
        }
    }
    // This has to come last: deleting the source shifts the higher slots down, and targetSlot
    // could then name a different toolbar.
    return source >= 0 && removeEmptyToolbar(source);
}

bool ToolbarMgr::moveButton(int sourceSlot, int32_t commandId, int targetSlot, size_t position)
{
    if (!isValidToolBarId(sourceSlot)) {
        getMessagingSystem().assertionFailed(kToolbarEditingSource, __LINE__, 0, "isValidDragToolBar == true");
        return false;
    }
    if (!isValidToolBarId(targetSlot)) {
        getMessagingSystem().assertionFailed(kToolbarEditingSource, __LINE__, 0, "isValidDropToolBar == true");
        return false;
    }
    ToolbarVar& source = mToolbars[size_t(sourceSlot)];
    // Removal comes before insertion because, within one toolbar, insertControl would refuse the
    // button as a duplicate. The position therefore counts without the moved button: in A, B, C,
    // moving A to position 2 gives B, C, A.
    if (!source.removeCommand(commandId)) {
        return false;
    }
    ToolbarVar& target = mToolbars[size_t(targetSlot)];
    if (!target.insertControl(position, commandId)) {
        // Refused where it went: it stays where it was.
        source.insertControl(source.buttons.size(), commandId);
    }
    if (mHost != nullptr) {
        mHost->rebuildBar(sourceSlot);
        if (targetSlot != sourceSlot) {
            mHost->rebuildBar(targetSlot);
        }
    }
    return true;
}

bool ToolbarMgr::removeEmptyToolbar(int slot)
{
    if (!isValidToolBarId(slot)) {
        return false;
    }
    const ToolbarVar& toolbar = mToolbars[size_t(slot)];
    // The Edit toolbar, recognised by its slot or by its pad state, is kept even when it has no
    // buttons.
    if (slot == mEditToolbarSlot || toolbar.padState == kEditPadState || !toolbar.buttons.empty()) {
        return false;
    }
    deleteToolbar(slot, true);
    return true;
}

void ToolbarMgr::deleteToolbar(int slot, bool deleteLibraryItems)
{
    if (slot < 0 || slot >= kMaxToolbars || !isValidToolBarId(slot)) {
        getMessagingSystem().assertionFailed(kToolbarEditingSource, __LINE__, 0, "id >= 0 && id < MAXTOOLBAR");
        return;
    }
    // Must run before the erase, while the slot still names the toolbar being deleted.
    removeLibraryItemsOf(slot, deleteLibraryItems);
    // The windows follow their slots: they are built again for the slots
    // that moved down.
    if (mHost != nullptr) {
        mHost->destroyBars();
    }
    mToolbars.erase(mToolbars.begin() + slot);
    // Keeps the index on the same toolbar after the shift: with the Edit toolbar in slot 4,
    // deleting slot 2 makes it 3.
    if (mEditToolbarSlot > slot) {
        --mEditToolbarSlot;
    }
    if (mHost != nullptr) {
        for (int index = 0; index < getToolbarCount(); ++index) {
            mHost->createBar(index);
        }
        layoutToolbars(mToolbarsShown);
    }
}

// Floating wins over any side, and an unknown state becomes horizontal. Otherwise the docking side
// decides, even against the stored state: state 0 on side 2 gives vertical. Without a valid side,
// a hidden bar comes back floating and a docked one keeps its state.
int ToolbarMgr::shownBarState(int barState, int dockingSide)
{
    constexpr int kHorizontal = 0;
    constexpr int kVertical = 1;
    constexpr int kFloating = 2;
    constexpr int kHidden = 3;
    if (barState == kFloating) {
        return kFloating;
    }
    if (barState != kHidden && barState != kHorizontal && barState != kVertical) {
        return kHorizontal;
    }
    switch (dockingSide) {
    case 0:
    case 1: return kHorizontal;
    case 2:
    case 3: return kVertical;
    default: return barState == kHidden ? kFloating : barState;
    }
}
