// The text drawing set-up: the font made for a baseline, its escapement,
// its flip, and what it restores.
#include <gtest/gtest.h>

#include <cmath>

#include "text/FontMetrics.h"
#include "draw/DrawFixture.h"
#include "text/FontMetricsCache.h"
#include "text/fontClass.h"
#include "text/fontObj.h"

using namespace draw_test;

namespace {

Location2 degrees(double angle)
{
    const double r = angle * M_PI / 180.0;
    return Location2(std::cos(r), std::sin(r));
}

} // namespace

TEST(TextSetUp, EscapementTurnsUprightAndMirrorsWithTheScale)
{
    struct Case {
        double angle;
        bool upsideDown;
        double scale;
        int32_t escapement;
    };
    const Case cases[] = {
        {90.0, false, -1.0, 900},  {30.0, false, -1.0, -300}, {30.0, false, 1.0, 300},
        {150.0, false, 1.0, -300}, {-120.0, false, 1.0, 600}, {200.0, true, 1.0, 2000},
        {-30.0, true, 1.0, 3300},  {0.0, false, -2.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textEscapement(degrees(c.angle), c.upsideDown, c.scale), c.escapement) << c.angle;
    }
    EXPECT_EQ(textEscapement(Location2(0.001, 0.005), false, 1.0), 0);
}

TEST(TextSetUp, FlipFollowsTheBaselineOnTheDevice)
{
    Scene scene(100, 100);
    struct Case {
        Location2 direction;
        double size;
        double scale;
        int16_t flipped;
    };
    const Case cases[] = {
        {Location2(0, -1), 10.0, 1.0, 1},  {Location2(0, -1), -10.0, 1.0, 0}, {Location2(0, 1), 10.0, 1.0, 0},
        {Location2(1, 0), 10.0, 1.0, 0},   {Location2(-1, 0), 10.0, 1.0, 1},  {Location2(1, 0), 10.0, -1.0, 1},
        {Location2(-1, 0), -10.0, 1.0, 0},
    };
    for (const Case& c : cases) {
        const fontClass style(scene.context, fontObj(), rgbColor(0, 0, 0), -1, &c.direction, c.size, c.scale, 0);
        EXPECT_EQ(style.getFlipped(), c.flipped) << c.direction.x << "," << c.direction.y << " " << c.size;
        EXPECT_DOUBLE_EQ(std::fabs(style.getHalfHeight()), 5.0);
        EXPECT_EQ(style.getHalfHeight() < 0.0, (c.flipped == 1) != (c.scale < 0.0));
        EXPECT_NEAR(style.getHalfHeightScaled(), 1.667 * 5.0, 1e-12);
    }
}

TEST(TextSetUp, FontIsMadeFromTheFaceBeforeACommaAtTheScaledHeight)
{
    Scene scene(100, 100);
    fontObj font("Arial,Bold", true, false, false, false, 1);
    const Location2 right(1, 0);
    const fontClass style(scene.context, font, rgbColor(0, 0, 0), -1, &right, 10.0, 2.0, 0);
    EXPECT_EQ(style.getLogFont().face(), "Arial");
    EXPECT_EQ(style.getLogFont().weight, host::kFontWeightBold);
    const double h = 10.0 * findTextMetrics(font).heightScale() * 2.0;
    EXPECT_EQ(style.getLogFont().height, -int32_t(std::lround(h)));
    EXPECT_NEAR(style.getTextWidth("Wall"), findTextMetrics(font).textWidth("Wall", 10.0), 1e-12);

    // "Modern" asks for stroke precision; others the TrueType preference,
    // and after a rotated text TrueType only.
    const fontClass modern(scene.context, fontObj("Modern", false, false, false, false, 1), rgbColor(0, 0, 0), -1,
                           &right, 10.0, 2.0, 0);
    EXPECT_EQ(modern.getOutputPrecision(), 3);
    EXPECT_EQ(style.getOutputPrecision(), 4);
    {
        const fontClass rotated(scene.context, font, rgbColor(0, 0, 0), -1, &right, 10.0, 2.0, fontClass::kRotated);
        EXPECT_EQ(rotated.getOutputPrecision(), 7);
    }

    // Without a baseline no font is made.
    const fontClass plain(scene.context, font, rgbColor(0, 0, 0), -1, nullptr, 10.0, 2.0, 0);
    EXPECT_EQ(plain.getLogFont().height, 0);
}

TEST(TextSetUp, NestedSetUpsRestoreTheContextInReverseOrder)
{
    Scene scene(200, 200);
    scene.context.setTransparentBackground(true);
    host::Device& device = scene.target.device();
    const host::DeviceColor colour = device.getTextColor();
    const uint32_t align = device.getTextAlign();
    const host::FontDesc font = scene.context.getFont();
    {
        const fontClass outer(scene.context, fontObj(), 0, rgbColor(0, 0, 255), 0, 0.0, 10.0);
        const host::DeviceColor outerColour = device.getTextColor();
        const uint32_t outerAlign = device.getTextAlign();
        {
            // Upwards text at (100, 180) with a height of 20.
            const fontClass inner(scene.context, fontObj(), 0, rgbColor(255, 0, 0), 0, 90.0, 20.0);
            EXPECT_EQ(scene.context.getTextStyle(), &inner);
            textRecord record;
            record.position = Location2(100, 180);
            record.text = "HHHH";
            record.size = 20.0;
            scene.context.drawText(record);
        }
        EXPECT_EQ(scene.context.getTextStyle(), &outer);
        EXPECT_EQ(device.getTextColor(), outerColour);
        EXPECT_EQ(device.getTextAlign(), outerAlign);
        EXPECT_EQ(scene.context.getFont().escapement, 0);
    }
    EXPECT_EQ(scene.context.getTextStyle(), nullptr);
    EXPECT_EQ(device.getTextColor(), colour);
    EXPECT_EQ(device.getTextAlign(), align);
    EXPECT_EQ(scene.context.getFont().height, font.height);
    EXPECT_EQ(scene.context.getFont().face(), font.face());

    // The ink of the upward text is a tall, narrow column beside x = 100.
    const auto ink = scene.target.painted();
    ASSERT_FALSE(ink.empty());
    int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (const auto& [x, y] : ink) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_GT(bottom - top, 2 * (right - left)) << left << " " << right << " " << top << " " << bottom;
    EXPECT_GT(bottom - top, 40);
    EXPECT_LE(std::abs((left + right) / 2 - 100), 20);
}

TEST(TextSetUp, TextColourFollowsTheContextsColourModeAndRasterOperation)
{
    struct Case {
        bool inColour;
        bool grey;
        rgbColor given;
        int rasterOp;
        rgbColor shown;
    };
    const Case cases[] = {
        {true, false, rgbColor(200, 40, 10), -1, rgbColor(200, 40, 10)},
        // 0.299 * 200 + 0.587 * 40 + 0.114 * 10 = 84.42.
        {false, true, rgbColor(200, 40, 10), -1, rgbColor(84, 84, 84)},
        {false, false, rgbColor(200, 40, 10), -1, rgbColor(0, 0, 0)},
        {false, false, rgbColor(255, 255, 255), -1, rgbColor(255, 255, 255)},
        {true, false, rgbColor(200, 40, 10), fontClass::kRasterBlack, rgbColor(0, 0, 0)},
        {true, false, rgbColor(200, 40, 10), fontClass::kRasterWhite, rgbColor(255, 255, 255)},
    };
    for (const Case& c : cases) {
        Scene scene(50, 50);
        scene.context.setPrintInColor(c.inColour);
        scene.context.setColorOffIsGrayscale(c.grey);
        host::Device& device = scene.target.device();
        const host::DeviceColor before = device.getTextColor();
        {
            const Location2 right(1, 0);
            const fontClass style(scene.context, fontObj(), c.given, c.rasterOp, &right, 10.0, 1.0, 0);
            EXPECT_EQ(device.getTextColor(), host::makeDeviceColor(c.shown.red, c.shown.green, c.shown.blue))
                << c.inColour << c.grey << " " << c.rasterOp;
        }
        EXPECT_EQ(device.getTextColor(), before);
    }
}
