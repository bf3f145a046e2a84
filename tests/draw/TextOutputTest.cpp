// Text placement, spacing, fitting and NOT-XOR text of the window context.
#include <gtest/gtest.h>

#include <cmath>

#include "DrawFixture.h"
#include "text/fontClass.h"
#include "text/fontObj.h"

using namespace draw_test;

// Each advance is the rounded running total less what was already handed out. For 10.4 the totals
// 10.4, 20.8, 31.2, 41.6 and 52.0 round to 10, 21, 31, 42 and 52, which gives 10, 11, 10, 11, 10.
// Halves round up, so 0.5 four times gives 1, 0, 1, 0.
TEST(TextAdvances, FractionsAreCarriedIntoTheNextAdvance)
{
    struct Case {
        std::vector<double> advances;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{10.4, 10.4, 10.4, 10.4, 10.4}, {10, 11, 10, 11, 10}},
        {{0.5, 0.5, 0.5, 0.5}, {1, 0, 1, 0}},
        {{7.0, 3.0}, {7, 3}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<int32_t> out = toIntegerAdvances(c.advances);
        EXPECT_EQ(out, c.expected);
        double sum = 0.0;
        int32_t whole = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            sum += c.advances[i];
            whole += out[i];
            // Checked after each character and not just at the end: no glyph may stand more than
            // half a pixel from its exact place.
            EXPECT_LE(std::fabs(whole - sum), 0.5);
        }
    }
}

namespace {

host::FontMetricsRecord madeUpFont()
{
    host::FontMetricsRecord record;
    for (int c = 0; c < 256; ++c) {
        // Advances are fractions of the text size, so at size 10 a letter takes 5 and a space 3.
        // Made-up widths keep the expected numbers independent of real fonts.
        record.advance[c] = 0.5;
    }
    record.advance[static_cast<unsigned char>(' ')] = 0.3;
    return record;
}

} // namespace

// The surplus is the width less the natural length, shared equally. "a b c" is 21 long, so at
// width 100 each of its two spaces gains 79 / 2 = 39.5. Without spaces the gaps between letters
// share it: "abc" is 15 long, so at 45 the first two letters gain 15 each and the last none,
// having no gap after it.
TEST(TextAdvances, FittingSpreadsTheSurplusOverBreaksOrGaps)
{
    const host::FontMetricsRecord font = madeUpFont();
    struct Case {
        const char* name;
        std::string text;
        int32_t width;
        // The text left after trimming; the advances below have one entry for each of its
        // characters.
        std::string drawn;
        std::vector<double> advances;
    };
    // Scale 10: letters 5, spaces 3.
    const Case cases[] = {
        {"two spaces take half the surplus each", "a b c", 100, "a b c",
         {5, 3 + (100 - 21) / 2.0, 5, 3 + (100 - 21) / 2.0, 5}},
        {"no spaces: the gaps share it", "abc", 45, "abc", {5 + 15, 5 + 15, 5}},
        {"spaces at the ends are trimmed", "  ab ", 40, "ab", {5 + 30, 5}},
        {"a trailing carriage return is dropped and nothing fitted", "a b\r", 100, "a b", {5, 3, 5}},
        {"one character is not stretched", "a", 100, "a", {5}},
        {"without a width nothing is fitted", " a ", 0, " a ", {3, 5, 3}},
        {"spaces only stay whole, each a break", "   ", 50, "   ", {3 + 41 / 3.0, 3 + 41 / 3.0, 3 + 41 / 3.0}},
    };
    for (const Case& c : cases) {
        const TextAdvances laid = layoutTextAdvances(font, 10.0, c.text, c.width, ' ');
        EXPECT_EQ(laid.text, c.drawn) << c.name;
        // Stops the test on a length mismatch, because the loop below indexes both lists.
        ASSERT_EQ(laid.advances.size(), c.advances.size()) << c.name;
        for (size_t i = 0; i < c.advances.size(); ++i) {
            EXPECT_NEAR(laid.advances[i], c.advances[i], 1e-9) << c.name << " " << i;
        }
    }
}

namespace {

// The leftmost and rightmost painted columns.
std::pair<int32_t, int32_t> inkColumns(const Target& target, uint32_t background = kWhite)
{
    // If nothing is painted these start values are returned, with left above right, and the range
    // checks in the callers fail as they should.
    int32_t left = INT32_MAX;
    int32_t right = INT32_MIN;
    for (const auto& [x, y] : target.painted(background)) {
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return {left, right};
}

void drawOne(windContext& context, const std::string& text, int32_t alignment, const Location2& at,
             double width = 0.0)
{
    // The style refers to the font and is declared after it, so it is destroyed first. It has to
    // be alive during drawText, which draws nothing without one.
    fontObj font;
    fontClass style(context, font, 0, rgbColor(0, 0, 0), 0, 0.0, 20.0);
    textRecord record;
    record.position = at;
    record.text = text;
    record.size = 20.0;
    record.width = width;
    // The tests use 0 for left, 2 for right and 3 for text fitted to the record's width.
    record.alignment = alignment;
    context.drawText(record);
}

} // namespace

TEST(TextOutput, RightAlignedTextEndsAtItsAnchor)
{
    // The words include slanted and overhanging letters, whose ink need not match their advance
    // widths.
    for (const std::string text : {"Hello", "AVW", "fij", "Wall 2"}) {
        // A new scene for each word, since the ink is measured over the whole bitmap.
        Scene scene(300, 80);
        scene.context.setTransparentBackground(true);
        drawOne(scene.context, text, 2, Location2(200, 50));
        const auto [left, right] = inkColumns(scene.target);
        EXPECT_GE(right, 198) << text;
        EXPECT_LE(right, 200) << text;
        // Shows that the word really extends to the left of its anchor.
        EXPECT_LT(left, 190) << text;
    }
}

TEST(TextOutput, LeftAlignedTextStartsAtItsAnchor)
{
    for (const std::string text : {"Hello", "AVW", "jig"}) {
        Scene scene(300, 80);
        scene.context.setTransparentBackground(true);
        drawOne(scene.context, text, 0, Location2(40, 50));
        const auto [left, right] = inkColumns(scene.target);
        EXPECT_GE(left, 39) << text;
        EXPECT_LE(left, 41) << text;
        EXPECT_GT(right, 50) << text;
    }
}

TEST(TextOutput, FittedTextFillsItsWidth)
{
    Scene scene(300, 80);
    scene.context.setTransparentBackground(true);
    // Starting at 20 with a width of 200, the last letter should end near 220; the two spaces take
    // up the surplus.
    drawOne(scene.context, "a b c", 3, Location2(20, 50), 200.0);
    const auto [left, right] = inkColumns(scene.target);
    EXPECT_NEAR(left, 20, 2);
    EXPECT_NEAR(right, 220, 3);
}

TEST(TextOutput, NothingIsDrawnWithoutAStyleOrOutsideTheVisibleRectangle)
{
    Scene scene(300, 80);
    textRecord record;
    record.position = Location2(40, 40);
    record.text = "Plain";
    record.size = 20.0;
    // No font style has been set up at this point, and that alone keeps the text from showing.
    scene.context.drawText(record);
    EXPECT_TRUE(scene.target.painted().empty());
    // Here a style is present, but the text starts at x = 5000, far to the right of the 300 pixel
    // bitmap.
    drawOne(scene.context, std::string(400, 'W'), 0, Location2(5000, 40));
    EXPECT_TRUE(scene.target.painted().empty());
}

TEST(TextOutput, XorTextDrawnTwiceLeavesThePixelsAsTheyWere)
{
    Scene scene(300, 80, rgb(120, 130, 140));
    scene.context.setTransparentBackground(true);
    scene.context.setRasterOp(host::RasterOp::NotXorPen);
    const std::vector<uint32_t> before = scene.target.bitmap->pixels;
    drawOne(scene.context, "Rubber band", 0, Location2(30, 50));
    // Without this check, text that is never drawn at all would also pass the comparison below.
    EXPECT_NE(scene.target.bitmap->pixels, before);
    drawOne(scene.context, "Rubber band", 0, Location2(30, 50));
    EXPECT_EQ(scene.target.bitmap->pixels, before);
}

TEST(TextOutput, SingleColourTextHasAnOpaqueBackgroundOfThePlanColour)
{
    const uint32_t grey = rgb(100, 100, 100);
    Scene scene(300, 80, grey);
    // Transparency is requested, yet single colour mode must still fill behind the text. The flag
    // is read again at the end to show that the override does not outlast the call.
    scene.context.setTransparentBackground(true);
    scene.context.setSingleColorMode(true);
    drawOne(scene.context, "Label", 0, Location2(30, 50));
    int white = 0;
    for (uint32_t p : scene.target.bitmap->pixels) {
        // The scene is grey and the text black, so white pixels can come from nothing but the
        // filled background.
        white += p == kWhite ? 1 : 0;
    }
    EXPECT_GT(white, 100);
    EXPECT_TRUE(scene.context.isTransparentBackground());
}
