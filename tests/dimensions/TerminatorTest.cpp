// Terminators: the measures of every style and the shapes some styles draw,
// by their pixels on an off-screen target.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dimensions/arrowheadPainter.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"

namespace {

struct TerminatorRow {
    int style;
    double filled;
    double length;
    double symmetric;
    double width;
};

// The measures each style should have.
const TerminatorRow kRows[] = {
    {0, 0, 0, 0, 0.5},     {1, 0, 0, 1, 1},       {2, 1, 0, 1, 1},       {3, 1, 0, 1, 1},
    {4, 1, 0, 1, 1},       {5, 0, 0, 0, 0.5},     {6, 0, 0, 1, 1},       {7, 1, 0, 1, 1},
    {8, 1, 0, 1, 1},       {9, 1, 0, 1, 1},       {10, 0, 0, 0, 1},      {11, 0, 0, 0, 0.5},
    {12, 0, 0, 0, 0.25},   {13, 1, 1, 0, 1},      {14, 1, 1, 0, 0.5},    {15, 1, 1, 0, 0.25},
    {16, 1, 0, 0, 1},      {17, 1, 0, 0, 0.5},    {18, 1, 0, 0, 0.25},   {19, 1, 0.5, 1, 0.5},
    {20, 1, 0, 1, 0.5},    {21, 1, 1, 0, 0.5},    {22, 1, 0.5, 1, 0.5},  {23, 1, 0, 1, 0.5},
    {24, 1, 0.5, 1, 0.5},  {25, 1, 0.5, 0, 0.5},  {26, 0, 0, 0, 0.5},    {27, 1, 1, 0, 0.5},
    {28, 1, 0.91, 0, 1.0 / 3}, {29, 1, 0, 0, 1.0 / 3}, {30, 0, 0, 0, 1.0 / 3}, {31, 1, 0.86, 0, 0.25},
    {32, 1, 0, 0, 0.25},   {33, 0, 0, 0, 0.25},   {34, 1, 0.82, 0, 0.25}, {35, 1, 0, 0, 0.25},
    {36, 0, 0, 0, 0.25},   {37, 1, 0, 0, 1.0 / 3}, {38, 0, 0, 0, 1.0 / 3}, {39, 1, 0, 0, 0.25},
    {40, 0, 0, 0, 0.25},   {41, 1, 0, 0, 0.25},   {42, 0, 0, 0, 0.25},   {43, 1, 0, 0, 1.0 / 3},
    {44, 0, 0, 0, 1.0 / 3}, {45, 1, 0, 0, 0.25},  {46, 0, 0, 0, 0.25},   {47, 1, 0, 0, 0.25},
    {48, 0, 0, 0, 0.25},   {49, 0, 0, 0, 0},
};

constexpr uint32_t kRed = draw_test::rgb(255, 0, 0);

// A terminator of the style drawn at (100, 60) pointing along +x, 20 plan
// units (pixels) big.
std::set<std::pair<int32_t, int32_t>> drawnPixels(int style, bool suppressFills, draw_test::Scene& scene)
{
    UnitSystemGuard units(false);
    scene.context.setSuppressFills(suppressFills);
    const int size = static_cast<int>(std::lround(20.0 / gFineIncrement));
    drawTerminator(scene.context, nullptr, pvector(Location2(100, 60), Vector2(1.0, 0.0, 1.0)), style, size,
                   byLayerColor(rgbColor(255, 0, 0), false), false);
    return scene.target.painted();
}

} // namespace

TEST(Terminators, EveryStyleMeasuresByItsRowInEveryMode)
{
    UnitSystemGuard units(false);
    const int size = 32;
    for (const TerminatorRow& row : kRows) {
        SCOPED_TRACE(row.style);
        EXPECT_EQ(getArrowLength(nullptr, row.style, size, 0), row.filled);
        EXPECT_DOUBLE_EQ(getArrowLength(nullptr, row.style, size, 1), size * row.length * 0.0625);
        EXPECT_EQ(getArrowLength(nullptr, row.style, size, 2), row.symmetric);
        EXPECT_DOUBLE_EQ(getArrowLength(nullptr, row.style, size, 3), size * row.width);
        EXPECT_EQ(getArrowLength(nullptr, row.style, size, 4), 0.0);
    }
    EXPECT_EQ(getArrowLength(nullptr, 200, size, 3), 0.0);
    std::vector<int> offered{1};
    listArrowStyles(offered);
    EXPECT_EQ(offered, (std::vector<int>{11, 12, 13, 14, 15}));
}

TEST(Terminators, AClosedArrowIsFilledUnlessFillsAreSuppressed)
{
    {
        draw_test::Scene scene;
        const auto painted = drawnPixels(13, false, scene);
        EXPECT_EQ(scene.target.at(90, 60), kRed) << "inside the triangle";
        EXPECT_EQ(scene.target.at(82, 70), kRed);
        EXPECT_EQ(scene.target.at(100, 70), draw_test::kWhite) << "beside the tip";
        EXPECT_EQ(scene.target.at(78, 60), draw_test::kWhite) << "behind the base";
        EXPECT_GT(painted.size(), 300u);
    }
    {
        draw_test::Scene scene;
        const auto painted = drawnPixels(13, true, scene);
        EXPECT_EQ(scene.target.at(90, 60), draw_test::kWhite) << "outlined only";
        EXPECT_EQ(scene.target.at(80, 60), kRed) << "the base";
        EXPECT_EQ(scene.target.at(90, 50), kRed) << "a side";
        EXPECT_LT(painted.size(), 120u);
    }
}

TEST(Terminators, NothingDotAndFallbackShapes)
{
    {
        draw_test::Scene scene;
        EXPECT_TRUE(drawnPixels(26, false, scene).empty()) << "style 26 draws nothing";
    }
    {
        draw_test::Scene scene;
        const auto painted = drawnPixels(23, false, scene);
        EXPECT_EQ(scene.target.at(100, 60), kRed) << "a dot on the point";
        EXPECT_EQ(scene.target.at(106, 60), draw_test::kWhite);
        EXPECT_EQ(scene.target.at(94, 60), draw_test::kWhite);
        EXPECT_GT(painted.size(), 20u);
        EXPECT_LT(painted.size(), 90u);
    }
    {
        draw_test::Scene scene;
        EXPECT_TRUE(drawnPixels(23, true, scene).empty()) << "an unfilled dot is nothing";
    }
    {
        // Three lines: (1,-1)-(-1,-1), (1,-1)-(-1,1), (-1,1)-(1,1).
        draw_test::Scene scene;
        drawnPixels(49, false, scene);
        EXPECT_EQ(scene.target.at(100, 60), kRed) << "the diagonal through the point";
        EXPECT_EQ(scene.target.at(90, 40), kRed);
        EXPECT_EQ(scene.target.at(90, 80), kRed);
        EXPECT_EQ(scene.target.at(85, 60), draw_test::kWhite);
    }
}
