#pragma once
// Running one of the checkout's scripts on a small tree of files made for
// one test case.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <sys/wait.h>

#include "common/TestSupport.h"

namespace script_test {

// The checkout the tests were built from.
inline std::filesystem::path checkoutFolder()
{
    return std::filesystem::path(OLVARO_TEST_SOURCE_DIR).parent_path();
}

struct ScriptRun {
    int exitCode = -1;
    std::string output;
};

// Runs the shell command line; its exit code and what it printed on its
// standard output.
inline ScriptRun runCommand(const std::string& command)
{
    ScriptRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs scripts/<script> of the checkout with the folder as its argument; its
// exit code and what it printed (both streams).
inline ScriptRun runScript(const std::string& script, const std::filesystem::path& folder)
{
    return runCommand("'" + (checkoutFolder() / "scripts" / script).string() + "' '" + folder.string() + "' 2>&1");
}

// A tree of files of its own for one case (below an optional folder of a
// fresh temporary folder), removed when the case ends.
class ScratchTree {
public:
    explicit ScratchTree(const std::string& name, const std::string& below = "")
        : mTop(testing_support::makeTempFolder(name)), mRoot(below.empty() ? mTop : mTop / below)
    {
    }
    ~ScratchTree()
    {
        std::error_code ec;
        std::filesystem::remove_all(mTop, ec);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    void add(const std::string& relative, const std::string& text)
    {
        std::filesystem::create_directories((mRoot / relative).parent_path());
        testing_support::writeFile(mRoot / relative, text);
    }
    const std::filesystem::path& root() const { return mRoot; }

private:
    std::filesystem::path mTop;
    std::filesystem::path mRoot;
};

} // namespace script_test
