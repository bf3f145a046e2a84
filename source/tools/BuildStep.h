#pragma once
// The frame of the build steps that write data files with the program's own
// code:  <tool> <output folder> <program data folder>
// A step runs with private user folders: nothing of the builder's own
// settings or libraries goes into what it writes, and nothing of theirs is
// touched. The step's work answers empty on success, else what failed; the
// program's log is then shown after it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include <unistd.h>

#include <wx/init.h>

#include "error/MessageKind.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"

inline int runBuildStep(int argc, char** argv, const std::string& tool,
                        const std::function<std::string(const std::string& folder)>& write)
{
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::cerr << "usage: " << tool << " <output folder> <program data folder>\n";
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / (tool + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << tool << ": no private folder\n";
        return 2;
    }
    const fs::path root(pattern);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("HOME", (root / "home").c_str(), 1);

    // What the model code traces on its way is of no use to a build.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::cerr << tool << ": no /dev/null\n";
    }
    int result = 1;
    {
        wxInitializer toolkit;
        if (toolkit.IsOk()) {
            setProgramFolder(argv[2]);
            getPrefMgr().setDefaults();
            // Reports go to the log, which is shown below when the work fails.
            const MessageModeGuard logOnly(kModeLogOnly);
            const std::string failure = write(argv[1]);
            result = failure.empty() ? 0 : 1;
            if (result != 0) {
                std::cerr << tool << ": " << failure << "\n";
                std::ifstream log(getMessageLog().getPath());
                std::cerr << log.rdbuf();
            }
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return result;
}
