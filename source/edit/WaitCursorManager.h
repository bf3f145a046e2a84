#pragma once
// The wait-cursor manager: the GUI thread tells it that it is alive; while it
// is disabled no wait cursor is shown.
#include <chrono>
#include <mutex>

class WaitCursorManager {
public:
    static WaitCursorManager& getInstance();

    // The GUI thread is alive now.
    void ping();
    std::chrono::steady_clock::time_point getLastPing() const;

    bool isEnabled() const;
    void setEnabled(bool enabled);

private:
    WaitCursorManager() = default;
    mutable std::mutex mMutex;
    std::chrono::steady_clock::time_point mLastPing{};
    bool mEnabled = true;
};

// Keeps the wait cursor off for its lifetime (while a file is read or
// written, so that none is forced in the middle of a progress dialog) and
// puts the previous state back when it ends.
class WaitCursorOff {
public:
    WaitCursorOff() : mWasEnabled(WaitCursorManager::getInstance().isEnabled())
    {
        WaitCursorManager::getInstance().setEnabled(false);
    }
    ~WaitCursorOff() { WaitCursorManager::getInstance().setEnabled(mWasEnabled); }
    WaitCursorOff(const WaitCursorOff&) = delete;
    WaitCursorOff& operator=(const WaitCursorOff&) = delete;

private:
    bool mWasEnabled;
};
