// Build step: writes the plan templates the program ships, with the program's
// own writer, so that they always match the plan file this build reads.
//   olvaro_make_templates <output folder> <program data folder>
// It runs with private user folders: nothing of the builder's own settings
// goes into the templates, and nothing of the builder's files is touched.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include <wx/init.h>

#include "document/DefaultTemplates.h"
#include "error/MessageKind.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: olvaro_make_templates <output folder> <program data folder>\n";
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "olvaro-templates-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "olvaro_make_templates: no private folder\n";
        return 2;
    }
    const fs::path root(pattern);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("HOME", (root / "home").c_str(), 1);

    // What the document code traces on its way is of no use to a build.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::cerr << "olvaro_make_templates: no /dev/null\n";
    }
    int result = 1;
    {
        wxInitializer toolkit;
        if (toolkit.IsOk()) {
            setProgramFolder(argv[2]);
            getPrefMgr().setDefaults();
            // Reports go to the log, which is shown below when a write fails.
            const MessageModeGuard logOnly(kModeLogOnly);
            result = writeDefaultPlanTemplates(argv[1]) == 0 ? 0 : 1;
            if (result != 0) {
                std::cerr << "olvaro_make_templates: the plan templates could not be written into " << argv[1]
                          << "\n";
                std::ifstream log(getMessageLog().getPath());
                std::cerr << log.rdbuf();
            }
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return result;
}
