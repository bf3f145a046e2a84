#include "edit/WaitCursorManager.h"

#include <algorithm>
#include <chrono>

#include <pthread.h>

#include "host/BusyCursor.h"
#include "host/TickCount.h"

namespace {

// The program's host: the tick count, a sleep that shutdown can cut short,
// and the busy cursor of host/BusyCursor.
class ProgramWaitCursorHost : public WaitCursorHost {
public:
    uint32_t now() override { return host::getTickCount(); }
    void sleep(uint32_t milliseconds) override { mSleep.sleep(milliseconds); }
    void interrupt() override { mSleep.interrupt(); }
    bool attach() override { return mCursor.open(); }
    bool hasActiveWindow() override { return mCursor.hasProgramWindow(); }
    void postProbe() override { host::postToGuiThread([] { WaitCursorManager::getInstance().ping(); }); }
    void showWaitCursor() override { mCursor.show(); }
    void restoreCursor() override { mCursor.restore(); }

private:
    host::BusyCursor mCursor;
    InterruptibleSleep mSleep;
};

} // namespace

void InterruptibleSleep::sleep(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(mMutex);
    mWake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return mInterrupted; });
}

void InterruptibleSleep::interrupt()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mInterrupted = true;
    }
    mWake.notify_all();
}

WaitCursorManager& WaitCursorManager::getInstance()
{
    static WaitCursorManager manager(std::make_unique<ProgramWaitCursorHost>());
    // The worker takes the lock on its own thread at any moment; a process
    // forked then (a child that saves or reports and exits) would wait for it
    // for ever. Without the handlers forking works as before, so a refusal
    // changes nothing else.
    static const int forkHandlers = ::pthread_atfork(&lockForFork, &unlockAfterFork, &unlockAfterFork);
    static_cast<void>(forkHandlers);
    return manager;
}

void WaitCursorManager::lockForFork()
{
    getInstance().mMutex.lock();
}

void WaitCursorManager::unlockAfterFork()
{
    getInstance().mMutex.unlock();
}

WaitCursorManager::WaitCursorManager(std::unique_ptr<WaitCursorHost> host, bool startWorker) : mHost(std::move(host))
{
    if (startWorker) {
        mWorker = std::thread([this] { runWorker(); });
    }
}

WaitCursorManager::~WaitCursorManager()
{
    shutdown();
}

void WaitCursorManager::shutdown()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mRunning = false;
    }
    mHost->interrupt();
    if (mWorker.joinable()) {
        mWorker.join();
    }
}

void WaitCursorManager::ping()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mTrackActivity) {
        return;
    }
    mLastActivity = mHost->now();
    if (mWaitCursorShown) {
        mHost->restoreCursor();
        mWaitCursorShown = false;
    }
}

bool WaitCursorManager::isEnabled() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mTrackActivity;
}

void WaitCursorManager::setEnabled(bool enabled)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mTrackActivity = enabled;
}

void WaitCursorManager::setMenuMode(bool inMenu)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mInMenu = inMenu;
}

bool WaitCursorManager::isWaitCursorShown() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mWaitCursorShown;
}

void WaitCursorManager::runWorker()
{
    uint32_t timeout = kBusyAfter;
    for (;;) {
        mHost->sleep(std::min(timeout, kBusyAfter));
        // The worker never waits for the GUI thread's lock: a GUI thread
        // that holds it is alive.
        std::unique_lock<std::mutex> lock(mMutex, std::try_to_lock);
        if (!lock.owns_lock()) {
            continue;
        }
        if (!mRunning) {
            return;
        }
        const uint32_t elapsed = mHost->now() - mLastActivity;
        timeout = remainingTime(elapsed);
        if (elapsed <= kBusyAfter) {
            continue;
        }
        if (!mHost->attach()) {
            // No probe can be made; try again after a short pause rather than
            // spinning.
            timeout = kRetryPause;
            continue;
        }
        uint32_t remaining = kBusyAfter;
        if (checkBusy(lock, remaining) == Busy::Yes) {
            mHost->showWaitCursor();
            mWaitCursorShown = true;
            timeout = kBusyAfter;
        } else {
            timeout = remaining;
        }
        mHost->detach();
    }
}

WaitCursorManager::Busy WaitCursorManager::checkBusy(std::unique_lock<std::mutex>& lock, uint32_t& remaining)
{
    // Reached only with the lock owned (runWorker); no report from here: the
    // message system belongs to the GUI thread.
    if (mInMenu) {
        return Busy::No;
    }
    if (!mTrackActivity) {
        return Busy::Yes;
    }
    if (!mHost->hasActiveWindow()) {
        return Busy::No;
    }
    lock.unlock();
    mHost->postProbe();
    mHost->sleep(kProbeWait);
    if (!lock.try_lock()) {
        return Busy::No;
    }
    const uint32_t elapsed = mHost->now() - mLastActivity;
    remaining = remainingTime(elapsed);
    return elapsed > kBusyAfter ? Busy::Yes : Busy::No;
}
