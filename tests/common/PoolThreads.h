#pragma once
// Blocks of a process-wide pool taken and given back on many threads at once,
// for the tests of the pools that objects take their memory from.
#include <functional>
#include <thread>
#include <vector>

namespace testing_support {

// Each of `threads` threads takes `blocks` blocks three times over, giving
// the first two rounds back itself; the blocks of the last round are kept
// and answered, by thread.
inline std::vector<std::vector<void*>> takeBlocksOnManyThreads(int threads, int blocks,
                                                               const std::function<void*()>& take,
                                                               const std::function<void(void*)>& giveBack)
{
    std::vector<std::vector<void*>> taken(threads);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < blocks; ++i) {
                    taken[t].push_back(take());
                }
                if (round < 2) {
                    for (void* block : taken[t]) {
                        giveBack(block);
                    }
                    taken[t].clear();
                }
            }
        });
    }
    for (std::thread& thread : running) {
        thread.join();
    }
    return taken;
}

// Gives every block back from a thread other than the ones that took them.
inline void giveBackOnAnotherThread(const std::vector<std::vector<void*>>& taken,
                                    const std::function<void(void*)>& giveBack)
{
    std::thread giver([&] {
        for (const std::vector<void*>& blocks : taken) {
            for (void* block : blocks) {
                giveBack(block);
            }
        }
    });
    giver.join();
}

} // namespace testing_support
