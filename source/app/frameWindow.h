#pragma once
// The main frame of the program: the MDI parent of the plan, 3D and
// materials-list windows, with the status bar, the docked bars and the menu
// bar. Every menu, toolbar and accelerator command reaches it first; it
// handles the application's own commands and passes the others to the
// active child.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/mdi.h>

#include "app/coreWindow.h"

class Document;
class MessageModeGuard;
class TovelView;
class basePlan;
class mdiWindow;
class wxAuiManager;
class wxMenuBarWrapper;
class wxMenuWrapper;

// The frame's window id and the least size it can be made.
constexpr int kFrameWindowId = 6000;
constexpr int kFrameMinWidth = 170;
constexpr int kFrameMinHeight = 150;

class frameWindow : public wxMDIParentFrame, public coreWindow {
public:
    // The client area that holds the child windows.
    class clientWindow : public wxMDIClientWindow, public coreWindow {
    public:
        clientWindow() = default;
        const wxEventTable* getEventTable() const override { return GetEventTable(); }

    private:
        void onSize(wxSizeEvent& event);
        void onMove(wxMoveEvent& event);
        void onSizeOrMove(wxEvent& event);
        wxDECLARE_EVENT_TABLE();
    };

    frameWindow();
    ~frameWindow() override;

    // Creates the window: placement from the preferences, status bar,
    // docking layout, icon; not yet shown.
    bool createWindow(const wxString& title);

    const wxEventTable* getEventTable() const override { return GetEventTable(); }
    void setAcceleratorTable(const AcceleratorTable& table) override;
    wxMDIClientWindow* OnCreateClient() override;
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

    clientWindow* getClientWindow() const;
    wxMenuBarWrapper* getMenuBarWrapper() const;
    wxStatusBar* getStatusBar() const;
    wxAuiManager* getFrameLayout() const;
    void refreshDockingLayout();
    // The Window menu while one is installed, else null.
    wxMenu* getWindowMenu() const;

    // Installs a menu bar built by the menu manager, with the frame's own
    // Window menu while children are open.
    void setMenuBar(wxMenuBar* bar);
    void syncMenuCheck(int32_t commandId);
    bool areMenuUpdatesEnabled() const { return mMenuUpdatesEnabled; }
    void setMenuUpdatesEnabled(bool enabled) { mMenuUpdatesEnabled = enabled; }
    // Rebuilds the Window menu's list of open windows (and adds or removes
    // the menu as children come and go).
    void refreshWindowMenu();

    // The active child window, null when none is active.
    mdiWindow* getActiveMDIWindow() const;
    void markChildrenMoved();
    // Whether the frame itself handles the command (its table or its switch).
    bool isFrameCommand(int32_t id) const;

    // The frame's caption names the active child window, as MDI frames do:
    // "<program> - [<child title>]", the program's name alone without one.
    void showActiveChildTitle();

    bool closeAllViews();
    bool closeView(TovelView* view);
    bool closeViewGuarded(TovelView* view);
    bool isClosing() const { return mClosing; }
    void setClosing(bool closing) { mClosing = closing; }

    void noteUserInput();
    // The posted undo or redo of a document.
    void onUndoRedoMessage(wxCommandEvent& event);
    uint32_t getLastInputTime() const { return mLastInputTime; }
    void finishStartup();
    // Moves the frame onto a monitor once, the first time it is placed.
    void checkPlacementOnce();
    bool isStartingUp() const { return mStartingUp; }
    void onActivate(wxActivateEvent& event);

    // The frame command switch: true when the command was handled.
    bool onCommand(int32_t id, const std::string& text);
    // The whole routing of one command, in order: About, the frame's event
    // table, the command switch, the active child, the window list.
    bool routeCommand(wxCommandEvent& event);
    // The routing's steps after its bookkeeping: true when a step took the
    // command.
    bool dispatchCommand(wxCommandEvent& event, int32_t id);

    // Opening plans and files.
    bool createWindows(int32_t command, basePlan* plan, std::shared_ptr<Document> holder, const std::string& name,
                       bool replaceUntitled);
    mdiWindow* findUntitledWindow() const;
    bool newPlan(int32_t command);
    bool newPlanFromTemplate(const std::string& category);
    bool openFile(const std::string& path, bool replaceUntitled);
    bool openFileDialog();
    bool openPassedFile(const std::string& path);
    bool openRecentFile(int32_t command);
    void onDropFiles(wxDropFilesEvent& event);

    // Opens a manual (809 the user's guide, 812 the reference manual).
    void openManual(int32_t command);

    // The open child frames in the order of their tabs.
    std::vector<wxMDIChildFrame*> getChildFrames() const;

    // A press in a plan window while Delete Objects is active: a room
    // command looks for the room at the device point (and says when there is
    // none); in every mode but Delete Objects itself the press ends it.
    void deleteObjectsClick(TovelView& view, int32_t x, int32_t y);
    // Delete Objects ends: its dialog goes, or the mode it interrupted comes
    // back on the toolbar.
    void endDeleteObjectsMode();

    // Whether a view's window keeps the screen saver from running (a render
    // window does); checked when the frame goes idle.
    bool refusesScreenSaver() const;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void createDockingLayout();
    void installChildServices();
    // Lets a camera placed with the mouse open its 3D view.
    void installCameraViewOpener();
    void onSize(wxSizeEvent& event);
    void onMove(wxMoveEvent& event);
    void onClose(wxCloseEvent& event);
    void onIdle(wxIdleEvent& event);
    void onMenuHighlight(wxMenuEvent& event);
    void onMenuOpen(wxMenuEvent& event);
    void onCloseAll(wxCommandEvent& event);
    void onCustomizePaper(wxCommandEvent& event);
    void onRecentFile(wxCommandEvent& event);
    void onUpdateEditCommands(wxCommandEvent& event);
    void onStartupOptions(wxCommandEvent& event);
    void onHelpVideo(wxCommandEvent& event);
    void onResetMessageBoxes(wxCommandEvent& event);
    void onTemplateDecks(wxCommandEvent& event);
    bool routeToWindowList(wxCommandEvent& event);

    std::unique_ptr<wxAuiManager> mFrameLayout;
    std::unique_ptr<MessageModeGuard> mMessageMode;
    int16_t mPlacementChecked = 0;
    bool mMenuUpdatesEnabled = true;
    bool mStartingUp = true;
    uint32_t mLastInputTime = 0;
    bool mClosing = false;
    wxMenuWrapper* mWindowMenu = nullptr; // owned while not in the bar
    bool mWindowMenuInBar = false;
    const wxEvent* mRoutedEvent = nullptr;
    // What the Window menu last listed: the child frames and the active one.
    std::vector<wxMDIChildFrame*> mListedChildren;
    wxMDIChildFrame* mListedActive = nullptr;
    bool mScreenSaverHeld = false;

    // The first show of the frame (frameWindowShow.cpp).
public:
    // Shows the frame at once, laid out at its own size from the toolkit's
    // first pass, and gives it back the outer size it was made with once the
    // window manager has said how large its decorations are.
    void showWithoutWaitingForDecorations();

private:
    void onSizeWithDecorations(wxSizeEvent& event);
    wxRect mAskedRect;
    bool mAwaitingDecorations = false;

    wxDECLARE_EVENT_TABLE();
};

// The main frame while it exists, else null.
extern frameWindow* gFrameWindow;

// Creates, shows and answers the main frame.
frameWindow* createMainFrame(const std::string& title);

// Moves a window that lies partly on no monitor onto the nearest one.
void ensureWindowOnMonitor(wxWindow* window);
void moveWindowOntoMonitor(wxWindow* window);

// How the program opens an address or a file for the user: the answer says
// whether it could be opened. Installing one answers the one it replaced; an
// empty one goes back to the system's browser and file handlers.
using DocumentOpener = std::function<bool(const std::string&)>;
DocumentOpener setDocumentOpener(DocumentOpener opener);
// Opens an http or https address, or an existing file of an allowed kind.
bool openDocumentForUser(const std::string& target);
// Opens a target that its caller has checked: web and mail addresses in the
// browser, files in their own program; through the opener when one is
// installed. Never through a shell command line.
bool launchForUser(const std::string& target);
// Opens the page of a string-table address on the maker's web server.
bool openUrlFromString(int stringId);

// The program that opens web addresses for the user, "" when none is found
// (a desktop without a web browser). Installing a finder answers the one it
// replaced; an empty one goes back to looking on the search path.
using WebBrowserFinder = std::function<std::string()>;
WebBrowserFinder setWebBrowserFinder(WebBrowserFinder finder);
std::string findWebBrowser();

// How the frame holds the screen saver off (true) and lets it run again
// (false). Installing one answers the one it replaced; an empty one goes back
// to the X display's screen saver.
using ScreenSaverHold = std::function<void(bool)>;
ScreenSaverHold setScreenSaverHold(ScreenSaverHold hold);

// The dialogs the frame runs that have no window of their own yet: each run
// is counted.
int getAboutDialogRuns();
int getStartupOptionsRuns();
int getCustomizePaperRuns();

// --- The mode a new window starts in (app/frameFiles.cpp) ----------------------------
// Shows the starting edit mode of the window's kind pressed (Select Objects
// in plan windows, Mouse-Orbit Camera in 3D windows) and posts its command
// to the window, so that the window enters it.
void startInStartingMode(mdiWindow& window);
