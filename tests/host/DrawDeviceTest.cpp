// The drawing device: GDI's pixel rules on our own buffer.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "host/DrawDevice.h"

using namespace host;

namespace {

// Draws small shapes on an in-memory bitmap and compares the pixels with the rules expected of
// GDI. Most tests build a Surface, which joins a white bitmap to a device, draw through the device
// and read the bitmap directly or as the set of pixels that are no longer white. Pens, brushes and
// fonts are made by the test, selected into the device and put back before they are deleted;
// Selected does this for a scope. Colours passed to the device hold red in the low byte, while
// stored pixels hold it in the high one, so expected values look reversed.
constexpr uint32_t kWhite = 0x00FFFFFF;

// The bitmap and the device drawing on it, kept together so a test can draw through one and look
// at the other.
struct Surface {
    explicit Surface(int32_t w = 64, int32_t h = 48)
        : bitmap(std::make_shared<Bitmap>(w, h)), device(bitmap)
    {
        // White marks what is untouched, so anything drawn in white is missing from painted().
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kWhite);
    }
    // Rows lie one after another from the top: (3, 4) on a width of 64 is index 259. There is no
    // range check, so the point must lie inside the bitmap.
    uint32_t at(int32_t x, int32_t y) const { return bitmap->pixels[size_t(y) * size_t(bitmap->width) + size_t(x)]; }
    std::set<std::pair<int, int>> painted() const
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < bitmap->height; ++y) {
            for (int x = 0; x < bitmap->width; ++x) {
                if (at(x, y) != kWhite) {
                    out.emplace(x, y);
                }
            }
        }
        return out;
    }
    // Must stay declared before device: members are initialised in this order, and device is built
    // from the bitmap.
    std::shared_ptr<Bitmap> bitmap;
    Device device;
};

// Selects a made object for a scope and deletes it afterwards.
class Selected {
public:
    // select hands back the object it replaces, which is kept for the destructor. The device must
    // outlive this object, so tests declare the Surface first.
    Selected(Device& device, DeviceObject* object) : mDevice(device), mObject(object), mPrevious(device.select(object)) {}
    ~Selected()
    {
        // The earlier object goes back first, so that the made one is no longer in use by the
        // device when it is deleted.
        mDevice.select(mPrevious);
        deleteObject(mObject);
    }
    // A copy would restore and delete the same object a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    Device& mDevice;
    DeviceObject* mObject;
    DeviceObject* mPrevious;
};

} // namespace

// The same colour is followed through both forms: red 0x12 is the low byte of 0x00563412 and the
// high byte of the pixel 0x00123456. A point outside the bitmap reads as -1.
TEST(DrawDevice, ColoursConvertBetweenTheInterfaceAndThePixels)
{
    EXPECT_EQ(makeDeviceColor(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(deviceColorToPixel(0x00563412u), 0x00123456u);
    EXPECT_EQ(pixelToDeviceColor(0x00123456u), 0x00563412u);
    Surface s;
    s.device.setPixel(3, 4, makeDeviceColor(0x12, 0x34, 0x56));
    EXPECT_EQ(s.at(3, 4), 0x00123456u);
    EXPECT_EQ(s.device.getPixel(3, 4), int64_t(0x00563412));
    EXPECT_EQ(s.device.getPixel(-1, 4), -1);
}

TEST(DrawDevice, CosmeticLinesLeaveTheEndPixelOutAndMoveTheCurrentPosition)
{
    Surface s;
    s.device.moveTo(2, 2);
    s.device.lineTo(7, 2);
    s.device.lineTo(7, 5);
    EXPECT_EQ(s.device.currentPosition().x, 7);
    EXPECT_EQ(s.device.currentPosition().y, 5);
    // The first line gives x 2 to 6 on row 2, the second y 2 to 4 in column 7. The corner (7, 2)
    // is drawn as the start of the second line, and (7, 5) stays white.
    std::set<std::pair<int, int>> expected;
    for (int x = 2; x < 7; ++x) {
        expected.emplace(x, 2);
    }
    for (int y = 2; y < 5; ++y) {
        expected.emplace(7, y);
    }
    EXPECT_EQ(s.painted(), expected);
}

TEST(DrawDevice, TheNullPenDrawsNothing)
{
    Surface s;
    s.device.select(getStockObject(StockObject::NullPen));
    s.device.moveTo(0, 0);
    s.device.lineTo(40, 30);
    // A polygon has an outline and an inside, so the brush must be null too for nothing to be
    // drawn.
    s.device.select(getStockObject(StockObject::NullBrush));
    const DevPoint triangle[3] = {{1, 1}, {30, 1}, {1, 30}};
    s.device.polygon(triangle, 3);
    EXPECT_TRUE(s.painted().empty());
}

TEST(DrawDevice, WidePensAreRoundAndSolid)
{
    Surface s;
    Selected pen(s.device, createPen(PenStyle::Solid, 5, 0));
    s.device.moveTo(10, 20);
    s.device.lineTo(40, 20);
    std::set<int> rows;
    for (const auto& [x, y] : s.painted()) {
        // Column 25 lies far from both ends, so the caps do not affect the rows counted: five of
        // them, centred on row 20.
        if (x == 25) {
            rows.insert(y);
        }
    }
    EXPECT_EQ(rows, (std::set<int>{18, 19, 20, 21, 22}));
    // The round cap reaches past the end.
    EXPECT_NE(s.at(41, 20), kWhite);
    // Half the pen's width is 2.5, so the cap may reach about 42 but not 44.
    EXPECT_EQ(s.at(44, 20), kWhite);
}

TEST(DrawDevice, RectanglesLeaveTheirRightAndBottomEdgesOut)
{
    Surface s;
    Selected brush(s.device, createSolidBrush(makeDeviceColor(0, 0, 255)));
    // Without a pen the brush fills the whole rectangle: 10 columns by 5 rows make 50 pixels.
    s.device.select(getStockObject(StockObject::NullPen));
    s.device.rectangle(10, 10, 20, 15);
    EXPECT_EQ(s.painted().size(), 50u);
    EXPECT_NE(s.at(19, 14), kWhite);
    EXPECT_EQ(s.at(20, 14), kWhite);
    EXPECT_EQ(s.at(19, 15), kWhite);
    s.device.select(getStockObject(StockObject::BlackPen));
    s.device.rectangle(30, 10, 40, 15);
    EXPECT_EQ(s.at(30, 10), 0u);
    // The outline lies inside the rectangle: with a right edge of 40 and a bottom of 15, its last
    // pixel is (39, 14).
    EXPECT_EQ(s.at(39, 14), 0u);
    EXPECT_EQ(s.at(40, 14), kWhite);
    // Blue is the low byte of a pixel, so the brush made from (0, 0, 255) reads 0x000000FF.
    EXPECT_EQ(s.at(35, 12), 0x000000FFu);
}

// With a raster operation the outline shows the pen and the inside the
// brush, each combined once with what was there, and drawing the same
// rectangle again restores every pixel.
TEST(DrawDevice, ARasterRectangleCombinesEachPixelOnceWithThePenOrTheBrush)
{
    struct Case {
        int32_t left, top, right, bottom;
    };
    // The narrow cases are the hard ones. At a width of 2 there is no inside, and at a width of 1
    // the left and right edges are the same column, which must still be combined once.
    for (const Case& c : {Case{10, 10, 30, 22}, Case{5, 5, 7, 9}, Case{40, 30, 41, 38}}) {
        SCOPED_TRACE(c.right - c.left);
        Surface s;
        // Something under the rectangle, for the second drawing to restore.
        s.device.setPixel(c.left, c.top, makeDeviceColor(10, 200, 30));
        const std::vector<uint32_t> before = s.bitmap->pixels;
        // Shown over white: the pen as 0x606060, the brush as 0xE0E0E0.
        Selected pen(s.device, createPen(PenStyle::Solid, 1, makeDeviceColor(0x60, 0x60, 0x60)));
        Selected brush(s.device, createSolidBrush(makeDeviceColor(0xE0, 0xE0, 0xE0)));
        // Not-xor stores the inverse of pixel xor pen. Over white, 0xFF ^ 0x60 is 0x9F, whose
        // inverse is 0x60, so a colour shows as itself; a pixel combined twice would be white
        // again.
        s.device.setRasterOp(RasterOp::NotXorPen);
        s.device.rectangle(c.left, c.top, c.right, c.bottom);
        for (int32_t y = c.top; y < c.bottom; ++y) {
            for (int32_t x = c.left; x < c.right; ++x) {
                // This corner was coloured beforehand, so the result over white does not hold for
                // it. The comparison with before covers it.
                if (x == c.left && y == c.top) {
                    continue;
                }
                const bool edge = x == c.left || y == c.top || x == c.right - 1 || y == c.bottom - 1;
                EXPECT_EQ(s.at(x, y), edge ? 0x00606060u : 0x00E0E0E0u) << x << "," << y;
            }
        }
        EXPECT_EQ(s.at(c.right, c.top), kWhite);
        EXPECT_EQ(s.at(c.left, c.bottom), kWhite);
        s.device.rectangle(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(s.bitmap->pixels, before);
        s.device.setRasterOp(RasterOp::CopyPen);
    }
}

TEST(DrawDevice, PolygonsFillByTheAlternateRule)
{
    Surface s(80, 80);
    Selected brush(s.device, createSolidBrush(0));
    s.device.select(getStockObject(StockObject::NullPen));
    // The points are joined in stroke order, so the edges cross. On row 40 they lie near x 18, 27,
    // 52 and 62: two are to the right of x 40, an even number, which is outside. On row 15 one
    // edge lies to the right of x 40, which is inside.
    const DevPoint star[5] = {{40, 5}, {65, 75}, {5, 30}, {75, 30}, {15, 75}};
    s.device.polygon(star, 5);
    EXPECT_EQ(s.at(40, 40), kWhite) << "the centre of a star is crossed twice";
    EXPECT_EQ(s.at(40, 15), 0u) << "a point is crossed once";
}

TEST(DrawDevice, PatternBrushesPaintTheirRowsOverTheBackground)
{
    Surface s;
    // A set bit paints the brush's colour, here black, and a clear bit the background colour, so
    // even rows come out black and odd rows green.
    const uint8_t rows[8] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    Selected brush(s.device, createPatternBrush(rows, 0));
    s.device.setBackgroundColor(makeDeviceColor(0, 255, 0));
    s.device.select(getStockObject(StockObject::NullPen));
    s.device.rectangle(0, 0, 8, 8);
    EXPECT_EQ(s.at(3, 0), 0u);
    EXPECT_EQ(s.at(3, 1), 0x0000FF00u);
}

TEST(DrawDevice, AnArcWithEqualEndsIsAWholeCircle)
{
    Surface whole(80, 80);
    // Start and end are the same point, (30, 10). Taken as an arc of no length this would paint
    // next to nothing.
    whole.device.arc(10, 10, 50, 50, 30, 10, 30, 10);
    Surface half(80, 80);
    // Counter-clockwise from the right to the left: the upper half.
    half.device.arc(10, 10, 50, 50, 50, 30, 10, 30);
    const auto all = whole.painted();
    const auto upper = half.painted();
    ASSERT_FALSE(upper.empty());
    // Asks for more than one and a half times the half circle, not exactly twice, since the two
    // halves share pixels where they meet.
    EXPECT_GT(all.size(), upper.size() + upper.size() / 2);
    for (const auto& [x, y] : upper) {
        // The centre is on row 30; one more row is allowed for rounding.
        EXPECT_LE(y, 31);
    }
    bool below = false;
    for (const auto& [x, y] : all) {
        below = below || y > 40;
    }
    EXPECT_TRUE(below);
}

TEST(DrawDevice, NotXorDrawnTwiceRestoresEveryPixel)
{
    Surface s;
    for (size_t i = 0; i < s.bitmap->pixels.size(); ++i) {
        // Scatters varied values over the bitmap, so that restoring is tested on many colours and
        // not on white alone. The mask keeps the unused top byte zero.
        s.bitmap->pixels[i] = uint32_t(i * 2654435761u) & 0x00FFFFFFu;
    }
    const std::vector<uint32_t> before = s.bitmap->pixels;
    s.device.setRasterOp(RasterOp::NotXorPen);
    Selected pen(s.device, createPen(PenStyle::Solid, 4, makeDeviceColor(200, 30, 90)));
    Selected brush(s.device, createSolidBrush(makeDeviceColor(1, 2, 3)));
    const DevPoint quad[4] = {{5, 5}, {50, 8}, {40, 40}, {8, 30}};
    // The shapes overlap, which does no harm: xor gives the same result in any order, so a second
    // round that touches the same pixels cancels the first.
    for (int round = 0; round < 2; ++round) {
        s.device.moveTo(0, 0);
        s.device.lineTo(60, 45);
        s.device.polygon(quad, 4);
        s.device.ellipse(20, 10, 44, 30);
        if (round == 0) {
            // Proves that the first round drew something; otherwise the equality at the end would
            // hold for a device that does nothing.
            EXPECT_NE(s.bitmap->pixels, before);
        }
    }
    EXPECT_EQ(s.bitmap->pixels, before);
}

TEST(DrawDevice, NumberedSavesRestoreTheStateTheyKept)
{
    Surface s;
    const int first = s.device.save();
    s.device.setTextColor(0x111111);
    const int second = s.device.save();
    s.device.setTextColor(0x222222);
    s.device.setViewportOrigin(5, 6);
    s.device.save();
    // The saves are numbered 1, 2 and 3. Going back to 2 also drops 3, and brings back the text
    // colour and origin in force when 2 was made.
    EXPECT_TRUE(s.device.restore(second));
    EXPECT_EQ(s.device.getTextColor(), 0x111111u);
    EXPECT_EQ(s.device.getViewportOrigin().x, 0);
    EXPECT_FALSE(s.device.restore(second)) << "a restored save is gone";
    // A negative number counts back from the newest save. Save 1 is the one left, so -1 reaches
    // it, and a second -1 finds nothing.
    EXPECT_TRUE(s.device.restore(-1));
    EXPECT_EQ(s.device.getTextColor(), 0u);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(s.device.restore(-1));
}

TEST(DrawDevice, TheViewportOriginShiftsDrawingAndClipBoxes)
{
    Surface s;
    // The origin is added to a drawing's coordinates: (15, 8) lands on pixel (5, 3).
    s.device.setViewportOrigin(-10, -5);
    s.device.setPixel(15, 8, 0);
    EXPECT_EQ(s.at(5, 3), 0u);
    DevRect box;
    EXPECT_EQ(s.device.getClipBox(box), RegionKind::Simple);
    // The clip box is answered in drawing coordinates, so the origin is taken off again: pixels 0
    // to 64 become 10 to 74.
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 74);
}

TEST(DrawDevice, ClipRegionsIntersectAndAnEmptyOneIsNull)
{
    Surface s;
    Region* a = createRectRegion(0, 0, 30, 30);
    Region* b = createRectRegion(20, 10, 60, 40);
    Region both;
    combineRegionsAnd(both, *a, *b);
    s.device.selectClipRegion(&both);
    DevRect box;
    // The overlap is a plain rectangle, x 20 to 30 and y 10 to 30, yet a selected region is
    // reported as Complex; Simple was the answer for a device without one.
    EXPECT_EQ(s.device.getClipBox(box), RegionKind::Complex);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 30);
    // Left equals right and top equals bottom, so this region holds no pixel. Selecting it shuts
    // out all drawing, unlike selecting null, which removes the clip.
    Region* none = createRectRegion(5, 5, 5, 5);
    s.device.selectClipRegion(none);
    EXPECT_EQ(s.device.getClipBox(box), RegionKind::Null);
    s.device.patBlt(0, 0, 64, 48, BlitOp::Blackness);
    EXPECT_TRUE(s.painted().empty());
    s.device.selectClipRegion(nullptr);
    Region copy;
    // The answer 0 says that no clip region is set; with one selected, the winding test below gets
    // 1.
    EXPECT_EQ(s.device.getClipRegion(copy), 0);
    deleteObject(a);
    deleteObject(b);
    deleteObject(none);
}

TEST(DrawDevice, AWindingRegionHoldsWhatItsOutlineWindsRoundTwice)
{
    // A five-pointed star drawn in one stroke: its middle lies inside the
    // outline twice, out by the alternate rule and in by the winding rule;
    // a point of the star is in by both.
    const DevPoint star[5] = {{32, 2}, {50, 46}, {4, 18}, {60, 18}, {14, 46}};
    for (const PolyFillMode mode : {PolyFillMode::Alternate, PolyFillMode::Winding}) {
        Surface s;
        Region* region = createPolygonRegion(star, 5, mode);
        s.device.selectClipRegion(region);
        s.device.patBlt(0, 0, 64, 48, BlitOp::Blackness);
        const auto painted = s.painted();
        // To the right of (32, 24) the outline passes near x 41 and x 50, both times downwards.
        // Two crossings are even, so the alternate rule leaves the point out; the turns add up to
        // 2, not zero, so the winding rule takes it in.
        EXPECT_EQ(painted.count({32, 24}), mode == PolyFillMode::Winding ? 1u : 0u);
        EXPECT_EQ(painted.count({32, 8}), 1u);
        EXPECT_EQ(painted.count({2, 2}), 0u);
        // The rule goes with the region into the device and out again.
        Region copy;
        ASSERT_EQ(s.device.getClipRegion(copy), 1);
        EXPECT_EQ(copy.fillModeOf(0), mode);
        deleteObject(region);
    }
}

TEST(DrawDevice, BlockTransfersCopyInvertAndMask)
{
    Surface source(4, 1);
    // The replacement list must keep the bitmap's 4 by 1 pixels, because at() and the device index
    // by its width and height.
    source.bitmap->pixels = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00000000u};
    struct Case {
        BlitOp op;
        uint32_t destination;
        std::vector<uint32_t> expected;
    };
    // Invert is an xor of source and destination: 0xFF0000 over white gives 0x00FFFF. And keeps
    // the bits set in both, so red over 0xF0F0F0 gives 0xF00000.
    const Case cases[] = {
        {BlitOp::Copy, 0x00123456u, {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00000000u}},
        {BlitOp::Invert, 0x00FFFFFFu, {0x0000FFFFu, 0x00FF00FFu, 0x00FFFF00u, 0x00FFFFFFu}},
        {BlitOp::And, 0x00F0F0F0u, {0x00F00000u, 0x0000F000u, 0x000000F0u, 0x00000000u}},
    };
    for (const Case& c : cases) {
        Surface target(6, 1);
        std::fill(target.bitmap->pixels.begin(), target.bitmap->pixels.end(), c.destination);
        // The target is one pixel wider on either side than the block, so a copy that starts early
        // or runs on would change an end pixel.
        target.device.bitBlt(1, 0, 4, 1, source.device, 0, 0, c.op);
        EXPECT_EQ(target.at(0, 0), c.destination);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(target.at(1 + i, 0), c.expected[size_t(i)]) << i;
        }
        EXPECT_EQ(target.at(5, 0), c.destination);
    }
}

TEST(DrawDevice, BitmapReadsRunBottomUpInBlueGreenRedOrder)
{
    Bitmap* bitmap = createBitmap(2, 2);
    ASSERT_NE(bitmap, nullptr);
    bitmap->pixels = {0x00010203u, 0x00040506u, 0x00070809u, 0x000A0B0Cu};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Device::readBits(*bitmap, bytes));
    // The lower row comes first, and a pixel takes four bytes: 0x00070809 becomes 09, 08, 07 and a
    // zero.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x09, 0x08, 0x07, 0, 0x0C, 0x0B, 0x0A, 0, 0x03, 0x02, 0x01, 0, 0x06, 0x05,
                                           0x04, 0}));
    deleteObject(bitmap);
    // An empty size and one too large to hold (2 to the 40th pixels) both answer null, so callers
    // have to check the pointer.
    EXPECT_EQ(createBitmap(0, 10), nullptr);
    EXPECT_EQ(createBitmap(1 << 20, 1 << 20), nullptr);
}

TEST(DrawDevice, MemoryDevicesTakeBitmapsOneAtATime)
{
    Surface s;
    std::unique_ptr<Device> memory = s.device.createCompatible();
    Bitmap* bitmap = createBitmap(8, 8);
    // A memory device already holds a bitmap, so a successful select gives a pointer back, and
    // null means the bitmap was refused.
    DeviceObject* previous = memory->select(bitmap);
    ASSERT_NE(previous, nullptr);
    EXPECT_FALSE(deleteObject(bitmap)) << "a selected bitmap stays";
    std::unique_ptr<Device> other = s.device.createCompatible();
    EXPECT_EQ(other->select(bitmap), nullptr);
    EXPECT_EQ(s.device.select(bitmap), nullptr) << "a window device takes no bitmap";
    memory->setPixel(2, 3, 0);
    EXPECT_EQ(bitmap->pixels[3 * 8 + 2], 0u);
    // Putting the earlier bitmap back frees this one, and the deletion that was refused above now
    // succeeds.
    memory->select(previous);
    EXPECT_TRUE(deleteObject(bitmap));
}

TEST(DrawDevice, TextAlignsToItsAnchorAndUpdatesTheCurrentPosition)
{
    FontDesc desc;
    desc.height = -20;
    desc.weight = kFontWeightNormal;
    desc.setFace("DejaVu Sans");
    Font* font = createFont(desc);
    ASSERT_NE(font, nullptr);
    struct Case {
        uint32_t align;
        int anchor;
    };
    int32_t width = 0;
    int32_t height = 0;
    for (const Case& c : {Case{align::kLeft, 10}, Case{align::kRight, 150}, Case{align::kCenter, 80}}) {
        Surface s(200, 40);
        s.device.select(font);
        // The loop below takes every painted pixel for part of a letter, so the text's background
        // must not be drawn.
        s.device.setBackgroundMode(BackgroundMode::Transparent);
        s.device.setTextAlign(c.align | align::kBaseline);
        const int32_t dx[4] = {12, 12, 12, 12};
        s.device.extTextOut(c.anchor, 30, "HHHH", dx);
        ASSERT_TRUE(s.device.getTextExtent("HHHH", width, height));
        int left = 1000;
        int right = -1;
        for (const auto& [x, y] : s.painted()) {
            left = std::min(left, x);
            right = std::max(right, x);
            EXPECT_LE(y, 30) << "nothing below the baseline";
        }
        // Four advances of 12 make the text 48 wide, so it starts at the anchor, 48 before it or
        // 24 before it: at 10, at 102 and at 56.
        const int start = c.align == align::kLeft ? c.anchor : c.align == align::kRight ? c.anchor - 48 : c.anchor - 24;
        EXPECT_GE(left, start) << c.align;
        EXPECT_LE(left, start + 4) << c.align;
        // The last letter starts 36 after the first, so ink must reach at least that far if the
        // given advances are used.
        EXPECT_GE(right, start + 36) << c.align;
        EXPECT_LE(right, start + 50) << c.align;
        // The font is shared by the surfaces of this test, so it is taken out of the device before
        // the device goes and before the font is deleted.
        s.device.select(getStockObject(StockObject::DefaultFont));
    }
    Surface s(200, 40);
    s.device.select(font);
    s.device.setTextAlign(align::kUpdateCurrentPosition);
    s.device.moveTo(7, 3);
    // With this alignment the point (0, 0) is not used: the text starts at the current position
    // (7, 3) and moves it on by its own width.
    s.device.textOut(0, 0, "HH");
    s.device.getTextExtent("HH", width, height);
    EXPECT_EQ(s.device.currentPosition().x, 7 + width);
    EXPECT_GT(height, 15);
    s.device.select(getStockObject(StockObject::DefaultFont));
    deleteObject(font);
}

// A text wider than 32 bits hold answers the widest extent, not one that
// wraps round below nothing; a font higher than any device is held at the
// highest.
TEST(DrawDevice, TheExtentOfATextWiderThanAnyDeviceIsTheWidest)
{
    FontDesc desc;
    desc.height = -20000;
    desc.weight = kFontWeightNormal;
    desc.setFace("DejaVu Sans");
    Font* font = createFont(desc);
    ASSERT_NE(font, nullptr);
    Surface s(20, 20);
    s.device.select(font);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(s.device.getTextExtent("HH", width, height));
    ASSERT_GT(width, 20000);
    // Width is that of two letters, so the count of pairs is the least that passes the limit, or
    // one more. At a width of 30000 that is 71583 pairs, 2147490000 in all, over the 2147483647 an
    // int32_t holds.
    const std::string wide(size_t(std::numeric_limits<int32_t>::max() / width + 1) * 2, 'H');
    ASSERT_TRUE(s.device.getTextExtent(wide, width, height));
    EXPECT_EQ(width, std::numeric_limits<int32_t>::max());
    s.device.select(getStockObject(StockObject::DefaultFont));
    deleteObject(font);
    // A font asked for higher than any device (a damaged style's height)
    // keeps an ascent and descent that add up: its text is as high as the
    // highest font there is.
    for (const int32_t asked : {std::numeric_limits<int32_t>::min(), -2000000000, 2000000000}) {
        SCOPED_TRACE(asked);
        FontDesc huge = desc;
        huge.height = asked;
        Font* highest = createFont(huge);
        ASSERT_NE(highest, nullptr);
        s.device.select(highest);
        ASSERT_TRUE(s.device.getTextExtent("H", width, height));
        // The bounds are loose, 524288 to 4194304, so the test pins down that the height is capped
        // but not the exact cap.
        EXPECT_GT(height, 1 << 19);
        EXPECT_LT(height, 1 << 22);
        s.device.select(getStockObject(StockObject::DefaultFont));
        deleteObject(highest);
    }
}

TEST(DrawDevice, FreeMemoryIsKnown)
{
    EXPECT_GT(availableMemoryBytes(), uint64_t(1) << 20);
}

TEST(DrawDevice, WindowBuffersGiveDevicesAndClientRectangles)
{
    // The variable's address serves as the window's key. Before a buffer is set for it no device
    // is given, and after removal its client rectangle is unknown again.
    int window = 0;
    EXPECT_EQ(getWindowDevice(&window), nullptr);
    setWindowBuffer(&window, 30, 20);
    DevRect client;
    ASSERT_TRUE(getWindowClientRect(&window, client));
    EXPECT_EQ(client.right, 30);
    EXPECT_EQ(client.bottom, 20);
    std::unique_ptr<Device> device = getWindowDevice(&window);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->target().width, 30);
    removeWindowBuffer(&window);
    EXPECT_FALSE(getWindowClientRect(&window, client));
}

TEST(DrawDevice, EscapementTurnsTheText)
{
    std::pair<int, int> extents[2];
    int index = 0;
    // The angle is in tenths of a degree, so 900 is a quarter turn counter-clockwise.
    for (const int32_t escapement : {0, 900}) {
        FontDesc desc;
        desc.height = -18;
        desc.escapement = escapement;
        desc.setFace("DejaVu Sans");
        Font* font = createFont(desc);
        ASSERT_NE(font, nullptr);
        Surface s(200, 200);
        s.device.select(font);
        s.device.setBackgroundMode(BackgroundMode::Transparent);
        s.device.setTextAlign(align::kLeft | align::kBaseline);
        s.device.textOut(100, 100, "Turned");
        // The lows start beyond the surface and the highs below it, so the first painted pixel
        // replaces all four.
        int x0 = 1000;
        int x1 = -1;
        int y0 = 1000;
        int y1 = -1;
        for (const auto& [x, y] : s.painted()) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        extents[index++] = {x1 - x0, y1 - y0};
        if (escapement == 900) {
            EXPECT_LE(y1, 101) << "a quarter turn runs upwards from the anchor";
            EXPECT_LT(y0, 60);
        }
        s.device.select(getStockObject(StockObject::DefaultFont));
        deleteObject(font);
    }
    // Level text must be more than twice as wide as it is high, and turned text the other way
    // round, which holds without knowing the font's exact measures.
    EXPECT_GT(extents[0].first, 2 * extents[0].second);
    EXPECT_GT(extents[1].second, 2 * extents[1].first);
}

TEST(DrawDevice, TheTouchedBoxHoldsEveryPixelADrawingChangedAndLittleMore)
{
    FontDesc desc;
    desc.height = -16;
    desc.weight = kFontWeightNormal;
    desc.setFace("DejaVu Sans");
    Font* font = createFont(desc);
    ASSERT_NE(font, nullptr);
    Surface source(20, 20);
    std::fill(source.bitmap->pixels.begin(), source.bitmap->pixels.end(), 0x123456u);
    struct Case {
        const char* what;
        std::function<void(Device&)> draw;
        // The most pixels the box may hold beyond the changed pixels' box.
        int slack;
    };
    // Zero slack demands an exact box. Shapes with a wide pen, an outline by not-xor or text may
    // claim somewhat more than they change. The block runs past the surface on purpose, so its box
    // must be cut to x 50 to 64 and y 40 to 48.
    const std::vector<Case> cases = {
        {"a level cosmetic line", [](Device& d) { d.moveTo(5, 7); d.lineTo(40, 7); }, 0},
        {"a steep cosmetic line", [](Device& d) { d.moveTo(30, 2); d.lineTo(33, 45); }, 0},
        {"a wide line", [](Device& d) {
             Pen* pen = createPen(PenStyle::Solid, 5, 0x0000FF);
             DeviceObject* previous = d.select(pen);
             d.moveTo(10, 10);
             d.lineTo(50, 30);
             d.select(previous);
             deleteObject(pen);
         }, 400},
        {"a rectangle by not-xor", [](Device& d) {
             d.setRasterOp(RasterOp::NotXorPen);
             d.rectangle(12, 9, 30, 25);
             d.setRasterOp(RasterOp::CopyPen);
         }, 120},
        {"a pixel", [](Device& d) { d.setPixel(61, 3, 0x000000); }, 0},
        {"a block", [](Device& d) { d.patBlt(50, 40, 30, 30, BlitOp::Blackness); }, 0},
        {"text", [font](Device& d) {
             DeviceObject* previous = d.select(font);
             d.setBackgroundMode(BackgroundMode::Transparent);
             d.textOut(4, 20, "Wx");
             d.select(previous);
         }, 2500},
    };
    for (const Case& c : cases) {
        Surface s;
        const std::vector<uint32_t> before = s.bitmap->pixels;
        s.device.moveTo(0, 0);
        // Reset after the move, so that the box holds what the case itself draws.
        s.device.resetTouchedBox();
        c.draw(s.device);
        const DevRect box = s.device.touchedBox();
        int left = s.bitmap->width;
        int top = s.bitmap->height;
        int right = -1;
        int bottom = -1;
        int outside = 0;
        for (int y = 0; y < s.bitmap->height; ++y) {
            for (int x = 0; x < s.bitmap->width; ++x) {
                if (s.at(x, y) == before[size_t(y) * size_t(s.bitmap->width) + size_t(x)]) {
                    continue;
                }
                left = std::min(left, x);
                top = std::min(top, y);
                // One is added so that right and bottom lie just past the last changed pixel, as
                // in the touched box; the two areas can then be compared.
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
                outside += x < box.left || x >= box.right || y < box.top || y >= box.bottom ? 1 : 0;
            }
        }
        // Right is still -1 if no pixel changed. Stopping here keeps a case that draws nothing
        // from passing.
        ASSERT_GE(right, 0) << c.what << " changed nothing";
        // This is the strict half of the rule: a changed pixel outside the box would be missed by
        // whoever redraws by it. The slack bounds the other side.
        EXPECT_EQ(outside, 0) << c.what;
        EXPECT_GE(box.left, 0) << c.what;
        EXPECT_GE(box.top, 0) << c.what;
        EXPECT_LE(box.right, s.bitmap->width) << c.what;
        EXPECT_LE(box.bottom, s.bitmap->height) << c.what;
        EXPECT_LE((box.right - box.left) * (box.bottom - box.top) - (right - left) * (bottom - top), c.slack)
            << c.what;
        // A reset forgets what was drawn.
        s.device.resetTouchedBox();
        // An empty box is told by its left and right being equal.
        EXPECT_EQ(s.device.touchedBox().left, s.device.touchedBox().right) << c.what;
    }
    // A copy from another device touches its destination only.
    Surface s;
    s.device.resetTouchedBox();
    s.device.bitBlt(40, 30, 10, 8, source.device, 0, 0, BlitOp::Copy);
    EXPECT_EQ(s.device.touchedBox().left, 40);
    EXPECT_EQ(s.device.touchedBox().top, 30);
    EXPECT_EQ(s.device.touchedBox().right, 50);
    EXPECT_EQ(s.device.touchedBox().bottom, 38);
    deleteObject(font);
}
