// Installs what the window-free layers ask of the windows (shell/WindowShell.h)
// as the program's library loads, before any of them can ask.
#include <memory>
#include <string>
#include <utility>

#include "app/Base3DWindow.h"
#include "app/MenuMgr.h"
#include "shell/StatusText.h"
#include "app/UndoRedoMessage.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "view3d/ui/Render3DWindow.h"

namespace {

// Fills the table with callables and runs none of them. The lambdas capture nothing and read
// gFrameWindow, gMenuMgr and the active child at the moment of the call, so the table can be built
// before any window exists and keeps no stale pointer to one. Hooks that take a window by
// reference need a live one from the caller; those that start from a view or a global cope with
// there being no window.
WindowShellHooks makeHooks()
{
    WindowShellHooks hooks;
    hooks.mainWindow = []() -> wxWindow* {
        // A frame already on its way to destruction counts as no frame, so callers do not get a
        // window that is about to vanish as a parent for something new.
        if (gFrameWindow != nullptr && !gFrameWindow->IsBeingDeleted()) {
            return gFrameWindow;
        }
        return nullptr;
    };
    hooks.frameMenuBar = []() -> wxMenuBar* { return gFrameWindow != nullptr ? gFrameWindow->GetMenuBar() : nullptr; };
    hooks.frameShowState = []() {
        if (gFrameWindow == nullptr) {
            return FrameShowState::none;
        }
        // Iconized is tested before maximized, so a frame that reports both counts as iconized.
        if (gFrameWindow->IsIconized()) {
            return FrameShowState::iconized;
        }
        return gFrameWindow->IsMaximized() ? FrameShowState::maximized : FrameShowState::normal;
    };
    hooks.storeRecentFiles = []() {
        // Without a menu manager the request is dropped silently and the recent files are not
        // stored.
        if (gMenuMgr != nullptr) {
            gMenuMgr->storeRecentFiles();
        }
    };
    hooks.setMainStatusText = [](const std::string& text) { setMainStatusText(text); };
    // These two are plain functions that test for the frame themselves, so they need no wrapper
    // here.
    hooks.postUndoRedoToFrame = postUndoRedoEventToMainFrame;
    hooks.refreshUndoMenus = refreshUndoMenusOfFrameWindow;

    hooks.hitTest = [](basePlanWindow& window, FindInfo& info) { window.hitTest(info); };
    hooks.refreshWindow = [](basePlanWindow& window) { window.refreshWindow(); };
    hooks.getEditInfo = [](basePlanWindow& window) { return window.getEditInfo(); };
    hooks.endCurrentMode = [](basePlanWindow& window) { window.endCurrentMode(); };
    hooks.isPlanWindow = [](const basePlanWindow& window) { return window.isPlanWindow(); };
    hooks.requestClose = [](basePlanWindow& window) { return window.requestClose(); };
    hooks.closeNow = [](basePlanWindow& window) { window.closeNow(); };
    hooks.dropSpacePartitionCache = [](basePlanWindow& window) { window.dropSpacePartitionCache(); };
    hooks.objectChanged = [](basePlanWindow& window, basePlan* plan, lobject& object) {
        window.invalidateObject(plan, object);
    };
    // The name comes back through the reference parameter, and the return value is the window's
    // own answer.
    hooks.getMaterialsListName = [](const basePlanWindow& window, std::string& name) {
        return window.getMaterialsListName(name);
    };
    hooks.detachMaterialsList = [](basePlanWindow& window) { window.detachMaterialsList(); };
    hooks.showViewFacts = [](basePlanWindow& window) { window.showViewFacts(); };
    hooks.resetEdit = [](basePlanWindow& window) { window.resetEdit(); };
    hooks.postCommand = [](basePlanWindow& window, int32_t id) { window.postCommand(id); };
    hooks.runPageSetup = [](basePlanWindow& window) { return window.onPageSetup(); };
    hooks.closeViewWindow = [](TovelView& view) {
        // A view that no window shows is left alone; the caller gets no sign that nothing was
        // closed.
        if (mdiWindow* window = view.getMdiWindow()) {
            window->closeWindow();
        }
    };
    hooks.activateViewWindow = [](TovelView& view) {
        if (mdiWindow* window = view.getMdiWindow()) {
            window->activate();
        }
    };
    hooks.pick3DFace = [](basePlanWindow& window, const Location2& devicePoint) -> Face* {
        // Only windows derived from Base3DWindow can pick a face. The pointer form of the cast
        // gives null for every other window, which the caller sees just like a null pick result.
        auto* window3D = dynamic_cast<Base3DWindow*>(&window);
        return window3D != nullptr ? window3D->pickObject(devicePoint) : nullptr;
    };
    hooks.isRenderedView = [](const basePlanWindow& window) { return window.isRenderedView(); };
    // Width and height are output parameters that the window fills in.
    hooks.clientSize = [](const basePlanWindow& window, int32_t& width, int32_t& height) {
        window.getClientSize(width, height);
    };
    hooks.queueChoiceCommand = [](basePlanWindow& window, int32_t id) { window.queueChoiceCommand(id); };
    hooks.dropQueuedChoice = [](basePlanWindow& window) { window.dropQueuedChoice(); };
    hooks.isSpecialView = [](const TovelView& view) {
        const mdiWindow* window = view.getMdiWindow();
        // A view without a window answers false, the same as an ordinary window.
        return window != nullptr && window->isSpecialView();
    };
    hooks.markRenderForRebuild = [](TovelView& view) {
        // dynamic_cast of a null pointer is null, so this one test covers both a view without a
        // window and a window that is not a Render3DWindow. In either case nothing is marked.
        if (auto* window = dynamic_cast<Render3DWindow*>(view.getMdiWindow()); window != nullptr) {
            window->markForRebuild();
        }
    };
    hooks.refreshFeedback = [](basePlanWindow& window) { window.refreshFeedback(); };
    hooks.defaultMode = [](const basePlanWindow& window) { return window.getDefaultMode(); };
    hooks.pressModeButton = [](basePlanWindow& window, int32_t mode) { window.pressModeButton(mode); };
    hooks.postFirstQueuedCommand = [](basePlanWindow& window) { return window.postFirstQueuedCommand(); };
    hooks.resetSnapManager = [](basePlanWindow& window) { window.resetSnapManager(); };
    hooks.resetPointerState = [](basePlanWindow& window) { window.resetPointerState(); };
    hooks.discardMoveEdit = [](basePlanWindow& window, bool failed) { window.discardMoveEdit(failed); };
    // The query stays the caller's and the result is written into the caller's object, whereas
    // keepPickQuery below takes the query over.
    hooks.pickAtPoint = [](basePlanWindow& window, FindInfo& query, FindInfoResult& result) {
        return window.pickAtPoint(query, result);
    };
    hooks.keepPickQuery = [](basePlanWindow& window, std::unique_ptr<FindInfo> query) {
        // Ownership passes to the window, so the caller's pointer is empty after handing the query
        // in and must not be used again.
        window.keepPickQuery(std::move(query));
    };
    // A static member of the class, so unlike its neighbours this hook is not given a window.
    hooks.modeObjectFilter = basePlanWindow::modeObjectFilter;
    hooks.sendCommandToActiveChild = [](int32_t id) {
        // With no active child, or a child that has no native frame yet, the command is dropped
        // and not kept for later.
        if (mdiWindow* child = getActiveChildWindow(); child != nullptr && child->getNativeFrame() != nullptr) {
            wxCommandEvent event(wxEVT_MENU, id);
            // ProcessEvent runs the handlers before it returns, unlike a queued event, so the
            // command's effects, possibly including the closing of the child, have already
            // happened when the hook comes back. The event may live on the stack for the same
            // reason. Going through GetEventHandler lets handlers pushed onto the frame see the
            // command first.
            child->getNativeFrame()->GetEventHandler()->ProcessEvent(event);
        }
    };
    hooks.activeChildWindowKind = []() {
        mdiWindow* child = getActiveChildWindow();
        TovelView* view = child != nullptr ? child->getViewPtr() : nullptr;
        // -1 means that there is no active child or that it shows no view; otherwise the view
        // decides the kind.
        return view != nullptr ? view->getCommandWindowKind(0) : -1;
    };
    return hooks;
}

// The variable exists only for its initializer: the comma expression installs the hooks, then
// yields true. This runs during static initialization, whose order across source files is not
// fixed, so makeHooks must go on merely storing callables and must not use objects that other
// files construct.
const bool gInstalled = (setWindowShellHooks(makeHooks()), true);

} // namespace
