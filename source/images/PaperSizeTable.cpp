/*
 * Loads, supplies and saves paper sizes around one shared list. Reading replaces the whole list,
 * either from a file's bytes or from the built-in sizes when the file cannot be opened; writing
 * builds all bytes in memory before the file is touched. Both directions share one little-endian
 * layout: a version and a count, then for each entry two doubles, a metric byte, a name length,
 * the name and a zero byte. A change to that layout has to be made on both sides and in the
 * smallest entry size.
 */
#include "images/PaperSizeTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "document/FileVersions.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "images/sheetSetup.h"

namespace {

constexpr int kCannotOpenFile = 272015536;
constexpr int kDamagedFile = 272030113;
// The largest paper the built-in list offers.
constexpr double kMaxPaperWidth = 12.0;
constexpr double kMaxPaperHeight = 18.0;
// One entry takes two doubles, a flag byte, a length word and a zero byte.
constexpr size_t kSmallestEntry = 8 + 8 + 1 + 4 + 1;

void putInt32(std::string& bytes, int32_t value)
{
    // Shifting an unsigned copy gives the same low-byte-first order on any host: 11 is written as
    // 0B 00 00 00.
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
}

void putDouble(std::string& bytes, double value)
{
    uint64_t bits = 0;
    // Copies the bit pattern, so that the exact value comes back through readDouble; a cast would
    // round it to a whole number.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
}

// Reads little-endian fields from the bytes; false once they run out.
class ByteReader {
public:
    // Only a reference is kept, so the string must outlive the reader.
    explicit ByteReader(const std::string& bytes) : mBytes(bytes) {}
    // mAt moves only after a length check and so never passes the end; the subtraction cannot
    // wrap.
    size_t remaining() const { return mBytes.size() - mAt; }
    // Takes all the bytes or none: when too few remain, neither value nor the position changes.
    bool readUInt(int size, uint64_t& value)
    {
        if (remaining() < static_cast<size_t>(size)) {
            return false;
        }
        value = 0;
        for (int i = 0; i < size; ++i) {
            value |= static_cast<uint64_t>(static_cast<unsigned char>(mBytes[mAt++])) << (8 * i);
        }
        return true;
    }
    bool readInt32(int32_t& value)
    {
        uint64_t bits = 0;
        const bool ok = readUInt(4, bits);
        // Goes through the unsigned type to bring negative numbers back: FF FF FF FF becomes -1,
        // which the callers can then refuse.
        value = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return ok;
    }
    bool readDouble(double& value)
    {
        uint64_t bits = 0;
        const bool ok = readUInt(8, bits);
        std::memcpy(&value, &bits, sizeof value);
        return ok;
    }
    bool readString(std::string& text)
    {
        int32_t length = 0;
        // The negative test must come before the cast, which would turn -1 into a huge size. The
        // extra 1 is the closing zero byte, which the stored length does not count.
        if (!readInt32(length) || length < 0 || remaining() < static_cast<size_t>(length) + 1) {
            return false;
        }
        text.assign(mBytes, mAt, static_cast<size_t>(length));
        mAt += static_cast<size_t>(length) + 1;
        return true;
    }

private:
    const std::string& mBytes;
    size_t mAt = 0;
};

// The entries of the file, as many as are whole; false when the file ends
// early or its count cannot be right.
bool readEntries(const std::string& bytes, std::vector<sheetSize>& sizes)
{
    ByteReader in(bytes);
    int32_t version = 0;
    int32_t count = 0;
    // The version is read to step past it; the entries are read the same way whatever it says.
    if (!in.readInt32(version) || !in.readInt32(count) || count < 0) {
        return false;
    }
    // A count larger than the rest of the file can hold is not trusted.
    const size_t fitting = in.remaining() / kSmallestEntry;
    const size_t wanted = static_cast<size_t>(count);
    // Limits the memory set aside, not the loop: a file claiming a million entries with 44 bytes
    // left reserves 44 / 22 = 2.
    sizes.reserve(std::min(wanted, fitting));
    for (size_t i = 0; i < wanted; ++i) {
        // An entry joins the list only after all its fields were read, so a cut in the middle
        // leaves no half-filled size behind.
        sheetSize size;
        uint64_t metric = 0;
        if (!in.readDouble(size.width) || !in.readDouble(size.height) || !in.readUInt(1, metric) ||
            !in.readString(size.name)) {
            return false;
        }
        size.metric = metric != 0;
        sizes.push_back(std::move(size));
    }
    return true;
}

// The line is passed in so that the report names the place of the failure rather than this helper.
void reportCannotOpen(int line, const std::string& path)
{
    getMessagingSystem().report("sheetInfo", line, kWarning, kCannotOpenFile, nullptr, {}, {path});
}

} // namespace

std::vector<sheetSize>& getSheetSizeList()
{
    // Built on the first call, so it can be used however early that comes. Callers get the list
    // itself, and changes made through the reference are what the next save writes.
    static std::vector<sheetSize> list;
    return list;
}

std::vector<sheetSize> getBuiltInSheetSizes()
{
    const std::vector<sheetSize> standard = {
        {8.5, 11, false, "Letter  (8\xC2\xBD\" x 11\")"},   {8.5, 14, false, "Legal  (8\xC2\xBD\" x 14\")"},
        {11, 17, false, "Tabloid  (11\" x 17\")"},          {8.5, 11, false, "ANSI A  (8\xC2\xBD\" x 11\")"},
        {11, 17, false, "ANSI B  (11\" x 17\")"},           {17, 22, false, "ANSI C  (17\" x 22\")"},
        {22, 34, false, "ANSI D  (22\" x 34\")"},           {9, 12, false, "ARCH A  (9\" x 12\")"},
        {12, 18, false, "ARCH B  (12\" x 18\")"},           {18, 24, false, "ARCH C  (18\" x 24\")"},
        {24, 36, false, "ARCH D  (24\" x 36\")"},
    };
    std::vector<sheetSize> sizes;
    for (size_t i = 0; i < standard.size(); ++i) {
        // The first three are always offered, the others when they fit.
        if (i < 3 || (standard[i].width <= kMaxPaperWidth && standard[i].height <= kMaxPaperHeight)) {
            sizes.push_back(standard[i]);
        }
    }
    return sizes;
}

sheetSize getDefaultSheetSize(bool metric)
{
    struct standardSheet {
        double width;
        double height;
        sheetSize imperial;
        sheetSize iso;
    };
    const sheetSize a4{210, 297, true, "ISO A4  (210 mm x 297 mm)"};
    // Ordered from largest to smallest, because the first sheet that fits is the answer. Each row
    // pairs an imperial sheet with the ISO sheet offered in its place.
    const standardSheet standard[] = {
        {24, 36, {24, 36, false, "ARCH D  (24\" x 36\")"}, {594, 841, true, "ISO A1  (594 mm x 841 mm)"}},
        {18, 24, {18, 24, false, "ARCH C  (18\" x 24\")"}, {420, 594, true, "ISO A2  (420 mm x 594 mm)"}},
        {12, 18, {12, 18, false, "ARCH B  (12\" x 18\")"}, {297, 420, true, "ISO A3  (297 mm x 420 mm)"}},
        {9, 12, {9, 12, false, "ARCH A  (9\" x 12\")"}, a4},
    };
    // Both start at the built-in limits, so they hold usable values before the call.
    double maxWidth = kMaxPaperWidth;
    double maxHeight = kMaxPaperHeight;
    getMaxPaperSize(maxWidth, maxHeight);
    for (const standardSheet& sheet : standard) {
        // The fit is judged by the imperial size in inches even when metric is asked for: a limit
        // of 18 by 24 passes over the first row and answers ARCH C, or ISO A2 when metric.
        if (sheet.width <= maxWidth && sheet.height <= maxHeight) {
            return metric ? sheet.iso : sheet.imperial;
        }
    }
    // Reached when not even 9 by 12 fits, for example with a limit of 8.5 by 11.
    return metric ? a4 : sheetSize{8.5, 11, false, "Letter  (8\xC2\xBD\" x 11\")"};
}

void readSheetSizes(const std::string& path)
{
    std::vector<sheetSize>& list = getSheetSizeList();
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        list = getBuiltInSheetSizes();
        return;
    }
    // The whole file is taken into memory first, so that readEntries can weigh the count against
    // the bytes really there.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<sheetSize> sizes;
    if (!readEntries(bytes, sizes)) {
        // The whole entries before the damage are kept.
        getMessagingSystem().report("sheetInfo", __LINE__, kWarning, kDamagedFile, nullptr, {}, {path});
    }
    // Replaces the list even after damage, so none of the earlier sizes remain; a file too short
    // for its version and count leaves it empty.
    list = std::move(sizes);
}

int writeSheetSizes(const std::string& path)
{
    return writeSheetSizes(path, getSheetSizeList());
}

// Takes the list as a parameter so that sizes can be saved without becoming the program's own; the
// shorter overload passes the shared list.
int writeSheetSizes(const std::string& path, const std::vector<sheetSize>& list)
{
    std::string bytes;
    putInt32(bytes, kVersionNewest);
    putInt32(bytes, static_cast<int32_t>(list.size()));
    for (const sheetSize& size : list) {
        putDouble(bytes, size.width);
        putDouble(bytes, size.height);
        bytes.push_back(size.metric ? 1 : 0);
        // The length leaves out the zero byte added below, which readString skips by itself. An
        // entry named "A4" takes 8 + 8 + 1 + 4 + 2 + 1 = 24 bytes.
        putInt32(bytes, static_cast<int32_t>(size.name.size()));
        bytes += size.name;
        bytes.push_back('\0');
    }
    // An empty path is refused before anything is written, and is reported like a failed
    // replacement.
    if (path.empty() || !replaceFileAtomically(path, bytes)) {
        reportCannotOpen(__LINE__, path);
        return -1;
    }
    return 0;
}

bool canWriteSheetSizes(const std::string& path)
{
    // The file is not opened for writing here: that would empty it.
    std::error_code ec;
    const std::filesystem::path file(path);
    // A bare file name has no parent path, so the current folder is examined instead of an empty
    // one.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // An existing path must be a regular file with write permission; for a new one the folder must
    // exist and be writable. The error code overloads make a failed lookup count as not writable
    // instead of throwing.
    const bool writable = !path.empty() && (std::filesystem::exists(file, ec)
                                                ? std::filesystem::is_regular_file(file, ec) &&
                                                      ::access(file.c_str(), W_OK) == 0
                                                : std::filesystem::is_directory(folder, ec) &&
                                                      ::access(folder.c_str(), W_OK) == 0);
    if (!writable) {
        reportCannotOpen(__LINE__, path);
    }
    return writable;
}
