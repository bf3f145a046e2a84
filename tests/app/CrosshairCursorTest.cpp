// The cross-hair's arms, drawn into a pixel buffer as the edit overlay draws
// them at the pointer.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "app/CrosshairCursor.h"
#include "host/DrawDevice.h"
#include "shell/PrefMgr.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kCrossHairColourPref = 95;

struct Canvas {
    Canvas(int32_t width, int32_t height)
        : bitmap(std::make_shared<host::Bitmap>(width, height)), device(std::make_unique<host::Device>(bitmap))
    {
        bitmap->pixels.assign(size_t(width) * size_t(height), kWhite);
    }
    uint32_t at(int32_t x, int32_t y) const { return bitmap->pixels[size_t(y) * size_t(bitmap->width) + size_t(x)]; }
    // The pixels of the row from x0 to x1 (inclusive) that are not white.
    int32_t markedInRow(int32_t y, int32_t x0, int32_t x1) const
    {
        int32_t count = 0;
        for (int32_t x = x0; x <= x1; ++x) {
            count += at(x, y) != kWhite ? 1 : 0;
        }
        return count;
    }
    int32_t markedInColumn(int32_t x, int32_t y0, int32_t y1) const
    {
        int32_t count = 0;
        for (int32_t y = y0; y <= y1; ++y) {
            count += at(x, y) != kWhite ? 1 : 0;
        }
        return count;
    }
    std::shared_ptr<host::Bitmap> bitmap;
    std::unique_ptr<host::Device> device;
};

} // namespace

TEST(CrosshairCursor, StartsOffWithAOnePixelGapAcrossTheWholeWindow)
{
    const CrosshairCursor cross;
    EXPECT_FALSE(cross.enabled);
    EXPECT_EQ(cross.gap, 1);
    EXPECT_EQ(cross.sizePercent, 100);
}

TEST(CrosshairCursor, ArmsReachThePercentageOfHalfTheWidthAroundAGap)
{
    const struct {
        int32_t sizePercent;
        int32_t gap;
        int32_t width;
        int32_t height;
        int32_t length;
    } cases[] = {
        {50, 1, 800, 600, 200},   // half of half the width
        {100, 1, 800, 900, 900},  // the whole window: its larger side
        {1, 3, 200, 100, 4},      // 1 px would not clear the gap: one beyond it
        {10, 2, 800, 600, 40},
    };
    for (const auto& c : cases) {
        CrosshairCursor cross;
        cross.sizePercent = c.sizePercent;
        cross.gap = c.gap;
        EXPECT_EQ(cross.armLength(c.width, c.height), c.length) << c.sizePercent << " " << c.width;
    }
}

TEST(CrosshairCursor, DrawsFourArmsInItsColourLeavingTheGapAndTheEnds)
{
    testing_support::PreferencesGuard preferences;
    getPrefMgr().values().setInt(kCrossHairColourPref, 0x0000FF); // red, as GDI colours are stored
    Canvas canvas(800, 600);
    CrosshairCursor cross;
    cross.enabled = true;
    cross.sizePercent = 50;
    cross.gap = 3;
    cross.draw(canvas.device.get(), 400, 300, 800, 600);
    // Each arm runs from the gap's edge to one pixel short of its end: 197
    // pixels of the 200, the centre left clear.
    EXPECT_EQ(canvas.markedInRow(300, 0, 399), 197);
    EXPECT_EQ(canvas.markedInRow(300, 401, 799), 197);
    EXPECT_EQ(canvas.markedInColumn(400, 0, 299), 197);
    EXPECT_EQ(canvas.markedInColumn(400, 301, 599), 197);
    EXPECT_EQ(canvas.at(400, 300), kWhite);
    EXPECT_EQ(canvas.at(401, 300), kWhite);
    EXPECT_EQ(canvas.at(403, 300), 0xFF0000u);
    EXPECT_EQ(canvas.at(599, 300), 0xFF0000u);
    EXPECT_EQ(canvas.at(600, 300), kWhite);
    EXPECT_EQ(canvas.at(400, 101), 0xFF0000u);
    EXPECT_EQ(canvas.at(400, 100), kWhite);
    // Nothing off the two lines: a row the vertical arms cross holds one
    // pixel of them, a row inside the gap none.
    EXPECT_EQ(canvas.markedInRow(290, 0, 799), 1);
    EXPECT_EQ(canvas.markedInRow(310, 0, 799), 1);
    EXPECT_EQ(canvas.markedInRow(299, 0, 799), 0);
}

TEST(CrosshairCursor, AWhiteCrossHairDrawsBlackAndAnOffOrSizelessOneNothing)
{
    testing_support::PreferencesGuard preferences;
    getPrefMgr().values().setInt(kCrossHairColourPref, int32_t(kWhite));
    {
        Canvas canvas(200, 200);
        CrosshairCursor cross;
        cross.enabled = true;
        cross.draw(canvas.device.get(), 100, 100, 200, 200);
        EXPECT_EQ(canvas.at(150, 100), 0x000000u);
        EXPECT_EQ(canvas.at(100, 150), 0x000000u);
    }
    const struct {
        bool enabled;
        int32_t sizePercent;
    } silent[] = {{false, 100}, {true, 0}, {true, -5}};
    for (const auto& c : silent) {
        Canvas canvas(200, 200);
        CrosshairCursor cross;
        cross.enabled = c.enabled;
        cross.sizePercent = c.sizePercent;
        cross.draw(canvas.device.get(), 100, 100, 200, 200);
        EXPECT_EQ(canvas.markedInRow(100, 0, 199), 0) << c.enabled << " " << c.sizePercent;
        EXPECT_EQ(canvas.markedInColumn(100, 0, 199), 0) << c.enabled << " " << c.sizePercent;
    }
    // No device, nothing to draw on.
    CrosshairCursor cross;
    cross.enabled = true;
    cross.draw(nullptr, 100, 100, 200, 200);
}
