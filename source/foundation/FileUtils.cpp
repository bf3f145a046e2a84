#include "foundation/FileUtils.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool createDirectories(const std::string& folder)
{
    if (folder.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}
