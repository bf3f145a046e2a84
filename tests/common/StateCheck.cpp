// A test listener that fails every test which leaves process-wide state
// changed: the message mode, the unit system, the preferences, the installed
// hooks, the locale, open windows, the pointer speed, the key state or the
// window cursor. Tests run in one process in any order, so
// such a leftover changes what later tests see. After a failure the state is
// put back where that can be done, so one careless test is reported once.
// Every test starts with an empty message history, with the scroll bars the
// process began with, with the shared layer group as the first test found it
// and with the modes new windows start in as the program begins (a window
// of a kind starts in the mode last used in windows of that kind).
#include "common/StateCheck.h"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>

#include "shell/AppPaths.h"
#include "shell/MissingFileSearch.h"
#include "shell/PrefMgr.h"
#include "dialogs/DialogRunner.h"
#include "error/MessageDialog.h"
#include "error/MessagingSystem.h"
#include "foundation/OsVersion.h"
#include "foundation/Units.h"
#include "model/layerGroup.h"
#include "host/SystemMessageBox.h"
#include "shell/StatusText.h"
#include "shell/ToolbarMgr.h"
#include "edit/FrameCommands.h"
#include "edit/UndoSnapshot.h"
#include "host/KeyState.h"
#include "host/PointerSpeed.h"
#include "host/TickCount.h"
#include "host/WindowCursor.h"

namespace testing_support {
namespace {

// Whether a replaceable hook is installed: it is taken out and put back.
template <typename Hook, typename Setter>
bool hookInstalled(Setter set)
{
    Hook hook = set(Hook{});
    const bool installed = static_cast<bool>(hook);
    set(std::move(hook));
    return installed;
}

struct Hooks {
    bool messageDialog = false;
    bool webPage = false;
    bool dialogRunner = false;
    bool messageBox = false;
    bool tickSource = false;
    bool undoSnapshot = false;
    bool statusText = false;
    bool frameCommands = false;

    static Hooks read()
    {
        using error::implementation::MessageDialogPresenter;
        using error::implementation::WebPageLauncher;
        Hooks hooks;
        hooks.messageDialog = hookInstalled<MessageDialogPresenter>(error::implementation::setMessageDialogPresenter);
        hooks.webPage = hookInstalled<WebPageLauncher>(error::implementation::setWebPageLauncher);
        hooks.dialogRunner = hasDialogRunner();
        hooks.messageBox = hookInstalled<host::MessageBoxAnswerer>(host::setMessageBoxAnswerer);
        hooks.tickSource = hookInstalled<host::TickSource>(host::setTickSource);
        hooks.undoSnapshot = hookInstalled<UndoSnapshotHook>(setUndoSnapshotHook);
        hooks.statusText = hookInstalled<StatusTextSink>(setStatusTextSink);
        hooks.frameCommands = hookInstalled<FrameCommandPoster>(setFrameCommandPoster);
        return hooks;
    }
    bool operator==(const Hooks&) const = default;
};

// A preference's value as it reads: reading widens a value with zero bytes,
// which changes nothing a reader sees.
std::vector<uint8_t> readableValue(std::vector<uint8_t> bytes)
{
    while (!bytes.empty() && bytes.back() == 0) {
        bytes.pop_back();
    }
    return bytes;
}

// Top-level windows that are not already on their way out.
int liveTopLevelWindows()
{
    if (wxTheApp == nullptr) {
        return 0;
    }
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows) {
        if (!window->IsBeingDeleted() && !wxPendingDelete.Member(window)) {
            ++count;
        }
    }
    return count;
}

struct State {
    int mode = 0;
    size_t modeDepth = 0;
    size_t deferred = 0;
    int16_t metric = 0;
    double pickDistance = 0;
    std::vector<std::vector<uint8_t>> preferences;
    Hooks hooks;
    std::string cLocale;
    std::string cppLocale;
    bool threadLocale = false;
    int errorMode = 0;
    std::string programFolder;
    int windows = 0;
    int pointerSpeed = 0;
    std::vector<bool> keys;
    int cursor = 0;

    static State read()
    {
        State state;
        MessagingSystem& messages = getMessagingSystem();
        state.mode = messages.currentMode();
        state.modeDepth = messages.modeDepth();
        state.deferred = messages.deferred().size();
        state.metric = gUseMetric;
        state.pickDistance = gPickDistance;
        prefValueTable& values = getPrefMgr().values();
        for (int i = 0; i < values.size(); ++i) {
            state.preferences.push_back(readableValue(values.buffer(i)));
        }
        state.hooks = Hooks::read();
        state.cLocale = std::setlocale(LC_ALL, nullptr);
        state.cppLocale = std::locale().name();
        state.threadLocale = uselocale(locale_t(0)) != LC_GLOBAL_LOCALE;
        state.errorMode = getProcessErrorMode();
        state.programFolder = getProgramFolder();
        state.windows = liveTopLevelWindows();
        state.pointerSpeed = host::readPointerSpeed();
        for (int i = 0; i < static_cast<int>(host::Key::Count); ++i) {
            state.keys.push_back(host::isKeyDown(static_cast<host::Key>(i)));
        }
        state.cursor = host::getWindowCursor();
        return state;
    }
};

// Drops the records of the message history. A report that repeats one of the
// last two seconds at the same place with the same text is not shown again,
// and the history outlives every test: without this an earlier test, or the
// same test in an earlier round of a repeated run, would keep a test's first
// message from showing. The limit is put back at once; marks taken by
// record number (ReportWatch) are not moved by the drop.
void startWithEmptyHistory()
{
    MessagingSystem& messages = getMessagingSystem();
    const size_t limit = messages.getHistoryLimit();
    messages.setHistoryLimit(0);
    messages.setHistoryLimit(limit);
}

// The scroll-bar kind of the toolkit as the process began. The program's
// application object, when made, chooses for the whole process the bars that
// keep room beside what they scroll (an environment variable the toolkit reads
// whenever it makes a scrolled window); a window test that comes after a test
// which made one would otherwise see other bars, and another client size,
// than the same test in a process of its own.
class ScrollBarKind {
public:
    ScrollBarKind()
    {
        const char* value = std::getenv(kName);
        mSet = value != nullptr;
        mValue = mSet ? value : "";
    }

    void putBack() const
    {
        if (mSet) {
            setenv(kName, mValue.c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }

private:
    static constexpr const char* kName = "GTK_OVERLAY_SCROLLING";
    bool mSet = false;
    std::string mValue;
};

// The layer group that documents without plan settings (the ones most tests
// make) share for the whole process, as it was when the first test began:
// tests add sets to it and lock or hide its layers, which every later test
// would meet.
class SharedLayerGroup {
public:
    void putBack()
    {
        if (!mKept) {
            mKept = std::make_unique<MainLayerGroup>(staticDefaultMainGroup(), nullptr);
            return;
        }
        // A copy of the kept sets: the group takes the sets it lacks over as
        // they are, and a later test must not change the kept ones.
        const MainLayerGroup copy(*mKept, nullptr);
        staticDefaultMainGroup().applyEditedCopy(copy);
    }

private:
    std::unique_ptr<MainLayerGroup> mKept;
};

class StateCheckListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        startWithEmptyHistory();
        // The files an earlier test's pictures could not find are reported
        // by the next plan read in the process: each test starts with none.
        getMissingFileSearch().clearFileCaches();
        mScrollBars.putBack();
        mLayerGroup.putBack();
        ToolbarMgr::getInstance().resetModes();
        mBefore = State::read();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        const State after = State::read();
        std::vector<std::string> changed;
        if (after.mode != mBefore.mode || after.modeDepth != mBefore.modeDepth) {
            std::ostringstream text;
            text << "the message mode (" << mBefore.mode << " at depth " << mBefore.modeDepth << " became "
                 << after.mode << " at depth " << after.modeDepth << ")";
            changed.push_back(text.str());
        }
        if (after.deferred != mBefore.deferred) {
            changed.push_back("the queue of deferred messages");
            getMessagingSystem().flushDeferredMessages();
        }
        if (after.metric != mBefore.metric) {
            changed.push_back("the unit system");
            setMetricUnits(mBefore.metric != 0);
        }
        if (after.pickDistance != mBefore.pickDistance) {
            changed.push_back("the pick distance");
            gPickDistance = mBefore.pickDistance;
        }
        if (after.preferences != mBefore.preferences) {
            std::ostringstream text;
            text << "preferences";
            for (size_t i = 0; i < after.preferences.size() && i < mBefore.preferences.size(); ++i) {
                if (after.preferences[i] != mBefore.preferences[i]) {
                    text << ' ' << i;
                    getPrefMgr().values().buffer(static_cast<int>(i)) = mBefore.preferences[i];
                }
            }
            changed.push_back(text.str());
        }
        if (!(after.hooks == mBefore.hooks)) {
            changed.push_back("an installed hook (message dialog, web page, dialog runner, message box, clock, "
                              "undo snapshot, status text or frame commands)");
            if (!mBefore.hooks.messageDialog) {
                error::implementation::setMessageDialogPresenter({});
            }
            if (!mBefore.hooks.webPage) {
                error::implementation::setWebPageLauncher({});
            }
            if (!mBefore.hooks.dialogRunner) {
                setDialogRunner({});
            }
            if (!mBefore.hooks.messageBox) {
                host::setMessageBoxAnswerer({});
            }
            if (!mBefore.hooks.tickSource) {
                host::setTickSource({});
            }
            if (!mBefore.hooks.undoSnapshot) {
                setUndoSnapshotHook({});
            }
            if (!mBefore.hooks.statusText) {
                setStatusTextSink({});
            }
            if (!mBefore.hooks.frameCommands) {
                setFrameCommandPoster({});
            }
        }
        if (after.cLocale != mBefore.cLocale || after.cppLocale != mBefore.cppLocale ||
            after.threadLocale != mBefore.threadLocale) {
            changed.push_back("the locale (" + mBefore.cLocale + " became " + after.cLocale + ")");
            std::setlocale(LC_ALL, mBefore.cLocale.c_str());
        }
        if (after.errorMode != mBefore.errorMode) {
            changed.push_back("the process error mode");
            setProcessErrorMode(mBefore.errorMode);
        }
        if (after.programFolder != mBefore.programFolder) {
            changed.push_back("the program folder");
            setProgramFolder(mBefore.programFolder);
        }
        if (after.windows != mBefore.windows) {
            changed.push_back("the open windows (" + std::to_string(mBefore.windows) + " became " +
                              std::to_string(after.windows) + ")");
        }
        if (after.pointerSpeed != mBefore.pointerSpeed) {
            changed.push_back("the pointer speed");
            host::setPointerSpeedReadable(true);
            host::writePointerSpeed(mBefore.pointerSpeed);
        }
        if (after.keys != mBefore.keys) {
            changed.push_back("the key state");
            for (size_t i = 0; i < mBefore.keys.size(); ++i) {
                host::setKeyDown(static_cast<host::Key>(i), mBefore.keys[i]);
            }
        }
        if (after.cursor != mBefore.cursor) {
            changed.push_back("the window cursor");
            host::setWindowCursor(mBefore.cursor);
        }
        for (const std::string& what : changed) {
            ADD_FAILURE() << "The test left " << what << " changed.";
        }
    }

private:
    State mBefore;
    const ScrollBarKind mScrollBars;
    SharedLayerGroup mLayerGroup;
};

} // namespace

void installStateCheck()
{
    testing::UnitTest::GetInstance()->listeners().Append(new StateCheckListener);
}

} // namespace testing_support
