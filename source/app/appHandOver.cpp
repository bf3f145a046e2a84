// A second start of the program hands its file to the copy that runs, on a
// socket in this user's private runtime folder.
#include "app/applicationManager.h"

#include <cstdlib>
#include <filesystem>

#include <wx/snglinst.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "app/frameWindow.h"
#include "dialogs/MessageBoxes.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/HandOverSocket.h"
#include "shell/AppPaths.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"

namespace {

// "The program is already running.  Running two or more simultaneous
// sessions is not recommended." with the product name as its caption.
constexpr int kAlreadyRunningText = 8071;
constexpr int kProductNameText = 10;
// "The file %1% could not be opened ..."
constexpr int kHandOverRefused = 272001021;
// How long a second copy waits for the running one to answer, and how often
// the running one looks for waiting hand-overs.
constexpr int kHandOverTimeoutMs = 5000;
constexpr int kHandOverPollMs = 200;
// A running copy that is still starting listens a little later: the second
// copy tries to reach it for this long.
constexpr int kListenerWaitMs = 8000;

const char* kInstanceLockName = "instance.lock";
const char* kSocketName = "handover";

std::string socketPath()
{
    const std::string folder = getHandOverFolder();
    return folder.empty() ? std::string() : folder + kSocketName;
}

} // namespace

std::string getHandOverFolder()
{
    // The session's runtime folder when the desktop gives one (it is this
    // user's alone), else the private temporary folder.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime != nullptr && runtime[0] == '/' ? std::string(runtime) : getSystemTempFolder();
    if (base.empty()) {
        return {};
    }
    if (base.back() != '/') {
        base += '/';
    }
    const std::string folder = base + "olvaro";
    return host::ensurePrivateFolder(folder) ? folder + "/" : std::string();
}

bool applicationManager::skipsHandOver()
{
    return wxGetKeyState(WXK_CONTROL) || mMultiSwitch || getPrefMgr().getFlag(kPrefAllowMultipleLaunch);
}

bool applicationManager::passFileToRunningInstance()
{
    const std::string folder = getHandOverFolder();
    if (folder.empty()) {
        return true;
    }
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(kInstanceLockName, wxString::FromUTF8(folder)) || !checker->IsAnotherRunning()) {
        // This copy is the one that runs: it keeps the lock.
        mInstanceChecker = std::move(checker);
        return true;
    }
    if (mCommandLineFile.empty()) {
        showWarningById(nullptr, kAlreadyRunningText, kProductNameText);
        mQuitAtStart = true;
        return false;
    }
    const std::string path = mCommandLineFile.str();
    host::HandOverResult result = host::HandOverResult::noListener;
    const auto giveUp = wxGetUTCTimeMillis() + kListenerWaitMs;
    while ((result = host::sendHandOver(socketPath(), path, kHandOverTimeoutMs)) == host::HandOverResult::noListener &&
           wxGetUTCTimeMillis() < giveUp && checker->IsAnotherRunning()) {
        wxMilliSleep(100);
    }
    if (result == host::HandOverResult::noListener && !checker->IsAnotherRunning()) {
        // The other copy ended meanwhile: this one runs and opens the file.
        mInstanceChecker = std::make_unique<wxSingleInstanceChecker>();
        if (mInstanceChecker->Create(kInstanceLockName, wxString::FromUTF8(folder)) &&
            !mInstanceChecker->IsAnotherRunning()) {
            return true;
        }
        mInstanceChecker.reset();
    }
    if (result != host::HandOverResult::accepted) {
        getMessagingSystem().report("AppMgr", __LINE__, kError, kHandOverRefused, nullptr, {}, {path});
    }
    mQuitAtStart = true;
    return false;
}

void applicationManager::startHandOverListener()
{
    if (mInstanceChecker == nullptr || mHandOverListener != nullptr) {
        return;
    }
    const std::string path = socketPath();
    auto listener = std::make_unique<host::HandOverListener>();
    if (path.empty() || !listener->listen(path)) {
        return;
    }
    mHandOverListener = std::move(listener);
    mHandOverTimer = std::make_unique<wxTimer>();
    mHandOverTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { receiveHandOvers(); });
    mHandOverTimer->Start(kHandOverPollMs);
}

void applicationManager::stopHandOverListener()
{
    if (mHandOverTimer) {
        mHandOverTimer->Stop();
        mHandOverTimer.reset();
    }
    mHandOverListener.reset();
    mInstanceChecker.reset();
}

int applicationManager::receiveHandOvers()
{
    int received = 0;
    if (mHandOverListener == nullptr) {
        return received;
    }
    // A bounded number per round, so that a flood of senders cannot hold
    // the window's loop.
    for (int round = 0; round < 8; ++round) {
        std::optional<std::string> path = mHandOverListener->acceptOne();
        if (!path) {
            break;
        }
        if (gFrameWindow == nullptr) {
            continue;
        }
        wxCommandEvent open(wxEVT_MENU, kCommandHandOver);
        open.SetString(wxString::FromUTF8(*path));
        gFrameWindow->GetEventHandler()->AddPendingEvent(open);
        ++received;
    }
    return received;
}
