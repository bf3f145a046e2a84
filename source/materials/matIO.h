#pragma once
// The reader of the materials data file "material.dat": named lists of
// values, and numbered entries of "ITEM" groups whose values are a text and
// size patterns. One shared reader and one value buffer serve the program.
#include <cstdint>
#include <string>
#include <vector>

#include "document/pictIO.h"

class matIO : public pictIO {
public:
    static constexpr int32_t kLineSize = 32767;

    matIO();
    // Opens the data file of the program's data folder; negative on failure.
    int open();
    // Opens another file (tests and tools).
    int open(const std::string& path);
    void rewind();
    // The next line into the line buffer; false at the end of the file.
    bool nextLine();
    // Reads on until a line whose first word is the word; false at the end.
    bool findLine(const std::string& word);
    const std::string& line() const { return mLine; }

    // The first value of an entry of an "ITEM" group; a missing group or
    // entry gives "Cannot find: <group>, <number>". The entry is searched
    // only among the group's own lines.
    std::string getItemValue(const std::string& group, int32_t number);
    // The next value of the same entry: in metric units the metric form
    // when the entry holds one.
    std::string getItemValue();

private:
    std::vector<char> mBuffer;
    std::string mLine;
    // Where the next value of the entry found last starts; npos when none.
    size_t mCursor = std::string::npos;
};

// The program's data folder followed by "material.dat".
std::string getMatFilePath();

// Catalogue messages of the named-list reader.
constexpr int kMatFileTooManyValues = 272029330;
constexpr int kMatFileBufferFull = 272029332;
constexpr size_t kMatValueBufferSize = 65532;
constexpr size_t kMatValueBufferLimit = 65522;

// Reads up to count values of a named list (with a null name, on from where
// the last read stopped) into values; values not read are empty. Answers the
// fill position of the value buffer before the read, or -1 when the data file
// cannot be acquired (all values empty).
int32_t readMatFileItem(const char* name, int32_t count, std::vector<std::string>& values, bool keepLines);
// Gives back the value buffer from a position on.
void setMatFileFill(int32_t position);
int32_t getMatFileFill();
