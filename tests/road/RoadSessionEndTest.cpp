// A road session's processes (its X server, its window manager and what runs
// on its display) end with the test's process, also when that process is
// killed and cannot stop them itself, as a test run's time limit does.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/ProcessState.h"
#include "road/RoadSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One line from the descriptor, waiting up to the timeout.
std::string readLine(int fd, std::chrono::milliseconds timeout)
{
    std::string text;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 100) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

} // namespace

TEST(RoadSessionEnd, ItsProcessesEndWhenTheTestProcessIsKilled)
{
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        // The stand-in for a test: a session with a client on its display,
        // which says what it started and then waits to be killed.
        close(report[0]);
        std::string text;
        {
            road::RoadSession session("road-end");
            if (session.ready()) {
                const pid_t client = session.startClient({"sleep", "300"});
                text = session.display() + " " + session.folder().string();
                for (const pid_t pid : session.processes()) {
                    text += " " + std::to_string(pid);
                }
                text += " " + std::to_string(client);
            }
            text += "\n";
            if (write(report[1], text.data(), text.size()) < 0) {
                _exit(1);
            }
            for (;;) {
                pause();
            }
        }
    }
    close(report[1]);
    const std::string line = readLine(report[0], 30s);
    close(report[0]);
    std::istringstream words(line);
    std::string display;
    std::string folder;
    words >> display >> folder;
    std::vector<pid_t> started;
    for (pid_t pid = 0; words >> pid;) {
        started.push_back(pid);
    }
    const fs::path socket = "/tmp/.X11-unix/X" + (display.empty() ? std::string() : display.substr(1));
    std::error_code ignored;
    const bool listening = fs::exists(socket, ignored);
    // Which socket file it is: once freed, the display number may be taken
    // at once by a session of another test running beside this one, and a
    // disk file system hands the freed inode number to the next file made, so
    // the number alone does not tell the two apart; the time the file was
    // made does.
    const auto socketFile = [&socket]() -> std::optional<std::tuple<ino_t, time_t, long>> {
        struct stat info {};
        if (stat(socket.c_str(), &info) != 0) {
            return std::nullopt;
        }
        return std::make_tuple(info.st_ino, info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
    };
    const auto ownSocket = socketFile();
    kill(test, SIGKILL);
    int status = 0;
    waitpid(test, &status, 0);
    ASSERT_EQ(started.size(), 3u) << "the session did not start its server, window manager and client: " << line;
    ASSERT_GT(started.back(), 0) << "the client did not start";
    EXPECT_TRUE(listening) << "the X server has no socket " << socket;

    const auto end = std::chrono::steady_clock::now() + 20s;
    std::vector<pid_t> left = started;
    while (!left.empty() && std::chrono::steady_clock::now() < end) {
        std::erase_if(left, [](pid_t pid) { return !testing_support::processRuns(pid); });
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " of the session's processes outlived the test's process";
    for (const pid_t pid : left) {
        kill(-pid, SIGKILL);
    }
    // The X server ended by a signal it cleans up after: its socket is gone
    // (a socket of that name now is another server's).
    EXPECT_NE(socketFile(), ownSocket) << socket;
    if (!folder.empty()) {
        fs::remove_all(folder, ignored);
    }
}
