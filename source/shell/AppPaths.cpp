/*
 * Works out which folders the program reads and writes, and repairs them when they are missing.
 * Installed data hangs off one stored program folder, and so do folder preferences that are not
 * absolute; the user's own folders hang off the user settings folder, or off the documents folder
 * when that preference is empty. A public folder text that is not empty ends in a slash, except
 * that of getDocumentsFolder, so a name can be appended directly. checkPaths uses all of this to
 * reset preferences, create folders and copy installed files, so the program folder and the
 * preferences must be set up before it runs.
 */
#include "shell/AppPaths.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/AppServices.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/UserQuestions.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtils.h"
#include "host/DesktopFacts.h"

namespace fs = std::filesystem;

namespace {

// A static inside a function is made on first use, so the folder can be read or set from another
// file's static initialiser. It is empty until setProgramFolder is called.
std::string& programFolderSlot()
{
    static std::string folder;
    return folder;
}

std::string withSlashInAppPaths(std::string folder)
{
    // Empty text stays empty: adding a slash would turn "no folder" into the root folder.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    return home && *home ? home : "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, the fallback
// below the home folder otherwise.
std::string xdgFolderInAppPaths(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        return withSlashInAppPaths(value);
    }
    // With HOME at /home/u, the fallback .config gives /home/u/.config/.
    return withSlashInAppPaths(homeFolder() + "/" + fallback);
}

std::string ensureFolder(const std::string& folder)
{
    // A failure is dropped and the path returned all the same; the caller only notices when it
    // uses the folder.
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
    programFolderSlot() = withSlashInAppPaths(folder);
}

// The first source that applies wins: the environment variable, the source tree's data folder if
// this build names one, then the install folder. The variable's folder is taken as given, without
// a check that it exists.
std::string locateProgramDataFolder()
{
    if (const char* dir = std::getenv("OLVARO_DATA_DIR"); dir && *dir) {
        return withSlashInAppPaths(dir);
    }
    std::error_code ec;
#ifdef OLVARO_SOURCE_DATA_DIR
    // Checked while running, because a program built from a source tree may be started where that
    // tree does not exist.
    if (fs::is_directory(OLVARO_SOURCE_DATA_DIR, ec)) {
        return withSlashInAppPaths(OLVARO_SOURCE_DATA_DIR);
    }
#endif
#ifdef OLVARO_INSTALL_DATA_DIR
    return withSlashInAppPaths(OLVARO_INSTALL_DATA_DIR);
#else
    return withSlashInAppPaths("/usr/share/olvaro");
#endif
}

std::string getUserDataFolder()
{
    return ensureFolder(xdgFolderInAppPaths("XDG_DATA_HOME", ".local/share") + "Olvaro/");
}

std::string getUserSettingsFolder()
{
    return ensureFolder(xdgFolderInAppPaths("XDG_CONFIG_HOME", ".config") + "Olvaro/");
}

// An absolute folder is kept, anything else lies below the program folder: "Textures" with /opt/x/
// gives /opt/x/Textures/. Empty text would give the program folder itself, so
// resolvePrefFolderText stops it beforehand.
std::string resolveFolderSetting(const std::string& folder)
{
    if (!folder.empty() && folder.front() == '/') {
        return withSlashInAppPaths(folder);
    }
    return withSlashInAppPaths(getProgramFolder() + folder);
}

std::string getSystemTempFolder()
{
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    // The user's number in the name keeps users of one temporary folder apart: user 1000 gets
    // /tmp/olvaro-1000. The result of mkdir below is not looked at, since the folder often exists
    // already; the lstat check decides instead.
    const fs::path folder = (ec ? fs::path("/tmp") : base) / ("olvaro-" + std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    // Only a real folder of this user that nobody else may enter will do.
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()) {
        // 0077 covers every permission of the group and of others: a mode of 0755 leaves 0055, so
        // the mode is narrowed to 0700.
        if ((info.st_mode & 0077) != 0) {
            ::chmod(folder.c_str(), 0700);
        }
        return withSlashInAppPaths(folder.string());
    }
    // Kept for the whole run, because mkdtemp makes a new folder each time and every call would
    // otherwise return a different one. It stays empty if that fails too.
    static std::string fallback;
    if (fallback.empty()) {
        std::string pattern = ((ec ? fs::path("/tmp") : base) / "olvaro-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            fallback = withSlashInAppPaths(pattern);
        }
    }
    return fallback;
}

std::string getDocumentsFolder()
{
    std::string folder = host::userDocumentsFolder();
    // getDocumentsDataFolder puts in its own slash. The size test keeps a lone "/" from being
    // stripped to nothing.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::string getDocumentsDataFolder()
{
    return getDocumentsFolder() + "/" + makeAppName(true) + loadResourceString(10218) + "/";
}

// The same as the user's data folder, so what commonFolder builds on it is kept per user.
std::string getCommonDataFolder()
{
    return getUserDataFolder();
}

std::string getProgramDataFolder()
{
    return getProgramFolder();
}

std::string resolvePrefFolderText(const std::string& text)
{
    // Must stay empty rather than resolve to the program folder: getUserSettingsDataFolder and
    // folderExists both take empty text as "not set".
    if (text.empty()) {
        return {};
    }
    return resolveFolderSetting(text);
}

std::string getPrefFolder(int number)
{
    // -1 stands for no preference, so the preferences are not asked.
    if (number == -1) {
        return {};
    }
    return resolvePrefFolderText(getPrefMgr().getText(number));
}

std::string getTempFolder() { return getPrefFolder(kPrefTempPath); }
std::string getUndoFolder() { return getPrefFolder(kPrefUndoPath); }
std::string getLibraryFolder() { return getPrefFolder(kPrefLibraryPath); }
std::string getCoreLibraryFolder() { return getPrefFolder(kPrefCoreLibraryPath); }
std::string getPatternFolder() { return getPrefFolder(kPrefPatternPath); }
std::string getBackdropFolder() { return getPrefFolder(kPrefBackdropPath); }
std::string getTextureFolder() { return getPrefFolder(kPrefTexturePath); }
std::string getImageFolder() { return getPrefFolder(kPrefImagePath); }

std::string getUserSettingsDataFolder()
{
    // An empty setting (preferences not read yet, or cleared by hand) stands
    // for the default folder: the user's folders are never taken relative to
    // whatever the current folder happens to be.
    std::string folder = getPrefFolder(kPrefUserSettingsFolder);
    if (folder.empty()) {
        folder = withSlashInAppPaths(getDocumentsDataFolder());
    }
    // Runs on every call, so asking for any folder built on this one creates it; the subfolder
    // itself is not created here.
    createDirectories(folder);
    return folder;
}

namespace {

std::string userFolder(int nameId)
{
    return getUserSettingsDataFolder() + loadResourceString(nameId) + "/";
}

std::string commonFolder(const char* name)
{
    return withSlashInAppPaths((fs::path(getCommonDataFolder()) / name).string());
}

std::string installedFolder(int nameId)
{
    return getProgramDataFolder() + loadResourceString(nameId) + "/";
}

// False for empty text, for a plain file of that name and for a folder that cannot be looked up.
bool folderExists(const std::string& folder)
{
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

std::string loweredInAppPaths(std::string text)
{
    for (char& c : text) {
        // Goes byte by byte. The cast to unsigned char is needed because tolower is undefined for
        // the negative values a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Warns with a string-table text and the product name as caption, unless the
// user suppressed that warning.
void warnUnlessSuppressed(int stringId)
{
    if (!getMessagingSystem().isSuppressed(stringId)) {
        showUserWarning(loadResourceString(stringId), loadResourceString(10).c_str());
    }
}

// A folder preference whose folder is missing goes back to its default.
void resetFolderPreference(int number, int warningId)
{
    if (folderExists(getPrefFolder(number))) {
        return;
    }
    warnUnlessSuppressed(warningId);
    // Only the preference changes here; the default folder is neither created nor checked.
    getPrefMgr().applyDefault(number);
}

void ensureUserFolder(const std::string& folder, const char* name)
{
    if (!folderExists(folder) && !createDirectories(folder)) {
        getMessagingSystem().report("AppMgr", __LINE__, kError, 272032299, nullptr, {},
                                    {name, getUserSettingsDataFolder()});
    }
}

// A user folder that starts as a copy of the installed one.
void ensureCopiedFolder(const std::string& userCopy, const std::string& installed, const char* name)
{
    // An existing folder is left as it is, even if files are missing from it; filling in single
    // files is refreshCopiedFiles' work.
    if (folderExists(userCopy)) {
        return;
    }
    if (folderExists(installed)) {
        std::error_code ec;
        // The path ends in a slash, so the first parent_path only removes that: /a/Templates/
        // becomes /a/Templates, and the second gives /a. That folder must exist before the copy
        // can create the last one.
        fs::create_directories(fs::path(userCopy).parent_path().parent_path(), ec);
        fs::copy(installed, userCopy, fs::copy_options::recursive, ec);
        if (ec) {
            getMessagingSystem().report("AppMgr", __LINE__, kError, 272032218, nullptr, {}, {name});
        }
        return;
    }
    // With nothing installed to copy, the user still gets an empty folder, and the error is
    // reported as well.
    createDirectories(userCopy);
    getMessagingSystem().report("AppMgr", __LINE__, kError, 272032219, nullptr, {}, {name});
}

} // namespace

std::string getUserTexturesFolder() { return userFolder(10211); }
std::string getUserBackdropsFolder() { return userFolder(10209); }
std::string getUserImagesFolder() { return userFolder(10210); }
std::string getUserTemplatesFolder() { return userFolder(10217); }
std::string getUserToolbarsFolder() { return userFolder(10216); }
std::string getUserHotkeysFolder() { return userFolder(10220); }
std::string getUserLibrariesFolder() { return userFolder(10208); }
std::string getDatabaseLibrariesFolder() { return userFolder(10241); }
std::string getArchivesFolder() { return userFolder(10219); }

std::string getCoreLibrariesFolder() { return commonFolder("Core Libraries"); }
std::string getManufacturerLibrariesFolder() { return commonFolder("Manufacturer Libraries"); }
std::string getReferencedFilesFolder() { return commonFolder("Referenced Files"); }

namespace {

// The files the build writes (templates, the core library) lie beside its
// other outputs, never in the source tree: a program run from a build takes
// them from there, an installed one from below its data folder.
std::string builtOrInstalled(const char* built, const std::string& installed)
{
#ifdef OLVARO_SOURCE_DATA_DIR
    std::error_code ec;
    // Compares the folders themselves rather than their spelling, so links or a trailing slash do
    // not matter. If either cannot be looked up the result is false and the installed folder is
    // used.
    if (built != nullptr && fs::equivalent(fs::path(getProgramDataFolder()), fs::path(OLVARO_SOURCE_DATA_DIR), ec)) {
        return withSlashInAppPaths(built);
    }
#else
    (void)built;
#endif
    return installed;
}

#ifdef OLVARO_BUILD_TEMPLATES_DIR
constexpr const char* kBuiltTemplates = OLVARO_BUILD_TEMPLATES_DIR;
#else
// A null here makes builtOrInstalled go straight to the installed folder.
constexpr const char* kBuiltTemplates = nullptr;
#endif
#ifdef OLVARO_BUILD_CORE_LIBRARIES_DIR
constexpr const char* kBuiltCoreLibraries = OLVARO_BUILD_CORE_LIBRARIES_DIR;
#else
constexpr const char* kBuiltCoreLibraries = nullptr;
#endif

} // namespace

std::string getTemplatesFolder() { return builtOrInstalled(kBuiltTemplates, installedFolder(10217)); }
std::string getInstalledCoreLibrariesFolder()
{
    return builtOrInstalled(kBuiltCoreLibraries, getProgramDataFolder() + "Core Libraries/");
}
std::string getToolbarsFolder() { return installedFolder(10216); }
std::string getHotkeysFolder() { return installedFolder(10220); }

bool warnIfInTempFolder(const std::string& path)
{
    const std::string temp = getTempFolder();
    // Looks for the temporary folder only at the very start of the path. Its closing slash keeps
    // /tmp/x/ from matching /tmp/x2/a, and the empty test is needed because an empty prefix
    // matches every path.
    if (!temp.empty() && loweredInAppPaths(path).rfind(loweredInAppPaths(temp), 0) == 0) {
        getMessagingSystem().report("AppMgr", __LINE__, kWarning, 272003804, nullptr, {}, {temp});
    }
    return false;
}

bool isInArchivesFolder(const std::string& path)
{
    std::string folder = getArchivesFolder();
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    fs::path withoutExtension(path);
    withoutExtension.replace_extension();
    // The empty test comes first because searching for empty text succeeds in any path.
    return !folder.empty() && loweredInAppPaths(withoutExtension.string()).find(loweredInAppPaths(folder)) != std::string::npos;
}

namespace {

constexpr const char* kCopiedFilesRecord = ".installed-copies";
// A record line longer than this, or more lines than this, is not the
// program's own: the rest of the record is ignored.
constexpr size_t kMaxCopiedRecordLine = 1024;
constexpr size_t kMaxCopiedRecordLines = 4096;

// A fingerprint of a file's bytes (64-bit FNV-1a); empty when it cannot be read.
std::string fileFingerprint(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    uint64_t hash = 1469598103934665603ull;
    char buffer[8192];
    while (in) {
        // The last read usually comes up short and ends the loop, but gcount still gives its
        // bytes: a file of 10000 bytes is taken as 8192 and then 1808.
        in.read(buffer, sizeof buffer);
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 1099511628211ull;
        }
    }
    // Reaching the end sets only the eof and fail bits; bad means a real read error, and a
    // fingerprint of half a file must not pass for the whole.
    if (in.bad()) {
        return {};
    }
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills the text from the right, lowest digit last, and keeps leading zeros. readCopiedRecord
    // relies on the fixed 16 characters. An empty file has a fingerprint too, so empty text only
    // ever means unreadable.
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        text[static_cast<size_t>(i)] = digits[hash & 15];
    }
    return text;
}

// The record of the copy: file name -> fingerprint of the installed file it
// was copied from. Lines that are not "name<TAB>fingerprint" are skipped.
std::map<std::string, std::string> readCopiedRecord(const fs::path& path)
{
    std::map<std::string, std::string> record;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // Skipped lines count towards the limit too. A record that does not exist gives an empty map.
    for (size_t count = 0; count < kMaxCopiedRecordLines && std::getline(in, line); ++count) {
        const size_t tab = line.find('\t');
        // 17 is the tab plus the 16 digits. A tab in first place would mean an empty name, and a
        // slash would mean something other than a plain file in the folder.
        if (line.size() > kMaxCopiedRecordLine || tab == 0 || tab == std::string::npos || line.size() - tab != 17 ||
            line.find('/') != std::string::npos) {
            continue;
        }
        record[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return record;
}

} // namespace

// Compares three fingerprints for each file: the installed one, the user's and the one recorded at
// the last copy. If the record and the user's file are both A and the installed file is now C, C
// is copied. If the user's file is B, it stays.
void refreshCopiedFiles(const std::string& userCopy, const std::string& installed)
{
    if (!folderExists(userCopy) || !folderExists(installed)) {
        return;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(installed, ec), end; !ec && it != end; it.increment(ec)) {
        // Takes only files directly in the folder. The record is left out so that one lying among
        // the installed files cannot replace the user's.
        if (it->is_regular_file(ec) && it->path().filename() != kCopiedFilesRecord) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    const fs::path recordPath = fs::path(userCopy) / kCopiedFilesRecord;
    const std::map<std::string, std::string> previous = readCopiedRecord(recordPath);
    std::map<std::string, std::string> record = previous;
    for (const fs::path& source : files) {
        const std::string name = source.filename().string();
        const std::string fingerprint = fileFingerprint(source);
        if (fingerprint.empty()) {
            continue;
        }
        const fs::path target = fs::path(userCopy) / name;
        // Empty both for a file that is missing and for one that cannot be read; the exists test
        // further down tells the two apart.
        const std::string current = fs::exists(target, ec) ? fileFingerprint(target) : std::string();
        if (current == fingerprint) {
            // A file that already matches counts as a copy from now on, even without an earlier
            // record, so it will follow later installed versions.
            record[name] = fingerprint;
            continue;
        }
        // A file the user does not have yet is added; a copy the user never
        // changed follows the installed file (an older program's template may
        // not be readable any more); a file the user changed is theirs.
        const auto copied = previous.find(name);
        const bool unchangedCopy = !current.empty() && copied != previous.end() && copied->second == current;
        // The file is there but unreadable, so whether the user changed it is unknown and it is
        // left alone.
        if (current.empty() && fs::exists(target, ec)) {
            continue;
        }
        if ((current.empty() || unchangedCopy) && copyFileReplacingSafely(source.string(), target.string())) {
            // Recorded only after the copy has succeeded. After a failure the old fingerprint
            // stays, still matches the user's file, and the next run tries again.
            record[name] = fingerprint;
        }
    }
    // Nothing is written when nothing changed. Entries for files that are no longer installed stay
    // in the record.
    if (record != previous) {
        std::ostringstream text;
        for (const auto& [name, fingerprint] : record) {
            text << name << '\t' << fingerprint << '\n';
        }
        replaceFileAtomically(recordPath.string(), text.str());
    }
}

// The order matters in places: the temporary folder is settled before the undo folder, which falls
// back on it, and each target folder is created before refreshCopiedFiles, which does nothing
// without one.
void checkPaths()
{
    PrefMgr& prefs = getPrefMgr();
    if (!folderExists(getTempFolder())) {
        warnUnlessSuppressed(2968);
        prefs.setText(kPrefTempPath, internString(getSystemTempFolder().c_str()));
    }
    if (!folderExists(getUndoFolder())) {
        // Takes over the temporary folder's preference text, which may have been replaced just
        // above, and gives no warning of its own.
        prefs.setText(kPrefUndoPath, internString(prefs.getText(kPrefTempPath).c_str()));
    }
    resetFolderPreference(kPrefCoreLibraryPath, 2961);
    resetFolderPreference(kPrefBackdropPath, 2963);
    ensureUserFolder(getUserBackdropsFolder(), "Backdrops");
    resetFolderPreference(kPrefTexturePath, 2964);
    ensureUserFolder(getUserTexturesFolder(), "Textures");
    resetFolderPreference(kPrefImagePath, 2965);
    ensureUserFolder(getUserImagesFolder(), "Images");
    ensureCopiedFolder(getUserTemplatesFolder(), getTemplatesFolder(), "Templates");
    // Straight after a first copy the files match, so this only records their fingerprints; on
    // later runs it brings in new and updated templates.
    refreshCopiedFiles(getUserTemplatesFolder(), getTemplatesFolder());
    // Toolbars are copied once and not refreshed, so later installed versions do not reach an
    // existing folder.
    ensureCopiedFolder(getUserToolbarsFolder(), getToolbarsFolder(), "Toolbars");
    // The core libraries installed with the program reach the folder the
    // library browser reads them from, and follow a newer installation.
    createDirectories(getCoreLibrariesFolder());
    // The folder may have just been created empty. Each installed library then counts as missing
    // and is copied, so no separate first copy is needed.
    refreshCopiedFiles(getCoreLibrariesFolder(), getInstalledCoreLibrariesFolder());
}
