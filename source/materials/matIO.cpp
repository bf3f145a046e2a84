/*
 * Reads the materials data file line by line, looks up numbered entries and named lists in it, and
 * keeps count of the space that list values take. A lookup leaves the found line and a cursor in
 * the reader, and the call without arguments goes on from there, so it has to follow its lookup
 * directly. List reads take the shared reader from MatMgr and give it back before they return,
 * while the fill position lasts until it is set back or freed.
 */
#include "materials/matIO.h"

#include <charconv>
#include <cstring>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "shell/AppPaths.h"
#include "shell/StringTable.h"

namespace {

constexpr const char* kMatIOSourceFile = "MatFile";
constexpr int kCannotFindString = 2848;

// The fill position of the value buffer: the bytes its values take.
size_t gValueFill = 0;
bool gValueBufferAllocated = false;

std::string firstWord(const std::string& line)
{
    return line.substr(0, line.find(' '));
}

int32_t leadingNumber(const std::string& line)
{
    // from_chars does not skip blanks, so they are passed over first. Text without a number leaves
    // 0.
    const char* begin = line.c_str();
    while (*begin == ' ') {
        ++begin;
    }
    int32_t value = 0;
    std::from_chars(begin, line.c_str() + line.size(), value);
    return value;
}

} // namespace

matIO::matIO() : mBuffer(kLineSize) {}

int matIO::open()
{
    return open(getMatFilePath());
}

int matIO::open(const std::string& path)
{
    mLine.clear();
    mCursor = std::string::npos;
    return pictIO::open(path, 0);
}

void matIO::rewind()
{
    seek(0, 0);
    mLine.clear();
    mCursor = std::string::npos;
}

bool matIO::nextLine()
{
    if (!isOpen() || readLine(mBuffer.data(), static_cast<int32_t>(mBuffer.size())) == nullptr) {
        return false;
    }
    mLine.assign(mBuffer.data());
    return true;
}

bool matIO::findLine(const std::string& word)
{
    while (nextLine()) {
        if (firstWord(mLine) == word) {
            return true;
        }
    }
    return false;
}

// Each lookup reads the file from its start. After a line "ITEM" come the group's name, the number
// of its entries and then the entries, so another group is passed by its count before the next
// "ITEM" is sought.
std::string matIO::getItemValue(const std::string& group, int32_t number)
{
    mCursor = std::string::npos;
    const std::string numberText = std::to_string(number);
    rewind();
    bool found = false;
    if (findLine("ITEM")) {
        while (nextLine()) {
            const bool matches = firstWord(mLine) == group;
            if (!nextLine()) {
                break;
            }
            // A negative count is taken as a group without entries.
            const int32_t entries = std::max(leadingNumber(mLine), 0);
            if (!matches) {
                for (int32_t i = 0; i < entries && nextLine(); ++i) {
                }
                if (!findLine("ITEM")) {
                    break;
                }
                continue;
            }
            // Only the group's own entry lines are searched: a later group's
            // entry of the same number is never taken for this one.
            for (int32_t i = 0; i < entries && nextLine(); ++i) {
                if (firstWord(mLine) == numberText) {
                    found = true;
                    break;
                }
            }
            break;
        }
    }
    if (!found) {
        // The cursor is still npos here, so a missing entry has this text as its first value and
        // an empty second one.
        mLine = formatChecked("%s: %s, %s", {loadResourceString(kCannotFindString), group, numberText});
        return mLine;
    }
    size_t start = numberText.size();
    while (start < mLine.size() && mLine[start] == ' ') {
        ++start;
    }
    // The text is UTF-8: a comma byte never lies inside a multi-byte
    // character, so values split at commas whole.
    const size_t comma = mLine.find(',', start);
    if (comma == std::string::npos) {
        return mLine.substr(start);
    }
    mCursor = comma + 1;
    return mLine.substr(start, comma - start);
}

std::string matIO::getItemValue()
{
    // A cursor at the very end is valid: an entry that ends in a comma has an empty value there.
    if (mCursor == std::string::npos || mCursor > mLine.size()) {
        return {};
    }
    const size_t comma = mLine.find(',', mCursor);
    if (comma == std::string::npos) {
        return mLine.substr(mCursor);
    }
    // For an entry "40 Text,A,B" the metric branch returns B and the imperial one A.
    if (gLengthSubdivisions == 10) {
        // Metric units take the form after the comma.
        mCursor = comma + 1;
        return mLine.substr(mCursor);
    }
    // The imperial form; it stays the value of a repeated lookup.
    mLine.resize(comma);
    return mLine.substr(mCursor);
}

std::string getMatFilePath()
{
    std::string folder = getProgramDataFolder();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder + "material.dat";
}

int32_t readMatFileItem(const char* name, int32_t count, std::vector<std::string>& values, bool keepLines)
{
    values.assign(static_cast<size_t>(std::max(count, 0)), std::string());
    matIO* reader = MatMgr::openDataFile();
    if (reader == nullptr) {
        // A failed open is given back too, as in readGatheredEntry.
        MatMgr::closeDataFile();
        return -1;
    }
    gValueBufferAllocated = true;
    const int32_t before = static_cast<int32_t>(gValueFill);
    bool listFound = reader->isOpen();
    if (listFound && name != nullptr) {
        reader->rewind();
        listFound = reader->findLine(name);
    }
    int32_t filled = 0;
    while (listFound && filled < count && reader->nextLine()) {
        const std::string& line = reader->line();
        // An empty line ends the list.
        if (line.empty()) {
            break;
        }
        size_t start = 0;
        for (;;) {
            const size_t comma = keepLines ? std::string::npos : line.find(',', start);
            const std::string value = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // Each value is charged one byte more than its length, so "abc" takes 4.
            if (gValueFill + value.size() + 1 > kMatValueBufferLimit) {
                getMessagingSystem().report(kMatIOSourceFile, 154, kError, kMatFileBufferFull);
                break;
            }
            gValueFill += value.size() + 1;
            values[static_cast<size_t>(filled++)] = value;
            // A comma at the end of a line starts no further value: "a,b," gives two.
            if (comma == std::string::npos || comma + 1 == line.size()) {
                break;
            }
            if (filled >= count) {
                getMessagingSystem().report(kMatIOSourceFile, 170, kError, kMatFileTooManyValues);
                break;
            }
            start = comma + 1;
        }
    }
    MatMgr::closeDataFile();
    return before;
}

void setMatFileFill(int32_t position)
{
    // A position out of range is ignored, so the -1 of a failed readMatFileItem can be passed in
    // and changes nothing.
    if (position >= 0 && static_cast<size_t>(position) <= kMatValueBufferSize) {
        gValueFill = static_cast<size_t>(position);
    }
}

int32_t getMatFileFill()
{
    return static_cast<int32_t>(gValueFill);
}

void freeMaterialDataStrings()
{
    gValueBufferAllocated = false;
    gValueFill = 0;
}

bool hasMaterialDataStrings()
{
    return gValueBufferAllocated;
}
