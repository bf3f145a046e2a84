#pragma once
// A materials data file of a test's own: the program's data folder moved to
// a folder holding it for the lifetime of the guard.
#include <filesystem>
#include <string>
#include <system_error>

#include "common/TestSupport.h"
#include "shell/AppPaths.h"

namespace testing_support {

class DataFolderGuard {
public:
    explicit DataFolderGuard(const std::string& text) : mOld(getProgramFolder())
    {
        mFolder = makeTempFolder("material-data");
        writeFile(mFolder / "material.dat", text);
        setProgramFolder(mFolder.string());
    }
    ~DataFolderGuard()
    {
        setProgramFolder(mOld);
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }
    DataFolderGuard(const DataFolderGuard&) = delete;
    DataFolderGuard& operator=(const DataFolderGuard&) = delete;

private:
    std::string mOld;
    std::filesystem::path mFolder;
};

} // namespace testing_support
