// Lines, visible rectangles and colours of the window context, by pixels.
#include <set>

#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "foundation/devTrans.h"

using namespace draw_test;

namespace {

std::set<std::pair<int32_t, int32_t>> pixelsOfLine(const Location2& from, const Location2& to, bool normalised)
{
    Scene scene;
    scene.context.setNormalisedDirection(normalised);
    drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
    scene.context.drawLine(from, to);
    return scene.target.painted();
}

} // namespace

TEST(WindContextSetup, TheVisibleRectangleIsTheClipBoxGrownBy20)
{
    struct Case {
        const char* name;
        bool emptyClip;
        bool rectClip;
        ContextRect expected;
    };
    const Case cases[] = {
        {"no clip region: the whole bitmap", false, false, {-20, -20, 220, 140}},
        {"a clip rectangle", false, true, {10 - 20, 5 - 20, 60 + 20, 40 + 20}},
        {"a null region: the whole coordinate range", true, false, {-32788, -32788, 32787, 32787}},
    };
    for (const Case& c : cases) {
        Target target;
        host::Region* region = nullptr;
        if (c.emptyClip) {
            region = host::createRectRegion(0, 0, 0, 0);
        } else if (c.rectClip) {
            region = host::createRectRegion(10, 5, 60, 40);
        }
        if (region != nullptr) {
            target.device().selectClipRegion(region);
            host::deleteObject(region);
        }
        TovelView view;
        windContext context(&view, target.holder);
        const ContextRect& r = context.getVisibleRect();
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
}

TEST(WindContextLines, EndPixelsAreLeftOutAndAPointIsOnePixel)
{
    using Pixels = std::set<std::pair<int32_t, int32_t>>;
    Pixels tenAlong;
    for (int x = 0; x < 10; ++x) {
        tenAlong.emplace(x, 0);
    }
    Pixels down;
    for (int y = 3; y < 8; ++y) {
        down.emplace(4, y);
    }
    struct Case {
        const char* name;
        Location2 from;
        Location2 to;
        Pixels expected;
    };
    const Case cases[] = {
        {"a point", {0, 0}, {0, 0}, {{0, 0}}},
        {"a point off the origin, rounded", {5.4, 6.6}, {5.4, 6.6}, {{5, 7}}},
        {"ten pixels along", {0, 0}, {10, 0}, tenAlong},
        {"straight down", {4, 3}, {4, 8}, down},
        {"a diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixelsOfLine(c.from, c.to, false), c.expected) << c.name;
    }
}

TEST(WindContextLines, NormalisedDirectionGivesTheSamePixelsBothWays)
{
    const Location2 a(3, 4);
    const Location2 b(57, 31);
    const Location2 c(20, 90);
    const Location2 d(21, 10);
    for (const auto& [p, q] : {std::pair{a, b}, std::pair{c, d}, std::pair{a, c}}) {
        const auto forward = pixelsOfLine(p, q, true);
        const auto backward = pixelsOfLine(q, p, true);
        EXPECT_EQ(forward, backward);
        EXPECT_FALSE(forward.empty());
        // Without the flag each direction leaves out its own end pixel.
        EXPECT_NE(pixelsOfLine(p, q, false), pixelsOfLine(q, p, false));
    }
}

TEST(WindContextLines, ThinLinesAreClippedToTheVisibleRectangle)
{
    Scene scene;
    scene.context.setThickLines(false);
    scene.context.setVisibleRect({10, 10, 50, 50});
    drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
    scene.context.drawLine(Location2(0, 20), Location2(100, 20));
    const auto pixels = scene.target.painted();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.begin()->first, 10);
    EXPECT_EQ(pixels.rbegin()->first, 49);
}

TEST(WindContextColours, PenColoursOnABlackBackgroundAndWhenPrinting)
{
    struct Case {
        const char* name;
        uint32_t background; // 0x00BBGGRR preference value
        bool printing;
        bool printInColor;
        bool grayscale;
        rgbColor colour;
        uint32_t expected; // 0x00RRGGBB pixel
    };
    const Case cases[] = {
        {"black background: white draws black", 0x000000, false, true, false, rgbColor(255, 255, 255), kBlack},
        {"black background: black draws white", 0x000000, false, true, false, rgbColor(0, 0, 0), kWhite},
        {"black background: red stays red", 0x000000, false, true, false, rgbColor(255, 0, 0), rgb(255, 0, 0)},
        {"white background: black stays black", 0xFFFFFF, false, true, false, rgbColor(0, 0, 0), kBlack},
        {"printing: white is not swapped", 0x000000, true, true, false, rgbColor(255, 255, 255), kWhite},
        {"printing without colour: red draws black", 0xFFFFFF, true, false, false, rgbColor(255, 0, 0), kBlack},
        {"printing without colour: white stays white", 0xFFFFFF, true, false, false, rgbColor(255, 255, 255),
         kWhite},
        {"printing in grey: red draws its grey", 0xFFFFFF, true, false, true, rgbColor(255, 0, 0),
         rgb(76, 76, 76)},
    };
    for (const Case& c : cases) {
        BackgroundColorGuard background(uint32_t(c.background));
        Scene scene(40, 10, 0x00808080);
        scene.context.setPrinting(c.printing);
        scene.context.setPrintInColor(c.printInColor);
        scene.context.setColorOffIsGrayscale(c.grayscale);
        {
            drawingContext::layerSelector layer(scene.context, 0, 1, 0, c.colour);
            scene.context.drawLine(Location2(0, 5), Location2(30, 5));
        }
        EXPECT_EQ(scene.target.at(10, 5), c.expected) << c.name;
    }
}

TEST(WindContextColours, ACopiedContextKeepsItsByLayerFlagsApart)
{
    Scene scene;
    scene.context.setLineStyle(drawingContext::kByLayer);
    scene.context.setLineWeight(4);
    windContext copy(scene.context);
    EXPECT_TRUE(copy.isLineStyleByLayer());
    EXPECT_FALSE(copy.isLineWeightByLayer());
    EXPECT_EQ(copy.getHDC(), scene.context.getHDC());
    EXPECT_FALSE(copy.isNormalisedDirection());
}

TEST(WindContextCircles, ACircleIsOneClosedRingAndAStretchedOneA36Gon)
{
    Scene round;
    {
        drawingContext::layerSelector layer(round.context, 0, 1, 0, rgbColor(0, 0, 0));
        circleRecord circle;
        circle.centre = Location2(50, 50);
        circle.radius = 20;
        round.context.drawCircle(circle);
    }
    const auto ring = round.target.painted();
    ASSERT_FALSE(ring.empty());
    // A whole ring: pixels on every side, and the centre left alone.
    EXPECT_EQ(round.target.at(50, 50), kWhite);
    int32_t left = 1000;
    int32_t right = -1000;
    int32_t top = 1000;
    int32_t bottom = -1000;
    for (const auto& [x, y] : ring) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_NEAR(left, 30, 1);
    EXPECT_NEAR(right, 69, 1);
    EXPECT_NEAR(top, 30, 1);
    EXPECT_NEAR(bottom, 69, 1);

    // Under a transform whose scales differ by more than 5 % the circle is
    // drawn as 36 lines, and so reaches its stretched extent.
    Scene stretched;
    devTrans mapping;
    mapping.scaleBy(2.0, 1.0);
    stretched.context.setTransform(mapping);
    {
        drawingContext::layerSelector layer(stretched.context, 0, 1, 0, rgbColor(0, 0, 0));
        circleRecord circle;
        circle.centre = Location2(40, 50);
        circle.radius = 20;
        stretched.context.drawCircle(circle);
    }
    const auto polygon = stretched.target.painted();
    ASSERT_FALSE(polygon.empty());
    EXPECT_EQ(polygon.begin()->first, 40);
    EXPECT_NEAR(polygon.rbegin()->first, 120, 1);
}
