/*
 * Checks a device-independent bitmap held in the caller's bytes and answers its pixels one at a
 * time. The header, masks and colour table are measured first, and a bitmap that does not fit is
 * refused before any pixel can be asked for. Uncompressed rows stay where they are and are
 * unpacked on demand, while run-length data is expanded once, on opening, into one index a pixel.
 * The object keeps pointers to the caller's header and bits, not copies, so those bytes must
 * outlive it.
 */
#include "images/MetafileBitmap.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t kBitmapRgb = 0;
constexpr uint32_t kBitmapRle8 = 1;
constexpr uint32_t kBitmapRle4 = 2;
constexpr uint32_t kBitmapBitFields = 3;
// The smallest header, and the one that holds the colour masks itself.
constexpr uint32_t kBitmapInfoHeaderBytes = 40;
constexpr uint32_t kBitmapMaskedHeaderBytes = 52;
constexpr size_t kBitmapMaskBytes = 12;

uint32_t bitmapU32(const uint8_t* p)
{
    // Put together byte by byte, so the value is right at any alignment and on any host byte
    // order: 28 00 00 00 gives 40.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t bitmapU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool isReadableKind(uint32_t compression, uint32_t bits)
{
    // Depth and compression are accepted only as a pair; decodeRuns and pixel rely on that and
    // handle no other depths.
    switch (compression) {
    case kBitmapRgb:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBitmapRle8:
        return bits == 8;
    case kBitmapRle4:
        return bits == 4;
    case kBitmapBitFields:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// The colours of the table: as many as the header says, else all that the
// depth can index; none for deeper pixels.
uint64_t tableColours(const uint8_t* info)
{
    // The count comes straight from the header and may be as large as 2^32 - 1; it is answered in
    // 64 bits so that the caller's multiplication by 4 cannot wrap.
    const uint32_t bits = bitmapU16(info + 14);
    const uint32_t used = bitmapU32(info + 32);
    if (used != 0) {
        return used;
    }
    return bits <= 8 ? (uint64_t(1) << bits) : 0;
}

// The lowest set bit of a mask and the value of the bits above it.
void splitMask(uint32_t mask, uint32_t& shift, uint32_t& most)
{
    // A mask of 0x07E0 gives shift 5 and most 63. A zero mask has to leave early, as the loop
    // below would never find a set bit; its most of 0 marks a channel that pixel answers as 0.
    shift = 0;
    most = 0;
    if (mask == 0) {
        return;
    }
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    most = mask;
}

} // namespace

size_t metafileBitmapInfoBytes(const uint8_t* info, size_t count)
{
    // The fields read below and in tableColours lie within the first 40 bytes, so this test has to
    // come before them.
    if (count < kBitmapInfoHeaderBytes) {
        return 0;
    }
    const uint32_t header = bitmapU32(info);
    if (header < kBitmapInfoHeaderBytes || header > count) {
        return 0;
    }
    const uint32_t bits = bitmapU16(info + 14);
    const uint32_t compression = bitmapU32(info + 16);
    if (!isReadableKind(compression, bits)) {
        return 0;
    }
    // Masks add bytes only behind a header shorter than 52; a longer one already counts them in
    // its own length.
    const uint64_t masks = compression == kBitmapBitFields && header < kBitmapMaskedHeaderBytes ? kBitmapMaskBytes : 0;
    // An 8-bit bitmap with a 40-byte header and no stated colour count needs 40 + 4 * 256 = 1064
    // bytes; a 24-bit one without a table needs just the 40.
    const uint64_t total = uint64_t(header) + masks + 4 * tableColours(info);
    return total <= count ? size_t(total) : 0;
}

// The object is reset first, so after a refusal pixel answers false everywhere and nothing of an
// earlier bitmap remains.
bool MetafileBitmap::open(const uint8_t* info, size_t infoBytes, const uint8_t* bits, size_t bitBytes)
{
    *this = MetafileBitmap();
    if (metafileBitmapInfoBytes(info, infoBytes) == 0) {
        return false;
    }
    // Both sizes are signed: a negative height means that the rows run from the top down.
    const int32_t width = int32_t(bitmapU32(info + 4));
    const int32_t height = int32_t(bitmapU32(info + 8));
    const uint32_t compression = bitmapU32(info + 16);
    const bool encoded = compression == kBitmapRle8 || compression == kBitmapRle4;
    // Widened before the sign is dropped, because -2^31 has no positive 32-bit counterpart. The
    // limit on pixels then refuses such a height, which keeps the later cast of rows to 32 bits in
    // range.
    const int64_t rows = std::llabs(int64_t(height));
    const uint64_t pixels = uint64_t(std::max<int64_t>(width, 0)) * uint64_t(rows);
    // Encoded rows always run bottom-up.
    if (width <= 0 || height == 0 || (encoded && height < 0) ||
        pixels > (encoded ? kMostEncodedPixels : kMostPixels)) {
        return false;
    }
    mInfo = info;
    mBits = bits;
    mBitBytes = bitBytes;
    mWidth = width;
    mHeight = int32_t(rows);
    mBottomUp = height > 0;
    mDepth = bitmapU16(info + 14);
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32 * 4
    // gives 32 bytes for 30 bytes of colour.
    mStride = (size_t(width) * mDepth + 31) / 32 * 4;
    mColours = tableColours(info);
    // Plain 32-bit pixels stay unmasked and are read as blue, green and red bytes, like 24-bit
    // ones.
    if (compression == kBitmapBitFields || (compression == kBitmapRgb && mDepth == 16)) {
        mMasked = true;
        if (compression == kBitmapBitFields) {
            // After a small header, or inside a larger one: at the same place.
            for (int i = 0; i < 3; ++i) {
                mMask[i] = bitmapU32(info + kBitmapInfoHeaderBytes + 4 * i);
            }
        } else {
            // Five bits of red, green and blue.
            mMask[0] = 0x7C00;
            mMask[1] = 0x03E0;
            mMask[2] = 0x001F;
        }
        for (int i = 0; i < 3; ++i) {
            splitMask(mMask[i], mShift[i], mMost[i]);
        }
    }
    // Decoding comes last because it needs the size and the bits stored above.
    if (encoded && !decodeRuns(compression == kBitmapRle4)) {
        *this = MetafileBitmap();
        return false;
    }
    return true;
}

// Follows the codes with a cursor that starts at the left of the lowest row. Only the explicit end
// of the bitmap counts as success.
bool MetafileBitmap::decodeRuns(bool fourBits)
{
    mEncoded = true;
    const size_t count = size_t(mWidth) * size_t(mHeight);
    mIndices.assign(count, 0);
    // Index 0 is a real colour, so a separate flag has to tell a pixel that was set from one the
    // runs skipped.
    mSet.assign(count, false);
    int64_t x = 0;
    int64_t row = 0;
    // An index outside the bitmap is dropped but still moves the cursor, so a row that is too long
    // does not spill into the next one.
    const auto put = [&](uint8_t index) {
        if (x >= 0 && x < mWidth && row >= 0 && row < mHeight) {
            const size_t at = size_t(row) * size_t(mWidth) + size_t(x);
            mIndices[at] = index;
            mSet[at] = true;
        }
        ++x;
    };
    size_t at = 0;
    // at never passes mBitBytes, since each advance is checked first; the unsigned subtraction
    // therefore cannot wrap.
    while (mBitBytes - at >= 2) {
        const uint8_t first = mBits[at];
        const uint8_t second = mBits[at + 1];
        at += 2;
        if (first > 0) {
            // A run of one index, or of two alternating ones.
            for (uint32_t i = 0; i < first; ++i) {
                // With four bits the bytes 05 3A give the indices 3, A, 3, A, 3.
                put(fourBits ? uint8_t(i % 2 == 0 ? second >> 4 : second & 0x0F) : second);
            }
            continue;
        }
        switch (second) {
        case 0: // end of the row
            x = 0;
            ++row;
            break;
        case 1: // end of the bitmap
            return true;
        case 2: // a move right and up
            if (mBitBytes - at < 2) {
                return false;
            }
            x += mBits[at];
            row += mBits[at + 1];
            at += 2;
            break;
        default: {
            // So many indices as they are, padded to a whole word.
            const size_t bytes = fourBits ? (size_t(second) + 1) / 2 : second;
            const size_t padded = (bytes + 1) / 2 * 2;
            if (padded > mBitBytes - at) {
                return false;
            }
            for (uint32_t i = 0; i < second; ++i) {
                const uint8_t b = mBits[at + (fourBits ? i / 2 : i)];
                put(fourBits ? uint8_t(i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            at += padded;
            break;
        }
        }
    }
    // The runs ended without the end of the bitmap: cut short.
    return false;
}

uint32_t MetafileBitmap::tableColour(uint32_t index) const
{
    // The table follows the header directly, as indexed depths never have separate masks. Entries
    // hold blue, green, red and an unused byte: 10 20 30 00 becomes 0x00102030. The index must be
    // below mColours, which both calls in pixel check first.
    const uint8_t* entry = mInfo + bitmapU32(mInfo) + 4 * size_t(index);
    return uint32_t(entry[2]) | uint32_t(entry[1]) << 8 | uint32_t(entry[0]) << 16;
}

bool MetafileBitmap::pixel(int32_t x, int32_t y, uint32_t& colour) const
{
    if (mInfo == nullptr || x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return false;
    }
    // In a bottom-up bitmap of 10 rows, y = 0 is stored row 9. mIndices uses the same order, so
    // the flip serves both kinds.
    const size_t row = mBottomUp ? size_t(mHeight - 1 - y) : size_t(y);
    if (mEncoded) {
        const size_t at = row * size_t(mWidth) + size_t(x);
        if (!mSet[at] || mIndices[at] >= mColours) {
            return false;
        }
        colour = tableColour(mIndices[at]);
        return true;
    }
    const size_t start = row * mStride;
    // Compared by subtraction so that no sum can overflow. A row that is only partly there counts
    // as missing altogether.
    if (start > mBitBytes || mStride > mBitBytes - start) {
        return false;
    }
    const uint8_t* line = mBits + start;
    uint32_t index = 0;
    switch (mDepth) {
    case 1:
        // The leftmost pixel sits in the highest bit: x = 10 is byte 1, shifted right by 5.
        index = (line[x / 8] >> (7 - x % 8)) & 1;
        break;
    case 4:
        index = (line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
        break;
    case 8:
        index = line[x];
        break;
    default: {
        const uint8_t* p = line + size_t(x) * (mDepth / 8);
        if (mMasked) {
            const uint32_t value = mDepth == 16 ? bitmapU16(p) : bitmapU32(p);
            uint32_t channel[3] = {};
            for (int i = 0; i < 3; ++i) {
                // Stretches the channel to 0..255: a five-bit 16 becomes 16 * 255 / 31 = 131. The
                // product is taken in 64 bits because a mask may be wide enough to overflow 32.
                channel[i] = mMost[i] == 0 ? 0 : uint32_t(uint64_t((value & mMask[i]) >> mShift[i]) * 255 / mMost[i]);
            }
            colour = channel[0] | channel[1] << 8 | channel[2] << 16;
        } else {
            colour = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
        }
        return true;
    }
    }
    // A table may be shorter than the depth allows: with 16 colours at 8 bits, index 20 is no
    // pixel.
    if (index >= mColours) {
        return false;
    }
    colour = tableColour(index);
    return true;
}
