#include "shell/WindowShell.h"

#include <utility>

#include "model/FindInfo.h"
#include "shell/CommandIds.h"

namespace {

// Constant-initialised, so the shell's installer may run before or after
// any other static initialiser of the library.
constinit WindowShellHooks gHooks{};

} // namespace

WindowShellHooks setWindowShellHooks(const WindowShellHooks& hooks)
{
    return std::exchange(gHooks, hooks);
}

const WindowShellHooks& getWindowShellHooks()
{
    return gHooks;
}

wxWindow* frameMainWindow()
{
    return gHooks.mainWindow != nullptr ? gHooks.mainWindow() : nullptr;
}

wxMenuBar* frameMenuBarOrNull()
{
    return gHooks.frameMenuBar != nullptr ? gHooks.frameMenuBar() : nullptr;
}

FrameShowState frameShowState()
{
    return gHooks.frameShowState != nullptr ? gHooks.frameShowState() : FrameShowState::none;
}

void storeMenuRecentFiles()
{
    if (gHooks.storeRecentFiles != nullptr) {
        gHooks.storeRecentFiles();
    }
}

void showMainStatusText(const std::string& text)
{
    if (gHooks.setMainStatusText != nullptr) {
        gHooks.setMainStatusText(text);
    }
}

void postUndoRedoEventToFrame()
{
    if (gHooks.postUndoRedoToFrame != nullptr) {
        gHooks.postUndoRedoToFrame();
    }
}

void refreshUndoMenusOfFrame(Document& document)
{
    if (gHooks.refreshUndoMenus != nullptr) {
        gHooks.refreshUndoMenus(document);
    }
}

void windowHitTest(basePlanWindow& window, FindInfo& info)
{
    if (gHooks.hitTest != nullptr) {
        gHooks.hitTest(window, info);
    }
}

void windowRefresh(basePlanWindow& window)
{
    if (gHooks.refreshWindow != nullptr) {
        gHooks.refreshWindow(window);
    }
}

EditInfo* windowEditInfo(basePlanWindow& window)
{
    return gHooks.getEditInfo != nullptr ? gHooks.getEditInfo(window) : nullptr;
}

void windowEndCurrentMode(basePlanWindow& window)
{
    if (gHooks.endCurrentMode != nullptr) {
        gHooks.endCurrentMode(window);
    }
}

bool windowIsPlanWindow(const basePlanWindow& window)
{
    return gHooks.isPlanWindow != nullptr && gHooks.isPlanWindow(window);
}

bool windowRequestClose(basePlanWindow& window)
{
    return gHooks.requestClose == nullptr || gHooks.requestClose(window);
}

void windowCloseNow(basePlanWindow& window)
{
    if (gHooks.closeNow != nullptr) {
        gHooks.closeNow(window);
    }
}

void windowDropSpacePartitionCache(basePlanWindow& window)
{
    if (gHooks.dropSpacePartitionCache != nullptr) {
        gHooks.dropSpacePartitionCache(window);
    }
}

void windowMarkRenderForRebuild(TovelView& view)
{
    if (gHooks.markRenderForRebuild != nullptr) {
        gHooks.markRenderForRebuild(view);
    }
}

void closeWindowOfView(TovelView& view)
{
    if (gHooks.closeViewWindow != nullptr) {
        gHooks.closeViewWindow(view);
    }
}

void activateWindowOfView(TovelView& view)
{
    if (gHooks.activateViewWindow != nullptr) {
        gHooks.activateViewWindow(view);
    }
}

Face* windowPick3DFace(basePlanWindow& window, const Location2& devicePoint)
{
    return gHooks.pick3DFace != nullptr ? gHooks.pick3DFace(window, devicePoint) : nullptr;
}

bool windowIsRenderedView(const basePlanWindow& window)
{
    return gHooks.isRenderedView != nullptr && gHooks.isRenderedView(window);
}

void windowClientSize(const basePlanWindow& window, int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    if (gHooks.clientSize != nullptr) {
        gHooks.clientSize(window, width, height);
    }
}

void windowQueueChoiceCommand(basePlanWindow& window, int32_t id)
{
    if (gHooks.queueChoiceCommand != nullptr) {
        gHooks.queueChoiceCommand(window, id);
    }
}

void windowDropQueuedChoice(basePlanWindow& window)
{
    if (gHooks.dropQueuedChoice != nullptr) {
        gHooks.dropQueuedChoice(window);
    }
}

bool viewShowsSpecialWindow(const TovelView& view)
{
    return gHooks.isSpecialView != nullptr && gHooks.isSpecialView(view);
}

void windowObjectChanged(basePlanWindow& window, basePlan* plan, lobject& object)
{
    if (gHooks.objectChanged != nullptr) {
        gHooks.objectChanged(window, plan, object);
    }
}

bool windowMaterialsListName(const basePlanWindow& window, std::string& name)
{
    return gHooks.getMaterialsListName != nullptr && gHooks.getMaterialsListName(window, name);
}

void windowDetachMaterialsList(basePlanWindow& window)
{
    if (gHooks.detachMaterialsList != nullptr) {
        gHooks.detachMaterialsList(window);
    }
}

void windowShowViewFacts(basePlanWindow& window)
{
    if (gHooks.showViewFacts != nullptr) {
        gHooks.showViewFacts(window);
    }
}

void windowResetEdit(basePlanWindow& window)
{
    if (gHooks.resetEdit != nullptr) {
        gHooks.resetEdit(window);
    }
}

void windowPostCommand(basePlanWindow& window, int32_t id)
{
    if (gHooks.postCommand != nullptr) {
        gHooks.postCommand(window, id);
    }
}

bool windowRunPageSetup(basePlanWindow& window)
{
    return gHooks.runPageSetup != nullptr && gHooks.runPageSetup(window);
}

void sendCommandToActiveChildWindow(int32_t id)
{
    if (gHooks.sendCommandToActiveChild != nullptr) {
        gHooks.sendCommandToActiveChild(id);
    }
}

int activeChildWindowKind()
{
    return gHooks.activeChildWindowKind != nullptr ? gHooks.activeChildWindowKind() : -1;
}

void windowRefreshFeedback(basePlanWindow& window)
{
    if (gHooks.refreshFeedback != nullptr) {
        gHooks.refreshFeedback(window);
    }
}

int32_t windowDefaultMode(const basePlanWindow& window)
{
    return gHooks.defaultMode != nullptr ? gHooks.defaultMode(window) : kCommandSelectObjects;
}

void windowPressModeButton(basePlanWindow& window, int32_t mode)
{
    if (gHooks.pressModeButton != nullptr) {
        gHooks.pressModeButton(window, mode);
    }
}

bool windowPostFirstQueuedCommand(basePlanWindow& window)
{
    return gHooks.postFirstQueuedCommand != nullptr && gHooks.postFirstQueuedCommand(window);
}

void windowResetSnapManager(basePlanWindow& window)
{
    if (gHooks.resetSnapManager != nullptr) {
        gHooks.resetSnapManager(window);
    }
}

void windowResetPointerState(basePlanWindow& window)
{
    if (gHooks.resetPointerState != nullptr) {
        gHooks.resetPointerState(window);
    }
}

void windowDiscardMoveEdit(basePlanWindow& window, bool failed)
{
    if (gHooks.discardMoveEdit != nullptr) {
        gHooks.discardMoveEdit(window, failed);
    }
}

bool windowPickAtPoint(basePlanWindow& window, FindInfo& query, FindInfoResult& result)
{
    return gHooks.pickAtPoint != nullptr && gHooks.pickAtPoint(window, query, result);
}

void windowKeepPickQuery(basePlanWindow& window, std::unique_ptr<FindInfo> query)
{
    if (gHooks.keepPickQuery != nullptr) {
        gHooks.keepPickQuery(window, std::move(query));
    }
}

void modeObjectFilterOf(std::function<bool(lobject*)>& filter, int32_t mode, const TovelView& view)
{
    if (gHooks.modeObjectFilter != nullptr) {
        gHooks.modeObjectFilter(filter, mode, view);
    }
}
