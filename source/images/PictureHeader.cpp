/*
 * Reads a picture's width and height from its leading structures without decoding pixels.
 * readPictureHeaderSize clears the result and passes the bytes to one format reader chosen by type
 * number; readAnyPictureHeaderSize goes through the same call for each type until one accepts. The
 * readers share HeaderBytes, a view that neither copies nor owns the bytes, so the buffer must
 * stay alive during the call. pictureTooLarge compares a size with the pixel limit, and
 * readPictureFileBytes loads a whole file into memory.
 */
#include "images/PictureHeader.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Bounds on the walks through a file's structure, so that a file looping
// back on itself ends the walk.
constexpr int kMaxTiffPages = 4096;
constexpr int kMaxGifBlocks = 1 << 20;

// The reading methods check nothing themselves, so a reader must ask has() for the full range
// before it touches a byte.
class HeaderBytes {
public:
    // A null pointer counts as zero bytes, whatever count says, so has() then refuses every read
    // of one byte or more.
    HeaderBytes(const uint8_t* bytes, size_t count) : mBytes(bytes), mCount(bytes == nullptr ? 0 : count) {}
    // Comparing with what is left after at, instead of adding at and n, keeps a huge offset or
    // length from wrapping round to a small sum.
    bool has(size_t at, size_t n) const { return at <= mCount && n <= mCount - at; }
    uint8_t u8(size_t at) const { return mBytes[at]; }
    uint32_t le16(size_t at) const { return uint32_t(mBytes[at]) | uint32_t(mBytes[at + 1]) << 8; }
    uint32_t be16(size_t at) const { return uint32_t(mBytes[at]) << 8 | uint32_t(mBytes[at + 1]); }
    uint32_t le32(size_t at) const { return le16(at) | le16(at + 2) << 16; }
    uint32_t be32(size_t at) const { return be16(at) << 16 | be16(at + 2); }
    size_t count() const { return mCount; }

private:
    const uint8_t* mBytes;
    size_t mCount;
};

bool bmpSize(const HeaderBytes& b, PictureHeaderSize& size)
{
    // 26 bytes cover both layouts below: the old one's sides end at byte 22, the newer one's at
    // byte 26.
    if (!b.has(0, 26) || b.u8(0) != 'B' || b.u8(1) != 'M') {
        return false;
    }
    if (b.le32(14) == 12) {
        // The old header of 16-bit sides.
        size.width = b.le16(18);
        size.height = b.le16(20);
        return true;
    }
    // Sides are signed: a negative height stands for rows stored top-down.
    const int64_t width = static_cast<int32_t>(b.le32(18));
    const int64_t height = static_cast<int32_t>(b.le32(22));
    // The sides were widened to 64 bits first, so even the lowest 32-bit value can be negated:
    // -2147483648 becomes 2147483648.
    size.width = static_cast<uint64_t>(width < 0 ? -width : width);
    size.height = static_cast<uint64_t>(height < 0 ? -height : height);
    return true;
}

bool pngSize(const HeaderBytes& b, PictureHeaderSize& size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!b.has(0, 24)) {
        return false;
    }
    for (size_t i = 0; i < 8; ++i) {
        if (b.u8(i) != kSignature[i]) {
            return false;
        }
    }
    // The header chunk must come first: its name follows the 8-byte signature and a 4-byte length,
    // and its big-endian sides start at byte 16.
    if (b.u8(12) != 'I' || b.u8(13) != 'H' || b.u8(14) != 'D' || b.u8(15) != 'R') {
        return false;
    }
    size.width = b.be32(16);
    size.height = b.be32(20);
    return true;
}

bool pcxSize(const HeaderBytes& b, PictureHeaderSize& size)
{
    if (!b.has(0, 12) || b.u8(0) != 0x0A) {
        return false;
    }
    // The header stores the first and last column and row, both included, hence the 1: columns 0
    // to 319 are 320 wide. Corners in the wrong order give a side of 0.
    const int64_t width = int64_t(b.le16(8)) - int64_t(b.le16(4)) + 1;
    const int64_t height = int64_t(b.le16(10)) - int64_t(b.le16(6)) + 1;
    size.width = width > 0 ? uint64_t(width) : 0;
    size.height = height > 0 ? uint64_t(height) : 0;
    return true;
}

// The screen, then every frame's own size: the decoder keeps every frame.
bool gifSize(const HeaderBytes& b, PictureHeaderSize& size)
{
    if (!b.has(0, 13) || b.u8(0) != 'G' || b.u8(1) != 'I' || b.u8(2) != 'F') {
        return false;
    }
    size.width = b.le16(6);
    size.height = b.le16(8);
    size_t at = 13;
    if ((b.u8(10) & 0x80) != 0) {
        // The low three bits give the colour table's length as a power of two, at three bytes a
        // colour: 7 means 2 << 7 = 256 colours, so 768 bytes are skipped.
        at += 3u * (2u << (b.u8(10) & 7));
    }
    // Sub-blocks of data, each a length byte and that many bytes, up to an
    // empty one; false when they run past the end.
    const auto skipBlocks = [&b](size_t& where) {
        for (int n = 0; n < kMaxGifBlocks; ++n) {
            if (!b.has(where, 1)) {
                return false;
            }
            const size_t length = b.u8(where);
            where += 1 + length;
            if (length == 0) {
                return true;
            }
        }
        return false;
    };
    for (int blocks = 0; blocks < kMaxGifBlocks && b.has(at, 1); ++blocks) {
        const uint8_t kind = b.u8(at);
        if (kind == 0x3B) {
            break;
        }
        if (kind == 0x21) {
            // Steps over the introducer and the label byte to the first sub-block.
            at += 2;
            if (!skipBlocks(at)) {
                break;
            }
            continue;
        }
        if (kind != 0x2C || !b.has(at, 10)) {
            break;
        }
        size.width = std::max<uint64_t>(size.width, b.le16(at + 5));
        size.height = std::max<uint64_t>(size.height, b.le16(at + 7));
        const uint8_t flags = b.u8(at + 9);
        at += 10;
        if ((flags & 0x80) != 0) {
            at += 3u * (2u << (flags & 7));
        }
        at += 1; // the starting code size
        if (!skipBlocks(at)) {
            break;
        }
    }
    // A file cut short after its screen size still counts as a GIF, with the largest size met up
    // to that point.
    return true;
}

bool jpegSize(const HeaderBytes& b, PictureHeaderSize& size)
{
    if (!b.has(0, 2) || b.u8(0) != 0xFF || b.u8(1) != 0xD8) {
        return false;
    }
    size_t at = 2;
    while (b.has(at, 4)) {
        if (b.u8(at) != 0xFF) {
            return false;
        }
        const uint8_t marker = b.u8(at + 1);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // These markers stand alone, with no length behind them, so only their two bytes are
        // skipped.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return false; // the picture data before any frame header
        }
        const size_t length = b.be16(at + 2);
        // The three markers left out lie inside the range of frame headers but carry other data,
        // such as Huffman tables, and hold no picture size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!b.has(at + 4, 5)) {
                return false;
            }
            // A sample precision byte sits at at + 4, and the height comes before the width.
            size.height = b.be16(at + 5);
            size.width = b.be16(at + 7);
            return true;
        }
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) {
            return false;
        }
        at += 2 + length;
    }
    return false;
}

bool tiffSize(const HeaderBytes& b, int index, PictureHeaderSize& size)
{
    if (!b.has(0, 8)) {
        return false;
    }
    const bool little = b.u8(0) == 'I' && b.u8(1) == 'I';
    const bool big = b.u8(0) == 'M' && b.u8(1) == 'M';
    if (!little && !big) {
        return false;
    }
    const auto u16 = [&](size_t at) { return little ? b.le16(at) : b.be16(at); };
    const auto u32 = [&](size_t at) { return little ? b.le32(at) : b.be32(at); };
    if (u16(2) != 42) {
        return false;
    }
    size_t page = u32(4);
    // Each directory is an entry count, 12 bytes per entry and the offset of the next directory,
    // so page 2 is reached by following two of those offsets.
    for (int n = 0; n < std::max(0, index) && n < kMaxTiffPages; ++n) {
        if (!b.has(page, 2)) {
            return false;
        }
        const size_t entries = u16(page);
        if (!b.has(page + 2, entries * 12 + 4)) {
            return false;
        }
        page = u32(page + 2 + entries * 12);
    }
    if (!b.has(page, 2)) {
        return false;
    }
    const size_t entries = u16(page);
    bool haveWidth = false;
    bool haveHeight = false;
    for (size_t i = 0; i < entries; ++i) {
        const size_t entry = page + 2 + i * 12;
        if (!b.has(entry, 12)) {
            break;
        }
        const uint32_t tag = u16(entry);
        // The kind decides how many bytes of the value field are read. In a big-endian file a
        // short of 640 is stored as 02 80 00 00, so reading it as a long would give 41943040.
        const uint32_t kind = u16(entry + 2);
        if (tag != 256 && tag != 257) {
            continue;
        }
        // A short or a long, kept in the entry itself.
        const uint64_t value = kind == 3 ? u16(entry + 8) : u32(entry + 8);
        if (tag == 256) {
            size.width = value;
            haveWidth = true;
        } else {
            size.height = value;
            haveHeight = true;
        }
    }
    return haveWidth && haveHeight;
}

} // namespace

bool readPictureHeaderSize(const uint8_t* bytes, size_t count, int32_t type, int index, PictureHeaderSize& size)
{
    const HeaderBytes b(bytes, count);
    // Cleared before any reader runs, since a reader can set one side and still fail, as for a TIF
    // page with a width but no height.
    size = PictureHeaderSize{};
    switch (type) {
    case 1:
        return bmpSize(b, size);
    case 11:
        return tiffSize(b, index, size);
    case 13:
        return gifSize(b, size);
    case 15:
        return pngSize(b, size);
    case 17:
        return jpegSize(b, size);
    case 21:
        return pcxSize(b, size);
    default:
        return false;
    }
}

bool readAnyPictureHeaderSize(const uint8_t* bytes, size_t count, int index, PictureHeaderSize& size)
{
    // The kinds of the plainest signatures first; a PCX file starts with a
    // single marker byte only.
    for (const int32_t type : {15, 17, 13, 1, 11, 21}) {
        if (readPictureHeaderSize(bytes, count, type, index, size)) {
            return true;
        }
    }
    // Drops whatever the last attempts left behind, so a failure hands back 0 by 0.
    size = PictureHeaderSize{};
    return false;
}

bool pictureTooLarge(const PictureHeaderSize& size)
{
    // Dividing the limit avoids a product that could overflow 64 bits. For a width of 65536 the
    // limit of 536870911 allows a height of 8191, and 8192 is too large. The tests for 0 come
    // first and also guard the division.
    return size.width > 0 && size.height > 0 &&
           (size.width > kMaxPicturePixels || size.height > kMaxPicturePixels / size.width);
}

bool readPictureFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    std::array<uint8_t, 65536> chunk{};
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        // A short read means either the end of the file or an error, and only ferror tells them
        // apart. A file of exactly 65536 bytes takes a second read that returns 0.
        if (got < chunk.size()) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok;
}
