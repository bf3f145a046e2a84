#pragma once
// A guard for work that must end: a reader or drawing that loops on damaged
// input would hang the test run instead of failing it. The work runs on the
// calling thread (drawing and models are not thread-safe); a watcher thread
// ends the test process with a failure message when the work is not done
// within the limit.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace watchdog_support {

class Watchdog {
public:
    Watchdog(std::string what, std::chrono::seconds limit)
        : mWhat(std::move(what)), mWatcher([this, limit] { watch(limit); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mWake.notify_all();
        mWatcher.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void watch(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mWake.wait_for(lock, limit, [this] { return mDone; })) {
            std::fprintf(stderr, "FAILED: %s did not end within %lld s\n", mWhat.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(1);
        }
    }

    std::string mWhat;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDone = false;
    std::thread mWatcher;
};

// Runs the work on this thread; the process fails when it does not end in time.
template <typename Work>
void mustEndWithin(const std::string& what, std::chrono::seconds limit, Work&& work)
{
    const Watchdog guard(what, limit);
    std::forward<Work>(work)();
}

} // namespace watchdog_support
