#pragma once
// The device-independent bitmaps that metafile records carry: the header
// and colour table read and checked against the bytes that hold them, and
// the pixels read from uncompressed rows (1, 4, 8, 16, 24 or 32 bits a
// pixel, 16 and 32 bits also with their own colour masks) or decoded from
// run-length encoded ones (8 and 4 bits a pixel). Nothing is read past the
// bytes given: a header, a table or runs that do not fit refuse the bitmap.
#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes the header, its colour masks and its colour table take at the
// start of the bytes; 0 when they hold no bitmap header this program reads.
size_t metafileBitmapInfoBytes(const uint8_t* info, size_t count);

class MetafileBitmap {
public:
    // The most pixels a bitmap may have, and a run-length encoded one (whose
    // few bytes may stand for many pixels).
    static constexpr uint64_t kMostPixels = uint64_t(1) << 26;
    static constexpr uint64_t kMostEncodedPixels = uint64_t(1) << 24;

    // Takes the header (infoBytes long, colour masks and table included) and
    // the bits; false, with no bitmap, when they are not sound: an unknown
    // kind, a size of nothing or beyond the limits, runs that end early or
    // run past their bytes. Uncompressed rows the bits do not hold are
    // missing pixels, not a refusal.
    bool open(const uint8_t* info, size_t infoBytes, const uint8_t* bits, size_t bitBytes);

    int32_t getWidth() const { return mWidth; }
    int32_t getHeight() const { return mHeight; }
    // The colour (0x00BBGGRR) of column x, row y counted from the top;
    // false for a pixel the bitmap does not hold (outside it, a row the bits
    // do not reach, a colour index past the table, a pixel the runs skip).
    bool pixel(int32_t x, int32_t y, uint32_t& colour) const;

private:
    bool decodeRuns(bool fourBits);
    uint32_t tableColour(uint32_t index) const;

    const uint8_t* mInfo = nullptr;
    const uint8_t* mBits = nullptr;
    size_t mBitBytes = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mBottomUp = true;
    uint32_t mDepth = 0;
    size_t mStride = 0;
    uint64_t mColours = 0;
    // Colour masks of 16- and 32-bit pixels: each channel's mask, shift and
    // the largest value it holds.
    uint32_t mMask[3] = {};
    uint32_t mShift[3] = {};
    uint32_t mMost[3] = {};
    bool mMasked = false;
    // Decoded runs: one colour index a pixel, rows bottom-up, and whether
    // the runs set it.
    bool mEncoded = false;
    std::vector<uint8_t> mIndices;
    std::vector<bool> mSet;
};
