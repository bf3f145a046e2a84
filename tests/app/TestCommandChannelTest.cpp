// The command channel that road tests drive the program through opens only
// on a private folder of the user's own, and answers its requests: a ping
// with the number of commands still running, a command to run, and nothing
// for a request it does not know.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "app/TestCommandChannel.h"
#include "common/TestSupport.h"

namespace fs = std::filesystem;

TEST(TestCommandChannel, OnlyAPrivateFolderOfTheUsersOwnCarriesTheChannel)
{
    const fs::path folder = testing_support::makeTempFolder("command-channel");
    const fs::path privateFolder = folder / "private";
    const fs::path openFolder = folder / "open";
    const fs::path link = folder / "link";
    const fs::path file = folder / "file";
    fs::create_directories(privateFolder);
    fs::create_directories(openFolder);
    ASSERT_EQ(::chmod(privateFolder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(openFolder.c_str(), 0770), 0);
    fs::create_directory_symlink(privateFolder, link);
    { std::FILE* made = std::fopen(file.c_str(), "w"); ASSERT_NE(made, nullptr); std::fclose(made); }

    EXPECT_EQ(checkTestChannelFolder(privateFolder.string()), "");
    struct Case {
        std::string path;
        std::string why;
    };
    const Case refused[] = {
        {"", "the folder is not an absolute path"},
        {"relative/folder", "the folder is not an absolute path"},
        {openFolder.string(), "the folder is open to other users"},
        {link.string(), "the path is not a folder"},
        {file.string(), "the path is not a folder"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(checkTestChannelFolder(c.path), c.why);
    }
    EXPECT_NE(checkTestChannelFolder((folder / "missing").string()), "");
    fs::remove_all(folder);
}

TEST(TestCommandChannel, RequestsAreAnsweredAndOnlyCommandIdsInRangeAreRun)
{
    const TestChannelAnswer ping = answerTestChannelRequest(nullptr, "ping 7");
    EXPECT_EQ(ping.text, "pong 7 running 0\n");
    EXPECT_EQ(ping.runCommand, 0);

    const TestChannelAnswer run = answerTestChannelRequest(nullptr, "run 359");
    EXPECT_EQ(run.text, "started 359\n");
    EXPECT_EQ(run.runCommand, 359);
    EXPECT_FALSE(run.toCanvas);
    // The channel starts each accepted command before the next is asked for.
    takeWaitingTestChannelCommand();
    const TestChannelAnswer context = answerTestChannelRequest(nullptr, "context 654");
    EXPECT_EQ(context.runCommand, 654);
    EXPECT_TRUE(context.toCanvas);
    takeWaitingTestChannelCommand();

    for (const char* refused : {"run", "run 0", "run -5", "run 70000", "run x", "delete everything", ""}) {
        SCOPED_TRACE(refused);
        const TestChannelAnswer answer = answerTestChannelRequest(nullptr, refused);
        EXPECT_EQ(answer.runCommand, 0);
        EXPECT_EQ(answer.text.rfind("refused", 0), 0u) << answer.text;
    }
}

// A command accepted counts as running until the channel starts it, so that
// a test asking at once whether the program is idle waits for it; a second
// command is refused meanwhile, and once started it no longer waits.
TEST(TestCommandChannel, ACommandAcceptedCountsAsRunningUntilItStarts)
{
    struct Case {
        const char* request;
        int id;
        bool toCanvas;
    };
    for (const Case& c : {Case{"run 359", 359, false}, Case{"context 20199", 20199, true}}) {
        SCOPED_TRACE(c.request);
        ASSERT_EQ(answerTestChannelRequest(nullptr, "ping 1").text, "pong 1 running 0\n");
        ASSERT_EQ(answerTestChannelRequest(nullptr, c.request).runCommand, c.id);
        EXPECT_EQ(answerTestChannelRequest(nullptr, "ping 2").text, "pong 2 running 1\n");
        const TestChannelAnswer second = answerTestChannelRequest(nullptr, "run 655");
        EXPECT_EQ(second.runCommand, 0);
        EXPECT_EQ(second.text, "refused another command is waiting to start\n");
        const std::optional<TestChannelCommand> started = takeWaitingTestChannelCommand();
        ASSERT_TRUE(started.has_value());
        EXPECT_EQ(started->id, c.id);
        EXPECT_EQ(started->toCanvas, c.toCanvas);
        EXPECT_EQ(answerTestChannelRequest(nullptr, "ping 3").text, "pong 3 running 0\n");
        EXPECT_FALSE(takeWaitingTestChannelCommand().has_value());
    }
}

// Inside a yield the toolkit holds keys and clicks back until it ends (the
// clipboard's, waiting for its owner's answer, lets its own events alone
// through): a command started there would open a dialog that no Escape can
// reach. The channel starts no command and answers only pings there; out of
// the yield, in the same loop, it takes every request again.
TEST(TestCommandChannel, InsideAYieldOnlyPingsAreAnsweredAndNoCommandStarts)
{
    struct Seen {
        bool fired = false;
        bool starts = true;
        std::vector<bool> takes;
    };
    const std::vector<std::string> requests{"ping 7", "run 359", "context 20199", "menus", "state 359", "window"};
    const std::vector<bool> takenInside{true, false, false, false, false, false};

    testing_support::ensureGui();
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    Seen inside;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        inside.fired = true;
        inside.starts = testChannelStartsCommandNow();
        for (const std::string& request : requests) {
            inside.takes.push_back(testChannelTakesRequestNow(request));
        }
    });
    timer.StartOnce(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!inside.fired && std::chrono::steady_clock::now() < until) {
        loop.YieldFor(wxEVT_CATEGORY_CLIPBOARD);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(inside.fired) << "the timer never fired inside the yield";
    EXPECT_FALSE(inside.starts);
    EXPECT_EQ(inside.takes, takenInside);

    EXPECT_TRUE(testChannelStartsCommandNow());
    for (const std::string& request : requests) {
        EXPECT_TRUE(testChannelTakesRequestNow(request)) << request;
    }
}
