// Walls drawn in plan, by pixels on an off-screen bitmap: the two outlines of
// joined walls, the end lines of free ends, layer fills and lines by the
// layers that steer them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "common/PanelSymbol.h"
#include "common/ReportWatch.h"
#include "cad/cadDetail.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "materials/matDesc.h"
#include "openings/nwindow.h"
#include "platform/CrossBox.h"
#include "platform/frameBox.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallJunctionFill.h"
#include "wall/WallVertex.h"
#include "wall/ponyWallDefaults.h"
#include "wall/wallFrameSpec.h"
#include "CadDetailCleanup.h"

using namespace draw_test;

namespace {

constexpr LayerID kNormalWalls = -23;
constexpr LayerID kWallLayers = -17;
constexpr LayerID kMainLayerOnly = -75;
constexpr LayerID kDefaultFill = -21;

using Pixels = std::set<std::pair<int32_t, int32_t>>;

// The pixels of a rectangle's edges from (x0, y0) to (x1, y1), both inclusive.
void addFrame(Pixels& pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    for (int32_t x = x0; x <= x1; ++x) {
        pixels.insert({x, y0});
        pixels.insert({x, y1});
    }
    for (int32_t y = y0; y <= y1; ++y) {
        pixels.insert({x0, y});
        pixels.insert({x1, y});
    }
}

struct WallScene : Scene {
    explicit WallScene(uint32_t background = kWhite) : Scene(200, 120, background)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        context.setTransform(devTrans());
        context.getLayerSpec(kNormalWalls)->setColor(rgbColor(0, 0, 0));
        context.setLayerDisplayed(kNormalWalls, true);
        context.setLayerDisplayed(kWallLayers, true);
        context.setLayerDisplayed(kMainLayerOnly, false);
        context.setLayerDisplayed(kDefaultFill, false);
    }
    Wall* addWall(Location2 a, Location2 b, WallVertexPtr start = {}, WallVertexPtr end = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, 6.0, floor, 8);
        wall->setDocument(document);
        return wall;
    }
    // The four walls of a rectangle whose centre lines run round
    // (40, 30) - (160, 30) - (160, 90) - (40, 90), joined at the corners.
    std::array<Wall*, 4> addRectangle()
    {
        Wall* a = addWall(Location2(40, 30), Location2(160, 30));
        Wall* b = addWall(Location2(160, 30), Location2(160, 90), a->getVertices().back());
        Wall* c = addWall(Location2(160, 90), Location2(40, 90), b->getVertices().back());
        Wall* d = addWall(Location2(40, 90), Location2(40, 30), c->getVertices().back(), a->getVertices().front());
        return {a, b, c, d};
    }
    // A wall from (40, 30) to (160, 30), which passes through (100, 30), and
    // a wall from there to (100, 100) ending on it; answers the first.
    Wall* addTee()
    {
        Wall* through = addWall(Location2(40, 30), Location2(160, 30));
        WallVertexPtr junction = std::make_shared<WallVertex>(Location2(100, 30));
        through->insertVertexOrdered(junction);
        addWall(Location2(100, 30), Location2(100, 100), junction);
        return through;
    }
    void drawAll()
    {
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (Wall* wall = walls.getAt(i)) {
                wall->drawObject(context);
            }
        }
    }
    // A wall type of four layers 4, 4, 8 and 4 thick (20 in all) whose third
    // layer is the main one; each layer filled solid in its own colour
    // unless not filled.
    int16_t addFourLayerType(bool filled = true)
    {
        genPlanInfo& info = *document.getGenInfo();
        info.getWallTypeAt(0);
        auto type = std::make_shared<WallType>("Four layers");
        type->clearLines();
        const double offsets[] = {0.0, 4.0, 8.0, 16.0, 20.0};
        const rgbColor colours[] = {rgbColor(255, 0, 0), rgbColor(0, 255, 0), rgbColor(0, 0, 255),
                                    rgbColor(255, 255, 0), rgbColor(0, 0, 0)};
        for (int i = 0; i < 5; ++i) {
            WallTypeLayer line;
            line.wloOffset = offsets[i];
            line.wloColor = byLayerColor(rgbColor(0, 0, 0), true);
            fillStyle fill;
            fill.setPattern(i < 4 && filled ? 1 : 0);
            fill.setColor(byLayerColor(colours[i]));
            line.setFill(fill);
            type->addLine(line);
        }
        type->setMain(2);
        info.addWallType(type);
        return int16_t(info.getWallTypeCount() - 1);
    }

    UnitSystemGuard units{false};
    PrefGuard wallEnds{225};
    Document document;
    plan* floor = nullptr;
};

TEST(WallDraw, FourJoinedWallsShowTwoClosedOutlinesWithCleanCorners)
{
    WallScene scene;
    scene.addRectangle();
    scene.drawAll();
    // The outer faces 3 out from the centre lines, the inner faces 3 in:
    // each a closed frame, and nothing else (no line across a wall at a
    // corner, no stub beyond one).
    Pixels expected;
    addFrame(expected, 37, 27, 163, 93);
    addFrame(expected, 43, 33, 157, 87);
    const Pixels painted = scene.target.painted();
    EXPECT_EQ(painted, expected);
    for (const auto& [x, y] : painted) {
        EXPECT_EQ(scene.target.at(x, y), kBlack) << x << "," << y;
    }
}

// A framed wall shows the plan symbols of its upright members, cross boxes
// across the wall at each stud, while their layer is displayed, and
// nothing of them when it is not.
TEST(WallDraw, AFramedWallShowsTheCrossBoxesOfItsStudsWhileTheirLayerIsDisplayed)
{
    WallScene scene;
    scene.document.getGenInfo()->ensureWallFrameSpec();
    Wall* wall = scene.addWall(Location2(40, 60), Location2(160, 60));
    std::vector<WallHeightSegment>& heights = wall->getHeightSegments();
    heights.clear();
    for (const auto& [kind, height] : {std::pair{WallHeightSegment::kBase, 0.0}, std::pair{WallHeightSegment::kTop, 96.0}}) {
        WallHeightSegment segment(kind, height, height);
        segment.setPosition(0, 0.0);
        segment.setPosition(1, 120.0);
        heights.push_back(segment);
    }
    cadDetail* detail = frameWallPart(*wall, *scene.document.getGenInfo()->getWallFrameSpec());
    ASSERT_NE(detail, nullptr);
    refreshWallFramingSymbols(*wall);
    std::vector<const CrossBox*> symbols;
    for (const frameBox* member : framingMembersOf(detail->getPicture())) {
        if (member->getCrossSection() != nullptr) {
            symbols.push_back(member->getCrossSection());
        }
    }
    ASSERT_GT(symbols.size(), 5u);
    const LayerID symbolLayer = symbols.front()->getEffectiveLayerId();
    auto drawn = [&](bool shown) {
        scene.context.setLayerDisplayed(symbolLayer, shown);
        std::fill(scene.target.bitmap->pixels.begin(), scene.target.bitmap->pixels.end(), kWhite);
        wall->drawObject(scene.context);
        return scene.target.painted();
    };
    const Pixels without = drawn(false);
    const Pixels with = drawn(true);
    // Without, the wall's outline alone.
    Pixels outline;
    addFrame(outline, 40, 57, 160, 63);
    Pixels closed = without;
    closed.insert({160, 57});
    EXPECT_EQ(closed, outline);
    // With, more pixels inside the wall, each on a stud's box.
    Pixels extra;
    std::set_difference(with.begin(), with.end(), without.begin(), without.end(), std::inserter(extra, extra.end()));
    EXPECT_GT(extra.size(), symbols.size());
    for (const auto& [x, y] : extra) {
        EXPECT_GE(y, 57);
        EXPECT_LE(y, 63);
        const bool onABox = std::any_of(symbols.begin(), symbols.end(), [x = x](const CrossBox* symbol) {
            return std::fabs(symbol->getAxis().getStart().x - x) <= symbol->getWidth() / 2.0 + 1.0;
        });
        EXPECT_TRUE(onABox) << x << "," << y;
    }
    deleteFloorCadDetails(scene.document);
}

TEST(WallDraw, AFreeWallIsClosedByItsEndLines)
{
    WallScene scene;
    scene.addWall(Location2(40, 60), Location2(160, 60));
    scene.drawAll();
    Pixels expected;
    addFrame(expected, 40, 57, 160, 63);
    // Every line leaves out its end pixel: the last corner may stay blank.
    Pixels painted = scene.target.painted();
    painted.insert({160, 57});
    EXPECT_EQ(painted, expected);
}

TEST(WallDraw, AWallEndingOnAnotherStopsAtItsFace)
{
    WallScene scene;
    scene.addTee();
    scene.drawAll();
    const Pixels painted = scene.target.painted();
    // The stem's faces at x 97 and 103 start at the through wall's face
    // (y 33), not inside it.
    EXPECT_EQ(painted.count({97, 32}), 0u);
    EXPECT_EQ(painted.count({103, 32}), 0u);
    EXPECT_EQ(painted.count({97, 40}), 1u);
    EXPECT_EQ(painted.count({103, 40}), 1u);
    // No end line across the stem at the junction.
    EXPECT_EQ(painted.count({100, 34}), 0u);
}

TEST(WallDraw, AThroughWallIsFilledOverTheBreakAWallEndingOnItMakes)
{
    WallScene scene;
    Wall* through = scene.addTee();
    // The through wall's face toward the stem (y 33) is broken at the stem,
    // the other face (y 27) is not.
    through->generateLayerLines(0);
    ASSERT_GE(through->getMainPart().getLineLists().size(), 2u);
    EXPECT_EQ(through->getMainPart().getLineLists()[0].size() + through->getMainPart().getLineLists()[1].size(), 3u);
    scene.context.setLayerDisplayed(kDefaultFill, true);
    scene.context.getLayerSpec(kDefaultFill)->setColor(rgbColor(255, 0, 0));
    scene.drawAll();
    const uint32_t red = rgb(255, 0, 0);
    // Beside the face that is broken, before, at and past the break.
    for (const int32_t x : {60, 100, 130, 150}) {
        EXPECT_EQ(scene.target.at(x, 32), red) << x;
        EXPECT_EQ(scene.target.at(x, 28), red) << x;
    }
    // The broken face is not drawn across the stem.
    EXPECT_EQ(scene.target.at(100, 33), red);
    EXPECT_EQ(scene.target.at(130, 33), kBlack);
}

TEST(WallDraw, WallEndsShowTheCoreLinesWhereTypedWallsMeet)
{
    // Two four-layer walls at a corner: the seam of their core lines shows
    // only while wall ends are shown.
    auto draw = [](bool ends) {
        WallScene scene;
        getPrefMgr().setInt(225, ends ? 1 : 0);
        const int16_t type = scene.addFourLayerType(false);
        Wall* a = scene.addWall(Location2(40, 60), Location2(120, 60));
        Wall* b = scene.addWall(Location2(120, 60), Location2(120, 110), a->getVertices().back());
        for (Wall* wall : {a, b}) {
            wall->setWallTypeIndex(type);
            wall->update(0);
        }
        scene.drawAll();
        return scene.target.painted();
    };
    const Pixels plain = draw(false);
    const Pixels withEnds = draw(true);
    ASSERT_FALSE(plain.empty());
    EXPECT_GT(withEnds.size(), plain.size());
    for (const auto& pixel : plain) {
        EXPECT_EQ(withEnds.count(pixel), 1u) << pixel.first << "," << pixel.second;
    }
    // What the preference adds lies in the corner, within the two walls'
    // thickness of the meeting point.
    for (const auto& [x, y] : withEnds) {
        if (plain.count({x, y}) == 0) {
            EXPECT_LE(std::abs(x - 120), 10) << x << "," << y;
            EXPECT_LE(std::abs(y - 60), 10) << x << "," << y;
        }
    }
}

TEST(WallDraw, UntypedWallsTakeTheDefaultFillColourUnlessItIsWhite)
{
    // On a grey bitmap, so that a white fill would show.
    constexpr uint32_t kGrey = 0x00808080;
    for (const bool white : {false, true}) {
        WallScene scene(kGrey);
        scene.addRectangle();
        scene.context.setLayerDisplayed(kDefaultFill, true);
        scene.context.getLayerSpec(kDefaultFill)->setColor(white ? rgbColor(255, 255, 255) : rgbColor(255, 0, 0));
        scene.drawAll();
        // Inside the band of the bottom wall and of the right wall (the
        // corner square too), and never inside the room.
        EXPECT_EQ(scene.target.at(100, 30), white ? kGrey : rgb(255, 0, 0)) << white;
        EXPECT_EQ(scene.target.at(160, 60), white ? kGrey : rgb(255, 0, 0)) << white;
        EXPECT_EQ(scene.target.at(160, 29), white ? kGrey : rgb(255, 0, 0)) << white;
        EXPECT_EQ(scene.target.at(100, 60), kGrey) << white;
        // The outlines are drawn over the fill.
        EXPECT_EQ(scene.target.at(100, 27), kBlack) << white;
    }
}

TEST(WallDraw, TypedWallsFillAndLineTheirLayersByTheLayersShown)
{
    struct Case {
        bool layersShown;
        bool mainOnly;
        // The colour inside each layer's band across a wall along y = 60,
        // and whether each boundary row is drawn.
        std::array<uint32_t, 4> bands;
        std::array<bool, 5> lines;
    };
    const uint32_t red = rgb(255, 0, 0);
    const uint32_t green = rgb(0, 255, 0);
    const uint32_t blue = rgb(0, 0, 255);
    const uint32_t yellow = rgb(255, 255, 0);
    for (const Case& c : {Case{true, false, {red, green, blue, yellow}, {true, true, true, true, true}},
                          Case{true, true, {kWhite, kWhite, blue, kWhite}, {false, false, true, true, false}},
                          Case{false, false, {kWhite, kWhite, kWhite, kWhite}, {true, false, false, false, true}}}) {
        WallScene scene;
        const int16_t type = scene.addFourLayerType();
        Wall* wall = scene.addWall(Location2(20, 60), Location2(180, 60));
        wall->setWallTypeIndex(type);
        wall->update(0);
        scene.context.setLayerDisplayed(kWallLayers, c.layersShown);
        scene.context.setLayerDisplayed(kMainLayerOnly, c.mainOnly);
        scene.drawAll();
        // Boundaries at offsets -10, -6, -2, 6 and 10 toward the right
        // normal (rows 70, 66, 62, 54, 50); the main layer from 62 to 54.
        const int32_t rows[] = {70, 66, 62, 54, 50};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(scene.target.at(100, rows[i]) == kBlack, c.lines[size_t(i)])
                << "boundary " << i << " shown " << c.layersShown << " main only " << c.mainOnly;
        }
        // Inside each band.
        const int32_t inside[] = {68, 64, 58, 52};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(scene.target.at(100, inside[i]), c.bands[size_t(i)])
                << "band " << i << " shown " << c.layersShown << " main only " << c.mainOnly;
        }
    }
}

TEST(WallDraw, LayerNamesAndTheirSegmentsOfCurvedBands)
{
    WallScene scene;
    const int16_t type = scene.addFourLayerType();
    Wall* wall = scene.addWall(Location2(20, 60), Location2(180, 60));
    wall->setWallTypeIndex(type);
    EXPECT_EQ(wall->getLayerDrawName(0), "-Four layers-L1");
    EXPECT_EQ(wall->getLayerDrawName(4), "-Four layers-L5");
    // (A / r) / sqrt(4 / (s r)), truncated and held to 3..120.
    EXPECT_EQ(Wall::curvedFillSegmentCount(100.0, 100.0, 1.0), 5);
    EXPECT_EQ(Wall::curvedFillSegmentCount(1.0, 100.0, 1.0), 3);
    EXPECT_EQ(Wall::curvedFillSegmentCount(100000.0, 10000.0, 100.0), 120);
    EXPECT_EQ(Wall::curvedFillSegmentCount(0.0, 0.0, 1.0), 3);
}

TEST(WallDraw, AFillStyleOfFFFFIsReportedAndDrawnAsStyleTwo)
{
    // Style 2 hatches the band (its view has a document, whose pattern
    // spacing the lines take).
    auto drawWith = [](int16_t pattern, int& reports) {
        WallScene scene;
        scene.view.setDocument(&scene.document);
        Wall* wall = scene.addWall(Location2(20, 60), Location2(180, 60));
        wall->setThickness(40.0);
        fillStyle fill;
        fill.setPattern(pattern);
        fill.setColor(byLayerColor(rgbColor(255, 0, 0)));
        testing_support::ReportWatch watch(true);
        wall->drawLayerFill(scene.context, 0.0, 32766.0, 0, 1, 0, fill, false);
        reports = watch.count("314008493");
        return scene.target.painted();
    };
    int badReports = 0;
    int plainReports = 0;
    const Pixels bad = drawWith(int16_t(0xFFFF), badReports);
    const Pixels two = drawWith(2, plainReports);
    EXPECT_GE(badReports, 1);
    EXPECT_EQ(plainReports, 0);
    ASSERT_FALSE(two.empty()) << "style 2 shows nothing here";
    EXPECT_EQ(bad, two);
}

TEST(WallDraw, WallsOfTwoTypesMeetingInLineShowTheCrossLine)
{
    WallScene scene;
    const int16_t type = scene.addFourLayerType();
    Wall* left = scene.addWall(Location2(20, 60), Location2(100, 60));
    Wall* right = scene.addWall(Location2(100, 60), Location2(180, 60), left->getVertices().back());
    right->setWallTypeIndex(type);
    right->update(0);
    scene.context.setLayerDisplayed(kWallLayers, false);
    scene.drawAll();
    EXPECT_EQ(left->findInlineContinuation(1), right);
    EXPECT_EQ(right->findInlineContinuation(0), left);
    EXPECT_EQ(left->findInlineContinuation(0), nullptr);
    // A line across at x 100 from face to face.
    for (int32_t y = 58; y <= 62; ++y) {
        EXPECT_EQ(scene.target.at(100, y), kBlack) << y;
    }
}

TEST(WallDraw, HidingAWallsLayerHasTheWallsJoinedToItJoinAgain)
{
    WallScene scene;
    const std::array<Wall*, 4> walls = scene.addRectangle();
    Wall* hidden = walls[1];
    constexpr LayerID kOtherWalls = -18;
    hidden->setLayerId(kOtherWalls);
    scene.context.setLayerDisplayed(kOtherWalls, true);
    auto validAll = [&] {
        for (Wall* wall : walls) {
            wall->getMainPart().setLinesValid(true);
        }
    };
    auto valid = [&] {
        std::array<bool, 4> each{};
        for (size_t i = 0; i < 4; ++i) {
            each[i] = walls[i]->getMainPart().areLinesValid();
        }
        return each;
    };
    // Nothing changed: no wall's lines are made again.
    walls[0]->refreshLayerVisibility(scene.context);
    validAll();
    walls[0]->refreshLayerVisibility(scene.context);
    EXPECT_EQ(valid(), (std::array<bool, 4>{true, true, true, true}));
    // Hidden: the two walls met at its ends join again; the far wall not.
    scene.context.setLayerDisplayed(kOtherWalls, false);
    walls[0]->refreshLayerVisibility(scene.context);
    EXPECT_FALSE(hidden->isOnDisplayedLayer());
    EXPECT_TRUE(walls[0]->isOnDisplayedLayer());
    EXPECT_EQ(valid(), (std::array<bool, 4>{false, true, false, true}));
    // Shown again, from the far side of the wall.
    validAll();
    scene.context.setLayerDisplayed(kOtherWalls, true);
    walls[2]->refreshLayerVisibility(scene.context);
    EXPECT_TRUE(hidden->isOnDisplayedLayer());
    EXPECT_EQ(valid(), (std::array<bool, 4>{false, true, false, true}));
}

TEST(WallDraw, InOneColourTheBandsAreFilledInTheHighlightColourAndTheWallGeometryShowsItsVertices)
{
    PrefGuard highlight{185};
    PrefGuard geometry{189};
    getPrefMgr().setColor(185, rgbColor(0, 200, 0));
    const uint32_t green = rgb(0, 200, 0);
    for (const bool oneColour : {false, true}) {
        WallScene scene;
        scene.addRectangle();
        scene.context.setLayerDisplayed(kDefaultFill, true);
        scene.context.getLayerSpec(kDefaultFill)->setColor(rgbColor(255, 0, 0));
        scene.context.setSingleColorMode(oneColour);
        scene.drawAll();
        EXPECT_EQ(scene.target.at(100, 30), oneColour ? green : rgb(255, 0, 0)) << oneColour;
        EXPECT_EQ(scene.context.isSingleColorMode(), oneColour) << "the mode is given back";
    }
    // The vertices of the walls drawn as points where the geometry is shown:
    // at the corners of the centre lines, inside the unfilled bands.
    for (const bool shown : {false, true}) {
        getPrefMgr().setFlag(189, shown);
        WallScene scene;
        scene.addRectangle();
        scene.drawAll();
        for (const auto& [x, y] : {std::pair{40, 30}, std::pair{160, 30}, std::pair{160, 90}, std::pair{40, 90}}) {
            EXPECT_EQ(scene.target.at(x, y) != kWhite, shown) << shown << " at " << x << "," << y;
        }
        EXPECT_EQ(scene.target.at(100, 30), kWhite) << "nowhere else";
    }
}

TEST(WallDraw, TheLayerMaterialFlagsTellFramedAndMasonryLayersFromTheSecondLayerOn)
{
    // Materials 40 to 43 of classes 0 (framing), 7 and 1 (masonry) and 5.
    struct Case {
        std::array<int16_t, 4> layerMaterials; // of the four layers
        int16_t flags;
    };
    const Case cases[] = {
        {{40, 43, 43, 43}, 0}, // the first layer does not count
        {{43, 43, 40, 43}, 2},
        {{43, 43, 43, 41}, 1},
        {{43, 42, 40, 43}, 3},
    };
    for (const Case& c : cases) {
        WallScene scene;
        genPlanInfo& info = *scene.document.getGenInfo();
        const uint8_t classes[] = {0, 7, 1, 5};
        for (int16_t n = 0; n < 4; ++n) {
            auto material = std::make_shared<matDesc>();
            material->setMaterialType(classes[n]);
            info.setDefaultMaterial(int16_t(40 + n), material);
        }
        const int16_t type = scene.addFourLayerType();
        WallType* kept = info.getWallType(type);
        ASSERT_NE(kept, nullptr);
        for (int32_t layer = 0; layer < 4; ++layer) {
            kept->getLine(layer).wloMaterialID = c.layerMaterials[size_t(layer)];
        }
        Wall* wall = scene.addWall(Location2(20, 60), Location2(180, 60));
        EXPECT_EQ(wall->getLayerMaterialFlags(), 1) << "no type";
        wall->setWallTypeIndex(type);
        EXPECT_EQ(wall->getLayerMaterialFlags(), c.flags) << c.layerMaterials[0] << c.layerMaterials[1]
                                                          << c.layerMaterials[2] << c.layerMaterials[3];
    }
}

TEST(WallDraw, ATemporaryWallIsNeverDrawn)
{
    WallScene scene;
    Wall* wall = scene.addWall(Location2(40, 60), Location2(160, 60));
    wall->setNoDraw(true);
    scene.drawAll();
    EXPECT_TRUE(scene.target.painted().empty());
    // Nor one whose layer is hidden.
    wall->setNoDraw(false);
    scene.context.setLayerDisplayed(kNormalWalls, false);
    scene.drawAll();
    EXPECT_TRUE(scene.target.painted().empty());
}

TEST(WallDraw, AWindowWrappingTheCornerLeavesTheLinesAndFillBetweenItAndTheCornerOut)
{
    // A wall from x 40 to 160 along y 60 with a window over x 60 to 80; a
    // window whose style reaches the wall's start (or end) corner takes the
    // piece of every line between it and that corner with it.
    struct Case {
        uint16_t style;
        bool startPiece; // the lines and fill from x 40 to 60
        bool endPiece;   // from x 80 to 160
    };
    for (const Case c : {Case{0x00, true, true}, Case{0x40, false, true}, Case{0x80, true, false}}) {
        WallScene scene;
        Wall* wall = scene.addWall(Location2(40, 60), Location2(160, 60));
        auto* window = new nwindow(nullptr);
        window->setStyleFlags(c.style);
        window->setPositionAlong(30.0);
        window->setWidth(20.0);
        // Its sash 2 in into the wall, clear of the faces (the plan's
        // default window sets it an eighth of an inch in).
        window->setFrameSize(9, 2 * 16);
        wall->addOpening(window, 0, false);
        wall->invalidateLayerLines();
        scene.context.setLayerDisplayed(kDefaultFill, true);
        scene.context.getLayerSpec(kDefaultFill)->setColor(rgbColor(255, 0, 0));
        scene.drawAll();
        const uint32_t red = rgb(255, 0, 0);
        for (const int32_t y : {57, 63}) {
            EXPECT_EQ(scene.target.at(50, y) == kBlack, c.startPiece) << c.style << " row " << y;
            EXPECT_EQ(scene.target.at(120, y) == kBlack, c.endPiece) << c.style << " row " << y;
            // Nothing across the window itself.
            EXPECT_NE(scene.target.at(70, y), kBlack) << c.style << " row " << y;
        }
        EXPECT_EQ(scene.target.at(50, 60) == red, c.startPiece) << c.style;
        EXPECT_EQ(scene.target.at(120, 60) == red, c.endPiece) << c.style;
    }
}

// A railing from x 40 to 160 along y 60 shows its newels and balusters in
// plan, inside its band, once it has railing symbols, unless the context
// suppresses fills or the railing is invisible; without symbols it shows
// its lines only.
TEST(WallDraw, ARailingWithSymbolsShowsItsNewelsAndBalustersInsideItsBand)
{
    struct Case {
        const char* name;
        bool symbol;
        bool suppressFills;
        bool invisible;
        bool posts; // pixels beyond those of the railing's lines
    };
    auto drawn = [](const Case& c, double& halfThickness) {
        WallScene scene;
        Wall* railing = scene.addWall(Location2(40, 60), Location2(160, 60));
        railing->makeRailing();
        for (const auto& [kind, height] : {std::pair{WallHeightSegment::kBase, 0.0}, std::pair{WallHeightSegment::kTop, 36.0}}) {
            WallHeightSegment segment;
            segment.init(kind, height, 0, 0.0, railing->getLength());
            railing->getHeightSegments().push_back(segment);
        }
        halfThickness = railing->getThickness() / 2.0;
        if (c.symbol) {
            railing->setSymbol(1, testing_support::makePanelSymbol(2.0, 2.0, 36.0, 7, &scene.document));
        }
        railing->setInvisible(c.invisible);
        scene.context.setSuppressFills(c.suppressFills);
        railing->invalidateLayerLines();
        scene.drawAll();
        return scene.target.painted();
    };
    double halfThickness = 0.0;
    const Pixels lines = drawn(Case{"no symbols", false, false, false, false}, halfThickness);
    ASSERT_FALSE(lines.empty());
    for (const Case& c : {Case{"a newel symbol", true, false, false, true},
                          Case{"fills suppressed", true, true, false, false},
                          Case{"an invisible railing", true, false, true, false}}) {
        const Pixels painted = drawn(c, halfThickness);
        Pixels posts;
        std::set_difference(painted.begin(), painted.end(), lines.begin(), lines.end(),
                            std::inserter(posts, posts.end()));
        EXPECT_EQ(!posts.empty(), c.posts) << c.name << ": " << posts.size();
        for (const auto& [x, y] : posts) {
            EXPECT_TRUE(x >= 40 && x <= 160) << c.name << ": " << x << ", " << y << " beyond the railing's ends";
            EXPECT_LE(std::abs(y - 60), int32_t(std::ceil(halfThickness)) + 1)
                << c.name << ": " << x << ", " << y << " outside its band";
        }
    }
}

// A pony wall split 40 above its bottom, from x 40 to 160 along y 60, with
// a window over x 60 to 80: while the plan's pony-wall defaults keep
// openings off the split, the part shown leaves out a window lying wholly
// in the other part. (Openings draw nothing of their own in plan yet, so
// the drawing's pass over them is judged by the wall's test.)
TEST(WallDraw, APonyWallShowsOnlyTheOpeningsReachingIntoThePartItShows)
{
    struct Case {
        const char* name;
        double bottom; // the window's bottom and top above the floor
        double top;
        int32_t part; // the part shown: 1 upper, 2 lower
        bool keepOff; // the pony-wall defaults keep openings off the split
        bool pony;
        bool shown;
    };
    const Case cases[] = {
        {"above the split, upper part", 60, 80, 1, true, true, true},
        {"above the split, lower part", 60, 80, 2, true, true, false},
        {"below the split, upper part", 10, 30, 1, true, true, false},
        {"below the split, lower part", 10, 30, 2, true, true, true},
        {"across the split, upper part", 30, 60, 1, true, true, true},
        {"across the split, lower part", 30, 60, 2, true, true, true},
        {"top at the split, upper part", 10, 40, 1, true, true, true},
        {"bottom at the split, lower part", 40, 80, 2, true, true, true},
        {"openings may cross the split", 10, 30, 1, false, true, true},
        {"not a pony wall", 10, 30, 1, true, false, true},
    };
    for (const Case& c : cases) {
        WallScene scene;
        const int16_t type = scene.addFourLayerType(false);
        Wall* wall = scene.addWall(Location2(40, 60), Location2(160, 60));
        wall->getMainPart().setWallTypeIndex(type);
        if (c.pony) {
            wall->getLowerPart().setWallTypeIndex(type);
        }
        ASSERT_EQ(wall->isPonyWall(), c.pony) << c.name;
        wall->setDisplayPart(c.part);
        auto addSegment = [&](int32_t kind, double height) {
            WallHeightSegment segment;
            segment.init(kind, height, 0, 0.0, wall->getLength());
            wall->getHeightSegments().push_back(segment);
        };
        addSegment(WallHeightSegment::kBase, 0.0);
        addSegment(WallHeightSegment::kTop, 96.0);
        addSegment(WallHeightSegment::kPonySplit, 40.0);
        auto* defaults = dynamic_cast<ponyWallDefaults*>(scene.floor->getDefaultObject(16));
        ASSERT_NE(defaults, nullptr);
        defaults->setKeepOpeningsOffSplit(c.keepOff);
        auto* window = new nwindow(nullptr);
        window->setPositionAlong(30.0);
        window->setWidth(20.0);
        window->setBottomHeight(int32_t(c.bottom * 16));
        window->setTopHeight(int32_t(c.top * 16));
        wall->addOpening(window, 0, false);
        wall->invalidateLayerLines();
        EXPECT_EQ(wall->isOpeningShown(*window), c.shown) << c.name;
    }
}

// Three walls whose ends meet at (100, 60): a 10-thick one from the left
// and two 6-thick ones going off up and down to the right.
struct WallFork {
    explicit WallFork(WallScene& scene)
    {
        left = scene.addWall(Location2(40, 60), Location2(100, 60));
        left->setThickness(10.0);
        up = scene.addWall(Location2(100, 60), Location2(150, 20), left->getVertices().back());
        down = scene.addWall(Location2(100, 60), Location2(150, 100), left->getVertices().back());
        for (Wall* wall : {left, up, down}) {
            wall->invalidateLayerLines();
        }
        vertex = left->getVertices().back();
    }
    Wall* left = nullptr;
    Wall* up = nullptr;
    Wall* down = nullptr;
    WallVertexPtr vertex;
};

TEST(WallDraw, OnlyTheDominantWallOfAJunctionBuildsItsFillFromTheWallsMainLayerEnds)
{
    WallScene scene;
    WallFork fork(scene);
    ASSERT_EQ(fork.vertex->getWalls().size(), 3u);
    const std::vector<Wall*> walls = collectVertexWalls(*fork.vertex, 0);
    ASSERT_EQ(walls.size(), 3u);
    // The thickest wall builds the fill; the others none.
    EXPECT_EQ(pickDominantWall(walls), fork.left);
    EXPECT_TRUE(buildJunctionFill(*fork.up, *fork.vertex, 0).empty());
    EXPECT_TRUE(buildJunctionFill(*fork.down, *fork.vertex, 0).empty());
    const auto merged = buildJunctionFill(*fork.left, *fork.vertex, 0);
    ASSERT_EQ(merged.size(), 1u);
    // Its corners are the ends of the three walls' main layers there.
    std::vector<Location2> ends;
    for (Wall* wall : walls) {
        std::array<Location2, 2> pair{};
        ASSERT_TRUE(getJunctionEnds(*wall, *fork.vertex, 0, pair));
        ends.insert(ends.end(), pair.begin(), pair.end());
    }
    EXPECT_GE(merged[0].size(), 3u);
    for (const Location2& corner : merged[0]) {
        EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [&](const Location2& e) { return e.distanceTo(corner) < 1e-9; }))
            << corner.x << "," << corner.y;
    }
    // Unmerged (wall ends shown), each two neighbouring walls make one.
    getPrefMgr().setInt(225, 1);
    EXPECT_EQ(buildJunctionFill(*fork.left, *fork.vertex, 0).size(), 3u);
    getPrefMgr().setInt(225, 0);
    EXPECT_EQ(buildJunctionFill(*fork.left, *fork.vertex, 0, false).size(), 3u);
    // A hidden or invisible wall takes no part; two walls still make a fill.
    fork.down->setOnDisplayedLayer(false);
    EXPECT_EQ(collectVertexWalls(*fork.vertex, 0).size(), 2u);
    fork.up->setOnDisplayedLayer(false);
    EXPECT_TRUE(buildJunctionFill(*fork.left, *fork.vertex, 0).empty());
}

TEST(WallDraw, OfThreeWallsTwoOfOneTypeTheThickestHasNotTakeTheJunction)
{
    WallScene scene;
    const int16_t type = scene.addFourLayerType();
    WallFork fork(scene);
    fork.left->setThickness(30.0);
    for (Wall* wall : {fork.up, fork.down}) {
        wall->setWallTypeIndex(type);
        wall->invalidateLayerLines();
    }
    const std::vector<Wall*> walls = collectVertexWalls(*fork.vertex, 0);
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_EQ(pickDominantWall(walls), fork.up);
    // The thickest alone among two others of different types.
    fork.down->setWallTypeIndex(0);
    EXPECT_EQ(pickDominantWall(walls), fork.left);
    // Of equals, the first.
    EXPECT_EQ(pickDominantWall({fork.up, fork.down}), fork.up);
}

TEST(WallDraw, TheJunctionOfThreeWallEndsIsFilledRightUpToTheVertex)
{
    WallScene scene;
    WallFork fork(scene);
    scene.context.setLayerDisplayed(kDefaultFill, true);
    scene.context.getLayerSpec(kDefaultFill)->setColor(rgbColor(255, 0, 0));
    scene.drawAll();
    const uint32_t red = rgb(255, 0, 0);
    int32_t unfilled = 0;
    for (const auto& polygon : buildJunctionFill(*fork.left, *fork.vertex, 0)) {
        for (int32_t y = 50; y <= 70; ++y) {
            for (int32_t x = 90; x <= 110; ++x) {
                const Location2 p(x + 0.5, y + 0.5);
                // Inside the polygon (winding test) and not on a wall line.
                bool inside = false;
                for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
                    const Location2& a = polygon[i];
                    const Location2& b = polygon[j];
                    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                        inside = !inside;
                    }
                }
                if (inside && scene.target.at(x, y) != red && scene.target.at(x, y) != kBlack) {
                    ++unfilled;
                }
            }
        }
    }
    EXPECT_EQ(unfilled, 0);
}

TEST(WallDraw, ACurvedWallMarksItsCentreWhileTheFloorShowsCentreMarks)
{
    for (const bool marks : {false, true}) {
        WallScene scene;
        const cirArc arc(Location2(100, 100), 60.0, Vector2::kPi + 0.6, 2.0 * Vector2::kPi - 0.6, false);
        Wall* wall = scene.addWall(arc.getEndPoint(STARTV), arc.getEndPoint(ENDV));
        wall->setReferenceLine(arc);
        wall->invalidateLayerLines();
        ASSERT_TRUE(wall->isCurved());
        scene.floor->getPicture().setPickArcsByCentre(marks ? 1 : 0);
        scene.drawAll();
        // A cross at the centre, far from the wall's band.
        for (const auto& [x, y] : {std::pair{100, 100}, std::pair{101, 100}, std::pair{100, 98}}) {
            EXPECT_EQ(scene.target.at(x, y) == kBlack, marks) << marks << " at " << x << "," << y;
        }
        // Nowhere near the centre otherwise.
        EXPECT_NE(scene.target.at(105, 105), kBlack);
    }
}

TEST(WallDraw, ACurvedWallsFillEndsOnTheSlantedEndOfItsBandWhereAWallMeetsIt)
{
    for (const bool clockwise : {false, true}) {
        WallScene scene;
        // The upper part of a circle of radius 40 about (100, 70); at its end
        // toward +x a straight wall leaves along +x, so that the band ends on
        // a slanted line there.
        const double a0 = Vector2::kPi + 0.6;
        const double a1 = 2.0 * Vector2::kPi - 0.6;
        const cirArc arc = clockwise ? cirArc(Location2(100, 70), 40.0, a1, a0, true)
                                     : cirArc(Location2(100, 70), 40.0, a0, a1, false);
        const int16_t joinedEnd = clockwise ? 0 : 1;
        Wall* wall = scene.addWall(arc.getEndPoint(STARTV), arc.getEndPoint(ENDV));
        wall->setReferenceLine(arc);
        const Location2 corner = wall->getEndPoint(joinedEnd);
        const WallVertexPtr shared = joinedEnd == 0 ? wall->getVertices().front() : wall->getVertices().back();
        scene.addWall(corner, Location2(corner.x + 50.0, corner.y), shared);
        wall->invalidateLayerLines();
        fillStyle fill;
        fill.setPattern(1);
        fill.setColor(byLayerColor(rgbColor(255, 0, 0)));
        wall->drawLayerFill(scene.context, 0.0, 32766.0, 0, 1, 0, fill, false);
        const uint32_t red = rgb(255, 0, 0);
        auto pixel = [&](const Location2& p) {
            return scene.target.at(int32_t(std::floor(p.x)), int32_t(std::floor(p.y)));
        };
        // The band's corners at the joined end: the last point of each face's
        // lines that lies toward that end.
        const auto& lists = wall->getMainPart().getLineLists();
        ASSERT_GE(lists.size(), 2u);
        std::array<Location2, 2> ends;
        for (size_t face = 0; face < 2; ++face) {
            ASSERT_FALSE(lists[face].empty());
            double best = -1.0;
            for (const WallLineRecord& record : lists[face]) {
                for (const Location2& p : record.points) {
                    const double d = std::hypot(p.x - corner.x, p.y - corner.y);
                    if (best < 0.0 || d < best) {
                        best = d;
                        ends[face] = p;
                    }
                }
            }
        }
        ASSERT_GT(std::hypot(ends[0].x - ends[1].x, ends[0].y - ends[1].y), 6.5) << "a slanted end";
        // Along the slanted end, just inside the band and just past it.
        const Location2 centre(100, 70);
        for (const double t : {0.2, 0.5, 0.8}) {
            const Location2 at(ends[0].x + t * (ends[1].x - ends[0].x), ends[0].y + t * (ends[1].y - ends[0].y));
            const double angle = std::atan2(at.y - centre.y, at.x - centre.x);
            // Back along the arc (toward its start) and on past the end.
            const Vector2 back(std::sin(angle), -std::cos(angle), 1.0);
            const Location2 inside(at.x + 1.5 * back.dx, at.y + 1.5 * back.dy);
            const Location2 past(at.x - 1.5 * back.dx, at.y - 1.5 * back.dy);
            EXPECT_EQ(pixel(inside), red) << clockwise << " inside at " << t;
            EXPECT_EQ(pixel(past), kWhite) << clockwise << " past the end at " << t;
        }
        // The band is filled at its top.
        EXPECT_EQ(scene.target.at(100, 30), red) << clockwise;
    }
}

// A curved wall's fill that starts part way round the arc ends on the
// radius there: just before it the band stays empty, just after it is
// filled, near both faces alike.
TEST(WallDraw, ACurvedWallsFillLimitedAlongItEndsOnTheRadiusAtItsStart)
{
    const Location2 centre(100, 70);
    const double a0 = Vector2::kPi + 0.6;
    const double a1 = 2.0 * Vector2::kPi - 0.6;
    for (const bool clockwise : {false, true}) {
        WallScene scene;
        const cirArc arc = clockwise ? cirArc(centre, 40.0, a1, a0, true) : cirArc(centre, 40.0, a0, a1, false);
        Wall* wall = scene.addWall(arc.getEndPoint(STARTV), arc.getEndPoint(ENDV));
        wall->setReferenceLine(arc);
        wall->invalidateLayerLines();
        fillStyle fill;
        fill.setPattern(1);
        fill.setColor(byLayerColor(rgbColor(255, 0, 0)));
        constexpr double kFrom = 12.0;
        wall->drawLayerFill(scene.context, kFrom, 32766.0, 0, 1, 0, fill, false);
        // The place round the arc at a distance from the wall's start, at a
        // radius.
        const auto at = [&](double along, double radius) {
            const double angle = clockwise ? a1 - along / 40.0 : a0 + along / 40.0;
            return Location2(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        };
        const auto pixel = [&](const Location2& p) {
            return scene.target.at(int32_t(std::floor(p.x)), int32_t(std::floor(p.y)));
        };
        for (const double radius : {37.8, 42.2}) {
            EXPECT_EQ(pixel(at(kFrom - 1.5, radius)), kWhite) << clockwise << " before, at radius " << radius;
            EXPECT_EQ(pixel(at(kFrom + 1.5, radius)), rgb(255, 0, 0)) << clockwise << " after, at radius " << radius;
        }
    }
}

TEST(WallDraw, ACurvedWallsLayerLinesRunAlongItsBandOnBothSides)
{
    for (const bool clockwise : {false, true}) {
        WallScene scene;
        // The upper part of a circle of radius 40 about (100, 70), drawn
        // either way round.
        cirArc arc(Location2(100, 70), 40.0, Vector2::kPi + 0.6, 2.0 * Vector2::kPi - 0.6, false);
        if (clockwise) {
            arc = cirArc(Location2(100, 70), 40.0, 2.0 * Vector2::kPi - 0.6, Vector2::kPi + 0.6, true);
        }
        Wall* wall = scene.addWall(arc.getEndPoint(STARTV), arc.getEndPoint(ENDV));
        wall->setReferenceLine(arc);
        wall->invalidateLayerLines();
        scene.drawAll();
        const Pixels painted = scene.target.painted();
        ASSERT_FALSE(painted.empty());
        // Every pixel drawn lies within the band's reach of the arc, on the
        // upper side: nothing runs round the rest of the circle.
        for (const auto& [x, y] : painted) {
            const double r = std::hypot(x + 0.5 - 100.0, y + 0.5 - 70.0);
            EXPECT_NEAR(r, 40.0, 5.0) << clockwise << " at " << x << "," << y;
            EXPECT_LT(y, 60) << clockwise << " at " << x << "," << y;
        }
        // Both faces are drawn at the top of the arc.
        EXPECT_EQ(scene.target.at(100, 33), kBlack) << clockwise;
        EXPECT_EQ(scene.target.at(100, 27), kBlack) << clockwise;

        // The default fill stays inside the band too, and fills it.
        WallScene filled;
        Wall* again = filled.addWall(arc.getEndPoint(STARTV), arc.getEndPoint(ENDV));
        again->setReferenceLine(arc);
        again->invalidateLayerLines();
        filled.context.setLayerDisplayed(kDefaultFill, true);
        filled.context.getLayerSpec(kDefaultFill)->setColor(rgbColor(255, 0, 0));
        filled.drawAll();
        for (const auto& [x, y] : filled.target.painted()) {
            const double r = std::hypot(x + 0.5 - 100.0, y + 0.5 - 70.0);
            EXPECT_NEAR(r, 40.0, 5.0) << clockwise << " filled at " << x << "," << y;
            EXPECT_LT(y, 60) << clockwise << " filled at " << x << "," << y;
        }
        EXPECT_EQ(filled.target.at(100, 30), rgb(255, 0, 0)) << clockwise;
        EXPECT_EQ(filled.target.at(80, 36), rgb(255, 0, 0)) << clockwise;
    }
}

} // namespace
