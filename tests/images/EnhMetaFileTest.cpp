// Vector pictures: placeable Windows metafiles converted to enhanced ones
// (their extents scaled up to the whole 16-bit range, the object table's
// slots kept), the file's ending in any letter case choosing the reader,
// damaged records refused, the stored form read back and refused when
// damaged, and the records played onto a device in the rectangle asked for.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MetafileBytes.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/baseIOStream.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "images/EnhMetaFile.h"
#include "images/MetaFileBox.h"

using namespace draw_test;
using testing_support::WmfBytes;

namespace {

std::string metafileFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path path = testing_support::makeTempFolder("metafiles") / name;
    testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
    return path.string();
}

void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
}

constexpr uint32_t kBlueRef = 0x00FF0000u;  // COLORREF blue
constexpr uint32_t kGreenRef = 0x0000FF00u; // COLORREF green

} // namespace

TEST(PlaceableWmf, ItsExtentsAreScaledUpToTheWholeSixteenBitRange)
{
    struct Case {
        int16_t right, bottom;
        int32_t frameWidth, frameHeight;
    };
    // k = 65535 div the longer extent, f = max(2 k, 1).
    for (const Case& c : {Case{1000, 500, 130000, 65000}, Case{300, 200, 130800, 87200},
                          Case{32767, 10, 131068, 40}, Case{1, 1, 131070, 131070}}) {
        SCOPED_TRACE(c.right);
        const auto metafile = convertPlaceableWmf(WmfBytes(c.right, c.bottom).end());
        ASSERT_NE(metafile, nullptr);
        EXPECT_EQ(metafile->getFrameWidth(), c.frameWidth);
        EXPECT_EQ(metafile->getFrameHeight(), c.frameHeight);
        // On a device of 96 pixels to the inch.
        EXPECT_EQ(metafile->getWidth(), int32_t(std::lround(c.frameWidth * 3780.0 / 100000.0)));
        // A metafile box takes the same size from the bytes.
        MetaFileBox box;
        box.setMetafileBytes(metafile->getBytes());
        EXPECT_EQ(box.getPictureWidth(), metafile->getWidth());
        EXPECT_EQ(box.getPictureHeight(), metafile->getHeight());
    }
    // No drawing without both extents, nor without a header or the key.
    EXPECT_EQ(convertPlaceableWmf(WmfBytes(0, 500).end()), nullptr);
    EXPECT_EQ(convertPlaceableWmf(WmfBytes(1000, 0).end()), nullptr);
    EXPECT_EQ(convertPlaceableWmf(WmfBytes(-5, 500).end()), nullptr);
    EXPECT_EQ(convertPlaceableWmf(WmfBytes(1000, 500, 0x12345678u).end()), nullptr);
    const std::vector<uint8_t> whole = WmfBytes(1000, 500).end();
    EXPECT_EQ(convertPlaceableWmf(std::vector<uint8_t>(whole.begin(), whole.begin() + 22)), nullptr);
    // A record that runs past the end of the file.
    std::vector<uint8_t> cut = WmfBytes(1000, 500).rectangle(0, 0, 10, 10).end();
    cut.resize(cut.size() - 8);
    EXPECT_EQ(convertPlaceableWmf(cut), nullptr);
}

TEST(PlaceableWmf, TheEndingInAnyLetterCaseChoosesTheReader)
{
    const std::vector<uint8_t> wmf = WmfBytes(1000, 500).end();
    for (const char* name : {"drawing.wmf", "DRAWING.WMF", "Drawing.Wmf"}) {
        const auto metafile = loadMetafile(metafileFile(name, wmf));
        ASSERT_NE(metafile, nullptr) << name;
        EXPECT_EQ(metafile->getFrameWidth(), 130000) << name;
    }
    // The same bytes under another ending are read as an enhanced
    // metafile, which they are not; the converted bytes are one.
    EXPECT_EQ(loadMetafile(metafileFile("drawing.emf", wmf)), nullptr);
    const auto converted = convertPlaceableWmf(wmf);
    ASSERT_NE(converted, nullptr);
    const auto emf = loadMetafile(metafileFile("converted.EMF", converted->getBytes()));
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(emf->getBytes(), converted->getBytes());
    EXPECT_EQ(loadMetafile((testing_support::makeTempFolder("metafiles") / "missing.wmf").string()), nullptr);
}

TEST(EnhMetaFile, RecordsThatAreNotSoundAreRefusedAndTheStoredFormReadsBack)
{
    const auto converted = convertPlaceableWmf(WmfBytes(100, 50).rectangle(1, 2, 30, 40).end());
    ASSERT_NE(converted, nullptr);
    const std::vector<uint8_t> good = converted->getBytes();
    // The header's size is 88; the window origin record follows it.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    for (const Case& c : {Case{"a record past the end", 92, 0x10000u}, Case{"a size not of whole words", 92, 14},
                          Case{"a record of no size", 92, 0}, Case{"no header record", 0, 2},
                          Case{"no signature", 40, 0x12345678u}}) {
        std::vector<uint8_t> bad = good;
        putU32(bad, c.at, c.value);
        EnhMetaFile metafile;
        ASSERT_TRUE(metafile.assign(good));
        EXPECT_FALSE(metafile.assign(bad)) << c.what;
        EXPECT_EQ(metafile.getBytes(), good) << c.what << ": the metafile stays as it was";
    }
    // Without its end record.
    EnhMetaFile unended;
    EXPECT_FALSE(unended.assign(std::vector<uint8_t>(good.begin(), good.end() - 20)));
    EXPECT_FALSE(unended.isOk());

    // Stored: the count and the bytes; read back the same.
    memoryBufferIOStream out;
    converted->write(out);
    out.writeInt32(0x12345678);
    memoryBufferIOStream in(out.bytes());
    EnhMetaFile back;
    back.read(in);
    EXPECT_EQ(back.getBytes(), good);
    EXPECT_EQ(in.readInt32(), 0x12345678);
    // A count of 0 leaves the metafile as it was.
    memoryBufferIOStream none;
    none.writeInt32(0);
    memoryBufferIOStream noneIn(none.bytes());
    back.read(noneIn);
    EXPECT_EQ(back.getBytes(), good);
    // Damaged bytes: refused, the metafile empty, the stream past them.
    std::vector<uint8_t> bad = good;
    putU32(bad, 92, 0x10000u);
    memoryBufferIOStream damaged;
    damaged.writeInt32(int32_t(bad.size()));
    damaged.writeBytes(bad.data(), bad.size());
    damaged.writeInt32(0x12345678);
    memoryBufferIOStream damagedIn(damaged.bytes());
    try {
        back.read(damagedIn);
        ADD_FAILURE() << "a damaged metafile was read";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
    }
    EXPECT_FALSE(back.isOk());
    EXPECT_EQ(damagedIn.readInt32(), 0x12345678);
    // A count beyond the stream.
    memoryBufferIOStream longer;
    longer.writeInt32(1000);
    memoryBufferIOStream longerIn(longer.bytes());
    EXPECT_THROW(back.read(longerIn), baseIOStream::exception);
}

TEST(EnhMetaFile, PlayedIntoARectangleItDrawsItsShapesThereWithItsOwnObjects)
{
    // A 100 x 50 window: a green rectangle over its right half, without
    // outline. The pen takes slot 0, the blue brush slot 1; the pen let go,
    // the green brush takes slot 0 again, so selecting 0 chooses green.
    const std::vector<uint8_t> wmf = WmfBytes(100, 50)
                                         .windowExt(100, 50)
                                         .nullPen()
                                         .solidBrush(kBlueRef)
                                         .select(0)
                                         .select(1)
                                         .rectangle(0, 0, 50, 50)
                                         .remove(0)
                                         .solidBrush(kGreenRef)
                                         .select(0)
                                         .rectangle(50, 0, 100, 50)
                                         .end();
    const auto metafile = convertPlaceableWmf(wmf);
    ASSERT_NE(metafile, nullptr);
    const int brushes = host::liveObjectCount(host::ObjectKind::Brush);
    const int pens = host::liveObjectCount(host::ObjectKind::Pen);
    Target target(200, 120);
    metafile->playInto(target.device(), Location2(0, 0), Location2(200, 100));
    EXPECT_EQ(target.at(50, 50), rgb(0, 0, 255)) << "the left half blue";
    EXPECT_EQ(target.at(150, 50), rgb(0, 255, 0)) << "the right half green";
    EXPECT_EQ(target.at(150, 99), rgb(0, 255, 0));
    EXPECT_EQ(target.at(150, 105), kWhite) << "below the rectangle";
    // Into a smaller rectangle further on: scaled and moved with it.
    Target other(200, 120);
    metafile->playInto(other.device(), Location2(100, 60), Location2(100, 50));
    EXPECT_EQ(other.at(120, 80), rgb(0, 0, 255));
    EXPECT_EQ(other.at(180, 80), rgb(0, 255, 0));
    EXPECT_EQ(other.at(90, 80), kWhite);
    EXPECT_EQ(other.at(120, 50), kWhite);
    // No size, nothing.
    Target none(200, 120);
    metafile->playInto(none.device(), Location2(0, 0), Location2(0, 50));
    EXPECT_TRUE(none.painted().empty());
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Brush), brushes) << "the played objects are deleted";
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Pen), pens);
}

// A metafile file becomes a metafile box of the metafile's size; a box the
// view shows upright plays its metafile as vectors into its rectangle, a
// turned one draws a picture rendered from it, made again only when the
// turn or the size changes; a file with no metafile is reported and makes
// no box.
TEST(MetaFileBoxFile, AMetafileFileBecomesABoxThatPlaysItsMetafileWhenUpright)
{
    testing_support::ensureGui();
    const std::vector<uint8_t> wmf =
        WmfBytes(100, 50).windowExt(100, 50).nullPen().solidBrush(kBlueRef).select(0).select(1).rectangle(0, 0, 100, 50).end();
    const std::string path = metafileFile("blue.WMF", wmf);
    std::unique_ptr<ImageBox> made(createPictureBoxFromFile(path));
    auto* box = dynamic_cast<MetaFileBox*>(made.get());
    ASSERT_NE(box, nullptr);
    const auto converted = convertPlaceableWmf(wmf);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(box->getContentSize(), (std::pair<int32_t, int32_t>(converted->getWidth(), converted->getHeight())));
    EXPECT_EQ(box->getTypeNameStringId(), 6127);

    // Upright, 120 across and 60 along, about the middle of the scene.
    for (const bool turned : {false, true}) {
        Scene scene(200, 120);
        const devTrans transform(200, 120, 200, 120);
        scene.view.setTransform(transform);
        scene.context.setTransform(transform);
        const Location2 start = turned ? Location2(70, 60) : Location2(100, 90);
        const Location2 end = turned ? Location2(130, 60) : Location2(100, 30);
        box->setAxis(pvector(scene.context.deviceToPlan(start), scene.context.deviceToPlan(end)));
        box->setWidth(scene.context.toPlanLength(120));
        box->drawObject(scene.context);
        if (turned) {
            // A quarter turn: 60 across and 120 down the screen.
            EXPECT_EQ(box->getRenderCount(), 1);
            EXPECT_EQ(scene.target.at(100, 60), rgb(0, 0, 255));
            EXPECT_EQ(scene.target.at(75, 5), rgb(0, 0, 255));
            EXPECT_EQ(scene.target.at(125, 115), rgb(0, 0, 255));
            EXPECT_NE(scene.target.at(65, 60), rgb(0, 0, 255)) << "left of the turned box";
            EXPECT_NE(scene.target.at(135, 60), rgb(0, 0, 255)) << "right of the turned box";
            box->drawObject(scene.context);
            EXPECT_EQ(box->getRenderCount(), 1) << "the same turn and size reuse the picture";
            box->setAxis(pvector(scene.context.deviceToPlan(Location2(80, 80)), scene.context.deviceToPlan(Location2(120, 40))));
            box->drawObject(scene.context);
            EXPECT_EQ(box->getRenderCount(), 2) << "a new turn renders again";
        } else {
            EXPECT_EQ(box->getRenderCount(), 0) << "an upright box plays the vectors";
            EXPECT_EQ(scene.target.at(100, 60), rgb(0, 0, 255));
            EXPECT_EQ(scene.target.at(45, 35), rgb(0, 0, 255));
            EXPECT_EQ(scene.target.at(155, 85), rgb(0, 0, 255));
            EXPECT_NE(scene.target.at(100, 95), rgb(0, 0, 255)) << "below the box";
            EXPECT_NE(scene.target.at(165, 60), rgb(0, 0, 255)) << "right of the box";
        }
    }

    testing_support::ReportWatch watch;
    EXPECT_EQ(createPictureBoxFromFile(metafileFile("broken.emf", {1, 2, 3, 4})), nullptr);
    EXPECT_EQ(watch.countCode(MetaFileBox::kUnreadableMetafileMessage), 1);
    EXPECT_EQ(createPictureBoxFromFile(metafileFile("notes.txt", {1, 2, 3, 4})), nullptr);
    EXPECT_EQ(watch.countCode(MetaFileBox::kUnreadableMetafileMessage), 1) << "no metafile was asked for";
}

// An arc of a placeable Windows metafile runs counter-clockwise from the
// direction of its start point to that of its end point: from east to west
// over the top of its circle.
TEST(PlaceableWmf, AnArcIsDrawnCounterClockwiseFromItsStartToItsEnd)
{
    // Parameters in the file's order: end (y, x), start (y, x), then the
    // box bottom, right, top, left.
    const auto arcFrom = [](int16_t startX, int16_t endX) {
        return WmfBytes(100, 100)
            .windowExt(100, 100)
            .record(0x0817, {50, uint16_t(endX), 50, uint16_t(startX), 100, 100, 0, 0})
            .end();
    };
    struct Case {
        int16_t startX;
        int16_t endX;
        bool top;
    };
    for (const Case& c : {Case{100, 0, true}, Case{0, 100, false}}) {
        const auto metafile = convertPlaceableWmf(arcFrom(c.startX, c.endX));
        ASSERT_NE(metafile, nullptr);
        Target target(200, 200);
        metafile->playInto(target.device(), Location2(0, 0), Location2(200, 200));
        const auto painted = target.painted();
        const auto inRows = [&](int32_t from, int32_t to) {
            int n = 0;
            for (const auto& [x, y] : painted) {
                n += y >= from && y < to ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(inRows(0, 10) > 0, c.top) << c.startX;
        EXPECT_EQ(inRows(190, 200) > 0, !c.top) << c.startX;
        EXPECT_EQ(target.at(100, 100), kWhite) << "no fill inside";
    }
}

namespace {

// Two 8-bit characters a 16-bit word, the first in the low byte.
std::vector<uint16_t> packedText(const std::string& text)
{
    std::vector<uint16_t> words;
    for (size_t i = 0; i < text.size(); i += 2) {
        const uint8_t low = uint8_t(text[i]);
        const uint8_t high = i + 1 < text.size() ? uint8_t(text[i + 1]) : 0;
        words.push_back(uint16_t(low | (high << 8)));
    }
    return words;
}

// A 16-bit logical font of the height (negative: the characters' own
// height), normal weight, face "Sans".
std::vector<uint16_t> logicalFont(int16_t height)
{
    std::vector<uint16_t> font = {uint16_t(height), 0, 0, 0, 400, 0, 0, 0, 0};
    const std::vector<uint16_t> face = packedText("Sans");
    font.insert(font.end(), face.begin(), face.end());
    font.resize(9 + 16, 0);
    return font;
}

int paintedIn(const Target& target, uint32_t pixel, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int n = 0;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            n += target.at(x, y) == pixel ? 1 : 0;
        }
    }
    return n;
}

} // namespace

// Texts of a placeable Windows metafile are drawn in their font and colour
// from their reference point, scaled with the drawing.
TEST(PlaceableWmf, TextsAreDrawnInTheirFontAndColourAtTheirPoint)
{
    const uint32_t red = rgb(255, 0, 0);
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        WmfBytes wmf(100, 50);
        wmf.windowExt(100, 50).record(0x02FB, logicalFont(-20)).select(0).record(0x0209, {0x00FF, 0x0000});
        std::vector<uint16_t> params;
        const std::vector<uint16_t> text = packedText("HH");
        if (extended) {
            // Y, X, count, options (clipped), the rectangle, the characters.
            params = {50 / 5, 10, 2, 0x0004, 0, 0, 100, 50};
            params.insert(params.end(), text.begin(), text.end());
            wmf.record(0x0A32, params);
        } else {
            params = {2};
            params.insert(params.end(), text.begin(), text.end());
            params.push_back(10); // y
            params.push_back(10); // x
            wmf.record(0x0521, params);
        }
        const auto metafile = convertPlaceableWmf(wmf.end());
        ASSERT_NE(metafile, nullptr);
        Target target(200, 100);
        metafile->playInto(target.device(), Location2(0, 0), Location2(200, 100));
        // From (20, 20) on the device, 40 pixels high: red ink there only.
        EXPECT_GT(paintedIn(target, red, 20, 20, 120, 62), 40);
        EXPECT_EQ(paintedIn(target, red, 0, 0, 200, 18), 0);
        EXPECT_EQ(paintedIn(target, red, 0, 0, 18, 100), 0);
        EXPECT_EQ(paintedIn(target, red, 140, 0, 200, 100), 0);
    }
    // A count beyond the record: no metafile.
    WmfBytes cut(100, 50);
    cut.windowExt(100, 50).record(0x0521, {40, 0x4848, 10, 10});
    EXPECT_EQ(convertPlaceableWmf(cut.end()), nullptr);
}

// A text record whose characters lie outside it is passed over.
TEST(EnhMetaFile, ATextRecordWhoseCharactersLieOutsideItDrawsNothing)
{
    WmfBytes wmf(100, 50);
    wmf.windowExt(100, 50).record(0x02FB, logicalFont(-20)).select(0);
    std::vector<uint16_t> params = {2};
    const std::vector<uint16_t> text = packedText("HH");
    params.insert(params.end(), text.begin(), text.end());
    params.push_back(10);
    params.push_back(10);
    wmf.record(0x0521, params);
    const auto converted = convertPlaceableWmf(wmf.end());
    ASSERT_NE(converted, nullptr);
    std::vector<uint8_t> bytes = converted->getBytes();
    // Find the text record (type 84) and move its characters' offset, then
    // its count, beyond it.
    size_t at = 0;
    while (at + 8 <= bytes.size() && (bytes[at] | bytes[at + 1] << 8) != 84) {
        at += size_t(bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | bytes[at + 7] << 24);
    }
    ASSERT_LT(at + 8, bytes.size());
    for (const size_t field : {size_t(48), size_t(44)}) {
        std::vector<uint8_t> damaged = bytes;
        putU32(damaged, at + field, 0x7FFFFFF0u);
        EnhMetaFile metafile;
        ASSERT_TRUE(metafile.assign(damaged)) << field;
        Target target(200, 100);
        metafile.playInto(target.device(), Location2(0, 0), Location2(200, 100));
        EXPECT_TRUE(target.painted().empty()) << field;
    }
}

namespace {

// A bitmap header of the size and depth, with the colour count.
std::vector<uint8_t> dibHeader(int32_t width, int32_t height, uint16_t depth, uint32_t colours)
{
    return testing_support::bitmapInfoHeader(width, height, depth, 0, colours);
}

// Bytes as the 16-bit words of a record (an odd count padded with a zero).
std::vector<uint16_t> asWords(const std::vector<uint8_t>& bytes)
{
    std::vector<uint16_t> words;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        words.push_back(uint16_t(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)));
    }
    return words;
}

} // namespace

// Bitmaps of a placeable Windows metafile are drawn stretched over their
// destination: a 2 x 2 picture of four colours (red and green on top) over
// the whole 100 x 50 window.
TEST(PlaceableWmf, BitmapsAreDrawnStretchedOverTheirDestination)
{
    // 24 bits a pixel, rows bottom-up, blue, green, red, padded to 4 bytes.
    std::vector<uint8_t> trueColour = dibHeader(2, 2, 24, 0);
    for (const uint8_t b : {0xFF, 0, 0, 0, 0xFF, 0xFF, 0, 0, /* blue, yellow */ 0, 0, 0xFF, 0, 0xFF, 0, 0, 0}) {
        trueColour.push_back(b);
    }
    // 8 bits a pixel with a table of four colours, rows top-down.
    std::vector<uint8_t> indexed = dibHeader(2, -2, 8, 4);
    for (const uint8_t b : {0, 0, 0xFF, 0, /* red */ 0, 0xFF, 0, 0, /* green */ 0xFF, 0, 0, 0, /* blue */ 0, 0xFF,
                            0xFF, 0 /* yellow */}) {
        indexed.push_back(b);
    }
    for (const uint8_t b : {0, 1, 0, 0, 2, 3, 0, 0}) {
        indexed.push_back(b);
    }
    struct Case {
        const char* what;
        uint16_t function;
        std::vector<uint8_t> dib;
    };
    const Case cases[] = {{"a stretched bitmap of 24 bits", 0x0F43, trueColour},
                          {"a blit of 8 bits with its colours", 0x0B41, indexed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Raster operation, [colour use,] source height, width, y, x,
        // destination height, width, y, x.
        std::vector<uint16_t> params = {0x0020, 0x00CC};
        if (c.function == 0x0F43) {
            params.push_back(0);
        }
        for (const uint16_t v : {2, 2, 0, 0, 50, 100, 0, 0}) {
            params.push_back(v);
        }
        const std::vector<uint16_t> dib = asWords(c.dib);
        params.insert(params.end(), dib.begin(), dib.end());
        const auto metafile = convertPlaceableWmf(WmfBytes(100, 50).windowExt(100, 50).record(c.function, params).end());
        ASSERT_NE(metafile, nullptr);
        Target target(200, 120);
        metafile->playInto(target.device(), Location2(0, 0), Location2(200, 100));
        EXPECT_EQ(target.at(50, 25), rgb(255, 0, 0));
        EXPECT_EQ(target.at(150, 25), rgb(0, 255, 0));
        EXPECT_EQ(target.at(50, 75), rgb(0, 0, 255));
        EXPECT_EQ(target.at(150, 75), rgb(255, 255, 0));
        EXPECT_EQ(target.at(100, 110), kWhite) << "below the destination";
    }
    // A header claiming more rows than the bits hold draws nothing of them.
    std::vector<uint8_t> claiming = trueColour;
    putU32(claiming, 8, 4000);
    std::vector<uint16_t> params = {0x0020, 0x00CC, 0, 2, 2, 0, 0, 50, 100, 0, 0};
    const std::vector<uint16_t> dib = asWords(claiming);
    params.insert(params.end(), dib.begin(), dib.end());
    const auto damaged = convertPlaceableWmf(WmfBytes(100, 50).windowExt(100, 50).record(0x0F43, params).end());
    ASSERT_NE(damaged, nullptr);
    Target target(200, 120);
    damaged->playInto(target.device(), Location2(0, 0), Location2(200, 100));
    EXPECT_TRUE(target.painted().empty()) << target.painted().size();
}

// Regions of a placeable Windows metafile are filled with the brush named,
// or painted with the one selected: two steps, the top left quarter row and
// the bottom right one.
TEST(PlaceableWmf, RegionsAreFilledWithTheirBrushScanByScan)
{
    // Chain, kind, count, size, two scans, widest, bounds; then each scan:
    // two x values, top, bottom, left, right, two again.
    const std::vector<uint16_t> region = {0, 6, 0, 0, 0, 2, 2, 0, 0, 100, 50, 2, 0, 25, 0, 50, 2, 2, 25, 50, 50, 100, 2};
    for (const bool fill : {true, false}) {
        SCOPED_TRACE(fill);
        WmfBytes wmf(100, 50);
        wmf.windowExt(100, 50).solidBrush(kGreenRef).record(0x06FF, region);
        if (fill) {
            wmf.record(0x0228, {1, 0});
        } else {
            wmf.select(0).record(0x012B, {1});
        }
        const auto metafile = convertPlaceableWmf(wmf.end());
        ASSERT_NE(metafile, nullptr);
        Target target(200, 120);
        metafile->playInto(target.device(), Location2(0, 0), Location2(200, 100));
        EXPECT_EQ(target.at(50, 25), rgb(0, 255, 0));
        EXPECT_EQ(target.at(150, 75), rgb(0, 255, 0));
        EXPECT_EQ(target.at(150, 25), kWhite);
        EXPECT_EQ(target.at(50, 75), kWhite);
    }
    // A scan running past the record: no metafile.
    std::vector<uint16_t> cut(region.begin(), region.begin() + 14);
    cut[11] = 40;
    EXPECT_EQ(convertPlaceableWmf(WmfBytes(100, 50).windowExt(100, 50).record(0x06FF, cut).end()), nullptr);
}
