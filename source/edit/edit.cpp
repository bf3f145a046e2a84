/*
 * Runs one edit on a plan view: it holds the selected entries and a list of behaviours, and hands
 * presses, moves, releases and commands on to them. Pointer input goes to the behaviour that
 * getTopBehavior picks; a release or a command then brings the model up to date and takes an undo
 * snapshot when there is a document. reset brings the plan point, temporary dimensions, command
 * ids, toolbar and handles back in line with the selection. The flags mInReentrantRoutine,
 * mSuppressUpdates and mRefreshing keep one step from disturbing another that is still running. An
 * edit ends through destroy, which takes its traces out of the view before deleting it.
 */
#include "edit/edit.h"
#include "edit/DefaultEditSurface.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "edit/EditBehaviorFactory.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/ToolbarMgr.h"
#include "edit/CopyManager.h"
#include "shell/StatusText.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "edit/EditBehavior.h"
#include "edit/EditInfo.h"
#include "edit/FlagScope.h"
#include "edit/OnSelectionVisitor.h"
#include "edit/FrameCommands.h"
#include "edit/ToolRegistry.h"
#include "edit/UndoSnapshot.h"
#include "edit/editEntry.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "foundation/devTrans3.h"
#include "model/FindInfo.h"
#include "shape/ShapeObject.h"
#include "host/DebugOutput.h"
#include "host/KeyState.h"
#include "model/lobject.h"
#include "shape/Surface.h"

namespace {

constexpr int kObjectsSelectedStringId = 2897;
constexpr int32_t kCloseMenuCommand = 872;

// Only the outermost handle refresh works.
int gHandleRefreshDepth = 0;

// Keeps the edit toolbar showing while an edit empties and refills it.
class KeepEditToolbar {
public:
    // Remembers the setting it finds, so a nested keeper puts back true and the outer one stays in
    // force.
    KeepEditToolbar() : mSaved(ToolbarMgr::getInstance().isKeepingEditToolbar())
    {
        ToolbarMgr::getInstance().setKeepingEditToolbar(true);
    }
    ~KeepEditToolbar() { ToolbarMgr::getInstance().setKeepingEditToolbar(mSaved); }
    KeepEditToolbar(const KeepEditToolbar&) = delete;
    KeepEditToolbar& operator=(const KeepEditToolbar&) = delete;

private:
    bool mSaved;
};

const std::string& objectsSelectedText()
{
    // Loaded on the first call and kept for the life of the process.
    static const std::string text = loadResourceString(kObjectsSelectedStringId);
    return text;
}

// The edit areas that only the document's id table and the edit still hold
// leave the table with the edit; the windows of their plans draw again
// where they were. The others live on with whoever else holds them.
void releaseRegisteredObjects(Document* document, basePlan* fallback,
                              std::map<uint32_t, std::shared_ptr<ManagedObject>>& registered)
{
    // Without a document there is no id table to update, so the edit only lets go of its own
    // references.
    if (document == nullptr) {
        registered.clear();
        return;
    }
    bool released = false;
    for (auto& [id, reference] : registered) {
        // Two holders are the map passed in and the id table; with a count of 3 somebody else
        // still uses the object and its id must stay valid.
        if (reference == nullptr || reference.use_count() != 2) {
            continue;
        }
        // The map's reference keeps the object alive through the invalidation below, even when the
        // id table drops its own.
        document->getIDManager().freeTranslatedID(reference->getID());
        released = true;
        if (auto* object = dynamic_cast<lobject*>(reference.get())) {
            // The object's own plan is redrawn; the edit's plan stands in only when the object
            // names none.
            basePlan* home = object->getBasePlanPtr() != nullptr ? object->getBasePlanPtr() : fallback;
            if (home != nullptr) {
                home->invalidateObject(object, -1, false);
            }
        }
    }
    // The objects released go with their last holder.
    registered.clear();
    if (released && !document->isHeld()) {
        document->flushPendingViewAreas();
    }
}

} // namespace

// An empty pick: the other constructor then sets no object, side or edge.
edit::edit(TovelView& view) : edit(view, FindInfoResult(nullptr)) {}

edit::edit(TovelView& view, const FindInfoResult& picked)
    : mView(&view), mPlan(view.getBasePlanPtr()), mSurfaceParams(picked.mData)
{
    mWallEditMode = getPrefMgr().getFlag(kPrefWallEditMode);
    if (const EditInfo* info = getEditInfo()) {
        mMode = info->getMode();
    }
    if (const std::shared_ptr<const Surface> surface = makeDefaultSurface(view)) {
        mDefaultSurface = surface;
    }
    if (picked.mObject != nullptr) {
        mPickPoint = mPlanPoint;
        setObject(picked.mObject);
        mSelectedSide = picked.mPart;
        // An edge line that is already chosen by now is kept; the pick only fills in a missing
        // one.
        if (mSelectedEdgeLine == nullptr) {
            selectPickedEdge(picked);
        }
    }
}

edit::~edit()
{
    // The registered objects go first, while the behaviours and the view are still there.
    releaseRegisteredObjects(getDocPtr(), mPlan, mRegisteredObjects);
    clearBehaviors();
    clearTempDimensions();
    if (!mDestroyCalled) {
        host::outputDebugString("Edit deleted without calling destroy.\n");
    }
}

// Takes the pointer by reference so that the caller's copy is null afterwards and a second call
// with it does nothing. The steps depend on their order: the edit leaves the plan, the toolbar and
// the EditInfo while it is still whole, and only then loses its behaviours.
void edit::destroy(edit*& controller)
{
    if (controller == nullptr) {
        return;
    }
    edit* const doomed = controller;
    doomed->mClosing = true;
    doomed->removeTempDimensionsFromPlan();
    doomed->releaseCapture();
    doomed->notifyChanged();
    if (EditInfo* info = doomed->getEditInfo()) {
        info->forgetEdit(doomed);
    }
    // Must follow notifyChanged, which still asks the behaviours about the toolbar and hides their
    // handles.
    doomed->clearBehaviors();
    if (Document* document = doomed->getDocPtr()) {
        takeUndoSnapshot(*document);
    }
    doomed->mDestroyCalled = true;
    delete doomed;
    controller = nullptr;
}

Document* edit::getDocPtr() const
{
    return mView->getDocument();
}

EditInfo* edit::getEditInfo() const
{
    // Null when the view has no window, so callers have to check the result.
    basePlanWindow* window = mView->getWindow();
    return window ? windowEditInfo(*window) : nullptr;
}

void edit::insertEntryAtFront(std::unique_ptr<editEntry> entry)
{
    mEntries.push_front(std::move(entry));
}

void edit::appendEntry(std::unique_ptr<editEntry> entry)
{
    mEntries.push_back(std::move(entry));
}

void edit::updateEntryCount()
{
    // A copy of the list's size, taken on request; adding or removing an entry does not change it
    // by itself.
    mEntryCount = static_cast<int32_t>(mEntries.size());
}

void edit::setFlag(uint8_t flag, bool on)
{
    // The flag is a bit mask: with mFlags 0x05, switching 0x04 off leaves 0x01. The casts bring
    // the int that the bit operators yield back to 8 bits.
    mFlags = on ? static_cast<uint8_t>(mFlags | flag) : static_cast<uint8_t>(mFlags & ~flag);
}

int32_t edit::getCreationCursor() const
{
    return lookupCreationCursor(mMode);
}

void edit::setPrecision(int32_t level)
{
    // Level 0 means no choice and leaves the present precision alone.
    if (level != 0) {
        mPrecision = level;
    }
}

// --- Behaviour stack ----------------------------------------------------------------------

void edit::pushBehavior(std::unique_ptr<EditBehavior> behavior)
{
    VIX_ASSERT(behavior != nullptr);
    if (!behavior) {
        return;
    }
    // The behaviour knows its edit and stands in the list before onPushed runs, so that call can
    // already rely on both.
    behavior->setEdit(this);
    mBehaviors.push_back(std::move(behavior));
    mBehaviors.back()->onPushed();
}

void edit::clearBehaviors()
{
    // Clearing destroys the behaviours, so it must not happen while a method of one of them is
    // still on the call stack.
    VIX_ASSERT(!inPotentiallyReentrantRoutine());
    mBehaviors.clear();
}

// The top is not the behaviour pushed last but the first in list order that has a selected handle,
// with unfinished ones going before finished ones. If A is finished, B is not, and both have a
// selected handle, B is returned; once B is finished too, A is. Null when no behaviour has a
// selected handle, so callers have to check.
EditBehavior* edit::getTopBehavior() const
{
    for (const auto& behavior : mBehaviors) {
        if (behavior->hasSelectedHandle() && !behavior->isFinished()) {
            return behavior.get();
        }
    }
    for (const auto& behavior : mBehaviors) {
        if (behavior->hasSelectedHandle()) {
            return behavior.get();
        }
    }
    return nullptr;
}

void edit::markDuplicateHandles()
{
    // Plain pointers into the behaviours' own handle lists: they hold only as long as no behaviour
    // rebuilds its handles.
    std::vector<editHandle*> all;
    for (const auto& behavior : mBehaviors) {
        for (editHandle& handle : behavior->handles()) {
            all.push_back(&handle);
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        // A covered handle, or one that takes the whole window, must not cover others in turn.
        if (all[i]->shape == kHandleShapeCovered || all[i]->shape == kHandleShapeWholeWindow) {
            continue;
        }
        // Each pair is compared once and the later handle gives way, so the behaviour pushed first
        // keeps its handle. If the first and third of three handles coincide, the third is
        // covered.
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (all[i]->coincidesWith(*all[j])) {
                all[j]->shape = kHandleShapeCovered;
            }
        }
    }
}

bool edit::inPotentiallyReentrantRoutine() const
{
    if (mInReentrantRoutine) {
        return true;
    }
    const EditBehavior* top = getTopBehavior();
    return top != nullptr && top->inPotentiallyReentrantRoutine();
}

// No top behaviour counts as finished. One that is still inside a routine of its own counts as
// unfinished, whatever its isFinished would say.
bool edit::isTopFinished() const
{
    const EditBehavior* top = getTopBehavior();
    if (top == nullptr) {
        return true;
    }
    if (top->inPotentiallyReentrantRoutine()) {
        return false;
    }
    return top->isFinished();
}

// --- Mouse --------------------------------------------------------------------------------

void edit::setKeyState(int32_t button)
{
    if (button < kMouseLeft || button > kMouseExtra2) {
        return;
    }
    if (EditBehavior* top = getTopBehavior()) {
        // The behaviour counts buttons one lower than the callers of this method do.
        top->setMouseButton(button - 1);
    }
}

bool edit::offerPointToBehaviors(int x, int y)
{
    // All behaviours are aborted before the first is asked. The first to accept the point wins,
    // and those after it are not asked.
    abortBehaviors();
    for (const auto& behavior : mBehaviors) {
        if (behavior->tryHandles(x, y)) {
            return true;
        }
    }
    showUnacceptedPrompt();
    return false;
}

void edit::showUnacceptedPrompt() const
{
    if (mEntries.size() >= 2) {
        // No space is added between the number and the text, so any gap has to come from the
        // loaded string.
        setMainStatusText(std::to_string(mEntries.size()) + objectsSelectedText());
        return;
    }
    // An edit with nothing in it yet (the selection a press is starting)
    // names nothing: the status bar keeps what it shows, such as the name of
    // the object the press was first offered to.
    const int32_t typeName = mObject ? mObject->getTypeNameStringId() : 0;
    if (typeName == 0) {
        return;
    }
    // An id without a resource string blanks the status text, unlike id 0 above, which leaves it
    // as it is.
    setMainStatusText(hasResourceString(typeName) ? loadResourceString(typeName) : std::string());
}

bool edit::buttonDown(const mouseEvent& event)
{
    // This event is the point that withinClickTolerance measures from, so it has to be stored
    // before any move arrives.
    mLastMouseEvent = event;
    mMovedBeyondClick = false;
    return beginAtPoint(event.x, event.y);
}

bool edit::beginAtPoint(int x, int y)
{
    mDownPoint = Location2(x, y);
    mCurrentPoint = mDownPoint;
    setPlanPoint(toPlanPoint(mCurrentPoint));
    // The press's point is snapped before the behaviour takes it as its
    // start.
    if (EditInfo* info = getEditInfo()) {
        // mCurrentPoint was copied before this and keeps the unsnapped press.
        info->snapAtUnlessDone(mDownPoint);
    }
    EditBehavior* top = getTopBehavior();
    return top != nullptr && top->begin();
}

bool edit::mouseMoved(const Location2& rawPoint)
{
    const Location2 point = scaleSlowedMove(rawPoint);
    mCurrentPoint = point;
    if (!withinClickTolerance()) {
        // Stays set until the next press or release, so a pointer that wanders off and comes back
        // no longer counts as a still click.
        mMovedBeyondClick = true;
    }
    // Inside a running routine a move is only noted in the current point and the moved mark; the
    // behaviours hear nothing of it.
    if (inPotentiallyReentrantRoutine()) {
        return false;
    }
    mMovedSinceFeedback = true;
    if (EditBehavior* top = getTopBehavior()) {
        top->trackPointer(point);
    }
    const EditInfo* info = getEditInfo();
    // Only the edit that the window's EditInfo names as its move edit updates the gesture; for
    // another one the top behaviour merely tracks the pointer.
    if (info != nullptr && info->getMoveEdit() == this) {
        trackMove(point);
    }
    return true;
}

void edit::trackMove(const Location2& point)
{
    mCurrentPoint = point;
    // Set before update, so that the behaviour works from the new plan point.
    setPlanPoint(toPlanPoint(point));
    if (EditBehavior* top = getTopBehavior()) {
        mLastUpdateResult = top->update();
        // The window draws the feedback again after every move.
        if (top->updatesDimensions()) {
            recomputeTempDimensions();
        }
    }
}

bool edit::buttonUp(const mouseEvent& event)
{
    // A release that arrives while an earlier one, a command or a second step is still running is
    // turned away.
    if (mInReentrantRoutine) {
        return false;
    }
    // Read first, because finishButtonUp may return to the default mode.
    const int32_t modeBefore = mMode;
    const bool result = finishButtonUp(event);
    rebuildBehaviorsIfCopyModeChanged(modeBefore);
    return result;
}

void edit::rebuildBehaviorsIfCopyModeChanged(int32_t modeBefore)
{
    // Entering or leaving the copy placing mode changes what the selection
    // offers: the copy gestures there, the ordinary edits elsewhere.
    if (mMode == modeBefore || (mMode != kCommandCopyMode && modeBefore != kCommandCopyMode) ||
        inPotentiallyReentrantRoutine() || mCommandMode || getSelection().empty()) {
        return;
    }
    // From here exactly one of the old and new modes is the copy mode. The old behaviours are
    // destroyed, which is why the test above refuses while one may still be running.
    clearBehaviors();
    addSelectionBehaviors(*this);
    refreshHandles();
}

bool edit::finishButtonUp(const mouseEvent& event)
{
    // Holds for the whole release and ends with this method, so buttonUp can rebuild the
    // behaviours afterwards.
    FlagScope guard(mInReentrantRoutine);
    mPickPoint = toPlanPoint(mCurrentPoint);
    bool result = false;
    bool changed = false;
    if (EditBehavior* top = getTopBehavior()) {
        // Asked before end, while the gesture is still open.
        changed = top->changesDocument();
        result = top->end();
        // A finished copy returns to the default mode unless the copy mode
        // is locked.
        if ((mFlags & kEditFlagCopyMode) != 0 && (mFlags & kEditFlagLock) == 0 && top->isFinished()) {
            returnToDefaultMode();
        }
    }
    Document* document = getDocPtr();
    if (document != nullptr && changed) {
        // What the finished gesture left stale (the floor and ceiling
        // platforms of rooms a wall changed, fascia, deck framing) is built
        // now, so that the model, its views, a save and the snapshot below
        // all hold it. The rebuild redraws the windows it changed itself.
        document->rebuildIfNeeded(nullptr);
    }
    if (document != nullptr) {
        // Taken whether or not the gesture reported a change; only the rebuild above depends on
        // that.
        takeUndoSnapshot(*document);
    }
    mLastMouseEvent = event;
    mMovedBeyondClick = false;
    return result;
}

bool edit::notifyDoubleClick()
{
    bool taken = false;
    for (const auto& behavior : mBehaviors) {
        // The call stands to the left of the || so that every behaviour gets the double click,
        // even after one has taken it.
        taken = behavior->onDoubleClick() || taken;
    }
    return taken;
}

void edit::abortBehaviors()
{
    for (const auto& behavior : mBehaviors) {
        behavior->abort();
    }
}

bool edit::runSecondStep()
{
    if (mInReentrantRoutine) {
        return false;
    }
    FlagScope guard(mInReentrantRoutine);
    EditBehavior* top = getTopBehavior();
    return top != nullptr && top->secondStep();
}

bool edit::isStillClick() const
{
    return !mMovedBeyondClick && withinClickTolerance();
}

bool edit::withinClickTolerance() const
{
    // Both points are in the same window, so their distance is the same in
    // client and in screen coordinates.
    const double dx = std::round(mCurrentPoint.x) - mLastMouseEvent.x;
    const double dy = std::round(mCurrentPoint.y) - mLastMouseEvent.y;
    const double tolerance = getPrefMgr().values().getInt(kPrefMouseClickTolerance);
    // The comparison is strict: with a tolerance of 5, an offset of 3 and 4 pixels has length 5
    // and is already outside. A tolerance of 0 makes every press count as moved.
    return std::hypot(dx, dy) < tolerance;
}

// --- Refresh cycle ------------------------------------------------------------------------

void edit::initialize()
{
    if (mObject != nullptr) {
        OnSelectionVisitor visitor(*this);
        // The visit comes before reset, so that whatever it sets up on this edit is in place when
        // reset asks for the top behaviour.
        mObject->accept(visitor);
    }
    reset();
    showHandles();
    postFrameCommand(kEditStateChangedCommand);
    CopyManager::postPasteStateChanged();
}

void edit::reset()
{
    surfaceFromSelection();
    setPlanPoint(toPlanPoint(mDownPoint));
    EditBehavior* top = getTopBehavior();
    if (top != nullptr && top->isClickPointUsable()) {
        // Begins as the raw pick point, which is what the behaviour gets when Control is held and
        // snapping is skipped.
        Location2 start = mPickPoint;
        if (!isControlDown()) {
            top->snapPoint(mPickPoint, start);
        }
        top->setStartPoint(start);
        top->onClickPoint(start);
    }
    if (mCommandMode && top != nullptr) {
        mSuppressUpdates = true;
    }
    // Only the feedback: the plan under it is drawn where it changed. The
    // other windows of the plan catch up with it.
    if (basePlanWindow* window = mView->getWindow()) {
        windowRefreshFeedback(*window);
    }
    if (Document* document = getDocPtr()) {
        document->refreshPlanViews(mView->getBasePlanPtr(), mView);
    }
    if (!mCommandMode && !mSelectionMode) {
        addAutomaticTempDimensions();
    }
    // A refresh after a change keeps the precision in use; any other reset falls back to 1.
    if (!mRefreshing) {
        mPrecision = 1;
    }
    // Must come before updateToolbar, which fills the toolbar from these ids.
    rebuildCommandIds();
    updateToolbar();
    refreshHandles();
}

void edit::refreshSelection()
{
    if (!mSuppressUpdates) {
        mSelectionShown = true;
    }
    // The handles stay hidden until showHandles is called, as refreshHandles does at its end.
    for (const auto& behavior : mBehaviors) {
        behavior->setHandlesHidden(true);
    }
}

void edit::showHandles()
{
    for (const auto& behavior : mBehaviors) {
        behavior->setHandlesHidden(false);
    }
}

void edit::refreshHandles()
{
    // The counter is shared by all edits, so a refresh that leads back here, even through another
    // edit, returns at once.
    if (gHandleRefreshDepth > 0) {
        return;
    }
    ++gHandleRefreshDepth;
    try {
        refreshSelection();
        for (const auto& behavior : mBehaviors) {
            behavior->rebuildHandles();
        }
        // Needs the rebuilt handles of every behaviour, since handles are compared across
        // behaviours.
        markDuplicateHandles();
        showHandles();
    } catch (...) {
        // Without this an exception would leave the counter above zero and every later refresh
        // would do nothing.
        --gHandleRefreshDepth;
        throw;
    }
    --gHandleRefreshDepth;
}

void edit::resetAfterCommand()
{
    releaseCapture();
    // The view may show another plan after the command, so the pointer is read again.
    mPlan = mView->getBasePlanPtr();
    {
        // Lasts only for the reset; the updateToolbar after the block runs with the former setting
        // back.
        const KeepEditToolbar keep;
        reset();
    }
    updateToolbar();
    basePlanWindow* window = mView->getWindow();
    // A refresh from refreshAfterChange skips this part, so it takes no snapshot and leaves the
    // mode and step flag alone.
    if (!mRefreshing) {
        Document* document = getDocPtr();
        if (getPrefMgr().values().getInt(kPrefUndoDelay) > 0 && document != nullptr) {
            takeUndoSnapshot(*document);
        }
        setFlag(kEditFlagStep, false);
        mStateBits = 0;
        if (!mKeepMode && window != nullptr) {
            mMode = windowDefaultMode(*window);
        }
    }
    postFrameCommand(kEditStateChangedCommand);
    if (window != nullptr) {
        windowRefreshFeedback(*window);
        windowPostFirstQueuedCommand(*window);
    }
}

void edit::doCommand(int32_t commandId)
{
    const int32_t modeBefore = mMode;
    {
        // The inner block ends this guard before rebuildBehaviorsIfCopyModeChanged, which does
        // nothing while the flag is set.
        FlagScope guard(mInReentrantRoutine);
        for (const auto& behavior : mBehaviors) {
            // The first behaviour that handles the command ends the search. The rebuild and the
            // snapshot follow even when none does.
            if (behavior->handlesCommand(commandId)) {
                break;
            }
        }
        setPlanPoint(toPlanPoint(mCurrentPoint));
        if (Document* document = getDocPtr()) {
            // What the command left stale (the rooms and platforms of walls
            // it made, fascia, deck framing) is built now, as after a
            // gesture, so that the views, a save and the snapshot all hold
            // it.
            document->rebuildIfNeeded(nullptr);
            takeUndoSnapshot(*document);
        }
    }
    rebuildBehaviorsIfCopyModeChanged(modeBefore);
}

void edit::rebuildCommandIds()
{
    mCommandIds.clear();
    for (const auto& behavior : mBehaviors) {
        behavior->getCommandIds(mCommandIds);
    }
}

std::vector<int32_t> edit::buildContextMenu() const
{
    // Closing the menu comes first, then the ids above zero in their order, with a separator after
    // Delete when more ids follow. The ids 0, Delete, 40 give close, Delete, separator, 40.
    std::vector<int32_t> items{kCloseMenuCommand};
    for (size_t i = 0; i < mCommandIds.size(); ++i) {
        if (mCommandIds[i] <= 0) {
            continue;
        }
        items.push_back(mCommandIds[i]);
        if (mCommandIds[i] == kCommandDelete && i + 1 < mCommandIds.size()) {
            items.push_back(kMenuSeparator);
        }
    }
    return items;
}

namespace {

bool isFrontView(const TovelView& view)
{
    // With no front view at all, each view counts as the front one.
    return getFrontView() == nullptr || getFrontView() == &view;
}

} // namespace

bool edit::mayShowTools() const
{
    if (mCommandMode) {
        // In command mode the top behaviour decides, and mSuppressUpdates, which reset sets in
        // that mode, is not consulted.
        const EditBehavior* top = getTopBehavior();
        return top != nullptr && top->updatesEditToolbar();
    }
    return !mSuppressUpdates;
}

void edit::updateToolbar()
{
    if (mayShowTools() && isFrontView(*mView)) {
        ToolbarMgr::getInstance().fillEditToolbar(mCommandIds);
    }
}

void edit::clearToolbar()
{
    if (mayShowTools() && isFrontView(*mView)) {
        ToolbarMgr::getInstance().clearEditToolbar();
        // The ids go only together with the toolbar; when another view is in front, both stay.
        mCommandIds.clear();
    }
}

void edit::notifyChanged()
{
    removeTempDimensionsFromPlan();
    clearToolbar();
    refreshSelection();
    postFrameCommand(kEditStateChangedCommand);
    CopyManager::postPasteStateChanged();
}

void edit::suspendDisplay()
{
    // Unlike notifyChanged, this leaves the temporary dimensions in the plan and posts no state
    // change.
    clearToolbar();
    refreshSelection();
}

void edit::returnToDefaultMode()
{
    if (basePlanWindow* window = mView->getWindow()) {
        // Set before the command ids are collected, since what a behaviour offers may depend on
        // the mode.
        mMode = windowDefaultMode(*window);
    }
    const KeepEditToolbar keep;
    // Clears the request, so that checkReturnToDefault does not act on it a second time.
    mReturnToDefault = 0;
    rebuildCommandIds();
    updateToolbar();
    refreshHandles();
    mStateBits = 0;
    mKeepMode = false;
}

void edit::refreshAfterChange()
{
    const EditInfo* info = getEditInfo();
    // The full reset needs a window with a current edit, a selection that still validates, and no
    // routine under way in this edit or its top behaviour. Otherwise only the feedback is drawn
    // again.
    if (info != nullptr && info->getEdit() != nullptr && validate() && !mInReentrantRoutine &&
        !(getTopBehavior() != nullptr && getTopBehavior()->inPotentiallyReentrantRoutine())) {
        const FlagScope suppressed(mSuppressUpdates);
        // Makes resetAfterCommand keep the mode and precision and take no snapshot of its own.
        const FlagScope refreshing(mRefreshing);
        resetAfterCommand();
    }
    if (basePlanWindow* window = mView->getWindow()) {
        windowRefreshFeedback(*window);
    }
}

// --- Gesture helpers ----------------------------------------------------------------------

void edit::restartTopBehavior()
{
    if (EditBehavior* top = getTopBehavior()) {
        setPlanPoint(toPlanPoint(mCurrentPoint));
        top->start();
    }
    setFlag(kEditFlagStep, false);
}

void edit::moveEditButtonDown(const mouseEvent&)
{
    if (EditBehavior* top = getTopBehavior()) {
        top->notifyEditStart();
    }
}

void edit::captureMouse()
{
    mCaptured = true;
}

void edit::releaseCapture()
{
    mCaptured = false;
}

bool edit::isControlDown() const
{
    // The top behaviour's answer goes first; the keyboard is asked only when there is none.
    if (const EditBehavior* top = getTopBehavior()) {
        return top->isControlDown();
    }
    return host::isKeyDown(host::Key::Control);
}

void edit::prepareSnapCandidate(SnapCandidate& candidate)
{
    if (EditBehavior* top = getTopBehavior()) {
        top->prepareSnapCandidate(candidate);
    }
}

void edit::forgetObject(const lobject* object)
{
    if (object == nullptr) {
        return;
    }
    // The object is only compared by address here, not read. Every pointer to it that is checked
    // below must go, or later calls would reach a deleted object.
    if (mObject == object) {
        mObject = nullptr;
    }
    if (mPicked == object) {
        mPicked = nullptr;
    }
    mEntries.remove_if([&](const std::unique_ptr<editEntry>& entry) { return entry->getEEObj() == object; });
}

namespace {

// Box-like types whose sides are not their edges.
constexpr int16_t kSideIsNotEdgeTypes[] = {36,  42,  46,  47,  48,  49,  50,  53,  56,  95,  108,
                                           109, 119, 196, 197, 202, 203, 205, 209, 254, 255, 260,
                                           261, 263, 269, 271, 273, 277, 287, 290, 297};

} // namespace

void edit::selectPickedEdge(const FindInfoResult& picked)
{
    // Hit tests that hit an edge line leave it as the sub-object.
    Line* line = static_cast<Line*>(picked.mSubObject);
    mSelectedEdgeLine = line;
    int32_t edge = picked.mIndex;
    // A line of a polyline gives its place there, which overrides the index of the pick: with pick
    // index 2 and a line at place 5, edge 5 is selected.
    if (line != nullptr && line->getOwnerPolyLine() != nullptr && line->getListIndex() >= 0) {
        edge = line->getListIndex();
    } else {
        const int16_t type = picked.mObject->which();
        const bool excluded = std::find(std::begin(kSideIsNotEdgeTypes), std::end(kSideIsNotEdgeTypes), type) !=
                              std::end(kSideIsNotEdgeTypes);
        if (isBoxInterfaceType(type) && !excluded) {
            // For box-like types outside the list above, the picked side is also the number of the
            // edge.
            edge = picked.mPart;
        }
    }
    setSelectedEdge(edge);
}

bool edit::checkReturnToDefault()
{
    const bool mainEditCommand = std::any_of(mBehaviors.begin(), mBehaviors.end(), [](const auto& behavior) {
        return behavior->isMainEditModeCommand();
    });
    // Either reason is enough: a behaviour that is a main edit mode command, or a pending request
    // in mReturnToDefault.
    if (!mainEditCommand && mReturnToDefault == 0) {
        return false;
    }
    returnToDefaultMode();
    return true;
}

int32_t openDialogOutsidePlan(TovelView& view, lobject& object)
{
    // openDialog works through an edit, so a temporary one stands in for the length of the call.
    edit holder(view);
    holder.setObject(&object);
    const int32_t answer = object.openDialog(holder);
    // Detaches the object before the holder's destructor runs.
    holder.setObject(nullptr);
    return answer;
}
