#include "app/basePlanWindow.h"
#include "shell/AppServices.h"
#include "dialogs/planColorsDlg.h"
#include "app/DisplayOptionsCommand.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/cursor.h>

#include "shell/CommandIds.h"
#include "shell/ToolbarControl.h"
#include "library/libraryManager.h"
#include "symbols/ui/PlantGrowthDlg.h"
#include "symbols/ui/zoneMapDlg.h"
#include "shell/PrefMgr.h"
#include "app/MdiNativeFrame.h"
#include "app/MenuMgr.h"
#include "shell/CommandLabel.h"
#include "shell/StatusText.h"
#include "shell/TovelView.h"
#include "app/frameWindow.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/PlanObjects.h"
#include "cad/CadCommands.h"
#include "document/plan.h"
#include "dialogs/DialogRunner.h"
#include "edit/EditBehavior.h"
#include "edit/CopyManager.h"
#include "edit/ui/PasteSpecialDlg.h"
#include "edit/EditInfo.h"
#include "edit/PanEditBehavior.h"
#include "edit/ToolRegistry.h"
#include "edit/UndoSnapshot.h"
#include "edit/edit.h"
#include "terrain/TerrainCommands.h"
#include "edit/editEntry.h"
#include "edit/editHandle.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "materials/ui/defaultMaterialsDlg.h"
#include "model/FindInfo.h"
#include "model/SpacePartitionManager.h"
#include "model/lobject.h"
#include "shape/Surface.h"
#include "text/schedule.h"
#include "host/KeyState.h"
#include "foundation/WindUtilState.h"
#include "host/WindowCursor.h"
#include "view3d/viewScene.h"
#include "app/HelpManager.h"
#include "app/EditingOverlayWindow.h"
#include "app/frameWindow.h"

int32_t gDeleteObjectsReturnMode = 0;

namespace {

constexpr const char* kBasePlanWindowSource = "basePlanWindow";
// "Contextual Menu Flags", "Cross Hair On", "Cross Hair Size", "Cross Hair
// Aperture Size" and "CrossHairs in perspective views".
constexpr int kContextualMenuPref = 54;
constexpr int kBasePlanWindowCrossHairOnPref = 93;
constexpr int kCrossHairSizePref = 94;
constexpr int kCrossHairAperturePref = 96;
constexpr int kCrossHairsInPerspectivePref = 168;

bool isTransient(int32_t mode)
{
    return containsCommandId(getTransientCommands(), mode);
}

bool isZoomCommand(int32_t mode)
{
    return containsCommandId(getZoomBoxCommands(), mode);
}

// An edit without an object and without selected entries.
bool isEmptyEdit(const edit* controller)
{
    return controller == nullptr || (controller->getObject() == nullptr && controller->getEntries().empty());
}

// No behaviour of the edit is inside its own gesture step.
bool isReadyForGesture(const edit* controller)
{
    return controller != nullptr && !controller->inPotentiallyReentrantRoutine();
}

// The edit is inside a gesture step (a behaviour runs, perhaps with a dialog
// or a message loop of its own).
bool isReentrant(const edit* controller)
{
    return controller != nullptr && controller->inPotentiallyReentrantRoutine();
}

// The signature of an edit's selection: its object and the selected part.
std::pair<const void*, int32_t> selectionSignature(const edit* controller)
{
    if (controller == nullptr || controller->getObject() == nullptr) {
        return {nullptr, -1};
    }
    const EditBehavior* top = controller->getTopBehavior();
    return {controller->getObject(), top != nullptr ? top->getSelectedHandle() : -1};
}

} // namespace


int32_t cursorIndexForMode(int32_t mode, bool planWindow)
{
    return planWindow ? WindUtilState::getCommandCursor(mode) : WindUtilState::kCrossHairCursor;
}

namespace {

// The toolkit's cursor for an index of the program's cursor table: the
// system cursors keep their places; the program's own drawing cursors are
// shown as the cross.
wxStockCursor stockCursorFor(int32_t index)
{
    static const wxStockCursor kSystem[] = {wxCURSOR_CROSS,      wxCURSOR_ARROW,      wxCURSOR_WAIT,
                                            wxCURSOR_SIZENS,     wxCURSOR_SIZEWE,     wxCURSOR_SIZENWSE,
                                            wxCURSOR_SIZENESW,   wxCURSOR_SIZING,     wxCURSOR_IBEAM,
                                            wxCURSOR_NO_ENTRY,   wxCURSOR_HAND};
    if (index >= 0 && index < static_cast<int32_t>(std::size(kSystem))) {
        return kSystem[index];
    }
    // The open and the closed hand of the pan.
    if (index == PanEditBehavior::kOpenHandCursor || index == PanEditBehavior::kClosedHandCursor) {
        return wxCURSOR_HAND;
    }
    return wxCURSOR_CROSS;
}

} // namespace

bool isPointPlacementCommand(int32_t commandId)
{
    return commandId == 597 || isOpeningMode(commandId) || isFireplaceMode(commandId) ||
           isLibraryItemMode(commandId) || (commandId >= 462 && commandId <= 465);
}

bool isClickPlacementMode(int32_t mode)
{
    return mode == 466 || mode == 23481 || mode == 467 || mode == 481 || mode == 367;
}

// --- Construction ---------------------------------------------------------------

basePlanWindow::basePlanWindow() = default;

basePlanWindow::basePlanWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform,
                               uint16_t windowFlags)
    : mdiWindow(plan, std::move(document), transform, windowFlags),
      mEditInfo(std::make_unique<EditInfo>(getViewPtr()))
{
    if (getViewPtr() != nullptr && getViewPtr()->getDocument() != nullptr) {
        mShownChangeCount = getViewPtr()->getDocument()->getChangeCount();
    }
}

namespace {

// The window area of what the window's edit holds: what a change of the
// edit changed (where they stood before was marked when the change began).
// Nothing without an edit, or with an object whose area cannot be
// measured: the whole window stands for them then.
std::optional<WindowRect> changedObjectsArea(TovelView& view, EditInfo* info)
{
    edit* current = info != nullptr ? info->getEdit() : nullptr;
    if (current == nullptr || !current->validate()) {
        return std::nullopt;
    }
    const std::vector<lobject*> objects = current->getSelection();
    if (objects.empty()) {
        return std::nullopt;
    }
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (lobject* object : objects) {
        IntRect area;
        if (!getObjectDeviceArea(view, *object, area)) {
            return std::nullopt;
        }
        left = std::min(left, area.left);
        top = std::min(top, area.top);
        right = std::max(right, area.right);
        bottom = std::max(bottom, area.bottom);
    }
    // One pixel more on every side: the bounds are rounded, and the right
    // and bottom edges are exclusive.
    return WindowRect{left - 1, top - 1, right + 1, bottom + 1};
}

} // namespace

void basePlanWindow::refreshAfterChange()
{
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    if (document != nullptr && document->getChangeCount() != mShownChangeCount) {
        mShownChangeCount = document->getChangeCount();
        // Schedules show the plan as it is now.
        rebuildAllSchedules(*document);
        const std::optional<WindowRect> changed = changedObjectsArea(*view, mEditInfo.get());
        view->invalidateInAllViews(changed ? &*changed : nullptr);
        return;
    }
    // The plan is as it was: only what the edits show over it is new, and
    // the areas of objects marked meanwhile are drawn after the next paint.
    refreshFeedback();
}

basePlanWindow::~basePlanWindow()
{
    closeOverlay();
    // The derived parts are gone: only the edits and the view are let go.
    if (isLive()) {
        destroyEdits();
        mdiWindow::releaseView();
    }
    mEditInfo.reset();
}

void basePlanWindow::destroyEdits()
{
    if (mEditInfo == nullptr) {
        return;
    }
    for (;;) {
        edit* active = mEditInfo->getEdit();
        edit* move = mEditInfo->getMoveEdit();
        mEditInfo->clearEdit();
        mEditInfo->setMoveEdit(nullptr);
        edit::destroy(active);
        edit::destroy(move);
        if (mEditInfo->getEntryCount() <= 1) {
            break;
        }
        mEditInfo->popEntry();
    }
}

bool basePlanWindow::create(int32_t kind, const std::string& title)
{
    const bool made = mdiWindow::create(kind, title);
    if (made && mEditInfo != nullptr && mEditInfo->getMode() == kCommandDeleteSurface) {
        postFrameCommand(kCommandSelectObjects);
    }
    return made;
}

bool basePlanWindow::releaseView()
{
    clearSpatialIndexes();
    mPickQuery.reset();
    if (mEditInfo != nullptr && getViewPtr() != nullptr) {
        resetEdit();
        // Whatever edits remain end with the view they work on.
        destroyEdits();
    }
    return mdiWindow::releaseView();
}

// --- Posting ------------------------------------------------------------------------

void basePlanWindow::postFrameCommand(int32_t id)
{
    if (gFrameWindow == nullptr) {
        return;
    }
    auto* event = new wxCommandEvent(wxEVT_MENU, id);
    event->SetEventObject(gFrameWindow);
    gFrameWindow->GetEventHandler()->QueueEvent(event);
}

namespace {

// The command a posted call runs, 0 outside one. Kept outside the window:
// the command may close it.
int32_t gRunningPostedCommand = 0;

class PostedCommandScope {
public:
    explicit PostedCommandScope(int32_t id) : mPrevious(std::exchange(gRunningPostedCommand, id)) {}
    ~PostedCommandScope() { gRunningPostedCommand = mPrevious; }
    PostedCommandScope(const PostedCommandScope&) = delete;
    PostedCommandScope& operator=(const PostedCommandScope&) = delete;

private:
    int32_t mPrevious;
};

} // namespace

bool basePlanWindow::isRunningPostedCommand(int32_t id)
{
    return id != 0 && gRunningPostedCommand == id;
}

void basePlanWindow::postCommand(int32_t id)
{
    // The native frame drops what it still has queued when it is destroyed;
    // the window may go before it, so it is asked for at the time.
    if (auto* native = dynamic_cast<MdiNativeFrame*>(getNativeFrame())) {
        // Through the window's whole command path: onCommand alone is only
        // the window's look at a command before its command tables run it.
        native->CallAfter([native, id]() {
            if (mdiWindow* owner = native->getOwner()) {
                const PostedCommandScope posted(id);
                owner->windowProc(wm::kCommand, static_cast<uint32_t>(id), 0);
            }
        });
    }
}

void basePlanWindow::postQueuedCommand()
{
    if (mCommandQueue.empty()) {
        return;
    }
    const int32_t id = mCommandQueue.front();
    mCommandQueue.pop_front();
    if (mQueuedChoice) {
        if (*mQueuedChoice == 0) {
            mQueuedChoice.reset();
        } else {
            --*mQueuedChoice;
        }
    }
    postFrameCommand(id);
}

void basePlanWindow::queueChoiceCommand(int32_t id)
{
    dropQueuedChoice();
    mCommandQueue.push_back(id);
    mQueuedChoice = mCommandQueue.size() - 1;
}

void basePlanWindow::dropQueuedChoice()
{
    if (mQueuedChoice && *mQueuedChoice < mCommandQueue.size()) {
        mCommandQueue.erase(mCommandQueue.begin() + static_cast<std::ptrdiff_t>(*mQueuedChoice));
    }
    mQueuedChoice.reset();
}

bool basePlanWindow::postFirstQueuedCommand()
{
    if (mCommandQueue.empty()) {
        return false;
    }
    postQueuedCommand();
    return true;
}

void basePlanWindow::discardMoveEdit(bool)
{
    if (mEditInfo == nullptr) {
        return;
    }
    edit* move = mEditInfo->getMoveEdit();
    mEditInfo->setMoveEdit(nullptr);
    edit::destroy(move);
}

// --- Press ---------------------------------------------------------------------------

bool basePlanWindow::onButtonDown(const mouseEvent& event)
{
    mSwallowButtonUp = false;
    TovelView* view = getViewPtr();
    if (!isLive() || view == nullptr || !view->isWindowValid() || view->getBasePlanPtr() == nullptr ||
        mEditInfo == nullptr) {
        return false;
    }
    // An edit dropped meanwhile (an undo or redo reads the plan again) leaves
    // a drawing mode without its edit: the press starts the mode's edit
    // first, so that its gesture reaches it instead of being lost. Select
    // Objects makes its edit from the press itself.
    const int32_t mode = mEditInfo->getMode();
    if (mEditInfo->getEdit() == nullptr && mEditInfo->getMoveEdit() == nullptr && mode >= 0 &&
        mode != kCommandSelectObjects && !isTransient(mode)) {
        mEditInfo->restoreMode(*this, false);
    }
    if (mdiWindow::onButtonDown(event)) {
        return true;
    }
    rememberDragStart(event);
    if (gDeleteObjectsReturnMode != 0) {
        if (gFrameWindow != nullptr) {
            gFrameWindow->deleteObjectsClick(*view, event.x, event.y);
        }
        return true;
    }
    buttonDownOnEdit(event);
    return true;
}

bool basePlanWindow::onLeftButtonDown(const mouseEvent& event)
{
    const int32_t mode = event.control ? kCommandSelectObjects : mEditInfo->getMode();
    return newEditAtPoint(event, mode);
}

bool basePlanWindow::onRightButtonDown(const mouseEvent& event)
{
    return newEditAtPoint(event, kCommandSelectObjects);
}

bool basePlanWindow::onMiddleButtonDown(const mouseEvent& event)
{
    return onMiddleButtonDownExtra(event);
}

bool basePlanWindow::editOwnsClick(const mouseEvent& event) const
{
    const edit* current = mEditInfo->getEdit();
    if (current != nullptr) {
        return (current->getFlags() & kEditFlagStep) != 0 || (event.leftButton && isReentrant(current));
    }
    return mEditInfo->getMoveEdit() != nullptr;
}

bool basePlanWindow::newEditAtPoint(const mouseEvent& event, int32_t mode)
{
    edit* current = mEditInfo->getEdit();
    if (current != nullptr && !isEmptyEdit(current) && current->offerPointToBehaviors(event.x, event.y)) {
        return false;
    }
    if (editOwnsClick(event)) {
        return false;
    }
    if (isTransient(mEditInfo->getMode())) {
        return false;
    }
    const bool extend = event.shift || event.control;
    const bool plainSelect = mode == kCommandSelectObjects && !event.control;
    if (!extend && !plainSelect) {
        return false;
    }
    if (plainSelect && !extend && current != nullptr) {
        mEditInfo->clearEdit();
        edit::destroy(current);
    }
    // The selection edit takes the previous edit over: an extended selection
    // starts from what it held.
    edit* previous = mEditInfo->getEdit();
    mEditInfo->clearEdit();
    mEditInfo->setEdit(newEdit(*getViewPtr(), previous, mode, false));
    if (mEditInfo->getEdit() != nullptr) {
        return startSelectionAtPoint(event);
    }
    return false;
}

bool basePlanWindow::startSelectionAtPoint(const mouseEvent& event)
{
    edit* current = mEditInfo->getEdit();
    if (current == nullptr || !isReadyForGesture(current)) {
        return current != nullptr;
    }
    if (event.button >= kMouseLeft && event.button <= kMouseExtra2) {
        current->setKeyState(event.button - 1);
    }
    current->offerPointToBehaviors(event.x, event.y);
    const bool started = current->buttonDown(event);
    if (started && mEditInfo->getEdit() == current) {
        mEditInfo->clearEdit();
        mEditInfo->setMoveEdit(current);
        refreshFeedback();
        return true;
    }
    retireEdit(mEditInfo->getEdit(), true, true);
    return mEditInfo->getActiveEdit() != nullptr;
}

bool basePlanWindow::buttonDownOnEdit(const mouseEvent& event)
{
    if (edit* move = mEditInfo->getMoveEdit()) {
        if (EditBehavior* top = move->getTopBehavior()) {
            (void)top;
            move->buttonDown(event);
        }
        return true;
    }
    edit* current = mEditInfo->getEdit();
    if (current == nullptr || isReadyForGesture(current)) {
        return startSelectionAtPoint(event);
    }
    return false;
}

bool basePlanWindow::rememberDragStart(const mouseEvent& event)
{
    edit* current = mEditInfo->getEdit();
    if (current == nullptr || isEmptyEdit(current) || editOwnsClick(event) || event.shift ||
        mEditInfo->getMode() == kCommandZoom) {
        return false;
    }
    if (current->offerPointToBehaviors(event.x, event.y)) {
        return false;
    }
    if (gDeleteObjectsReturnMode != 0 && gFrameWindow != nullptr) {
        gFrameWindow->endDeleteObjectsMode();
    }
    const auto signature = selectionSignature(current);
    if (!isEmptyEdit(mEditInfo->getActiveEdit())) {
        resetEdit();
    }
    mLastSelection = signature;
    return true;
}

// --- Release -------------------------------------------------------------------------

bool basePlanWindow::onButtonUp(const mouseEvent& event)
{
    TovelView* view = getViewPtr();
    if (!isLive() || view == nullptr || !view->isWindowValid() || view->getBasePlanPtr() == nullptr ||
        mEditInfo == nullptr) {
        return false;
    }
    const bool result = mdiWindow::onButtonUp(event);
    if (mEditInfo->getMoveEdit() == nullptr && mEditInfo->getEdit() == nullptr) {
        mEditInfo->restoreMode(*this, false);
    }
    refreshAfterChange();
    drawOverlay();
    return result;
}

bool basePlanWindow::endMoveEditAt(const mouseEvent& event)
{
    // Done with the release when the edit state completed it (the gesture goes
    // on, or its edit became the window's edit again) or the behaviour took
    // the release for itself.
    bool handled = false;
    const bool completed = mEditInfo->endMoveEdit(event, *this, handled);
    refreshFeedback();
    return completed || handled;
}

bool basePlanWindow::onLeftButtonUp(const mouseEvent& event)
{
    if (mEditInfo->getMoveEdit() != nullptr && endMoveEditAt(event)) {
        return true;
    }
    if (mSwallowButtonUp) {
        mSwallowButtonUp = false;
        return true;
    }
    const mouseEvent& down = getLastButtonDown();
    const double distance = std::hypot(static_cast<double>(event.x - down.x), static_cast<double>(event.y - down.y));
    if (!(distance < static_cast<double>(getPrefMgr().getInt(kPrefMouseClickTolerance)))) {
        return false;
    }
    if (!clickSelect(event, mEditInfo->getMode())) {
        return false;
    }
    if (edit* current = mEditInfo->getEdit()) {
        mLastSelection = selectionSignature(current);
    }
    return true;
}

bool basePlanWindow::clickSelect(const mouseEvent& event, int32_t mode)
{
    resetEdit();
    if (event.button == kMouseLeft && isClickPlacementMode(mode)) {
        return false;
    }
    if (mEditInfo->getEdit() == nullptr) {
        mEditInfo->setEdit(newEdit(*getViewPtr(), nullptr, mode, isPointPlacementCommand(mode)));
    }
    if (mEditInfo->getEdit() != nullptr) {
        startSelectionAtPoint(event);
        if (mEditInfo->getMoveEdit() != nullptr && endMoveEditAt(event)) {
            return true;
        }
    }
    return mEditInfo->getEdit() != nullptr;
}

bool basePlanWindow::onRightButtonUp(const mouseEvent& event)
{
    const bool movedAtEntry = mEditInfo->getMoveEdit() != nullptr;
    if (movedAtEntry) {
        bool handled = false;
        mEditInfo->endMoveEdit(event, *this, handled);
        if (handled) {
            return true;
        }
    }
    if (isReentrant(mEditInfo->getMoveEdit())) {
        return true;
    }
    const mouseEvent& down = getLastButtonDown();
    const double distance = std::hypot(static_cast<double>(event.x - down.x), static_cast<double>(event.y - down.y));
    bool result = false;
    if (distance < static_cast<double>(getPrefMgr().getInt(kPrefMouseClickTolerance)) &&
        !(movedAtEntry && mEditInfo->getEdit() != nullptr)) {
        if (mEditInfo->getEdit() != nullptr) {
            resetEdit();
        }
        result = clickSelect(event, kCommandSelectObjects);
    }
    if (edit* current = mEditInfo->getEdit()) {
        current->setReturnMode(mEditInfo->getMode());
    }
    showEditContextMenu(event.x, event.y);
    return result;
}

bool basePlanWindow::onOtherButtonUp(const mouseEvent& event)
{
    if (mEditInfo->getMoveEdit() == nullptr) {
        return false;
    }
    bool handled = false;
    return !mEditInfo->endMoveEdit(event, *this, handled);
}

namespace {

ContextMenuHook& contextMenuHook()
{
    static ContextMenuHook hook;
    return hook;
}

bool& contextMenuShowing()
{
    static bool showing = false;
    return showing;
}

// Marks the context menu as showing for its lifetime.
class ContextMenuScope {
public:
    ContextMenuScope() : mWasShowing(std::exchange(contextMenuShowing(), true)) {}
    ~ContextMenuScope() { contextMenuShowing() = mWasShowing; }
    ContextMenuScope(const ContextMenuScope&) = delete;
    ContextMenuScope& operator=(const ContextMenuScope&) = delete;

private:
    bool mWasShowing;
};

void popUp(wxWindow& canvas, wxMenu& menu, int32_t x, int32_t y)
{
    const ContextMenuScope showing;
    if (contextMenuHook()) {
        contextMenuHook()(menu, x, y);
        return;
    }
    canvas.PopupMenu(&menu, x, y);
}

} // namespace

ContextMenuHook setContextMenuHook(ContextMenuHook hook)
{
    return std::exchange(contextMenuHook(), std::move(hook));
}

bool isContextMenuShowing()
{
    return contextMenuShowing();
}

void basePlanWindow::popUpContextMenu(wxMenu& menu, int32_t x, int32_t y)
{
    if (wxWindow* canvas = getCanvas(); canvas != nullptr) {
        popUp(*canvas, menu, x, y);
    }
}

void basePlanWindow::showEditContextMenu(int32_t x, int32_t y)
{
    edit* current = mEditInfo->getEdit();
    wxWindow* canvas = getCanvas();
    if (canvas == nullptr) {
        return;
    }
    if (current == nullptr || isEmptyEdit(current)) {
        // Nothing selected: the plan window's own context menu.
        if (wxMenu* menu = gMenuMgr != nullptr ? gMenuMgr->getContextMenu(0) : nullptr) {
            popUp(*canvas, *menu, x, y);
        }
        return;
    }
    const auto signature = selectionSignature(current);
    if (!getPrefMgr().getFlag(kContextualMenuPref) || signature == mLastSelection) {
        wxMenu menu;
        for (const int32_t id : current->buildContextMenu()) {
            if (id == kMenuSeparator) {
                menu.AppendSeparator();
            } else {
                // The command's menu text, else its name in the string table.
                std::string label = getCommandMenuText(id);
                if (label.empty()) {
                    label = getCommandLabel(id, true);
                }
                if (!label.empty()) {
                    menu.Append(id, wxString::FromUTF8(label));
                }
            }
        }
        if (menu.GetMenuItemCount() > 0) {
            popUp(*canvas, menu, x, y);
        }
    }
    mLastSelection = signature;
}

// --- Move ----------------------------------------------------------------------------

bool basePlanWindow::onMouseMove(const mouseEvent& event)
{
    if (gMdiMessageDepth >= 2 || mEditInfo == nullptr) {
        return false;
    }
    if (mOverlay != nullptr && mOverlay->isMisplaced()) {
        mOverlay->reposition(false);
    }
    mPointerInside = true;
    updateCrossHair();
    if (mCommandQueue.empty()) {
        mEditInfo->mouseMove(event);
    } else if (mEditInfo->getMoveEdit() == nullptr) {
        postQueuedCommand();
    }
    updateHover(event);
    drawOverlay();
    return true;
}

bool basePlanWindow::isCrossHairEnabled() const
{
    const TovelView* view = getViewPtr();
    if (is3DView() && view != nullptr && view->getViewScene() != nullptr) {
        const int16_t kind = view->getViewScene()->getViewType();
        // Elevations and cross sections keep the plain setting.
        if (kind < 4 || kind > 6) {
            return getPrefMgr().getInt(kCrossHairsInPerspectivePref) != 0;
        }
    }
    // Stored as a number: any value but 0 is on.
    return getPrefMgr().getInt(kBasePlanWindowCrossHairOnPref) != 0;
}

void basePlanWindow::updateCrossHair()
{
    if (!isLive()) {
        return;
    }
    mCrossHair.enabled = isCrossHairEnabled();
    mCrossHair.sizePercent = getPrefMgr().getInt(kCrossHairSizePref);
    mCrossHair.gap = getPrefMgr().getInt(kCrossHairAperturePref);
    if (EditingOverlayWindow* overlay = ensureOverlay()) {
        overlay->markNeedsRedraw();
    }
}

EditingOverlayWindow* basePlanWindow::ensureOverlay()
{
    if (mOverlay == nullptr && isLive() && getCanvas() != nullptr && gFrameWindow != nullptr) {
        auto overlay = std::make_unique<EditingOverlayWindow>();
        overlay->createFor(this);
        mOverlay = std::move(overlay);
    }
    return mOverlay.get();
}

void basePlanWindow::closeOverlay()
{
    if (mOverlay != nullptr) {
        std::unique_ptr<EditingOverlayWindow> overlay = std::move(mOverlay);
        overlay->Show(false);
    }
}

void basePlanWindow::drawOverlay()
{
    if (mOverlay != nullptr) {
        mOverlay->drawOverlay();
    }
}

void basePlanWindow::getClientOrigin(int32_t& x, int32_t& y) const
{
    x = 0;
    y = 0;
    if (wxWindow* canvas = getCanvas()) {
        const wxPoint origin = canvas->ClientToScreen(wxPoint(0, 0));
        x = origin.x;
        y = origin.y;
    }
}

bool basePlanWindow::getPointerPosition(int32_t& x, int32_t& y) const
{
    wxWindow* canvas = getCanvas();
    if (!mPointerInside || canvas == nullptr || !host::getPointerPosition(x, y)) {
        return false;
    }
    // A move told late (the toolkit holds some back) may come when the
    // pointer has gone: only where it is now counts.
    const wxPoint client = canvas->ScreenToClient(wxPoint(x, y));
    x = client.x;
    y = client.y;
    int32_t width = 0;
    int32_t height = 0;
    getClientSize(width, height);
    return x >= 0 && y >= 0 && x < width && y < height;
}

bool basePlanWindow::isShownOnScreen() const
{
    wxWindow* canvas = getCanvas();
    return canvas != nullptr && canvas->IsShown();
}

void basePlanWindow::showOverlayChange(const std::vector<WindowRect>& areas)
{
    wxWindow* canvas = getCanvas();
    if (canvas == nullptr) {
        return;
    }
    bool any = false;
    for (const WindowRect& area : areas) {
        if (!area.isEmpty()) {
            const wxRect box(area.left, area.top, area.width(), area.height());
            canvas->Refresh(false, &box);
            any = true;
        }
    }
    // Shown at once: the toolkit paints only once no input waits, and the
    // feedback of a quick gesture would lag behind the pointer until then.
    // A change found by a paint is shown by the paint asked for above, and
    // so is the overlay's leaving when the window closes or goes behind
    // another (a paint forced then would draw the frame's tabs while a new
    // window's tab is not yet laid out).
    const auto* native = dynamic_cast<MdiCanvas*>(canvas);
    const bool overlayLeaving = mOverlay == nullptr;
    if (any && native != nullptr && !native->isInPaint() && !isPainting() && !overlayLeaving) {
        updateUnlessChildAwaitsLayout(*canvas);
    }
}

bool basePlanWindow::isOverlayInPicture() const
{
    return mOverlay != nullptr && mOverlay->isShownInPlanWindow();
}

void basePlanWindow::updateHover(const mouseEvent& event)
{
    if (edit* move = mEditInfo->getMoveEdit()) {
        // A tool that goes on between gestures shows its own cursor.
        if (const EditBehavior* top = move->getTopBehavior(); top != nullptr && top->hasCustomCursor() && !top->isFinished()) {
            host::setWindowCursor(top->getCursorId());
            showWindowCursor();
        }
        refreshFeedback();
        return;
    }
    // Over a handle of the edit the handle's own cursor shows (its prompt
    // waits for a press, so that the mode's prompt stays while the pointer
    // only passes).
    if (const edit* current = mEditInfo->getEdit()) {
        for (const auto& behavior : current->getBehaviors()) {
            if (behavior->hasCustomCursor() && !behavior->isFinished()) {
                host::setWindowCursor(behavior->getCursorId());
                showWindowCursor();
                return;
            }
            for (const editHandle& handle : behavior->getHandles()) {
                if (handle.covers(event.x, event.y)) {
                    host::setWindowCursor(handle.cursorId);
                    showWindowCursor();
                    return;
                }
            }
        }
    }
    if (HelpManager::getMenuHelpContext() > 0 && mEditInfo->getEdit() == nullptr) {
        HelpManager::setMenuHelpContext(0);
        setMainStatusText("");
    }
    if (isLive()) {
        host::setWindowCursor(cursorIndexForMode(mEditInfo->getMode(), isPlanWindow()));
        showWindowCursor();
    }
}

void basePlanWindow::showWindowCursor()
{
    const int32_t index = host::getWindowCursor();
    wxWindow* canvas = getCanvas();
    if (canvas == nullptr || index == mShownCursor) {
        return;
    }
    mShownCursor = index;
    canvas->SetCursor(wxCursor(stockCursorFor(index)));
}

void basePlanWindow::onMouseLeave()
{
    mCrossHair.setEnabled(false);
    mPointerInside = false;
    if (mOverlay != nullptr) {
        mOverlay->markNeedsRedraw();
    }
    // The handle the pointer rested on is no longer under it; a drag keeps
    // the handle it moves.
    if (mEditInfo != nullptr && mEditInfo->getMoveEdit() == nullptr) {
        if (edit* current = mEditInfo->getEdit()) {
            for (const auto& behavior : current->getBehaviors()) {
                behavior->selectHandle(-1);
            }
        }
    }
    drawOverlay();
}

// --- Keys -----------------------------------------------------------------------------

int32_t basePlanWindow::onKeyDown(uint32_t virtualKey, uint32_t keyData)
{
    if ((keyData & (1u << 30)) == 0) {
        if (edit* move = mEditInfo != nullptr ? mEditInfo->getMoveEdit() : nullptr) {
            move->trackMove(move->getCurrentDevicePoint());
        }
    }
    if (isLive() && !host::isKeyDown(host::Key::Shift)) {
        if (mShiftPending) {
            refreshWindow();
        }
        mShiftPending = false;
    }
    // Escape ends a drag in progress, and without one the selection, as the
    // Cancel Selection command does.
    if (virtualKey == vk::kEscape && isLive()) {
        cancelDrag(false);
        // What the ended edit showed selected is drawn plain again.
        refreshWindow();
        return 0;
    }
    return mdiWindow::onKeyDown(virtualKey, keyData);
}

int32_t basePlanWindow::onKeyUp(uint32_t, uint32_t)
{
    if (edit* move = mEditInfo != nullptr ? mEditInfo->getMoveEdit() : nullptr) {
        move->trackMove(move->getCurrentDevicePoint());
    }
    return 1;
}

// --- Cancelling and resetting -----------------------------------------------------------

void basePlanWindow::cancelDrag(bool fallBack)
{
    gSwallowNextRelease = true;
    if (mEditInfo == nullptr) {
        return;
    }
    edit* move = mEditInfo->getMoveEdit();
    if (isReentrant(move)) {
        return;
    }
    if (mEditInfo->closeFinishedEdit(*this) && mEditInfo->getMoveEdit() != nullptr) {
        return;
    }
    move = mEditInfo->getMoveEdit();
    if (move != nullptr) {
        mSwallowButtonUp = true;
        move->abortBehaviors();
        mEditInfo->setMoveEdit(nullptr);
        if (mEditInfo->getEdit() == nullptr) {
            mEditInfo->setEdit(move);
        } else {
            edit::destroy(move);
        }
        retireEdit(mEditInfo->getEdit(), true, true);
        refreshWindow();
    } else {
        edit* current = mEditInfo->getEdit();
        // An edit whose command is running (a dialog it opened took the
        // activation) ends when its command returns, not under it.
        if (isReentrant(current)) {
            return;
        }
        const bool keep = current == nullptr || isEmptyEdit(current);
        int32_t returnMode = 0;
        if (current != nullptr) {
            returnMode = current->getReturnMode();
            mEditInfo->clearEdit();
            edit::destroy(current);
        }
        refreshMenus();
        if (returnMode != 0 && returnMode != mEditInfo->getMode()) {
            setEditMode(returnMode, true);
        }
        if (gDeleteObjectsReturnMode != 0 && gFrameWindow != nullptr) {
            gFrameWindow->endDeleteObjectsMode();
        }
        if (fallBack && keep) {
            mEditInfo->previousMode(*this);
            return;
        }
    }
    if (mEditInfo->getActiveEdit() == nullptr) {
        mEditInfo->restoreMode(*this, true);
    }
}

void basePlanWindow::resetEdit()
{
    if (mEditInfo == nullptr) {
        return;
    }
    endPanEdit(kStickyPanCommand);
    // Nothing is dropped in the middle of a gesture.
    edit* active = mEditInfo->getActiveEdit();
    if (mEditInfo->getMoveEdit() != nullptr || isReentrant(active)) {
        return;
    }
    if (active != nullptr) {
        active->offerPointToBehaviors(-1000, -1000);
    }
    discardActiveEdit();
    setMainStatusText("");
}

void basePlanWindow::discardActiveEdit()
{
    edit* active = mEditInfo->getActiveEdit();
    if (active == nullptr) {
        return;
    }
    const int32_t returnMode = active->getReturnMode();
    mEditInfo->forgetEdit(active);
    edit::destroy(active);
    refreshMenus();
    if (returnMode != 0 && returnMode != mEditInfo->getMode()) {
        setEditMode(returnMode, true);
    }
    mLastSelection = {nullptr, -1};
    refreshFeedback();
}

void basePlanWindow::retireEdit(edit* controller, bool menus, bool force)
{
    if (controller == nullptr) {
        return;
    }
    if (!force && mEditInfo->getMode() == kCommandZoom) {
        return;
    }
    const int32_t returnMode = controller->getReturnMode();
    mEditInfo->forgetEdit(controller);
    edit::destroy(controller);
    if (mEditInfo->getActiveEdit() == nullptr || menus) {
        refreshMenus();
    }
    if (returnMode != 0 && returnMode != mEditInfo->getMode()) {
        setEditMode(returnMode, true);
    }
}

// --- Modes -----------------------------------------------------------------------------

void basePlanWindow::pressModeButton(int32_t mode)
{
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    toolbars.pressModeButton(mode);
    if (const TovelView* view = getViewPtr()) {
        toolbars.noteModeOfKind(view->getCommandWindowKind(0), mode);
    }
}

bool basePlanWindow::setEditMode(int32_t mode, bool cancel)
{
    if (mEditInfo == nullptr) {
        return false;
    }
    // The sticky pan lasts until another mode is chosen.
    endPanEdit(kStickyPanCommand);
    // A drag under way is never interrupted: the mode is where it returns.
    if (edit* move = mEditInfo->getMoveEdit()) {
        move->setReturnMode(mode);
        return false;
    }
    mEditInfo->closeFinishedEdit(*this);
    if (cancel && !isTransient(mode) && !isZoomCommand(mode)) {
        resetEdit();
    }
    const int32_t old = mEditInfo->getMode();
    if (mode != old && old >= 0) {
        if (getViewPtr() != nullptr && getViewPtr() == getFrontView()) {
            pressModeButton(mode);
        }
        // A transient mode gets an entry of its own; the entry below keeps
        // the mode it returns to.
        if (!isTransient(mode)) {
            mEditInfo->setMode(mode);
        }
        if (old != 400 && old != 402 && old != 404 && !isTransient(old)) {
            if (getViewPtr() != nullptr) {
                getViewPtr()->setPreviousMode(old);
            }
            if (edit* current = mEditInfo->getEdit()) {
                current->setReturnMode(old);
            }
        }
    }
    if (mEditInfo->getEdit() != nullptr && !isTransient(mode)) {
        return false;
    }
    const int32_t returnMode = isTransient(mode) ? old : mode;
    const bool posted = mEditInfo->setModeEdit(*this, mode, returnMode);
    mEditInfo->setMode(mode);
    refreshWindow();
    return posted;
}

void basePlanWindow::onCommandEdit(int32_t id)
{
    resetEdit();
    mEditInfo->setModeEdit(*this, id, mEditInfo->getMode());
    if (edit* current = mEditInfo->getEdit()) {
        current->doCommand(id);
        // A command that left its command mode hands over what it selected:
        // the window goes on editing that selection in its default mode.
        if (mEditInfo->getEdit() == current && !current->isCommandMode() && getViewPtr() != nullptr) {
            const std::vector<lobject*> selection = current->getSelection();
            const int32_t mode = getDefaultMode();
            mEditInfo->clearEdit();
            edit::destroy(current);
            if (!selection.empty()) {
                edit* made = newEditForList(*getViewPtr(), mode, selection, true);
                made->setMode(mode);
                mEditInfo->setEdit(made);
                mEditInfo->setMode(mode);
                pressModeButton(mode);
                refreshFeedback();
            }
        }
    }
    const bool restoredPosted = restoreModeIfIdle();
    refreshAfterChange();
    // A command the one just run queued runs after it; when restoring the
    // mode has sent the next one out already, the rest wait for it.
    if (!restoredPosted) {
        postFirstQueuedCommand();
    }
}

void basePlanWindow::onEditCommand(int32_t id)
{
    if (edit* active = mEditInfo->getActiveEdit()) {
        active->doCommand(id);
        refreshAfterChange();
        postFirstQueuedCommand();
    }
}

bool basePlanWindow::restoreModeIfIdle()
{
    if (mEditInfo != nullptr && mEditInfo->getActiveEdit() == nullptr) {
        return mEditInfo->restoreMode(*this, true);
    }
    return false;
}

bool basePlanWindow::endPanEdit(int32_t command)
{
    edit* active = mEditInfo != nullptr ? mEditInfo->getActiveEdit() : nullptr;
    if (active == nullptr || active->getMode() != command) {
        return false;
    }
    // The Pan Window button showed the sticky pan.
    if (command == kStickyPanCommand) {
        ToolbarMgr::getInstance().setButtonPressed(kPanWindowCommand, false);
    }
    return mEditInfo->closeFinishedEdit(*this);
}

void basePlanWindow::onPanWindow(int32_t id)
{
    if (mEditInfo == nullptr) {
        return;
    }
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    if (id == kStickyPanCommand) {
        endPanEdit(kPanWindowCommand);
        if (mEditInfo->getMode() == kStickyPanCommand) {
            return;
        }
        setEditMode(kStickyPanCommand, true);
        const edit* active = mEditInfo->getActiveEdit();
        if (active == nullptr) {
            throw VixException(kBasePlanWindowSource, __LINE__, 272000004, "getEitherState()");
        }
        if (active->getMode() != kStickyPanCommand) {
            throwExpressionFailed("getEitherState()->getState() == IDC_STICKY_PAN_WINDOW", kBasePlanWindowSource, __LINE__);
        }
        toolbars.setButtonPressed(kPanWindowCommand, true);
        return;
    }
    const edit* active = mEditInfo->getActiveEdit();
    if (active == nullptr || active->getMode() != kStickyPanCommand) {
        setEditMode(kPanWindowCommand, true);
        return;
    }
    // Pan Window during the sticky pan turns both off.
    endPanEdit(kStickyPanCommand);
    restoreModeIfIdle();
    refreshWindow();
}

void basePlanWindow::onPreviousCommand()
{
    mEditInfo->previousMode(*this);
}

void basePlanWindow::onNextCommand()
{
    mEditInfo->nextMode(*this);
}

void basePlanWindow::snapshotAndRestore()
{
    if (TovelView* view = getViewPtr(); view != nullptr && view->getDocument() != nullptr) {
        takeUndoSnapshot(*view->getDocument());
    }
    restoreModeIfIdle();
}

// --- Commands --------------------------------------------------------------------------

void basePlanWindow::runLibraryItemButton(int32_t id)
{
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    if (toolbars.getLibraryItems().count(id) == 0) {
        // A button without a record: it gets an empty one, which asks for
        // its library object.
        getMessagingSystem().report(kBasePlanWindowSource, __LINE__, kWarning, 272003620, nullptr, {});
        toolbars.setLibraryItem(libraryItemButton(id));
    }
    toolbars.getLibraryItems().at(id).activate();
}

int32_t basePlanWindow::onCommand(int16_t id, uint32_t, int32_t)
{
    if (!isLive()) {
        return 1;
    }
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    if (document != nullptr && document->getFloorPlan(1) == nullptr && id != 680) {
        getMessagingSystem().report(kBasePlanWindowSource, __LINE__, kError, 272014105, nullptr, {});
        windowProc(wm::kCommand, 680, 0);
        return 1;
    }
    // Most flyout groups run their default child; the others run themselves.
    const int32_t mapped = ToolbarMgr::getCommandToRun(id);
    if (mapped != id) {
        return windowProc(wm::kCommand, static_cast<uint32_t>(mapped), 0);
    }
    if (isLibraryItemCommand(id)) {
        runLibraryItemButton(id);
        return 1;
    }
    // The toolbar commands: the menu's commands reach the active window first.
    if (runToolbarCommand(id)) {
        return 1;
    }
    if (gFrameWindow != nullptr) {
        gFrameWindow->noteUserInput();
    }
    return 0;
}

namespace {

// Material Defaults: the plan's default material of every object kind. With
// a dialog runner installed the runner answers in the dialog's place.
void runMaterialDefaults(TovelView* view)
{
    if (view == nullptr) {
        return;
    }
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = 943;
        request.title = "Material Defaults";
        request.buttons = {"OK", "Cancel"};
        runDialog(request, 0);
        return;
    }
    defaultMaterialsDlg::editDefaults(view, gFrameWindow);
}

} // namespace

namespace {

// "The selection could not be copied."
constexpr int kCopyRefused = 272032170;
// "There is nothing on the clipboard that can be pasted here."
constexpr int kNothingToPaste = 272032173;

// Copy, and Cut (which deletes what it copied): the window's selection goes
// to the copy manager.
void copySelection(basePlanWindow& window, bool cut)
{
    EditInfo* info = window.getEditInfo();
    edit* current = info != nullptr ? info->getEdit() : nullptr;
    if (current == nullptr || !CopyManager::canCopy(current) || !CopyManager::getInstance().copy(*current)) {
        getMessagingSystem().report(kBasePlanWindowSource, __LINE__, kWarning, kCopyRefused, nullptr, {});
        return;
    }
    if (cut) {
        window.onDelete();
    }
}

void pasteHoldingPosition(basePlanWindow& window);

// Paste: the placing mode waits for the click that puts the copy down; what
// needs no place (a text, file names) is pasted at once.
void pasteCommand(basePlanWindow& window)
{
    CopyManager& manager = CopyManager::getInstance();
    if (!manager.canPaste()) {
        getMessagingSystem().report(kBasePlanWindowSource, __LINE__, kInformation, kNothingToPaste, nullptr, {});
        return;
    }
    if (CopyManager::pastesWithoutPlacement(manager.getPasteKind())) {
        pasteHoldingPosition(window);
        return;
    }
    window.setEditMode(kCommandPasteMode, true);
}

// Paste Hold Position: the placing mode gets one click, and the copy lands
// where it was copied; the window then returns to the mode it was in.
void pasteHoldingPosition(basePlanWindow& window)
{
    CopyManager& manager = CopyManager::getInstance();
    EditInfo* info = window.getEditInfo();
    if (!manager.canPaste() || info == nullptr) {
        getMessagingSystem().report(kBasePlanWindowSource, __LINE__, kInformation, kNothingToPaste, nullptr, {});
        return;
    }
    const int32_t mode = info->getMode();
    window.setEditMode(kCommandPasteMode, true);
    const bool was = manager.isPastingWithoutClick();
    manager.setPastingWithoutClick(true);
    try {
        window.windowProc(wm::kMouseMove, 0, packMousePoint(0, 0));
        window.windowProc(wm::kLButtonDown, kMouseKeyLeft, packMousePoint(0, 0));
        window.windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(0, 0));
        window.windowProc(wm::kLButtonUp, kMouseKeyLeft, packMousePoint(0, 0));
    } catch (...) {
        manager.setPastingWithoutClick(was);
        throw;
    }
    manager.setPastingWithoutClick(was);
    if (info->getMode() != mode) {
        window.setEditMode(mode, true);
    }
}

// Paste Special: the user chooses the clipboard's representation, which the
// placing tool then pastes (at once when it needs no place).
void pasteSpecial(basePlanWindow& window)
{
    CopyManager& manager = CopyManager::getInstance();
    if (!manager.canPaste()) {
        getMessagingSystem().report(kBasePlanWindowSource, __LINE__, kInformation, kNothingToPaste, nullptr, {});
        return;
    }
    const int32_t kind = choosePasteKind(window.getViewPtr());
    // Cancelled: nothing is pasted, and nothing is said.
    if (kind == 0) {
        return;
    }
    const int32_t before = manager.getPreparedKind();
    manager.setPreparedKind(kind);
    try {
        if (CopyManager::pastesWithoutPlacement(kind)) {
            pasteHoldingPosition(window);
        } else {
            window.setEditMode(kCommandPasteMode, true);
        }
    } catch (...) {
        manager.setPreparedKind(before);
        throw;
    }
    manager.setPreparedKind(before);
}

} // namespace

void basePlanWindow::onMaterialsListAllFloors()
{
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    if (document != nullptr) {
        document->calculateMaterials(view, view->getBasePlanPtr(), true);
    }
}

void basePlanWindow::onDelete()
{
    if (mEditInfo->getMoveEdit() != nullptr) {
        cancelDrag(false);
    }
    edit* current = mEditInfo->getEdit();
    if (current == nullptr || isEmptyEdit(current)) {
        if (mEditInfo->getActiveEdit() == nullptr) {
            mEditInfo->restoreMode(*this, true);
        }
        return;
    }
    deleteSelection();
    restoreModeIfIdle();
}

bool basePlanWindow::canUndo() const
{
    TovelView* view = getViewPtr();
    return view != nullptr && view->getDocument() != nullptr && view->getDocument()->canUndo();
}

bool basePlanWindow::canRedo() const
{
    TovelView* view = getViewPtr();
    return view != nullptr && view->getDocument() != nullptr && view->getDocument()->canRedo();
}

namespace {

// One undo or redo at a time waits for the idle step; a second press
// before it ran adds nothing.
bool canPostUndoRedo(const Document* document)
{
    return document != nullptr && !document->isUndoPosted() && !document->isRedoPosted();
}

} // namespace

void basePlanWindow::onUndo()
{
    windowProc(wm::kCommand, kCommandResetEdit, 0);
    if (TovelView* view = getViewPtr(); view != nullptr && canPostUndoRedo(view->getDocument())) {
        view->getDocument()->postUndo(view);
    }
}

void basePlanWindow::onRedo()
{
    if (TovelView* view = getViewPtr(); view != nullptr && canPostUndoRedo(view->getDocument())) {
        view->getDocument()->postRedo(view);
    }
}

bool basePlanWindow::updateMenus(wxMenuBar* menuBar)
{
    mdiWindow::updateMenus(menuBar);
    if (menuBar != nullptr) {
        if (menuBar->FindItem(kCommandUndo) != nullptr) {
            menuBar->Enable(kCommandUndo, canUndo());
        }
        if (menuBar->FindItem(kCommandRedo) != nullptr) {
            menuBar->Enable(kCommandRedo, canRedo());
        }
    }
    return false;
}

bool basePlanWindow::canClose()
{
    closeOverlay();
    if (mEditInfo != nullptr) {
        edit* active = mEditInfo->getActiveEdit();
        if (isReentrant(active)) {
            return false;
        }
        if (active != nullptr) {
            mEditInfo->forgetEdit(active);
            edit::destroy(active);
        }
    }
    return mdiWindow::canClose();
}

void basePlanWindow::onBeforePaint()
{
    // Areas of changed objects marked to be drawn later are drawn by a paint
    // asked for once this one is done (the toolkit may drop what is asked
    // for while it paints), unless the document still holds its windows
    // back: the end of the hold draws them then. The native frame drops the
    // request when it goes, and the window may go before it.
    TovelView* view = getViewPtr();
    auto* native = dynamic_cast<MdiNativeFrame*>(getNativeFrame());
    if (view == nullptr || !view->hasInvalidArea() || native == nullptr) {
        return;
    }
    native->CallAfter([native]() {
        mdiWindow* owner = native->getOwner();
        TovelView* shown = owner != nullptr ? owner->getViewPtr() : nullptr;
        if (shown == nullptr || !shown->hasInvalidArea()) {
            return;
        }
        if (const Document* document = shown->getDocument(); document == nullptr || !document->isHeld()) {
            shown->flushInvalidArea();
        }
    });
}

void basePlanWindow::onActivate(bool active)
{
    mdiWindow::onActivate(active);
    if (!active) {
        if (!mActivating) {
            closeOverlay();
        }
    } else if (gFrameWindow == nullptr || !gFrameWindow->IsIconized()) {
        const bool was = mActivating;
        mActivating = true;
        try {
            if (EditingOverlayWindow* overlay = ensureOverlay()) {
                overlay->reposition(false);
                overlay->Show(true);
            }
        } catch (...) {
            mActivating = was;
            throw;
        }
        mActivating = was;
        // The new overlay shows the feedback (and the cross-hair) at once.
        if (mEditInfo != nullptr && mEditInfo->getActiveEdit() != nullptr) {
            refreshFeedback();
        } else {
            drawOverlay();
        }
    }
    if (active && mEditInfo != nullptr && mEditInfo->getActiveEdit() == nullptr && getViewPtr() != nullptr &&
        getViewPtr()->getBasePlanPtr() != nullptr && mEditInfo->getMode() >= 0) {
        mEditInfo->restoreMode(*this, false);
    }
    // The frame's status bar is shared by every window: the plan coming to
    // the front shows its own mode's prompt, not what another window said
    // last (a 3D view's count of the surfaces it drew).
    if (active && mEditInfo != nullptr && mEditInfo->getActiveEdit() == nullptr) {
        std::string prompt;
        setMainStatusText(mEditInfo->getMode() > 0 && loadCommandPrompt(mEditInfo->getMode(), prompt) ? prompt
                                                                                                   : std::string());
    }
}

void basePlanWindow::collectCommandTables(std::vector<const CommandTable*>& tables) const
{
    static const CommandTable table = [] {
        CommandTable t;
        const auto mode = [](mdiWindow& w, int32_t id) { static_cast<basePlanWindow&>(w).onModeCommand(id); };
        for (const int32_t id : {476, 457, 355, 356, 357, 335, 20051, 336, 337, 338, 339, 462, 463, 464, 465, 874,
                                 466, 467, 20037, 225, 431, 455, 458, 552, 877, 878, 879, 23481,
                                 // The library's windows, doorways, doors,
                                 // electrical items and architectural blocks.
                                 522, 525, 526, 470, 597}) {
            t[id] = mode;
        }
        const auto commandEdit = [](mdiWindow& w, int32_t id) {
            static_cast<basePlanWindow&>(w).onCommandEdit(id);
        };
        for (const int32_t id : {20050, 20216, 20077, 380, 831, 830, 833, 511, 513, 446, 579, 515, 512, 585, 23464,
                                 725, 818}) {
            t[id] = commandEdit;
        }
        const auto editCommand = [](mdiWindow& w, int32_t id) {
            static_cast<basePlanWindow&>(w).onEditCommand(id);
        };
        for (const int32_t id : {20074, 445, 23487, 20088, 582, 581, 664, 20018, 23413, 23457, 23458, 23424, 293,
                                 275}) {
            t[id] = editCommand;
        }
        t[kCommandDelete] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onDelete(); };
        t[TerrainSpace::kImportTerrainCommand] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<basePlanWindow&>(w);
            window.resetEdit();
            TovelView* view = window.getViewPtr();
            if (TerrainSpace::importTerrainWizard(view, gFrameWindow) && view != nullptr &&
                view->getBasePlanPtr() != nullptr) {
                view->getBasePlanPtr()->markDocumentChanged();
                if (Document* document = view->getDocument()) {
                    takeUndoSnapshot(*document);
                }
                window.refreshAfterChange();
            }
        };
        t[kSunShadowsCommand] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<basePlanWindow&>(w);
            window.resetEdit();
            TovelView* view = window.getViewPtr();
            plan* floor = view != nullptr ? view->getPlanPtr() : nullptr;
            if (floor != nullptr && castSunShadows(*floor) > 0) {
                floor->markDocumentChanged();
                if (Document* document = view->getDocument()) {
                    takeUndoSnapshot(*document);
                }
                window.refreshAfterChange();
            }
        };
        t[20194] = [](mdiWindow& w, int32_t) { copySelection(static_cast<basePlanWindow&>(w), true); };
        t[20195] = [](mdiWindow& w, int32_t) { copySelection(static_cast<basePlanWindow&>(w), false); };
        t[kCommandPasteMode] = [](mdiWindow& w, int32_t) { pasteCommand(static_cast<basePlanWindow&>(w)); };
        t[20199] = [](mdiWindow& w, int32_t) { pasteHoldingPosition(static_cast<basePlanWindow&>(w)); };
        t[20200] = [](mdiWindow& w, int32_t) { pasteSpecial(static_cast<basePlanWindow&>(w)); };
        t[568] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onMaterialsListAllFloors(); };
        t[573] = [](mdiWindow& w, int32_t) { runMaterialDefaults(w.getViewPtr()); };
        t[kCommandUndo] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onUndo(); };
        t[kCommandRedo] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onRedo(); };
        t[20147] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).cancelDrag(false); };
        t[20151] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).cancelDrag(false); };
        t[20141] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onPreviousCommand(); };
        t[20142] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onNextCommand(); };
        t[kCommandNextObject] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onSelectNextObject(); };
        t[400] = [](mdiWindow& w, int32_t) {
            // Refresh: the plans are indexed afresh at the next pick.
            auto& window = static_cast<basePlanWindow&>(w);
            if (getPrefMgr().getFlag(kPrefUseSpacePartitioning)) {
                window.clearSpatialIndexes();
            }
            w.invalidate();
        };
        t[kPanWindowCommand] = [](mdiWindow& w, int32_t id) { static_cast<basePlanWindow&>(w).onPanWindow(id); };
        t[kStickyPanCommand] = [](mdiWindow& w, int32_t id) { static_cast<basePlanWindow&>(w).onPanWindow(id); };
        t[20231] = [](mdiWindow&, int32_t) {};
        t[392] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onDeletePlanes(false); };
        t[20040] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onDeletePlanes(true); };
        t[479] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).buildCommand(); };
        // Rebuild 3D: the document's 3D views build their scenes again.
        t[20184] = [](mdiWindow& w, int32_t) {
            if (const std::shared_ptr<Document>& document = w.getDocumentHolder()) {
                document->rebuild3D();
            }
        };
        t[501] = [](mdiWindow& w, int32_t id) { static_cast<basePlanWindow&>(w).onToolbarStyle(id); };
        t[406] = [](mdiWindow& w, int32_t) { showDisplayOptions(static_cast<basePlanWindow&>(w)); };
        t[502] = [](mdiWindow& w, int32_t id) { static_cast<basePlanWindow&>(w).onToolbarStyle(id); };
        t[427] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).toggleColor(); };
        t[819] = [](mdiWindow& w, int32_t id) { static_cast<basePlanWindow&>(w).toggleDetails(id); };
        t[20223] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onClearSnaps(); };
        t[kCommandDeleteObjects] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onDeleteObjects(); };
        t[432] = [](mdiWindow& w, int32_t) { openBackgroundColorDialog(w.getViewPtr()); };
        t[20122] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onDefaultSettings(); };
        t[113] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onSavePicture(); };
        t[114] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onPrintImage(); };
        t[109] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onPrint(); };
        t[450] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onPlayWalkthrough(); };
        t[20036] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onImportBackdrop(); };
        t[121] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onImportPicture(); };
        t[kCommandExportDxf] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onExportDxf(); };
        t[kCommandImportDxf] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onImportDxf(); };
        t[20129] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onSprinklerHead(); };
        t[20125] = [](mdiWindow&, int32_t) { showZoneMapDialog(gFrameWindow); };
        t[20134] = [](mdiWindow&, int32_t) { libraryManager::getInstance().openPlantChooser(gFrameWindow); };
        t[20123] = [](mdiWindow& w, int32_t) {
            TovelView* view = w.getViewPtr();
            growAllPlants(view != nullptr ? view->getDocument() : nullptr, gFrameWindow);
        };
        t[482] = [](mdiWindow& w, int32_t) { static_cast<basePlanWindow&>(w).onResetLibraryBrowserLayout(); };
        return t;
    }();
    tables.push_back(&table);
    mdiWindow::collectCommandTables(tables);
}

bool basePlanWindow::hasObjectAt(TovelView& view, const Location2& devicePoint)
{
    // A click that places something (a plant, an image) places it over
    // whatever lies there.
    const int32_t mode = mEditInfo != nullptr ? mEditInfo->getMode() : 0;
    if (isClickPlacementMode(mode)) {
        return false;
    }
    FindInfo query(view);
    FindInfoResult result(nullptr);
    if (!setUpPickQuery(devicePoint, mode, isPointPlacementCommand(mode), query, result)) {
        return false;
    }
    for (; result.mObject != nullptr; query.takeBest(result)) {
        // An object answers isLockedIn true where the view lets it be edited.
        if (result.mObject->isVisibleIn(view) && result.mObject->isLockedIn(view)) {
            return true;
        }
    }
    return false;
}

// --- Picking ----------------------------------------------------------------------------

bool basePlanWindow::preparePickQuery(FindInfo& query, const Location2& devicePoint)
{
    if (query.mView == nullptr) {
        return false;
    }
    const std::shared_ptr<const Surface> surface = query.mView->getDefaultSurface();
    const std::optional<Location3> point =
        surface ? projectDevicePoint(*query.mView, devicePoint, *surface) : std::nullopt;
    if (!point) {
        return false;
    }
    query.mPoint = Location2(point->x, point->y);
    query.mPoint2 = query.mPoint;
    return true;
}

bool basePlanWindow::pickAtPoint(FindInfo& query, FindInfoResult& result)
{
    if (query.getBasePlanPtr() == nullptr) {
        return false;
    }
    query.mMaxResults = kMaxPickCandidates;
    hitTest(query);
    if (query.getResults().empty()) {
        return false;
    }
    query.takeBest(result);
    return result.mObject != nullptr;
}

bool basePlanWindow::setUpPickQuery(const Location2& devicePoint, int32_t mode, bool pointPlacement,
                                    FindInfo& query, FindInfoResult& result)
{
    query.mMode = 2;
    if (query.mView != nullptr) {
        modeObjectFilter(query.mFilter, mode, *query.mView);
    }
    if (pointPlacement) {
        query.mTolerance /= 10.0;
    }
    return preparePickQuery(query, devicePoint) && pickAtPoint(query, result);
}

void basePlanWindow::keepPickQuery(std::unique_ptr<FindInfo> query)
{
    mPickQuery = std::move(query);
}

bool basePlanWindow::pickNextSelectable(FindInfoResult& result)
{
    if (mPickQuery == nullptr || mPickQuery->mView == nullptr) {
        return false;
    }
    TovelView& view = *mPickQuery->mView;
    for (mPickQuery->takeBest(result); result.mObject != nullptr; mPickQuery->takeBest(result)) {
        if (result.mObject->isVisibleIn(view) && result.mObject->isLockedIn(view)) {
            return true;
        }
    }
    return false;
}

void basePlanWindow::onSelectNextObject()
{
    TovelView* view = getViewPtr();
    edit* current = mEditInfo != nullptr ? mEditInfo->getEdit() : nullptr;
    if (view == nullptr || current == nullptr || mPickQuery == nullptr || mPickQuery->mView != view) {
        return;
    }
    FindInfoResult next(nullptr);
    if (!pickNextSelectable(next)) {
        return;
    }
    const int32_t mode = current->getMode();
    resetEdit();
    if (mEditInfo->getEdit() != nullptr) {
        // A gesture is under way: the selection stays.
        return;
    }
    auto* made = new edit(*view, next);
    made->setPlanPoint(mPickQuery->mPoint);
    made->setMode(mode);
    mEditInfo->setEdit(made);
    refreshWindow();
}

std::shared_ptr<SpacePartitionManager> basePlanWindow::getSpatialIndex(basePlan* plan)
{
    if (plan == nullptr || !getPrefMgr().getFlag(kPrefUseSpacePartitioning) || getViewPtr() == nullptr) {
        return {};
    }
    auto found = mPartitions.find(plan);
    if (found != mPartitions.end() && found->second.stamp != getPlanContentsStamp(*plan)) {
        // Objects joined or left the plan since the index was made.
        mPartitions.erase(found);
        found = mPartitions.end();
    }
    if (found == mPartitions.end()) {
        Document* document = plan->getDocument();
        if (document == nullptr) {
            return {};
        }
        PartitionSlot& slot = mPartitions[plan];
        slot.index = std::make_shared<SpacePartitionManager>(*document, getViewPtr(),
                                                             SpacePartitionManager::kTimeSlicedUpdates,
                                                             SpacePartitionManager::kMaxGridSize);
        slot.stamp = getPlanContentsStamp(*plan);
        if (!buildSpatialIndex(plan)) {
            mPartitions.erase(plan);
            return {};
        }
        found = mPartitions.find(plan);
    }
    return found->second.index;
}

bool basePlanWindow::buildSpatialIndex(basePlan* plan)
{
    const auto found = mPartitions.find(plan);
    if (plan == nullptr || found == mPartitions.end() || found->second.index == nullptr ||
        !getPrefMgr().getFlag(kPrefUseSpacePartitioning)) {
        return false;
    }
    std::vector<lobject*> objects;
    forEachSheetObject(*plan, [&objects](lobject& object) { objects.push_back(&object); });
    SpacePartitionManager& index = *found->second.index;
    if (!regeneratePartition(index, objects)) {
        return false;
    }
    // A fresh index places everything at once; until then each query would
    // be offered every object. Later changes are placed at idle time.
    while (!index.getPendingAdditions().empty() || !index.getPendingRemovals().empty()) {
        index.update();
    }
    return true;
}

void basePlanWindow::invalidateObject(basePlan* plan, lobject& object)
{
    if (mPartitions.empty() || !getPrefMgr().getFlag(kPrefUseSpacePartitioning)) {
        return;
    }
    const auto found = mPartitions.find(plan);
    if (found != mPartitions.end() && found->second.index != nullptr) {
        // Its box is read again where it lies now.
        found->second.index->remove(object);
        found->second.index->add(object);
    }
}

void basePlanWindow::clearSpatialIndexes()
{
    mPartitions.clear();
}

void basePlanWindow::processSpatialIndexes()
{
    if (!getPrefMgr().getFlag(kPrefUseSpacePartitioning)) {
        return;
    }
    for (auto& [plan, slot] : mPartitions) {
        if (slot.index != nullptr) {
            slot.index->update();
        }
    }
}
