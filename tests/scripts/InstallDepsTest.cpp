// The install script on a machine where another package run holds apt's
// lock: it waits, goes on once the lock is free, and says clearly when it
// stays held. apt-get, dpkg-query and sudo are small stand-ins on the PATH
// that record how they were called.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "common/TestSupport.h"

namespace {

using script_test::ScratchTree;

// A fake apt-get that answers with the lock message for the first `held`
// calls, then with `then` (an exit code and a message); every call's
// arguments go to calls.log.
void addFakeTools(ScratchTree& tree, int held, int thenCode, const std::string& thenMessage)
{
    const std::string folder = tree.root().string();
    tree.add("bin/dpkg-query", "#!/bin/sh\nexit 1\n");
    tree.add("bin/sudo", "#!/bin/sh\nexec \"$@\"\n");
    tree.add("bin/apt-get", "#!/bin/sh\n"
                            "echo \"$*\" >> '" + folder + "/calls.log'\n"
                            "n=$(cat '" + folder + "/count' 2>/dev/null || echo 0)\n"
                            "echo $((n + 1)) > '" + folder + "/count'\n"
                            "if [ \"$n\" -lt " + std::to_string(held) + " ]; then\n"
                            "  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 77' >&2\n"
                            "  exit 100\n"
                            "fi\n"
                            "echo '" + thenMessage + "' >&2\n"
                            "exit " + std::to_string(thenCode) + "\n");
    for (const char* tool : {"bin/dpkg-query", "bin/sudo", "bin/apt-get"}) {
        std::filesystem::permissions(tree.root() / tool, std::filesystem::perms::owner_all);
    }
}

script_test::ScriptRun runInstall(const ScratchTree& tree, int lockWait)
{
    return script_test::runCommand("PATH='" + (tree.root() / "bin").string() + ":/usr/bin:/bin' OLVARO_APT_LOCK_WAIT=" +
                                   std::to_string(lockWait) + " '" +
                                   (script_test::checkoutFolder() / "scripts" / "install-deps").string() + "' 2>&1");
}

TEST(InstallDeps, ALockHeldForAWhileIsWaitedForAndTheInstallGoesOn)
{
    ScratchTree tree("install-deps-wait");
    addFakeTools(tree, 2, 0, "");
    const script_test::ScriptRun run = runInstall(tree, 30);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("holds apt's lock; waiting"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("install-deps: done"), std::string::npos) << run.output;
    const std::string calls = testing_support::readFile(tree.root() / "calls.log");
    // Two refused updates, the update, then the install; each asks apt to wait.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 4) << calls;
    EXPECT_EQ(calls.find("-o DPkg::Lock::Timeout=30 update"), 0u) << calls;
    EXPECT_NE(calls.find("-o DPkg::Lock::Timeout=30 install -y --no-install-recommends"), std::string::npos) << calls;
}

TEST(InstallDeps, ALockThatStaysHeldFailsWithAClearMessage)
{
    ScratchTree tree("install-deps-held");
    addFakeTools(tree, 1000, 0, "");
    const script_test::ScriptRun run = runInstall(tree, 1);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("another package run still holds apt's lock after 1 s"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Could not get lock"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("install-deps: done"), std::string::npos) << run.output;
}

TEST(InstallDeps, AnotherFailureIsReportedAtOnceWithoutWaiting)
{
    ScratchTree tree("install-deps-other");
    addFakeTools(tree, 0, 100, "E: Unable to locate package nothing-here");
    const script_test::ScriptRun run = runInstall(tree, 30);
    EXPECT_EQ(run.exitCode, 100) << run.output;
    EXPECT_NE(run.output.find("Unable to locate package"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("waiting"), std::string::npos) << run.output;
    EXPECT_EQ(testing_support::readFile(tree.root() / "count"), "1\n");
}

} // namespace
