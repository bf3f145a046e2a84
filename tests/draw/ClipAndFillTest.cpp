// Clip rectangles and polygons, and solid polygon fills.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "view3d/Face.h"

using namespace draw_test;

namespace {

// Draws through a scene's context under a clip or with a fill, then reads pixels back from its
// target to see which were painted. The selectors act from their construction to the end of their
// block, so what is checked after the block also shows that the earlier state came back. The same
// box serves clips and fills, which treat its edges differently: the polygon clip keeps x = 100
// and y = 50, while a fill stops at 99 and 49.
const std::vector<Location2> kBox{{10, 10}, {100, 10}, {100, 50}, {10, 50}};


} // namespace

TEST(ClipPolygon, TheRightAndBottomEdgesOfThePolygonAreInside)
{
    Scene scene;
    windContext& context = scene.context;
    {
        drawingContext::clipRegionSelector clip(context, kBox);
        const ContextRect& visible = context.getVisibleRect();
        EXPECT_EQ(visible.left, 10);
        EXPECT_EQ(visible.right, 100);
        // A fill over the whole target shows what the clip lets through.
        drawingContext::brushSelector brush(context, rgbColor(0, 0, 0));
        // Without a pen there is no outline, so the painted pixels come from the fill alone.
        drawingContext::nullPenSelector pen(context);
        context.drawFlatPolygon({{0, 0}, {200, 0}, {200, 120}, {0, 120}});
    }
    struct Case {
        int x;
        int y;
        bool painted;
    };
    // The points come in pairs one pixel apart across each edge, so an edge that moves by a single
    // pixel fails the test.
    const Case cases[] = {
        {9, 30, false}, {10, 30, true}, {100, 30, true}, {101, 30, false},
        {50, 9, false}, {50, 10, true}, {50, 50, true}, {50, 51, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene.target.at(c.x, c.y) != kWhite, c.painted) << c.x << ", " << c.y;
    }
    // The clip and the visible rectangle are back afterwards.
    EXPECT_EQ(context.getVisibleRect().right, 220);
    // This line lies outside the box, so it would leave no pixel if the clip were still in force.
    blackLine(context, Location2(150, 80), Location2(160, 80));
    EXPECT_EQ(scene.target.at(155, 80), kBlack);
}

TEST(ClipPolygon, ANestedClipIntersectsTheOneInForce)
{
    Scene scene;
    windContext& context = scene.context;
    {
        drawingContext::clipRegionSelector outer(context, kBox);
        const std::vector<Location2> right{{60, 0}, {190, 0}, {190, 110}, {60, 110}};
        // The box covers x from 10 to 100 and this one from 60 to 190, which leaves 60 to 100 in
        // common. Being declared later, the inner clip is undone before the outer one.
        drawingContext::clipRegionSelector inner(context, right);
        blackLine(context, Location2(0, 30), Location2(190, 30));
    }
    const auto pixels = scene.target.painted();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.begin()->first, 60);
    EXPECT_EQ(pixels.rbegin()->first, 100);
}

TEST(ClipPolygon, TooFewPointsAreReported)
{
    Scene scene;
    MessageModeGuard quiet(kModeLogOnly);
    // Taken before the clip is made, so the history read below holds only what this test caused.
    const size_t before = getMessagingSystem().recordCount();
    {
        drawingContext::clipRegionSelector clip(scene.context, {{0, 0}, {5, 5}});
    }
    const std::vector<MessageRecord> history = getMessagingSystem().historySince(before);
    ASSERT_FALSE(history.empty());
    // The text looked for is the condition as it is written in the clip code: at least three
    // points. Rewording that condition makes this test fail.
    EXPECT_NE(history.back().text.find("pntsLog.size() > 2"), std::string::npos);
}

TEST(ClipRect, ClipsToTheRectangleAndComesBack)
{
    Scene scene;
    windContext& context = scene.context;
    {
        drawingContext::clipRectSelector clip(context, {20, 0, 40, 120});
        blackLine(context, Location2(0, 60), Location2(190, 60));
    }
    const auto pixels = scene.target.painted();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.begin()->first, 20);
    // A clip rectangle leaves its right edge out, so 40 ends at pixel 39, unlike the polygon clip.
    EXPECT_EQ(pixels.rbegin()->first, 39);
    host::DevRect box;
    EXPECT_EQ(scene.target.device().getClipBox(box), host::RegionKind::Simple);
    EXPECT_EQ(box.right, 200);
}

TEST(FillPolygon, TheFlagsChooseTheBrush)
{
    struct Case {
        const char* name;
        int16_t style;
        uint32_t flags;
        uint32_t expected;
    };
    // The argument, the caller's brush and the background are three different colours, none of
    // them white, so one pixel tells which of them was used.
    const rgbColor argument(0, 0, 200);
    const uint32_t callerBrush = rgb(0, 150, 0);
    const uint32_t background = rgb(40, 50, 60);
    const Case cases[] = {
        {"solid, bit 0 clear: the caller's brush", 1, 0x0, callerBrush},
        {"solid, bit 0 set, bit 2 clear: the background colour", 1, 0x1, background},
        {"solid, bits 0 and 2 set: the colour given", 1, 0x5, rgb(0, 0, 200)},
        {"a pattern, bit 0 clear: its background step", 3, 0x0, background},
        {"a pattern, bit 0 clear, bit 2 set: the colour under it", 3, 0x4, rgb(0, 0, 200)},
        {"a pattern, bit 0 set: no background", 3, 0x1, kWhite},
        {"no fill style", 0, 0x1, kWhite},
    };
    for (const Case& c : cases) {
        // A new scene for each row keeps paint from an earlier row out of the pixels checked.
        Scene scene;
        windContext& context = scene.context;
        context.setBackgroundColor(rgbColor(40, 50, 60));
        drawingContext::brushSelector brush(context, rgbColor(0, 150, 0));
        context.fillPolygon(kBox, c.style, 1.0, 0.0, argument, 0, 0, c.flags);
        EXPECT_EQ(scene.target.at(50, 30), c.expected) << c.name;
        EXPECT_EQ(scene.target.at(5, 30), kWhite) << c.name;
        // No outline: the fill leaves the right and bottom edges out.
        if (c.expected != kWhite) {
            EXPECT_EQ(scene.target.at(99, 49), c.expected) << c.name;
        }
        EXPECT_EQ(scene.target.at(100, 30), kWhite) << c.name;
        EXPECT_EQ(scene.target.at(50, 50), kWhite) << c.name;
    }
}

TEST(FillPolygon, InSingleColourModeAPatternDrawsOnlyItsOutline)
{
    WindUtilGuard guard;
    Scene scene;
    windContext& context = scene.context;
    drawingContext::singleColorScope single(context, false);
    // With these same style and flags the normal mode paints the background at (50, 30). Here that
    // pixel must stay white while the left and top edges are drawn.
    context.fillPolygon(kBox, 3, 1.0, 0.0, rgbColor(0, 0, 200), 0, 0, 0);
    EXPECT_EQ(scene.target.at(50, 30), kWhite);
    EXPECT_NE(scene.target.at(10, 30), kWhite);
    EXPECT_NE(scene.target.at(50, 10), kWhite);
}

TEST(FacePolygon, AProjectedFaceFillsItsDevicePoints)
{
    Target target;
    Face face(4);
    // The coordinates are rounded to the nearest pixel: 10.4 gives 10 and 40.6 gives 41. With the
    // right and bottom edges left out, the fill covers x 10 to 40 and y 10 to 29, which is 31 * 20
    // pixels; cutting off the fraction would give only 30 columns.
    face.getProjected() = {{10.4, 10.4, 5.0}, {40.6, 10.4, 2.0}, {40.6, 30.0, 1.0}, {10.4, 30.0, 0.0}};
    host::Brush* brush = host::createSolidBrush(0);
    host::DeviceObject* previous = target.device().select(brush);
    target.device().select(host::getStockObject(host::StockObject::NullPen));
    windContext::drawFacePolygon(&target.device(), face);
    // A missing device must be accepted and draw nothing, as must the face without points further
    // down.
    windContext::drawFacePolygon(nullptr, face);
    EXPECT_EQ(target.at(10, 10), kBlack);
    EXPECT_EQ(target.at(40, 29), kBlack);
    EXPECT_EQ(target.at(41, 20), kWhite);
    EXPECT_EQ(target.painted().size(), size_t(31 * 20));
    Face empty(0);
    windContext::drawFacePolygon(&target.device(), empty);
    // The earlier object is selected again first, so that the brush is no longer in use by the
    // device when it is deleted.
    target.device().select(previous);
    host::deleteObject(brush);
}
