#pragma once
// The name of a fill pattern of a pattern file: the file and the pattern in it.
// Materials refer to a named pattern by it; an empty name refers to none.
#include <string>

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

private:
    std::string mFile;
    std::string mName;
};
