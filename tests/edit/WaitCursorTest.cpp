// The wait-cursor worker driven on a clock of the test's own: the worker's
// sleeps move the clock on, and what the GUI thread does (events, answers to
// probes, menus, scopes) happens at the moments a script gives.
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ForkedChildren.h"
#include "edit/WaitCursorManager.h"

namespace {

struct Timeline {
    uint32_t clock = 0;
    // The script: what happens at a moment, run once the clock reaches it.
    std::multimap<uint32_t, std::function<void()>> script;
    // Whether the GUI thread answers a probe (with a ping 10 ms later).
    bool answersProbes = false;
    bool canAttach = true;
    bool hasWindow = true;
    uint32_t endAt = 10000;
    std::vector<uint32_t> shown;
    std::vector<uint32_t> restored;
    std::vector<uint32_t> sleeps;
    int probes = 0;
};

class ScriptedHost : public WaitCursorHost {
public:
    explicit ScriptedHost(Timeline& timeline) : mTime(timeline) {}
    void bind(WaitCursorManager& manager) { mManager = &manager; }

    uint32_t now() override { return mTime.clock; }
    void sleep(uint32_t milliseconds) override
    {
        mTime.sleeps.push_back(milliseconds);
        // Even a sleep of nothing lets a moment pass.
        const uint32_t until = mTime.clock + std::max<uint32_t>(milliseconds, 1);
        while (!mTime.script.empty() && mTime.script.begin()->first <= until) {
            const auto next = mTime.script.begin();
            mTime.clock = std::max(mTime.clock, next->first);
            const std::function<void()> action = next->second;
            mTime.script.erase(next);
            action();
        }
        mTime.clock = until;
        if (mTime.clock >= mTime.endAt) {
            mManager->shutdown();
        }
    }
    bool attach() override { return mTime.canAttach; }
    bool hasActiveWindow() override { return mTime.hasWindow; }
    void postProbe() override
    {
        ++mTime.probes;
        if (mTime.answersProbes) {
            mTime.script.emplace(mTime.clock + 10, [this] { mManager->ping(); });
        }
    }
    void showWaitCursor() override { mTime.shown.push_back(mTime.clock); }
    void restoreCursor() override { mTime.restored.push_back(mTime.clock); }

private:
    Timeline& mTime;
    WaitCursorManager* mManager = nullptr;
};

class WaitCursorLoop : public ::testing::Test {
protected:
    WaitCursorLoop() { restart(); }

    // A new manager on a new timeline.
    void restart()
    {
        mManager.reset();
        mTime = Timeline();
        auto host = std::make_unique<ScriptedHost>(mTime);
        ScriptedHost& scripted = *host;
        mManager = std::make_unique<WaitCursorManager>(std::move(host), false);
        scripted.bind(*mManager);
    }

    // Events of the GUI thread every `interval` ms from `from` to `to`.
    void eventsEvery(uint32_t interval, uint32_t from, uint32_t to)
    {
        for (uint32_t t = from; t <= to; t += interval) {
            at(t, [this] { mManager->ping(); });
        }
    }
    void at(uint32_t t, std::function<void()> action) { mTime.script.emplace(t, std::move(action)); }
    void run() { mManager->runWorker(); }

    Timeline mTime;
    std::unique_ptr<WaitCursorManager> mManager;
};

TEST_F(WaitCursorLoop, EventsAtLeastEveryThreeSecondsNeverShowIt)
{
    for (const uint32_t interval : {3000u, 2999u, 1000u, 17u}) {
        SCOPED_TRACE(interval);
        restart();
        mTime.endAt = 20000;
        eventsEvery(interval, 0, 20000);
        run();
        EXPECT_TRUE(mTime.shown.empty());
        EXPECT_EQ(mTime.probes, 0);
        EXPECT_GE(mTime.clock, 20000u);
    }
}

TEST_F(WaitCursorLoop, ASilentGuiThreadGetsItAtTheFirstPassAfterThreeSecondsAndTheNextEventRestores)
{
    at(0, [this] { mManager->ping(); });
    // Busy from 0 to 5000: neither events nor answers to probes.
    at(5000, [this] { mManager->ping(); });
    mTime.endAt = 7000;
    run();
    ASSERT_EQ(mTime.shown.size(), 1u);
    EXPECT_GT(mTime.shown[0], 3000u);
    // The pass after 3,000 ms, with the probe's 100 ms.
    EXPECT_LE(mTime.shown[0], 3000u + 1u + WaitCursorManager::kProbeWait);
    EXPECT_EQ(mTime.probes, 1);
    ASSERT_EQ(mTime.restored.size(), 1u);
    EXPECT_EQ(mTime.restored[0], 5000u);
    EXPECT_FALSE(mManager->isWaitCursorShown());
}

TEST_F(WaitCursorLoop, AGuiThreadThatAnswersTheProbeIsNotBusy)
{
    // Nothing happens on screen, but the event loop turns: the probe's
    // answer is activity.
    at(0, [this] { mManager->ping(); });
    mTime.answersProbes = true;
    mTime.endAt = 12000;
    run();
    EXPECT_TRUE(mTime.shown.empty());
    EXPECT_GE(mTime.probes, 3);
}

TEST_F(WaitCursorLoop, InMenuModeItNeverShows)
{
    at(0, [this] {
        mManager->ping();
        mManager->setMenuMode(true);
    });
    mTime.endAt = 15000;
    run();
    EXPECT_TRUE(mTime.shown.empty());
    EXPECT_EQ(mTime.probes, 0);
}

TEST_F(WaitCursorLoop, WithoutAWindowToProbeItDoesNotShow)
{
    at(0, [this] { mManager->ping(); });
    mTime.hasWindow = false;
    mTime.endAt = 10000;
    run();
    EXPECT_TRUE(mTime.shown.empty());
}

TEST_F(WaitCursorLoop, InsideADisabledScopeItShowsThreeSecondsAfterTheLastPingBeforeIt)
{
    std::unique_ptr<ScopedWaitCursorDisable> scope;
    at(1000, [this] { mManager->ping(); });
    at(1500, [&] { scope = std::make_unique<ScopedWaitCursorDisable>(*mManager); });
    // A progress dialog pumps events all along.
    eventsEvery(50, 1550, 8000);
    at(8000, [&] { scope.reset(); });
    at(8100, [this] { mManager->ping(); });
    mTime.endAt = 9000;
    run();
    ASSERT_GE(mTime.shown.size(), 1u);
    EXPECT_GT(mTime.shown[0], 4000u);
    EXPECT_LE(mTime.shown[0], 4002u);
    // Set again every 3,000 ms while no activity counts.
    ASSERT_EQ(mTime.shown.size(), 2u);
    EXPECT_EQ(mTime.shown[1] - mTime.shown[0], 3000u);
    // No probe with tracking off; the first event after the scope restores.
    EXPECT_EQ(mTime.probes, 0);
    ASSERT_EQ(mTime.restored.size(), 1u);
    EXPECT_EQ(mTime.restored[0], 8100u);
}

TEST_F(WaitCursorLoop, NestedScopesRestoreInReverseOrder)
{
    EXPECT_TRUE(mManager->isEnabled());
    {
        const ScopedWaitCursorDisable outer(*mManager);
        EXPECT_FALSE(mManager->isEnabled());
        mManager->setEnabled(true);
        {
            const ScopedWaitCursorDisable inner(*mManager);
            EXPECT_FALSE(mManager->isEnabled());
        }
        // The inner scope puts back what it found.
        EXPECT_TRUE(mManager->isEnabled());
        mManager->setEnabled(false);
        {
            const ScopedWaitCursorDisable inner(*mManager);
        }
        EXPECT_FALSE(mManager->isEnabled());
    }
    EXPECT_TRUE(mManager->isEnabled());
}

TEST_F(WaitCursorLoop, WhenNoProbeCanBeMadeTheWorkerStillSleepsBetweenPasses)
{
    at(0, [this] { mManager->ping(); });
    mTime.canAttach = false;
    mTime.endAt = 10000;
    run();
    EXPECT_TRUE(mTime.shown.empty());
    // Only the pass that lands exactly on 3,000 ms goes on at once; every
    // failed try is followed by a pause.
    ASSERT_FALSE(mTime.sleeps.empty());
    EXPECT_LE(std::count_if(mTime.sleeps.begin(), mTime.sleeps.end(),
                            [](uint32_t pause) { return pause < WaitCursorManager::kRetryPause; }),
              1);
    // About one pass per retry pause after the first 3 s, not thousands.
    EXPECT_LE(mTime.sleeps.size(), 1u + 7000u / WaitCursorManager::kRetryPause + 1u);
}

TEST(WaitCursorWorker, ARealWorkerEndsPromptlyAtShutdown)
{
    // A host on the real clock whose sleep shutdown interrupts.
    class SleepyHost : public WaitCursorHost {
    public:
        uint32_t now() override { return 0; }
        void sleep(uint32_t milliseconds) override { mSleep.sleep(milliseconds); }
        void interrupt() override { mSleep.interrupt(); }
        bool attach() override { return false; }
        bool hasActiveWindow() override { return false; }
        void postProbe() override {}
        void showWaitCursor() override {}
        void restoreCursor() override {}

    private:
        InterruptibleSleep mSleep;
    };
    const auto started = std::chrono::steady_clock::now();
    {
        WaitCursorManager manager(std::make_unique<SleepyHost>());
        manager.ping();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

// A child forked while another thread of the program holds the manager's
// lock (its worker does so at any moment) can still ask the manager, as a
// child that saves a plan does; one that cannot is ended by its alarm.
TEST(WaitCursorWorker, AChildForkedWhileTheLockIsHeldElsewhereCanStillAskTheManager)
{
    WaitCursorManager& manager = WaitCursorManager::getInstance();
    const auto ask = [&manager] { static_cast<void>(manager.isEnabled()); };
    EXPECT_EQ(testing_support::countStuckForkedChildren(40, ask, ask), 0);
}

} // namespace
