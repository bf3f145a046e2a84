// Windows drawn in plan, by pixels on an off-screen bitmap: the jambs
// across the wall, the sashes between them split by the window's type, the
// highlight of a selected window, and the rectangle an opening takes
// across straight and curved walls.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "openings/nwindow.h"
#include "openings/platOpen.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "draw/windContext.h"

using namespace draw_test;

namespace {

// A wall across the bitmap at row 60, 24 thick (faces at rows 48 and 72),
// with a window 60 wide in its middle (jambs at columns 70 and 130).
struct WindowScene : Scene {
    WindowScene() : Scene(200, 120)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        context.setTransform(devTrans());
        wall = new Wall();
        wall->initFromLine(pvector(Location2(20, 60), Location2(180, 60)), {}, {}, 24.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        window = std::make_unique<nwindow>(&document);
        window->setPositionAlong(80.0);
        window->setWidth(60.0);
        window->setWall(wall);
        // One frame of 1.5 across the sash's depth, no insets and no stiles:
        // the sash lines stand at fixed rows.
        window->setSashDepth(static_cast<int16_t>(std::lround(6.0 / gFineIncrement)));
        window->setSashSideWidth(0);
        for (int n = 4; n <= 9; ++n) {
            window->setFrameSize(n, 0);
        }
        window->setFrameSize(9, static_cast<int16_t>(std::lround(6.0 / gFineIncrement)));
        for (const LayerID id : {window->getEffectiveLayerId(), wall->getEffectiveLayerId()}) {
            context.getLayerSpec(id)->setColor(rgbColor(255, 0, 0));
            context.setLayerDisplayed(id, true);
        }
    }
    // The columns between the jambs where a line runs across the whole sash.
    std::set<int32_t> sashDividers() const
    {
        std::set<int32_t> columns;
        for (int32_t x = 72; x <= 128; ++x) {
            bool whole = true;
            for (int32_t y = rowsLow + 1; y < rowsHigh; ++y) {
                whole = whole && target.at(x, y) != kWhite;
            }
            if (whole) {
                columns.insert(x);
            }
        }
        return columns;
    }
    // The rows drawn in the middle of the window.
    std::set<int32_t> rowsAt(int32_t x) const
    {
        std::set<int32_t> rows;
        for (int32_t y = 0; y < 120; ++y) {
            if (target.at(x, y) != kWhite) {
                rows.insert(y);
            }
        }
        return rows;
    }
    size_t paintedOutside() const
    {
        size_t count = 0;
        for (const auto& [x, y] : target.painted()) {
            if (x < 69 || x > 131 || y < 47 || y > 73) {
                ++count;
            }
        }
        return count;
    }

    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    std::unique_ptr<nwindow> window;
    int32_t rowsLow = 0;
    int32_t rowsHigh = 0;
};

TEST(WindowPlanSymbol, JambsAcrossTheWallAndOneSashAtItsInsetFromTheOutside)
{
    WindowScene scene;
    scene.window->setWindowType(1);
    scene.window->drawPlanSymbol(scene.context);
    // Both jambs run from face to face.
    for (const int32_t x : {70, 130}) {
        for (int32_t y = 49; y <= 71; ++y) {
            EXPECT_NE(scene.target.at(x, y), kWhite) << x << "," << y;
        }
    }
    // Between them the wall's faces stay open; the sash is two lines 6
    // apart, 6 in from one face, with its glass line between them.
    const std::set<int32_t> rows = scene.rowsAt(100);
    EXPECT_EQ(rows.count(48), 0u);
    EXPECT_EQ(rows.count(72), 0u);
    // At a pixel to the inch the glass is one line.
    ASSERT_EQ(rows.size(), 3u) << "two sash lines and the glass line";
    const int32_t first = *rows.begin();
    const int32_t last = *rows.rbegin();
    EXPECT_EQ(last - first, 6);
    EXPECT_TRUE(first == 54 || last == 66) << first << " " << last;
    // The window stands on the other face when its side changes.
    WindowScene other;
    other.window->setWindowType(1);
    other.window->setSide(static_cast<int16_t>(1 - scene.window->getSide()));
    other.window->drawPlanSymbol(other.context);
    const std::set<int32_t> otherRows = other.rowsAt(100);
    ASSERT_EQ(otherRows.size(), 3u);
    EXPECT_EQ(*otherRows.begin() - 48, 72 - last);
    EXPECT_EQ(scene.paintedOutside(), 0u);
    // Without a sash inset the sash stands in the middle of the wall.
    WindowScene middle;
    middle.window->setWindowType(1);
    middle.window->setFrameSize(9, 0);
    middle.window->drawPlanSymbol(middle.context);
    EXPECT_EQ(middle.rowsAt(100), (std::set<int32_t>{57, 60, 63}));
}

TEST(WindowPlanSymbol, SashesSplitByTheWindowsType)
{
    struct Case {
        uint8_t type;
        std::set<int32_t> dividers;
    };
    // Columns 70 + share × 60: the edge of one sash and the next meet there.
    const std::vector<Case> cases = {
        {1, {}},         {11, {100}},     {16, {89}},      {17, {111}},
        {12, {90, 110}}, {18, {90, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        WindowScene scene;
        scene.window->setWindowType(c.type);
        scene.window->drawPlanSymbol(scene.context);
        const std::set<int32_t> rows = scene.rowsAt(75);
        ASSERT_GE(rows.size(), 2u);
        scene.rowsLow = *rows.begin();
        scene.rowsHigh = *rows.rbegin();
        std::set<int32_t> found = scene.sashDividers();
        // A line may cover the pixel on either side of a fraction.
        std::set<int32_t> rounded;
        for (const int32_t x : found) {
            bool near = false;
            for (const int32_t want : c.dividers) {
                near = near || std::abs(x - want) <= 1;
            }
            EXPECT_TRUE(near) << "divider at " << x;
            rounded.insert(x);
        }
        for (const int32_t want : c.dividers) {
            EXPECT_TRUE(rounded.count(want - 1) + rounded.count(want) + rounded.count(want + 1) > 0)
                << "no divider near " << want;
        }
    }
}

// A window of a window layer other than the plan's current one is drawn in
// the dimmed colour, silver (white where the background is silver), where
// one of the current layer takes its layer's colour; its lines stay where
// they were.
TEST(WindowPlanSymbol, AWindowOfAnotherWindowLayerIsDrawnDimmed)
{
    struct Case {
        uint8_t currentLayer;
        uint32_t background;
        uint32_t ink;
    };
    const Case cases[] = {
        {0, kWhite, rgb(255, 0, 0)},
        {1, kWhite, rgb(192, 192, 192)},
        {2, rgb(192, 192, 192), kWhite},
    };
    std::set<std::pair<int32_t, int32_t>> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.currentLayer));
        WindowScene scene;
        scene.document.getGenInfo()->setWindowLayer(c.currentLayer);
        const rgbColor background(uint8_t(c.background >> 16), uint8_t(c.background >> 8), uint8_t(c.background));
        scene.context.setBackgroundColor(background);
        scene.target.bitmap->pixels.assign(scene.target.bitmap->pixels.size(), c.background);
        scene.window->setWindowType(1);
        scene.window->drawPlanSymbol(scene.context);
        const std::set<std::pair<int32_t, int32_t>> painted = scene.target.painted(c.background);
        EXPECT_EQ(scene.target.at(70, 60), c.ink);
        if (c.currentLayer == 0) {
            lines = painted;
            ASSERT_FALSE(lines.empty());
        } else {
            for (const auto& [x, y] : lines) {
                EXPECT_NE(scene.target.at(x, y), c.background) << x << "," << y;
            }
        }
    }
}

TEST(WindowPlanSymbol, FaceLinesOnlyNarrowWindowsAndWindowsWithoutWallsOrLayers)
{
    {
        // Option bit 3: the faces closed between the jambs, no sash.
        WindowScene scene;
        scene.window->setWindowFlags(scene.window->getWindowFlags() | 0x8);
        scene.window->drawPlanSymbol(scene.context);
        EXPECT_EQ(scene.rowsAt(100), (std::set<int32_t>{48, 72}));
        EXPECT_NE(scene.target.at(70, 60), kWhite);
    }
    {
        WindowScene scene;
        scene.window->setWidth(0.05);
        scene.window->drawPlanSymbol(scene.context);
        EXPECT_TRUE(scene.target.painted().empty()) << "a window too narrow to build is drawn";
    }
    {
        WindowScene scene;
        scene.window->setWall(nullptr);
        scene.window->drawPlanSymbol(scene.context);
        EXPECT_TRUE(scene.target.painted().empty());
    }
    {
        // Neither the window's layer nor the wall's shown: nothing.
        WindowScene scene;
        scene.context.setLayerDisplayed(scene.window->getEffectiveLayerId(), false);
        scene.context.setLayerDisplayed(scene.wall->getEffectiveLayerId(), false);
        scene.window->drawPlanSymbol(scene.context);
        EXPECT_TRUE(scene.target.painted().empty());
    }
}

TEST(WindowPlanSymbol, ASelectedWindowIsClosedOnBothFaces)
{
    WindowScene scene;
    scene.window->setWindowType(1);
    // The rows of the symbol and the rectangle alone, without the label.
    scene.window->setStateFlags(opening::kLabelSuppressedFlag, true);
    scene.window->drawSelectedRectangle(scene.context);
    const std::set<int32_t> rows = scene.rowsAt(100);
    EXPECT_EQ(rows.count(48), 1u);
    EXPECT_EQ(rows.count(72), 1u);
    EXPECT_EQ(rows.size(), 5u);
    WindowScene loose;
    loose.window->setWall(nullptr);
    loose.window->drawSelectedRectangle(loose.context);
    EXPECT_TRUE(loose.target.painted().empty());
}

// Shutters stand open beside the jambs on the wall's exterior face: the
// same window drawn with them differs only beyond its jambs, as far out as
// the shutters are wide, and only at one face.
TEST(WindowPlanSymbol, ShuttersChangeOnlyThePixelsBesideTheJambsOnOneFace)
{
    struct Case {
        uint32_t bits;
        int16_t width; // sub-units; 0 follows the window: half its 60
        int32_t reach;
        bool start;
        bool end;
    };
    const std::vector<Case> cases = {
        {0x3, 0, 30, true, true},
        {0x1, 0, 30, true, false},
        {0x2, 0, 30, false, true},
        {0x3, 160, 10, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " " << c.width);
        WindowScene plain;
        plain.window->drawObject(plain.context);
        WindowScene shuttered;
        shuttered.window->setTreatmentFlags(c.bits);
        shuttered.window->setShutterWidth(c.width);
        shuttered.window->drawObject(shuttered.context);
        bool before = false;
        bool after = false;
        int32_t leftmost = 200;
        int32_t rightmost = -1;
        std::set<int32_t> rows;
        for (int32_t x = 0; x < 200; ++x) {
            for (int32_t y = 0; y < 120; ++y) {
                if (plain.target.at(x, y) == shuttered.target.at(x, y)) {
                    continue;
                }
                // Nothing between the jambs changes, nothing beyond the reach.
                EXPECT_TRUE((x <= 70 && x >= 70 - c.reach - 1) || (x >= 130 && x <= 130 + c.reach + 1))
                    << x << "," << y;
                before = before || x < 70;
                after = after || x > 130;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
                rows.insert(y);
            }
        }
        EXPECT_EQ(before, c.start);
        EXPECT_EQ(after, c.end);
        // Each shutter reaches its whole width out from its jamb.
        if (c.start) {
            EXPECT_NEAR(leftmost, 70 - c.reach, 1);
        }
        if (c.end) {
            EXPECT_NEAR(rightmost, 130 + c.reach, 1);
        }
        ASSERT_FALSE(rows.empty());
        // One face only: every changed row within a couple of rows of it.
        EXPECT_LE(*rows.rbegin() - *rows.begin(), 3);
        EXPECT_TRUE(*rows.begin() >= 70 || *rows.rbegin() <= 50);
    }
}

TEST(OpeningPlanRectangle, CornersFollowTheWallOnACurveOnly)
{
    UnitSystemGuard units(false);
    WindowScene scene;
    std::array<Location2, 4> square;
    std::array<Location2, 4> following;
    ASSERT_TRUE(scene.window->getPlanCorners(square));
    scene.window->setStateFlags(0x4000, true);
    ASSERT_TRUE(scene.window->getPlanCorners(following));
    const std::array<Location2, 4> expected = {Location2(70, 72), Location2(130, 72), Location2(130, 48),
                                               Location2(70, 48)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(square[i].x, following[i].x, 1e-9);
        EXPECT_NEAR(square[i].y, following[i].y, 1e-9);
        EXPECT_NEAR(std::fabs(square[i].x - expected[i].x) + std::fabs(square[i].y - expected[i].y), 0.0, 1e-6)
            << i << ": " << square[i].x << "," << square[i].y;
    }
    Location2 from;
    Location2 to;
    ASSERT_TRUE(scene.window->getPlanEdge(1, from, to));
    EXPECT_NEAR(from.x, 130.0, 1e-9);
    EXPECT_NEAR(to.x, 130.0, 1e-9);
    EXPECT_FALSE(scene.window->getPlanEdge(4, from, to));

    // On an arc the square jambs are parallel, the following ones radial.
    scene.wall->setReferenceLine(cirArc(Location2(100, 200), 140.0, 1.2, 1.9, false));
    ASSERT_TRUE(scene.wall->isCurved());
    scene.window->setPositionAlong(50.0);
    scene.window->setStateFlags(0x4000, false);
    ASSERT_TRUE(scene.window->getPlanCorners(square));
    scene.window->setStateFlags(0x4000, true);
    ASSERT_TRUE(scene.window->getPlanCorners(following));
    const auto direction = [](const Location2& a, const Location2& b) { return std::atan2(b.y - a.y, b.x - a.x); };
    EXPECT_NEAR(direction(square[0], square[3]), direction(square[1], square[2]), 1e-9);
    EXPECT_GT(std::fabs(direction(following[0], following[3]) - direction(following[1], following[2])), 0.1);

    scene.window->setWall(nullptr);
    EXPECT_FALSE(scene.window->getPlanCorners(square));
    EXPECT_FALSE(scene.window->getPlanEdge(0, from, to));
}

// The jamb handles of a window 60 wide at 80 along a wall of 160 (jambs
// at 50 and 110), beside a neighbour from 125 to 145: a jamb dragged out
// widens the window toward it and stops at the neighbour's jamb or at the
// wall's end; a drag that leaves no width, or takes the top below the
// bottom, does nothing.
TEST(OpeningJambs, ADraggedJambWidensTheWindowAndStopsAtItsNeighboursJamb)
{
    WindowScene scene;
    auto* neighbour = new nwindow(&scene.document);
    neighbour->setPositionAlong(135.0);
    neighbour->setWidth(20.0);
    scene.wall->addOpening(neighbour, 0, false);
    nwindow& window = *scene.window;
    struct Case {
        int32_t edge;
        double distance;
        int32_t answer;
        double start; // the jambs afterwards (-1: at the wall's end)
        double end;
    };
    const std::vector<Case> cases = {
        {opening::kEndJambHandle, 10.0, 1, 50.0, 120.0},   // out, short of the neighbour
        {opening::kEndJambHandle, 30.0, 1, 50.0, 125.0},   // stopped at its jamb
        {opening::kEndJambHandle, -20.0, 1, 50.0, 90.0},   // in
        {opening::kStartJambHandle, 20.0, 1, 30.0, 110.0}, // out toward the start
        {opening::kStartJambHandle, 200.0, 1, -1.0, 110.0},
        {opening::kEndJambHandle, -70.0, 0, 50.0, 110.0},  // past the other jamb: nothing
        {opening::kStartJambHandle, -60.0, 0, 50.0, 110.0}, // no width left: nothing
        {4, 10.0, 0, 50.0, 110.0},                           // no such handle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edge << " by " << c.distance);
        window.setPositionAlong(80.0);
        window.setWidth(60.0);
        EXPECT_EQ(window.offsetEdge(c.edge, c.distance), c.answer);
        const double start = window.getPositionAlong() - window.getWidth() / 2.0;
        const double end = window.getPositionAlong() + window.getWidth() / 2.0;
        if (c.start < 0.0) {
            // The wall's end less half the thickness of the wall.
            EXPECT_NEAR(start, 12.0, 3.0);
            EXPECT_GT(start, 0.0);
        } else {
            EXPECT_NEAR(start, c.start, 1e-9);
        }
        EXPECT_NEAR(end, c.end, 1e-9);
    }
    // The top and bottom edges move apart, never across each other.
    window.setTopHeight(1280);
    window.setBottomHeight(704);
    EXPECT_EQ(window.offsetEdge(opening::kTopEdgeHandle, 2.0), 1);
    EXPECT_EQ(window.getTopHeight(), 1312);
    EXPECT_EQ(window.offsetEdge(opening::kBottomEdgeHandle, 4.0), 1);
    EXPECT_EQ(window.getBottomHeight(), 640);
    EXPECT_EQ(window.offsetEdge(opening::kTopEdgeHandle, -50.0), 0);
    EXPECT_EQ(window.offsetEdge(opening::kBottomEdgeHandle, -50.0), 0);
    EXPECT_EQ(window.getTopHeight(), 1312);
    EXPECT_EQ(window.getBottomHeight(), 640);
    window.setWall(nullptr);
    EXPECT_EQ(window.offsetEdge(opening::kEndJambHandle, 10.0), 0);
    EXPECT_NEAR(window.getWidth(), 60.0, 1e-9);
}

// A pick in plan, through the floor's own search: between a window's jambs
// the window is found ahead of the wall it stands in, with the part hit;
// beside it on the wall the wall is (a platform's gap there is never
// picked); off the wall nothing is.
TEST(OpeningPick, AClickBetweenTheJambsFindsTheWindowAheadOfItsWall)
{
    WindowScene scene;
    nwindow* window = scene.window.release();
    window->setWall(nullptr);
    ASSERT_NE(scene.wall->addOpening(window, Wall::kAddQuiet, false), 0);
    // A platform's gap along the whole wall is never what a click finds.
    auto* gap = new platOpen(&scene.document, 0.0, 160.0, 0, scene.wall);
    ASSERT_NE(scene.wall->addOpening(gap, Wall::kAddQuiet, false), 0);
    layerSet layers;
    struct Case {
        Location2 point;
        lobject* found;
        int16_t part;
    };
    // The window's middle is at x 100; its jambs at 70 and 130; the wall's
    // faces at rows 48 and 72.
    const std::vector<Case> cases = {
        {Location2(100, 60), window, 2},      // the middle half
        {Location2(110, 50), window, 2},      // near a face, still in the middle half
        {Location2(75, 60), window, 0},       // toward jamb 0
        {Location2(126, 66), window, 1},      // toward jamb 1
        {Location2(130.5, 60), window, 1},    // just past the jamb still picks it
        {Location2(150, 60), scene.wall, -1}, // on the wall beside it
        {Location2(100, 110), nullptr, -1},   // off the wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        FindInfo info(2.0);
        info.mLayerSet = &layers;
        info.mPoint = c.point;
        scene.floor->findObjects(info);
        FindInfoResult best(nullptr);
        info.takeBest(best);
        EXPECT_EQ(best.mObject, c.found);
        if (c.found == window) {
            EXPECT_EQ(best.mPart, c.part);
            EXPECT_EQ(best.mDistance, 0.0);
        }
    }
    // Without a wall the window answers no pick.
    nwindow loose(&scene.document);
    FindInfo info(2.0);
    info.mLayerSet = &layers;
    info.mPoint = Location2(100, 60);
    FindInfoResult result(&loose);
    loose.findHit(info, result);
    EXPECT_EQ(result.mDistance, std::numeric_limits<double>::max());
}

// A window's label dragged off the wall still finds the window: a click on
// the label's place, not one beside it; never when the label is suppressed
// or the pick's layers hide the label layer.
TEST(OpeningPick, AClickOnTheLabelFindsTheWindowUnlessTheLabelIsHiddenOrSuppressed)
{
    WindowScene scene;
    nwindow* window = scene.window.release();
    window->setWall(nullptr);
    ASSERT_NE(scene.wall->addOpening(window, Wall::kAddQuiet, false), 0);
    // 30 below the wall line, 10 along it from the window's middle.
    window->setLabelOffsets(static_cast<int16_t>(std::lround(10.0 / gFineIncrement)),
                            static_cast<int16_t>(std::lround(30.0 / gFineIncrement)));
    const Location2 label = window->getLabelPosition();
    ASSERT_GT(std::fabs(label.y - 60.0), 20.0);
    struct Case {
        double dx;
        bool suppressed;
        bool layerHidden;
        bool found;
    };
    const Case cases[] = {{0.0, false, false, true},  {1.0, false, false, true}, {4.0, false, false, false},
                          {0.0, true, false, false},  {0.0, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.suppressed << " " << c.layerHidden);
        window->setStateFlags(opening::kLabelSuppressedFlag, c.suppressed);
        layerSet layers;
        if (c.layerHidden) {
            const LayerID id = window->getLabelLayer();
            layerSpec::createCopy(layers, id, *layers.getLayerConst(id))->setDisplayed(false);
        }
        FindInfo info(2.0);
        info.mLayerSet = &layers;
        info.mPoint = Location2(label.x + c.dx, label.y);
        scene.floor->findObjects(info);
        FindInfoResult best(nullptr);
        info.takeBest(best);
        EXPECT_EQ(best.mObject == window, c.found);
    }
}

// A window of another window layer than the plan's current one is found
// by a click between its jambs, but never as an exact hit.
TEST(OpeningPick, AWindowOfAnotherWindowLayerIsNeverAnExactHit)
{
    WindowScene scene;
    FindInfo info(2.0);
    info.mPoint = Location2(100, 60);
    struct Case {
        uint8_t windowLayer;
        uint8_t planLayer;
        double distance;
    };
    for (const Case& c : {Case{0, 0, 0.0}, Case{1, 0, std::numeric_limits<double>::min()},
                          Case{2, 2, 0.0}, Case{0, 3, std::numeric_limits<double>::min()}}) {
        scene.window->setKindValue(c.windowLayer);
        scene.document.getGenInfo()->setWindowLayer(c.planLayer);
        FindInfoResult result(scene.window.get());
        scene.window->findHit(info, result);
        EXPECT_EQ(result.mDistance, c.distance) << int(c.windowLayer) << " " << int(c.planLayer);
        EXPECT_EQ(result.mPart, 2);
    }
    // Beside the jambs the distance stands as it is.
    scene.window->setKindValue(1);
    info.mPoint = Location2(140, 60);
    FindInfoResult beside(scene.window.get());
    scene.window->findHit(info, beside);
    EXPECT_DOUBLE_EQ(beside.mDistance, 10.0 - gRoundUnitsPerInch);
    scene.document.getGenInfo()->setWindowLayer(0);
}

// The window's two jambs are its edges in plan: each runs across the wall
// from face to face, its left side pointing away from the window, so that a
// drag out there widens it.
TEST(OpeningPick, TheJambsAreTheEdgesAndTheirLeftSidesPointOutward)
{
    WindowScene scene;
    nwindow& window = *scene.window;
    ASSERT_EQ(window.numEdges(), 2);
    for (const int32_t edge : {opening::kStartJambHandle, opening::kEndJambHandle}) {
        SCOPED_TRACE(edge);
        const pvector box = window.getEdgeBox(edge);
        const double x = edge == opening::kStartJambHandle ? 70.0 : 130.0;
        EXPECT_NEAR(box.getStart().x, x, 1e-9);
        EXPECT_NEAR(box.getEndPoint(ENDV).x, x, 1e-9);
        EXPECT_NEAR(std::fabs(box.getEndPoint(ENDV).y - box.getStart().y), 24.0, 1e-9);
        // The left of the direction (dx, dy) is (-dy, dx).
        const double leftX = -box.getVector().dy;
        EXPECT_EQ(leftX < 0.0, edge == opening::kStartJambHandle);
    }
    EXPECT_EQ(window.getEdgeBox(4).getVector().length, 0.0);
    window.setWall(nullptr);
    EXPECT_EQ(window.numEdges(), 0);
}

// A door in an interior wall between a room on face 0 and one on face 1
// answers the step between their floors: 6 up to a room 6 higher on face
// 1, -6 with the rooms exchanged, 0 while a face has no room.
TEST(OpeningRooms, ADoorBetweenTwoRoomsAnswersTheStepBetweenTheirFloors)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    auto startVertex = std::make_shared<WallVertex>(Location2(0.0, 0.0));
    auto endVertex = std::make_shared<WallVertex>(Location2(100.0, 0.0));
    wall.getVertices() = {startVertex, endVertex};
    room below;
    room above;
    below.setFloorAndCeiling(0.0, 96.0);
    above.setFloorAndCeiling(6.0, 96.0);
    opening door;
    door.setSide(2);
    door.setWall(&wall);
    door.setPositionAlong(50.0);
    EXPECT_EQ(door.getRoomFloorStep(), 0.0);
    below.addWallSide(&wall, 0, startVertex.get(), endVertex.get());
    ASSERT_TRUE(below.linkWallSides());
    EXPECT_EQ(door.getRoomFloorStep(), 0.0) << "one face without a room";
    above.addWallSide(&wall, 1, endVertex.get(), startVertex.get());
    ASSERT_TRUE(above.linkWallSides());
    EXPECT_EQ(door.getRoomsBeside(), (std::vector<const room*>{&below, &above}));
    EXPECT_DOUBLE_EQ(door.getRoomFloorStep(), 6.0);
    below.setFloorAndCeiling(6.0, 96.0);
    above.setFloorAndCeiling(0.0, 96.0);
    EXPECT_DOUBLE_EQ(door.getRoomFloorStep(), -6.0);
    door.setWall(nullptr);
    EXPECT_EQ(door.getRoomFloorStep(), 0.0);
}

} // namespace

namespace {

// The painted pixels of a drawing of the whole window less those of its
// symbol alone: the label's ink.
std::set<std::pair<int32_t, int32_t>> labelPixels(int16_t along, double width, bool suppressed)
{
    WindowScene symbolOnly;
    symbolOnly.window->setWidth(width);
    symbolOnly.window->drawPlanSymbol(symbolOnly.context);
    WindowScene whole;
    whole.window->setWidth(width);
    whole.window->setLabelOffsets(along, whole.window->getLabelAcross());
    whole.window->setStateFlags(opening::kLabelSuppressedFlag, suppressed);
    whole.window->drawObject(whole.context);
    std::set<std::pair<int32_t, int32_t>> extra;
    const auto& before = symbolOnly.target.painted();
    for (const auto& pixel : whole.target.painted()) {
        if (std::find(before.begin(), before.end(), pixel) == before.end()) {
            extra.insert(pixel);
        }
    }
    return extra;
}

} // namespace

TEST(WindowPlanSymbol, TheSizeCodeStandsAtTheWindowsMiddleAndFollowsItsLabelOffset)
{
    const auto atMiddle = labelPixels(0, 60.0, false);
    ASSERT_GT(atMiddle.size(), 4u) << "no label drawn";
    double sum = 0.0;
    for (const auto& [x, y] : atMiddle) {
        sum += x;
    }
    // The window's middle stands at column 100.
    EXPECT_NEAR(sum / double(atMiddle.size()), 100.0, 4.0);
    // 40 in along the wall (640 sub-units) takes it 40 columns on.
    const auto moved = labelPixels(640, 60.0, false);
    ASSERT_EQ(moved.size(), atMiddle.size());
    double movedSum = 0.0;
    for (const auto& [x, y] : moved) {
        movedSum += x;
    }
    EXPECT_NEAR(movedSum / double(moved.size()) - sum / double(atMiddle.size()), 40.0, 1e-9);
    // A suppressed label and a window narrower than half a foot show none.
    EXPECT_TRUE(labelPixels(0, 60.0, true).empty());
    EXPECT_TRUE(labelPixels(0, 5.9, false).empty());
    EXPECT_FALSE(labelPixels(0, 6.0, false).empty());
}
