#pragma once
// Finds files by name inside a folder tree and inside the .zip packages kept
// in it, for files that a plan refers to but that are not where the plan
// says. A file inside a package is addressed as the package's path, "#zip:"
// and the member's name inside the package.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class ContentFileIndex {
public:
    // Indexes the folder part of the path (everything up to its last '/' or
    // '\'): first the whole folder tree, then every package found in it.
    explicit ContentFileIndex(const std::string& path);

    // The indexed folder with a trailing '/'.
    const std::string& getRoot() const { return mRoot; }
    // The .zip files of the tree, in the order found.
    const std::vector<std::string>& getPackages() const { return mPackages; }

    // The first location of a file with the same name (name and extension,
    // any letter case) as the path's, or "" when there is none. For a package
    // location ("...#zip:member") the member's name is looked up.
    std::string findFile(const std::string& path) const;

    // The locations of a lower-case name, in the order found; created empty
    // when the name is unknown.
    std::vector<std::string>& operator[](const std::string& lowerCaseName);

private:
    void scanFolder(std::string folder, std::set<std::string>& visited);
    void scanZip(const std::string& package);
    void add(const std::string& name, const std::string& location);

    std::string mRoot;
    std::vector<std::string> mPackages;
    std::unordered_map<std::string, std::vector<std::string>> mIndex;
};

// The marker between a package's path and a member's name: "#zip:".
std::string packageMarker();

// Splits "package#zip:member" at the first marker. True when both parts are
// not empty; the member then has '/' between its folders. False, with both
// outputs empty, for any other text.
bool splitPackageLocation(const std::string& location, std::string& package, std::string& member);
