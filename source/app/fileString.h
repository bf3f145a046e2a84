#pragma once
// A path and its parts, split as splitPath splits them: a drive, folders
// ended by '/' or '\\', the title and the extension (the part of the file
// name from its last '.' on, dot included; empty without a dot; a dot in a
// folder name does not count). Paths compare equal without regard to the
// case of A to Z.
#include <string>

class fileString {
public:
    fileString() = default;
    fileString(const char* path) : mPath(path ? path : "") {}
    fileString(std::string path) : mPath(std::move(path)) {}

    const std::string& str() const { return mPath; }
    bool empty() const { return mPath.empty(); }

    // The drive and folder with the trailing separator; empty for a bare name.
    std::string getFolder() const;
    // The file name with its extension.
    std::string getFileName() const;
    // The file name without its extension.
    std::string getFileTitle() const;
    std::string getExtension() const;
    // Folder and title: the path without its extension.
    std::string getPathWithoutExtension() const;
    bool exists() const;
    // Reports message 272030122 when the path is longer than 260 characters;
    // the path is kept either way. Answers whether it is within the limit.
    bool checkLength() const;

    bool operator==(const fileString& other) const;

private:
    struct Parts {
        std::string drive, folder, title, extension;
    };
    Parts split() const;

    std::string mPath;
};
