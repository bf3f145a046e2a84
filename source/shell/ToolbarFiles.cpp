/*
 * Reads toolbar layouts, the list of toolbar files and the library item buttons from disk, and
 * writes the buttons back. A layout file passes through readToolbarFile, which separates the names
 * from the number lines; readLayout then turns the number lines into rows of a ToolbarLayoutTable,
 * converting older versions on the way. In that table, -1 in the first cell of a row marks the row
 * as free, and the search for a place rests on this. toolbarSet shares the same text helpers,
 * while the library item buttons are a versioned binary stream whose reader and writer must agree
 * on the order of the fields.
 */
#include "shell/ToolbarFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "library/LibraryItemStream.h"
#include "shell/ToolbarControl.h"

// Compared with the whole first line after control characters are dropped, so a carriage return at
// the end does no harm, but an extra space makes the file fail.
const char* const kToolbarFileFirstLine = "Tovel Toolbar File: 9.0";

namespace {

constexpr const char* kToolbarFilesSource = "toolbarSet";
constexpr int kBadToolbarFile = 272001059;
constexpr int kTooManyToolbars = 272001033;
// Files of these versions and below hold headers in the older form, and the
// older numbering of layout states.
constexpr int32_t kOldHeaderLastVersion = 9;
constexpr int32_t kOldStateNumberingLastVersion = 4;
// The layout state of the ray-trace toolbars, which old files lack.
constexpr int kRaytraceState = 9;
// Versions of "libraryItems.tbdata": from 1447 a record holds the library
// item itself, from 1481 also the legacy library path.
constexpr int32_t kLibraryItemRecordVersion = 1447;
constexpr int32_t kLibraryItemLegacyPathVersion = 1481;
// The version written: the newest layout.
constexpr int32_t kLibraryItemWrittenVersion = kLibraryItemLegacyPathVersion;
constexpr int kCannotWriteLibraryItems = 272001060;
// No toolbar file or button file of this system comes near this size; a
// larger one is refused rather than read into memory.
constexpr std::uintmax_t kLargestToolbarFile = 16u * 1024u * 1024u;

// Returns false without reporting anything, so each caller decides whether an unreadable file
// deserves a message. The size is checked before the file is opened.
bool readToolbarBytes(const std::string& path, std::string& bytes)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kLargestToolbarFile) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool hasDatExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can become.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".dat";
}

// Splits the text into lines at line feeds, dropping carriage returns and the
// other control characters but keeping tabs; the lines end at the first one
// that is empty after dropping.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    bool any = false;
    for (const char c : text) {
        if (c == '\n') {
            if (line.empty()) {
                return lines;
            }
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before it collects
            // the next line.
            line.clear();
            any = false;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\t' || (byte >= 0x20 && byte != 0x7F)) {
            line.push_back(c);
            any = true;
        }
    }
    // The last line counts even when no line feed follows it.
    if (any) {
        lines.push_back(std::move(line));
    }
    return lines;
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A name line: optional leading white space, the name, a tab, and no digit
// or minus sign after the tab.
bool parseNameLine(const std::string& line, std::string& name)
{
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
        return false;
    }
    for (size_t i = tab + 1; i < line.size(); ++i) {
        if (isDecimalDigit(line[i]) || line[i] == '-') {
            return false;
        }
    }
    size_t start = 0;
    while (start < tab && (line[start] == ' ' || line[start] == '\t')) {
        ++start;
    }
    name = line.substr(start, tab - start);
    return true;
}

// The signed decimal numbers of a line; any other character is skipped, and
// a number too large for 32 bits is held at the nearest limit.
std::vector<int32_t> parseNumbers(const std::string& line)
{
    std::vector<int32_t> numbers;
    size_t i = 0;
    while (i < line.size()) {
        bool negative = false;
        // A minus sign counts only directly before a digit, and it also starts a new number: "3-4"
        // gives 3 and -4, while "3 - 4" gives 3 and 4.
        if (line[i] == '-' && i + 1 < line.size() && isDecimalDigit(line[i + 1])) {
            negative = true;
            ++i;
        } else if (!isDecimalDigit(line[i])) {
            ++i;
            continue;
        }
        int64_t value = 0;
        while (i < line.size() && isDecimalDigit(line[i])) {
            // Capping at each digit keeps the 64-bit value from overflowing however long the
            // number is. The cap is one above the largest 32-bit value so that -2147483648 can
            // still be reached; the clamp below brings the positive case back to 2147483647.
            value = std::min<int64_t>(value * 10 + (line[i] - '0'), int64_t{std::numeric_limits<int32_t>::max()} + 1);
            ++i;
        }
        value = negative ? -value : value;
        value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        numbers.push_back(static_cast<int32_t>(value));
    }
    return numbers;
}

// A cell missing from a short line reads as -1, the same value that an unset table cell has.
int32_t numberAt(const std::vector<int32_t>& line, size_t index)
{
    return index < line.size() ? line[index] : -1;
}

// Turns an old-form header (cell 1 a side code, cells 2 and 3 the bar's
// pixel position, cell 5 the visible flag) into the bar settings of today.
void convertOldHeader(int32_t (&cells)[ToolbarLayoutTable::kFirstButtonCell])
{
    const int32_t code = cells[1];
    const int32_t x = cells[2];
    const int32_t y = cells[3];
    const bool visible = cells[5] == 1;
    int32_t barState;
    int32_t side;
    bool vertical = false;
    switch (code) {
    case 1:
    case 3:
        barState = 0;
        side = code == 1 ? 0 : 1;
        break;
    case 2:
    case 4:
        barState = 1;
        side = code == 2 ? 3 : 2;
        vertical = true;
        break;
    default:
        barState = 2;
        // Side -1 keeps a hidden bar with no docking code out of the conversion below, so its
        // pixel position survives.
        side = visible ? 0 : -1;
        break;
    }
    // Set after the switch so that a hidden docked bar still keeps the side found from its code.
    if (!visible) {
        barState = 3;
    }
    if (barState != 2 && side != -1) {
        // Widened to 64 bits first, since the absolute value of the smallest 32-bit number does
        // not fit in 32 bits.
        const int64_t ax = std::abs(int64_t{x});
        const int64_t ay = std::abs(int64_t{y});
        cells[2] = static_cast<int32_t>((vertical ? ax : ay) / 30);
        cells[3] = static_cast<int32_t>(std::min<int64_t>(vertical ? ay : ax, std::numeric_limits<int32_t>::max()));
    }
    cells[1] = barState;
    cells[4] = 1;
    cells[6] = side;
}

void reportBadFile(const std::string& path, int code = kBadToolbarFile)
{
    getMessagingSystem().report(kToolbarFilesSource, __LINE__, kWarning, code, nullptr, {}, {path});
}

} // namespace

// Filling with -1 makes each row free from the start.
ToolbarLayoutTable::ToolbarLayoutTable() : mCells(size_t{kStates} * kRows * kCells, -1) {}

void ToolbarLayoutTable::reset()
{
    std::fill(mCells.begin(), mCells.end(), -1);
    mNames.clear();
}

// An index out of range reads as -1, just like an unset cell, so callers cannot tell the two
// apart.
int32_t ToolbarLayoutTable::cell(int state, int row, int index) const
{
    if (state < 0 || state >= kStates || row < 0 || row >= kRows || index < 0 || index >= kCells) {
        return -1;
    }
    // The cells lie state by state, then row by row; setCell must use the same formula.
    return mCells[(size_t(state) * kRows + size_t(row)) * kCells + size_t(index)];
}

void ToolbarLayoutTable::setCell(int state, int row, int index, int32_t value)
{
    if (state < 0 || state >= kStates || row < 0 || row >= kRows || index < 0 || index >= kCells) {
        return;
    }
    mCells[(size_t(state) * kRows + size_t(row)) * kCells + size_t(index)] = value;
}

// Returns 0 both when row 0 is free and when no row is, so a caller has to look at cell 0 of the
// returned row before writing there.
int ToolbarLayoutTable::firstFreeRow(int state) const
{
    for (int row = 0; row < kRows; ++row) {
        if (cell(state, row, 0) == -1) {
            return row;
        }
    }
    return 0;
}

// Appends to both lists without clearing them. Names and number lines lose their relative places
// in the file, so a name can be matched to its toolbar only by order. A file without any number
// line gives false, with no report.
bool readToolbarFile(const std::string& path, std::vector<std::string>& names,
                     std::vector<std::vector<int32_t>>& numberLines)
{
    std::string text;
    if (!readToolbarBytes(path, text)) {
        return false;
    }
    std::vector<std::string> lines = splitLines(text);
    size_t first = 0;
    if (!hasDatExtension(path)) {
        if (lines.empty() || lines.front() != kToolbarFileFirstLine) {
            reportBadFile(path);
            return false;
        }
        first = 1;
    }
    for (size_t i = first; i < lines.size(); ++i) {
        std::string name;
        if (parseNameLine(lines[i], name)) {
            names.push_back(std::move(name));
            continue;
        }
        // A line without numbers that is not a name either is dropped here, so it does not upset
        // the counting of header and button lines in readLayout.
        std::vector<int32_t> numbers = parseNumbers(lines[i]);
        if (!numbers.empty()) {
            numberLines.push_back(std::move(numbers));
        }
    }
    return !numberLines.empty();
}

// Adds toolbars to the rows still free in the table; cells already set are not reset here, so a
// caller wanting only this file's layout must reset the table first. An unreadable file leaves the
// table untouched, while a bad header has already cleared the names.
bool readLayout(const std::string& path, ToolbarLayoutTable& table,
                const std::function<bool(int32_t)>& isRegistered)
{
    std::vector<std::string> names;
    std::vector<std::vector<int32_t>> lines;
    if (!readToolbarFile(path, names, lines)) {
        return false;
    }
    table.names().clear();
    const std::vector<int32_t>& header = lines.front();
    const int32_t version = numberAt(header, 0);
    const int32_t count = numberAt(header, 1);
    const int32_t buttonsPerToolbar = numberAt(header, 2);
    const int32_t extraLines = numberAt(header, 3);
    if (version < 1 || count < 1 || count > 64 || buttonsPerToolbar < 1 || buttonsPerToolbar > 64 || extraLines < 0 ||
        extraLines > 1) {
        reportBadFile(path);
        return false;
    }

    // Indexed by state and read only for states 1 to 14, hence 15 entries.
    bool seen[15] = {};
    bool fullReported = false;
    size_t nextName = 0;
    // Position within a toolbar's group of lines: 0 is the header and 1 the button line, which
    // exists only when extraLines is 1.
    int k = 0;
    bool skipping = false;
    int state = -1;
    int row = -1;
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<int32_t>& line = lines[l];
        if (k == 0) {
            state = line.front();
            if (state < 0) {
                continue;
            }
            skipping = false;
            // The old numbering has no ray-trace state, so old states from 9 up move by one: 8
            // stays 8, 9 becomes 10. An old state 9 also gets a ray-trace toolbar put in the
            // table, before the shift.
            if (version <= kOldStateNumberingLastVersion) {
                if (state == kRaytraceState) {
                    const int free = table.firstFreeRow(kRaytraceState);
                    const int32_t cells[] = {kRaytraceState, 0, 0, 25, 1, 1, 0};
                    for (int c = 0; c < ToolbarLayoutTable::kFirstButtonCell; ++c) {
                        table.setCell(kRaytraceState, free, c, cells[c]);
                    }
                    int at = ToolbarLayoutTable::kFirstButtonCell;
                    for (const int32_t id : {114, 113, 359}) {
                        // The cell index advances only for registered commands, so one left out
                        // makes no gap. An empty isRegistered function adds no buttons at all.
                        if (isRegistered && isRegistered(id)) {
                            table.setCell(kRaytraceState, free, at++, id);
                        }
                    }
                }
                if (state >= kRaytraceState) {
                    ++state;
                }
            }
            if (state >= ToolbarLayoutTable::kStates) {
                skipping = true;
            } else {
                row = table.firstFreeRow(state);
                // Cell 0 tells the two meanings of firstFreeRow's result apart.
                if (table.cell(state, row, 0) != -1) {
                    // Every row of the state is in use: the toolbar would
                    // overwrite the first one, so it is left out.
                    skipping = true;
                    if (!fullReported) {
                        getMessagingSystem().report(kToolbarFilesSource, __LINE__, kWarning, kTooManyToolbars, nullptr,
                                                    {}, {});
                        fullReported = true;
                    }
                }
            }
            int32_t cells[ToolbarLayoutTable::kFirstButtonCell];
            for (int c = 0; c < ToolbarLayoutTable::kFirstButtonCell; ++c) {
                cells[c] = numberAt(line, size_t(c));
            }
            // The header's own state may have been renumbered above, so the shifted value replaces
            // it; it also marks the row as used.
            cells[0] = state;
            if (!skipping && version <= kOldHeaderLastVersion) {
                // In old files the first toolbar of these states is left out while row 0 is free.
                // Nothing is written for it, so row 0 is still free for the next toolbar of the
                // state, and the seen flag lets that one through.
                if (state >= 1 && state <= 14 && state != 11 && state != 12 && row == 0 && !seen[state]) {
                    seen[state] = true;
                    skipping = true;
                } else {
                    convertOldHeader(cells);
                }
            } else if (!skipping) {
                // A header too short to give a bar state is docked horizontally on side 0.
                if (cells[1] == -1) {
                    cells[1] = 0;
                    cells[6] = 0;
                }
                if (cells[4] == -1) {
                    cells[4] = 1;
                }
            }
            if (!skipping) {
                for (int c = 0; c < ToolbarLayoutTable::kFirstButtonCell; ++c) {
                    table.setCell(state, row, c, cells[c]);
                }
                // Names go in file order to the toolbars that are placed; a skipped toolbar takes
                // none.
                if (nextName < names.size()) {
                    table.names()[{row, state}] = names[nextName++];
                }
            }
        } else if (k == 1 && !skipping) {
            // Numbers beyond the count promised by the file header are ignored, and setCell drops
            // any that would pass the end of the row.
            const size_t taken = std::min<size_t>(line.size(), size_t(buttonsPerToolbar));
            for (size_t i = 0; i < taken; ++i) {
                // Command 200 is replaced by 359, the id also used in the ray-trace toolbar above.
                const int32_t id = line[i] == 200 ? 359 : line[i];
                table.setCell(state, row, ToolbarLayoutTable::kFirstButtonCell + int(i), id);
            }
        }
        ++k;
        if (k > extraLines) {
            k = 0;
            // Skipping lasts for one toolbar only, its header and its button line.
            skipping = false;
        }
    }
    return true;
}

toolbarSet::toolbarSet() : mElements{kDefaultElement} {}

// The first line holds the current number and the lines after it the toolbar files. An unreadable
// file leaves the set unchanged; one with no files listed falls back to the default element, so
// mElements is never left empty here.
bool toolbarSet::read()
{
    std::string text;
    if (!readToolbarBytes(mPath, text)) {
        return false;
    }
    const std::vector<std::string> lines = splitLines(text);
    std::vector<std::string> elements;
    uint32_t current = 0;
    if (!lines.empty()) {
        const std::vector<int32_t> number = parseNumbers(lines.front());
        current = !number.empty() && number.front() > 0 ? uint32_t(number.front()) : 0;
        elements.assign(lines.begin() + 1, lines.end());
    }
    if (elements.empty()) {
        mElements = {kDefaultElement};
        mCurrent = 0;
    } else {
        mElements = std::move(elements);
        mCurrent = current;
    }
    return true;
}

// The number read from the file is not checked there, so it is checked here: with two elements, a
// stored 2 gives 0.
uint32_t toolbarSet::getCurrent() const
{
    return mCurrent < mElements.size() ? mCurrent : 0;
}

void toolbarSet::setCurrent(uint32_t setNum)
{
    if (setNum >= mElements.size()) {
        getMessagingSystem().assertionFailed(kToolbarFilesSource, __LINE__, 0, "setNum < tsToolbarElements.size()");
        return;
    }
    mCurrent = setNum;
}

const std::string& toolbarSet::getElement(uint32_t elNum) const
{
    if (elNum >= mElements.size()) {
        getMessagingSystem().assertionFailed(kToolbarFilesSource, __LINE__, 0,
                                             "elNum >= 0 && elNum < tsToolbarElements.size()");
        // Relies on the list having at least one element, which the constructor and read both
        // ensure.
        return mElements.front();
    }
    return mElements[elNum];
}

void toolbarSet::setElement(uint32_t elNum, const std::string& path)
{
    if (elNum < mElements.size()) {
        mElements[elNum] = path;
    }
}

std::string toolbarSet::getElementName(uint32_t elNum) const
{
    std::string name = getElement(elNum);
    // Backslashes are not separators for std::filesystem on every platform, so without this the
    // stem could hold the whole path: "bars\main.dat" gives "main".
    std::replace(name.begin(), name.end(), '\\', '/');
    return std::filesystem::path(name).stem().string();
}

// The bitmap is looked for beside the set file, not beside the toolbar file: set file
// "cfg/set.txt" and element "bars/main.dat" give "cfg/main.bmp".
std::string toolbarSet::getBitmapPath(uint32_t elNum) const
{
    return std::filesystem::path(mPath).parent_path().string() + "/" + getElementName(elNum) + ".bmp";
}

std::string libraryItemButton::getCommandText() const
{
    return mAssigned ? "Place " + mName : std::string("Place Library Object");
}

// Unassigning empties the item and the name but keeps the command id and the legacy reference.
// Assigning only sets the flag, so the item and name have to be filled in separately.
void libraryItemButton::setAssigned(bool assigned)
{
    mAssigned = assigned;
    if (!assigned) {
        mItem = LibraryItemData();
        mName.clear();
    }
}

// A missing file counts as success and leaves the items alone. Otherwise the records are merged by
// command id: one from the file replaces the entry with the same id, and other entries stay.
bool readLibraryItemButtons(const std::string& path, std::map<int32_t, libraryItemButton>& items)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return true;
    }
    std::string text;
    if (!readToolbarBytes(path, text)) {
        reportBadFile(path);
        return false;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // Work goes on in a copy, so a stream exception halfway through leaves the caller's items as
    // they were.
    std::map<int32_t, libraryItemButton> read = items;
    try {
        Dyn_BuffIOStream stream(bytes, 0, baseIOStream::kAccessRead);
        const int32_t version = stream.readInt32();
        // The version comes from the file itself and must be set before any item is read through
        // the stream.
        stream.setVersion(version);
        const int32_t count = stream.readInt32();
        // The least record: the flag, the id, and two or three empty texts.
        constexpr size_t kLeastRecord = 1 + 4 + 5 + 5;
        if (count < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A negative count of library buttons.");
        }
        stream.checkCount(count, kLeastRecord);
        for (int32_t i = 0; i < count; ++i) {
            libraryItemButton record(-1);
            record.mAssigned = stream.readBool();
            record.mCommandId = stream.readInt32();
            if (!isLibraryItemCommand(record.mCommandId)) {
                throw baseIOStream::exception(baseIOStream::kBadData, "A library button with another command id.");
            }
            // Three layouts follow the id: below 1447 a legacy reference, the name and a 16-bit
            // number; from 1447 to 1480 the item and the name; from 1481 the item, the name and
            // the legacy reference.
            if (version >= kLibraryItemRecordVersion) {
                record.mItem = readLibraryItemData(stream);
            } else {
                record.mLegacyReference = stream.readString();
            }
            record.mName = stream.readString();
            if (version < kLibraryItemRecordVersion) {
                // The value is not kept, but it must be consumed or the next record would start
                // two bytes early.
                stream.readInt16();
            }
            if (version >= kLibraryItemLegacyPathVersion) {
                record.mLegacyReference = stream.readString();
            }
            read[record.mCommandId] = std::move(record);
        }
    } catch (const baseIOStream::exception&) {
        reportBadFile(path);
        return false;
    }
    items = std::move(read);
    return true;
}

// The order of fields must match what readLibraryItemButtons expects for the written version. The
// id comes from the map key, not from the record.
bool writeLibraryItemButtons(const std::string& path, const std::map<int32_t, libraryItemButton>& items)
{
    std::vector<uint8_t> bytes;
    {
        Dyn_BuffIOStream stream(bytes, kLibraryItemWrittenVersion, baseIOStream::kAccessWrite);
        stream.writeInt32(kLibraryItemWrittenVersion);
        stream.writeInt32(static_cast<int32_t>(items.size()));
        for (const auto& [id, record] : items) {
            stream.writeBool(record.mAssigned);
            stream.writeInt32(id);
            writeLibraryItemData(stream, record.mItem);
            stream.writeString(record.mName);
            stream.writeString(record.mLegacyReference);
        }
    }
    if (!replaceFileAtomically(path, std::string(bytes.begin(), bytes.end()))) {
        reportBadFile(path, kCannotWriteLibraryItems);
        return false;
    }
    return true;
}
