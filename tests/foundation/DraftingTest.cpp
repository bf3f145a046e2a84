// Size labels, labels along lines with their white-out box, regular-polygon
// markers and fills under their selector, drawn on an off-screen device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "draw/DrawFixture.h"
#include "foundation/Drafting.h"
#include "foundation/Filling.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/pvector.h"
#include "model/fillStyle.h"

using namespace draw_test;

TEST(SizeLabel, FeetAndInchesRunTogetherInTheOrderOfTheMode)
{
    // False selects feet and inches here; the metric test below passes true. The guard is a named
    // local, so the choice holds for the whole test.
    const UnitSystemGuard units(false);
    struct Case {
        double width;
        double height;
        int mode;
        const char* text;
    };
    // Each size is rounded to whole inches, then written as feet followed by inches with no
    // separator: 82 is 6 feet 10, so "610", and 59.4 rounds to 59, giving "411". Rounding comes
    // before the split, so 11.5 becomes 12 and reads "10", not "011". Mode 1 puts width first,
    // mode 2 height first, mode 3 gives the width alone, and the unlisted modes 0 and 9 behave as
    // mode 1.
    const Case cases[] = {
        {36, 60, 1, "3050"},      {36, 60, 2, "5030"},  {36, 60, 3, "30"},
        {34, 82, 1, "210610"},    {36, 60, 0, "3050"},  {36, 60, 9, "3050"},
        {35.6, 59.4, 1, "30411"}, {11.5, 12.49, 1, "1010"}, {0, 0, 1, "0000"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // Filling with a non-zero byte means a missing terminator cannot be hidden by memory that
        // happened to be zero.
        std::memset(buffer, 'z', sizeof buffer);
        // Starts at a value no label can have, so a length left unwritten fails the comparison
        // below.
        int16_t length = -1;
        const int16_t answered = formatSizeLabel(c.width, c.height, c.mode, buffer, length);
        EXPECT_STREQ(buffer, c.text) << c.width << " x " << c.height << " mode " << c.mode;
        EXPECT_EQ(answered, int16_t(std::strlen(c.text)));
        EXPECT_EQ(length, answered);
    }
    // A short buffer is cut and stays terminated.
    char small[4];
    int16_t length = 0;
    // The full label is "210610"; four bytes hold three characters and the terminator. The call
    // passes no size, so hand it the array itself and not a pointer.
    formatSizeLabel(34, 82, 1, small, length);
    EXPECT_STREQ(small, "210");
}

TEST(SizeLabel, MetricSizesAreLengthsInTheCurrentUnits)
{
    const UnitSystemGuard units(true);
    // The expected texts depend on ten subdivisions: 213.36 times ten is 2133.6, which rounds to
    // 2134 and is written with a space after the thousands. An assertion stops the test here,
    // since the texts would mean nothing with another setting.
    ASSERT_EQ(gLengthSubdivisions, 10);
    EXPECT_EQ(formatSizeLabel(91.4, 213.36, 1), "914x2 134");
    EXPECT_EQ(formatSizeLabel(91.4, 213.36, 2), "2 134x914");
    EXPECT_EQ(formatSizeLabel(91.4, 213.36, 3), "914");
}

TEST(RegularPolygon, ItsSidesTouchTheFrameCircleAndTurnClockwise)
{
    const Location2 centre(10, 20);
    for (const int sides : {3, 4, 6, 8}) {
        // The frame's length, 5, is the distance from the centre to the middle of a side, not to a
        // corner, and its angle of 0.3 radians is where the first side faces.
        const pvector frame(centre, Location2(10 + 5 * std::cos(0.3), 20 + 5 * std::sin(0.3)));
        // The function writes through a bare pointer, so the caller must provide room for one
        // corner per side.
        std::vector<Location2> corners(static_cast<size_t>(sides));
        regularPolygonCorners(centre, frame, sides, corners.data());
        // Half a side is the inner radius times tan(pi / sides): for a square 5 * tan(45 degrees)
        // = 5, so its sides are 10 long.
        const double halfSide = 5 * std::tan(M_PI / sides);
        for (int i = 0; i < sides; ++i) {
            const Location2& a = corners[size_t(i)];
            // The modulo joins the last corner to the first, so the closing side is checked too.
            const Location2& b = corners[size_t((i + 1) % sides)];
            const Location2 middle((a.x + b.x) / 2, (a.y + b.y) / 2);
            EXPECT_NEAR(std::hypot(middle.x - centre.x, middle.y - centre.y), 5.0, 1e-9) << sides;
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 2 * halfSide, 1e-9) << sides;
            // Each next corner lies clockwise of the one before.
            const double cross = (a.x - centre.x) * (b.y - centre.y) - (a.y - centre.y) * (b.x - centre.x);
            // Negative means clockwise with y pointing up: from (1, 1) to (1, -1) around the
            // origin gives 1 * -1 - 1 * 1 = -2.
            EXPECT_LT(cross, 0.0) << sides;
        }
        // The first side's middle lies in the frame's direction.
        const Location2 firstMiddle((corners[0].x + corners[1].x) / 2, (corners[0].y + corners[1].y) / 2);
        EXPECT_NEAR(std::atan2(firstMiddle.y - centre.y, firstMiddle.x - centre.x), 0.3, 1e-9) << sides;
    }
}

TEST(RegularPolygon, TheFilledHexagonCoversItsInsideAndNothingBeyond)
{
    Scene scene(100, 100);
    // The fill call takes no colour and uses the brush selected here, so the selector must outlive
    // it.
    const drawingContext::brushSelector brush(scene.context, rgbColor(0, 0, 255));
    fillRegularPolygon(scene.context, Location2(50, 50), pvector(Location2(50, 50), Location2(80, 50)), 6);
    EXPECT_EQ(scene.target.at(50, 50), rgb(0, 0, 255));
    EXPECT_EQ(scene.target.at(78, 50), rgb(0, 0, 255));
    EXPECT_EQ(scene.target.at(50, 22), rgb(0, 0, 255));
    // A flat side faces the frame's direction at 30; the corners reach 34.6.
    EXPECT_EQ(scene.target.at(82, 50), kWhite);
    // The frame points along x, so corners lie straight above and below the centre, at 50 + 30 /
    // cos(30 degrees) = 84.6. Row 84 is inside and row 86 is outside.
    EXPECT_EQ(scene.target.at(50, 84), rgb(0, 0, 255));
    EXPECT_EQ(scene.target.at(50, 86), kWhite);
    // Without an outline: the pen is not used, so no black pixels.
    EXPECT_TRUE(scene.target.painted(kWhite).size() > 2000u);
    // The hexagon covers about 3118 pixels, so the size check above keeps this loop from passing
    // on an empty picture.
    for (const auto& [x, y] : scene.target.painted(kWhite)) {
        ASSERT_EQ(scene.target.at(x, y), rgb(0, 0, 255));
    }
}

TEST(TextAlongLine, AZeroOffsetPutsTheLabelOnTheNegativeSideAsFarAsTheLegacyGapWould)
{
    const pvector line(Location2(40, 60), Location2(260, 60));
    const double height = 12.0;
    Scene label(300, 140);
    label.context.setTransparentBackground(true);
    drawTextAlongLine(label.context, line, 110, 0.0, "Label", height, 0u, rgbColor(0, 0, 0));
    Scene placed(300, 140);
    placed.context.setTransparentBackground(true);
    // This overload, without the options argument, takes the offset as it stands. Were -18.6
    // adjusted again as a negative offset, it would become -55.8 and the pictures would differ.
    drawTextAlongLine(placed.context, line, 110, -1.55 * height, "Label", height, rgbColor(0, 0, 0));
    const auto ink = label.target.painted();
    // Two blank pictures would also compare equal, so some ink is required first.
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(ink, placed.target.painted());
    // A negative offset goes a further 3.1 heights that way; a positive one
    // is used as it stands.
    EXPECT_DOUBLE_EQ(labelSideOffset(0.0, height), -1.55 * height);
    // A tiny offset counts as zero, so rounding noise cannot make the label jump to the other
    // side.
    EXPECT_DOUBLE_EQ(labelSideOffset(1e-15, height), -1.55 * height);
    EXPECT_DOUBLE_EQ(labelSideOffset(-2.0, height), -2.0 - 3.1 * height);
    EXPECT_DOUBLE_EQ(labelSideOffset(5.0, height), 5.0);
}

TEST(TextAlongLine, TheBackgroundOptionClearsTheBoxBehindTheText)
{
    // A grey ground lets white pixels be told from untouched ones.
    const uint32_t grey = rgb(100, 100, 100);
    const pvector line(Location2(40, 60), Location2(260, 60));
    for (const bool background : {false, true}) {
        BackgroundColorGuard plan(rgbColor(255, 255, 255));
        Scene scene(300, 140, grey);
        scene.context.setBackgroundColor(rgbColor(255, 255, 255));
        // With a transparent background the text paints no ground of its own, so any white comes
        // from the option's box.
        scene.context.setTransparentBackground(true);
        drawTextAlongLine(scene.context, line, 110, 20.0, "Wide label", 12.0,
                          background ? kTextAlongLineBackground : 0u, rgbColor(0, 0, 0));
        size_t white = 0;
        for (const auto& [x, y] : scene.target.painted(grey)) {
            white += scene.target.at(x, y) == kWhite ? 1 : 0;
        }
        if (background) {
            // The box is at least the text's height by most of its width.
            EXPECT_GT(white, 400u);
            // Its raster operation is put back.
            EXPECT_EQ(scene.context.getRasterOp(), host::RasterOp::CopyPen);
        } else {
            EXPECT_EQ(white, 0u);
        }
    }
}

namespace {

// The pattern number decides the kind of fill: the tests below use 0 for none, 1 for solid and 5
// for lines over a background.
fillStyle solidFill(const rgbColor& colour, int16_t pattern)
{
    fillStyle style;
    style.setPattern(pattern);
    style.setColor(byLayerColor(colour));
    return style;
}

// This is 40 wide and 30 high, and the first corner is not repeated at the end.
const std::vector<Location2> kSquare = {Location2(10, 10), Location2(50, 10), Location2(50, 40), Location2(10, 40)};

} // namespace

TEST(PatternFill, ASolidFillPaintsTheInsideInItsColourAndPutsTheDeviceBack)
{
    Scene scene(80, 60);
    host::Device& device = scene.target.device();
    // The selected objects are remembered by address, so the checks at the end demand the very
    // same pen and brush, not merely equal ones.
    host::DeviceObject* pen = device.current(host::ObjectKind::Pen);
    host::DeviceObject* brush = device.current(host::ObjectKind::Brush);
    const double scale = scene.context.getLineScale();
    fillPolygonWithFillStyle(scene.context, kSquare, solidFill(rgbColor(200, 0, 0), 1));
    EXPECT_EQ(scene.target.at(10, 10), rgb(200, 0, 0));
    EXPECT_EQ(scene.target.at(49, 39), rgb(200, 0, 0));
    // Right and bottom edges stay out.
    EXPECT_EQ(scene.target.at(50, 20), kWhite);
    EXPECT_EQ(scene.target.at(20, 40), kWhite);
    // Columns 10 to 49 and rows 10 to 39 make 1200 pixels; the exact count also rules out an
    // outline or stray paint elsewhere.
    EXPECT_EQ(scene.target.painted().size(), size_t(40 * 30));
    EXPECT_EQ(device.current(host::ObjectKind::Pen), pen);
    EXPECT_EQ(device.current(host::ObjectKind::Brush), brush);
    EXPECT_EQ(scene.context.getLineScale(), scale);
}

TEST(PatternFill, AFillWithoutPatternLeavesEverythingAndAPatternPaintsTheBackgroundUnderIt)
{
    const uint32_t grey = rgb(90, 90, 90);
    {
        Scene scene(80, 60, grey);
        fillPolygonWithFillStyle(scene.context, kSquare, solidFill(rgbColor(200, 0, 0), 0));
        EXPECT_TRUE(scene.target.painted(grey).empty());
    }
    {
        Scene scene(80, 60, grey);
        scene.context.setBackgroundColor(rgbColor(255, 255, 255));
        const double scale = scene.context.getLineScale();
        fillStyle hatch = solidFill(rgbColor(0, 0, 200), 5);
        hatch.setFourth(3);
        fillPolygonWithFillStyle(scene.context, kSquare, hatch);
        // This pixel falls between the pattern's lines, so it shows the background. Another
        // pattern or spacing could put a line on it.
        EXPECT_EQ(scene.target.at(30, 25), kWhite);
        EXPECT_EQ(scene.target.at(5, 5), grey);
        EXPECT_EQ(scene.context.getLineScale(), scale);
    }
}

TEST(PatternFill, WithoutColourTheFillColourBecomesGreyOrBlackOrWhite)
{
    struct Case {
        const char* what;
        bool greys;
        int16_t pattern;
        rgbColor colour;
        rgbColor expected;
    };
    // The same near-white colour turns white as a solid but black as a pattern, because pattern
    // lines stay white only when they are exactly white.
    const Case cases[] = {
        {"solid in black and white: dark becomes black", false, 1, rgbColor(40, 10, 10), rgbColor(0, 0, 0)},
        {"solid in black and white: light becomes white", false, 1, rgbColor(250, 240, 245), rgbColor(255, 255, 255)},
        {"a pattern's lines in black unless white", false, 5, rgbColor(250, 240, 245), rgbColor(0, 0, 0)},
        {"a pattern's white lines stay white", false, 5, rgbColor(255, 255, 255), rgbColor(255, 255, 255)},
    };
    for (const Case& c : cases) {
        Scene scene(20, 20);
        scene.context.setPrintInColor(false);
        scene.context.setColorOffIsGrayscale(c.greys);
        const FillSelector selector(scene.context, c.colour, c.pattern, 1);
        EXPECT_EQ(selector.getColour(), c.expected) << c.what;
    }
    Scene scene(20, 20);
    scene.context.setPrintInColor(false);
    scene.context.setColorOffIsGrayscale(true);
    // The grey case stands outside the table because its expected value is computed with toGrey.
    rgbColor grey(200, 40, 10);
    grey.toGrey();
    EXPECT_EQ(FillSelector(scene.context, rgbColor(200, 40, 10), 1, 1).getColour(), grey);
    // If toGrey left the colour alone, the check above would pass without any conversion; this
    // rules that out.
    EXPECT_NE(grey, rgbColor(200, 40, 10));
}

TEST(LabelAtPoint, TheLabelIsCentredUnderThePointInTheHighlightColourWhileHighlighting)
{
    testing_support::PreferencesGuard preferences;
    getPrefMgr().setColor(kPrefSelectionHighlightColor, rgbColor(0, 160, 0));
    // Each call draws on a fresh scene, so the pictures differ only in the point's height and the
    // highlight mode.
    const auto drawn = [](double y, bool highlight) {
        auto scene = std::make_unique<Scene>(300, 160);
        scene->context.setTransparentBackground(true);
        scene->context.setHighlightMode(highlight);
        drawLabelAtPoint(scene->context, Location2(150, y), "Centred", 12.0, rgbColor(0, 0, 0));
        return scene;
    };
    for (const bool highlight : {false, true}) {
        const auto upper = drawn(40, highlight);
        const auto lower = drawn(60, highlight);
        const auto ink = upper->target.painted();
        ASSERT_FALSE(ink.empty());
        int32_t left = INT32_MAX, right = INT32_MIN;
        bool tinted = false;
        std::set<std::pair<int32_t, int32_t>> moved;
        for (const auto& [x, y] : ink) {
            left = std::min(left, x);
            right = std::max(right, x);
            // One pixel of exactly the highlight colour is enough. The label is asked for in
            // black, so green can only come from highlighting.
            tinted = tinted || upper->target.at(x, y) == rgb(0, 160, 0);
            // The two points are 60 - 40 = 20 apart, so the lower label must be the upper one
            // shifted by 20 rows.
            moved.emplace(x, y + 20);
        }
        EXPECT_NEAR((left + right) / 2.0, 150.0, 2.0) << highlight;
        // The label follows its point down the screen.
        EXPECT_EQ(lower->target.painted(), moved) << highlight;
        EXPECT_EQ(tinted, highlight);
    }
}
