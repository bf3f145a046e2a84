#pragma once
// The wait-cursor manager: one worker thread watches the GUI thread. Every
// event the GUI thread handles is a ping; when none came for 3,000 ms and the
// GUI thread does not answer a probe either, the worker puts up the busy
// cursor, and the next ping puts the program's cursor back. Long operations
// that keep pumping events switch the tracking off for their scope
// (ScopedWaitCursorDisable), so that their pumping does not hide that they
// are busy.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// What the manager needs of the world around it. The program's own reads the
// tick count, probes through the toolkit and sets the cursor on its
// top-level windows; tests give one with a clock and a cursor of their own.
class WaitCursorHost {
public:
    virtual ~WaitCursorHost() = default;
    // Milliseconds on a 32-bit tick counter that may wrap.
    virtual uint32_t now() = 0;
    // The worker's pause between passes (and while a probe is answered).
    virtual void sleep(uint32_t milliseconds) = 0;
    // Wakes a sleeping worker early (at shutdown).
    virtual void interrupt() {}
    // Makes the GUI thread's windows reachable from the worker; false when
    // they cannot be reached now (no display), so no probe can be made.
    virtual bool attach() = 0;
    virtual void detach() {}
    // Whether the GUI thread has a window of its own that could answer.
    virtual bool hasActiveWindow() = 0;
    // Posts a no-op to the GUI thread; handling it pings the manager.
    virtual void postProbe() = 0;
    // From the worker: the busy cursor over the program's windows.
    virtual void showWaitCursor() = 0;
    // From the GUI thread: the program's own cursor again.
    virtual void restoreCursor() = 0;
};

// A pause on the real clock that another thread can cut short for good:
// the sleep of hosts whose worker must end promptly at shutdown.
class InterruptibleSleep {
public:
    void sleep(uint32_t milliseconds);
    void interrupt();

private:
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mInterrupted = false;
};

class WaitCursorManager {
public:
    static constexpr uint32_t kBusyAfter = 3000;
    // How long a probe is given to be answered.
    static constexpr uint32_t kProbeWait = 100;
    // The pause before another try when no probe could be made.
    static constexpr uint32_t kRetryPause = 100;

    // The process-wide manager with the program's host and a running worker,
    // made on the first call (from the GUI thread).
    static WaitCursorManager& getInstance();

    // A manager with the host; with startWorker false nothing runs until the
    // caller runs the worker loop itself (runWorker).
    explicit WaitCursorManager(std::unique_ptr<WaitCursorHost> host, bool startWorker = true);
    ~WaitCursorManager();
    WaitCursorManager(const WaitCursorManager&) = delete;
    WaitCursorManager& operator=(const WaitCursorManager&) = delete;

    // From the GUI thread, for every event it handles: records activity and
    // puts the program's cursor back when the busy one is up. Ignored while
    // tracking is off.
    void ping();
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // Set while a menu is open: a GUI thread in a menu is never busy.
    void setMenuMode(bool inMenu);
    bool isWaitCursorShown() const;

    // The worker loop; returns when the manager is shut down.
    void runWorker();
    // Ends the worker and waits for it; later pings still work.
    void shutdown();

private:
    enum class Busy { No, Yes };
    // With the lock held; may give it up while the probe is answered, then
    // the lock is no longer owned on return.
    Busy checkBusy(std::unique_lock<std::mutex>& lock, uint32_t& remaining);
    // Held across a fork of the process: a child forked while the worker
    // held the lock would otherwise find it locked for ever.
    static void lockForFork();
    static void unlockAfterFork();
    static uint32_t remainingTime(uint32_t elapsed) { return elapsed <= kBusyAfter ? kBusyAfter - elapsed : 0; }

    std::unique_ptr<WaitCursorHost> mHost;
    mutable std::mutex mMutex;
    uint32_t mLastActivity = 0;
    bool mWaitCursorShown = false;
    bool mRunning = true;
    bool mTrackActivity = true;
    bool mInMenu = false;
    std::thread mWorker;
};

// Switches activity tracking off for its lifetime (while a file is read or
// written, say) and puts back the state it found when it ends, so scopes nest.
class ScopedWaitCursorDisable {
public:
    explicit ScopedWaitCursorDisable(WaitCursorManager& manager = WaitCursorManager::getInstance())
        : mManager(manager), mWasEnabled(manager.isEnabled())
    {
        mManager.setEnabled(false);
    }
    ~ScopedWaitCursorDisable() { mManager.setEnabled(mWasEnabled); }
    ScopedWaitCursorDisable(const ScopedWaitCursorDisable&) = delete;
    ScopedWaitCursorDisable& operator=(const ScopedWaitCursorDisable&) = delete;

private:
    WaitCursorManager& mManager;
    bool mWasEnabled;
};
