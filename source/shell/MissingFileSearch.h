#pragma once
// The search for files that plans refer to (pictures, textures, backdrops)
// but that are not where the plan says. Each file is searched for and asked
// about at most once while the program runs: the outcome (where it was
// found, or that it stays missing) is remembered until the caches are
// emptied, which happens when a document opens and after the report of the
// files that stayed missing.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ContentFileIndex;

class MissingFileSearch {
public:
    MissingFileSearch();
    ~MissingFileSearch();
    MissingFileSearch(const MissingFileSearch&) = delete;
    MissingFileSearch& operator=(const MissingFileSearch&) = delete;

    // Where the file is: its remembered outcome; else the stored path when
    // it exists on a local disk (and localOnly is set); else the first of the
    // search folders that holds a file of its name (the extra folders, the
    // program's picture folders, the folders of the open documents); else,
    // when asking is allowed, the user's choice. Empty when it stays missing.
    std::string findMissingFile(const std::string& path, const std::vector<std::string>& extraFolders, bool ask,
                                bool localOnly);
    // A path of the old installation's picture folders ("Textures\wood.jpg"),
    // rewritten to the existing file of the program folder's "Old-..." folders.
    bool remapOldFolderPath(std::string& path);
    bool isSkippedFile(const std::string& path) const;
    void addSkippedFile(const std::string& path);
    // Forgets the outcomes and the indexes of folders that may have changed.
    void clearFileCaches();
    // The library added files to the folder: its index is rebuilt next time.
    void refreshFolderIndex(const std::string& folder);
    // Reports the files that stayed missing (272032321), then empties the caches.
    void reportSkippedFiles();
    const std::set<std::string>& getSkippedFiles() const { return mSkippedFiles; }

    // How many folder indexes were built (each folder is listed once).
    int getIndexesBuilt() const { return mIndexesBuilt; }

private:
    struct CachedIndex;
    CachedIndex& getFolderIndex(const std::string& folder);

    std::map<std::string, std::string> mFolderRemaps;
    std::set<std::string> mSkippedFiles;
    std::map<std::string, std::string> mResolvedFiles;
    std::map<std::string, std::unique_ptr<CachedIndex>> mFolderIndexes;
    bool mSkipAllMissingFiles = false;
    int mIndexesBuilt = 0;
};

// The program's search.
MissingFileSearch& getMissingFileSearch();

// The text of the report: the first 20 paths one per line, then, when there
// are more, "Plus another " n " files." on a line of its own.
std::string formatMissingFiles(const std::vector<std::string>& files);

// Whether a path lies on a disk of this computer (not NFS, CIFS or sshfs).
bool isLocalFilePath(const std::string& path);
