/*
 * Keeps the edit controllers of one view as a stack of entries, each with a main edit and a move
 * edit that is busy with a drag or command. setModeEdit replaces the main edit, or pushes an entry
 * for a transient tool that closeFinishedEdit later pops. A drag or command works on the move
 * slot, and a controller that is still valid afterwards can return to the main slot. The slots own
 * their controllers through raw pointers, so a slot is emptied or refilled before its old
 * controller is destroyed. A history of modes and the snap of the last device point are kept
 * beside the stack.
 */
#include "edit/EditInfo.h"

#include <algorithm>
#include <initializer_list>

#include "shell/CommandIds.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "edit/EditBehavior.h"
#include "edit/FlagScope.h"
#include "edit/ToolRegistry.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "host/KeyState.h"
#include "model/SnapEngine.h"

namespace {

bool inRange(int32_t mode, int32_t first, int32_t last)
{
    return mode >= first && mode <= last;
}

// Fills the list on the first call and returns it unchanged later. An id that occurs twice is
// stored once.
const std::vector<int32_t>& filledOnce(std::vector<int32_t>& list, std::initializer_list<int32_t> ids)
{
    if (list.empty()) {
        for (const int32_t id : ids) {
            addUniqueCommandId(list, id);
        }
    }
    return list;
}

} // namespace

// The list is a function static, so the returned reference stays good between calls.
const std::vector<int32_t>& getTransientCommands()
{
    static std::vector<int32_t> list;
    return filledOnce(list, {20043, 23456, 20220, 401});
}

const std::vector<int32_t>& getZoomBoxCommands()
{
    static std::vector<int32_t> list;
    return filledOnce(list, {401});
}

const std::vector<int32_t>& getCameraSpinCommands()
{
    static std::vector<int32_t> list;
    return filledOnce(list, {20148, 20149, 20150});
}

bool containsCommandId(const std::vector<int32_t>& list, int32_t id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

void addUniqueCommandId(std::vector<int32_t>& list, int32_t id)
{
    if (!containsCommandId(list, id)) {
        list.push_back(id);
    }
}

bool isDoorMode(int32_t mode)
{
    return inRange(mode, 335, 339) || mode == 20051;
}

bool isWindowMode(int32_t mode)
{
    return inRange(mode, 340, 344);
}

// Wider than the door and window tests together: 522, 525 and 526 count as openings but are
// neither door nor window modes there.
bool isOpeningMode(int32_t mode)
{
    return inRange(mode, 335, 344) || mode == 20051 || mode == 522 || mode == 525 || mode == 526;
}

bool isArchitecturalBlockMode(int32_t mode)
{
    return mode == 597;
}

bool isPlaceDoorMenuMode(int32_t mode)
{
    return mode == 526;
}

bool isSelectOrBlockMode(int32_t mode)
{
    return mode == 597 || mode == kCommandSelectObjects;
}

bool isLibraryItemMode(int32_t mode)
{
    return mode == 455 || mode == 458 || mode == 552 || mode == 877 || mode == 878 || mode == 879 ||
           mode == 20129;
}

bool isElectricalMode(int32_t mode)
{
    return inRange(mode, 462, 465);
}

bool isWallHatchMode(int32_t mode)
{
    return mode == 355;
}

bool isFireplaceMode(int32_t mode)
{
    return mode == 457 || mode == 476;
}

bool isPathMode(int32_t mode)
{
    return mode == 844 || mode == 848 || inRange(mode, 20203, 20209);
}

// The stack starts with one empty entry. popEntry and closeFinishedEdit keep the last one, so
// top() has an entry to return.
EditInfo::EditInfo(TovelView* view) : mView(view), mEntries(1) {}

EditInfo::~EditInfo()
{
    // Lower entries hold controllers too: ending only the top one would leak
    // the others.
    for (Entry& entry : mEntries) {
        edit* main = entry.mEdit;
        edit* move = entry.mMoveEdit;
        // Both slots are cleared first, so code reached during the destruction finds no pointer to
        // a dying controller.
        entry.mEdit = nullptr;
        entry.mMoveEdit = nullptr;
        edit::destroy(main);
        // One controller may stand in both slots and must be destroyed once.
        if (move != main) {
            edit::destroy(move);
        }
    }
}

// The main edit goes first; the move edit is active only while the main slot is empty, as it is
// during a command.
edit* EditInfo::getActiveEdit() const
{
    return top().mEdit ? top().mEdit : top().mMoveEdit;
}

void EditInfo::popEntry()
{
    if (mEntries.size() > 1) {
        mEntries.pop_back();
    }
}

// Returns true only for a repeated position, for which nothing is done; a move that was handled
// gives false, as does a view without an edit.
bool EditInfo::mouseMove(const mouseEvent& event)
{
    if (event.x == mLastMouseX && event.y == mLastMouseY) {
        return true;
    }
    mLastMouseX = event.x;
    mLastMouseY = event.y;
    edit* active = getActiveEdit();
    if (active == nullptr) {
        return false;
    }
    // The pointer's snap is found before the edit takes the move, so that
    // the behaviours read the snapped point.
    snapAt(Location2(event.x, event.y));
    // Exceptions from the behaviours are reported here and the move still ends with false.
    try {
        active->mouseMoved(Location2(event.x, event.y));
    } catch (const VixException& exception) {
        exception.report();
    } catch (...) {
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kUnknownExceptionCode);
    }
    return false;
}

// The release may itself change the move slot. The old pointer is kept for the comparison, and a
// controller that is no longer in the slot is destroyed here.
bool EditInfo::finishMoveEdit(const mouseEvent& event)
{
    edit* move = getMoveEdit();
    if (move == nullptr) {
        return false;
    }
    const bool result = move->buttonUp(event);
    if (getMoveEdit() != move) {
        edit::destroy(move);
    }
    return result;
}

// --- Modes --------------------------------------------------------------------------------

bool EditInfo::setModeEdit(basePlanWindow& window, int32_t mode, int32_t returnMode)
{
    // The same false also comes back from a switch that was made but posted no queued command.
    if (!mModeSwitchEnabled || mView == nullptr || mView->getBasePlanPtr() == nullptr) {
        return false;
    }
    // The blocker lives until the method returns, so it also spans the posting of the queued
    // command.
    ModeSwitchBlocker blocker(*this);
    const bool transient = containsCommandId(getTransientCommands(), mode);
    if (transient) {
        if (edit* main = getEdit()) {
            main->refreshSelection();
        }
        // The mode is read before the push, because afterwards the new, still empty entry is on
        // top. The main edit below is kept for the tool's end.
        const int32_t previousMode = getMode();
        mEntries.push_back(Entry{});
        setMode(previousMode);
    } else {
        windowEndCurrentMode(window);
        // Whatever edit of the old mode the window left is ended with it.
        edit* old = getEdit();
        // The slot is emptied before the controller is destroyed, so it never points to a deleted
        // edit.
        clearEdit();
        edit::destroy(old);
    }
    windowResetSnapManager(window);
    resetSnap(true);
    edit* made = newEditForMode(*mView, mode, returnMode);
    setEdit(made);
    if (made != nullptr) {
        // closeFinishedEdit looks for this flag. Setting it from transient also clears it on the
        // edit of an ordinary mode, which must not close itself.
        made->setFlag(kEditFlagCloseWhenFinished, transient);
    }
    windowResetPointerState(window);
    const bool posted = windowPostFirstQueuedCommand(window);
    // Transient tools, modes that return to another mode and switches made from the history itself
    // are not recorded. Otherwise stepping back would write new entries and cut off the way
    // forward.
    if (!transient && returnMode == mode && !mRestoring) {
        recordMode(mode);
    }
    // Whether the history was written or not, the caller learns whether a
    // queued command went out.
    return posted;
}

// Works like a browser history. With modes A, B, C and the index on A, recording B only moves the
// index to 1 and keeps C, while recording D drops B and C and leaves A, D with the index on D.
void EditInfo::recordMode(int32_t mode)
{
    const size_t next = static_cast<size_t>(mHistoryIndex + 1);
    if (next < mModeHistory.size() && mModeHistory[next] == mode) {
        mHistoryIndex = static_cast<int32_t>(next);
        return;
    }
    // previousMode leaves the index at 0 even when the history is empty, so next can be 1 with a
    // size of 0; the minimum keeps the iterator inside the vector.
    mModeHistory.erase(mModeHistory.begin() + static_cast<std::ptrdiff_t>(std::min(next, mModeHistory.size())),
                       mModeHistory.end());
    if (mModeHistory.empty() || mModeHistory.back() != mode) {
        mModeHistory.push_back(mode);
    }
    // Over the limit the oldest modes go, and the index is then set anew on the last one, since
    // the positions have shifted.
    if (mModeHistory.size() > kModeHistoryLimit) {
        mModeHistory.erase(mModeHistory.begin(),
                           mModeHistory.begin() + static_cast<std::ptrdiff_t>(mModeHistory.size() - kModeHistoryLimit));
    }
    mHistoryIndex = static_cast<int32_t>(mModeHistory.size()) - 1;
}

// The flag covers the whole switch, so setModeEdit leaves the history and its index as they are.
bool EditInfo::switchRestoring(basePlanWindow& window, int32_t mode)
{
    FlagScope restoring(mRestoring);
    return setModeEdit(window, mode, mode);
}

bool EditInfo::restoreMode(basePlanWindow& window, bool pressButton)
{
    // An index outside the history, such as -1 with nothing recorded, selects the window's default
    // mode.
    const bool inside = mHistoryIndex >= 0 && static_cast<size_t>(mHistoryIndex) < mModeHistory.size();
    const int32_t mode = inside ? mModeHistory[static_cast<size_t>(mHistoryIndex)] : windowDefaultMode(window);
    // The mode button is pressed only when this view is the front one.
    if (pressButton && mView != nullptr && mView == getFrontView()) {
        windowPressModeButton(window, mode);
    }
    return switchRestoring(window, mode);
}

void EditInfo::nextMode(basePlanWindow& window)
{
    // At the newest mode the index stays put: with 3 modes and index 2, min(3, 2) is 2 and that
    // mode is started again. An empty history gives -1 and so the default mode.
    mHistoryIndex = std::min(mHistoryIndex + 1, static_cast<int32_t>(mModeHistory.size()) - 1);
    if (mHistoryIndex < 0) {
        switchRestoring(window, windowDefaultMode(window));
        return;
    }
    const int32_t mode = mModeHistory[static_cast<size_t>(mHistoryIndex)];
    windowPressModeButton(window, mode);
    switchRestoring(window, mode);
}

void EditInfo::previousMode(basePlanWindow& window)
{
    // At the oldest mode the index stays 0 and that mode is started again. With an empty history 0
    // is already past the end, which leads to the default mode.
    mHistoryIndex = std::max(mHistoryIndex - 1, 0);
    if (static_cast<size_t>(mHistoryIndex) >= mModeHistory.size()) {
        switchRestoring(window, windowDefaultMode(window));
        return;
    }
    const int32_t mode = mModeHistory[static_cast<size_t>(mHistoryIndex)];
    windowPressModeButton(window, mode);
    switchRestoring(window, mode);
}

// Moves the index back and reports the mode there. It neither starts the mode nor removes an entry
// from the history.
int32_t EditInfo::popPreviousMode()
{
    mHistoryIndex = std::max(mHistoryIndex - 1, 0);
    if (static_cast<size_t>(mHistoryIndex) >= mModeHistory.size()) {
        return kCommandSelectObjects;
    }
    return mModeHistory[static_cast<size_t>(mHistoryIndex)];
}

bool EditInfo::closeFinishedEdit(basePlanWindow&)
{
    edit* active = getActiveEdit();
    if (active == nullptr || (active->getFlags() & kEditFlagCloseWhenFinished) == 0) {
        return false;
    }
    if (mEntries.size() >= 2) {
        Entry popped = mEntries.back();
        mEntries.pop_back();
        // The active edit is spared here, even if it stands in both slots, because it is destroyed
        // once further down.
        if (popped.mMoveEdit != nullptr && popped.mMoveEdit != active) {
            edit::destroy(popped.mMoveEdit);
        }
        if (popped.mEdit != nullptr && popped.mEdit != active) {
            edit::destroy(popped.mEdit);
        }
    } else {
        // In the last entry the edit is only taken out of its slots; the entry itself must stay.
        forgetEdit(active);
    }
    edit::destroy(active);
    // The entry below keeps its mode and its edit: the window is back where
    // it was before the transient tool, its edit showing its handles again.
    if (edit* below = getEdit()) {
        below->refreshAfterChange();
        below->showHandles();
    }
    return true;
}

// Returns true when the move edit goes on or was put back as the main edit, and false when the
// slot is empty after the release. After a discard the result is that of the release, which is
// also stored in handled.
bool EditInfo::endMoveEdit(const mouseEvent& event, basePlanWindow& window, bool& handled)
{
    VIX_ASSERT(getMoveEdit() != nullptr);
    handled = false;
    if (edit* move = getMoveEdit()) {
        move->releaseCapture();
    }
    handled = finishMoveEditSafe(event, window);
    // The slot is read again because finishing may have destroyed or replaced the controller.
    edit* move = getMoveEdit();
    if (move == nullptr) {
        return false;
    }
    if (!move->isTopFinished()) {
        return true;
    }
    // Read now, since the controller may be gone once restoreOrDiscardMoveEdit returns.
    int32_t toolbarMode = move->getMode();
    // An edit with the step flag goes back to the main slot without validation or reset. Clearing
    // the local pointer skips the restore or discard below.
    if ((move->getFlags() & kEditFlagStep) != 0) {
        setEdit(move);
        setMoveEdit(nullptr, true);
        move = nullptr;
    }
    if (move != nullptr) {
        if (!move->isCommandMode()) {
            toolbarMode = move->getReturnMode();
        }
        if (restoreOrDiscardMoveEdit(*move, window)) {
            return true;
        }
    }
    // Zero means that there is no button to press.
    if (toolbarMode != 0) {
        windowPressModeButton(window, toolbarMode);
    }
    return handled;
}

// Only clears pointers, in lower entries too; destroying the controller is left to the caller.
void EditInfo::forgetEdit(const edit* controller)
{
    for (Entry& entry : mEntries) {
        if (entry.mEdit == controller) {
            entry.mEdit = nullptr;
        }
        if (entry.mMoveEdit == controller) {
            entry.mMoveEdit = nullptr;
        }
    }
}

EditBehavior* EditInfo::getActiveBehavior() const
{
    const edit* controller = getActiveEdit();
    return controller ? controller->getTopBehavior() : nullptr;
}

void EditInfo::collectSnapCandidates(SnapQuery& query) const
{
    if (EditBehavior* behavior = getActiveBehavior()) {
        behavior->collectSnapCandidates(query);
    }
}

void EditInfo::configureSnapQuery(SnapQuery& query) const
{
    if (const edit* active = getActiveEdit()) {
        active->configureSnapQuery(query);
    }
}

// --- Drags, commands and the rest of the edit state --------------------------------------

void EditInfo::setMoveEdit(edit* controller, bool showHandles)
{
    // The previous controller is not destroyed here. A caller that replaces or clears it must have
    // moved it to the main slot or must destroy it.
    if (controller != nullptr) {
        if (showHandles) {
            controller->refreshSelection();
        }
        controller->captureMouse();
    } else if (showHandles && getMoveEdit() != nullptr) {
        // The handles belong to the outgoing edit, so they are shown before the slot is
        // overwritten.
        getMoveEdit()->showHandles();
    }
    top().mMoveEdit = controller;
}

bool EditInfo::isControlDown() const
{
    if (const edit* active = getActiveEdit()) {
        return active->isControlDown();
    }
    return host::isKeyDown(host::Key::Control);
}

// After an exception the value so far is returned: false if the release itself threw, its own
// result if a later step did.
bool EditInfo::finishMoveEditSafe(const mouseEvent& event, basePlanWindow& window)
{
    bool handled = false;
    try {
        handled = finishMoveEdit(event);
        edit* move = getMoveEdit();
        // A tool that goes on after the release (the sticky pan) stays.
        if (move == nullptr || move->isTopFinished()) {
            windowResetSnapManager(window);
            resetSnap(true);
            closeFinishedEdit(window);
        }
    } catch (const VixException& exception) {
        exception.report();
    } catch (...) {
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kUnknownExceptionCode);
    }
    return handled;
}

// False covers three cases: no move edit, one that is unfinished and not forced, and one that was
// discarded. True means that it lives on as the main edit.
bool EditInfo::cancelMoveEdit(basePlanWindow& window, bool force)
{
    edit* move = getMoveEdit();
    if (move == nullptr) {
        return false;
    }
    if (!move->isTopFinished() && !force) {
        return false;
    }
    return restoreOrDiscardMoveEdit(*move, window);
}

void EditInfo::onCommand(int32_t commandId, bool restart)
{
    constexpr int32_t kBackToMainEdit = 23424;
    // Repeating the command that is still running moves it to its second step. Id 0 never counts
    // as a repeat, and if no second step runs, the command is started in the normal way.
    if (edit* move = getMoveEdit()) {
        const EditBehavior* top = move->getTopBehavior();
        if (top != nullptr && top->getOwnCommandId() == commandId && commandId != 0 && !move->isTopFinished() &&
            move->runSecondStep()) {
            return;
        }
    }
    edit* main = getEdit();
    if (main == nullptr && getMoveEdit() == nullptr) {
        return;
    }
    if (main != nullptr) {
        // The main edit enters the move slot before the main slot is cleared, so one slot holds it
        // throughout.
        setMoveEdit(main, true);
        clearEdit();
    } else if (restart) {
        getMoveEdit()->restartTopBehavior();
    }
    edit* move = getMoveEdit();
    move->releaseCapture();
    move->doCommand(commandId);
    // The command may have put another controller, or none, into the slot. The old one is then
    // removed from all entries before it is destroyed.
    if (getMoveEdit() != move) {
        forgetEdit(move);
        edit::destroy(move);
    }
    move = getMoveEdit();
    if (move == nullptr) {
        return;
    }
    // An unfinished command stays in the move slot and waits for more input; 23424 goes on to the
    // validation regardless.
    if (commandId != kBackToMainEdit && !move->isTopFinished()) {
        return;
    }
    // A valid edit returns to the main slot and is reset for further use; an invalid one is
    // dropped, which leaves the main slot empty.
    if (move->validate()) {
        setEdit(move);
        setMoveEdit(nullptr, true);
        move->resetAfterCommand();
    } else {
        setMoveEdit(nullptr);
        edit::destroy(move);
    }
}

// The move edit gets the candidate unconditionally and alone. The main edit gets it only if its
// top behaviour reports the click point as usable.
void EditInfo::forwardSnapCandidate(SnapCandidate& candidate) const
{
    if (edit* move = getMoveEdit()) {
        move->prepareSnapCandidate(candidate);
        return;
    }
    edit* main = getEdit();
    if (main == nullptr) {
        return;
    }
    const EditBehavior* top = main->getTopBehavior();
    if (top != nullptr && top->isClickPointUsable()) {
        main->prepareSnapCandidate(candidate);
    }
}

bool EditInfo::releaseEdits()
{
    bool all = true;
    for (Entry& entry : mEntries) {
        edit* main = entry.mEdit;
        edit* move = entry.mMoveEdit;
        entry.mEdit = nullptr;
        entry.mMoveEdit = nullptr;
        for (edit* controller : {main, move}) {
            if (controller == nullptr || (controller == move && move == main)) {
                continue;
            }
            // Destroying a controller inside such a routine would leave that routine running on a
            // deleted object. It is left alive, and the false result tells the caller.
            if (controller->inPotentiallyReentrantRoutine()) {
                all = false;
                continue;
            }
            edit::destroy(controller);
        }
    }
    return all;
}

// Lower entries are told as well: their edits resume when a transient tool closes and must not
// hold a pointer to a deleted object.
void EditInfo::forgetObject(const lobject* object)
{
    for (Entry& entry : mEntries) {
        if (entry.mMoveEdit != nullptr) {
            entry.mMoveEdit->forgetObject(object);
        }
        if (entry.mEdit != nullptr) {
            entry.mEdit->forgetObject(object);
        }
    }
}

// Entries are drawn from the bottom up, so the feedback of a transient tool comes after that of
// the edit it interrupted.
void EditInfo::drawEdits(drawingContext& context) const
{
    for (const Entry& entry : mEntries) {
        if (entry.mMoveEdit != nullptr) {
            entry.mMoveEdit->drawEditFeedback(context);
        }
        if (entry.mEdit != nullptr) {
            entry.mEdit->drawEditFeedback(context);
        }
    }
}

// Taking the pointer by reference lets the caller's variable become null together with the
// deletion.
void EditInfo::deleteEdit(edit*& controller)
{
    delete controller;
    controller = nullptr;
}

// Returns true when the edit was kept as the main edit. After false the reference may be dangling,
// so callers must not use move again. An edit in command mode is discarded even when it is valid.
bool EditInfo::restoreOrDiscardMoveEdit(edit& move, basePlanWindow& window)
{
    const bool valid = move.validate();
    if (!move.isCommandMode() && valid) {
        move.resetAfterCommand();
        setEdit(&move);
        setMoveEdit(nullptr, true);
        return true;
    }
    windowDiscardMoveEdit(window, !valid);
    // Whatever the window left of the drag ends here.
    if (edit* left = getMoveEdit()) {
        setMoveEdit(nullptr);
        edit::destroy(left);
    }
    return false;
}

// --- Snapping ---------------------------------------------------------------------------------

SnapEngine* EditInfo::getSnapEngine()
{
    // The engine is made on first use and then kept; without a view the result is null.
    if (mSnapEngine == nullptr && mView != nullptr) {
        mSnapEngine = std::make_unique<SnapEngine>(*mView, *this);
    }
    return mSnapEngine.get();
}

void EditInfo::snapAt(const Location2& devicePoint)
{
    SnapEngine* engine = getSnapEngine();
    if (engine == nullptr) {
        return;
    }
    engine->snapPoint(devicePoint);
    mSnapDevicePoint = devicePoint;
    // This records that the point was tried, not that a snap was found; getSnapAt asks the engine
    // for that.
    mSnapPassed = true;
}

void EditInfo::snapAtUnlessDone(const Location2& devicePoint)
{
    // Exact comparison is meant: any other device point needs its own search.
    if (mSnapPassed && devicePoint.x == mSnapDevicePoint.x && devicePoint.y == mSnapDevicePoint.y) {
        return;
    }
    snapAt(devicePoint);
}

// Gives a snap only for the very point that was searched last. The result points into the engine,
// so read it before the next search or reset.
const SnapSettings* EditInfo::getSnapAt(const Location2& devicePoint) const
{
    if (!mSnapPassed || mSnapEngine == nullptr || !mSnapEngine->isFound() || devicePoint.x != mSnapDevicePoint.x ||
        devicePoint.y != mSnapDevicePoint.y) {
        return nullptr;
    }
    return &mSnapEngine->getCurrentSnap();
}

void EditInfo::resetSnap(bool alsoTracking)
{
    // Clearing the mark makes snapAtUnlessDone search again even at an unchanged point, which a
    // new mode or edit needs.
    mSnapPassed = false;
    if (mSnapEngine != nullptr) {
        mSnapEngine->reset(alsoTracking);
    }
}
