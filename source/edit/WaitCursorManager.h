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
