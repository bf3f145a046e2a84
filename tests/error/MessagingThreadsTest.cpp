// Reports made from several threads at once all reach the history, each once,
// while suppressors come and go on the same threads.
#include <atomic>
#include <cstddef>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/MessagingTestSupport.h"

namespace {

constexpr int kReportedCode = 272000002;
constexpr int kSuppressedCode = 272000004;

// Keeps room in the history for what a test adds, and gives the old limit back.
class HistoryRoom {
public:
    explicit HistoryRoom(size_t more) : mSaved(getMessagingSystem().getHistoryLimit())
    {
        getMessagingSystem().setHistoryLimit(getMessagingSystem().history().size() + more);
    }
    ~HistoryRoom() { getMessagingSystem().setHistoryLimit(mSaved); }
    HistoryRoom(const HistoryRoom&) = delete;
    HistoryRoom& operator=(const HistoryRoom&) = delete;

private:
    size_t mSaved;
};

} // namespace

TEST(MessagingThreads, ReportsOfSeveralThreadsAreAllKeptOnce)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 400;
    const HistoryRoom room(kThreads * kPerThread * 2);
    const HistoryMark mark;

    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            ++ready;
            // Each thread waits until all four have started, so that their reports really overlap.
            while (ready.load() < kThreads) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kPerThread; ++i) {
                // Suppressors come and go while the other threads report.
                const error::implementation::SpecificMessageSuppressor quiet(kSuppressedCode);
                // Thread and round are packed into the line number: round 37 of thread 2 gives
                // 20037, and dividing by 10000 gives 2 again. This needs fewer than 10000 rounds.
                getMessagingSystem().report("Threads.cpp", t * 10000 + i, kWarning, kReportedCode, nullptr,
                                            "thread " + std::to_string(t));
                getMessagingSystem().report("Threads.cpp", t * 10000 + i, kWarning, kSuppressedCode);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    const std::vector<MessageRecord> added = mark.added();
    ASSERT_EQ(added.size(), size_t(kThreads * kPerThread));
    std::set<int> lines;
    for (const MessageRecord& record : added) {
        EXPECT_EQ(record.code, kReportedCode);
        EXPECT_EQ(record.extra, "thread " + std::to_string(record.line / 10000));
        lines.insert(record.line);
    }
    // With 1600 records in total, 1600 different lines mean that none is missing and none is
    // doubled.
    EXPECT_EQ(lines.size(), size_t(kThreads * kPerThread)) << "each report once";
}

TEST(MessagingThreads, ModesPushedAndPoppedOnThreadsLeaveTheStackAsItWas)
{
    const size_t depth = getMessagingSystem().modeDepth();
    const int mode = getMessagingSystem().currentMode();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) {
                const MessageModeGuard logOnly(kModeLogOnly);
                // All threads push the same mode, so this holds even when another thread's entry
                // is on top.
                EXPECT_EQ(getMessagingSystem().currentMode(), kModeLogOnly);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(getMessagingSystem().modeDepth(), depth);
    EXPECT_EQ(getMessagingSystem().currentMode(), mode);
}
