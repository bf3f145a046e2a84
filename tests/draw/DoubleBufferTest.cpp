// Memory contexts and the double buffer: drawing off screen, the copy at the
// end, the memory question, pixels, translucency and taken bitmaps.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "common/ReportWatch.h"
#include "draw/doubleBufferContext.h"

using namespace draw_test;


// Draws into contexts that sit in front of a scene's window and checks what reaches the window,
// the buffer's bytes or a bitmap taken out of it. A doubleBufferContext copies its rectangle to
// the window when it is destroyed, so the inner scope in the first test decides when the window
// may be read. A MemoryContext is examined directly through readPixels or takeBitmap. Where no
// buffer exists, drawing goes to the window at once and the pixel calls report false.
TEST(DoubleBuffer, DrawsOffScreenAndCopiesItsRectangleAtTheEnd)
{
    Scene scene;
    {
        doubleBufferContext buffer(scene.context, host::DevRect{20, 10, 120, 60}, -1, false);
        ASSERT_TRUE(buffer.isBuffered());
        // The layer group has to be in place before blackLine, which selects layer 0 on the
        // context it is given.
        buffer.setLayerGroup(&scene.layers.mGroup);
        // The buffer uses the window's coordinates.
        blackLine(buffer, Location2(0, 30), Location2(190, 30));
        EXPECT_TRUE(scene.target.painted().empty()) << "nothing reaches the window before the end";
    }
    const auto pixels = scene.target.painted();
    ASSERT_FALSE(pixels.empty());
    // The pairs sort by x first, so the first and last entries are the leftmost and rightmost
    // columns. The line runs on to x = 190, but only 20 to 119 arrives, as the right edge of the
    // rectangle is exclusive.
    EXPECT_EQ(pixels.begin()->first, 20);
    EXPECT_EQ(pixels.rbegin()->first, 119);
    for (const auto& [x, y] : pixels) {
        EXPECT_EQ(y, 30);
    }
}

TEST(DoubleBuffer, CopyingTheSourceStartsFromTheWindowsPixels)
{
    Scene scene;
    // The window's bitmap is 200 wide with its top row first, so this is column 30 of row 15,
    // which is column 10 of row 5 in a buffer starting at (20,10).
    scene.target.bitmap->pixels[size_t(15) * 200 + 30] = rgb(1, 2, 3);
    MemoryContext memory(scene.context, host::DevRect{20, 10, 60, 40}, true, true);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(memory.readPixels(bytes));
    ASSERT_EQ(bytes.size(), size_t(40 * 30 * 4));
    // Rows run bottom-up: window row 15 is buffer row 5, stored as row 24.
    const size_t at = (size_t(30 - 1 - 5) * 40 + 10) * 4;
    // The offset is (24 * 40 + 10) * 4 = 3880, and each pixel is stored as blue, green, red and a
    // zero byte, so rgb(1, 2, 3) reads 3, 2, 1, 0.
    EXPECT_EQ(bytes[at + 0], 3);
    EXPECT_EQ(bytes[at + 1], 2);
    EXPECT_EQ(bytes[at + 2], 1);
    EXPECT_EQ(bytes[at + 3], 0);
    // The first byte belongs to the bottom left pixel, which was copied from the window's white
    // ground.
    EXPECT_EQ(bytes[0], 0xFF);
}

TEST(DoubleBuffer, DecliningTheMemoryQuestionDrawsStraightToTheWindow)
{
    Scene scene;
    // The watch must exist before the buffer, because the question comes up while the buffer is
    // being constructed.
    testing_support::ReportWatch watch;
    // Far more than any machine has: the user is asked, and the test's
    // message mode answers no.
    doubleBufferContext buffer(scene.context, host::DevRect{0, 0, 1 << 20, 1 << 20}, -1, false);
    ASSERT_EQ(watch.added().size(), 1u);
    EXPECT_EQ(watch.added()[0].code, 272031903);
    EXPECT_FALSE(buffer.isBuffered());
    buffer.setLayerGroup(&scene.layers.mGroup);
    // The buffer is still alive when the pixel is read, so the line cannot have arrived by a copy
    // at the end.
    blackLine(buffer, Location2(0, 30), Location2(50, 30));
    EXPECT_EQ(scene.target.at(10, 30), kBlack);
}

TEST(DoubleBuffer, AZeroWidthSkipsTheMemoryQuestion)
{
    Scene scene;
    testing_support::ReportWatch watch;
    // With a width of zero the size is zero whatever the height, so even 2 to the 30th rows raise
    // no report.
    EXPECT_TRUE(doubleBufferContext::hasMemoryFor(0, 1 << 30));
    EXPECT_TRUE(watch.added().empty());
    EXPECT_TRUE(doubleBufferContext::hasMemoryFor(100, 100));
}

TEST(DoubleBuffer, APreferenceTurnedOffMeansNoBuffer)
{
    // Taken before the flag changes, so that what it puts back is the earlier value.
    PrefGuard guard(kPrefDoubleBuffer2D);
    getPrefMgr().setFlag(kPrefDoubleBuffer2D, false);
    Scene scene;
    doubleBufferContext off(scene.context, host::DevRect{0, 0, 50, 50}, kPrefDoubleBuffer2D, false);
    EXPECT_FALSE(off.isBuffered());
    // Without a buffer the context hands out the window's own device.
    EXPECT_EQ(off.getHDC(), scene.context.getHDC());
}

TEST(MemoryContext, MakeTranslucentKeysOpaqueAndBlends)
{
    Scene scene;
    MemoryContext memory(scene.context, host::DevRect{0, 0, 4, 1}, true, false);
    ASSERT_TRUE(memory.isBuffered());
    host::Device& device = *memory.getHDC();
    // The four pixels cover each outcome: the first key colour, the opaque colour, an ordinary
    // colour and black.
    device.setPixel(0, 0, host::makeDeviceColor(255, 0, 255));
    device.setPixel(1, 0, host::makeDeviceColor(10, 20, 30));
    device.setPixel(2, 0, host::makeDeviceColor(200, 100, 50));
    device.setPixel(3, 0, host::makeDeviceColor(0, 0, 0));
    const uint8_t alpha = 128;
    ASSERT_TRUE(memory.makeTranslucent(rgbColor(255, 0, 255), rgbColor(10, 20, 30), alpha));
    // The bitmap now belongs to the test, which is why it is deleted at the end.
    host::Bitmap* bitmap = memory.takeBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->pixels[0], 0x00000000u);
    EXPECT_EQ(bitmap->pixels[1], 0xFF000000u | rgb(10, 20, 30));
    // Colours are multiplied by alpha as well: 200, 100 and 50 become 100, 50 and 25 at alpha 128.
    EXPECT_EQ(bitmap->pixels[2], (uint32_t(alpha) << 24) | rgb(200 * alpha >> 8, 100 * alpha >> 8, 50 * alpha >> 8));
    // Black keeps its colour but carries alpha 128, which sets it apart from the cleared key pixel
    // with its alpha of 0.
    EXPECT_EQ(bitmap->pixels[3], uint32_t(alpha) << 24);
    host::deleteObject(bitmap);
}

TEST(MemoryContext, WithoutABufferNothingIsMadeTranslucent)
{
    Scene scene;
    MemoryContext memory(scene.context, host::DevRect{0, 0, 4, 4}, false, false);
    EXPECT_FALSE(memory.isBuffered());
    EXPECT_FALSE(memory.makeTranslucent(rgbColor(), rgbColor(), 10));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(memory.readPixels(bytes));
}

TEST(MemoryContext, ATakenBitmapOutlivesItsContext)
{
    Scene scene;
    // Counted after the scene is built, so only what the memory context adds and releases can
    // change the figure.
    const int live = host::liveObjectCount(host::ObjectKind::Bitmap);
    host::Bitmap* taken = nullptr;
    {
        MemoryContext memory(scene.context, host::DevRect{0, 0, 30, 20}, true, false);
        memory.setLayerGroup(&scene.layers.mGroup);
        blackLine(memory, Location2(0, 5), Location2(30, 5));
        taken = memory.takeBitmap();
    }
    ASSERT_NE(taken, nullptr);
    // One more than before: the context released whatever else it made and left the taken bitmap
    // alone.
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Bitmap), live + 1);
    // The pixels run from the top row down, so index 160 is on the line and 190, one row below, is
    // still white.
    EXPECT_EQ(taken->pixels[size_t(5) * 30 + 10], kBlack);
    EXPECT_EQ(taken->pixels[size_t(6) * 30 + 10], kWhite);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(host::Device::readBits(*taken, bytes));
    EXPECT_TRUE(host::deleteObject(taken));
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Bitmap), live);
}

TEST(MemoryContext, ClearingFillsTheWholeBuffer)
{
    Scene scene;
    // The box is 10 by 5 pixels, 200 bytes, and lies away from the origin, so the fill has to
    // follow the buffer's own position.
    MemoryContext memory(scene.context, host::DevRect{50, 40, 60, 45}, true, false);
    memory.clearBlack();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(memory.readPixels(bytes));
    for (uint8_t b : bytes) {
        ASSERT_EQ(b, 0);
    }
    memory.clearWhite();
    ASSERT_TRUE(memory.readPixels(bytes));
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The fourth byte of each pixel, at indexes 3, 7, 11 and so on, stays 0 even in white.
        ASSERT_EQ(bytes[i], i % 4 == 3 ? 0 : 0xFF);
    }
}
