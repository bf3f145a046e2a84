#include "shell/MissingFileSearch.h"

#include <linux/magic.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "shell/FileChooser.h"
#include "document/Document.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/ContentFileIndex.h"
#include "foundation/FileUtils.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"
#include "shell/WindowShell.h"

namespace {

constexpr int kMissingFileQuestion = 272032191;
constexpr int kSkippedFilesReport = 272032321;
constexpr int kBrowseTitle = 3063;
constexpr size_t kNamesShown = 20;
constexpr int kPlusAnotherString = 3057;
constexpr int kFilesString = 3058;

// A path with '/' between its parts: stored paths of plans written on
// Windows carry backslashes.
std::string normalised(const std::string& path)
{
    std::string text = path;
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The folder part with its trailing '/', empty for a bare name.
std::string folderOfInMissingFileSearch(const std::string& path)
{
    const std::string text = normalised(path);
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

std::string nameOf(const std::string& path)
{
    const std::string text = normalised(path);
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string lowerInMissingFileSearch(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The file system type of the mount that holds the path, from the mount table.
std::string mountType(const std::string& path)
{
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    std::string best;
    std::string type;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, point, kind;
        fields >> device >> point >> kind;
        if (point.empty() || path.rfind(point, 0) != 0 || point.size() < best.size()) {
            continue;
        }
        if (point.size() > 1 && path.size() > point.size() && path[point.size()] != '/') {
            continue;
        }
        best = point;
        type = kind;
    }
    return type;
}

} // namespace

std::string formatMissingFiles(const std::vector<std::string>& files)
{
    std::string text;
    for (size_t i = 0; i < files.size() && i < kNamesShown; ++i) {
        text += files[i] + "\n";
    }
    if (files.size() > kNamesShown) {
        text += loadResourceString(kPlusAnotherString) + std::to_string(files.size() - kNamesShown) +
                loadResourceString(kFilesString) + "\n";
    }
    return text;
}

struct MissingFileSearch::CachedIndex {
    explicit CachedIndex(const std::string& folder) : index(folder) {}
    ContentFileIndex index;
    bool stale = false;
};

bool isLocalFilePath(const std::string& path)
{
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(info.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC: return false;
    case FUSE_SUPER_MAGIC: return mountType(path) != "fuse.sshfs";
    default: return true;
    }
}

MissingFileSearch::MissingFileSearch() = default;
MissingFileSearch::~MissingFileSearch() = default;

MissingFileSearch::CachedIndex& MissingFileSearch::getFolderIndex(const std::string& folder)
{
    std::unique_ptr<CachedIndex>& slot = mFolderIndexes[folder];
    if (!slot) {
        slot = std::make_unique<CachedIndex>(folder);
        ++mIndexesBuilt;
    }
    return *slot;
}

std::string MissingFileSearch::findMissingFile(const std::string& path, const std::vector<std::string>& extraFolders,
                                               bool ask, bool localOnly)
{
    if (const auto resolved = mResolvedFiles.find(path); resolved != mResolvedFiles.end()) {
        return resolved->second;
    }
    if (mSkippedFiles.count(path) != 0) {
        return {};
    }
    const std::string folder = folderOfInMissingFileSearch(path);
    if (localOnly && !folder.empty() && fileExists(path) && isLocalFilePath(path)) {
        mFolderRemaps[folder] = folder;
        mResolvedFiles[path] = path;
        return path;
    }

    std::vector<std::string> search = extraFolders;
    const std::vector<std::string> ownFolders{getPatternFolder(),     getUserBackdropsFolder(), getBackdropFolder(),
                                              getUserImagesFolder(),  getImageFolder(),         getUserTexturesFolder(),
                                              getTextureFolder(),     getReferencedFilesFolder()};
    search.insert(search.end(), ownFolders.begin(), ownFolders.end());
    std::vector<std::string> changing = extraFolders;
    for (Document* document = gDocumentList; document != nullptr; document = document->getNextDocument()) {
        const std::string file = document->getFileName();
        if (!file.empty() && file.front() == '/') {
            search.push_back(folderOfInMissingFileSearch(file));
            changing.push_back(folderOfInMissingFileSearch(file));
        }
    }
    // Folders that may have changed since they were indexed are listed
    // afresh after the next emptying of the caches.
    for (const std::string& entry : changing) {
        if (const auto cached = mFolderIndexes.find(folderOfInMissingFileSearch(entry + (entry.empty() || entry.back() == '/' ? "" : "/")));
            cached != mFolderIndexes.end()) {
            cached->second->stale = true;
        }
    }
    for (std::string entry : search) {
        if (entry.empty()) {
            continue;
        }
        if (entry.back() != '/') {
            entry += '/';
        }
        const std::string found = getFolderIndex(folderOfInMissingFileSearch(entry)).index.findFile(nameOf(path));
        if (!found.empty()) {
            mFolderRemaps[folder] = folderOfInMissingFileSearch(found);
            mResolvedFiles[path] = found;
            return found;
        }
    }

    if (ask && !mSkipAllMissingFiles && getMessagingSystem().currentMode() != kModeSilent) {
        const int answer = getMessagingSystem().ask("AppMgr", __LINE__, kInformation, kMissingFileQuestion,
                                                    ButtonSet{kAnswerYes, kAnswerNo, kAnswerCancel}, {nameOf(path)});
        if (answer == kAnswerCancel) {
            mSkipAllMissingFiles = true;
        } else if (answer == kAnswerYes) {
            const std::string name = nameOf(path);
            const size_t dot = name.rfind('.');
            const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
            const std::string filter = name + "," + name + ",All " + extension + " Files,*" + extension;
            std::string chosen;
            if (chooseFile(frameMainWindow(), kChooseFileOpen, chosen, folder, name, -1,
                           loadResourceString(kBrowseTitle), filter) &&
                !chosen.empty()) {
                mFolderRemaps[folder] = folderOfInMissingFileSearch(chosen);
                mResolvedFiles[path] = chosen;
                return chosen;
            }
        }
    }
    mSkippedFiles.insert(path);
    return {};
}

bool MissingFileSearch::remapOldFolderPath(std::string& path)
{
    // The old installation's picture folders and where the program folder
    // keeps their contents now, in key order.
    const std::string program = getProgramFolder();
    const std::pair<const char*, std::string> remaps[] = {
        {"backdrop/", program + "Old-Backdrops/"},
        {"backdrops/", program + "Old-Backdrops/"},
        {"images/", program + "Old-Images/"},
        {"textures/", program + "Old-Textures/"},
    };
    const std::string text = normalised(path);
    const std::string lowered = lowerInMissingFileSearch(text);
    for (const auto& [key, target] : remaps) {
        const size_t at = lowered.find(key);
        if (at == std::string::npos) {
            continue;
        }
        const std::string candidate = target + text.substr(at + std::char_traits<char>::length(key));
        if (fileExists(candidate)) {
            mFolderRemaps[folderOfInMissingFileSearch(path)] = folderOfInMissingFileSearch(candidate);
            mResolvedFiles[path] = candidate;
            path = candidate;
            return true;
        }
    }
    return false;
}

bool MissingFileSearch::isSkippedFile(const std::string& path) const
{
    return mSkippedFiles.count(path) != 0;
}

void MissingFileSearch::addSkippedFile(const std::string& path)
{
    mSkippedFiles.insert(path);
}

void MissingFileSearch::clearFileCaches()
{
    mFolderRemaps.clear();
    mSkippedFiles.clear();
    mResolvedFiles.clear();
    for (auto entry = mFolderIndexes.begin(); entry != mFolderIndexes.end();) {
        entry = entry->second->stale ? mFolderIndexes.erase(entry) : std::next(entry);
    }
    mSkipAllMissingFiles = false;
}

void MissingFileSearch::refreshFolderIndex(const std::string& folder)
{
    std::string bare = normalised(folder);
    while (!bare.empty() && bare.back() == '/') {
        bare.pop_back();
    }
    for (const std::string& key : {bare, bare + "/"}) {
        if (const auto cached = mFolderIndexes.find(key); cached != mFolderIndexes.end()) {
            cached->second->stale = true;
        }
    }
    clearFileCaches();
}

void MissingFileSearch::reportSkippedFiles()
{
    if (!mSkippedFiles.empty()) {
        const std::string list =
            formatMissingFiles(std::vector<std::string>(mSkippedFiles.begin(), mSkippedFiles.end()));
        getMessagingSystem().report("AppMgr", __LINE__, kInformation, kSkippedFilesReport, nullptr, {}, {list});
    }
    clearFileCaches();
}

MissingFileSearch& getMissingFileSearch()
{
    static MissingFileSearch search;
    return search;
}
