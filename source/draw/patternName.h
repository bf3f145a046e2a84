#pragma once
// The name of a fill pattern of a pattern file: the pattern's name inside the
// file and the file, registered in the program's list of referenced files.
// Materials refer to a named pattern by it; an empty name refers to none.
#include <string>

#include "model/lobject.h"
#include "shell/fileString.h"

class baseIOStream;

class patternName : public lobject {
public:
    static constexpr int16_t kType = 223;
    // The kind of file that pattern files take in the list of files.
    static constexpr int32_t kPatternFileKind = 2;
    // The pattern file that old files named implicitly.
    static constexpr const char* kStandardPatternFile = "TOVELQUM.PAT";

    patternName() = default;
    // The file, then the pattern's name in it.
    patternName(const std::string& file, std::string name);
    patternName(const patternName& other) = default;
    patternName& operator=(const patternName& other);

    lobject* clone() const override { return new patternName(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    const std::string& getName() const { return mName; }
    std::string getPath() const { return mFile.getPath(); }
    // Neither a name nor a path.
    bool isEmpty() const { return mName.empty() && getPath().empty(); }
    bool empty() const { return isEmpty(); }
    void clear();
    // Copies the other's name and file unless both are equal already.
    void assign(const patternName& other);
    bool operator==(const patternName& other) const { return mName == other.mName && getPath() == other.getPath(); }

    // Stored form: the name, then the file's path, each a counted string.
    // Files before 348 store no path (their patterns lie in the pattern
    // folder's standard file); files before 300 store both texts in one block
    // that fills the rest of their record.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    void write(baseIOStream& stream) const;

    // The standard pattern file of the pattern folder, its name matched
    // without regard to letter case.
    static std::string standardPatternFile();

private:
    std::string mName;
    fileObjectRef mFile;
};
