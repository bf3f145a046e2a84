#include "app/FileTypes.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>


#include "app/applicationManager.h"
#include "dialogs/StringMessageDialog.h"
#include "foundation/FileUtils.h"
#include "host/SettingsStore.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"

namespace {

constexpr int kPrefRegisterFileExtensions = 153;
// "Unassociated File Types": the question with its check box.
constexpr int kAssociateQuestion = 8717;
constexpr const char* kProgIdVersion = "9.0";
constexpr const char* kInstallKey = "Software/Tovel Wendmark Inc/Olvaro/9.0";
constexpr const char* kDefaultsSection = "[Default Applications]";

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string xdgFolder(const char* variable, const char* belowHome)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return withSlash(value);
    }
    const char* home = std::getenv("HOME");
    return withSlash(std::string(home != nullptr ? home : "") + "/" + belowHome);
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string desktopId(const std::string& progId)
{
    return progId + ".desktop";
}

std::string packagePath(const std::string& progId)
{
    return getXdgDataHome() + "mime/packages/" + progId + ".xml";
}

std::string mimeAppsPath()
{
    return getXdgConfigHome() + "mimeapps.list";
}

// The default application of a MIME type in mimeapps.list: the first entry.
std::string defaultApplication(const std::string& mimeType)
{
    std::istringstream lines(readWholeFile(mimeAppsPath()));
    std::string line;
    bool inDefaults = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[') {
            inDefaults = line.rfind(kDefaultsSection, 0) == 0;
            continue;
        }
        if (inDefaults && line.rfind(mimeType + "=", 0) == 0) {
            std::string value = line.substr(mimeType.size() + 1);
            return value.substr(0, value.find(';'));
        }
    }
    return {};
}

// mimeapps.list with the type's default application set, other lines kept.
std::string withDefaultApplication(const std::string& text, const std::string& mimeType, const std::string& id)
{
    std::istringstream lines(text);
    std::string line;
    std::string result;
    bool inDefaults = false;
    bool written = false;
    bool sawDefaults = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[') {
            if (inDefaults && !written) {
                result += mimeType + "=" + id + ";\n";
                written = true;
            }
            inDefaults = line.rfind(kDefaultsSection, 0) == 0;
            sawDefaults = sawDefaults || inDefaults;
        } else if (inDefaults && line.rfind(mimeType + "=", 0) == 0) {
            if (!written) {
                result += mimeType + "=" + id + ";\n";
                written = true;
            }
            continue;
        }
        result += line + "\n";
    }
    if (!written) {
        if (!sawDefaults) {
            result += std::string(kDefaultsSection) + "\n";
        }
        result += mimeType + "=" + id + ";\n";
    }
    return result;
}

// The Exec value of a desktop entry file's main group.
std::string execOfDesktopFile(const std::string& path)
{
    std::istringstream lines(readWholeFile(path));
    std::string line;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
        } else if (inEntry && line.rfind("Exec=", 0) == 0) {
            return line.substr(5);
        }
    }
    return {};
}

// The desktop entry file of an id: the user's own first, then the system's.
std::string findDesktopFile(const std::string& id)
{
    if (id.empty() || id.find('/') != std::string::npos) {
        return {};
    }
    std::vector<std::string> folders{getXdgDataHome()};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share");
    for (std::string folder; std::getline(list, folder, ':');) {
        if (!folder.empty() && folder.front() == '/') {
            folders.push_back(withSlash(folder));
        }
    }
    for (const std::string& folder : folders) {
        const std::string path = folder + "applications/" + id;
        if (fileExists(path)) {
            return path;
        }
    }
    return {};
}

std::string escapeXml(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

// A desktop entry value holds no line breaks; its backslashes are escaped.
std::string escapeDesktopValue(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        if (c == '\\') {
            result += "\\\\";
        } else if (c == '\n' || c == '\r') {
            result += ' ';
        } else {
            result += c;
        }
    }
    return result;
}

// Lets the desktop see the changed types: the MIME database of the user's
// data folder is rebuilt when the tool is there. It is started with its
// argument, never through a shell, and a thread of its own waits for it.
void notifyDesktop()
{
    const char* tool = "/usr/bin/update-mime-database";
    if (::access(tool, X_OK) != 0) {
        return;
    }
    std::string folder = getXdgDataHome() + "mime";
    char* const argv[] = {const_cast<char*>(tool), folder.data(), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, tool, nullptr, nullptr, argv, environ) != 0) {
        return;
    }
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

const std::vector<FileTypeEntry>& getRegisteredFileTypes()
{
    static const std::vector<FileTypeEntry> types{
        {".plan", 8715, 1, "IDI_1PLANFILE", "Olvaro plan"},
        {".brolt", 8878, 3, "IDI_3LIBRARYFILE", "Olvaro library"},
        {".broltz", 8879, 4, "IDI_4ZIPPEDLIBRARYFILE", "Olvaro zipped library"},
    };
    return types;
}

std::string makeProgId(int progIdString)
{
    return loadResourceString(progIdString) + kProgIdVersion;
}

std::string mimeTypeOfProgId(const std::string& progId)
{
    return "application/x-" + lower(progId);
}

std::string getModulePath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string getXdgDataHome()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string getXdgConfigHome()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string makeOpenCommand(const std::string& programPath)
{
    // Inside the quotes of an Exec argument '"', '`', '$' and '\' take a
    // backslash; '%' is doubled because it starts field codes.
    std::string quoted = "\"";
    for (const char c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
        if (c == '%') {
            quoted += '%';
        }
    }
    return quoted + "\" %f";
}

std::string getOpenCommand(const std::string& extension)
{
    const std::string lowered = lower(extension);
    for (const FileTypeEntry& type : getRegisteredFileTypes()) {
        if (lowered != type.extension) {
            continue;
        }
        const std::string progId = makeProgId(type.progIdString);
        // The extension belongs to the type only while its package says so.
        const std::string package = readWholeFile(packagePath(progId));
        if (package.find("pattern=\"*" + std::string(type.extension) + "\"") == std::string::npos) {
            return {};
        }
        const std::string path = findDesktopFile(defaultApplication(mimeTypeOfProgId(progId)));
        return path.empty() ? std::string() : execOfDesktopFile(path);
    }
    return {};
}

bool registerFileAssociation(const std::string& extension, const std::string& progId, int iconIndex,
                             const std::string& programPath, const std::string& programFolder)
{
    // The install folder is a note for other programs: a failure to keep it
    // does not stop the registration.
    host::StoredValue folder{host::StoredKind::text, {}};
    folder.bytes.assign(programFolder.begin(), programFolder.end());
    folder.bytes.push_back(0);
    host::getSettingsStore().set(kInstallKey, "Install Directory", folder);

    const std::string templates = getProgramDataFolder() + "Desktop/";
    std::string package = readWholeFile(templates + "filetype.xml");
    std::string entry = readWholeFile(templates + "filetype.desktop");
    if (package.empty() || entry.empty()) {
        return false;
    }
    std::string comment;
    std::string iconPath;
    for (const FileTypeEntry& type : getRegisteredFileTypes()) {
        if (lower(extension) == type.extension && type.iconIndex == iconIndex) {
            comment = type.comment;
            iconPath = getProgramDataFolder() + "icons/" + type.iconResource + ".png";
        }
    }
    const std::string mimeType = mimeTypeOfProgId(progId);
    const std::string iconName = "olvaro-" + lower(progId);
    replaceAll(package, "@MIMETYPE@", escapeXml(mimeType));
    replaceAll(package, "@COMMENT@", escapeXml(comment));
    replaceAll(package, "@ICONNAME@", escapeXml(iconName));
    replaceAll(package, "@PATTERN@", escapeXml("*" + lower(extension)));
    replaceAll(entry, "@MIMETYPE@", mimeType);
    replaceAll(entry, "@COMMENT@", comment);
    replaceAll(entry, "@EXEC@", escapeDesktopValue(makeOpenCommand(programPath)));

    const std::string dataHome = getXdgDataHome();
    if (!createDirectories(dataHome + "mime/packages") || !createDirectories(dataHome + "applications") ||
        !createDirectories(getXdgConfigHome())) {
        return false;
    }
    // The type's picture goes into the user's icon theme under the name the
    // MIME package gives it, so that file managers show it.
    const std::string picture = iconPath.empty() ? std::string() : readWholeFile(iconPath);
    const std::string themeFolder = dataHome + "icons/hicolor/32x32/mimetypes/";
    if (!picture.empty() &&
        (!createDirectories(themeFolder) || !replaceFileAtomically(themeFolder + iconName + ".png", picture))) {
        return false;
    }
    // The entry names the icon by its name in the theme, where desktops look
    // for it, not by a path into the program's own folder, which moves with
    // the program (a build tree, an installation).
    replaceAll(entry, "@ICON@", escapeDesktopValue(picture.empty() ? iconPath : iconName));
    const bool written = replaceFileAtomically(packagePath(progId), package) &&
                         replaceFileAtomically(dataHome + "applications/" + desktopId(progId), entry) &&
                         replaceFileAtomically(mimeAppsPath(), withDefaultApplication(readWholeFile(mimeAppsPath()),
                                                                                      mimeType, desktopId(progId)));
    return written;
}

bool applicationManager::registerFileExtensions(bool force)
{
    const std::string program = getModulePath();
    if (!force) {
        const std::string lowered = lower(program);
        bool all = !program.empty();
        for (const FileTypeEntry& type : getRegisteredFileTypes()) {
            all = all && lower(getOpenCommand(type.extension)).find(lowered) != std::string::npos;
        }
        if (all) {
            return true;
        }
        PrefMgr& prefs = getPrefMgr();
        if (prefs.getInt(kPrefRegisterFileExtensions) == 0) {
            return false;
        }
        bool check = true;
        const int32_t answer = askWithCheckBox(nullptr, kAssociateQuestion, check);
        prefs.setInt(kPrefRegisterFileExtensions, check ? 1 : 0);
        if (answer == 2) {
            return false;
        }
    }
    if (program.empty()) {
        return false;
    }
    const std::string folder = withSlash(std::filesystem::path(program).parent_path().string());
    bool registered = true;
    for (const FileTypeEntry& type : getRegisteredFileTypes()) {
        registered = registerFileAssociation(type.extension, makeProgId(type.progIdString), type.iconIndex, program,
                                             folder) &&
                     registered;
    }
    notifyDesktop();
    return registered;
}
