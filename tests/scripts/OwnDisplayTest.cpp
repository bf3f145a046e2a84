// The runner that gives a test an X server of its own: the command reaches
// its server, its exit status comes back, the server ends with it, and a
// server that cannot start is reported as a failure without running the
// command.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/ProcessState.h"
#include "scripts/ScriptTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs the command line through scripts/on-own-display under the shell.
script_test::ScriptRun runOnOwnDisplay(const std::string& arguments, const std::string& environment = "")
{
    return script_test::runCommand(environment + " '" +
                                   (script_test::checkoutFolder() / "scripts" / "on-own-display").string() + "' " +
                                   arguments + " 2>&1");
}

} // namespace

TEST(OwnDisplay, TheCommandReachesItsOwnServerWhichEndsWithIt)
{
    // The command names its display and the server's process (the runner's
    // child running Xvfb), asks the server for its root window, and leaves
    // with a status of its own.
    const script_test::ScriptRun run = runOnOwnDisplay(
        "sh -c 'echo \"$DISPLAY\"; for s in /proc/[0-9]*/stat; do read -r pid name state parent rest <\"$s\"; "
        "[ \"$name\" = \"(Xvfb)\" ] && [ \"$parent\" = \"$PPID\" ] && echo \"$pid\"; done 2>/dev/null; "
        "xprop -root _NET_WORKAREA >/dev/null && exit 7'",
        "DISPLAY=:4711");
    ASSERT_EQ(run.exitCode, 7) << run.output;
    std::istringstream words(run.output);
    std::string display;
    long server = 0;
    words >> display >> server;
    EXPECT_NE(display, ":4711") << "the command ran on the display it was given";
    EXPECT_EQ(display.rfind(':', 0), 0u) << run.output;
    ASSERT_GT(server, 0) << run.output;
    EXPECT_FALSE(testing_support::processRuns(server)) << "the X server outlived the command";
}

namespace {

// A folder of the tools the runner needs, and an X server of the given
// script in place of the real one.
fs::path makeFakeServerBin(const script_test::ScratchTree& tree, const std::string& serverScript)
{
    const fs::path bin = tree.root() / "bin";
    fs::create_directories(bin);
    for (const char* tool : {"bash", "setpriv", "mkfifo", "mktemp", "cat", "rm", "touch", "sleep", "timeout"}) {
        for (const char* folder : {"/usr/bin", "/bin"}) {
            const fs::path found = fs::path(folder) / tool;
            if (fs::exists(found)) {
                fs::create_symlink(found, bin / tool);
                break;
            }
        }
    }
    {
        std::ofstream server(bin / "Xvfb");
        server << "#!" << (bin / "bash").string() << "\n" << serverScript;
    }
    fs::permissions(bin / "Xvfb", fs::perms::owner_all);
    return bin;
}

} // namespace

TEST(OwnDisplay, AServerThatIgnoresTheRequestToEndIsKilled)
{
    // The server names a display, then ignores the signal it is asked to end
    // with: the runner still returns the command's status, and the server is
    // gone after it.
    script_test::ScratchTree tree("own-display-stuck");
    const fs::path pidFile = tree.root() / "server.pid";
    const fs::path bin = makeFakeServerBin(
        tree, "trap '' TERM\necho $$ >'" + pidFile.string() + "'\necho 99 >&3\nexec 3>&-\n"
              "while :; do sleep 1; done\n");
    const script_test::ScriptRun run = script_test::runCommand(
        "PATH='" + bin.string() + "' timeout 60 '" +
        (script_test::checkoutFolder() / "scripts" / "on-own-display").string() + "' bash -c 'exit 5' 2>&1");
    EXPECT_EQ(run.exitCode, 5) << "124 means the runner waited on the server: " << run.output;
    long server = 0;
    std::ifstream(pidFile) >> server;
    ASSERT_GT(server, 0) << run.output;
    EXPECT_FALSE(testing_support::processRuns(server)) << "the stuck server outlived the runner";
}

TEST(OwnDisplay, AServerThatDoesNotStartIsReportedAndTheCommandDoesNotRun)
{
    script_test::ScratchTree tree("own-display");
    // An X server that refuses to start.
    const fs::path bin = makeFakeServerBin(tree, "echo 'no screens found' >&2\nexit 1\n");
    const fs::path marker = tree.root() / "ran";
    const script_test::ScriptRun run =
        runOnOwnDisplay("touch '" + marker.string() + "'", "PATH='" + bin.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the X server did not start"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no screens found"), std::string::npos) << "the server's own words are shown";
    EXPECT_FALSE(fs::exists(marker)) << "the command ran without a server";
}
