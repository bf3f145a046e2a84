// Library symbols drawn in plan: the outline of a symbol without a block,
// the turn and offset of its block, and fitting into a box.
#include <array>
#include <cfloat>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "text/ScheduleRef.h"
#include "text/objectLabel.h"
#include "common/PlainDrawingContext.h"
#include "symbols/SymbolBlockFixture.h"
#include "symbols/baseSymbol.h"
#include "view3d/plan3D.h"
#include "shape/OrientedBox3.h"

namespace {

constexpr int kFittedWithoutSize = 314007825;

// The pixels of a black one-pixel symbol outline drawn by the symbol.
std::set<std::pair<int32_t, int32_t>> outlinePixels(baseSymbol& symbol, const Location2& at, const Location2& facing)
{
    draw_test::Scene scene(120, 80);
    // With a default transform the tests can read drawing coordinates as pixel positions and look
    // up a point such as (40, 20) directly.
    scene.context.setTransform(devTrans());
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        symbol.drawAt(scene.context, at, facing, 0);
    }
    return scene.target.painted();
}

} // namespace

TEST(SymbolPlanDrawing, WithoutABlockTheOutlineIsARectangleAndARhombus)
{
    UnitSystemGuard imperial(false);
    baseSymbol symbol(nullptr);
    symbol.setDimension(0, 20.0);
    symbol.setDimension(1, 10.0);
    // If this scale were applied, the width would grow to 60 and the outline would span x 10 to
    // 70. The pixel count at the end would then fail.
    symbol.setScale(0, 3.0);
    // Facing +y from (40, 20): the rectangle x 30..50, y 20..30; the rhombus
    // through (40, 20), (30, 25), (40, 30) and (50, 25).
    const auto pixels = outlinePixels(symbol, Location2(40.0, 20.0), Location2(0.0, 1.0));
    auto painted = [&](int x, int y) { return pixels.count({x, y}) != 0; };
    for (int x = 31; x < 50; ++x) {
        EXPECT_TRUE(painted(x, 20)) << x << " near edge";
        EXPECT_TRUE(painted(x, 30)) << x << " far edge";
    }
    for (int y = 21; y < 30; ++y) {
        EXPECT_TRUE(painted(30, y)) << y << " side";
        EXPECT_TRUE(painted(50, y)) << y << " side";
    }
    // The rhombus: half-way between the middles of two sides.
    EXPECT_TRUE(painted(35, 22) || painted(35, 23));
    // The side from (40, 30) to (50, 25) has its middle at (45, 27.5), so a pixel in either
    // neighbouring row is accepted.
    EXPECT_TRUE(painted(45, 27) || painted(45, 28));
    EXPECT_FALSE(painted(40, 25)) << "the middle stays clear";
    EXPECT_FALSE(painted(33, 28)) << "inside the rectangle, outside the rhombus";
    EXPECT_FALSE(painted(25, 25)) << "the scale is not applied";
    EXPECT_FALSE(painted(55, 25));
    int inside = 0;
    for (const auto& [x, y] : pixels) {
        inside += x >= 30 && x <= 50 && y >= 20 && y <= 30 ? 1 : 0;
    }
    EXPECT_EQ(inside, int(pixels.size())) << "nothing outside the rectangle";
}

TEST(SymbolPlanDrawing, BlockTurnAndOffset)
{
    UnitSystemGuard imperial(false);
    baseSymbol symbol(nullptr);
    struct Case {
        double rotation;
        bool turned;
        double degrees;
    } cases[] = {{180.0, false, 360.0}, {0.0, true, 180.0}, {-540.0, false, -360.0}, {90.0, true, 270.0}};
    // The block's turn is the plan rotation plus 180, and it counts as turned unless the sum is a
    // whole number of circles: 90 gives 270 and true, -540 gives -360 and false. The degrees are
    // written in both cases.
    for (const Case& c : cases) {
        symbol.setPlanRotation(c.rotation);
        double degrees = 0.0;
        EXPECT_EQ(symbol.getBlockTurn(degrees), c.turned) << c.rotation;
        EXPECT_EQ(degrees, c.degrees) << c.rotation;
    }

    symbol.setBlockOffset(Vector2(10.0, 4.0));
    symbol.setScale(0, 2.0);
    // Facing 270 degrees the vector is not turned: half of x times 2, y times 1.
    Vector2 offset = symbol.getBlockInstanceOffset(Location2(0.0, -1.0));
    // Vector2 keeps a direction and a length, so a component is the product of the two.
    EXPECT_NEAR(offset.dx * offset.length, 10.0, 1e-12);
    EXPECT_NEAR(offset.dy * offset.length, 4.0, 1e-12);
    // This facing is a quarter turn on from 270 degrees, so (10, 4) becomes (-4, 10). The scale
    // has to be applied before the turn, along the block's own x.
    offset = symbol.getBlockInstanceOffset(Location2(1.0, 0.0));
    EXPECT_NEAR(offset.dx * offset.length, -4.0, 1e-12);
    EXPECT_NEAR(offset.dy * offset.length, 10.0, 1e-12);

    symbol.setSymbolKind(2);
    // Kind 2 together with this flag leaves out the scale of 2, so half of 10 stays 5.
    symbol.setSymbolFlags(0x40);
    offset = symbol.getBlockInstanceOffset(Location2(0.0, -1.0));
    EXPECT_NEAR(offset.dx * offset.length, 5.0, 1e-12) << "kind 2 drawn unscaled";
}

TEST(SymbolPlanDrawing, FittingASymbolWithoutWidthIsReported)
{
    UnitSystemGuard imperial(false);
    baseSymbol symbol(nullptr);
    symbol.setDimension(0, 0.0);
    // A scale other than 1 lets the check after the call tell a restored value from a reset one.
    symbol.setScale(1, 1.5);
    testing_support::ReportWatch watch(true);
    testing_support::PlainDrawingContext context;
    symbol.drawFitted(nullptr, &context, Location2(0, 0), Location2(1, 0), 30.0, 40.0, 0.0, 1, 1, 0);
    EXPECT_EQ(watch.count(std::to_string(kFittedWithoutSize)), 1);
    EXPECT_EQ(symbol.getScale(1), 1.5) << "the scales come back";

    plan3D model(nullptr, nullptr);
    EXPECT_FALSE(symbol.drawFitted3D(model, Location2(0, 0), Location2(1, 0), 30.0, 40.0, 0.0, 1, 1, 0, 0, nullptr));
    // The same watch is still counting, so the report from the 3D call brings the total to 2.
    EXPECT_EQ(watch.count(std::to_string(kFittedWithoutSize)), 2);
    EXPECT_TRUE(model.getFaces().empty());
}


TEST(SymbolPlanDrawing, ASymbolWithABlockDrawsTheBlockAtItsPoint)
{
    UnitSystemGuard imperial(false);
    symbol_test::SymbolBlockDocument doc;
    baseSymbol symbol(&doc.document);
    symbol.setDimension(0, 10.0);
    symbol.setDimension(1, 10.0);
    // Index 0 finds the block in the fixture document. Index 4, set at the end of the test, finds
    // none and brings back the outline.
    symbol.setStoreIndices(0, -1);
    struct Case {
        double rotation;
        int32_t fromY; // the line's pixels along x = 40
        int32_t toY;
    };
    // Not turned the block's line ends at the point; turned 180 degrees
    // about the middle of the block's length (y 20..30) it lies beyond it.
    for (const Case& c : {Case{180.0, 11, 19}, Case{0.0, 31, 39}}) {
        SCOPED_TRACE(c.rotation);
        // A rotation of 180 gives a whole circle, so the line stays at y 10 to 20, and its inner
        // pixels are 11 to 19. Rotation 0 turns it about y 25, where y becomes 50 - y, which gives
        // 31 to 39.
        symbol.setPlanRotation(c.rotation);
        const auto pixels = outlinePixels(symbol, Location2(40.0, 20.0), Location2(0.0, 1.0));
        for (int32_t y = c.fromY; y <= c.toY; ++y) {
            EXPECT_EQ(pixels.count({40, y}), 1u) << y;
        }
        // This is the middle of the left side of the 10 by 10 outline, where both the rectangle
        // and the rhombus would paint.
        EXPECT_EQ(pixels.count({35, 25}), 0u) << "no fallback outline";
        EXPECT_LT(pixels.size(), 20u);
    }
    // Without its block the symbol falls back on the outline.
    symbol.setStoreIndices(4, -1);
    const auto outline = outlinePixels(symbol, Location2(40.0, 20.0), Location2(0.0, 1.0));
    // The rectangle's edge alone covers 40 pixels, and the rhombus adds more inside it.
    EXPECT_GT(outline.size(), 40u);
}

namespace {

// An owner that takes no material and stands in room 7.
class PickyOwner : public Line {
public:
    // The overrides answer differently from a symbol without an owner, which takes material and
    // gives room -1, so the test can tell which object answered.
    PickyOwner() : Line(pvector(Location2(0, 0), Vector2(1, 0))) {}
    bool acceptsMaterial() const override { return false; }
    int32_t findRoom(basePlan*) const override { return 7; }
    std::string getLabel() const override { return "Owner's label"; }
    ScheduleRef& getLabelRecord() override { return mLabel; }
    bool hasLabelRecord() const override { return true; }
    ScheduleRef mLabel;
};

} // namespace

TEST(SymbolPlanDrawing, ALooseSymbolsAxesAndBoundsAreItsOwnFrameAtItsPlacedSize)
{
    UnitSystemGuard imperial(false);
    baseSymbol symbol(nullptr);
    symbol.setDimension(0, 20.0);
    symbol.setDimension(1, 10.0);
    symbol.setDimension(2, 30.0);
    symbol.setScale(0, 1.5);
    // The nines show that getAxes writes the origin itself, since zeros left untouched could pass
    // for a result.
    Location3 origin(9, 9, 9);
    Location3 x;
    Location3 y;
    Location3 z;
    OrientedBox3 frame{origin, x, y, z};
    symbol.getAxes(frame);
    origin = frame.origin;
    x = frame.x;
    y = frame.y;
    z = frame.z;
    auto coordinates = [](const Location3& p) { return std::array<double, 3>{p.x, p.y, p.z}; };
    // The width is 20 times 1.5, centred on x = 0, while the depth runs from y = -10 to 0 and the
    // height starts at 0. The axes carry full edge lengths and are not unit vectors.
    EXPECT_EQ(coordinates(origin), (std::array<double, 3>{-15.0, -10.0, 0.0}));
    EXPECT_EQ(coordinates(x), (std::array<double, 3>{30.0, 0.0, 0.0}));
    EXPECT_EQ(coordinates(y), (std::array<double, 3>{0.0, 10.0, 0.0}));
    EXPECT_EQ(coordinates(z), (std::array<double, 3>{0.0, 0.0, 30.0}));

    BoundingBox all;
    symbol.addToBounds(nullptr, all);
    EXPECT_EQ(all.minX, -15.0);
    EXPECT_EQ(all.maxX, 15.0);
    EXPECT_EQ(all.minY, -10.0);
    EXPECT_EQ(all.maxY, 0.0);
    EXPECT_EQ(all.minZ, 0.0);
    EXPECT_EQ(all.maxZ, 30.0);
    BoundingBox plan(1);
    symbol.addToBounds(nullptr, plan);
    EXPECT_EQ(plan.maxX, 15.0);
    // Only x and y grow in a plan box, so the maximum z still has the starting value of an empty
    // box.
    EXPECT_EQ(plan.maxZ, -DBL_MAX) << "a plan box keeps its height untouched";

    // The owner answers for an owned symbol.
    symbol.setName("Sink-@Double");
    EXPECT_TRUE(symbol.acceptsMaterial());
    EXPECT_EQ(symbol.findRoom(nullptr), -1);
    EXPECT_EQ(symbol.getSymbolMaster(), &symbol);
    EXPECT_FALSE(symbol.hasLabelRecord()) << "a loose symbol keeps no label record";
    EXPECT_EQ(symbol.getTypeName(), "Sink-@Double");
    EXPECT_EQ(symbol.getLabel(), symbol.getRowName());
    // The label loses the "-@" that getTypeName keeps. Searching from position 0 tests only the
    // beginning, so more text may follow the name.
    EXPECT_EQ(symbol.getLabel().rfind("SinkDouble", 0), 0u) << symbol.getLabel();
    PickyOwner owner;
    symbol.setOwner(&owner);
    EXPECT_FALSE(symbol.acceptsMaterial());
    EXPECT_EQ(symbol.findRoom(nullptr), 7);
    EXPECT_EQ(symbol.getSymbolMaster(), &owner);
    EXPECT_EQ(symbol.getLabel(), "Owner's label");
    EXPECT_EQ(&symbol.getLabelRecord(), &owner.mLabel) << "the owner's label record";
    EXPECT_TRUE(symbol.hasLabelRecord());
    BoundingBox owned;
    // The same call filled the box while the symbol was loose; with an owner set it must add
    // nothing.
    symbol.addToBounds(nullptr, owned);
    EXPECT_FALSE(owned.isValid()) << "the owner places an owned symbol";
    symbol.setSymbolKind(21);
    // The label layer follows the symbol's kind even while it has an owner: 21 gives -84 and 0
    // gives -77.
    EXPECT_EQ(symbol.getLabelLayer().value(), -84);
    symbol.setSymbolKind(0);
    EXPECT_EQ(symbol.getLabelLayer().value(), -77);
}
