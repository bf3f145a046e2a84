#pragma once
// A path held as text, with its parts and a few file tests; a file name looked
// up in an ordered list of folders; and the list of referenced files that
// gives every external file one shared, counted entry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class fileString {
public:
    fileString() = default;
    fileString(const char* text) : mText(text ? text : "") {}
    fileString(std::string text) : mText(std::move(text)) {}

    const std::string& str() const { return mText; }
    bool empty() const { return mText.empty(); }

    // Parts: folder with its trailing '/', title, extension with its dot.
    std::string getFolder() const;
    std::string getDirectory() const { return getFolder(); }
    std::string getFileTitle() const;
    std::string getExtension() const;
    std::string getFileName() const { return getFileTitle() + getExtension(); }
    std::string getPathWithoutExtension() const { return getFolder() + getFileTitle(); }

    bool exists() const;
    bool isWritable() const;
    bool isReadable() const;
    bool isFolderPath() const { return !mText.empty() && getFolder() == mText; }
    bool isRelativePath() const { return mText.empty() || mText.front() != '/'; }

    void removeTrailingSeparators();
    // Appends '/' unless the text ends in '/' or '\'; an empty text becomes "/".
    void addTrailingSeparator();
    // Reports 272030122 when the text is longer than 260 characters; the text
    // is kept either way. Answers whether it is within the limit.
    bool checkPathLength() const;

    // Paths are the same file name when they are equal without regard to the
    // case of A to Z.
    bool operator==(const fileString& other) const;

    // The parts before and after the archive marker "#zip:" (any letter case);
    // empty when there is no marker.
    std::string getArchivePath() const;
    std::string getArchiveEntry() const;
    // Whether the archive before the marker holds the entry after it and it
    // can be opened; false for a text without a marker.
    bool existsInArchive() const;
    // The bytes of that entry; false when it cannot be read.
    bool readArchiveEntry(std::vector<uint8_t>& bytes) const;

private:
    std::string mText;
};

class FallBackFileString {
public:
    FallBackFileString(std::vector<std::string> folders, const fileString& file)
        : mFallBackPaths(std::move(folders)), mFile(file)
    {
    }

    // The first folder's candidate that exists; else the last folder's.
    std::string findFile() const;
    // The first folder's candidate, without looking at the disk.
    std::string getPrimaryPath() const;

private:
    std::string candidate(const std::string& folder) const;

    std::vector<std::string> mFallBackPaths;
    fileString mFile;
};

// The picture file kept beside a plan file ("House.plan" gives "House_P.jpg").
void getThumbnailPath(const std::string& path, std::string& output);
// The picture of a legacy plan file.
void getLegacyThumbnailPath(const std::string& path, std::string& output);

// Case-insensitive comparisons of paths and extensions (ASCII letters only).
bool charLessNoCase(char a, char b);
bool charEqualNoCase(char a, char b);
bool lessNoCase(const std::string& a, const std::string& b);
bool equalNoCase(const std::string& a, const std::string& b);
std::string::size_type findNoCase(const std::string& text, const std::string& part, std::string::size_type start = 0);

struct fileObject {
    std::string mPath;
    int32_t mUseCount = 0;
    int32_t mKind = 0;
};

class fileList {
public:
    // The entry of the path and kind (one more use), a free entry, or a new one.
    int32_t add(const std::string& path, int32_t kind);
    const fileObject& at(int32_t index) const;
    fileObject& at(int32_t index);
    int32_t size() const { return static_cast<int32_t>(mEntries.size()); }

private:
    std::vector<std::shared_ptr<fileObject>> mEntries;
};

// The application's list of referenced files.
fileList& getFileList();

class fileObjectRef {
public:
    fileObjectRef() = default;
    fileObjectRef(const fileObjectRef& other) { assign(other); }
    fileObjectRef& operator=(const fileObjectRef& other)
    {
        if (this != &other) {
            assign(other);
        }
        return *this;
    }
    ~fileObjectRef() { release(); }

    void setFile(const std::string& path, int32_t kind) { setFile(&getFileList(), path, kind); }
    void setFile(fileList* list, const std::string& path, int32_t kind);
    std::string getPath() const;
    int32_t getKind() const;
    int32_t getIndex() const { return mIndex; }
    bool isValid() const { return mList != nullptr && mIndex >= 0; }
    void release();
    void assign(const fileObjectRef& other);

private:
    fileList* mList = nullptr;
    int32_t mIndex = -1;
};
