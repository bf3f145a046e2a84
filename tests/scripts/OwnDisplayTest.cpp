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

TEST(OwnDisplay, AServerThatDoesNotStartIsReportedAndTheCommandDoesNotRun)
{
    script_test::ScratchTree tree("own-display");
    const fs::path bin = tree.root() / "bin";
    fs::create_directories(bin);
    // The tools the runner needs, and an X server that refuses to start.
    for (const char* tool : {"bash", "setpriv", "mkfifo", "mktemp", "cat", "rm", "touch"}) {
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
        server << "#!" << (bin / "bash").string() << "\necho 'no screens found' >&2\nexit 1\n";
    }
    fs::permissions(bin / "Xvfb", fs::perms::owner_all);
    const fs::path marker = tree.root() / "ran";
    const script_test::ScriptRun run =
        runOnOwnDisplay("touch '" + marker.string() + "'", "PATH='" + bin.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the X server did not start"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no screens found"), std::string::npos) << "the server's own words are shown";
    EXPECT_FALSE(fs::exists(marker)) << "the command ran without a server";
}
