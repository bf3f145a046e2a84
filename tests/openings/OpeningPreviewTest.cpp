// A window's elevation as its dialog previews it, by pixels on an
// off-screen bitmap: an arch changes only the top of the picture, shutters
// only the columns beside the window, on the side their bits name as seen
// from where the preview looks, and only while the treatments are shown;
// each window symbol shows in its own box on its own face, also only while
// the treatments are shown; a library symbol that draws the window fills
// its opening.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "openings/nwindow.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"
#include "symbols/sym3DDxf.h"
#include "wall/Wall.h"

using namespace draw_test;

namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 200;
// A 36 x 48 in double-hung window whose top stands 80 in above its floor.
constexpr int32_t kTop = 80 * 16;
constexpr int32_t kBottom = 32 * 16;

struct ElevationScene : Scene {
    ElevationScene() : Scene(kWidth, kHeight)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        context.setTransform(devTrans());
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 8.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        window = std::make_unique<nwindow>(&document);
        window->setPositionAlong(120.0);
        window->setWidth(36.0);
        window->setTopHeight(kTop);
        window->setBottomHeight(kBottom);
        window->setWindowType(7);
        window->setWall(wall);
        context.getLayerSpec(window->getEffectiveLayerId())->setColor(rgbColor(255, 0, 0));
        context.setLayerDisplayed(window->getEffectiveLayerId(), true);
    }
    ~ElevationScene() { window->setWall(nullptr); }
    void draw(bool outside, bool treatments)
    {
        window->drawElevation(context, IntRect{0, 0, kWidth, kHeight}, outside, treatments);
    }

    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    std::unique_ptr<nwindow> window;
};

struct ElevationPixel {
    int32_t x;
    int32_t y;
};

std::vector<ElevationPixel> elevationChanges(const ElevationScene& a, const ElevationScene& b)
{
    std::vector<ElevationPixel> changed;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            if (a.target.at(x, y) != b.target.at(x, y)) {
                changed.push_back({x, y});
            }
        }
    }
    return changed;
}

// The rows the picture reaches: its highest drawn row and the ground line,
// the one row drawn across the whole bitmap.
struct ElevationRows {
    int32_t top = -1;
    int32_t ground = -1;
};

ElevationRows elevationRowsOf(const ElevationScene& scene)
{
    ElevationRows extent;
    for (int32_t y = 0; y < kHeight; ++y) {
        bool any = false;
        bool across = true;
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool drawn = scene.target.at(x, y) != kWhite;
            any = any || drawn;
            across = across && drawn;
        }
        if (any && extent.top < 0) {
            extent.top = y;
        }
        if (across) {
            extent.ground = y;
        }
    }
    return extent;
}

// The outermost columns drawn in a row.
std::pair<int32_t, int32_t> elevationColumnsAt(const ElevationScene& scene, int32_t y)
{
    int32_t left = kWidth;
    int32_t right = -1;
    for (int32_t x = 0; x < kWidth; ++x) {
        if (scene.target.at(x, y) != kWhite) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return {left, right};
}

// A pleated symbol: four faces side by side, zigzagging back and forth
// over the whole height, so that its front view is its outline with three
// upright folds.
template <class Symbol = baseSymbol>
std::unique_ptr<Symbol> makePleatedSymbol(double width, double height)
{
    auto symbol = std::make_unique<Symbol>(nullptr);
    symbol->setDimension(0, width);
    symbol->setDimension(1, 1.0);
    symbol->setDimension(2, height);
    auto mesh = std::make_unique<sym3DDxf>();
    constexpr int kFolds = 4;
    for (int i = 0; i < kFolds; ++i) {
        const double x0 = width * i / kFolds;
        const double x1 = width * (i + 1) / kFolds;
        const double y0 = i % 2 == 0 ? 0.0 : -1.0;
        const double y1 = i % 2 == 0 ? -1.0 : 0.0;
        sym3DFace face;
        face.vertCount = 4;
        face.mVertices[0] = Location3(x0, y0, 0.0);
        face.mVertices[1] = Location3(x1, y1, 0.0);
        face.mVertices[2] = Location3(x1, y1, height);
        face.mVertices[3] = Location3(x0, y0, height);
        mesh->mFaces.push_back(face);
    }
    symbol->setMeshFromLibrary(nullptr, std::move(mesh));
    return symbol;
}

// The box of the pixels that differ between two pictures.
struct ChangedBox {
    int32_t left = kWidth;
    int32_t right = -1;
    int32_t top = kHeight;
    int32_t bottom = -1;
    bool empty() const { return right < left; }
};

ChangedBox changedBox(const ElevationScene& a, const ElevationScene& b)
{
    ChangedBox box;
    for (const ElevationPixel& pixel : elevationChanges(a, b)) {
        box.left = std::min(box.left, pixel.x);
        box.right = std::max(box.right, pixel.x);
        box.top = std::min(box.top, pixel.y);
        box.bottom = std::max(box.bottom, pixel.y);
    }
    return box;
}

} // namespace

// A round top rises half the width, 18 in, inside the window's height: the
// picture changes above the spring line only, at both upper corners.
TEST(WindowElevation, ARoundTopChangesOnlyTheTopPartOfTheWindow)
{
    ElevationScene flat;
    flat.draw(true, false);
    ElevationScene round;
    round.window->setArchType(1);
    round.window->setArchHeight(18 * 16);
    round.draw(true, false);

    const ElevationRows extent = elevationRowsOf(flat);
    ASSERT_GE(extent.top, 0);
    ASSERT_GT(extent.ground, extent.top);
    // The picture's top is the head casing, 3 in above the window's top at
    // 80 in; the spring line lies 18 in below that top.
    const double perInch = double(extent.ground - extent.top) / (80.0 + 3.0);
    const double spring = extent.top + (3.0 + 18.0) * perInch;
    const std::vector<ElevationPixel> changed = elevationChanges(flat, round);
    ASSERT_FALSE(changed.empty());
    bool left = false;
    bool right = false;
    for (const ElevationPixel& pixel : changed) {
        EXPECT_LE(pixel.y, spring + 2.0) << pixel.x << "," << pixel.y;
        left = left || pixel.x < kWidth / 2 - 10;
        right = right || pixel.x > kWidth / 2 + 10;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    // Both keep the same scale: the ground and the head are where they were.
    EXPECT_EQ(elevationRowsOf(round).ground, extent.ground);
    EXPECT_EQ(elevationRowsOf(round).top, extent.top);
}

// Shutters stand beside the casing over the window's height. The bits name
// the wall's start and end: seen from inside they change sides. Outside the
// Treatments page nothing of them shows.
TEST(WindowElevation, ShuttersChangeOnlyTheColumnsBesideTheWindow)
{
    struct Case {
        uint32_t bits;
        bool outside;
        bool treatments;
        bool left;
        bool right;
    };
    const std::vector<Case> cases = {
        {0x3, true, true, true, true},    {0x1, true, true, true, false}, {0x2, true, true, false, true},
        {0x1, false, true, false, true},  {0x2, false, true, true, false}, {0x3, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " " << c.outside << " " << c.treatments);
        ElevationScene plain;
        plain.draw(c.outside, c.treatments);
        ElevationScene shuttered;
        shuttered.window->setTreatmentFlags(c.bits);
        shuttered.draw(c.outside, c.treatments);

        // The casing's outer columns at the middle of the window's height.
        const ElevationRows extent = elevationRowsOf(plain);
        const double perInch = double(extent.ground - extent.top) / (80.0 + 3.0);
        const int32_t middle = int32_t(std::lround(extent.ground - 56.0 * perInch));
        const auto [casingLeft, casingRight] = elevationColumnsAt(plain, middle);
        ASSERT_LT(casingLeft, casingRight);
        const int32_t windowTop = int32_t(std::floor(extent.ground - 80.0 * perInch)) - 1;
        const int32_t windowBottom = int32_t(std::ceil(extent.ground - 32.0 * perInch)) + 1;

        bool left = false;
        bool right = false;
        for (const ElevationPixel& pixel : elevationChanges(plain, shuttered)) {
            EXPECT_TRUE(pixel.x < casingLeft || pixel.x > casingRight) << pixel.x << "," << pixel.y;
            EXPECT_GE(pixel.y, windowTop) << pixel.x << "," << pixel.y;
            EXPECT_LE(pixel.y, windowBottom) << pixel.x << "," << pixel.y;
            left = left || pixel.x < casingLeft;
            right = right || pixel.x > casingRight;
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        if (c.left || c.right) {
            // A shutter of half the window's width: 18 in beside the casing.
            const auto [reachLeft, reachRight] = elevationColumnsAt(shuttered, middle);
            const int32_t reach = c.left ? casingLeft - reachLeft : reachRight - casingRight;
            EXPECT_NEAR(reach, 18.0 * perInch, 2.0);
        }
    }
}

// The lites pattern shows in the glass: a craftsman pattern draws other
// bars than the plain grid of the same counts.
TEST(WindowElevation, TheLitePatternShowsInTheGlass)
{
    ElevationScene grid;
    grid.window->setLitesAcross(3);
    grid.window->setLitesVertical(2);
    grid.draw(true, false);
    ElevationScene craftsman;
    craftsman.window->setLitesAcross(3);
    craftsman.window->setLitesVertical(2);
    craftsman.window->setLitePattern(3);
    craftsman.draw(true, false);
    ElevationScene none;
    none.window->setLitesAcross(1);
    none.window->setLitesVertical(1);
    none.draw(true, false);
    EXPECT_FALSE(elevationChanges(grid, craftsman).empty());
    EXPECT_FALSE(elevationChanges(grid, none).empty());
    // The bars stay inside the casing.
    const ElevationRows extent = elevationRowsOf(none);
    const double perInch = double(extent.ground - extent.top) / (80.0 + 3.0);
    const auto [casingLeft, casingRight] =
        elevationColumnsAt(none, int32_t(std::lround(extent.ground - 56.0 * perInch)));
    for (const ElevationPixel& pixel : elevationChanges(grid, none)) {
        EXPECT_GT(pixel.x, casingLeft);
        EXPECT_LT(pixel.x, casingRight);
    }
}

// Each window symbol shows on its own face only, while the treatments are
// shown, inside the box its slot's rule gives (inches round the window's
// middle and over its floor; the casings are 3 in on both faces, the sill
// projects 1 in, the usual positions stand): curtains 1 in beyond the
// inside casing from 1 in over the floor to 1 in above the casing; a blind
// as high and wide as the frame's opening within it (the plan's default
// window's sashes, 1.5 in, stand inside its sides: the changes reach out to
// them);
// the surround round the outside
// casing, the capital 12 in high on its head and 12 in wider than the
// window, the sill 12 in deep under the surround.
TEST(WindowElevation, EachWindowSymbolShowsInItsOwnBoxOnItsOwnFace)
{
    struct Case {
        int slot;
        bool outside;
        double half;
        double bottom;
        double top;
    };
    const std::vector<Case> cases = {
        {0, false, 22.0, 1.0, 84.0}, {1, false, 17.9, 32.1, 79.9}, {2, true, 21.0, 29.0, 83.0},
        {3, true, 24.0, 83.0, 95.0}, {4, true, 21.0, 17.0, 29.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        ElevationScene plain;
        plain.draw(c.outside, true);
        ElevationScene dressed;
        dressed.window->setWindowSymbol(c.slot, makePleatedSymbol(30.0, 100.0));
        dressed.window->setSymbolStateOf(c.slot, 1);
        dressed.draw(c.outside, true);

        // The picture's scale is the same for both, the room of every
        // symbol of the face being kept whether it is there or not. The
        // plain picture reaches from the ground up to the casing's head.
        const ElevationRows extent = elevationRowsOf(plain);
        ASSERT_GT(extent.ground, extent.top);
        const double perInch = double(extent.ground - extent.top) / (80.0 + 3.0);
        const ChangedBox box = changedBox(plain, dressed);
        ASSERT_FALSE(box.empty()) << "the symbol does not show";
        const double middle = kWidth / 2.0;
        EXPECT_NEAR(box.left, middle - c.half * perInch, 2.0);
        EXPECT_NEAR(box.right, middle + c.half * perInch, 2.0);
        EXPECT_NEAR(box.top, extent.ground - c.top * perInch, 2.0);
        EXPECT_NEAR(box.bottom, extent.ground - c.bottom * perInch, 2.0);

        // From the other face, and away from the Treatments page, nothing
        // of it shows.
        for (const auto& [outside, treatments] : {std::pair{!c.outside, true}, std::pair{c.outside, false}}) {
            ElevationScene bare;
            bare.draw(outside, treatments);
            ElevationScene other;
            other.window->setWindowSymbol(c.slot, makePleatedSymbol(30.0, 100.0));
            other.window->setSymbolStateOf(c.slot, 1);
            other.draw(outside, treatments);
            EXPECT_TRUE(elevationChanges(bare, other).empty()) << outside << " " << treatments;
        }
        // A slot whose state is none keeps its symbol out of the picture.
        ElevationScene none;
        none.window->setWindowSymbol(c.slot, makePleatedSymbol(30.0, 100.0));
        none.draw(c.outside, true);
        EXPECT_TRUE(elevationChanges(plain, none).empty());
    }
}

// A symbol without a mesh to show still marks its box, by its outline and
// diagonals: the middle of the curtains' box changes.
TEST(WindowElevation, ASymbolWithoutAMeshShowsItsBoxCrossed)
{
    ElevationScene plain;
    plain.draw(false, true);
    ElevationScene dressed;
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    symbol->setDimension(0, 30.0);
    symbol->setDimension(2, 60.0);
    dressed.window->setWindowSymbol(0, std::move(symbol));
    dressed.window->setSymbolStateOf(0, 1);
    dressed.draw(false, true);
    const ElevationRows extent = elevationRowsOf(plain);
    const double perInch = double(extent.ground - extent.top) / (80.0 + 3.0);
    const ChangedBox box = changedBox(plain, dressed);
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.left, kWidth / 2.0 - 22.0 * perInch, 2.0);
    EXPECT_NEAR(box.right, kWidth / 2.0 + 22.0 * perInch, 2.0);
    // The diagonals cross at the box's middle, 42.5 in up.
    const int32_t y = int32_t(std::lround(extent.ground - 42.5 * perInch));
    bool crossed = false;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            crossed = crossed || dressed.target.at(kWidth / 2 + dx, y + dy) != plain.target.at(kWidth / 2 + dx, y + dy);
        }
    }
    EXPECT_TRUE(crossed) << "no diagonals through the box";
}

// A window drawn by a library symbol shows the symbol's front filling the
// opening: the pleated symbol's three folds stand upright across the
// window's height at its quarters, with nothing drawn between them.
TEST(WindowElevation, ALibrarySymbolFillsTheOpening)
{
    ElevationScene plain;
    plain.draw(true, false);
    ElevationScene symbol;
    symbol.window->setOpeningSymbol(makePleatedSymbol<openSymbol>(36.0, 48.0));
    symbol.draw(true, false);
    const ElevationRows extent = elevationRowsOf(plain);
    ASSERT_GT(extent.ground, extent.top);
    const double perInch = double(extent.ground - extent.top) / (80.0 + 3.0);
    const auto column = [&](double inches) { return int32_t(std::lround(kWidth / 2.0 + inches * perInch)); };
    const auto row = [&](double inches) { return int32_t(std::lround(extent.ground - inches * perInch)); };
    const auto drawnNear = [](const ElevationScene& scene, int32_t x, int32_t y) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (scene.target.at(x + dx, y) != kWhite) {
                return true;
            }
        }
        return false;
    };
    // The folds, from a little above the bottom to a little below the top.
    for (const double fold : {-9.0, 0.0, 9.0}) {
        for (const double height : {36.0, 56.0, 70.0}) {
            EXPECT_TRUE(drawnNear(symbol, column(fold), row(height))) << fold << " at " << height;
        }
    }
    // Between the folds the symbol leaves the window open.
    for (const double between : {-4.5, 4.5}) {
        EXPECT_FALSE(drawnNear(symbol, column(between), row(56.0))) << between;
    }
}
