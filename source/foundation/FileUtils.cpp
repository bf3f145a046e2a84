#include "foundation/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/OsVersion.h"
#include "foundation/StrUtils.h"
#include "foundation/WebAddress.h"

namespace fs = std::filesystem;

namespace {

struct FileUtilsFolderEntry {
    std::string name;
    bool isFolder = false; // also a link to a folder
    bool isLink = false;
};

bool isDotEntry(const std::string& name)
{
    return name == "." || name == "..";
}

int listingRank(const std::string& name)
{
    return name == "." ? 0 : name == ".." ? 1 : 2;
}

// Listing order: "." and ".." first, then names without regard to letter
// case, and byte order between names that differ only in case. Directory
// order on this system is arbitrary, and users see these lists.
bool listedBefore(const FileUtilsFolderEntry& a, const FileUtilsFolderEntry& b)
{
    if (listingRank(a.name) != listingRank(b.name)) {
        return listingRank(a.name) < listingRank(b.name);
    }
    const std::size_t common = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int x = static_cast<unsigned char>(toLowerAscii(a.name[i]));
        const int y = static_cast<unsigned char>(toLowerAscii(b.name[i]));
        if (x != y) {
            return x < y;
        }
    }
    if (a.name.size() != b.name.size()) {
        return a.name.size() < b.name.size();
    }
    return a.name < b.name;
}

// Every entry of a folder, "." and ".." included, in listing order; empty when
// the folder cannot be read.
std::vector<FileUtilsFolderEntry> readFolder(const std::string& folder)
{
    std::vector<FileUtilsFolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return entries;
    }
    const int dirDescriptor = ::dirfd(dir);
    while (const dirent* item = ::readdir(dir)) {
        FileUtilsFolderEntry entry;
        entry.name = item->d_name;
        struct stat info {};
        if (::fstatat(dirDescriptor, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue; // removed while we list
        }
        entry.isLink = S_ISLNK(info.st_mode);
        if (entry.isLink) {
            struct stat target {};
            entry.isFolder = ::fstatat(dirDescriptor, item->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        } else {
            entry.isFolder = S_ISDIR(info.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), listedBefore);
    return entries;
}

// Wildcards of file names: '*' and '?' only, any letter case, and "*.*"
// matches every name, with or without a dot. Brackets and backslashes are
// plain characters of a name, so they are escaped for fnmatch.
bool matchesWildcard(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*") {
        return true;
    }
    std::string escaped;
    escaped.reserve(pattern.size() * 2);
    for (const char c : pattern) {
        if (c == '[' || c == ']' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return ::fnmatch(escaped.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// The folder with exactly one trailing '/' ("" becomes "/").
std::string withSeparator(const std::string& folder)
{
    return (!folder.empty() && folder.back() == '/') ? folder : folder + '/';
}

std::string withoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

int errorNumber(const std::error_code& ec)
{
    return ec.value() != 0 ? ec.value() : 1;
}

int errorNumber(int error)
{
    return error != 0 ? error : 1;
}

// True when inner names a place strictly inside the folder outer.
bool isStrictlyInside(const fs::path& inner, const fs::path& outer)
{
    auto [outerEnd, innerEnd] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return outerEnd == outer.end() && innerEnd != inner.end();
}

// A folder may not be copied or moved into itself.
bool targetsOwnSubfolder(const fs::path& source, const fs::path& destination)
{
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(source, ec))) {
        return false;
    }
    const fs::path from = fs::canonical(source, ec);
    if (ec) {
        return false;
    }
    const fs::path to = fs::weakly_canonical(destination, ec);
    return !ec && isStrictlyInside(to, from);
}

int copyOrMove(const std::string& sourceText, const std::string& targetText, bool move)
{
    const fs::path source = withoutTrailingSeparators(sourceText);
    const fs::path target = withoutTrailingSeparators(targetText);
    std::error_code ec;
    // A move takes a link as it is; a copy copies what the link names (links
    // further down a copied folder stay links).
    const fs::path from = move ? source : fs::canonical(source, ec);
    if (ec) {
        return errorNumber(ec);
    }
    // An existing folder receives the source under its own name; any other
    // target is the new name.
    const fs::path destination = fs::is_directory(target, ec) ? target / source.filename() : target;
    if (targetsOwnSubfolder(from, destination)) {
        return EINVAL;
    }
    if (destination.has_parent_path()) {
        fs::create_directories(destination.parent_path(), ec);
        if (ec) {
            return errorNumber(ec);
        }
    }
    if (move) {
        fs::rename(source, destination, ec);
        if (!ec) {
            return 0;
        }
        // Another file system, or a folder that already holds entries:
        // copy, then remove the source.
        if (ec.value() != EXDEV && ec.value() != ENOTEMPTY && ec.value() != EEXIST) {
            return errorNumber(ec);
        }
        ec.clear();
    }
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                         fs::copy_options::copy_symlinks;
    fs::copy(from, destination, options, ec);
    if (ec) {
        return errorNumber(ec);
    }
    if (move) {
        fs::remove_all(source, ec);
        if (ec) {
            return errorNumber(ec);
        }
    }
    return 0;
}

// The user's trash, as the freedesktop.org trash layout places it:
// $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
fs::path homeTrashFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return fs::path(dataHome) / "Trash";
    }
    const char* home = std::getenv("HOME");
    std::string homeFolder = (home != nullptr && home[0] == '/') ? home : "";
    if (homeFolder.empty()) {
        struct passwd record {};
        struct passwd* found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(::getuid(), &record, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && found->pw_dir[0] == '/') {
            homeFolder = found->pw_dir;
        }
    }
    if (homeFolder.empty()) {
        return {};
    }
    return fs::path(homeFolder) / ".local" / "share" / "Trash";
}

// Creates the trash with its two folders when missing; 0 or the error.
int prepareTrash(const fs::path& trash)
{
    if (trash.empty()) {
        return ENOENT;
    }
    std::error_code ec;
    fs::create_directories(trash.parent_path(), ec);
    for (const fs::path& folder : {trash, trash / "files", trash / "info"}) {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return errorNumber(errno);
        }
        if (!fs::is_directory(folder, ec)) {
            return ENOTDIR;
        }
    }
    return 0;
}

// Path values of a trash info file are URL-escaped: every byte but the
// unreserved characters and '/' becomes %XX.
std::string escapeTrashPath(const std::string& path)
{
    return percentEncode(path, "/");
}

std::string trashDeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[32] = {};
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    }
    return buffer;
}

// The name of the n-th candidate for an entry in the trash ("plan.pln",
// "plan.2.pln", ...), short enough that its info file name is a valid name.
std::string trashEntryName(const std::string& name, int attempt)
{
    constexpr std::size_t kNameMax = 255;
    constexpr std::size_t kInfoSuffixLength = sizeof(".trashinfo") - 1;
    const fs::path asPath(name);
    std::string stem = asPath.stem().string();
    std::string extension = asPath.extension().string();
    if (extension.size() > 32) {
        stem = name;
        extension.clear();
    }
    const std::string suffix = (attempt > 1 ? "." + std::to_string(attempt) : std::string()) + extension;
    const std::size_t room = kNameMax - kInfoSuffixLength;
    if (stem.size() + suffix.size() > room) {
        std::size_t keep = room - suffix.size();
        // Never cut a multi-byte character in two.
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) {
            --keep;
        }
        stem.resize(keep);
    }
    return stem + suffix;
}

int moveToTrash(const std::string& sourceText)
{
    const fs::path source = withoutTrailingSeparators(sourceText);
    std::error_code ec;
    const fs::path absoluteSource = fs::absolute(source, ec);
    if (ec) {
        return errorNumber(ec);
    }
    // The original location as the trash records it: the real folder, so
    // that the entry can be restored where it came from.
    const fs::path folder = fs::canonical(absoluteSource.parent_path(), ec);
    if (ec) {
        return errorNumber(ec);
    }
    const std::string name = absoluteSource.filename().string();
    if (name.empty() || isDotEntry(name)) {
        return EINVAL;
    }
    const fs::path originalPath = folder / name;

    const fs::path trash = homeTrashFolder();
    if (const int error = prepareTrash(trash); error != 0) {
        return error;
    }
    constexpr int kMaxAttempts = 10000;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string entryName = trashEntryName(name, attempt);
        const fs::path infoPath = trash / "info" / (entryName + ".trashinfo");
        const fs::path filesPath = trash / "files" / entryName;
        // Creating the info file exclusively claims the name.
        const int descriptor = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errorNumber(errno);
        }
        struct stat existing {};
        if (::lstat(filesPath.c_str(), &existing) == 0) {
            ::close(descriptor);
            ::unlink(infoPath.c_str());
            continue;
        }
        const std::string info = "[Trash Info]\nPath=" + escapeTrashPath(originalPath.string()) +
                                 "\nDeletionDate=" + trashDeletionDate() + "\n";
        const bool written = writeAll(descriptor, info);
        const int writeError = written ? 0 : errno;
        const bool closed = ::close(descriptor) == 0;
        const int closeError = closed ? 0 : errno;
        if (!written || !closed) {
            ::unlink(infoPath.c_str());
            return errorNumber(written ? closeError : writeError);
        }
        fs::rename(source, filesPath, ec);
        if (ec.value() == EXDEV) {
            // On another file system the entry is copied into the trash and
            // the original removed once the copy is complete.
            ec.clear();
            fs::copy(source, filesPath, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
            if (ec) {
                fs::remove_all(filesPath, ec);
                ::unlink(infoPath.c_str());
                return EXDEV;
            }
            fs::remove_all(source, ec);
            return ec ? errorNumber(ec) : 0;
        }
        if (ec) {
            ::unlink(infoPath.c_str());
            return errorNumber(ec);
        }
        return 0;
    }
    return EEXIST;
}

} // namespace

int accessQuietly(const char* path, int mode)
{
    if (path == nullptr) {
        return -1;
    }
    ErrorModeGuard guard(kSemFailCriticalErrors);
    int how = F_OK;
    if ((mode & 2) != 0) {
        how |= W_OK;
    }
    if ((mode & 4) != 0) {
        how |= R_OK;
    }
    return ::access(path, how) == 0 ? 0 : -1;
}

bool fileExists(const char* path)
{
    return accessQuietly(path, 0) == 0;
}

bool fileExists(const std::string& path)
{
    return accessQuietly(path.c_str(), 0) == 0;
}

bool isFileReadable(const std::string& path)
{
    return accessQuietly(path.c_str(), 4) == 0;
}

bool isFileWritable(const std::string& path)
{
    return accessQuietly(path.c_str(), 2) == 0;
}

bool deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool isFileInUse(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        return false;
    }
    // A shared lock is refused only while some other open file holds an
    // exclusive one. Closing drops the probe's own lock again.
    const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

FileLockHandle::~FileLockHandle()
{
    release();
}

FileLockHandle::FileLockHandle(FileLockHandle&& other) noexcept
    : mDescriptor(std::exchange(other.mDescriptor, -1))
{
}

FileLockHandle& FileLockHandle::operator=(FileLockHandle&& other) noexcept
{
    if (this != &other) {
        release();
        mDescriptor = std::exchange(other.mDescriptor, -1);
    }
    return *this;
}

bool FileLockHandle::lock(const std::string& path)
{
    release();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        return false;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    mDescriptor = descriptor;
    return true;
}

void FileLockHandle::release()
{
    if (mDescriptor >= 0) {
        ::flock(mDescriptor, LOCK_UN);
        ::close(mDescriptor);
    }
    mDescriptor = -1;
}

bool FileLockHandle::isHeld() const
{
    return mDescriptor != -1;
}

bool createDirectories(const std::string& folder)
{
    if (folder.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

void deleteFilesMatching(const std::string& wildcardPath)
{
    const std::size_t slash = wildcardPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : wildcardPath.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? wildcardPath : wildcardPath.substr(slash + 1);
    for (const FileUtilsFolderEntry& entry : readFolder(folder.empty() ? "." : folder)) {
        if (!entry.isFolder && matchesWildcard(pattern, entry.name)) {
            ::unlink((folder + entry.name).c_str());
        }
    }
}

bool copyFileTo(const std::string& source, const std::string& target, bool overwrite)
{
    if (!overwrite && fileExists(target)) {
        return true;
    }
    std::error_code ec;
    const bool copied =
        fs::copy_file(source, target, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    return copied && !ec;
}

bool makeWritable(const std::string& path)
{
    if (!fileExists(path)) {
        return false;
    }
    if (isFileWritable(path)) {
        return true;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || (status.permissions() & fs::perms::owner_write) != fs::perms::none) {
        return false; // not read-only by its own permission: nothing to clear
    }
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    return !ec && isFileWritable(path);
}

int shellFileOperation(const std::string& source, const std::string& target, int kind, wxWindow* /*owner*/)
{
    if (source.size() > kShellMaxPath || target.size() > kShellMaxPath) {
        return 1;
    }
    if (!fileExists(source)) {
        return 1;
    }
    switch (kind) {
    case kShellCopy:
        return copyOrMove(source, target, false);
    case kShellMove:
        return copyOrMove(source, target, true);
    case kShellTrash:
    case kShellTrashQuietly:
        return moveToTrash(source);
    default:
        return EINVAL;
    }
}

uint32_t fileLength(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        return 0;
    }
    uint32_t length = 0;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        constexpr auto kMax = std::numeric_limits<uint32_t>::max();
        length = static_cast<uint64_t>(info.st_size) > kMax ? kMax : static_cast<uint32_t>(info.st_size);
    }
    ::close(descriptor);
    return length;
}

bool shellCopyFile(const std::string& source, const std::string& target)
{
    return shellFileOperation(withoutTrailingSeparators(source), withoutTrailingSeparators(target), kShellCopy,
                              nullptr) == 0;
}

bool shellMoveFile(const std::string& source, const std::string& target)
{
    const std::string from = withoutTrailingSeparators(source);
    const std::string to = withoutTrailingSeparators(target);
    const fs::path targetFolder = fs::path(to).parent_path();
    if (!targetFolder.empty()) {
        createDirectories(targetFolder.string());
    }
    return shellFileOperation(from, to, kShellMove, nullptr) == 0;
}

void findFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& list, bool recursive)
{
    const std::string search = withSeparator(folder) + pattern;
    const std::size_t slash = search.rfind('/');
    const std::string searchFolder = search.substr(0, slash + 1);
    const std::string namePattern = search.substr(slash + 1);
    for (const FileUtilsFolderEntry& entry : readFolder(searchFolder)) {
        if (!matchesWildcard(namePattern, entry.name)) {
            continue;
        }
        // Folders reached through links are not searched: a link to a
        // folder above would never end.
        if (recursive && entry.isFolder && !entry.isLink && !isDotEntry(entry.name)) {
            findFiles(searchFolder + entry.name + "/", pattern, list, true);
        }
        list.push_back(searchFolder + entry.name);
    }
}

void listFolder(const std::string& folder, std::vector<std::string>& list, bool includeFolders)
{
    list.clear();
    for (const FileUtilsFolderEntry& entry : readFolder(withSeparator(folder))) {
        if (!entry.isFolder) {
            list.push_back(entry.name);
        } else if (includeFolders) {
            list.push_back(entry.name + "/");
        }
    }
}

bool writeAll(int descriptor, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(descriptor, bytes + done, size - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool writeAll(int descriptor, const std::string& bytes)
{
    return writeAll(descriptor, bytes.data(), bytes.size());
}

namespace {

FileStepFault& fileStepFault()
{
    static FileStepFault fault;
    return fault;
}

// The name mkstemp makes of a target: its name and this suffix, whose six
// X become letters and digits.
constexpr char kReplacementSuffix[] = ".XXXXXX";
constexpr size_t kReplacementRandomLength = 6;
// A new file that another writer's cleaning took in the moment before its
// lock was taken is made again under a new name, a few times at most.
constexpr int kReplacementAttempts = 8;

bool isAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether the name in the folder is still the very file open on the
// descriptor: it may have been renamed or removed meanwhile.
bool namesOpenFile(const std::string& path, int descriptor)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(descriptor, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// Removes the file when it is a left-behind new file: a regular file of this
// user that no writer holds. The writer of a live replacement holds its lock
// from the moment its file exists under the name until it is renamed or
// removed, so a file whose lock can be taken here has no writer.
void removeIfStale(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && namesOpenFile(path, descriptor)) {
        ::unlink(path.c_str());
    }
    ::close(descriptor);
}

} // namespace

FileStepFault setFileStepFault(FileStepFault fault)
{
    return std::exchange(fileStepFault(), std::move(fault));
}

bool isFileStepFaulted(FileStep step, const std::string& path)
{
    return fileStepFault() && fileStepFault()(step, path);
}

bool syncDescriptor(int descriptor, const std::string& path)
{
    int result = 0;
    do {
        result = ::fsync(descriptor);
    } while (result != 0 && errno == EINTR);
    return result == 0 && !isFileStepFaulted(FileStep::sync, path);
}

bool closeDescriptor(int descriptor, const std::string& path)
{
    // Not repeated after EINTR: the descriptor is gone on Linux either way.
    const bool closed = ::close(descriptor) == 0;
    return closed && !isFileStepFaulted(FileStep::close, path);
}

std::string replacementTargetOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t suffixLength = kReplacementRandomLength + 1;
    if (path.size() < nameStart + suffixLength + 1) {
        return {};
    }
    const size_t dot = path.size() - suffixLength;
    if (path[dot] != '.' ||
        !std::all_of(path.begin() + static_cast<std::ptrdiff_t>(dot + 1), path.end(), isAsciiLetterOrDigit)) {
        return {};
    }
    return path.substr(0, dot);
}

void removeStaleReplacements(const std::string& target)
{
    const fs::path targetPath(target);
    const std::string name = targetPath.filename().string();
    if (name.empty()) {
        return;
    }
    const std::string folder = targetPath.parent_path().string();
    const std::string prefix = folder.empty() ? std::string() : withSeparator(folder);
    // Names first: a plan's folder may hold many other files, and only the
    // few named after the target are looked at on the disk (removeIfStale
    // takes regular files only, never a link or a folder).
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> candidates;
    while (const dirent* item = ::readdir(dir)) {
        const std::string entry = item->d_name;
        if (replacementTargetOf(entry) == name) {
            candidates.push_back(prefix + entry);
        }
    }
    ::closedir(dir);
    for (const std::string& candidate : candidates) {
        removeIfStale(candidate);
    }
}

int FileReplacement::create(const std::string& target, unsigned newFileMode)
{
    discard();
    if (target.empty()) {
        return -1;
    }
    removeStaleReplacements(target);
    for (int attempt = 0; attempt < kReplacementAttempts; ++attempt) {
        std::string temporary = target + kReplacementSuffix;
        // mkstemp creates the file exclusively (O_EXCL): never one that
        // exists, never through a link planted under the name.
        const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (descriptor < 0) {
            return -1;
        }
        // Until the lock is held another writer may take the file for a
        // left-behind one and remove it; then this one starts again.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || !namesOpenFile(temporary, descriptor)) {
            ::close(descriptor);
            continue;
        }
        struct stat existing {};
        mode_t mode = 0;
        if (::stat(target.c_str(), &existing) == 0) {
            mode = existing.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = static_cast<mode_t>(newFileMode) & ~mask & 07777;
        }
        const int lock = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (lock < 0 || ::fchmod(descriptor, mode) != 0) {
            if (lock >= 0) {
                ::close(lock);
            }
            ::unlink(temporary.c_str());
            ::close(descriptor);
            return -1;
        }
        mTarget = target;
        mTemporary = std::move(temporary);
        mLock = lock;
        return descriptor;
    }
    return -1;
}

bool FileReplacement::install(bool forceFolder)
{
    if (mTemporary.empty()) {
        return false;
    }
    if (isFileStepFaulted(FileStep::rename, mTarget) || std::rename(mTemporary.c_str(), mTarget.c_str()) != 0) {
        discard();
        return false;
    }
    mTemporary.clear();
    releaseLock();
    if (!forceFolder) {
        return true;
    }
    // The rename itself reaches the disk with the folder. A folder that
    // cannot be synced at all (some file systems refuse it) is no failure;
    // one that fails to store it is.
    const std::string folder = fs::path(mTarget).parent_path().string();
    const std::string opened = folder.empty() ? "." : folder;
    const int folderDescriptor = ::open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0) {
        return true;
    }
    const bool synced = (::fsync(folderDescriptor) == 0 || errno == EINVAL || errno == ENOTSUP) &&
                        !isFileStepFaulted(FileStep::sync, opened);
    ::close(folderDescriptor);
    return synced;
}

void FileReplacement::discard()
{
    if (!mTemporary.empty()) {
        ::unlink(mTemporary.c_str());
        mTemporary.clear();
    }
    releaseLock();
}

void FileReplacement::releaseLock()
{
    if (mLock >= 0) {
        ::close(mLock);
        mLock = -1;
    }
}

bool replaceFileAtomically(const std::string& path, const std::string& bytes)
{
    FileReplacement replacement;
    const int descriptor = replacement.create(path, 0600);
    if (descriptor < 0) {
        return false;
    }
    bool written = writeAll(descriptor, bytes);
    written = syncDescriptor(descriptor, path) && written;
    written = closeDescriptor(descriptor, path) && written;
    return written && replacement.install();
}

bool copyFileReplacingSafely(const std::string& source, const std::string& target)
{
    const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        return false;
    }
    FileReplacement replacement;
    const int output = replacement.create(target, 0666);
    bool copied = output >= 0;
    if (copied) {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t count = ::read(input, buffer.data(), buffer.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                copied = count == 0;
                break;
            }
            if (!writeAll(output, buffer.data(), static_cast<size_t>(count))) {
                copied = false;
                break;
            }
        }
        copied = syncDescriptor(output, target) && copied;
        copied = closeDescriptor(output, target) && copied;
    }
    ::close(input);
    return copied && replacement.install();
}
