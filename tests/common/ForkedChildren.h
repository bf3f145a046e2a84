#pragma once
// Children forked while another thread of the test works on a process-wide
// store: each does one thing under an alarm, so a child that finds the store
// held for ever (its holder did not come along into the child) ends instead
// of hanging the test.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace testing_support {

// Forks `forks` children while a thread runs `meanwhile` over and over; each
// child runs `inChild` once and exits. The number of children that did not
// exit normally (ended by their 2 s alarm); -1 when a fork or wait failed.
inline int countStuckForkedChildren(int forks, const std::function<void()>& meanwhile,
                                    const std::function<void()>& inChild)
{
    std::atomic<bool> stop{false};
    std::thread working([&] {
        while (!stop) {
            meanwhile();
        }
    });
    int stuck = 0;
    for (int i = 0; i < forks && stuck >= 0; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(2);
            inChild();
            ::_exit(0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) {
            stuck = -1;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++stuck;
        }
    }
    stop = true;
    working.join();
    return stuck;
}

} // namespace testing_support
