// Lines with arrowheads and loop-pattern rectangles, by pixels on an
// off-screen bitmap.
#include <set>

#include <gtest/gtest.h>

#include "cad/CadRect.h"
#include "cad/Line.h"
#include "common/StateGuards.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "shell/PrefMgr.h"

using namespace draw_test;

// The same line is drawn twice, first with a head at one end and then at both, each time into a
// scene of its own, so that pixels of the first drawing cannot pass for the second.
TEST(CadPixels, ALineArrowDrawsItsHeadAtTheEndOnly)
{
    UnitSystemGuard imperial(false);
    Scene scene;
    Line line(pvector(Location2(20, 60), Location2(180, 60)));
    line.setHasArrows(true, nullptr);
    line.setArrowSize(int16_t(10 * gStepsPerInch)); // ten pixels at this scale
    line.setArrowColor(byLayerColor(rgbColor(0, 0, 0), false));
    {
        // The inner block ends the layer selector before the pixels are read.
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        line.drawObject(scene.context);
    }
    const auto pixels = scene.target.painted();
    // The loop stops at x = 179: the end pixel at 180 is not checked for black, as it is where the
    // line meets its head.
    for (int x = 20; x < 180; ++x) {
        EXPECT_EQ(scene.target.at(x, 60), kBlack) << "the line at " << x;
    }
    bool above = false;
    bool below = false;
    // Row 60 belongs to the line. A pixel on another row comes from the head, which reaches ten
    // pixels back from 180 to about 170; 169 leaves one pixel for rounding.
    for (const auto& [x, y] : pixels) {
        if (y == 60) {
            continue;
        }
        // Off the line only the two strokes of the head, behind the end.
        EXPECT_GE(x, 169) << x << ", " << y;
        EXPECT_LE(x, 180) << x << ", " << y;
        EXPECT_LE(std::abs(y - 60), 3) << x << ", " << y;
        above = above || y < 60;
        below = below || y > 60;
    }
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);

    // Both ends when asked.
    Scene both;
    line.setArrowBothEnds(true);
    {
        drawingContext::layerSelector layer(both.context, 0, 1, 0, rgbColor(0, 0, 0));
        line.drawObject(both.context);
    }
    bool nearStart = false;
    for (const auto& [x, y] : both.target.painted()) {
        // With a head of ten pixels the strokes at the start reach from 20 to about 30, so a pixel
        // off row 60 left of 32 can only belong to a second head.
        nearStart = nearStart || (y != 60 && x < 32);
    }
    EXPECT_TRUE(nearStart);
}

TEST(CadPixels, ALoopPatternRectangleDrawsLoopsInsideItsBox)
{
    Scene scene;
    CadRect rect;
    rect.setBoxFlags(BoxInterface::kBoxLoopPattern);
    // The axis runs along row 60 and the width of 20 lies half on either side, so the box covers x
    // 10 to 190 and y 50 to 70.
    rect.setAxisPoints(Location2(10, 60), Location2(190, 60));
    rect.setWidth(20);
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        rect.drawObject(scene.context);
    }
    const auto pixels = scene.target.painted();
    // An empty drawing would pass the bounds checks in the loop without testing anything, so it
    // ends the test here.
    ASSERT_FALSE(pixels.empty());
    std::set<int32_t> columns;
    bool upper = false;
    bool lower = false;
    for (const auto& [x, y] : pixels) {
        // The four limits are the box grown by one pixel on each side.
        EXPECT_GE(x, 9) << x << ", " << y;
        EXPECT_LE(x, 191) << x << ", " << y;
        EXPECT_GE(y, 49) << x << ", " << y;
        EXPECT_LE(y, 71) << x << ", " << y;
        columns.insert(x);
        upper = upper || y < 55;
        lower = lower || y > 65;
    }
    EXPECT_TRUE(upper) << "loops along one long side";
    EXPECT_TRUE(lower) << "and along the other";
    // The box is 181 columns wide, from 10 to 190. More than 170 different columns leave room for
    // small gaps but not for a pattern that stops early.
    EXPECT_GT(columns.size(), 170u) << "the pattern runs the whole length";

    // Without the loop pattern the same rectangle is its outline.
    Scene plain;
    rect.setBoxFlags(BoxInterface::kBoxShowOutline);
    {
        drawingContext::layerSelector layer(plain.context, 0, 1, 0, rgbColor(0, 0, 0));
        rect.drawObject(plain.context);
    }
    // Rows 50 and 70 are the long sides, ten pixels from the axis. Rows 55 and 65 lie inside, and
    // white there shows that neither loops nor a fill were drawn.
    EXPECT_EQ(plain.target.at(100, 50), kBlack);
    EXPECT_EQ(plain.target.at(100, 70), kBlack);
    EXPECT_EQ(plain.target.at(100, 55), kWhite);
    EXPECT_EQ(plain.target.at(100, 65), kWhite);
}

TEST(CadPixels, ASelectedBoxIsShadedInTheSelectionColourNotItsOwn)
{
    struct Case {
        const char* what;
        rgbColor highlight;
        // The expected pixel as 0x00RRGGBB: 200, 230, 255 becomes C8, E6, FF.
        uint32_t shown;
    };
    const Case cases[] = {
        {"the shipped light grey", rgbColor(224, 224, 224), 0x00E0E0E0},
        {"a colour the user chose", rgbColor(200, 230, 255), 0x00C8E6FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FlagPreferenceGuard noXor(kPrefUseXorEditFeedback, false);
        // This guard stands before setColor so that it covers the change; both guards end with the
        // pass, and the next case starts from the earlier preferences.
        testing_support::PreferenceGuard keep(kPrefSelectionHighlightColor);
        getPrefMgr().setColor(kPrefSelectionHighlightColor, c.highlight);
        Scene scene;
        CadRect rect;
        rect.setAxisPoints(Location2(40, 60), Location2(160, 60));
        rect.setWidth(40);
        {
            // As the edit draws its selection: in the selection pen, the box
            // on a black layer.
            drawingContext::singleColorScope single(scene.context);
            // The layer is black, so a shade equal to the highlight colour must come from the
            // selection and not from the layer. The selector is declared last and therefore ends
            // before the single colour scope around it.
            drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
            rect.drawObject(scene.context);
        }
        EXPECT_EQ(scene.target.at(100, 60), c.shown) << "the middle of the box";
        // The box covers x 40 to 160 and y 40 to 80. This point is eight pixels inside the upper
        // side, so the shade must fill the box and not just its middle; row 90 is ten pixels
        // outside.
        EXPECT_EQ(scene.target.at(60, 48), c.shown) << "near its edge";
        EXPECT_EQ(scene.target.at(100, 90), kWhite) << "outside it";
    }
}
