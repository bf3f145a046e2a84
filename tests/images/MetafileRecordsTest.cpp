// Metafile records beyond the plain shapes, checked by the pixels they
// play onto a device: clip regions and clip rectangles (cut to the clip the
// drawing already had, saved and restored), framed and inverted regions,
// pies and chords, block transfers with and without a bitmap, and bitmaps
// of run-length encoded or masked pixels; damaged and cut records and
// bitmaps are refused without reading past their bytes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MetafileBytes.h"
#include "draw/DrawFixture.h"
#include "host/DrawDevice.h"
#include "images/EnhMetaFile.h"
#include "images/MetafileBitmap.h"
#include "images/MetafileClip.h"

using namespace draw_test;
using testing_support::WmfBytes;

namespace {

constexpr uint32_t kGreenColorRef = 0x0000FF00u;
constexpr uint32_t kGreen = 0x0000FF00u; // in the pixel buffer
constexpr uint16_t kRegionFunction = 0x06FF;

void putRecordU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
}

void appendRecordU32(std::vector<uint8_t>& bytes, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(uint8_t(v >> (8 * i)));
    }
}

// A region of one rectangle a scan (left, top, right, bottom each), as the
// region record of a Windows metafile holds it.
std::vector<uint16_t> regionOfScans(const std::vector<std::array<int16_t, 4>>& scans)
{
    std::vector<uint16_t> words = {0, 6, 0, 0, 0, uint16_t(scans.size()), 2, 0, 0, 0, 0};
    for (const auto& r : scans) {
        for (const int16_t v : {int16_t(2), r[1], r[3], r[0], r[2], int16_t(2)}) {
            words.push_back(uint16_t(v));
        }
    }
    return words;
}

// Bottom, right, top, left, as clip rectangles are stored.
std::vector<uint16_t> storedRect(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    return {uint16_t(bottom), uint16_t(right), uint16_t(top), uint16_t(left)};
}

// Red, green, blue and yellow, as a colour table holds them.
void appendFourColours(std::vector<uint8_t>& info)
{
    for (const uint8_t b : {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0}) {
        info.push_back(b);
    }
}

std::vector<uint16_t> bytesAsWords(const std::vector<uint8_t>& bytes)
{
    std::vector<uint16_t> words;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        words.push_back(uint16_t(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)));
    }
    return words;
}

// A 100 x 50 drawing, green brush in slot 0 and a null pen in slot 1 both
// selected, played into 200 x 100 of a 200 x 120 target.
WmfBytes greenDrawing()
{
    WmfBytes wmf(100, 50);
    wmf.windowExt(100, 50).solidBrush(kGreenColorRef).select(0).nullPen().select(1);
    return wmf;
}

void play(const std::vector<uint8_t>& wmf, Target& target, double width = 200, double height = 100)
{
    const auto metafile = convertPlaceableWmf(wmf);
    ASSERT_NE(metafile, nullptr);
    metafile->playInto(target.device(), Location2(0, 0), Location2(width, height));
}

} // namespace

TEST(MetafileClip, AClipRegionCutsWhatFollowsWithinTheClipTheDrawingHad)
{
    // The left half as the clip region (slot 2), then a rectangle over all.
    const std::vector<uint8_t> leftHalf = greenDrawing()
                                              .record(kRegionFunction, regionOfScans({{0, 0, 50, 50}}))
                                              .record(0x012C, {2})
                                              .rectangle(0, 0, 101, 51)
                                              .end();
    {
        Target target;
        play(leftHalf, target);
        EXPECT_EQ(target.at(50, 50), kGreen);
        EXPECT_EQ(target.at(150, 50), kWhite);
        host::Region after;
        EXPECT_EQ(target.device().getClipRegion(after), 0) << "the device's own clip comes back: none";
    }
    {
        // Already clipped to the top half: only the top left quarter.
        Target target;
        host::Region* top = host::createRectRegion(0, 0, 200, 50);
        target.device().selectClipRegion(top);
        play(leftHalf, target);
        EXPECT_EQ(target.at(50, 25), kGreen);
        EXPECT_EQ(target.at(50, 75), kWhite);
        EXPECT_EQ(target.at(150, 25), kWhite);
        host::Region after;
        ASSERT_EQ(target.device().getClipRegion(after), 1);
        EXPECT_EQ(after.polygons.size(), 1u);
        host::deleteObject(top);
    }
    {
        // Intersected with the top band, the middle of it excluded.
        Target target;
        play(greenDrawing()
                 .record(0x0416, storedRect(0, 0, 100, 25))
                 .record(0x0415, storedRect(25, 0, 75, 25))
                 .rectangle(0, 0, 101, 51)
                 .end(),
             target);
        EXPECT_EQ(target.at(20, 20), kGreen);
        EXPECT_EQ(target.at(180, 20), kGreen);
        EXPECT_EQ(target.at(100, 20), kWhite);
        EXPECT_EQ(target.at(20, 80), kWhite);
    }
    {
        // The window starts at x 50: the region 50..100 is still the left
        // half; moved by 25 it is the middle.
        for (const bool moved : {false, true}) {
            WmfBytes wmf(100, 50);
            wmf.windowExt(100, 50).record(0x020B, {0, 50}).solidBrush(kGreenColorRef).select(0).nullPen().select(1);
            wmf.record(kRegionFunction, regionOfScans({{50, 0, 100, 50}})).record(0x012C, {2});
            if (moved) {
                wmf.record(0x0220, {0, 25});
            }
            Target target;
            play(wmf.rectangle(50, 0, 151, 51).end(), target);
            EXPECT_EQ(target.at(20, 50), moved ? kWhite : kGreen) << moved;
            EXPECT_EQ(target.at(80, 50), kGreen) << moved;
            EXPECT_EQ(target.at(130, 50), moved ? kGreen : kWhite) << moved;
            EXPECT_EQ(target.at(180, 50), kWhite) << moved;
        }
    }
    {
        // A clip set after a save is gone after the restore.
        Target target;
        play(greenDrawing()
                 .record(0x001E, {})
                 .record(0x0416, storedRect(0, 0, 10, 10))
                 .record(0x0127, {uint16_t(-1)})
                 .rectangle(0, 0, 101, 51)
                 .end(),
             target);
        EXPECT_EQ(target.at(150, 80), kGreen);
    }
}

TEST(MetafileClip, CombinedAreasNeverOverlapAndTooManyRectanglesAreRefused)
{
    const auto area = [](const MetafileClipRects& rects) {
        int64_t sum = 0;
        for (const IntRect& r : rects) {
            sum += int64_t(r.right - r.left) * (r.bottom - r.top);
        }
        return sum;
    };
    const MetafileClipRects a = normalisedClipRects({{0, 0, 10, 10}, {5, 5, 15, 15}});
    EXPECT_EQ(area(a), 175) << "two squares overlapping by 25";
    struct Case {
        int32_t mode;
        int64_t area;
    };
    const MetafileClipRects b = normalisedClipRects({{5, 0, 20, 10}});
    // a is 175, b 150, and they share 75.
    for (const Case& c : {Case{kClipAnd, 75}, Case{kClipOr, 250}, Case{kClipXor, 175}, Case{kClipDiff, 100},
                          Case{kClipCopy, 150}}) {
        MetafileClipRects current = a;
        ASSERT_TRUE(combineClipRects(current, b, c.mode)) << c.mode;
        EXPECT_EQ(area(current), c.area) << c.mode;
    }
    MetafileClipRects unchanged = a;
    EXPECT_FALSE(combineClipRects(unchanged, b, 9));
    EXPECT_EQ(area(unchanged), 175);
    // Columns cut out of a wide area, one by one, until there would be too
    // many pieces: the last cut is refused and the area kept.
    MetafileClipRects striped = normalisedClipRects({{0, 0, 100000, 10}});
    bool refused = false;
    for (int32_t x = 1; x < 99000 && !refused; x += 2) {
        const size_t before = striped.size();
        refused = !combineClipRects(striped, {{x, 0, x + 1, 10}}, kClipDiff);
        if (refused) {
            EXPECT_EQ(striped.size(), before);
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_LE(striped.size(), kMostClipRects);
}

TEST(MetafileRegions, AFramedRegionShowsItsEdgeOnlyAndAnInvertedOneTurnsItsColours)
{
    // A rectangle (20, 10) - (80, 40), framed 4 wide and 2 high: on the
    // device 8 and 4 pixels at the edges of (40, 20) - (160, 80).
    {
        Target target;
        play(greenDrawing()
                 .record(kRegionFunction, regionOfScans({{20, 10, 80, 40}}))
                 .record(0x0429, {2, 0, 2, 4})
                 .end(),
             target);
        EXPECT_EQ(target.at(40, 50), kGreen);
        EXPECT_EQ(target.at(47, 50), kGreen);
        EXPECT_EQ(target.at(49, 50), kWhite) << "past the frame's width";
        EXPECT_EQ(target.at(100, 20), kGreen);
        EXPECT_EQ(target.at(100, 23), kGreen);
        EXPECT_EQ(target.at(100, 25), kWhite);
        EXPECT_EQ(target.at(159, 50), kGreen);
        EXPECT_EQ(target.at(100, 79), kGreen);
        EXPECT_EQ(target.at(39, 50), kWhite) << "outside the region";
        EXPECT_EQ(target.at(100, 50), kWhite) << "the inside";
    }
    {
        // Black over all, then the region inverted.
        Target target;
        WmfBytes wmf(100, 50);
        wmf.windowExt(100, 50).solidBrush(0).select(0).nullPen().select(1).rectangle(0, 0, 101, 51);
        play(wmf.record(kRegionFunction, regionOfScans({{20, 10, 80, 40}})).record(0x012A, {2}).end(), target);
        EXPECT_EQ(target.at(100, 50), kWhite);
        EXPECT_EQ(target.at(10, 10), kBlack);
        EXPECT_EQ(target.at(170, 50), kBlack);
    }
}

TEST(MetafileShapes, PiesAndChordsAreFilledBetweenTheirArcAndTheirClosingLines)
{
    // The circle of radius 40 about (50, 50), counter-clockwise from east to
    // north: the upper right quarter. On the device the centre is at
    // (100, 100) and the radius 80.
    const auto shape = [](uint16_t function) {
        WmfBytes wmf(100, 100);
        wmf.windowExt(100, 100).solidBrush(kGreenColorRef).select(0);
        return wmf.record(function, {10, 50, 50, 90, 90, 90, 10, 10}).end();
    };
    struct Case {
        const char* what;
        uint16_t function;
        bool nearCentre;
    };
    for (const Case& c : {Case{"pie", 0x081A, true}, Case{"chord", 0x0830, false}}) {
        SCOPED_TRACE(c.what);
        Target target(200, 200);
        play(shape(c.function), target, 200, 200);
        EXPECT_EQ(target.at(150, 50), kGreen) << "inside the arc";
        EXPECT_EQ(target.at(110, 90) == kGreen, c.nearCentre) << "between the chord and the centre";
        EXPECT_EQ(target.at(60, 60), kWhite);
        EXPECT_EQ(target.at(140, 140), kWhite);
        // The arc itself is drawn with the pen, black, at its top.
        bool outlined = false;
        for (int32_t y = 17; y <= 23; ++y) {
            outlined = outlined || target.at(101, y) == kBlack;
        }
        EXPECT_TRUE(outlined);
    }
}

TEST(MetafileBitmaps, ABlockTransferDrawsItsBitmapAtItsSizeOrItsOperationWithoutOne)
{
    // 24 bits a pixel, rows bottom-up: blue, yellow under red, green.
    std::vector<uint8_t> dib = testing_support::bitmapInfoHeader(2, 2, 24, 0, 0);
    for (const uint8_t b : {0xFF, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0}) {
        dib.push_back(b);
    }
    std::vector<uint16_t> params = {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0};
    const std::vector<uint16_t> words = bytesAsWords(dib);
    params.insert(params.end(), words.begin(), words.end());
    {
        Target target(200, 200);
        play(WmfBytes(2, 2).windowExt(2, 2).record(0x0940, params).end(), target, 200, 200);
        EXPECT_EQ(target.at(50, 50), rgb(255, 0, 0));
        EXPECT_EQ(target.at(150, 50), rgb(0, 255, 0));
        EXPECT_EQ(target.at(50, 150), rgb(0, 0, 255));
        EXPECT_EQ(target.at(150, 150), rgb(255, 255, 0));
    }
    {
        // The same of run-length encoded pixels: two blue at the bottom, red
        // and green at the top.
        std::vector<uint8_t> encoded = testing_support::bitmapInfoHeader(2, 2, 8, 1, 4);
        appendFourColours(encoded);
        for (const uint8_t b : {2, 2, 0, 0, 1, 0, 1, 1, 0, 1}) {
            encoded.push_back(b);
        }
        std::vector<uint16_t> runs = {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0};
        const std::vector<uint16_t> encodedWords = bytesAsWords(encoded);
        runs.insert(runs.end(), encodedWords.begin(), encodedWords.end());
        Target target(200, 200);
        play(WmfBytes(2, 2).windowExt(2, 2).record(0x0940, runs).end(), target, 200, 200);
        EXPECT_EQ(target.at(50, 50), rgb(255, 0, 0));
        EXPECT_EQ(target.at(150, 50), rgb(0, 255, 0));
        EXPECT_EQ(target.at(50, 150), rgb(0, 0, 255));
        EXPECT_EQ(target.at(150, 150), rgb(0, 0, 255));
    }
    {
        // Two wide and one high: the top row only, at its size.
        std::vector<uint16_t> row = {0x0020, 0x00CC, 0, 0, 1, 2, 0, 0};
        row.insert(row.end(), words.begin(), words.end());
        Target target(200, 200);
        play(WmfBytes(2, 2).windowExt(2, 2).record(0x0940, row).end(), target, 200, 200);
        EXPECT_EQ(target.at(50, 50), rgb(255, 0, 0));
        EXPECT_EQ(target.at(150, 50), rgb(0, 255, 0));
        EXPECT_EQ(target.at(50, 150), kWhite);
    }
    struct Case {
        const char* what;
        uint32_t rop;
        uint32_t pixel;
    };
    for (const Case& c : {Case{"the brush", 0x00F00021u, kGreen}, Case{"black", 0x00000042u, kBlack}}) {
        SCOPED_TRACE(c.what);
        // Raster operation, source y and x, a reserved word, height, width,
        // destination y and x: the lower right quarter.
        WmfBytes wmf(2, 2);
        wmf.windowExt(2, 2).solidBrush(kGreenColorRef).select(0);
        Target target(200, 200);
        play(wmf.record(0x0940, {uint16_t(c.rop), uint16_t(c.rop >> 16), 0, 0, 0, 1, 1, 1, 1}).end(), target, 200,
             200);
        EXPECT_EQ(target.at(150, 150), c.pixel);
        EXPECT_EQ(target.at(50, 50), kWhite);
        EXPECT_EQ(target.at(150, 50), kWhite);
    }
}

TEST(MetafileBitmaps, RunLengthEncodedPixelsDecodeAndEveryCutRunIsRefused)
{
    // 4 x 2, rows bottom-up. Bottom: blue, blue, yellow as they are (three,
    // padded to a word), then one yellow. Top: one red, a move two right,
    // one green.
    std::vector<uint8_t> info = testing_support::bitmapInfoHeader(4, 2, 8, 1, 4);
    appendFourColours(info);
    const std::vector<uint8_t> runs = {0, 3, 2, 2, 3, 0, 1, 3, 0, 0, 1, 0, 0, 2, 2, 0, 1, 1, 0, 1};
    const uint32_t red = 0x0000FF;
    const uint32_t green = 0x00FF00;
    const uint32_t blue = 0xFF0000;
    const uint32_t yellow = 0x00FFFF;
    MetafileBitmap bitmap;
    ASSERT_TRUE(bitmap.open(info.data(), info.size(), runs.data(), runs.size()));
    const uint32_t bottom[4] = {blue, blue, yellow, yellow};
    uint32_t colour = 0;
    ASSERT_TRUE(bitmap.pixel(0, 0, colour));
    EXPECT_EQ(colour, red);
    EXPECT_FALSE(bitmap.pixel(1, 0, colour)) << "skipped by the move";
    EXPECT_FALSE(bitmap.pixel(2, 0, colour)) << "skipped by the move";
    ASSERT_TRUE(bitmap.pixel(3, 0, colour));
    EXPECT_EQ(colour, green);
    for (int32_t x = 0; x < 4; ++x) {
        ASSERT_TRUE(bitmap.pixel(x, 1, colour)) << x;
        EXPECT_EQ(colour, bottom[x]) << x;
    }
    // Every shorter run is cut: refused, each read from bytes of its own
    // length only.
    for (size_t cut = 0; cut < runs.size(); ++cut) {
        const std::vector<uint8_t> shorter(runs.begin(), runs.begin() + long(cut));
        MetafileBitmap refused;
        EXPECT_FALSE(refused.open(info.data(), info.size(), shorter.data(), shorter.size())) << cut;
        EXPECT_FALSE(refused.pixel(0, 1, colour));
    }
    // Four bits: a run of two alternating indices, then three as they are.
    std::vector<uint8_t> info4 = testing_support::bitmapInfoHeader(7, 1, 4, 2, 4);
    appendFourColours(info4);
    const std::vector<uint8_t> runs4 = {4, 0x12, 0, 3, 0x30, 0x10, 0, 1};
    MetafileBitmap four;
    ASSERT_TRUE(four.open(info4.data(), info4.size(), runs4.data(), runs4.size()));
    const uint32_t row[7] = {green, blue, green, blue, yellow, red, green};
    for (int32_t x = 0; x < 7; ++x) {
        ASSERT_TRUE(four.pixel(x, 0, colour)) << x;
        EXPECT_EQ(colour, row[x]) << x;
    }
    struct Damaged {
        const char* what;
        std::vector<uint8_t> info;
        std::vector<uint8_t> runs;
    };
    std::vector<uint8_t> topDown = info;
    putRecordU32(topDown, 8, uint32_t(-2));
    std::vector<uint8_t> huge = info;
    putRecordU32(huge, 4, 1u << 13);
    putRecordU32(huge, 8, 1u << 12);
    std::vector<uint8_t> wrongDepth = info;
    wrongDepth[14] = 4;
    const Damaged damaged[] = {
        {"pixels as they are past the bytes", info, {0, 200, 1, 2, 0, 1}},
        {"a move without its two bytes", info, {0, 2, 1}},
        {"rows top-down", topDown, runs},
        {"more pixels than runs may stand for", huge, runs},
        {"eight-bit runs of a four-bit bitmap", wrongDepth, runs},
    };
    for (const Damaged& d : damaged) {
        MetafileBitmap refused;
        EXPECT_FALSE(refused.open(d.info.data(), d.info.size(), d.runs.data(), d.runs.size())) << d.what;
    }
    // The table must lie within the header's bytes.
    EXPECT_EQ(metafileBitmapInfoBytes(info.data(), info.size() - 1), 0u);
    EXPECT_EQ(metafileBitmapInfoBytes(info.data(), info.size()), info.size());
}

TEST(MetafileBitmaps, MaskedPixelsTakeEachChannelFromItsMask)
{
    struct Case {
        const char* what;
        uint16_t depth;
        uint32_t compression;
        std::vector<uint32_t> masks;
        std::vector<uint8_t> bits;
        uint32_t first;
        uint32_t second;
    };
    const Case cases[] = {
        {"16 bits, five, six and five", 16, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}, 0x0000FF, 0x00FF00},
        {"16 bits, five each", 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}, 0x0000FF, 0xFF0000},
        {"32 bits", 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF}, {0, 0xFF, 0, 0, 0x80, 0, 0, 0}, 0x00FF00, 0x800000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> info = testing_support::bitmapInfoHeader(2, 1, c.depth, c.compression, 0);
        for (const uint32_t m : c.masks) {
            appendRecordU32(info, m);
        }
        std::vector<uint8_t> bits = c.bits;
        bits.resize(c.depth == 16 ? 4 : 8, 0);
        MetafileBitmap bitmap;
        ASSERT_TRUE(bitmap.open(info.data(), info.size(), bits.data(), bits.size()));
        uint32_t colour = 0;
        ASSERT_TRUE(bitmap.pixel(0, 0, colour));
        EXPECT_EQ(colour, c.first);
        ASSERT_TRUE(bitmap.pixel(1, 0, colour));
        EXPECT_EQ(colour, c.second);
    }
    // Masks that do not fit the bytes: no bitmap.
    std::vector<uint8_t> cut = testing_support::bitmapInfoHeader(2, 1, 16, 3, 0);
    appendRecordU32(cut, 0xF800);
    EXPECT_EQ(metafileBitmapInfoBytes(cut.data(), cut.size()), 0u);
}

namespace {

// An enhanced metafile of 100 x 50 pixels of its reference device, with the
// records given (type, then values) and an end record.
std::vector<uint8_t> enhancedRecords(const std::vector<std::vector<int32_t>>& records)
{
    std::vector<uint8_t> bytes = testing_support::metafileHeader(100, 50);
    for (const auto& r : records) {
        appendRecordU32(bytes, uint32_t(r[0]));
        appendRecordU32(bytes, uint32_t(8 + 4 * (r.size() - 1)));
        for (size_t i = 1; i < r.size(); ++i) {
            appendRecordU32(bytes, uint32_t(r[i]));
        }
    }
    for (const uint32_t v : {14u, 20u, 0u, 0u, 16u}) {
        appendRecordU32(bytes, v);
    }
    return bytes;
}

} // namespace

TEST(MetafileRecords, DamagedRecordsDrawNothingOfThemselvesAndTheRestPlays)
{
    // A green brush selected, then the record, then a rectangle over all.
    const std::vector<int32_t> brush = {39, 1, 0, int32_t(kGreenColorRef), 0};
    const std::vector<int32_t> select = {37, 1};
    const std::vector<int32_t> all = {43, 0, 0, 101, 51};
    // A region header of one rectangle, the left half.
    const std::vector<int32_t> region = {32, 1, 1, 16, 0, 0, 50, 50, 0, 0, 50, 50};
    const auto withRegion = [&](std::vector<int32_t> head, int32_t dataBytes) {
        head.push_back(dataBytes);
        return head;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> records;
        bool rightHalfPainted;
    };
    std::vector<int32_t> clipOk = withRegion({75}, 48);
    clipOk.push_back(5);
    clipOk.insert(clipOk.end(), region.begin(), region.end());
    std::vector<int32_t> clipTooLong = withRegion({75}, 52);
    clipTooLong.push_back(5);
    clipTooLong.insert(clipTooLong.end(), region.begin(), region.end());
    std::vector<int32_t> clipTooMany = clipOk;
    clipTooMany[5] = 9; // nine rectangles in the data of one
    std::vector<int32_t> frameTooMany = {72, 0, 0, -1, -1, 48, 1, 1, 1};
    frameTooMany.insert(frameTooMany.end(), region.begin(), region.end());
    frameTooMany[11] = 2;
    const Case cases[] = {
        {"a sound clip region", {clipOk}, false},
        {"a clip region longer than its record", {clipTooLong}, true},
        {"a clip region of more rectangles than it holds", {clipTooMany}, true},
        {"a clip of an unknown mode", {[&] { auto r = clipOk; r[2] = 0; return r; }()}, true},
        {"an exclusion cut short", {{29, 50, 0, 100}}, true},
        {"a restore of more than was saved", {{33}, {34, -3}}, true},
        {"a restore forward keeps the clip", {{33}, {30, 0, 0, 50, 50}, {34, 1}}, false},
        {"a frame of more rectangles than it holds", {frameTooMany}, true},
        {"a pie cut short", {{47, 0, 0, 100, 50, 100, 25, 50}}, true},
        {"a block transfer whose header lies past it",
         {{76, 0, 0, -1, -1, 0, 0, 10, 10, 0xCC0020, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500, 40, 540, 4}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnhMetaFile metafile;
        std::vector<std::vector<int32_t>> records = {brush, select};
        records.insert(records.end(), c.records.begin(), c.records.end());
        records.push_back(all);
        ASSERT_TRUE(metafile.assign(enhancedRecords(records)));
        Target target;
        metafile.playInto(target.device(), Location2(0, 0), Location2(200, 100));
        EXPECT_EQ(target.at(50, 50), kGreen);
        EXPECT_EQ(target.at(150, 50) == kGreen, c.rightHalfPainted);
    }
}

TEST(MetafileRecords, CutRecordsDrawNothingOfThemselves)
{
    const std::vector<int32_t> brush = {39, 1, 0, int32_t(kGreenColorRef), 0};
    const std::vector<int32_t> select = {37, 1};
    struct Case {
        const char* what;
        std::vector<int32_t> record;
    };
    // Each would draw over the right half were its missing values read from
    // the record after it.
    const Case cases[] = {
        {"a pie without its end's y", {47, 50, 0, 100, 50, 100, 25, 50}},
        {"a chord without its end", {46, 50, 0, 100, 50, 100, 25}},
        {"a stretched bitmap without its sizes", {81, 0, 0, -1, -1, 50, 0, 0, 0, 2, 2, 80, 40, 120, 16}},
        {"a block transfer without its bitmap's place", {76, 0, 0, -1, -1, 50, 0, 50, 50, 0xF00021}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnhMetaFile metafile;
        ASSERT_TRUE(metafile.assign(enhancedRecords({brush, select, c.record})));
        Target target;
        metafile.playInto(target.device(), Location2(0, 0), Location2(200, 100));
        EXPECT_TRUE(target.painted().empty()) << target.painted().size();
    }
}

TEST(MetafileClip, AClipOfSeveralRectanglesHoldsNothingBetweenThem)
{
    // Three squares apart, in pixels of the reference device: the area
    // between their corners stays outside the clip.
    const std::vector<int32_t> brush = {39, 1, 0, int32_t(kGreenColorRef), 0};
    const std::vector<int32_t> select = {37, 1};
    std::vector<int32_t> clip = {75, 32 + 48, 5, 32, 1, 3, 48, 0, 0, 90, 50};
    for (const int32_t v : {0, 0, 10, 10, 80, 0, 90, 10, 0, 40, 10, 50}) {
        clip.push_back(v);
    }
    EnhMetaFile metafile;
    ASSERT_TRUE(metafile.assign(enhancedRecords({brush, select, clip, {43, 0, 0, 101, 51}})));
    Target target;
    metafile.playInto(target.device(), Location2(0, 0), Location2(200, 100));
    EXPECT_EQ(target.at(10, 10), kGreen);
    EXPECT_EQ(target.at(170, 10), kGreen);
    EXPECT_EQ(target.at(10, 90), kGreen);
    EXPECT_EQ(target.at(30, 20), kWhite);
    EXPECT_EQ(target.at(100, 50), kWhite);
}
