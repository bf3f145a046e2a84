#pragma once
// What the window-free layers (error, foundation, model, cad, document and
// the services of this folder) ask of the program's windows. They never
// include the window shell; the shell installs these hooks when the program's
// library loads. Without them (a build without the window shell) each asks
// nothing and answers the neutral value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Document;
class Face;
class Location2;
class TovelView;
class EditInfo;
class FindInfo;
class FindInfoResult;
class basePlan;
class basePlanWindow;
class lobject;
class wxMenuBar;
class wxWindow;

// How the main frame shows, for the window placement the preferences keep.
enum class FrameShowState { none, iconized, normal, maximized };

struct WindowShellHooks {
    // --- The main frame ---------------------------------------------------------------
    // The main frame as the parent of dialogs and file choosers; null while
    // there is none or it is being deleted.
    wxWindow* (*mainWindow)() = nullptr;
    // The main frame's menu bar, or null.
    wxMenuBar* (*frameMenuBar)() = nullptr;
    FrameShowState (*frameShowState)() = nullptr;
    // The menus' recent files go into the preferences.
    void (*storeRecentFiles)() = nullptr;
    // Writes the text into the main field of the frame's status bar.
    void (*setMainStatusText)(const std::string& text) = nullptr;
    // Posts the undo message to the main frame.
    void (*postUndoRedoToFrame)() = nullptr;
    // The front window's menus follow the document's undo steps.
    void (*refreshUndoMenus)(Document& document) = nullptr;

    // --- The window of a view ----------------------------------------------------------
    void (*hitTest)(basePlanWindow& window, FindInfo& info) = nullptr;
    void (*refreshWindow)(basePlanWindow& window) = nullptr;
    EditInfo* (*getEditInfo)(basePlanWindow& window) = nullptr;
    void (*endCurrentMode)(basePlanWindow& window) = nullptr;
    bool (*isPlanWindow)(const basePlanWindow& window) = nullptr;
    bool (*requestClose)(basePlanWindow& window) = nullptr;
    void (*closeNow)(basePlanWindow& window) = nullptr;
    void (*dropSpacePartitionCache)(basePlanWindow& window) = nullptr;
    // An object of a plan the window shows changed where it lies.
    void (*objectChanged)(basePlanWindow& window, basePlan* plan, lobject& object) = nullptr;
    bool (*getMaterialsListName)(const basePlanWindow& window, std::string& name) = nullptr;
    void (*detachMaterialsList)(basePlanWindow& window) = nullptr;
    void (*showViewFacts)(basePlanWindow& window) = nullptr;
    void (*resetEdit)(basePlanWindow& window) = nullptr;
    // Posts a command to the window, to run once the current event is done.
    void (*postCommand)(basePlanWindow& window, int32_t id) = nullptr;
    // Runs the window's page set-up dialog now; true when the user
    // confirmed it.
    bool (*runPageSetup)(basePlanWindow& window) = nullptr;
    // The 3D render window of the view (when it has one) builds its display
    // again before it next draws.
    void (*markRenderForRebuild)(TovelView& view) = nullptr;
    // The window of the view (when it has one) closes, or comes to the front.
    void (*closeViewWindow)(TovelView& view) = nullptr;
    void (*activateViewWindow)(TovelView& view) = nullptr;
    // The face of the 3D scene under the device point of a 3D window; null
    // there and in any other window.
    Face* (*pick3DFace)(basePlanWindow& window, const Location2& devicePoint) = nullptr;
    // Whether the window draws its view rendered (not as vectors).
    bool (*isRenderedView)(const basePlanWindow& window) = nullptr;
    // The size of the window's client area in device pixels.
    void (*clientSize)(const basePlanWindow& window, int32_t& width, int32_t& height) = nullptr;
    // A command that runs once the pointer comes back into the window,
    // unless the user chooses something else first; and dropping it.
    void (*queueChoiceCommand)(basePlanWindow& window, int32_t id) = nullptr;
    void (*dropQueuedChoice)(basePlanWindow& window) = nullptr;
    // Whether the view's window shows something other than a plan or a model.
    bool (*isSpecialView)(const TovelView& view) = nullptr;

    // --- The edit of a view's window ----------------------------------------------------
    // The edit feedback is drawn again over an unchanged plan.
    void (*refreshFeedback)(basePlanWindow& window) = nullptr;
    // The mode the window returns to when no other is asked for.
    int32_t (*defaultMode)(const basePlanWindow& window) = nullptr;
    // The mode's button shows pressed on the toolbar.
    void (*pressModeButton)(basePlanWindow& window, int32_t mode) = nullptr;
    // Posts the first command queued for the window; whether one was posted.
    bool (*postFirstQueuedCommand)(basePlanWindow& window) = nullptr;
    // The snap marks and the pointer-state records of the last gesture are
    // forgotten.
    void (*resetSnapManager)(basePlanWindow& window) = nullptr;
    void (*resetPointerState)(basePlanWindow& window) = nullptr;
    // The window's move edit is dropped after its drag, told whether the
    // edit failed its validation.
    void (*discardMoveEdit)(basePlanWindow& window, bool failed) = nullptr;
    // Runs a prepared pick query over what the window shows; the best
    // candidate goes into result, false when nothing was found.
    bool (*pickAtPoint)(basePlanWindow& window, FindInfo& query, FindInfoResult& result) = nullptr;
    // The window keeps the query as its last pick (for Select Next Object).
    void (*keepPickQuery)(basePlanWindow& window, std::unique_ptr<FindInfo> query) = nullptr;
    // The objects a pick in the edit mode may find; the filter stays as it
    // is for a mode without one of its own.
    void (*modeObjectFilter)(std::function<bool(lobject*)>& filter, int32_t mode, const TovelView& view) = nullptr;

    // --- The active child window of the frame --------------------------------------------
    // Runs a command in the active child window at once.
    void (*sendCommandToActiveChild)(int32_t id) = nullptr;
    // The command window kind of the active child's view; -1 without one.
    int (*activeChildWindowKind)() = nullptr;
};

// Installs the hooks; answers the ones they replaced.
WindowShellHooks setWindowShellHooks(const WindowShellHooks& hooks);
const WindowShellHooks& getWindowShellHooks();

// The calls of the lower layers, each through its hook.
wxWindow* frameMainWindow();
wxMenuBar* frameMenuBarOrNull();
FrameShowState frameShowState();
void storeMenuRecentFiles();
void showMainStatusText(const std::string& text);
void postUndoRedoEventToFrame();
void refreshUndoMenusOfFrame(Document& document);

void windowHitTest(basePlanWindow& window, FindInfo& info);
void windowRefresh(basePlanWindow& window);
EditInfo* windowEditInfo(basePlanWindow& window);
void windowEndCurrentMode(basePlanWindow& window);
bool windowIsPlanWindow(const basePlanWindow& window);
// True when the window closed (also when nothing can ask it).
bool windowRequestClose(basePlanWindow& window);
void windowCloseNow(basePlanWindow& window);
void windowDropSpacePartitionCache(basePlanWindow& window);
void windowObjectChanged(basePlanWindow& window, basePlan* plan, lobject& object);
bool windowMaterialsListName(const basePlanWindow& window, std::string& name);
void windowDetachMaterialsList(basePlanWindow& window);
void windowShowViewFacts(basePlanWindow& window);
void windowResetEdit(basePlanWindow& window);
void windowPostCommand(basePlanWindow& window, int32_t id);
// False when nothing can run the dialog.
bool windowRunPageSetup(basePlanWindow& window);
void windowMarkRenderForRebuild(TovelView& view);
void closeWindowOfView(TovelView& view);
void activateWindowOfView(TovelView& view);
Face* windowPick3DFace(basePlanWindow& window, const Location2& devicePoint);
bool windowIsRenderedView(const basePlanWindow& window);
// 0 by 0 when nothing can tell.
void windowClientSize(const basePlanWindow& window, int32_t& width, int32_t& height);
void windowQueueChoiceCommand(basePlanWindow& window, int32_t id);
void windowDropQueuedChoice(basePlanWindow& window);
bool viewShowsSpecialWindow(const TovelView& view);
void windowRefreshFeedback(basePlanWindow& window);
// The select-objects mode when nothing can tell.
int32_t windowDefaultMode(const basePlanWindow& window);
void windowPressModeButton(basePlanWindow& window, int32_t mode);
bool windowPostFirstQueuedCommand(basePlanWindow& window);
void windowResetSnapManager(basePlanWindow& window);
void windowResetPointerState(basePlanWindow& window);
void windowDiscardMoveEdit(basePlanWindow& window, bool failed);
// False, the result untouched, when nothing can pick.
bool windowPickAtPoint(basePlanWindow& window, FindInfo& query, FindInfoResult& result);
// The query is let go when no window keeps it.
void windowKeepPickQuery(basePlanWindow& window, std::unique_ptr<FindInfo> query);
void modeObjectFilterOf(std::function<bool(lobject*)>& filter, int32_t mode, const TovelView& view);
void sendCommandToActiveChildWindow(int32_t id);
int activeChildWindowKind();
