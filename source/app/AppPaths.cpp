#include "app/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string& programFolderSlot()
{
    static std::string folder;
    return folder;
}

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, the fallback
// below the home folder otherwise.
std::string xdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        return withSlash(value);
    }
    return withSlash(homeFolder() + "/" + fallback);
}

std::string ensureFolder(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

} // namespace

std::string getProgramFolder()
{
    return programFolderSlot();
}

void setProgramFolder(const std::string& folder)
{
    programFolderSlot() = withSlash(folder);
}

std::string locateProgramDataFolder()
{
    if (const char* dir = std::getenv("OLVARO_DATA_DIR"); dir && *dir) {
        return withSlash(dir);
    }
    std::error_code ec;
#ifdef OLVARO_SOURCE_DATA_DIR
    if (fs::is_directory(OLVARO_SOURCE_DATA_DIR, ec)) {
        return withSlash(OLVARO_SOURCE_DATA_DIR);
    }
#endif
#ifdef OLVARO_INSTALL_DATA_DIR
    return withSlash(OLVARO_INSTALL_DATA_DIR);
#else
    return withSlash("/usr/share/olvaro");
#endif
}

std::string getUserDataFolder()
{
    return ensureFolder(xdgFolder("XDG_DATA_HOME", ".local/share") + "Olvaro/");
}

std::string getUserSettingsFolder()
{
    return ensureFolder(xdgFolder("XDG_CONFIG_HOME", ".config") + "Olvaro/");
}

std::string resolveFolderSetting(const std::string& folder)
{
    if (!folder.empty() && folder.front() == '/') {
        return withSlash(folder);
    }
    return withSlash(getProgramFolder() + folder);
}
