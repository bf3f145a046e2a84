#include "edit/WaitCursorManager.h"

WaitCursorManager& WaitCursorManager::getInstance()
{
    static WaitCursorManager manager;
    return manager;
}

void WaitCursorManager::ping()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLastPing = std::chrono::steady_clock::now();
}

std::chrono::steady_clock::time_point WaitCursorManager::getLastPing() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLastPing;
}

bool WaitCursorManager::isEnabled() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEnabled;
}

void WaitCursorManager::setEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEnabled = enabled;
}
