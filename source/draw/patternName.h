#pragma once
// The name of a fill pattern of a pattern file: the file and the pattern in it.
// Materials refer to a named pattern by it; an empty name refers to none.
#include <string>

class baseIOStream;

class patternName {
public:
    patternName() = default;
    patternName(std::string file, std::string name) : mFile(std::move(file)), mName(std::move(name)) {}

    const std::string& getFile() const { return mFile; }
    const std::string& getName() const { return mName; }
    bool empty() const { return mFile.empty() && mName.empty(); }
    void clear()
    {
        mFile.clear();
        mName.clear();
    }
    bool operator==(const patternName&) const = default;

    // Stored form: the name, then the file's path, each a counted string.
    // Files before 348 store no path (their patterns lie in the pattern
    // folder's standard file); files before 300 store both texts in one block
    // that fills the rest of their record.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    std::string mFile;
    std::string mName;
};
