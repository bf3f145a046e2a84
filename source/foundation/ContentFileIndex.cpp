/*
 * Maps lower-cased entry names to the locations where they occur, on disk or inside a .zip
 * package. The constructor does all the scanning: scanFolder walks the tree, filling mIndex and
 * collecting mPackages, and scanZip then adds the members of those packages. Lists keep the order
 * of discovery, so findFile, which answers the first location, prefers a match on disk to one in a
 * package.
 */
#include "foundation/ContentFileIndex.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "shell/StringTable.h"
#include "foundation/StrUtils.h"
#include "foundation/ZipPackage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPackageMarkerString = 2145; // "#zip:"

void toForwardSlashes(std::string& text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
}

// Name and extension: the text after the last '/'.
std::string fileNameOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension as written, with its dot; "" when the name has no dot.
std::string extensionOfInContentFileIndex(const std::string& name)
{
    const std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Both flags follow links. Both are false for a dangling link, which is still indexed by its name.
struct FolderEntry {
    std::string mName;
    bool mIsFolder;
    bool mIsFile;
};

} // namespace

std::string packageMarker()
{
    return loadResourceString(kPackageMarkerString);
}

// location must not be the same string as either output, since both are cleared before it is read.
// "a/b.zip#zip:c\d.txt" gives "a/b.zip" and "c/d.txt".
bool splitPackageLocation(const std::string& location, std::string& package, std::string& member)
{
    package.clear();
    member.clear();
    const std::string marker = packageMarker();
    const std::string::size_type at = location.find(marker);
    if (marker.empty() || at == std::string::npos || at == 0 || at + marker.size() == location.size()) {
        return false;
    }
    package = location.substr(0, at);
    member = location.substr(at + marker.size());
    toForwardSlashes(member);
    return true;
}

ContentFileIndex::ContentFileIndex(const std::string& path)
{
    std::string normalised = path;
    toForwardSlashes(normalised);
    std::string drive;
    std::string folder;
    splitPath(normalised.c_str(), &drive, &folder, nullptr, nullptr);
    mRoot = drive + folder;
    // A path without a folder names no tree: indexing from "/" would list
    // the whole file system.
    if (mRoot.empty()) {
        return;
    }
    std::set<std::string> visited;
    scanFolder(mRoot, visited);
    for (const std::string& package : std::vector<std::string>(mPackages)) {
        scanZip(package);
    }
}

void ContentFileIndex::add(const std::string& name, const std::string& location)
{
    mIndex[toLowerAscii(name)].push_back(location);
}

// folder must not be empty, because back() is read at once; the constructor returns early on an
// empty root to keep this.
void ContentFileIndex::scanFolder(std::string folder, std::set<std::string>& visited)
{
    if (folder.back() != '/') {
        folder += '/';
    }
    // A folder reached twice through links is listed once, so that a link
    // cycle cannot make the scan endless.
    std::error_code error;
    const fs::path canonical = fs::canonical(fs::path(folder), error);
    if (error || !visited.insert(canonical.string()).second) {
        return;
    }

    std::vector<FolderEntry> entries;
    fs::directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, error);
    if (error) {
        return;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        // Kept apart from the iterator's error, so that one entry whose type cannot be read does
        // not end the listing.
        std::error_code statusError;
        const bool isFolder = it->is_directory(statusError);
        const bool isFile = !isFolder && it->is_regular_file(statusError);
        entries.push_back(FolderEntry{it->path().filename().string(), isFolder, isFile});
    }
    // The system lists a folder in no particular order; name order makes the
    // first of several equal names the same on every run.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.mName < b.mName; });

    std::vector<std::string> subFolders;
    for (const FolderEntry& entry : entries) {
        const std::string location = folder + entry.mName;
        add(entry.mName, location);
        if (entry.mIsFile && extensionOfInContentFileIndex(entry.mName) == ".zip") {
            mPackages.push_back(location);
        }
        if (entry.mIsFolder && entry.mName.front() != '.') {
            subFolders.push_back(location);
        }
    }
    // Subfolders wait until the folder's own entries are indexed, so "root/t.bmp" comes before
    // "root/a/t.bmp". The walk is still depth first: "root/a/x/t.bmp" comes before "root/b/t.bmp".
    for (const std::string& sub : subFolders) {
        scanFolder(sub, visited);
    }
}

void ContentFileIndex::scanZip(const std::string& package)
{
    if (extensionOfInContentFileIndex(fileNameOf(package)) != ".zip") {
        return;
    }
    std::vector<std::string> members;
    if (!listZipMembers(package, members)) {
        return;
    }
    const std::string marker = packageMarker();
    for (const std::string& member : members) {
        const std::string name = fileNameOf(member);
        // A member ending in '/' is a folder and has no name after the slash: "textures/" gives ""
        // and is left out.
        if (!name.empty()) {
            add(name, package + marker + member);
        }
    }
}

// "p.zip#zip:tex/Wood.bmp" is cut to "tex/Wood.bmp" and looked up as "wood.bmp"; the folders of
// the path play no part in the match.
std::string ContentFileIndex::findFile(const std::string& path) const
{
    std::string name = path;
    const std::string marker = packageMarker();
    const std::string::size_type at = name.find(marker);
    if (at != std::string::npos) {
        name.erase(0, at + marker.size());
    }
    toForwardSlashes(name);
    const auto found = mIndex.find(toLowerAscii(fileNameOf(name)));
    // A known name may have an empty list, because operator[] creates one for a name it does not
    // find.
    if (found == mIndex.end() || found->second.empty()) {
        return {};
    }
    return found->second.front();
}

// The key is used as given: a name with capitals gets a list of its own that findFile never reads.
std::vector<std::string>& ContentFileIndex::operator[](const std::string& lowerCaseName)
{
    return mIndex[lowerCaseName];
}
