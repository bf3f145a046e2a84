// Cabinets drawn in a plan window, seen as pixels of an off-screen bitmap:
// the edges a cabinet leaves out beside a neighbour or a wall, its module
// lines, single-colour drawing, the face indicator, and the plan pass that
// merges the countertops of neighbouring cabinets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "cabinets/CabinetWallFloor.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "cad/Line.h"
#include "document/PlanCounterTops.h"
#include "document/cadPlan.h"
#include "draw/DrawFixture.h"
#include "edit/EditObjectCopy.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "model/fillStyle.h"
#include "shell/PrefMgr.h"
#include "symbols/baseSymbol.h"

namespace {

int32_t planSixteenths(double inches) { return static_cast<int32_t>(std::lround(inches * 16.0)); }

// Cabinets facing +y with the middle of their back at (x, 0); one plan unit
// is one pixel. Labels are hidden unless a test shows them.
struct PlanDrawFloor : CabinetFloor {
    std::vector<std::unique_ptr<cabinet>> cabinets;

    cabinet& make(double x, double width = 30.0, double depth = 60.0, uint8_t kind = cabinet::kBase)
    {
        cabinets.push_back(std::make_unique<cabinet>(Location2(x, 0.0), planSixteenths(width),
                                                     planSixteenths(-depth), planSixteenths(36.0), 0, floor));
        cabinet& made = *cabinets.back();
        made.setKind(kind);
        made.setDepthLine(pvector(Location2(x, 0.0), Vector2(0.0, 1.0, depth)));
        made.setCounterTopThickness(planSixteenths(1.5));
        made.setCountertopOverhang(0);
        made.setLabelHidden(true);
        return made;
    }
    // Side 0 of a stands against side 1 of b.
    static void join(cabinet& a, cabinet& b)
    {
        a.setContact(0, &b, 1);
        b.setContact(1, &a, 0);
    }
};

bool paintedAt(const draw_test::Target& target, int x, int y) { return target.at(x, y) != draw_test::kWhite; }

// Painted pixels of the column x between the rows.
int paintedInColumn(const draw_test::Target& target, int x, int from, int to)
{
    int count = 0;
    for (int y = from; y <= to; ++y) {
        count += paintedAt(target, x, y) ? 1 : 0;
    }
    return count;
}

// Pixels of exactly the colour inside the rectangle.
int pixelsOfColour(const draw_test::Target& target, uint32_t colour, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            count += target.at(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

fillStyle solidFill(const rgbColor& colour)
{
    fillStyle fill;
    fill.setPattern(1);
    fill.setColor(byLayerColor(colour));
    return fill;
}

} // namespace

TEST(CabinetPlanSymbol, TheSideSharedWithAnEqualNeighbourIsAModuleLineShownOnlyWithItsLayer)
{
    struct Case {
        bool moduleLayer;
        bool single;
        bool shared;
    };
    // Only single-colour drawing draws every edge whole.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        PlanDrawFloor f;
        // Whole module lines, not end ticks.
        f.info->getDefaultCabinetData()->setShowModuleLines(false);
        cabinet& right = f.make(70.0);
        cabinet& left = f.make(40.0);
        PlanDrawFloor::join(right, left);
        draw_test::Scene scene(200, 120);
        scene.layers.layer(LayerID(-7))->setDisplayed(c.moduleLayer);
        scene.context.setSingleColorMode(c.single);
        right.drawObject(scene.context);
        left.drawObject(scene.context);
        // x = 55 is the shared side; x = 25 and 85 the free ends.
        EXPECT_EQ(paintedInColumn(scene.target, 55, 20, 50) > 25, c.shared) << c.moduleLayer << c.single;
        EXPECT_GT(paintedInColumn(scene.target, 25, 20, 50), 25) << c.moduleLayer << c.single;
        EXPECT_GT(paintedInColumn(scene.target, 85, 20, 50), 25) << c.moduleLayer << c.single;
    }
}

// An end that turns the corner with a partner is left to the partner's
// outline; it shows only as a module line, with that layer.
TEST(CabinetPlanSymbol, AnEndTurningTheCornerWithAPartnerIsDrawnOnlyAsAModuleLine)
{
    struct Case {
        bool partner;
        bool moduleLayer;
        bool drawn;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        PlanDrawFloor f;
        // Whole module lines, not end ticks.
        f.info->getDefaultCabinetData()->setShowModuleLines(false);
        cabinet& box = f.make(70.0);
        cabinet& other = f.make(140.0);
        if (c.partner) {
            box.setSideNeighbour(0, &other);
        }
        draw_test::Scene scene(200, 120);
        scene.layers.layer(LayerID(-7))->setDisplayed(c.moduleLayer);
        box.drawObject(scene.context);
        // x = 55 is the end at side 0, x = 85 the other end.
        EXPECT_EQ(paintedInColumn(scene.target, 55, 20, 50) > 25, c.drawn) << c.partner << c.moduleLayer;
        EXPECT_GT(paintedInColumn(scene.target, 85, 20, 50), 25) << c.partner << c.moduleLayer;
        box.setSideNeighbour(0, nullptr);
    }
}

// A neighbour whose front corner is cut off flat leaves the front of the
// shared side open: the other cabinet draws its side there, up to where the
// cut starts (8 inches back from the front).
TEST(CabinetPlanSymbol, ANeighboursFlatCornerLeavesTheFrontOfTheSharedSideDrawn)
{
    for (const int16_t flatCorner : {int16_t(0), int16_t(8 * 16)}) {
        PlanDrawFloor f;
        cabinet& right = f.make(70.0);
        cabinet& left = f.make(40.0);
        right.setFlatCornerWidth(flatCorner);
        left.setFlatCornerWidth(0);
        PlanDrawFloor::join(right, left);
        draw_test::Scene scene(200, 120);
        scene.layers.layer(LayerID(-7))->setDisplayed(false);
        right.drawObject(scene.context);
        left.drawObject(scene.context);
        // x = 55 is the shared side; rows 0, 60 and 120 hold the backs and
        // fronts either way up.
        const int painted = paintedInColumn(scene.target, 55, 2, 58) + paintedInColumn(scene.target, 55, 62, 118);
        if (flatCorner == 0) {
            EXPECT_LE(painted, 1);
        } else {
            EXPECT_GE(painted, 6);
            EXPECT_LE(painted, 10);
        }
    }
}

TEST(CabinetPlanSymbol, ANeighbourOfAnotherHeightLeavesTheSharedSideDrawn)
{
    PlanDrawFloor f;
    cabinet& right = f.make(70.0);
    cabinet& left = f.make(40.0);
    left.setTopHeight(planSixteenths(30.0));
    PlanDrawFloor::join(right, left);
    draw_test::Scene scene(200, 120);
    scene.layers.layer(LayerID(-7))->setDisplayed(false);
    right.drawObject(scene.context);
    EXPECT_GT(paintedInColumn(scene.target, 55, 20, 50), 25);
}

// With the plan's module-line switch on, a cabinet on a floor plan draws
// each module line as two ticks, the first and last 3 units of the side, in
// the module-line layer's colour; with it off, or on a sheet, the whole
// side in the cabinet's own colour. Hiding the module-line layer hides
// either.
TEST(CabinetPlanSymbol, ModuleLinesAreEndTicksOnTheirLayerWhenThePlanAsksForThem)
{
    struct Case {
        const char* what;
        bool ticksOn;
        bool onSheet;
        bool moduleLayer;
        int ticks;  // pixels of the module-line colour at the side's ends
        int middle; // pixels of the cabinet colour along the side's middle
    };
    const Case cases[] = {
        {"ticks on a floor plan", true, false, true, 6, 0},
        {"the switch off", false, false, true, 0, 54},
        {"on a sheet", true, true, true, 0, 54},
        {"the layer hidden", true, false, false, 0, 0},
    };
    const rgbColor red(255, 0, 0);
    const rgbColor blue(0, 0, 255);
    for (const Case& c : cases) {
        PlanDrawFloor f;
        cadPlan sheet(&f.document);
        f.info->getDefaultCabinetData()->setShowModuleLines(c.ticksOn);
        cabinet& right = f.make(70.0);
        cabinet& left = f.make(40.0);
        PlanDrawFloor::join(right, left);
        if (c.onSheet) {
            right.setPlan(&sheet);
        }
        draw_test::Scene scene(200, 120);
        scene.layers.layer(LayerID(-7))->setDisplayed(c.moduleLayer);
        scene.layers.layer(LayerID(-7))->setColor(red);
        scene.layers.layer(right.getEffectiveLayerId())->setColor(blue);
        right.drawPlanSymbol(scene.context);
        // The shared side runs down x = 55 from y 0 to 60 (rows 0 to 59),
        // the front edge along row 60.
        EXPECT_EQ(pixelsOfColour(scene.target, draw_test::rgb(255, 0, 0), 55, 0, 55, 2) +
                      pixelsOfColour(scene.target, draw_test::rgb(255, 0, 0), 55, 57, 55, 59),
                  c.ticks)
            << c.what;
        EXPECT_EQ(pixelsOfColour(scene.target, draw_test::rgb(255, 0, 0), 55, 3, 55, 56), 0) << c.what;
        EXPECT_EQ(pixelsOfColour(scene.target, draw_test::rgb(0, 0, 255), 55, 3, 55, 56), c.middle) << c.what;
    }
}

TEST(CabinetPlanSymbol, SingleColourDrawingHasNoFillAndAFaceIndicatorForEveryKind)
{
    struct Case {
        uint8_t kind;
        bool single;
        bool indicator;
    };
    for (const Case c : {Case{cabinet::kBase, false, true}, Case{cabinet::kSoffit, false, false},
                         Case{cabinet::kSoffit, true, true}, Case{cabinet::kPartition, true, true}}) {
        PlanDrawFloor f;
        cabinet& box = f.make(50.0, 30.0, 40.0, c.kind);
        box.setFill(solidFill(rgbColor(0, 0, 255)));
        draw_test::Scene scene(200, 120);
        scene.context.setSingleColorMode(c.single);
        box.drawObject(scene.context);
        // The fill shows inside the box unless drawing in one colour.
        EXPECT_EQ(scene.target.at(45, 10) == draw_test::rgb(0, 0, 255), !c.single) << int(c.kind) << c.single;
        // The chevron's arms meet on the middle of the front (y = 40) and
        // reach 4 inches behind it.
        int lines = 0;
        for (const auto& [x, y] : scene.target.painted()) {
            const bool nearArm = x > 45 && x < 55 && y > 35 && y < 39;
            lines += nearArm && scene.target.at(x, y) != draw_test::rgb(0, 0, 255) ? 1 : 0;
        }
        EXPECT_EQ(lines > 3, c.indicator)
            << int(c.kind) << c.single;
    }
}

TEST(CabinetPlanSymbol, TheChevronIsNoWiderThanANarrowCabinet)
{
    struct Case {
        double width;
        int halfSpan;
    };
    for (const Case c : {Case{3.0, 3}, Case{30.0, 4}, Case{4.0, 4}}) {
        PlanDrawFloor f;
        cabinet& box = f.make(50.0, c.width, 40.0);
        draw_test::Scene scene(200, 120);
        box.drawFaceIndicatorChevron(scene.context, pvector(Location2(30.0, 60.0), Location2(70.0, 60.0)));
        int low = 1000;
        int high = -1;
        for (const auto& [x, y] : scene.target.painted()) {
            low = std::min(low, x);
            high = std::max(high, x);
        }
        ASSERT_GE(high, low) << c.width;
        EXPECT_EQ(high - low, 2 * c.halfSpan) << c.width;
        EXPECT_NEAR(low + high, 100, 1) << c.width;
    }
}

TEST(CabinetPlanSymbol, ABackAgainstAWallIsDrawnOnlyPastTheEndsOfTheWallSurface)
{
    CabinetWallFloor f;
    Wall* wall = f.wall(Location2(40.0, 0.0), Location2(80.0, 0.0));
    ASSERT_NE(wall, nullptr);
    auto* box = new cabinet(Location2(60.0, 3.0), planSixteenths(60.0), planSixteenths(-24.0),
                            planSixteenths(36.0), 0, f.floor);
    box->setDepthLine(pvector(Location2(60.0, 3.0), Vector2(0.0, 1.0, 24.0)));
    box->setLabelHidden(true);
    box->setNearWall(2, wall);
    box->setFacingSide(1, 2);
    draw_test::Scene scene(200, 120);
    box->drawObject(scene.context);
    // The back runs along y = 3 from x = 30 to 90; the wall's surface
    // covers 40 to 80 of it.
    int covered = 0;
    for (int x = 43; x <= 77; ++x) {
        covered += paintedAt(scene.target, x, 3) ? 1 : 0;
    }
    EXPECT_EQ(covered, 0);
    EXPECT_TRUE(paintedAt(scene.target, 33, 3));
    EXPECT_TRUE(paintedAt(scene.target, 87, 3));
    box->setNearWall(2, nullptr);
    delete box;
}

// The copy an edit drags knows what the cabinet stands against, yet the
// drag picture is its whole outline wherever it is dragged: the wall and
// the partner that hide the back and an end of the cabinet stay behind.
TEST(CabinetPlanSymbol, ADraggedCopyKeepsItsContactsAndShowsItsWholeOutline)
{
    CabinetWallFloor f;
    Wall* wall = f.wall(Location2(40.0, 0.0), Location2(160.0, 0.0));
    ASSERT_NE(wall, nullptr);
    auto* box = new cabinet(Location2(60.0, 3.0), planSixteenths(30.0), planSixteenths(-24.0),
                            planSixteenths(36.0), 0, f.floor);
    box->setDepthLine(pvector(Location2(60.0, 3.0), Vector2(0.0, 1.0, 24.0)));
    box->setLabelHidden(true);
    box->setNearWall(2, wall);
    box->setFacingSide(1, 2);
    auto* partner = new cabinet(Location2(120.0, 3.0), planSixteenths(30.0), planSixteenths(-24.0),
                                planSixteenths(36.0), 0, f.floor);
    partner->setDepthLine(pvector(Location2(120.0, 3.0), Vector2(0.0, 1.0, 24.0)));
    box->setSideNeighbour(0, partner);
    {
        const EditObjectCopy record = box->makeEditCopy();
        auto* copy = dynamic_cast<cabinet*>(record.getFirst().get());
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->isCopy());
        EXPECT_EQ(copy->getNearWall(2), wall);
        EXPECT_EQ(copy->getFrCorner(0), partner);
        EXPECT_FALSE(record.getSecond());
        // Dragged 60 inches into the room: the back runs along y = 63 from
        // x = 45 to 75, side 0 along x = 45.
        copy->move(Location3(0.0, 60.0, 0.0));
        // Drag feedback is drawn in the moving colour with a NOT-XOR pen, as
        // the edit does: the copy's plan symbol, and the copy as the edit's
        // feedback draws it, highlight and symbol. An edge drawn twice there
        // would cancel itself out.
        for (const bool asFeedback : {false, true}) {
            draw_test::Scene scene(200, 120);
            scene.layers.layer(LayerID(-7))->setDisplayed(false);
            edit controller(scene.view);
            {
                const drawingContext::singleColorScope feedback(scene.context);
                ASSERT_EQ(scene.context.getRasterOp(), host::RasterOp::NotXorPen);
                if (asFeedback) {
                    copy->drawSelected(scene.context, controller);
                } else {
                    copy->drawObject(scene.context);
                }
            }
            int back = 0;
            int front = 0;
            for (int x = 48; x <= 72; ++x) {
                back += paintedAt(scene.target, x, 63) ? 1 : 0;
                front += paintedAt(scene.target, x, 87) ? 1 : 0;
            }
            EXPECT_EQ(back, 25) << asFeedback;
            EXPECT_EQ(front, 25) << asFeedback;
            EXPECT_GT(paintedInColumn(scene.target, 45, 66, 84), 15) << asFeedback;
            EXPECT_GT(paintedInColumn(scene.target, 75, 66, 84), 15) << asFeedback;
        }
    }
    // The cabinet itself still leaves its back to the wall and its end to
    // the partner.
    draw_test::Scene scene(200, 120);
    scene.layers.layer(LayerID(-7))->setDisplayed(false);
    box->drawObject(scene.context);
    EXPECT_FALSE(paintedAt(scene.target, 60, 3));
    EXPECT_EQ(paintedInColumn(scene.target, 45, 6, 24), 0);
    box->setSideNeighbour(0, nullptr);
    box->setNearWall(2, nullptr);
    delete partner;
    delete box;
}

TEST(CabinetPlanPass, MatchingCountertopsMergeAndOthersStayApart)
{
    PlanDrawFloor f;
    cabinet& a = f.make(70.0);
    cabinet& b = f.make(40.0);
    PlanDrawFloor::join(a, b);
    std::vector<std::unique_ptr<CounterTop>> tops;
    cabinet::makeCountertopSlabs({&a}, tops);
    cabinet::makeCountertopSlabs({&b}, tops);
    ASSERT_EQ(tops.size(), 2U);
    EXPECT_DOUBLE_EQ(tops[0]->getElevation(), 36.0);
    EXPECT_DOUBLE_EQ(tops[0]->getThickness(), 1.5);
    std::vector<std::unique_ptr<CounterTop>> same;
    same.push_back(std::make_unique<CounterTop>(*tops[0]));
    same.push_back(std::make_unique<CounterTop>(*tops[1]));
    mergeCountertops(same);
    ASSERT_EQ(same.size(), 1U);
    EXPECT_NEAR(std::fabs(same[0]->getArea()), 60.0 * 60.0, 1e-6);
    // A different fill colour, or another thickness, keeps them apart.
    for (int change = 0; change < 2; ++change) {
        std::vector<std::unique_ptr<CounterTop>> apart;
        apart.push_back(std::make_unique<CounterTop>(*tops[0]));
        apart.push_back(std::make_unique<CounterTop>(*tops[1]));
        apart[0]->setFill(solidFill(rgbColor(255, 0, 0)));
        apart[1]->setFill(solidFill(change == 0 ? rgbColor(0, 255, 0) : rgbColor(255, 0, 0)));
        if (change == 1) {
            apart[1]->setThickness(2.0);
        }
        EXPECT_FALSE(countertopsMatch(*apart[0], *apart[1])) << change;
        mergeCountertops(apart);
        EXPECT_EQ(apart.size(), 2U) << change;
    }
    // A group gives one slab for the two.
    std::vector<std::unique_ptr<CounterTop>> grouped;
    cabinet::makeCountertopSlabs({&a, &b}, grouped);
    ASSERT_EQ(grouped.size(), 1U);
    EXPECT_NEAR(std::fabs(grouped[0]->getArea()), 60.0 * 60.0, 1e-6);
}

// The union is taken of each cluster of tops that touch, one after the
// other included: three in a row listed out of order join, a long top joins
// a small one at its far end, one top joins two that lie apart, and tops
// that touch nothing stay alone even within the long one's reach across.
TEST(CabinetPlanPass, CountertopsJoinThroughEveryTopTheyTouchAndOnlyThose)
{
    auto rectangle = [](double left, double low, double right, double high) {
        auto top = std::make_unique<CounterTop>();
        const Location2 corners[4] = {{left, low}, {left, high}, {right, high}, {right, low}};
        for (int k = 0; k < 4; ++k) {
            top->appendEdge(new Line(pvector(corners[k], corners[(k + 1) % 4])));
        }
        top->setClosed(true);
        top->recalculate();
        top->setElevation(36.0);
        top->setThickness(1.5);
        return top;
    };
    std::vector<std::unique_ptr<CounterTop>> tops;
    tops.push_back(rectangle(0, 100, 10, 110));
    tops.push_back(rectangle(20, 100, 30, 110));
    tops.push_back(rectangle(100, 100, 110, 110));
    tops.push_back(rectangle(0, 0, 100, 10));
    tops.push_back(rectangle(50, 30, 60, 40));
    tops.push_back(rectangle(90, 10, 95, 15));
    tops.push_back(rectangle(10, 100, 20, 110));
    // Two apart, and one overlapping both that comes after them.
    tops.push_back(rectangle(0, 200, 10, 210));
    tops.push_back(rectangle(0, 220, 10, 230));
    tops.push_back(rectangle(5, 205, 15, 225));
    mergeCountertops(tops);
    std::vector<double> areas;
    for (const std::unique_ptr<CounterTop>& top : tops) {
        areas.push_back(std::fabs(top->getArea()));
    }
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), 5U);
    EXPECT_NEAR(areas[0], 100.0, 1e-6);
    EXPECT_NEAR(areas[1], 100.0, 1e-6);
    EXPECT_NEAR(areas[2], 300.0, 1e-6);
    EXPECT_NEAR(areas[3], 100.0 + 100.0 + 200.0 - 25.0 - 25.0, 1e-6);
    EXPECT_NEAR(areas[4], 1025.0, 1e-6);
}

TEST(CabinetPlanPass, TwoMatchingCountertopsShowOneOutlineAndDifferentFillsTwo)
{
    struct Case {
        bool sameFill;
        bool lineBetween;
    };
    const rgbColor red(255, 0, 0);
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        PlanDrawFloor f;
        cabinet& right = f.make(70.0);
        cabinet& left = f.make(40.0);
        PlanDrawFloor::join(right, left);
        right.setFill(solidFill(red));
        left.setFill(solidFill(c.sameFill ? red : rgbColor(255, 0, 255)));
        draw_test::Scene scene(200, 120);
        scene.layers.layer(LayerID(-7))->setDisplayed(false);
        drawPlanCabinets(scene.context, {&right, &left});
        int line = 0;
        for (int y = 20; y <= 50; ++y) {
            const uint32_t at = scene.target.at(55, y);
            line += at != draw_test::rgb(255, 0, 0) && at != draw_test::rgb(255, 0, 255) ? 1 : 0;
        }
        EXPECT_EQ(line > 25, c.lineBetween) << c.sameFill;
        EXPECT_EQ(scene.target.at(40, 30), draw_test::rgb(left.getFill().getStoredColor().colour.red, 0,
                                                          left.getFill().getStoredColor().colour.blue));
    }
}

TEST(CabinetPlanPass, AHiddenCountertopLayerLeavesTheCabinetsAndTheirEditStateAlone)
{
    for (const int16_t state : {int16_t(2), int16_t(3)}) {
        for (const bool countertops : {true, false}) {
            PlanDrawFloor f;
            cabinet& box = f.make(50.0, 30.0, 40.0);
            box.setCountertopOverhang(planSixteenths(8.0));
            box.setEditDimensionState(state);
            draw_test::Scene scene(200, 120);
            scene.layers.layer(LayerID(7))->setDisplayed(countertops);
            drawPlanCabinets(scene.context, {&box});
            // The countertop's front lies 8 in front of the box's, at y = 48.
            EXPECT_EQ(paintedAt(scene.target, 50, 48), countertops) << state;
            EXPECT_TRUE(paintedAt(scene.target, 40, 40)) << state;
            EXPECT_EQ(box.getEditDimensionState(), state);
        }
    }
}

// A cabinet that notes the edit state it is drawn in, and can fail to draw.
struct StateNotingCabinet : cabinet {
    using cabinet::cabinet;
    void drawObject(drawingContext& context) override
    {
        drawnInState = getEditDimensionState();
        if (failing) {
            throw std::runtime_error("drawing failed");
        }
        cabinet::drawObject(context);
    }
    int16_t drawnInState = -1;
    bool failing = false;
};

// A cabinet being resized is drawn by the plan pass as if at rest, and gets
// its state back afterwards, also when its drawing throws.
TEST(CabinetPlanPass, ACabinetBeingResizedIsDrawnAtRestAndKeepsItsState)
{
    for (const int16_t state : {int16_t(2), int16_t(3)}) {
        for (const bool failing : {false, true}) {
            PlanDrawFloor f;
            StateNotingCabinet box(Location2(50.0, 0.0), planSixteenths(30.0), planSixteenths(-40.0),
                                   planSixteenths(36.0), 0, f.floor);
            box.setDepthLine(pvector(Location2(50.0, 0.0), Vector2(0.0, 1.0, 40.0)));
            box.setEditDimensionState(state);
            box.failing = failing;
            draw_test::Scene scene(200, 120);
            if (failing) {
                EXPECT_THROW(drawPlanCabinets(scene.context, {&box}), std::runtime_error) << state;
            } else {
                drawPlanCabinets(scene.context, {&box});
            }
            EXPECT_EQ(box.drawnInState, 0) << state << failing;
            EXPECT_EQ(box.getEditDimensionState(), state) << failing;
        }
    }
}

TEST(CabinetPlanPass, ACountertopGroupJoinsMatchingNeighboursAndIsLedByTheLowestIndex)
{
    struct Case {
        int change; // 0 none, 1 another countertop material, 2 a custom countertop, 3 its own group
        size_t members;
    };
    for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 2}, Case{3, 2}}) {
        PlanDrawFloor f;
        cabinet& a = f.make(100.0);
        cabinet& b = f.make(70.0);
        cabinet& d = f.make(40.0);
        a.setSequenceNumber(5);
        b.setSequenceNumber(3);
        d.setSequenceNumber(1);
        PlanDrawFloor::join(a, b);
        PlanDrawFloor::join(b, d);
        if (c.change == 1) {
            d.setMaterialNumber(0, 3);
        } else if (c.change == 2) {
            d.setCabinetFlags(d.getCabinetFlags() | cabinet::kCustomCounterTop);
        } else if (c.change == 3) {
            d.setCabinetFlags(d.getCabinetFlags() | 0x20000);
        }
        const cabinet* lowest = c.members == 3 ? &d : &b;
        std::vector<const cabinet*> group;
        EXPECT_EQ(a.collectCountertopGroup(group, false, nullptr), lowest) << c.change;
        EXPECT_EQ(group.size(), c.members) << c.change;
        // Stopping at a lower index: a (5) stops at b (3); b goes on to d (1)
        // when d belongs to the group.
        EXPECT_EQ(a.collectCountertopGroup(group, true, nullptr), &b) << c.change;
        EXPECT_EQ(b.collectCountertopGroup(group, true, nullptr), lowest) << c.change;
        std::vector<std::unique_ptr<CounterTop>> slabs;
        a.buildCountertopPieces(slabs, false);
        ASSERT_EQ(slabs.size(), 1U) << c.change;
        EXPECT_NEAR(std::fabs(slabs[0]->getArea()), 30.0 * 60.0 * double(c.members), 1e-6) << c.change;
    }
    // A neighbour that does not name this cabinet back is no member.
    {
        PlanDrawFloor f;
        cabinet& a = f.make(70.0);
        cabinet& b = f.make(40.0);
        a.setContact(0, &b, 1);
        std::vector<const cabinet*> group;
        a.collectCountertopGroup(group, false, nullptr);
        EXPECT_EQ(group.size(), 1U);
    }
    // A cabinet with a custom countertop is alone in its group.
    PlanDrawFloor f;
    cabinet& a = f.make(70.0);
    cabinet& b = f.make(40.0);
    PlanDrawFloor::join(a, b);
    a.setCabinetFlags(a.getCabinetFlags() | cabinet::kCustomCounterTop);
    std::vector<const cabinet*> group;
    EXPECT_EQ(a.collectCountertopGroup(group, false, nullptr), &a);
    EXPECT_EQ(group.size(), 1U);
}

// Two base cabinets against a wall, their countertop overhanging an inch:
// the one top outline stops on the wall's surface line instead of running
// the overhang into the wall.
TEST(CabinetPlanPass, TheCountertopOfCabinetsAgainstAWallStaysOffTheWall)
{
    CabinetWallFloor f;
    // Its surface towards the cabinets is y = 10.
    Wall* wall = f.wall(Location2(20.0, 7.0), Location2(120.0, 7.0));
    std::vector<std::unique_ptr<cabinet>> boxes;
    for (const double x : {82.0, 58.0}) {
        boxes.push_back(std::make_unique<cabinet>(Location2(x, 10.0), planSixteenths(24.0), planSixteenths(-24.0),
                                                  planSixteenths(36.0), 0, f.floor));
        cabinet& box = *boxes.back();
        box.setDepthLine(pvector(Location2(x, 10.0), Vector2(0.0, 1.0, 24.0)));
        box.setCounterTopThickness(planSixteenths(1.5));
        box.setCountertopOverhang(16);
        box.setLabelHidden(true);
        box.setContact(2, wall, 0);
    }
    PlanDrawFloor::join(*boxes[0], *boxes[1]);
    draw_test::Scene scene(200, 120);
    drawPlanCabinets(scene.context, {boxes[0].get(), boxes[1].get()});
    // Nothing inside the wall over the width of the top (45 to 95), and
    // the top's front edge an inch before the cabinets' fronts.
    int inWall = 0;
    for (int y = 5; y <= 9; ++y) {
        for (int x = 45; x <= 95; ++x) {
            inWall += paintedAt(scene.target, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(inWall, 0);
    EXPECT_GE(paintedInColumn(scene.target, 70, 34, 36), 1);
    for (std::unique_ptr<cabinet>& box : boxes) {
        box->setContact(0, nullptr, 0);
        box->setContact(1, nullptr, 0);
        box->setContact(2, nullptr, 0);
    }
}

namespace {

// The pixels a drawing paints that another leaves white.
std::vector<std::pair<int, int>> paintedOnlyIn(const draw_test::Target& with, const draw_test::Target& without)
{
    std::vector<std::pair<int, int>> only;
    for (const auto& [x, y] : with.painted()) {
        if (!paintedAt(without, x, y)) {
            only.emplace_back(x, y);
        }
    }
    return only;
}

// A corner cabinet with its reference line from (100, 20) facing +y.
cabinet& makeCorner(PlanDrawFloor& f, uint8_t kind, double width, double depth, float cornerSize, bool lazySusan)
{
    cabinet& box = f.make(100.0, width, depth, kind);
    box.setDepthLine(pvector(Location2(100.0, 20.0), Vector2(0.0, 1.0, depth)));
    box.setCorner(true);
    box.setCornerSize(cornerSize);
    if (lazySusan) {
        box.setCabinetFlags(box.getCabinetFlags() | cabinet::kLazySusan);
    }
    return box;
}

} // namespace

TEST(CabinetPlanSymbol, ALazySusanIsACircleInANarrowWallCornerAndADiscRoundTheMiddleOtherwise)
{
    struct Case {
        uint8_t kind;
        bool corner;
        double width;
        float cornerSize;
        // Where the symbol's round part lies; radius 0: nothing drawn.
        double centreX, centreY, radius;
    };
    // A wall corner 24 wide with 24 at its side: v = 48 (1 - 1/sqrt 2),
    // which leaves too little for a disc: a circle of radius v - 1 at
    // v along the reference line and v - 12 to its right. A base corner
    // 36 deep: the disc of radius 17 round the reference line's middle.
    const double v = 48.0 * (1.0 - 1.0 / std::sqrt(2.0));
    for (const Case c : {Case{cabinet::kWall, true, 24.0, 24.0F, 100.0 + (v - 12.0), 20.0 + v, v - 1.0},
                         Case{cabinet::kBase, true, 36.0, 24.0F, 100.0, 38.0, 17.0},
                         Case{cabinet::kBase, false, 36.0, 24.0F, 0.0, 0.0, 0.0}}) {
        draw_test::Scene with(220, 120);
        draw_test::Scene without(220, 120);
        for (const bool lazySusan : {true, false}) {
            PlanDrawFloor f;
            cabinet& box = makeCorner(f, c.kind, c.width, 36.0, c.cornerSize, lazySusan);
            box.setCorner(c.corner);
            box.drawObject(lazySusan ? with.context : without.context);
        }
        const std::vector<std::pair<int, int>> added = paintedOnlyIn(with.target, without.target);
        if (c.radius == 0.0) {
            EXPECT_TRUE(added.empty()) << int(c.kind);
            continue;
        }
        int onCircle = 0;
        for (const auto& [x, y] : added) {
            const double d = std::hypot(x + 0.5 - c.centreX, y + 0.5 - c.centreY);
            EXPECT_LT(d, c.radius + 1.5) << int(c.kind) << " " << x << "," << y;
            onCircle += std::fabs(d - c.radius) < 1.5 ? 1 : 0;
        }
        // Dashed, but round most of the way.
        EXPECT_GT(onCircle, int(0.25 * 2.0 * M_PI * c.radius)) << int(c.kind);
    }
}

TEST(CabinetPlanSymbol, AnApplianceSymbolSetIntoTheCabinetIsDrawnInItsBoxOnTheInteriorFixturesLayer)
{
    struct Case {
        uint32_t flags;
        bool layerShown;
        bool drawn;
    };
    for (const Case c : {Case{0x800, true, true}, Case{0x800, false, false}, Case{0, true, false}}) {
        draw_test::Scene with(200, 120);
        draw_test::Scene without(200, 120);
        for (const bool symbol : {true, false}) {
            PlanDrawFloor f;
            cabinet& box = f.make(70.0);
            cabFaceSpec& front = box.getOrMakeCabFace(3);
            front.appendSection(15, planSixteenths(30.0));
            if (symbol) {
                auto* appliance = new baseSymbol(nullptr);
                appliance->setSymbolFlags(c.flags);
                appliance->setDimension(0, 20.0);
                appliance->setDimension(1, 20.0);
                appliance->setDimension(2, 30.0);
                front.setSectionSymbol(appliance, 0);
            }
            draw_test::Scene& scene = symbol ? with : without;
            scene.layers.layer(LayerID(-8))->setDisplayed(c.layerShown);
            box.drawObject(scene.context);
        }
        // The box of 20 by 20 at the front of the 60-deep cabinet.
        const std::vector<std::pair<int, int>> added = paintedOnlyIn(with.target, without.target);
        EXPECT_EQ(added.size() > 20, c.drawn) << c.flags << c.layerShown;
        for (const auto& [x, y] : added) {
            EXPECT_TRUE(x >= 59 && x <= 81 && y >= 39 && y <= 61) << x << "," << y;
        }
    }
}

// The plan pass draws the symbol on a cabinet's top (a sink) and the
// labels over the countertop outlines, also while the countertop layer is
// hidden; the symbol keeps to the interior fixtures layer.
TEST(CabinetPlanPass, TheSymbolOnTheTopAndTheLabelShowWithOrWithoutTheCountertops)
{
    struct Case {
        bool countertops;
        bool fixtures;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        // With and without the sink, with and without the label.
        draw_test::Scene scenes[3] = {draw_test::Scene(200, 120), draw_test::Scene(200, 120), draw_test::Scene(200, 120)};
        for (int k = 0; k < 3; ++k) {
            PlanDrawFloor f;
            cabinet& box = f.make(70.0);
            if (k != 1) {
                auto* sink = new baseSymbol(nullptr);
                sink->setDimension(0, 20.0);
                sink->setDimension(1, 20.0);
                sink->setDimension(2, 8.0);
                box.setFixtureSymbol(sink);
            }
            box.setLabelHidden(k != 2);
            box.setLabelPosition(Location2(70.0, 50.0));
            draw_test::Scene& scene = scenes[k];
            scene.layers.layer(LayerID(7))->setDisplayed(c.countertops);
            scene.layers.layer(LayerID(-8))->setDisplayed(c.fixtures);
            drawPlanCabinets(scene.context, {&box});
        }
        const std::vector<std::pair<int, int>> sink = paintedOnlyIn(scenes[0].target, scenes[1].target);
        EXPECT_EQ(sink.size() > 20, c.fixtures) << c.countertops << c.fixtures << " " << sink.size();
        for (const auto& [x, y] : sink) {
            EXPECT_TRUE(x >= 59 && x <= 81 && y >= 0 && y <= 60) << x << "," << y;
        }
        EXPECT_GT(paintedOnlyIn(scenes[2].target, scenes[0].target).size(), 10U) << c.countertops << c.fixtures;
    }
}

// The temporary dimension of a cabinet being resized: the width 22 in in
// front of the FRONT line for a wall cabinet or a soffit, 10 in for the
// others; the depth 8 in inside the RIGHT side; nothing in other states.
TEST(CabinetEditDimension, AWidenedWallCabinetShowsItsWidthFartherOutThanABaseCabinet)
{
    struct Case {
        uint8_t kind;
        int16_t state;
        int row;    // the dimension line's row in front of the front line at y = 20, or -1
        int column; // the dimension line's column beside the right side at x = 115, or -1
    };
    // A 30-wide, 20-deep cabinet with its back's middle at (100, 0): its
    // front from x = 85 to 115 at y = 20, its RIGHT side at x = 115.
    for (const Case c : {Case{cabinet::kWall, 2, 42, -1}, Case{cabinet::kSoffit, 2, 42, -1},
                         Case{cabinet::kBase, 2, 30, -1}, Case{cabinet::kFullHeight, 2, 30, -1},
                         Case{cabinet::kBase, 3, -1, 107}, Case{cabinet::kBase, 0, -1, -1},
                         Case{cabinet::kWall, 1, -1, -1}}) {
        PlanDrawFloor f;
        cabinet& box = f.make(100.0, 30.0, 20.0, c.kind);
        box.setEditDimensionState(c.state);
        draw_test::Scene scene(200, 120);
        box.drawEditDimension(scene.context);
        EXPECT_EQ(box.getEditDimensionState(), c.state);
        if (c.row < 0 && c.column < 0) {
            EXPECT_TRUE(scene.target.painted().empty()) << int(c.kind) << " " << c.state;
            continue;
        }
        if (c.row >= 0) {
            // The extension lines at the front's ends run from the front
            // line out to the dimension line and only a little past it.
            for (const int x : {85, 115}) {
                EXPECT_EQ(paintedInColumn(scene.target, x, 20, c.row), c.row - 20 + 1) << int(c.kind) << " " << x;
                EXPECT_EQ(paintedInColumn(scene.target, x, 0, 19), 0) << int(c.kind) << " " << x;
                EXPECT_EQ(paintedInColumn(scene.target, x, c.row + 5, 119), 0) << int(c.kind) << " " << x;
            }
        } else {
            // The dimension line along the side, 8 inside it rather than 8
            // outside.
            EXPECT_GE(paintedInColumn(scene.target, c.column, 2, 18), 15);
            EXPECT_LE(paintedInColumn(scene.target, 115 + 8, 2, 18), 2);
        }
    }
}

// The text label is drawn on the label layer in that layer's colour; in
// single-colour mode in the moving colour instead; not at all while the
// label layer is hidden or the label is.
TEST(CabinetLabel, TheTextLabelTakesTheLabelLayersColourOrTheMovingColour)
{
    struct Case {
        const char* what;
        bool single;
        bool labelLayer;
        bool hidden;
        int blue;
        int red;
    };
    const Case cases[] = {
        {"plain", false, true, false, 1, 0},
        {"single colour", true, true, false, 0, 1},
        {"label layer hidden", false, false, false, 0, 0},
        {"label hidden", false, true, true, 0, 0},
    };
    const draw_test::WindUtilGuard kept;
    WindUtilState::setMovingColor(rgbColor(255, 0, 0));
    for (const Case& c : cases) {
        PlanDrawFloor f;
        // A box from x 40 to 160 and y 0 to 100: its label in the middle.
        cabinet& a = f.make(100.0, 120.0, 100.0);
        a.setLabelHidden(c.hidden);
        a.setLabelAnchor();
        draw_test::Scene scene(200, 120);
        scene.layers.layer(LayerID(-20))->setColor(rgbColor(0, 0, 255));
        scene.layers.layer(LayerID(-20))->setDisplayed(c.labelLayer);
        scene.context.setSingleColorMode(c.single);
        a.drawObject(scene.context);
        // Inside the box, clear of its edges; the label stands near the front.
        const int blue = pixelsOfColour(scene.target, draw_test::rgb(0, 0, 255), 50, 10, 150, 97);
        const int red = pixelsOfColour(scene.target, draw_test::rgb(255, 0, 0), 50, 10, 150, 97);
        // What the plan symbol alone paints there.
        draw_test::Scene symbolOnly(200, 120);
        symbolOnly.context.setSingleColorMode(c.single);
        a.drawPlanSymbol(symbolOnly.context);
        int labelPixels = 0;
        for (int y = 10; y <= 97; ++y) {
            for (int x = 50; x <= 150; ++x) {
                labelPixels += scene.target.at(x, y) != symbolOnly.target.at(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(blue > 10, c.blue == 1) << c.what << " " << blue;
        EXPECT_EQ(red > 10, c.red == 1) << c.what << " " << red;
        EXPECT_EQ(labelPixels > 10, c.blue + c.red == 1) << c.what << " " << labelPixels;
    }
}

// A label shows for the kinds that carry one (base, full-height and wall
// cabinets) and for any cabinet a schedule lists, and only on a floor plan:
// not on a sheet, and not without a plan.
TEST(CabinetLabel, OnlyCabinetsThatShowALabelOnAFloorPlanDrawOne)
{
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t scheduleId;
        int where; // 0 the floor plan, 1 a sheet, 2 no plan
        bool drawn;
    };
    const Case cases[] = {
        {"a base cabinet", cabinet::kBase, -1, 0, true},
        {"a wall cabinet", cabinet::kWall, -1, 0, true},
        {"a soffit", cabinet::kSoffit, -1, 0, false},
        {"a closet shelf", cabinet::kShelf, -1, 0, false},
        {"a scheduled soffit", cabinet::kSoffit, 0, 0, true},
        {"a base cabinet on a sheet", cabinet::kBase, -1, 1, false},
        {"a base cabinet without a plan", cabinet::kBase, -1, 2, false},
    };
    for (const Case& c : cases) {
        PlanDrawFloor f;
        cadPlan sheet(&f.document);
        cabinet& a = f.make(100.0, 120.0, 100.0, c.kind);
        a.setLabelHidden(false);
        a.setScheduleId(c.scheduleId);
        // In the middle of the box, whatever the kind.
        a.setLabelPosition(Location2(100.0, 50.0));
        ASSERT_FALSE(a.buildLabelLines().front().empty()) << c.what;
        a.setPlan(c.where == 0 ? static_cast<basePlan*>(f.floor) : c.where == 1 ? &sheet : nullptr);
        draw_test::Scene scene(200, 120);
        a.drawObject(scene.context);
        draw_test::Scene symbolOnly(200, 120);
        a.drawPlanSymbol(symbolOnly.context);
        int labelPixels = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 200; ++x) {
                labelPixels += scene.target.at(x, y) != symbolOnly.target.at(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(labelPixels > 10, c.drawn) << c.what << " " << labelPixels;
    }
}

// The marker circle stands round the cabinet's centre at 0.6 times the
// larger of its width and depth.
TEST(CabinetLabel, TheMarkerCircleRingsTheCabinetAtSixTenthsOfItsLargerSide)
{
    struct Case {
        double width;
        double depth;
        double radius;
    };
    for (const Case c : {Case{60.0, 40.0, 36.0}, Case{40.0, 80.0, 48.0}}) {
        PlanDrawFloor f;
        cabinet& a = f.make(100.0, c.width, c.depth);
        draw_test::Scene scene(200, 200);
        {
            const drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
            a.drawLabel(scene.context);
        }
        const Location2 centre(100.0, c.depth / 2.0);
        int near = 0;
        int far = 0;
        for (const auto& [x, y] : scene.target.painted()) {
            const double r = std::hypot(x - centre.x, y - centre.y);
            (std::fabs(r - c.radius) <= 2.0 ? near : far)++;
        }
        EXPECT_GT(near, int(3.0 * c.radius)) << c.width << "x" << c.depth;
        EXPECT_LE(far, 2) << c.width << "x" << c.depth;
    }
}

// A selected cabinet shows its whole plan outline in the selection
// highlight colour under its plan symbol: the side shared with a neighbour,
// which the symbol leaves out, shows too.
TEST(CabinetSelected, ASelectedCabinetShowsItsWholeOutlineInTheHighlightColour)
{
    const draw_test::PrefGuard kept(kPrefSelectionHighlightColor);
    getPrefMgr().setColor(kPrefSelectionHighlightColor, rgbColor(0, 200, 0));
    const uint32_t green = draw_test::rgb(0, 200, 0);
    for (const bool selected : {false, true}) {
        PlanDrawFloor f;
        cabinet& right = f.make(70.0);
        cabinet& left = f.make(40.0);
        PlanDrawFloor::join(right, left);
        draw_test::Scene scene(200, 120);
        scene.layers.layer(LayerID(-7))->setDisplayed(false);
        edit controller(scene.view);
        if (selected) {
            right.drawSelected(scene.context, controller);
        } else {
            right.drawObject(scene.context);
        }
        // x = 55 is the shared side, x = 85 the free end.
        EXPECT_EQ(pixelsOfColour(scene.target, green, 54, 20, 56, 50) > 25, selected) << selected;
        EXPECT_GT(paintedInColumn(scene.target, 85, 20, 50), 25) << selected;
        // The symbol is drawn over the outline: the free end is not green.
        EXPECT_EQ(pixelsOfColour(scene.target, green, 84, 20, 86, 50), 0) << selected;
    }
}
