#include "app/applicationManager.h"
#include "app/TestCommandChannel.h"
#include "app/ToolbarWindows.h"
#include "document/Document.h"
#include "dialogwidgets/FontFaceComboCtrl.h"
#include "text/ui/ReplaceFontDialog.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/cmdline.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/snglinst.h>
#include <wx/sysopt.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/utils.h>

#include "host/HandOverSocket.h"
#include "shell/AppPaths.h"
#include "shell/AppServices.h"
#include "app/DialogState.h"
#include "app/HelpManager.h"
#include "app/MenuBarWrapper.h"
#include "app/MenuMgr.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/ProgramVersion.h"
#include "shell/StringTable.h"
#include "shell/ToolbarMgr.h"
#include "app/UserHotkeysIO.h"
#include "app/frameWindow.h"
#include "cad/CachedCadObjects.h"
#include "dialogs/MessageBoxes.h"
#include "dwg/DwgExportTables.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyManager.h"
#include "edit/ui/PasteDestinationDialog.h"
#include "edit/ui/SystemClipboard.h"
#include "edit/WaitCursorManager.h"
#include "error/MessageCatalog.h"
#include "error/MessageKind.h"
#include "error/MessageLog.h"
#include "host/DebugOutput.h"
#include "error/MiniDump.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Angles.h"
#include "foundation/Clr2Matl.h"
#include "foundation/CommandData.h"
#include "foundation/FileUtils.h"
#include "foundation/Timers.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "images/ui/ButtonBitmaps.h"
#include "images/PaperSizeTable.h"
#include "library/libraryManager.h"
#include "materials/MatMgr.h"
#include "platform/FramingBlockTable.h"
#include "view3d/OpenGLInfo.h"

applicationManager* gApp = nullptr;
int16_t gCurrentDialogId = 0;
wxWindow* gTextEntryWindow = nullptr;

namespace {

// The Ctrl key is held, as the key handling last saw it.
bool gCtrlHeld = false;

void logLine(const std::string& text)
{
    getMessageLog().appendText(text);
}

std::string now()
{
    return formatDateTime(static_cast<int64_t>(std::time(nullptr)));
}

// A version text "major.minor..." as two numbers; missing parts are 0.
struct glVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    explicit glVersion(const std::string& text)
    {
        std::istringstream in(text);
        in >> major;
        if (in.get() != std::char_traits<char>::eof()) {
            in >> minor;
        }
    }
};

// Reports the exception being handled: out of memory beeps and aborts, the
// program's own exception reports itself, anything else is a failed check.
void reportCurrentException()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        wxBell();
        // What the stack held is free again: the changed plans get their
        // recovery copies if that is still possible.
        MessagingSystem::runBeforeEndingHook();
        std::abort();
    } catch (const VixException& exception) {
        exception.report();
    } catch (...) {
        getMessagingSystem().assertionFailedMessage("AppMgr", __LINE__, kUnknownExceptionCode);
    }
}

} // namespace

void sendTraceOutputToLog()
{
    host::setDebugOutputSink([](const std::string& text) {
        if (host::isOutputAlreadyLogged() || text.empty()) {
            return;
        }
        // Each piece of output is an entry of the log, on a line of its own.
        getMessageLog().appendText(text.back() == '\n' ? text : text + "\n");
    });
}

void whenFrameIsActive(wxTopLevelWindow* frame, std::function<void()> action)
{
    // Long enough for a window manager on a busy machine; without one the
    // frame may never become active, and the action runs all the same.
    constexpr int kPollMs = 50;
    constexpr int kMostPolls = 60;
    if (frame == nullptr || frame->IsActive()) {
        wxTheApp->CallAfter(std::move(action));
        return;
    }
    wxWeakRef<wxTopLevelWindow> watched(frame);
    auto* timer = new wxTimer();
    auto polls = std::make_shared<int>(0);
    timer->Bind(wxEVT_TIMER, [timer, watched, polls, action = std::move(action)](wxTimerEvent&) {
        if (watched && !watched->IsActive() && ++*polls < kMostPolls) {
            return;
        }
        timer->Stop();
        // The timer goes once its own event is over.
        wxTheApp->CallAfter([timer] { delete timer; });
        if (watched) {
            action();
        }
    });
    timer->Start(kPollMs);
}

void initializeProgramEnvironment()
{
    if (getProgramFolder().empty()) {
        setProgramFolder(locateProgramDataFolder());
    }
}

FallBackFileString findUnitsFile()
{
    return FallBackFileString({getUserSettingsDataFolder(), getProgramDataFolder()}, fileString("units.dat"));
}

FallBackFileString findSheetSizesFile()
{
    return FallBackFileString({getUserSettingsDataFolder(), getProgramDataFolder()},
                              fileString("sheetSizes.sheet"));
}

void checkOpenGLDriverTexts(const std::string& vendor, const std::string& version)
{
    if (!vendor.empty() && vendor.find("Microsoft") != std::string::npos) {
        getMessagingSystem().ask("AppMgr", __LINE__, kInformation, 272032207, ButtonSet{kAnswerOK, 0, 0});
        return;
    }
    if (version.empty()) {
        return;
    }
    const glVersion found(version);
    const glVersion least("1.2");
    if (found.major < least.major || (found.major == least.major && found.minor < least.minor)) {
        getMessagingSystem().ask("AppMgr", __LINE__, kInformation, 272032208, ButtonSet{kAnswerOK, 0, 0});
    }
}

applicationManager::applicationManager()
{
    // Scroll bars keep their own room beside what they scroll. The
    // toolkit's other kind lies over the window and fades in and out after
    // every pointer move, each step of the fade painting the whole plan
    // window again for seconds.
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    SetAppName(wxString::FromUTF8(makeAppName(true)));
    mStartTick = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    gApp = this;
}

applicationManager::~applicationManager()
{
    delete gMenuMgr;
    gMenuMgr = nullptr;
    if (gApp == this) {
        gApp = nullptr;
    }
}

bool applicationManager::OnInit()
{
    logLine("Bootstrap\n");
    WaitCursorManager::getInstance().ping();
    const ScopedWaitCursorDisable waitCursorOff;

    initializeProgramEnvironment();
    sendTraceOutputToLog();
    // A failure that must end the program keeps the changed plans first.
    MessagingSystem::setBeforeEndingHook(saveRecoveryCopies);
    // Fonts a plan names that are not installed are offered for replacement.
    installReplaceFontDialog();
    logStartBanner();
    if (!wxApp::OnInit()) {
        // A start that only registers the file types has done its work: it
        // ends through the main loop with the registration's status, not as
        // a start that failed.
        return mRegisterSwitch && mQuitAtStart;
    }
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxTIFFHandler);
    wxImage::AddHandler(new wxGIFHandler);
    wxImage::AddHandler(new wxPCXHandler);
    wxImage::AddHandler(new wxPNMHandler);
    wxImage::AddHandler(new wxICOHandler);
    wxImage::AddHandler(new wxCURHandler);
    wxImage::AddHandler(new wxANIHandler);
    wxSystemOptions::SetOption("no-maskblt", 1);
    // Copies go to the desktop's clipboard from here on.
    ClipboardAccess::getInstance().setBackend(makeSystemClipboard());
    installPasteDialogs();
    wxFileSystem::AddHandler(new wxArchiveFSHandler);

    if (!startup()) {
        mQuitAtStart = true;
        return true;
    }
    logLine("Checking for updates\n");
    if (checkForUpdatesAtStartup()) {
        // The update's page is open; the program ends before any window shows.
        mQuitAtStart = true;
        return true;
    }
    initialize(0);
    if (!runStartupTasks()) {
        shutdown();
        return false;
    }
    openTestCommandChannel(gFrameWindow);
    return true;
}

bool applicationManager::startup()
{
    mProgramFolder = getProgramFolder();
    mAppId = "TOVELQUM";
    logLine("Cleaning up command line input\n");
    cleanCommandLineFile();
    if (gMenuMgr == nullptr) {
        gMenuMgr = new MenuMgr();
    }
    logLine("Loading Preferences\n");
    getPrefMgr().loadAll();
    logLine("Preferences Loaded\n");
    logLine("Checking for multiple launch\n");
    if (!skipsHandOver() && !passFileToRunningInstance()) {
        return false;
    }
    return true;
}

bool applicationManager::initialize(int /*showMode*/)
{
    logLine("Checking paths\n");
    checkPaths();
    logLine("Initializing materials manager\n");
    MatMgr::initialize();
    logLine("Initializing help\n");
    HelpManager::initialize();
    logLine("Initializing recent files\n");
    gMenuMgr->setShowIcons(getPrefMgr().getInt(145) == 1);
    gMenuMgr->loadRecentFiles();
    logLine("Loading unit conversions\n");
    readUnitsFile(findUnitsFile().findFile());
    logLine("Loading paper sizes\n");
    readSheetSizes(findSheetSizesFile().findFile());
    logLine("Creating main MDI window\n");
    mMainFrame = createMainFrame(GetAppName().utf8_string());
    if (gFrameWindow == nullptr) {
        mQuitAtStart = true;
        return false;
    }
    SetTopWindow(mMainFrame);
    logLine("Initializing system fonts\n");
    initSystemFonts();
    logLine("Initializing error reporting system\n");
    initErrorReporting();
    if (static_cast<int16_t>(checkMaterialDat()) < 0) {
        showWarningById(nullptr, 2699, 10);
        mQuitAtStart = true;
        return false;
    }
    initStandardAngles();
    configureAngleCodes(false); // no document yet: the 15-degree directions
    initCounterConstants();
    mMainFrame->SetTitle(wxString::FromUTF8(getMainWindowTitle()));
    logLine("Initializing library browser\n");
    LibraryDatabaseManager::getInstance();
    libraryManager::getInstance();
    const bool browserWasOpen = libraryManager::testAttributes(libraryManager::kBrowserOpen);
    libraryManager::setAttribute(libraryManager::kBrowserOpen, false);
    mPlanOpenFilter = getFileFilter(2390, 1);
    logLine("Initializing toolbars\n");
    ToolbarMgr::getInstance();
    ToolbarWindows::install(mMainFrame);
    logLine("Initializing commands\n");
    CommandData::initialize();
    UserHotkeysIO(false).load(mAcceleratorTables);
    logLine("Building windows\n");
    buildWindows(browserWasOpen);
    logLine("Setting up menus\n");
    gMenuMgr->applyHotKeyLabels();
    logLine("Registering file extensions\n");
    // The question about the file types (on a first start) waits until the
    // main window is on the screen and the window manager has taken it on:
    // a question shown before that is stacked beneath the main window. The
    // start-up options come after it is answered, never both at once: on a
    // busy machine the question could otherwise open inside the start-up
    // options' dialog, where the keys meant for one reach the other.
    whenFrameIsActive(mMainFrame, [this] {
        registerFileExtensions(false);
        offerStartupOptions();
    });
    mProgramFolder = getProgramFolder();
    logLine("Checking OpenGL drivers\n");
    checkOpenGLDriver();
    mMainFrame->finishStartup();
    startHandOverListener();
    if (!mCommandLineFile.empty()) {
        wxCommandEvent open(wxEVT_MENU, kCommandHandOver);
        open.SetString(wxString::FromUTF8(mCommandLineFile.str()));
        mMainFrame->GetEventHandler()->ProcessEvent(open);
    }
    logLine("Done initializing application\n");
    return true;
}

void applicationManager::buildWindows(bool createLibraryManager)
{
    logLine("\t-> main window\n");
    if (mMainFrame != nullptr && mMainFrame->GetMenuBar() == nullptr) {
        mMainFrame->setMenuBar(gMenuMgr->getMenuBar(kMenuInit));
        gMenuMgr->refreshRecentFiles();
    }
    logLine("\t-> library browser window\n");
    if (createLibraryManager) {
        libraryManager::getInstance();
    }
    logLine("\t-> accelerator table for main window\n");
    if (mMainFrame != nullptr) {
        mMainFrame->refreshDockingLayout();
        mMainFrame->setAcceleratorTable(mAcceleratorTables.getTable("Startup"));
    }
}

void applicationManager::logStartBanner()
{
    logLine(formatMessageText("=== Starting %1% %2% (%3%) ===\n", {"Olvaro", getProgramVersionText(), now()}));
    try {
        const OpenGLInfo& info = getOpenGLInfo();
        const std::string acceleration = info.accelerationName(info.multisampleUsable() ? 0 : 2);
        const std::pair<const char*, std::string> lines[] = {
            {"OpenGL Vendor", info.vendor},   {"OpenGL Renderer", info.renderer},
            {"OpenGL Version", info.version}, {"GLU Version", info.gluVersion},
            {"Acceleration", acceleration},   {"Max Lights", std::to_string(info.maxLights)},
        };
        for (const auto& [label, value] : lines) {
            logLine(formatMessageText("%1%: %2%\n", {label, value}));
        }
        logLine("\n");
    } catch (...) {
        logLine("Could not load openGL information.\n");
    }
}

bool applicationManager::runStartupTasks()
{
    while (!mStartupTasks.empty()) {
        if (mStartupTasks.front()->run()) {
            return false;
        }
        mStartupTasks.pop_front();
    }
    return true;
}

void applicationManager::offerStartupOptions()
{
    // No plan window opened at start (no file was given): offer the
    // start-up options.
    if (gFrameWindow != nullptr && gFrameWindow->getChildFrames().empty()) {
        wxCommandEvent options(wxEVT_MENU, kCommandStartup);
        gFrameWindow->GetEventHandler()->AddPendingEvent(options);
    }
}

int applicationManager::MainLoop()
{
    if (mQuitAtStart) {
        return mExitCode;
    }
    checkForUpgradesOnStart();
    // An exception that ends the toolkit's loop is reported and the loop runs
    // again, so that the user can still save and close in order; out of
    // memory aborts.
    for (;;) {
        try {
            return wxApp::MainLoop();
        } catch (...) {
            reportCurrentException();
        }
        if (gFrameWindow == nullptr) {
            return 0;
        }
        // The events queued before the exception are handled in the next
        // loop's idle time: ask for it, or the loop waits for outside input.
        WakeUpIdle();
    }
}

bool applicationManager::OnExceptionInMainLoop()
{
    reportCurrentException();
    return true;
}

void applicationManager::OnUnhandledException()
{
    getMessagingSystem().assertionFailedMessage("AppMgr", __LINE__, kUnknownExceptionCode);
}

int applicationManager::FilterEvent(wxEvent& event)
{
    WaitCursorManager& waitCursor = WaitCursorManager::getInstance();
    waitCursor.ping();
    // A GUI thread inside a menu waits for the user, it is not busy.
    if (event.GetEventType() == wxEVT_MENU_OPEN) {
        waitCursor.setMenuMode(true);
    } else if (event.GetEventType() == wxEVT_MENU_CLOSE) {
        waitCursor.setMenuMode(false);
    }
    if (mFilterGuard == 0) {
        mFilterGuard = 1;
        for (auto entry = mModelessWindows.begin(); entry != mModelessWindows.end(); ++entry) {
            if (entry->second->isFinished()) {
                FinishableWindow* finished = entry->second.release();
                mModelessWindows.erase(entry);
                disposeFinishedWindow(finished);
                mFilterGuard = 0;
                return 1;
            }
        }
        mFilterGuard = 0;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) {
        if (handleKey(static_cast<wxKeyEvent&>(event)) == 1) {
            return 1;
        }
    }
    return -1;
}

int applicationManager::handleKey(const wxKeyEvent& event)
{
    const bool release = event.GetEventType() == wxEVT_KEY_UP;
    const int key = event.GetKeyCode();
    const bool isEnter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    if (getPrefMgr().getInt(kPrefV8CompatibleTextEnter) != 0 && gCurrentDialogId == kTextEntryDialogId &&
        gTextEntryWindow != nullptr && !release && ((isEnter && !gCtrlHeld && !event.ControlDown()) ||
                                                   key == WXK_ESCAPE)) {
        wxWindow* box = gTextEntryWindow->FindWindow(kTextEntryBoxId);
        wxWindow* parent = gTextEntryWindow->GetParent();
        if (box != nullptr && parent != nullptr && wxWindow::FindFocus() == box) {
            wxCommandEvent message(wxEVT_MENU, kTextEntryKeyMessage);
            message.SetInt(isEnter ? 3 : 5);
            parent->GetEventHandler()->AddPendingEvent(message);
        }
        return 0;
    }
    if (key == WXK_F1) {
        if (release) {
            return 0;
        }
        int32_t context = -1;
        if (gCurrentDialogId != 0) {
            context = gCurrentDialogId;
        } else if (HelpManager::getMenuHelpContext() > 0) {
            context = HelpManager::getMenuHelpContext();
        }
        HelpManager::handleCommand(kCommandContextHelp, context);
        return 1;
    }
    if (key == WXK_SHIFT) {
        if (release) {
            mCtrlShiftChord = false;
        } else if (gCtrlHeld) {
            mCtrlShiftChord = true;
        }
    } else if (key == WXK_CONTROL || key == WXK_RAW_CONTROL) {
        gCtrlHeld = !release;
        mCtrlDown = !release;
    }
    return 0;
}

int applicationManager::OnExit()
{
    stopHandOverListener();
    closeTestCommandChannel();
    shutdown();
    // The worker posts its probes to this application: it ends first.
    WaitCursorManager::getInstance().shutdown();
    // The button pictures go while the toolkit is still there.
    clearButtonImageLists();
    logLine(formatMessageText("=== Ending Session (%1%) ===\n\n", {now()}));
    wxApp::OnExit();
    return mExitCode;
}

void applicationManager::shutdown()
{
    if (mQuitAtStart) {
        return;
    }
    logLine("Closing down copy manager\n");
    CopyManager::getInstance().closeDown();
    logLine("Terminating help manager\n");
    HelpManager::terminate();
    logLine("Terminating library manager\n");
    libraryManager::shutdown();
    libraryManager::terminate();
    logLine("Shutting down material manager\n");
    MatMgr::shutdown();
    MaterialPainter::clearCurrent();
    getClr2Matl().reset();
    logLine("Clearing CAD items\n");
    releaseCachedCadObjects();
    logLine("Shutting down export services\n");
    DWGDirectToolkit::clearExportNameMap();
    logLine("Deleting global strings\n");
    freeMaterialDataStrings();
    logLine("Clearing frame reference\n");
    clearFramingBlockTable();
}

void applicationManager::OnInitCmdLine(wxCmdLineParser& parser)
{
    parser.AddParam("file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    parser.AddSwitch("", "register_file_extensions", "register the file types");
    parser.AddSwitch("", "reg", "register the file types");
    parser.AddSwitch("", "multi", "run beside a running copy");
}

bool applicationManager::OnCmdLineParsed(wxCmdLineParser& parser)
{
    if (parser.GetParamCount() > 0) {
        mCommandLineFile = fileString(parser.GetParam(0).utf8_string());
    }
    mMultiSwitch = parser.Found("multi");
    mRegisterSwitch = parser.Found("register_file_extensions") || parser.Found("reg");
    if (mRegisterSwitch) {
        // Registering the file types is all this copy does; it ends at once.
        mExitCode = registerFileExtensions(true) ? 0 : 1;
        mQuitAtStart = true;
        return false;
    }
    return true;
}

void applicationManager::cleanCommandLineFile()
{
    // One enclosing quote on each side may be left by the desktop's launcher.
    std::string text = mCommandLineFile.str();
    if (!text.empty() && text.front() == '"') {
        text.erase(0, 1);
    }
    if (!text.empty() && text.back() == '"') {
        text.pop_back();
    }
    // The long form of the path is its absolute, normalised form: the running
    // copy that receives it may work in another folder.
    if (!text.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(text), error);
        if (!error) {
            text = absolute.lexically_normal().string();
        }
    }
    mCommandLineFile = fileString(text);
}

std::string applicationManager::getMaterialDatPath() const
{
    return mProgramFolder + "material.dat";
}

int32_t applicationManager::checkMaterialDat() const
{
    std::ifstream in(getMaterialDatPath(), std::ios::binary);
    std::string line;
    for (int read = 0; read < 2; ++read) {
        if (!in || !std::getline(in, line) || line.size() > 1024) {
            return -1;
        }
    }
    return 0;
}

void applicationManager::initErrorReporting()
{
    installCrashHandler();
    const std::string path = getMessageCatalogPath();
    if (!isFileReadable(path)) {
        showWarning(nullptr, formatMessageText(loadResourceString(2228), {path}), nullptr);
    }
}

void applicationManager::checkOpenGLDriver()
{
    std::string vendor, version;
    try {
        const OpenGLInfo& info = getOpenGLInfo();
        vendor = info.vendor;
        version = info.version;
    } catch (...) {
        // Without the driver's texts there is nothing to check.
    }
    checkOpenGLDriverTexts(vendor, version);
}

void applicationManager::initSystemFonts()
{
    // The font preferences keep their stored form until the text subsystem
    // reads fonts; the cached measurements start empty. The faces the font
    // lists offer are looked up once, now, so that no list waits for them.
    buildFontCache();
}

void applicationManager::savePreferences()
{
    getPrefMgr().saveAll();
}

void applicationManager::registerModelessWindow(int kind, FinishableWindow* window)
{
    if (mModelessWindows.count(kind) != 0) {
        delete window;
        return;
    }
    mModelessWindows[kind].reset(window);
}

void applicationManager::popModalDialog()
{
    if (!mModalDialogs.empty()) {
        mModalDialogs.pop_back();
    }
}
