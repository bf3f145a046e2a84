/*
 * Runs the program's main MDI frame: its placement on the monitors, its menu bar with the Window
 * menu, the routing of commands and the closing of views. A menu event enters at TryBefore and
 * passes through routeCommand to dispatchCommand, which tries the frame's own handlers, the
 * command switch, the active child and the window list in turn. Child windows reach the frame
 * through a table of callbacks that find it by gFrameWindow and check that pointer for null. Idle
 * time catches up with posted undo and redo, changes in the set of children and the screen saver.
 */
#include "app/frameWindow.h"
#include "dialogs/deleteItemsDlg.h"
#include "materials/ui/matWindow.h"
#include "shell/CommandIds.h"
#include "view3d/ui/Render3DWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>
#include <utility>
#include <unistd.h>

#include <wx/aui/framemanager.h>
#include <wx/mdi.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "app/AcceleratorTables.h"
#include "app/BarDragLayout.h"
#include "app/frameWindowScreenSaver.h"
#include "dialogs/aboutDlg.h"
#include "dialogs/customizePaperDlg.h"
#include "shell/AppPaths.h"
#include "shell/AppServices.h"
#include "app/HelpManager.h"
#include "app/MdiNativeFrame.h"
#include "app/MenuBarWrapper.h"
#include "app/MenuMgr.h"
#include "edit/CopyManager.h"
#include "edit/CreateCameraBehavior.h"
#include "edit/EditInfo.h"
#include "shell/PrefMgr.h"
#include "shell/ServerSettings.h"
#include "dialogs/StartupOptDlg.h"
#include "shell/StatusText.h"
#include "shell/statusBar.h"
#include "shell/StringTable.h"
#include "shell/ToolbarControl.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "app/mdiWindow.h"
#include "app/applicationManager.h"
#include "document/DocumentFiles.h"
#include "document/FileKind.h"
#include "document/FileVersions.h"
#include "document/UndoRedo.h"
#include "document/plan.h"
#include "document/CameraViews.h"
#include "document/basePlan.h"
#include "foundation/devTrans.h"
#include "app/UndoRedoMessage.h"
#include "library/LibraryConvertQvb.h"
#include "library/ui/LibraryPanel.h"
#include "library/libraryManager.h"
#include "error/MessageKind.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "host/TickCount.h"

// The constructor sets this and the destructor clears it if it still names that frame. Callbacks
// can outlive the frame, so they test it for null.
frameWindow* gFrameWindow = nullptr;

namespace {

constexpr int kWebPageFailed = 272030035;
constexpr int kNoWebBrowser = 272030047;
constexpr int kManualFailed = 272030038;
constexpr int kUnknownManualTrace = 314007876;
constexpr int kWindowMenuTitle = 8954;

constexpr long kFrameStyle = wxDEFAULT_FRAME_STYLE | wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE;

// The counters go up before their dialogs open, so a dialog the user cancels counts as a run too.
int gAboutRuns = 0;
int gStartupOptionsRuns = 0;
int gCustomizePaperRuns = 0;

// A static inside a function is made at its first use, so an opener can be set before this file's
// own globals are initialised. An empty one leaves the launch to the toolkit.
DocumentOpener& documentOpener()
{
    static DocumentOpener opener;
    return opener;
}

WebBrowserFinder& webBrowserFinder()
{
    static WebBrowserFinder finder;
    return finder;
}

// The program of that name in a folder of the search path, "" when none.
std::string findOnSearchPath(const std::string& name)
{
    if (name.empty()) {
        return "";
    }
    // A name with a slash is taken as a path as it stands and is not looked up in the folders of
    // PATH.
    if (name.find('/') != std::string::npos) {
        return ::access(name.c_str(), X_OK) == 0 ? name : "";
    }
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    // An empty entry between two colons means the current folder: "/usr/bin::/opt" tries /usr/bin,
    // then ".", then /opt. A missing PATH gives no folders at all.
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        // With an error code a folder that cannot be read counts as a miss instead of throwing,
        // and the search goes on.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

ScreenSaverHold& screenSaverHold()
{
    static ScreenSaverHold hold;
    return hold;
}

void holdScreenSaver(bool hold)
{
    // An installed hold replaces the X call altogether; the two are not both made.
    if (screenSaverHold()) {
        screenSaverHold()(hold);
    } else {
        suspendXScreenSaver(hold);
    }
}

void failedCheck(int line, const char* expression)
{
    getMessagingSystem().assertionFailed("FrameWind", line, -1, expression);
}

// A web page that could not be opened: where no web browser is found the
// message says so and names the address, for the user to open elsewhere.
void reportWebPageFailed(const std::string& address)
{
    // An empty address comes from openStringPage when the string is missing. There is nothing to
    // name then, so the general message is used.
    if (!address.empty() && findWebBrowser().empty()) {
        getMessagingSystem().report("FrameWind", __LINE__, kError, kNoWebBrowser, nullptr, {}, {address});
        return;
    }
    getMessagingSystem().report("FrameWind", __LINE__, kError, kWebPageFailed);
}

// Opens a page of the maker's web server; a failure is reported.
void openMakerPage(const std::string& page)
{
    const std::string address = getMakerWebAddress(page);
    if (!openDocumentForUser(address)) {
        reportWebPageFailed(address);
    }
}

// Opens the page of a string-table address; a failure is reported.
void openStringPage(int stringId)
{
    if (!openUrlFromString(stringId)) {
        reportWebPageFailed(hasResourceString(stringId) ? getMakerWebAddress(loadResourceString(stringId)) : "");
    }
}

void runAboutDialog()
{
    ++gAboutRuns;
    runAboutBox(gFrameWindow);
}


void runCustomizePaperDialog(TovelView& view)
{
    ++gCustomizePaperRuns;
    // The edited list goes to the user's own copy, which is found first at
    // the next start.
    runCustomizePaper(&view, gFrameWindow, getUserSettingsDataFolder() + "sheetSizes.sheet");
}

// The display of a point, wxNOT_FOUND when it lies on none.
int displayOfPoint(const wxPoint& point)
{
    return wxDisplay::GetFromPoint(point);
}

// The display nearest to a window's rectangle.
int nearestDisplay(const wxRect& rect)
{
    // The display under the centre of the rectangle wins outright, and distances matter when the
    // centre lies on none.
    const int on = wxDisplay::GetFromPoint(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    if (on != wxNOT_FOUND) {
        return on;
    }
    int best = wxNOT_FOUND;
    double bestDistance = std::numeric_limits<double>::max();
    for (unsigned index = 0; index < wxDisplay::GetCount(); ++index) {
        const wxRect area = wxDisplay(index).GetGeometry();
        // Each gap is 0 where the ranges overlap. For a display at x 0 with width 1920, whose last
        // column is 1919, a window starting at x 2000 has dx 2000 - 1919 = 81.
        const double dx = std::max({area.x - rect.GetRight(), 0, rect.x - area.GetRight()});
        const double dy = std::max({area.y - rect.GetBottom(), 0, rect.y - area.GetBottom()});
        const double distance = std::hypot(dx, dy);
        // The strict comparison gives a tie to the display with the lower index. Without displays
        // the result stays wxNOT_FOUND.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(index);
        }
    }
    return best;
}

void saveFramePlacement(const wxRect& rect)
{
    std::vector<uint8_t>& bytes = getPrefMgr().getRecord(kPrefWindowPlacement);
    // The stored record is read first so that values not set here survive, such as value 5, from
    // which createMainFrame takes the maximised state.
    WindowPlacementRecord record = WindowPlacementRecord::fromBytes(bytes);
    record.value(1) = rect.x;
    record.value(2) = rect.y;
    record.value(3) = rect.width;
    record.value(4) = rect.height;
    // The larger time is kept, so the stored time does not run backwards when the clock has been
    // set back.
    record.savedTime = std::max<int64_t>(record.savedTime, static_cast<int64_t>(std::time(nullptr)));
    bytes = record.toBytes();
}

bool isAllowedDocument(const std::string& target)
{
    // Finding the prefix from position 0 is a test for how the target starts. It is
    // case-sensitive, so the scheme must be in lower case.
    if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0) {
        return true;
    }
    std::string extension = std::filesystem::path(target).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The extension was lowered above, so "Guide.PDF" passes too. A file that does not exist is
    // refused.
    return extension == ".pdf" && std::filesystem::is_regular_file(target);
}

} // namespace

ScreenSaverHold setScreenSaverHold(ScreenSaverHold hold)
{
    // The previous hold is handed back, so a caller can restore it later; the openers and finders
    // below are exchanged the same way.
    return std::exchange(screenSaverHold(), std::move(hold));
}

DocumentOpener setDocumentOpener(DocumentOpener opener)
{
    return std::exchange(documentOpener(), std::move(opener));
}

bool openDocumentForUser(const std::string& target)
{
    // The kind of target is checked first, and a refused one does not reach the launch. The result
    // false therefore means either refused or not launched.
    return isAllowedDocument(target) && launchForUser(target);
}

bool launchForUser(const std::string& target)
{
    // An installed opener takes web addresses and files alike, ahead of the choice between browser
    // and application below.
    if (documentOpener()) {
        return documentOpener()(target);
    }
    const wxString text = wxString::FromUTF8(target);
    if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) {
        return wxLaunchDefaultBrowser(text);
    }
    return wxLaunchDefaultApplication(text);
}

WebBrowserFinder setWebBrowserFinder(WebBrowserFinder finder)
{
    return std::exchange(webBrowserFinder(), std::move(finder));
}

std::string findWebBrowser()
{
    // The answer of an installed finder is final, even when it is empty.
    if (webBrowserFinder()) {
        return webBrowserFinder()();
    }
    // The browser the user names first, then the desktop's openers of web
    // addresses and the system's chosen browser.
    if (const char* named = std::getenv("BROWSER"); named != nullptr && *named != '\0') {
        // BROWSER may list several commands parted by colons, each with arguments. The first entry
        // counts and is cut at its first space: "mybrowser --new-tab:other" gives "mybrowser". If
        // that is not found, the openers below are tried.
        const std::string first = std::string(named).substr(0, std::string(named).find(':'));
        if (std::string found = findOnSearchPath(first.substr(0, first.find(' '))); !found.empty()) {
            return found;
        }
    }
    for (const char* opener : {"xdg-open", "x-www-browser", "gnome-open", "kde-open"}) {
        if (std::string found = findOnSearchPath(opener); !found.empty()) {
            return found;
        }
    }
    return "";
}

bool openUrlFromString(int stringId)
{
    if (!hasResourceString(stringId)) {
        // A missing string and a failed launch both answer false; openStringPage asks for the
        // string again to tell them apart.
        return false;
    }
    return openDocumentForUser(getMakerWebAddress(loadResourceString(stringId)));
}

int getAboutDialogRuns()
{
    return gAboutRuns;
}

int getStartupOptionsRuns()
{
    return gStartupOptionsRuns;
}

int getCustomizePaperRuns()
{
    return gCustomizePaperRuns;
}

// --- Placement on the monitors -------------------------------------------------------

void ensureWindowOnMonitor(wxWindow* window)
{
    if (window == nullptr) {
        return;
    }
    const wxRect rect = window->GetRect();
    const int right = rect.x + rect.width;
    const int bottom = rect.y + rect.height;
    // One of these five points off the displays is enough to move the window. The right and bottom
    // edges lie one past the last pixel, so a window exactly filling a sole display is passed on
    // too; if it already fits the work area it keeps its place.
    const wxPoint points[] = {{rect.x, rect.y},
                              {right, rect.y},
                              {rect.x, bottom},
                              {right, bottom},
                              {(rect.x + right) / 2, (rect.y + bottom) / 2}};
    for (const wxPoint& point : points) {
        if (displayOfPoint(point) == wxNOT_FOUND) {
            moveWindowOntoMonitor(window);
            return;
        }
    }
}

void moveWindowOntoMonitor(wxWindow* window)
{
    if (window == nullptr) {
        return;
    }
    const wxRect rect = window->GetRect();
    const int display = nearestDisplay(rect);
    if (display == wxNOT_FOUND) {
        return;
    }
    // The client area leaves out task bars and panels, so the window is fitted clear of them.
    const wxRect work = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    const int workLeft = work.x;
    const int workTop = work.y;
    const int workRight = work.x + work.width;
    const int workBottom = work.y + work.height;
    int l = rect.x;
    int t = rect.y;
    int r = rect.x + rect.width;
    int b = rect.y + rect.height;
    // The window is shifted, not shrunk: with the work area starting at 0, edges -50 and 750
    // become 0 and 800. This runs before the right edge is checked, because the shift may push
    // that edge out.
    if (l < workLeft) {
        r += workLeft - l;
        l = workLeft;
    }
    if (t < workTop) {
        b += workTop - t;
        t = workTop;
    }
    // In a work area from 0 to 1920, a window from 1500 to 2300 overshoots by 380 and moves to
    // 1120 to 1920. One from 100 to 2100 overshoots by 180, has just 100 to give on the left, and
    // is cut to 0 to 1920.
    if (r > workRight) {
        const int overshoot = r - workRight;
        if (overshoot < l - workLeft) {
            l -= overshoot;
            r -= overshoot;
        } else {
            l = workLeft;
            r = workRight;
        }
    }
    if (b > workBottom) {
        const int overshoot = b - workBottom;
        if (overshoot < t - workTop) {
            t -= overshoot;
            b -= overshoot;
        } else {
            t = workTop;
            b = workBottom;
        }
    }
    window->SetSize(l, t, r - l, std::abs(b - t));
}

// --- The client window ---------------------------------------------------------------

wxBEGIN_EVENT_TABLE(frameWindow::clientWindow, wxMDIClientWindow)
    EVT_SIZE(frameWindow::clientWindow::onSize)
    EVT_MOVE(frameWindow::clientWindow::onMove)
wxEND_EVENT_TABLE()

void frameWindow::clientWindow::onSize(wxSizeEvent& event)
{
    onSizeOrMove(event);
}

void frameWindow::clientWindow::onMove(wxMoveEvent& event)
{
    onSizeOrMove(event);
}

void frameWindow::clientWindow::onSizeOrMove(wxEvent& event)
{
    if (gFrameWindow != nullptr) {
        // What the child windows cache is marked stale whenever the area that holds them moves or
        // changes size.
        gFrameWindow->markChildrenMoved();
    }
    // Skipping lets the toolkit's own size and move handling run after this; without it that
    // handling would be cut off.
    event.Skip();
}

// --- The frame -----------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(frameWindow, wxMDIParentFrame)
    EVT_SIZE(frameWindow::onSize)
    EVT_MOVE(frameWindow::onMove)
    EVT_CLOSE(frameWindow::onClose)
    EVT_ACTIVATE(frameWindow::onActivate)
    EVT_IDLE(frameWindow::onIdle)
    EVT_COMMAND(wxID_ANY, EVT_UNDO_REDO_MESSAGE, frameWindow::onUndoRedoMessage)
    EVT_MENU_HIGHLIGHT_ALL(frameWindow::onMenuHighlight)
    EVT_MENU_OPEN(frameWindow::onMenuOpen)
    EVT_DROP_FILES(frameWindow::onDropFiles)
    EVT_MENU(kCommandCloseAll, frameWindow::onCloseAll)
    EVT_MENU(kCommandCustomizePaper, frameWindow::onCustomizePaper)
    EVT_MENU_RANGE(23501, 23601, frameWindow::onRecentFile)
    EVT_MENU(kCommandUpdateEditCommands, frameWindow::onUpdateEditCommands)
    EVT_MENU(kCommandStartup, frameWindow::onStartupOptions)
    EVT_MENU(kCommandStartupOptions, frameWindow::onStartupOptions)
    EVT_MENU(kCommandHelpVideo, frameWindow::onHelpVideo)
    EVT_MENU(kCommandResetMessageBoxes, frameWindow::onResetMessageBoxes)
    EVT_MENU(kCommandTemplateDecks, frameWindow::onTemplateDecks)
wxEND_EVENT_TABLE()

frameWindow::frameWindow()
    : mMessageMode(std::make_unique<MessageModeGuard>(kModeDialog)), mLastInputTime(host::getTickCount())
{
    // A second frame is reported but still takes over the pointer. The first one's destructor then
    // leaves it alone, because it compares the pointer with itself.
    if (gFrameWindow != nullptr) {
        failedCheck(__LINE__, "gFrameWindow == NULL");
    }
    gFrameWindow = this;
}

bool frameWindow::createWindow(const wxString& title)
{
    WindowPlacementRecord placement =
        WindowPlacementRecord::fromBytes(getPrefMgr().getRecord(kPrefWindowPlacement));
    const wxPoint position(placement.value(1), placement.value(2));
    // A placement without a size (never stored) leaves the size to the toolkit.
    const wxSize size(placement.value(3) > 0 ? placement.value(3) : -1, placement.value(4) > 0 ? placement.value(4) : -1);
    // The toolkit window is made here and not in the constructor, so gFrameWindow is already set
    // when events of the new window arrive. On failure the caller deletes the frame.
    if (!Create(nullptr, kFrameWindowId, title, position, size, kFrameStyle)) {
        return false;
    }
    // The frame keeps its own Window menu, shown while children are open.
    wxMDIParentFrame::SetWindowMenu(nullptr);
    SetMinSize(wxSize(kFrameMinWidth, kFrameMinHeight));
    CreateStatusBar(1, wxSTB_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE, 0);
    // The docking layout needs the client window as its centre pane, so it can be made once Create
    // has called OnCreateClient.
    createDockingLayout();
    if (const wxIcon icon = applicationManager::loadIcon("IDI_0TOVELQUM"); icon.IsOk()) {
        SetIcon(icon);
    }
    DragAcceptFiles(true);
    installChildServices();
    // Calculated materials lists open in their own child windows.
    installMaterialsListWindows();
    installView3DWindows();
    installCameraViewOpener();
    return true;
}

void frameWindow::installCameraViewOpener()
{
    // A camera dragged in a floor plan opens its view from the sheet the
    // plan window shows, standing at the press and looking toward the
    // release.
    setCameraViewOpener([](const CameraViewRequest& request) {
        // A request without a view or a plan is refused. Otherwise the answer tells whether
        // openCameraView gave back a view.
        if (request.view == nullptr || request.plan == nullptr) {
            return false;
        }
        CameraViewPlacement placement;
        placement.eyeX = request.position.x;
        placement.eyeY = request.position.y;
        placement.direction = request.direction;
        return request.plan->openCameraView(request.view, gFrameWindow, placement, request.viewType,
                                            request.technique, 0, false, request.wholeHouse, nullptr,
                                            nullptr) != nullptr;
    });
}

void frameWindow::installChildServices()
{
    // The callbacks capture nothing and look the frame up when they run. Without a frame,
    // closeViewGuarded answers true, so a child can still close.
    ChildFrameServices& services = getChildFrameServices();
    services.closeViewGuarded = [](TovelView& view) {
        return gFrameWindow == nullptr || gFrameWindow->closeViewGuarded(&view);
    };
    services.onLastChildClosed = [] {
        if (gFrameWindow != nullptr) {
            gFrameWindow->showActiveChildTitle();
        }
        // With no child left, the bar and the accelerators go back to those of the empty frame.
        // The accelerators come from the application object and are skipped without one.
        if (gFrameWindow != nullptr && gMenuMgr != nullptr) {
            gFrameWindow->setMenuBar(gMenuMgr->getMenuBar(kMenuInit));
            if (gApp != nullptr) {
                gFrameWindow->setAcceleratorTable(gApp->getAcceleratorTables().getTable("Startup"));
            }
        }
    };
    services.setMenuBarKind = [](int kind) {
        if (gFrameWindow != nullptr && gMenuMgr != nullptr) {
            gFrameWindow->setMenuBar(gMenuMgr->getMenuBar(kind));
        }
    };
    services.installAccelerators = [](const std::string& windowName) {
        if (gFrameWindow != nullptr && gApp != nullptr) {
            gFrameWindow->setAcceleratorTable(gApp->getAcceleratorTables().getTable(windowName));
        }
    };
    services.noteInput = [] {
        if (gFrameWindow != nullptr) {
            gFrameWindow->noteUserInput();
        }
    };
    services.enableWindowNavigation = [](bool enable) {
        // The menu is null while it is outside the bar, so its items are switched while the user
        // can reach them.
        if (gFrameWindow != nullptr && gFrameWindow->getWindowMenu() != nullptr) {
            for (int32_t id : {kCommandNextWindow, kCommandPreviousWindow}) {
                if (wxMenuItem* item = gFrameWindow->getWindowMenu()->FindItem(id)) {
                    item->Enable(enable);
                }
            }
        }
    };
    services.isFrameCommand = [](int id) { return gFrameWindow != nullptr && gFrameWindow->isFrameCommand(id); };
    // A saved plan goes to the front of the File menu's recent files.
    setRecentFileHook([](const std::string& path) {
        if (gMenuMgr != nullptr) {
            gMenuMgr->addRecentFile(path, true);
        }
    });
}

frameWindow* createMainFrame(const std::string& title)
{
    auto* frame = new frameWindow();
    // Deleting the frame runs its destructor, which clears gFrameWindow again, so a failed start
    // leaves no pointer to it there.
    if (!frame->createWindow(wxString::FromUTF8(title))) {
        delete frame;
        return nullptr;
    }
    const bool maximized =
        WindowPlacementRecord::fromBytes(getPrefMgr().getRecord(kPrefWindowPlacement)).value(5) != 0;
    frame->showWithoutWaitingForDecorations();
    if (maximized) {
        frame->Maximize(true);
    }
    // The toolkit sends no move when the frame is shown where it was made:
    // the check of the first move is made now.
    frame->checkPlacementOnce();
    return frame;
}

frameWindow::~frameWindow()
{
    // Views still open must close before gFrameWindow and the child callbacks are cleared below.
    // Without a frame the callback would answer true without running closeView and its questions.
    if (!mClosing) {
        closeAllViews();
    }
    // This does nothing when onClose has already ended the mode.
    mMessageMode.reset();
    // A hold still in force is given back here, or it would outlast the frame.
    if (mScreenSaverHeld) {
        holdScreenSaver(false);
    }
    // A later frame may have taken the pointer over; its callbacks and recent file hook must then
    // stay in place.
    if (gFrameWindow == this) {
        gFrameWindow = nullptr;
        getChildFrameServices() = ChildFrameServices();
        setRecentFileHook({});
    }
    if (mFrameLayout) {
        // The manager has hooked itself into the frame's event handling and must be unhooked while
        // the frame still exists.
        mFrameLayout->UnInit();
        mFrameLayout.reset();
    }
    if (wxMenuBar* bar = GetMenuBar()) {
        // A menu bar owns the menus in it. The Window menu has to leave the bar before it is
        // deleted below, or it would be freed twice.
        if (mWindowMenuInBar) {
            const int at = bar->FindMenu(wxString::FromUTF8(loadResourceString(kWindowMenuTitle)));
            if (at != wxNOT_FOUND) {
                bar->Remove(static_cast<size_t>(at));
            }
            mWindowMenuInBar = false;
        }
        // The bars belong to the menu manager while it lives.
        if (gMenuMgr != nullptr && dynamic_cast<wxMenuBarWrapper*>(bar) != nullptr) {
            wxFrame::SetMenuBar(nullptr);
        }
    }
    delete mWindowMenu;
    mWindowMenu = nullptr;
}

wxMDIClientWindow* frameWindow::OnCreateClient()
{
    return new clientWindow();
}

std::vector<wxMDIChildFrame*> frameWindow::getChildFrames() const
{
    std::vector<wxMDIChildFrame*> children;
    if (GetClientWindow() != nullptr) {
        for (wxWindow* window : GetClientWindow()->GetChildren()) {
            // A closed child stays in the client's list until the toolkit deletes it, so one
            // already on its way out is left out.
            if (auto* child = dynamic_cast<wxMDIChildFrame*>(window); child != nullptr && !child->IsBeingDeleted()) {
                children.push_back(child);
            }
        }
    }
    return children;
}

wxStatusBar* frameWindow::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name)
{
    (void)number;
    wxStatusBar* bar = makeFrameStatusBar(this, id, style, name);
    // Switched off, the bar keeps a single field and stays hidden.
    const std::vector<int> widths = statusBar::fieldWidths();
    if (widths.empty()) {
        bar->SetFieldsCount(1);
        bar->Hide();
    } else {
        bar->SetFieldsCount(static_cast<int>(widths.size()), widths.data());
    }
    return bar;
}

void frameWindow::createDockingLayout()
{
    mFrameLayout = std::make_unique<BarDragLayout>(
        this, wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_ALLOW_ACTIVE_PANE | wxAUI_MGR_LIVE_RESIZE | wxAUI_MGR_HINT_FADE |
                  wxAUI_MGR_TRANSPARENT_HINT);
    if (wxMDIClientWindowBase* client = GetClientWindow()) {
        // The client is the centre pane, which takes the room the docked bars leave around it.
        mFrameLayout->AddPane(client, wxAuiPaneInfo().Name("client").CenterPane().PaneBorder(false));
    }
    mFrameLayout->Update();
}

frameWindow::clientWindow* frameWindow::getClientWindow() const
{
    auto* client = dynamic_cast<clientWindow*>(static_cast<wxWindow*>(GetClientWindow()));
    if (client == nullptr) {
        failedCheck(__LINE__, "clientWind != NULL");
    }
    return client;
}

wxMenuBarWrapper* frameWindow::getMenuBarWrapper() const
{
    return dynamic_cast<wxMenuBarWrapper*>(GetMenuBar());
}

wxStatusBar* frameWindow::getStatusBar() const
{
    wxStatusBar* bar = GetStatusBar();
    if (bar == nullptr) {
        failedCheck(__LINE__, "statusWind != NULL");
    }
    return bar;
}

wxAuiManager* frameWindow::getFrameLayout() const
{
    // A missing layout is reported, and null still goes back to the caller. The methods of
    // dockWindow test for it.
    if (!mFrameLayout) {
        failedCheck(__LINE__, "mFrameLayout != NULL");
    }
    return mFrameLayout.get();
}

void frameWindow::refreshDockingLayout()
{
    if (mFrameLayout) {
        mFrameLayout->Update();
        Refresh();
    }
}

wxMenu* frameWindow::getWindowMenu() const
{
    // A menu that is built but not in the bar is kept from callers, so they see it just while
    // children are open.
    return mWindowMenuInBar ? mWindowMenu : nullptr;
}

void frameWindow::setAcceleratorTable(const AcceleratorTable& table)
{
    // Windows that share a table would otherwise install equal entries again each time one of them
    // asks for its table.
    if (getAcceleratorTable().getEntries() == table.getEntries()) {
        return;
    }
    coreWindow::setAcceleratorTable(table);
}

// --- Menus ---------------------------------------------------------------------------

void frameWindow::setMenuBar(wxMenuBar* bar)
{
    if (!mMenuUpdatesEnabled) {
        return;
    }
    // Asking for the bar already shown rebuilds nothing; the active child just refreshes the state
    // of its commands.
    if (bar != nullptr && bar == GetMenuBar()) {
        if (mdiWindow* child = getActiveMDIWindow()) {
            child->refreshCommandState();
        }
        return;
    }
    if (bar == nullptr) {
        failedCheck(__LINE__, "_menuBar != NULL");
        return;
    }
    const wxString windowTitle = wxString::FromUTF8(loadResourceString(kWindowMenuTitle));
    // The frame adds its own Window menu, so one that comes with the bar under the same title
    // would show twice. It is deleted and reported.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (bar->GetMenuLabel(i) == windowTitle) {
            delete bar->Remove(i);
            failedCheck(__LINE__, "windowMenu == NULL");
            break;
        }
    }
    // Take the Window menu out of the bar that goes.
    if (wxMenuBar* old = GetMenuBar(); old != nullptr && mWindowMenuInBar) {
        // The menu is found by its pointer, not its title. Removing it hands ownership back to the
        // frame, which must happen before the delete below.
        for (size_t i = 0; i < old->GetMenuCount(); ++i) {
            if (old->GetMenu(i) == mWindowMenu) {
                old->Remove(i);
                break;
            }
        }
    }
    // With the flag cleared, refreshWindowMenu puts the new menu into the new bar if children are
    // open.
    mWindowMenuInBar = false;
    delete mWindowMenu;
    mWindowMenu = nullptr;
    // The previous bar belongs to the menu manager; it is only detached.
    wxFrame::SetMenuBar(nullptr);
    wxFrame::SetMenuBar(bar);

    mWindowMenu = new wxMenuWrapper();
    // Without the menu manager the menu starts empty and holds just the window list.
    if (gMenuMgr != nullptr) {
        gMenuMgr->appendCommandCheckItem(mWindowMenu, 401);
        for (int32_t id : {590, 403, 402, 20136, 404}) {
            gMenuMgr->appendCommandItem(mWindowMenu, id);
        }
        gMenuMgr->appendCommandCheckItem(mWindowMenu, 20043);
        mWindowMenu->AppendSeparator();
        for (int32_t id : {4002, 4001, 4005, 4003, 4004, 4006}) {
            gMenuMgr->appendCommandItem(mWindowMenu, id);
        }
        // Cascading, tiling and arranging have no meaning for tabbed windows.
        for (int32_t id : {4001, 4002, 4003, 4005}) {
            if (wxMenuItem* item = mWindowMenu->FindItem(id)) {
                item->Enable(false);
            }
        }
    }
    // This must follow SetMenuBar, because it inserts the menu into whichever bar the frame has at
    // that moment.
    refreshWindowMenu();
    if (mdiWindow* child = getActiveMDIWindow()) {
        child->refreshCommandState();
    }
    if (gMenuMgr != nullptr) {
        gMenuMgr->rebuildRecentFiles();
    }
}

void frameWindow::refreshWindowMenu()
{
    wxMenuBar* bar = GetMenuBar();
    if (bar == nullptr || mWindowMenu == nullptr) {
        return;
    }
    // Destroying an item moves the later ones down, so the index goes forward just when an item
    // stays.
    for (size_t i = 0; i < mWindowMenu->GetMenuItemCount();) {
        wxMenuItem* item = mWindowMenu->FindItemByPosition(i);
        if (item->GetId() >= kFirstWindowListCommand && item->GetId() <= kLastWindowListCommand) {
            mWindowMenu->Destroy(item);
        } else {
            ++i;
        }
    }
    const size_t count = mWindowMenu->GetMenuItemCount();
    // The separator in front of the old list has no id in the list's range, so it is recognised by
    // its place: last, right after kCommandPreviousWindow. Left in, a further one would be added
    // at each refresh.
    if (count > 0 && mWindowMenu->FindItemByPosition(count - 1)->IsSeparator() &&
        mWindowMenu->FindItemByPosition(count - 1)->GetId() == wxID_SEPARATOR && count > 1 &&
        mWindowMenu->FindItemByPosition(count - 2)->GetId() == kCommandPreviousWindow) {
        mWindowMenu->Destroy(mWindowMenu->FindItemByPosition(count - 1));
    }
    // The children and the active one are remembered as listed, so that onIdle can tell when the
    // menu is out of date.
    mListedChildren = getChildFrames();
    mListedActive = GetActiveChild();
    const size_t pages = mListedChildren.size();
    if (pages > 0) {
        mWindowMenu->AppendSeparator();
        // The ids run from kFirstWindowListCommand to kLastWindowListCommand; children beyond that
        // range get no entry. The first child has page 0 and the label "&1" with its title.
        for (size_t page = 0; page < pages && page <= static_cast<size_t>(kLastWindowListCommand - kFirstWindowListCommand);
             ++page) {
            const int id = kFirstWindowListCommand + static_cast<int>(page);
            const wxString label =
                wxString::Format("&%d %s", static_cast<int>(page + 1), mListedChildren[page]->GetTitle());
            mWindowMenu->AppendCheckItem(id, label)->Check(mListedChildren[page] == mListedActive);
        }
    }
    // The Window menu shows while children are open, before the last menu.
    if (pages > 0 && !mWindowMenuInBar) {
        // In a bar of five menus the position is 4, so the former last menu moves to 5 and stays
        // last. An empty bar takes the menu at 0.
        const size_t at = bar->GetMenuCount() > 0 ? bar->GetMenuCount() - 1 : 0;
        bar->Insert(at, mWindowMenu, wxString::FromUTF8(loadResourceString(kWindowMenuTitle)));
        mWindowMenuInBar = true;
    } else if (pages == 0 && mWindowMenuInBar) {
        // The menu leaves the bar but is not deleted: the same object goes back in when a child
        // opens again.
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
            if (bar->GetMenu(i) == mWindowMenu) {
                bar->Remove(i);
                break;
            }
        }
        mWindowMenuInBar = false;
    }
}

void frameWindow::syncMenuCheck(int32_t commandId)
{
    // Marks are set on the program's own kind of bar; with any other bar, or none, there is
    // nothing to do.
    if (getMenuBarWrapper() != nullptr && gMenuMgr != nullptr) {
        gMenuMgr->checkCommand(GetMenuBar(), commandId, ToolbarMgr::getInstance().isButtonPressed(commandId));
    }
}

mdiWindow* frameWindow::getActiveMDIWindow() const
{
    return getActiveChildWindow();
}

void frameWindow::markChildrenMoved()
{
    for (mdiWindow* child : getChildWindows()) {
        child->markCacheStale();
    }
}

bool frameWindow::isFrameCommand(int32_t id) const
{
    if (id == kCommandAbout || hasCommandHandler(id) || (id >= 2000 && id <= 2049)) {
        return true;
    }
    static const std::set<int32_t> switchCommands = {
        kCommandNewPlan, kCommandOpenPlan, kCommandExit, kCommandNewPlanInternal, kCommandHandOver, 349, 350, 415, 764,
        801, 802, 803, 805, 806, 808, kCommandUsersGuide, kCommandReferenceManual, 20024, 20106, 20135, 23439, 23450,
        kCommandPastedFileName, kCommandLibraryBrowser, kCommandLibrarySearch};
    return switchCommands.count(id) != 0;
}

void frameWindow::endDeleteObjectsMode()
{
    // The dialog's end brings the mode back.
    if (deleteItemsDlg* dialog = deleteItemsDlg::getOpen()) {
        dialog->close();
        return;
    }
    // Zero means that no mode is remembered. The value is cleared after use, so a second call
    // presses nothing.
    if (gDeleteObjectsReturnMode != 0) {
        ToolbarMgr::getInstance().pressModeButton(gDeleteObjectsReturnMode);
        gDeleteObjectsReturnMode = 0;
    }
}

void frameWindow::deleteObjectsClick(TovelView& view, int32_t x, int32_t y)
{
    if (view.getViewType() != 1) {
        return;
    }
    // The front view's mode decides, even when the click fell in another view; the clicked view's
    // mode serves when there is no front view.
    const TovelView* front = getFrontView();
    const int32_t mode = front != nullptr ? front->getEditMode() : view.getEditMode();
    const Location2 point = view.getTransform().deviceToPlan(Location2(x, y));
    plan* floorPlan = view.getPlanPtr();
    if (floorPlan == nullptr) {
        getMessagingSystem().assertionFailed("FrameWind", __LINE__, -1, "pPtr != NULL");
        return;
    }
    deleteItemsDlg* dialog = deleteItemsDlg::getOpen();
    if (mode == kCommandDeleteObjects) {
        // Delete Objects takes its scope and kinds from its dialog; without
        // it a click deletes nothing. The kinds inside a single room are
        // not deleted by a click: the room only tells whether one is there.
        if (dialog == nullptr) {
            return;
        }
        if (dialog->getScope() == deleteItemsDlg::kSingleRoom) {
            // The rooms are rebuilt first, so that the search for the point uses the plan as it is
            // now. A negative index means that the point is in no room.
            floorPlan->rebuildRooms(kVersionNewest);
            if (floorPlan->findRoomAt(point) < 0) {
                getMessagingSystem().report("FrameWind", __LINE__, kError, 272030011, nullptr, {});
            }
            return;
        }
        dialog->deleteOn(&view);
        return;
    }
    if (dialog != nullptr && !(mode >= 602 && mode <= 629)) {
        getMessagingSystem().report("FrameWind", __LINE__, kError, 272030012, nullptr, {});
    }
    if (mode >= 602 && mode <= 629) {
        floorPlan->rebuildRooms(kVersionNewest);
        if (floorPlan->findRoomAt(point) < 0) {
            getMessagingSystem().report("FrameWind", __LINE__, kError, 272030011, nullptr, {});
        }
    }
    // Clicks outside Delete Objects mode get here whatever was reported above. An open dialog is
    // closed, or else the remembered mode button is pressed.
    endDeleteObjectsMode();
}

// --- Routing -------------------------------------------------------------------------

bool frameWindow::TryBefore(wxEvent& event)
{
    // A menu event met for the first time is routed. While it is being dispatched the same object
    // can come back here, and its address shows that it must go to the frame's own table instead
    // of round again. Another command sent from within a handler has a different address and is
    // routed in full.
    if (event.GetEventType() == wxEVT_MENU && mRoutedEvent != &event) {
        return routeCommand(static_cast<wxCommandEvent&>(event));
    }
    if (event.GetEventType() == wxEVT_MENU) {
        // The frame's own table, without the toolkit's child-first routing.
        return wxFrame::TryBefore(event);
    }
    return wxMDIParentFrame::TryBefore(event);
}

bool frameWindow::routeCommand(wxCommandEvent& event)
{
    // The id is cut to a signed 16-bit value: 23501 stays 23501, while 40000 becomes -25536. The
    // event itself keeps its full id, which routeToWindowList reads.
    const int32_t id = static_cast<int16_t>(event.GetId());
    noteUserInput();
    // An Undo or Redo chosen before this command runs first: the toolkit
    // may bring a command in before the posted request, and a Save would
    // then write the plan as it was before the Undo.
    if (mRoutedEvent == nullptr && isUndoRedoPosted()) {
        processPostedUndoRedo();
    }
    // What a command reported shows when the outermost command is done,
    // not at the next one (after start-up, whose messages wait for its end).
    struct RoutedScope {
        // The first member refers to mRoutedEvent itself and the second keeps the value it had, so
        // the outer event is put back at the end, also when a handler throws. The scope must be
        // set up before mRoutedEvent is changed below.
        const wxEvent*& slot;
        const wxEvent* was;
        bool startingUp;
        ~RoutedScope()
        {
            slot = was;
            if (was == nullptr && !startingUp) {
                getMessagingSystem().flushDeferredMessages();
            }
        }
    } scope{mRoutedEvent, mRoutedEvent, mStartingUp};
    mRoutedEvent = &event;
    const bool handled = dispatchCommand(event, id);
    // The toolkit turns a check item's mark over as the user chooses it; a
    // mode's mark shows whether its button is pressed, so that choosing the
    // mode a window is already in leaves it checked.
    if (gFrameWindow == this && ToolbarMgr::getInstance().isModeCommand(id)) {
        syncMenuCheck(id);
    }
    return handled;
}

bool frameWindow::dispatchCommand(wxCommandEvent& event, int32_t id)
{
    if (id == kCommandAbout) {
        runAboutDialog();
        return true;
    }
    if (hasCommandHandler(id)) {
        // ProcessEventLocally calls TryBefore again with this event, which mRoutedEvent lets
        // through to the event table. It does not go on to parent windows.
        return ProcessEventLocally(event);
    }
    // The event's string carries the path for commands such as kCommandHandOver, where onDropFiles
    // has put it.
    if (onCommand(id, event.GetString().utf8_string())) {
        return true;
    }
    wxMDIChildFrame* child = GetActiveChild();
    if (child == nullptr && getFrontView() != nullptr && getFrontView()->getMdiWindow() != nullptr) {
        // Right after a window replaced another the toolkit has no current
        // page yet: the program's front window is the one the user sees.
        child = getFrontView()->getMdiWindow()->getNativeFrame();
    }
    if (child != nullptr) {
        // An event the child leaves unhandled climbs to its parents and can arrive back at this
        // frame; TryBefore then recognises it and does not route it again.
        if (child->GetEventHandler()->ProcessEvent(event)) {
            return true;
        }
    }
    if (routeToWindowList(event)) {
        return true;
    }
    return ProcessEventLocally(event);
}

bool frameWindow::routeToWindowList(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (GetClientWindow() == nullptr) {
        return false;
    }
    if (id == kCommandNextWindow || id == kCommandPreviousWindow) {
        if (id == kCommandNextWindow) {
            ActivateNext();
        } else {
            ActivatePrevious();
        }
        return true;
    }
    if (id < kFirstWindowListCommand || id > kLastWindowListCommand) {
        return false;
    }
    // The id gives the place in the list: kFirstWindowListCommand + 2 is the third child. This
    // relies on getChildFrames giving the order in which refreshWindowMenu numbered the entries.
    const size_t page = static_cast<size_t>(id - kFirstWindowListCommand);
    const std::vector<wxMDIChildFrame*> children = getChildFrames();
    // An entry whose child is gone does nothing, but the command still counts as handled.
    if (page < children.size()) {
        GetClientWindow()->Freeze();
        children[page]->Activate();
        GetClientWindow()->Thaw();
        Update();
        // Choosing a check item turns its mark over, so the list is rebuilt at once and the mark
        // stands at the child now active.
        refreshWindowMenu();
    }
    return true;
}

bool frameWindow::onCommand(int32_t id, const std::string& text)
{
    // A command ends a pending Delete Objects mode before it runs itself, so it starts from the
    // mode used before. The ids excluded here leave the mode as it is.
    if (!(id >= 801 && id <= 806) && id != 20135 && id != kCommandDeleteObjects && gDeleteObjectsReturnMode != 0) {
        endDeleteObjectsMode();
    }
    if (isToolbarSetCommand(id) || id == kCommandToggleToolbars) {
        // A toolbar set chosen, or the toolbars on or off: the toolbar
        // manager does it, whether or not a window is open.
        return runToolbarCommand(id);
    }
    // The answer true means that the command was taken, not that it succeeded: a cancelled dialog
    // also gives true, which keeps the command from being offered to the child windows.
    switch (id) {
    case kCommandNewPlan: newPlanFromTemplate({}); return true;
    case kCommandOpenPlan: openFileDialog(); return true;
    // Unforced closing goes through onClose, where a view that refuses to close can still keep the
    // program open.
    case kCommandExit: Close(false); return true;
    case kCommandNewPlanInternal: newPlan(kCommandNewPlanInternal); return true;
    case kCommandHandOver: openPassedFile(text); return true;
    case 349:
        openMakerPage("/support/pdfreader");
        return true;
    case 350:
        openMakerPage("/support/pdfprinterdriver");
        return true;
    case 764: {
        openMakerPage(formatMessageText(loadResourceString(2768), {makeAppName(false), getFullVersion()}));
        return true;
    }
    case kCommandHelpContents: HelpManager::handleCommand(kCommandHelpContents, 0); return true;
    case 802:
        // Without news from the server, the page for an up-to-date program.
        if (gApp == nullptr || !gApp->openUpdateUrl(false)) {
            openStringPage(2769);
        }
        return true;
    case kCommandContextHelp: HelpManager::handleCommand(kCommandContextHelp, -1); return true;
    case 805:
        openStringPage(2766);
        return true;
    case 806:
        openStringPage(2738);
        return true;
    case 808:
        openStringPage(2767);
        return true;
    case kCommandUsersGuide:
    case kCommandReferenceManual: openManual(id); return true;
    case 20024:
        openStringPage(2908);
        return true;
    case 20106:
        if (gApp != nullptr) {
            gApp->openUpdateUrl(true);
        }
        return true;
    case 20135: return true; // status refresh: the plan windows show their own
    case 23439:
        openStringPage(2795);
        return true;
    case kCommandLibraryBrowser: libraryManager::getInstance().showLibraryBrowserFirstPage(); return true;
    case 414: runLegacyLibraryConversion(); return true;
    case 103:
    case 679:
    case 707:
    case 708: {
        // The library commands of the menu work through the docked browser's
        // tree, which shows what they change.
        libraryManager::getInstance().showLibraryBrowserFirstPage();
        // The tree is asked for after the browser has been shown. Without one the command ends
        // here and still counts as handled.
        LibraryTreeControl* tree = libraryManager::getInstance().getLibraryTree();
        if (tree == nullptr) {
            return true;
        }
        switch (id) {
        case 103: tree->importLibraries(); break;
        case 679: tree->exportLibrary(LibraryDatabaseManager::getExportLibraryPath()); break;
        case 707: tree->emptyImportLibrary(); break;
        default: tree->emptyExportLibrary(); break;
        }
        return true;
    }
    case kCommandLibrarySearch:
        libraryManager::getInstance().showLibraryBrowserFirstPage();
        libraryManager::getInstance().openSearchFromBrowser(false);
        return true;
    case 23450:
        openMakerPage("/useraccess/content.html");
        return true;
    case kCommandPastedFileName:
        // An empty path is an error of the sender here and throws, whereas kCommandHandOver passes
        // its text on as it is.
        if (text.empty()) {
            throw VixException("FrameWind", __LINE__, 272000004, "lParam");
        }
        openPassedFile(text);
        return true;
    default: return false;
    }
}

void frameWindow::openManual(int32_t command)
{
    std::string path;
    if (command == kCommandUsersGuide) {
        path = getProgramFolder() + "Manual/Users Guide.pdf";
    } else if (command == kCommandReferenceManual) {
        path = getProgramFolder() + "Manual/Reference Manual.pdf";
    } else {
        reportInternalError("FrameWind", __LINE__, kUnknownManualTrace);
        return;
    }
    // A manual that is not installed fails here as well, since openDocumentForUser accepts a PDF
    // just when the file exists. The message names the path that was tried.
    if (!openDocumentForUser(path)) {
        getMessagingSystem().report("FrameWind", __LINE__, kError, kManualFailed, nullptr, {}, {path});
    }
}

// --- Event handlers ------------------------------------------------------------------

void frameWindow::onSize(wxSizeEvent& event)
{
    event.Skip();
    // Sizes that arrive before the frame is shown belong to its creation and must not replace the
    // stored placement.
    if (!IsShown()) {
        return;
    }
    saveFramePlacement(GetRect());
    if (mdiWindow* child = getActiveMDIWindow()) {
        child->onFrameSize();
    }
}

void frameWindow::onMove(wxMoveEvent& event)
{
    event.Skip();
    // The place of a maximised or minimised frame is not the one to return to, so such a move
    // stores nothing.
    if (IsMaximized() || IsIconized()) {
        return;
    }
    // The check comes before the save because it may move the frame, and the stored rectangle
    // should be the corrected one.
    checkPlacementOnce();
    saveFramePlacement(GetRect());
    if (mdiWindow* child = getActiveMDIWindow()) {
        child->onFrameMove();
    }
}

void frameWindow::checkPlacementOnce()
{
    // The mark is set before the window is moved, since that move can raise onMove, which calls
    // this again. A maximised or minimised frame keeps its single check for a later move.
    if (mPlacementChecked == 0 && !IsMaximized() && !IsIconized()) {
        mPlacementChecked = 1;
        ensureWindowOnMonitor(this);
    }
}

void frameWindow::onActivate(wxActivateEvent& event)
{
    event.Skip();
    // Leaving the program ends the running gestures; the frame's own context
    // menus take its activation without the program being left.
    if (event.GetActive() || getPrefMgr().getInt(205) != 0 || isContextMenuShowing()) {
        return;
    }
    // The frame also loses the activation to the program's own windows (a
    // tool window such as Delete Objects takes it as it shows): the program is
    // only left when, once the activation has moved, none of its other
    // top-level windows holds it.
    CallAfter([this] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* topLevel = dynamic_cast<wxTopLevelWindow*>(window);
            if (topLevel != nullptr && topLevel != this && topLevel->IsShown() && topLevel->IsActive()) {
                return;
            }
        }
        for (mdiWindow* child : getChildWindows()) {
            if (auto* planWindow = dynamic_cast<basePlanWindow*>(child)) {
                planWindow->cancelDrag(false);
            }
        }
    });
}

void frameWindow::onIdle(wxIdleEvent& event)
{
    event.Skip();
    // An undo or redo asked for while the message was on its way runs here.
    processPostedUndoRedo();
    // Idle events come often, so the menu is rebuilt just when the children or the active one
    // differ from what was listed last.
    if (getChildFrames() != mListedChildren || GetActiveChild() != mListedActive) {
        refreshWindowMenu();
    }
    // The screen saver runs unless a view's window needs the screen.
    const bool refuse = refusesScreenSaver();
    // The hold is called when the answer changes and not on each idle event, so holds and releases
    // alternate.
    if (refuse != mScreenSaverHeld) {
        mScreenSaverHeld = refuse;
        holdScreenSaver(refuse);
    }
}

bool frameWindow::refusesScreenSaver() const
{
    for (const mdiWindow* child : getChildWindows()) {
        // One open view whose window blocks the screen saver is enough; a child without a view, or
        // with one that is not open, does not count.
        if (child->getViewPtr() != nullptr && child->getViewPtr()->isOpen() && child->blocksScreenSaver()) {
            return true;
        }
    }
    return false;
}

void frameWindow::onMenuHighlight(wxMenuEvent& event)
{
    const int id = event.GetMenuId();
    std::string prompt;
    // Entries without a positive id have no prompt, and the status text then stays as it was.
    if (id > 0 && loadCommandPrompt(id, prompt)) {
        setMainStatusText(prompt);
    }
    if (!IsIconized()) {
        HelpManager::setMenuHelpContext(id > 0 ? id : 0);
    }
}

void frameWindow::onCloseAll(wxCommandEvent&)
{
    closeAllViews();
}

void frameWindow::onCustomizePaper(wxCommandEvent&)
{
    // The command has to work with no plan open, so the dialog gets a fresh view that lives as
    // long as this call.
    TovelView view;
    runCustomizePaperDialog(view);
}

void frameWindow::onRecentFile(wxCommandEvent& event)
{
    openRecentFile(event.GetId());
    getMessagingSystem().flushDeferredMessages();
}

void frameWindow::onMenuOpen(wxMenuEvent& event)
{
    // Another program may have put something on the clipboard since the
    // last copy: Cut, Copy and Paste are brought up to date as a menu opens.
    wxCommandEvent update(wxEVT_MENU, kCommandUpdateEditCommands);
    onUpdateEditCommands(update);
    event.Skip();
}

void frameWindow::onUpdateEditCommands(wxCommandEvent&)
{
    // Only a plan window's Cut, Copy and Paste follow the copy manager; the
    // materials list copies its own cells.
    TovelView* front = getFrontView();
    basePlanWindow* window = front != nullptr ? front->getWindow() : nullptr;
    EditInfo* info = window != nullptr ? window->getEditInfo() : nullptr;
    // A null at any step above ends here with no info, and the menu items keep the state they had.
    if (gMenuMgr == nullptr || info == nullptr) {
        return;
    }
    wxMenuBar* bar = GetMenuBar();
    const bool copyable = CopyManager::canCopy(info->getEdit());
    gMenuMgr->enableCommand(bar, 20194, copyable);
    gMenuMgr->enableCommand(bar, 20195, copyable);
    const bool pasteable = CopyManager::getInstance().canPaste();
    gMenuMgr->enableCommand(bar, kCommandPasteMode, pasteable);
    gMenuMgr->enableCommand(bar, 20199, pasteable);
    gMenuMgr->enableCommand(bar, 20200, pasteable);
}

void frameWindow::onStartupOptions(wxCommandEvent& event)
{
    ++gStartupOptionsRuns;
    // Both start-up commands share this handler, and the flag tells showStartupOptions which one
    // was chosen.
    showStartupOptions(event.GetId() == kCommandStartupOptions);
}

void frameWindow::onHelpVideo(wxCommandEvent&)
{
    openMakerPage(formatMessageText(loadResourceString(2073), {makeAppName(false), getFullVersion()}));
}

void frameWindow::onResetMessageBoxes(wxCommandEvent&)
{
    getMessagingSystem().clearRememberedAnswers();
}

void frameWindow::onTemplateDecks(wxCommandEvent&)
{
    newPlanFromTemplate(loadResourceString(10440));
}

void frameWindow::onClose(wxCloseEvent& event)
{
    // The state is read before the views close, so nothing that happens while closing can alter
    // it. Asking exists first avoids calling getInstance when there is no library manager.
    const bool browserShown = libraryManager::exists() && libraryManager::getInstance().isLibraryBrowserShown();
    // A view that refuses stops the close when the event allows a veto. A forced close goes on
    // regardless.
    if (!closeAllViews() && event.CanVeto()) {
        event.Veto();
        return;
    }
    mMessageMode.reset();
    libraryManager::setAttribute(libraryManager::kBrowserOpen, browserShown);
    // The preferences are saved after the views have closed and the browser's state is set, so the
    // saved values include both.
    if (gApp != nullptr) {
        gApp->savePreferences();
    } else {
        getPrefMgr().saveAll();
    }
    DragAcceptFiles(false);
    // The toolkit deletes a top-level window later, once pending events are done. The destructor
    // then finds mClosing set and does not close the views a second time.
    Destroy();
}

// --- Views ---------------------------------------------------------------------------

bool frameWindow::closeAllViews()
{
    mClosing = true;
    // The first pass closes views of type 1, the floor plans, because closeView closes a
    // document's other views along with its last floor plan. The two later passes take whatever is
    // left. Slots are read afresh each time, since closing one window can empty others.
    for (int pass = 0; pass < 3; ++pass) {
        for (int index = 0; index < kMaxViews; ++index) {
            TovelView* view = getViewSlot(index);
            if (view == nullptr) {
                continue;
            }
            mdiWindow* window = view->getMdiWindow();
            if (window == nullptr) {
                continue;
            }
            if (pass == 0 && view->getViewType() != 1) {
                continue;
            }
            // The first refusal ends the whole run; windows closed before it stay closed.
            if (!window->closeWindow()) {
                return false;
            }
        }
    }
    return true;
}

bool frameWindow::closeViewGuarded(TovelView* view)
{
    // The earlier value is put back at the end, also after an exception. Inside closeAllViews that
    // value is true, so closing one view does not end the closing state of the whole run.
    const bool was = mClosing;
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{mClosing, was};
    mClosing = true;
    return closeView(view);
}

void frameWindow::noteUserInput()
{
    mLastInputTime = host::getTickCount();
    // The undo delay counts from the same input.
    ::noteUserInput();
}

void frameWindow::onUndoRedoMessage(wxCommandEvent&)
{
    processPostedUndoRedo();
}

void frameWindow::finishStartup()
{
    // From here on routeCommand shows messages itself as each outermost command ends; the flush
    // below brings up those held back during start-up.
    mStartingUp = false;
    getMessagingSystem().flushDeferredMessages();
    if (mdiWindow* child = getActiveMDIWindow()) {
        child->refreshCommandState();
    }
}
