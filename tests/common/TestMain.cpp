// The main of every test executable: gives the run private user folders and
// the source tree's data folder, so that no test touches the user's own files.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "shell/AppPaths.h"
#include "common/StateCheck.h"
#include "common/TestSupport.h"
#include "error/MessageCatalog.h"
#include "error/MessagingSystem.h"

namespace fs = std::filesystem;

namespace {

// What the process is doing after its last test, for the report of an end
// that never comes.
std::atomic<const char*> gEndingStage{"closing the toolkit"};

// A process that has not ended a minute after its last test is hung in its
// own clean-up: it says at which stage and aborts, rather than holding the
// run until the entry's time limit with no word of why.
void watchTheEnd()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        std::fprintf(stderr, "the test process did not end within 60 s of its last test; it hung while %s\n",
                     gEndingStage.load());
        std::fflush(stderr);
        std::abort();
    }).detach();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::GTEST_FLAG(death_test_style) = "threadsafe";

    // A death test runs in a child process started with the parent's
    // environment: it works in the parent's folders, which the parent removes.
    const char* inherited = std::getenv("OLVARO_TEST_ROOT");
    const bool ownsRoot = inherited == nullptr;
    std::string pattern = (fs::temp_directory_path() / "olvaro-test-XXXXXX").string();
    if (ownsRoot && mkdtemp(pattern.data()) == nullptr) {
        return 2;
    }
    const fs::path root = ownsRoot ? fs::path(pattern) : fs::path(inherited);
    setenv("OLVARO_TEST_ROOT", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    // The documents folder lies below the home folder.
    setenv("HOME", (root / "home").c_str(), 1);
    // The runtime folder where a running program listens for the files of
    // later starts: each test process has its own, so that programs of
    // different tests never hand files to each other.
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    // No test reaches the network: the maker's web server is a local port
    // that nobody listens on, unless a test serves it itself.
    setenv("OLVARO_WEB_HOST", "http://127.0.0.1:9", 0);
    setProgramFolder(OLVARO_SOURCE_DATA_DIR);
    // The program reads its message texts once, from the folder it starts
    // in: read them now, so that a test that points the program folder at a
    // folder of its own does not leave every later test without them.
    getMessageCatalog();

    // Reports are only logged unless a test asks for another mode: a message
    // box would wait for a person who is not there.
    int result = 0;
    {
        MessageModeGuard logOnly(kModeLogOnly);
        testing_support::installStateCheck();
        result = RUN_ALL_TESTS();
        watchTheEnd();
        testing_support::finishGui();
        gEndingStage = "leaving the message mode";
    }
    gEndingStage = "removing the test folders";
    if (ownsRoot) {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    gEndingStage = "destroying the program's static objects";
    return result;
}
