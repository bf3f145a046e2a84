// Swatches of fills and materials drawn on an off-screen bitmap, and the
// checkerboard behind transparent colours, checked by their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "DrawFixture.h"
#include "app/applicationManager.h"
#include "PatternFixture.h"
#include "draw/PatternSwatch.h"
#include "draw/pattern.h"
#include "common/TestSupport.h"
#include "error/VixException.h"
#include "host/DrawDevice.h"
#include "images/imageFiles.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"

using namespace draw_test;

namespace {

constexpr uint32_t kRed = rgb(255, 0, 0);
constexpr uint32_t kButtonFacePixel = rgb(240, 240, 240);

// The rows of the column that hold the colour, inside the swatch's border.
std::vector<int32_t> rowsOf(const Target& target, int32_t x, uint32_t colour, const IntRect& rect)
{
    std::vector<int32_t> rows;
    // The first and last rows are skipped because the frame is drawn there and could share the
    // colour. Rows come out in ascending order, so the distances that gaps() takes are positive.
    for (int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
        if (target.at(x, y) == colour) {
            rows.push_back(y);
        }
    }
    return rows;
}

std::vector<int32_t> gaps(const std::vector<int32_t>& rows)
{
    std::vector<int32_t> out;
    // n rows give n - 1 distances. No row or a single one gives an empty result, which is why the
    // callers assert a minimum count before comparing.
    for (size_t i = 1; i < rows.size(); ++i) {
        out.push_back(rows[i] - rows[i - 1]);
    }
    return out;
}

// Pixel pairs of the colour inside the rectangle that step up to the right
// ("/") and down to the right ("\").
std::pair<int, int> diagonalSteps(const Target& target, const IntRect& r, uint32_t colour)
{
    int rising = 0;
    int falling = 0;
    // The margins keep the neighbours at y - 1, y + 1 and x + 1 inside the frame, so border pixels
    // are never counted as part of a diagonal.
    for (int32_t y = r.top + 2; y < r.bottom - 2; ++y) {
        for (int32_t x = r.left + 1; x < r.right - 2; ++x) {
            if (target.at(x, y) != colour) {
                continue;
            }
            // Rows count downwards, so the neighbour at y - 1 is the one above and the pair forms
            // a "/".
            rising += target.at(x + 1, y - 1) == colour ? 1 : 0;
            falling += target.at(x + 1, y + 1) == colour ? 1 : 0;
        }
    }
    return {rising, falling};
}

} // namespace

TEST(PatternSwatch, TheDiagonalKindsChangePlacesOnTheDownwardYAxis)
{
    // Kind 4 is drawn with kind 5's lines and the other way round, so that
    // each looks as it does in a plan: kind 4 rising to the right.
    const IntRect rect{0, 0, 60, 40};
    // For either kind the expected direction must show more than 100 pixel pairs and the other
    // none at all, so a swatch with both diagonals would fail too.
    for (const auto& [kind, rises] : {std::pair{4, true}, std::pair{5, false}}) {
        Scene scene(60, 40);
        paintPatternSwatch(scene.context, rect, nullptr, kind, rgbColor(255, 0, 0), 2.0, 0.0);
        const auto [rising, falling] = diagonalSteps(scene.target, rect, kRed);
        EXPECT_GT(rises ? rising : falling, 100) << kind;
        EXPECT_EQ(rises ? falling : rising, 0) << kind;
    }
}

TEST(PatternSwatch, SizesBelowTwoDrawAtTwo)
{
    struct Case {
        bool metric;
        double scale;
        // One fine unit, 40 swatch pixels a rounded inch: 5 pixels at size 2
        // in sixteenths, 3.2 at size 2 in tenths of a centimetre.
        std::vector<int32_t> gaps;
    };
    // In sixteenths the distance is size / 16 * 40 pixels: size 2 gives 5 and size 4 gives 10,
    // while 0.5 and 1 are raised to 2 and also give 5. In metric an inch is rounded to 25 tenths,
    // so size 2 gives 2 / 25 * 40 = 3.2.
    const Case cases[] = {
        {false, 0.5, {5}}, {false, 1.0, {5}}, {false, 2.0, {5}}, {false, 4.0, {10}}, {true, 0.5, {3, 4}},
    };
    const IntRect rect{0, 0, 40, 60};
    for (const Case& c : cases) {
        const UnitSystemGuard units(c.metric);
        Scene scene(40, 60);
        paintPatternSwatch(scene.context, rect, nullptr, 2, rgbColor(255, 0, 0), c.scale, 0.0);
        const std::vector<int32_t> found = gaps(rowsOf(scene.target, 20, kRed, rect));
        ASSERT_GE(found.size(), 3u) << c.scale;
        const std::set<int32_t> distinct(found.begin(), found.end());
        EXPECT_EQ(distinct, std::set<int32_t>(c.gaps.begin(), c.gaps.end())) << c.metric << " " << c.scale;
    }
}

TEST(PatternSwatch, SolidAndEmptyKindsAndTheBorder)
{
    const IntRect rect{5, 4, 45, 34};
    {
        Scene scene(50, 40);
        paintPatternSwatch(scene.context, rect, nullptr, 1, rgbColor(0, 0, 255), 2.0, 0.0);
        EXPECT_EQ(scene.target.at(20, 20), rgb(0, 0, 255));
        // The first pixel inside the frame at (5, 4): the solid colour reaches right up to the
        // border.
        EXPECT_EQ(scene.target.at(5 + 1, 4 + 1), rgb(0, 0, 255));
        EXPECT_EQ(scene.target.at(3, 20), kWhite) << "nothing outside the item";
        EXPECT_EQ(scene.target.at(46, 20), kWhite);
    }
    {
        // A pattern swatch: white behind red lines, framed in the pen the
        // context had.
        Scene scene(50, 40, rgb(0, 255, 0));
        // The green ground makes the white visible: if the swatch did not paint its background,
        // green would turn up among the inside colours.
        paintPatternSwatch(scene.context, rect, nullptr, 3, rgbColor(255, 0, 0), 2.0, 0.0);
        std::set<uint32_t> inside;
        for (int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
            for (int32_t x = rect.left + 1; x < rect.right - 1; ++x) {
                inside.insert(scene.target.at(x, y));
            }
        }
        // Exactly two colours, so the lines are drawn without blended edge pixels.
        EXPECT_EQ(inside, (std::set<uint32_t>{kWhite, kRed}));
        for (int32_t x = rect.left; x < rect.right; ++x) {
            EXPECT_EQ(scene.target.at(x, rect.top), kBlack) << x;
            EXPECT_EQ(scene.target.at(x, rect.bottom - 1), kBlack) << x;
        }
        // The right edge is exclusive: column 45 is the first one outside and keeps the ground
        // colour.
        EXPECT_EQ(scene.target.at(rect.right, 20), rgb(0, 255, 0)) << "clipped to the item";
    }
}

TEST(PatternSwatch, FilePatternKindsNeedTheDocument)
{
    Scene scene(20, 20);
    try {
        paintPatternSwatch(scene.context, IntRect{0, 0, 20, 20}, nullptr, 20, rgbColor(0, 0, 0), 2.0, 0.0);
        // Reached only if painting returns normally. The try block is used instead of EXPECT_THROW
        // so that the code of the exception can be checked.
        FAIL() << "no exception";
    } catch (const VixException& e) {
        EXPECT_EQ(e.getCode(), 272000004);
    }
    // The default fill and the kinds without lines draw white without one.
    for (const int32_t kind : {65535, 0, -1}) {
        // A green ground again, so that white in the middle proves the swatch was painted and not
        // just left alone.
        Scene white(20, 20, rgb(0, 255, 0));
        EXPECT_NO_THROW(paintPatternSwatch(white.context, IntRect{0, 0, 20, 20}, nullptr, kind, rgbColor(255, 0, 0),
                                           2.0, 0.0))
            << kind;
        EXPECT_EQ(white.target.at(10, 10), kWhite) << kind;
    }
}

TEST(MaterialSwatch, NoMaterialShowsItsTextInABlackFrame)
{
    const IntRect rect{10, 10, 130, 50};
    Scene scene(140, 60);
    paintMaterialSwatch(scene.context, rect, nullptr);
    for (int32_t x = rect.left; x < rect.right; ++x) {
        EXPECT_EQ(scene.target.at(x, rect.top), kBlack) << x;
        EXPECT_EQ(scene.target.at(x, rect.bottom - 1), kBlack) << x;
    }
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        EXPECT_EQ(scene.target.at(rect.left, y), kBlack) << y;
        EXPECT_EQ(scene.target.at(rect.right - 1, y), kBlack) << y;
    }
    EXPECT_EQ(scene.target.at(rect.left + 1, rect.top + 1), kButtonFacePixel);
    EXPECT_EQ(scene.target.at(rect.right - 2, rect.bottom - 2), kButtonFacePixel);
    EXPECT_EQ(scene.target.at(rect.left - 1, rect.top), kWhite);
    // The text lies in the middle, on the button face (no background box).
    int32_t left = rect.right;
    // The box starts inside out, left at the right edge and top at the bottom, so any text pixel
    // pulls it into shape. Without text left stays greater than right and the assertion below
    // fails.
    int32_t right = rect.left;
    int32_t top = rect.bottom;
    int32_t bottom = rect.top;
    std::set<uint32_t> colours;
    for (int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
        for (int32_t x = rect.left + 1; x < rect.right - 1; ++x) {
            const uint32_t pixel = scene.target.at(x, y);
            colours.insert(pixel);
            if (pixel != kButtonFacePixel) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(colours.count(kWhite), 0u);
    ASSERT_LT(left, right) << "text drawn";
    EXPECT_GT(right - left, 40) << "a text of eleven characters";
    // The leading blank of the text moves its ink right of the centre.
    const int32_t middle = (rect.left + rect.right) / 2;
    // The frame's centre is (70, 30). The text's box may miss it by 4 pixels across and 3 down.
    EXPECT_LE(std::abs((left + right) / 2 - middle), 4);
    EXPECT_LE(std::abs((top + bottom) / 2 - (rect.top + rect.bottom) / 2), 3);
}

TEST(PictureSwatch, APictureFillsItsFrameAndAPathThatDoesNotLoadShowsItsText)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("picture-swatch");
    const std::string orange = (folder / "orange.png").string();
    // The pixel value holds red, green and blue from the high end down: 0x00FF8000 is (255, 128,
    // 0), the orange looked for below.
    ASSERT_TRUE(savePixelsAsImageFile(100, 50, std::vector<uint32_t>(100 * 50, 0x00FF8000), orange));
    const IntRect rect{4, 4, 55, 55};
    // Counts the pixels inside the frame that differ from the given ground colour: 0 means a
    // uniform area, a larger number means something was drawn on it.
    const auto inkInside = [&rect](const Target& target, uint32_t face) {
        int ink = 0;
        for (int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
            for (int32_t x = rect.left + 1; x < rect.right - 1; ++x) {
                ink += target.at(x, y) != face ? 1 : 0;
            }
        }
        return ink;
    };
    // One picture that loads, then an empty path and a missing file, which must both end in the
    // same text swatch.
    for (const std::string& path : {orange, std::string(), (folder / "missing.png").string()}) {
        SCOPED_TRACE(path);
        Scene scene(60, 60);
        drawPictureSwatch(*scene.context.getHDC(), rect, path);
        for (int32_t x = rect.left; x < rect.right; ++x) {
            EXPECT_EQ(scene.target.at(x, rect.top), kBlack) << x;
            EXPECT_EQ(scene.target.at(x, rect.bottom - 1), kBlack) << x;
        }
        EXPECT_EQ(scene.target.at(rect.right, 20), kWhite) << "nothing outside the rectangle";
        if (path == orange) {
            // Stretched over the whole swatch, not kept at its proportions.
            EXPECT_EQ(scene.target.at(rect.left + 1, rect.top + 1), rgb(255, 128, 0));
            EXPECT_EQ(scene.target.at(rect.right - 2, rect.bottom - 2), rgb(255, 128, 0));
            // The picture is 100 by 50 and the frame 51 by 51, so an image kept at its proportions
            // would leave strips of another colour, and these would be counted here.
            EXPECT_EQ(inkInside(scene.target, rgb(255, 128, 0)), 0);
        } else {
            EXPECT_EQ(scene.target.at(rect.left + 1, rect.top + 1), kButtonFacePixel);
            EXPECT_GT(inkInside(scene.target, kButtonFacePixel), 20) << "the \"No Picture\" text";
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(MaterialSwatch, ColourPatternAndPatternColour)
{
    struct Case {
        const char* what;
        bool metric;
        uint8_t type;
        int16_t dimensionA;
        bool ownPattern;
        // Rows apart of the pattern lines; 0: only the colour shows.
        int32_t gap;
    };
    // At this size a sixteenth is a quarter pixel: 16 give 4 pixels, 32 give 8, and dimension 0
    // stands for a foot of 192, giving 48. In metric the foot is 12 * 25 = 300 tenths and also
    // fills 48 pixels.
    const Case cases[] = {
        {"own pattern of one, dimension 0: a foot of sixteenths", false, 19, 0, true, 48},
        {"own pattern, dimension 32 sixteenths", false, 19, 32, true, 8},
        {"own pattern, dimension 0 in metric: 12 x 25 tenths", true, 19, 0, true, 48},
        {"type 19 without a pattern of its own", false, 19, 16, false, 0},
        {"strips of 16 sixteenths", false, 2, 16, false, 4},
    };
    const IntRect rect{0, 0, 30, 120};
    for (const Case& c : cases) {
        const UnitSystemGuard units(c.metric);
        matDesc material;
        material.setColour(rgbColor(0, 0, 255));
        material.setPatternColour(rgbColor(255, 0, 0));
        material.setMaterialType(c.type);
        material.setUnitHeight(c.dimensionA);
        material.setGrouping(1);
        material.setJoint(0);
        if (c.ownPattern) {
            // The pattern's lines are 1 apart, so the distance seen in the swatch comes from the
            // material's dimension alone.
            material.setCustomPattern(horizontalLines(1.0), true);
        }
        Scene scene(30, 120);
        paintMaterialSwatch(scene.context, rect, &material);
        const std::vector<int32_t> rows = rowsOf(scene.target, 15, kRed, rect);
        if (c.gap == 0) {
            // Without a pattern of its own, type 19 shows the material colour over the whole
            // height and the pattern colour nowhere.
            EXPECT_TRUE(rows.empty()) << c.what;
            for (int32_t y = 1; y < 119; ++y) {
                ASSERT_EQ(scene.target.at(15, y), rgb(0, 0, 255)) << c.what << " " << y;
            }
            continue;
        }
        // The widest distance, 48, still leaves room for two lines in the 118 rows inside the
        // frame; fewer than two would give no distance to compare.
        ASSERT_GE(rows.size(), 2u) << c.what;
        const std::vector<int32_t> found = gaps(rows);
        EXPECT_EQ(std::set<int32_t>(found.begin(), found.end()), std::set<int32_t>{c.gap}) << c.what;
        EXPECT_EQ(scene.target.at(15, rows[0] + 1), rgb(0, 0, 255)) << c.what << ": the colour between";
        EXPECT_EQ(scene.target.at(15, 0), kBlack) << c.what << ": the border in the pen before";
    }
}

TEST(Checkerboard, SquaresOfEightFromTheDeviceOrigin)
{
    const IntRect rect{3, 5, 41, 30};
    Scene scene(50, 40, rgb(0, 0, 255));
    fillCheckerboard(scene.context, rect);
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 50; ++x) {
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            if (!inside) {
                ASSERT_EQ(scene.target.at(x, y), rgb(0, 0, 255)) << x << " " << y;
                continue;
            }
            colours.insert(scene.target.at(x, y));
            // Squares are counted from device point (0, 0), not from the rectangle's corner. The
            // rectangle starts at x = 3, so its first square is cut to columns 3 to 7: (3, 5)
            // gives 0 + 0, even and white, and (8, 5) gives 1 + 0, odd.
            const bool odd = ((x / 8) + (y / 8)) % 2 != 0;
            ASSERT_EQ(scene.target.at(x, y) == kWhite, !odd) << x << " " << y;
        }
    }
    // The loop only asks that odd squares are not white; this makes sure they all share one
    // colour.
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_NE(applicationManager::loadBitmapResource("checker"), nullptr) << "resource names ignore case";
    // A name that merely begins with an existing one finds nothing, and the answer is null.
    EXPECT_EQ(applicationManager::loadBitmapResource("CHECKERS"), nullptr);
}

TEST(MaterialSwatch, ATextureIsShownWholeInItsShapeAndWithoutOneTheSwatchSaysNoTexture)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("texture-swatch");
    const std::string wide = (folder / "wide.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(100, 50, std::vector<uint32_t>(100 * 50, 0x00FF8000), wide));
    const IntRect rect{4, 4, 55, 55};
    const uint32_t orange = rgb(255, 128, 0);
    matDesc textured;
    textured.setTexture(wide, false);
    matDesc plain;
    // The material without a texture and the null material must both end in the same text swatch.
    for (matDesc* material : {&textured, &plain, static_cast<matDesc*>(nullptr)}) {
        SCOPED_TRACE(material == nullptr ? "none" : material == &plain ? "plain" : "textured");
        Scene scene(60, 60);
        drawMaterialSwatch(scene.context, rect, material);
        for (int32_t x = rect.left; x < rect.right; ++x) {
            EXPECT_EQ(scene.target.at(x, rect.top), kBlack) << x;
            EXPECT_EQ(scene.target.at(x, rect.bottom - 1), kBlack) << x;
        }
        const int32_t middle = (rect.top + rect.bottom) / 2;
        if (material == &textured) {
            // Twice as wide as high: a band across the middle, button face
            // above and below it.
            EXPECT_EQ(scene.target.at(rect.left + 1, middle), orange);
            EXPECT_EQ(scene.target.at(rect.right - 2, middle), orange);
            EXPECT_EQ(scene.target.at(30, rect.top + 5), kButtonFacePixel);
            EXPECT_EQ(scene.target.at(30, rect.bottom - 6), kButtonFacePixel);
        } else {
            // "No Texture", centred on the button face.
            int32_t left = rect.right;
            // Only the horizontal extent is measured: both limits start at the opposite edge, so
            // they cross over as soon as one text pixel is found.
            int32_t right = rect.left;
            for (int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
                for (int32_t x = rect.left + 1; x < rect.right - 1; ++x) {
                    if (scene.target.at(x, y) != kButtonFacePixel) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            ASSERT_LT(left, right) << "no text";
            EXPECT_GT(right - left, 25);
            EXPECT_LE(std::abs((left + right) / 2 - (rect.left + rect.right) / 2), 3);
            EXPECT_EQ(scene.target.at(rect.left + 1, rect.top + 1), kButtonFacePixel);
        }
    }
    std::filesystem::remove_all(folder);
}
