#pragma once
// The application object: starts the program through its logged sequence,
// runs the main loop with its event filter, and ends the program through the
// ordered shutdown. Reached everywhere through gApp.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "app/AcceleratorTables.h"
#include "app/FinishableWindow.h"
#include "shell/fileString.h"
#include "host/DrawDevice.h"

class fontObj;
class frameWindow;
class wxCmdLineParser;
class wxIcon;
class wxSingleInstanceChecker;
class wxTimer;
class wxTimerEvent;
namespace host {
class HandOverListener;
}

// A task run once at the end of start-up; true asks start-up to stop.
class StartupTask {
public:
    virtual ~StartupTask() = default;
    virtual bool run() = 0;
};

class wxTopLevelWindow;

// Runs the action from the event loop once the frame is the active window
// (the window manager has taken it on), or after a few seconds without;
// never once the frame is gone.
void whenFrameIsActive(wxTopLevelWindow* frame, std::function<void()> action);

// The program's trace output (timings, addresses asked for, notes for a
// developer) goes into its message log instead of the terminal it was
// started from.
void sendTraceOutputToLog();

class applicationManager : public wxApp {
public:
    applicationManager();
    ~applicationManager() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    int FilterEvent(wxEvent& event) override;
    int MainLoop() override;
    // An exception that leaves an event handler is reported and the loop goes
    // on, so that the user can still save; out of memory aborts.
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;

    // The program's plain small font, not antialiased; owned by the caller.
    static host::Font* createFont(int32_t height = 15, int32_t width = 5,
                                  int32_t weight = host::kFontWeightNormal, const std::string& face = "Arial");
    // The cached outline metrics of a font, per unit of size.
    static const host::FontMetricsRecord& findOrAddFont(const fontObj& font);
    // The program's icon of the name (icons/<name>.png of the program
    // folder, light grey see-through when the picture has no alpha); an
    // icon that is not IsOk() when there is no such picture.
    static wxIcon loadIcon(const std::string& name);
    // The program's picture of the name ("CHECKER": the checkerboard behind
    // transparent colours); null for a name it has none of.
    static std::unique_ptr<host::Bitmap> loadBitmapResource(const std::string& name);
    // The program's picture of the number (bitmaps/<number>.png of the
    // program folder), its greys taken as the system's colours of 3D frames;
    // null when there is no such picture or it cannot be read.
    static std::unique_ptr<host::Bitmap> loadBitmapResource(int32_t id);

    // The steps of start-up.
    bool startup();
    bool initialize(int showMode);
    void buildWindows(bool createLibraryManager);
    void logStartBanner();
    bool runStartupTasks();
    void addStartupTask(std::shared_ptr<StartupTask> task) { mStartupTasks.push_back(std::move(task)); }
    // The ordered release of the managers; nothing when this copy quit at start.
    void shutdown();

    // The key handling of the event filter: 1 when the key is swallowed.
    int handleKey(const wxKeyEvent& event);

    // Checks of the surroundings.
    std::string getMaterialDatPath() const;
    int32_t checkMaterialDat() const;
    void initErrorReporting();
    void checkOpenGLDriver();
    void initSystemFonts();
    void cleanCommandLineFile();

    // A second start hands its file to the copy that runs. True when this
    // copy goes on starting; false when it must end (mQuitAtStart is set).
    bool passFileToRunningInstance();
    // Whether this start skips the hand-over: Ctrl held, "multi" given, or
    // preference 216 "AllowMultipleLaunch" set.
    bool skipsHandOver();
    // The running copy listens for the files of later starts once its frame
    // exists; each one opens like a dropped file.
    void startHandOverListener();
    void stopHandOverListener();
    // Takes the hand-overs that wait; how many paths went to the frame.
    int receiveHandOvers();

    // The maker's server asked for an update (or an upgrade): the address
    // of the news, or empty. quiet: a failed connection asks nothing.
    std::string queryUpdateUrl(bool quiet, bool upgrade);
    // Asks for an update and opens its address; true when there was one.
    bool openUpdateUrl(bool quiet);
    // The start-up update check when it is due; true when the user chose to
    // fetch the update and the program ends now.
    bool checkForUpdatesAtStartup();
    // The upgrade notice, at most once in seven days.
    void checkForUpgradesOnStart();
    // Posts the start-up options' command when no plan window is open.
    void offerStartupOptions();

    // The file types open the program from the desktop; force registers
    // without looking or asking. True when the types are (or already were)
    // registered.
    bool registerFileExtensions(bool force);

    // Saves every preference (the frame calls it when it closes).
    void savePreferences();

    // Modeless windows by kind, at most one per kind; the application owns them.
    void registerModelessWindow(int kind, FinishableWindow* window);
    bool hasModelessWindow(int kind) const { return mModelessWindows.count(kind) != 0; }

    // The running modal dialogs, innermost last.
    void pushModalDialog(wxWindow* dialog) { mModalDialogs.push_back(dialog); }
    void popModalDialog();
    wxWindow* getTopModalDialog() const { return mModalDialogs.empty() ? nullptr : mModalDialogs.back(); }

    // The named accelerator tables and the hot-key texts of the commands.
    AcceleratorTables& getAcceleratorTables() { return mAcceleratorTables; }

    bool isQuitAtStart() const { return mQuitAtStart; }
    const fileString& getCommandLineFile() const { return mCommandLineFile; }
    const std::string& getPlanOpenFilter() const { return mPlanOpenFilter; }
    bool isCtrlDown() const { return mCtrlDown; }
    bool isCtrlShiftChord() const { return mCtrlShiftChord; }
    bool wasMultipleLaunchAsked() const { return mMultiSwitch; }

private:
    fileString mCommandLineFile;
    std::string mAppId;
    std::string mProgramFolder;
    bool mCtrlShiftChord = false;
    bool mCtrlDown = false;
    uint32_t mStartTick = 0;
    std::map<int, std::unique_ptr<FinishableWindow>> mModelessWindows;
    bool mQuitAtStart = false;
    int mExitCode = 0;
    frameWindow* mMainFrame = nullptr;
    bool mChildMaximized = false;
    std::vector<wxWindow*> mModalDialogs;
    std::deque<std::shared_ptr<StartupTask>> mStartupTasks;
    std::string mPlanOpenFilter;
    bool mMultiSwitch = false;
    bool mRegisterSwitch = false;
    int mFilterGuard = 0;
    std::unique_ptr<wxSingleInstanceChecker> mInstanceChecker;
    std::unique_ptr<host::HandOverListener> mHandOverListener;
    std::unique_ptr<wxTimer> mHandOverTimer;
    AcceleratorTables mAcceleratorTables;
};

// The one application object while it exists, else null.
extern applicationManager* gApp;

// The private folder of this user's running copies (mode 0700), where the
// hand-over socket and the instance lock live; empty when none can be made.
std::string getHandOverFolder();

// Sets up what the program needs before any window exists: the data folder.
// Used by the application and by tests.
void initializeProgramEnvironment();

// The driver check on the driver's own texts: a vendor containing "Microsoft"
// gives 272032207 only; else a version below 1.2 gives 272032208.
void checkOpenGLDriverTexts(const std::string& vendor, const std::string& version);

// The units file and the paper-size file, found in the user settings folder
// or else the program data folder.
FallBackFileString findUnitsFile();
FallBackFileString findSheetSizesFile();
