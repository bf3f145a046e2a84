#include "images/ImagePathLookup.h"

#include <filesystem>
#include <system_error>

#include <algorithm>
#include <map>

#include "shell/AppPaths.h"
#include "shell/MissingFileSearch.h"
#include "shell/fileString.h"

namespace {

// The other picture extensions, in the order they are tried.
constexpr const char* kOtherExtensions[] = {".jpg", ".png", ".thm", ".bmp", ".gif", ".tif", ".pcx"};

// Requested path to the path found for it, for the rest of the run. An
// answer once given is never replaced.
std::map<std::string, std::string>& foundPaths()
{
    static std::map<std::string, std::string> paths;
    return paths;
}

// A resolution runs at most once at a time: one that starts while another
// waits for the user (a paint during the question) answers the path as it
// is. Callers register the answer as the file they refer to, so an empty
// answer would lose the reference.
int gResolving = 0;

struct ResolvingScope {
    ResolvingScope() { ++gResolving; }
    ~ResolvingScope() { --gResolving; }
    ResolvingScope(const ResolvingScope&) = delete;
    ResolvingScope& operator=(const ResolvingScope&) = delete;
};

std::string slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A file, or a member of a zip package named with the archive marker.
bool pictureExists(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    const fileString file(path);
    return file.exists() || (!file.getArchivePath().empty() && file.existsInArchive());
}

// The folder part of a folder or file text, with its trailing '/'.
std::string folderOf(const std::string& text)
{
    return fileString(slashed(text)).getFolder();
}

std::string remember(const std::string& requested, const std::string& found)
{
    foundPaths().emplace(requested, found);
    return found;
}

} // namespace

void forgetFoundImagePaths()
{
    foundPaths().clear();
}

bool searchDataFolders(std::string& path)
{
    const std::string imagePath = getImageFolder();
    const std::string texturePath = getTextureFolder();
    const std::string backdropPath = getBackdropFolder();
    const std::string userImages = getUserImagesFolder();
    const std::string userTextures = getUserTexturesFolder();
    const std::string userBackdrops = getUserBackdropsFolder();
    // Keys in byte order; a later assignment to a key replaces the folder.
    std::map<std::string, std::string> folders;
    folders["images/"] = imagePath;
    folders["textures/"] = texturePath;
    folders["backdrop/"] = backdropPath;
    folders["backdrops/"] = backdropPath;
    folders[folderOf(userImages)] = userImages;
    folders[folderOf(imagePath)] = imagePath;
    folders[folderOf(userTextures)] = userTextures;
    folders[folderOf(texturePath)] = texturePath;
    folders[folderOf(userBackdrops)] = userBackdrops;
    folders[folderOf(backdropPath)] = backdropPath;

    const std::string text = slashed(path);
    for (const auto& [key, folder] : folders) {
        if (key.empty() || folder.empty()) {
            continue;
        }
        const size_t at = findNoCase(text, key);
        if (at == std::string::npos) {
            continue;
        }
        // What follows the first separator of the matched part.
        const size_t separator = text.find('/', at);
        if (separator == std::string::npos) {
            continue;
        }
        const std::string candidate = folder + text.substr(separator + 1);
        if (pictureExists(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

std::pair<bool, std::string> findWithOtherExtension(const std::string& folderAndStem)
{
    for (const char* extension : kOtherExtensions) {
        const std::string candidate = folderAndStem + extension;
        if (fileString(candidate).exists()) {
            return {true, candidate};
        }
    }
    return {false, {}};
}

std::string resolveImagePath(const std::string& path, bool allowAsk)
{
    if (path.empty() || pictureExists(path)) {
        return path;
    }
    if (gResolving != 0) {
        return path;
    }
    const ResolvingScope scope;
    if (const auto found = foundPaths().find(path); found != foundPaths().end() && pictureExists(found->second)) {
        return found->second;
    }
    // A stored path of a plan written on Windows, in its own folder here.
    if (const std::string local = slashed(path); pictureExists(local)) {
        return remember(path, local);
    }
    MissingFileSearch& search = getMissingFileSearch();
    if (search.isSkippedFile(path)) {
        return path;
    }
    std::string candidate = path;
    if (search.remapOldFolderPath(candidate)) {
        return remember(path, candidate);
    }
    if (searchDataFolders(candidate)) {
        return remember(path, candidate);
    }
    const fileString stored(slashed(path));
    if (const auto [found, other] = findWithOtherExtension(stored.getFolder() + stored.getFileTitle()); found) {
        return remember(path, other);
    }
    const std::string located = search.findMissingFile(path, {}, allowAsk, true);
    if (!located.empty() && pictureExists(located)) {
        return remember(path, located);
    }
    search.addSkippedFile(path);
    return path;
}

std::string findThumbnailBeside(const std::string& path)
{
    if (path.empty()) {
        return {};
    }
    // A picture inside a zip package: the member of the same folder and
    // title, when the package is a regular file that holds it.
    const fileString file(path);
    if (const std::string archive = file.getArchivePath(); !archive.empty()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(archive, error)) {
            return {};
        }
        const std::string entry = file.getArchiveEntry();
        std::string member = entry;
        const size_t slash = member.find_last_of("/\\");
        const size_t dot = member.find_last_of('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            member.resize(dot);
        }
        member += ".thm";
        const std::string candidate = path.substr(0, path.size() - entry.size()) + member;
        return fileString(candidate).existsInArchive() ? candidate : std::string();
    }
    std::filesystem::path thumbnail(path);
    thumbnail.replace_extension(".thm");
    std::error_code error;
    return std::filesystem::is_regular_file(thumbnail, error) ? thumbnail.string() : std::string();
}
