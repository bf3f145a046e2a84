// The wall heights the platforms hand out in the platform rebuild: tops to
// the walls under a platform, bottoms to those standing on it, beams under
// floor structures, loops that cleaning leaves unusable, and the attic.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "../wall/WallTypeLines.h"
#include "JoinedWalls.h"
#include "../wall/CurvedTurns.h"

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "foundation/Units.h"
#include "platform/PlatformShapes.h"
#include "platform/platForm.h"
#include "document/genPlanInfo.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"
#include "wall/WallHeightSegment.h"

namespace {

struct WallHeightsFromPlatforms : ::testing::Test {
    UnitSystemGuard units{false};
    FacedFloors floors{{0, 1, 2}};
    Document& document = floors.document;

    Wall* addWall(int n, Location2 a, Location2 b)
    {
        auto wall = std::make_unique<Wall>();
        wall->setReferenceLine(pvector(a, b));
        wall->createEndVertices(false);
        Wall* made = wall.release();
        made->moveToPlan(&floors.floor(n), nullptr);
        made->setThickness(6.0);
        made->getHeightSegments().clear();
        return made;
    }
    platForm* addPlatform(int n, const std::vector<Location2>& corners, int32_t kind, double elevation, int16_t steps)
    {
        std::unique_ptr<platForm> made = facedPlatform(corners, kind, elevation);
        made->setThicknessSteps(steps);
        return floors.add(n, std::move(made));
    }
    // A wall of more than two layer entries takes a segment for the layers
    // of each side, else one for all of them.
    static size_t segmentsPerStretch(const Wall& wall) { return int32_t(wall.getLayerCount(0)) - 2 > 0 ? 2u : 1u; }
    static std::vector<WallHeightSegment> ofKind(const Wall& wall, int32_t kind)
    {
        std::vector<WallHeightSegment> found;
        for (const WallHeightSegment& s : wall.getHeightSegments()) {
            if (s.getKind() == kind) {
                found.push_back(s);
            }
        }
        return found;
    }
};

// A curved wall on floor 1 of the floors, round the turn at the radius, of a
// 6-in type of three layers added to the document, with no segments.
Wall* addCurvedWall(FacedFloors& floors, const CurvedTurn& turn, double radius)
{
    genPlanInfo& info = *floors.document.getGenInfo();
    const int16_t type = int16_t(info.getWallTypeCount());
    info.addWallType(wallTypeWithLines({0.0, 0.5, 5.5, 6.0}, 1));
    auto made = std::make_unique<Wall>();
    made->setReferenceLine(turn.line(radius));
    made->createEndVertices(false);
    Wall* wall = made.release();
    wall->moveToPlan(&floors.floor(1), nullptr);
    wall->setThickness(6.0);
    wall->getMainPart().setWallTypeIndex(type);
    wall->getHeightSegments().clear();
    return wall;
}

// The outline closed as a top ceiling at 100, 1 in thick, on floor 1.
platForm* addCeilingAt100(FacedFloors& floors, std::unique_ptr<platForm> platform)
{
    platform->setClosed(true);
    platform->recalculate();
    platform->setPlatKind(platForm::kTopCeiling);
    platform->setElevation(100.0);
    platform->setThicknessSteps(16);
    return floors.add(1, std::move(platform));
}

// Walls in line along y = 50 from 0 to 240, of a 6-in type of three
// layers added to the document, one per floor, each with one segment of a
// kind at a height for the layers of each side.
struct StepUpWalls {
    explicit StepUpWalls(FacedFloors& floors) : floors(floors)
    {
        genPlanInfo& info = *floors.document.getGenInfo();
        type = int16_t(info.getWallTypeCount());
        info.addWallType(wallTypeWithLines({0.0, 0.5, 5.5, 6.0}, 1));
    }
    Wall* on(int n, double height, int32_t kind) const
    {
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(pvector(Location2(0, 50), Location2(240, 50)));
        made->createEndVertices(false);
        Wall* wall = made.release();
        wall->moveToPlan(&floors.floor(n), nullptr);
        wall->getMainPart().setWallTypeIndex(type);
        wall->getHeightSegments().clear();
        for (const int16_t layer : {int16_t(0), wall->getLastHeightLayer()}) {
            WallHeightSegment s;
            s.init(kind, height, layer, 0.0, 240.0);
            wall->addHeightSegment(s);
        }
        return wall;
    }
    FacedFloors& floors;
    int16_t type = 0;
};

TEST_F(WallHeightsFromPlatforms, ABeamHangsUnderAFloorStructureByItsDepthAndTakesNothingFromWhatItStandsOn)
{
    // The floor structure of floor 2 at 120, 10 steps thick; a beam of no
    // depth of its own (8 in) under it on floor 1, another standing on it.
    platForm* structure = addPlatform(2, box(0, 0, 200, 100), platForm::kCeilingBelow, 120.0, 10);
    Wall* under = addWall(1, {20, 50}, {100, 50});
    under->setBeam(true);
    Wall* over = addWall(2, {20, 50}, {100, 50});
    over->setBeam(true);
    // A beam beside the structure gets nothing either.
    Wall* beside = addWall(1, {20, 150}, {100, 150});
    beside->setBeam(true);
    document.setWallHeightsFromPlatforms();
    const std::vector<WallHeightSegment> bottoms = ofKind(*under, WallHeightSegment::kBase);
    ASSERT_EQ(bottoms.size(), 1u);
    EXPECT_DOUBLE_EQ(bottoms[0].getHeight(0), 120.0 - (10 + 128) * 0.0625);
    EXPECT_DOUBLE_EQ(bottoms[0].getHeight(1), 111.375);
    // Over the whole beam, its ends included (6 in thick).
    EXPECT_DOUBLE_EQ(bottoms[0].getPosition(0), -3.0);
    EXPECT_DOUBLE_EQ(bottoms[0].getPosition(1), 83.0);
    EXPECT_EQ(bottoms[0].getSourceType(), WallHeightSegment::kSourcePlatform);
    EXPECT_EQ(bottoms[0].getSource().getCachedObject(), structure);
    EXPECT_EQ(under->getHeightSegments().size(), 1u);
    EXPECT_TRUE(over->getHeightSegments().empty());
    EXPECT_TRUE(beside->getHeightSegments().empty());
}

TEST_F(WallHeightsFromPlatforms, AWallTakesItsTopFromTheCeilingOverItAndItsBottomFromTheFloorUnderIt)
{
    // A ceiling at 109 1/8 in, 10 1/4 in thick, over 10..100 of a wall along
    // y = 50; the floor of floor 1 at 0 under 40..200 of it.
    platForm* ceiling = addPlatform(1, box(10, 0, 100, 100), platForm::kTopCeiling, 109.125, 164);
    platForm* floor = addPlatform(1, box(40, 0, 300, 100), platForm::kFloor, 0.0, 192);
    Wall* wall = addWall(1, {0, 50}, {200, 50});
    // Each platform hands out the stretch of the wall over (under) it.
    const int16_t last = int16_t(std::max(int32_t(wall->getLayerCount(0)) - 2, 0));
    ceiling->addHeightsToWall(*wall, WallHeightSegment::kTop, 0, last);
    floor->addHeightsToWall(*wall, WallHeightSegment::kBase, 0, last);
    const struct {
        int32_t kind;
        double height;
        double from;
        double to;
        double settledTo;
    } handed[] = {{WallHeightSegment::kTop, 98.875, 10.0, 100.0, 203.0},
                  // The wall ends on the floor: the stretch reaches a wall's
                  // thickness past its end, and settling leaves it there.
                  {WallHeightSegment::kBase, 0.0, 40.0, 206.0, 206.0}};
    for (const auto& expected : handed) {
        const std::vector<WallHeightSegment> found = ofKind(*wall, expected.kind);
        ASSERT_EQ(found.size(), 1u) << expected.kind;
        EXPECT_DOUBLE_EQ(found[0].getHeight(0), expected.height);
        EXPECT_DOUBLE_EQ(found[0].getHeight(1), expected.height);
        EXPECT_DOUBLE_EQ(found[0].getPosition(0), expected.from);
        EXPECT_DOUBLE_EQ(found[0].getPosition(1), expected.to);
        EXPECT_EQ(found[0].getSourceType(), WallHeightSegment::kSourcePlatform);
    }
    // The document's pass hands them out per side and settles them: the only
    // top and bottom of a side reach at least to both ends of the 6-in wall.
    wall->getHeightSegments().clear();
    document.setWallHeightsFromPlatforms();
    for (const auto& expected : handed) {
        const std::vector<WallHeightSegment> found = ofKind(*wall, expected.kind);
        ASSERT_EQ(found.size(), segmentsPerStretch(*wall)) << expected.kind;
        for (const WallHeightSegment& s : found) {
            EXPECT_DOUBLE_EQ(s.getHeight(0), expected.height);
            EXPECT_DOUBLE_EQ(s.getPosition(0), -3.0);
            EXPECT_DOUBLE_EQ(s.getPosition(1), expected.settledTo);
        }
    }
    // A wall that runs past the platform by less than an inch at either
    // side gets nothing from the sliver.
    Wall* edge = addWall(1, {-50, 0.5}, {-0.5, 0.5});
    document.setWallHeightsFromPlatforms();
    EXPECT_TRUE(edge->getHeightSegments().empty());
}

TEST_F(WallHeightsFromPlatforms, AHeightLockedWallTakesTopsOnlyFromAFloorPlatformAbove)
{
    // One platform over a wall of floor 1 in each case: a top ceiling of
    // floor 1, the ceiling of floor 1 kept on floor 2, or the floor platform
    // of floor 2, each with its underside at 100.
    struct Case {
        const char* what;
        int floor;
        int32_t kind;
        bool locked;
        bool top;
    };
    const Case cases[] = {
        {"top ceiling", 1, platForm::kTopCeiling, false, true},
        {"top ceiling, locked", 1, platForm::kTopCeiling, true, false},
        {"ceiling below, locked", 2, platForm::kCeilingBelow, true, false},
        {"floor above", 2, platForm::kFloor, false, true},
        {"floor above, locked", 2, platForm::kFloor, true, true},
    };
    // Each case a thousand inches east of the one before.
    double x = 0.0;
    for (const Case& c : cases) {
        addPlatform(c.floor, box(x - 20, 0, x + 220, 100), c.kind, 101.0, 16);
        Wall* placed = addWall(1, {x, 50}, {x + 200, 50});
        placed->setHeightLocked(c.locked);
        x += 1000.0;
        document.setWallHeightsFromPlatforms();
        const std::vector<WallHeightSegment> tops = ofKind(*placed, WallHeightSegment::kTop);
        EXPECT_EQ(!tops.empty(), c.top) << c.what;
        for (const WallHeightSegment& top : tops) {
            EXPECT_DOUBLE_EQ(top.getHeight(0), 100.0) << c.what;
        }
    }
}

TEST_F(WallHeightsFromPlatforms, AWallWhoseHeightIsFixedTakesNoneOfThatHeightFromTheRebuildsPlatforms)
{
    // One room of four walls on floor 1 alone: the rebuild lays a floor
    // under it and a ceiling over it.
    document.removeFloorPlan(2);
    JoinedVertices vertices;
    const std::vector<Location2> corners{{0, 0}, {192, 0}, {192, 144}, {0, 144}};
    std::vector<Wall*> walls;
    for (size_t i = 0; i < corners.size(); ++i) {
        drawJoinedWall(floors.floor(1), vertices, corners[i], corners[(i + 1) % corners.size()],
                       i + 1 == corners.size());
    }
    // Two free-standing walls in the room, whose heights the room's floor
    // and ceiling do not follow.
    walls.push_back(drawJoinedWall(floors.floor(1), vertices, {40, 48}, {150, 48}, true));
    walls.push_back(drawJoinedWall(floors.floor(1), vertices, {40, 96}, {150, 96}, true));
    const auto rebuild = [this]() {
        testing::internal::CaptureStderr();
        document.makeAllPlats();
        testing::internal::GetCapturedStderr();
    };
    rebuild();
    const auto fromPlatforms = [](const Wall& wall, int32_t kind) {
        size_t found = 0;
        for (const WallHeightSegment& s : ofKind(wall, kind)) {
            found += s.getSourceType() == WallHeightSegment::kSourcePlatform ? 1u : 0u;
        }
        return found;
    };
    for (Wall* wall : walls) {
        ASSERT_GT(fromPlatforms(*wall, WallHeightSegment::kTop), 0u) << "the ceiling gives every wall its top";
        ASSERT_GT(fromPlatforms(*wall, WallHeightSegment::kBase), 0u) << "the floor gives every wall its bottom";
    }
    // The user fixes the first wall's top above the ceiling and the second's
    // bottom below the floor, over the whole wall on both sides, as the
    // height switches leave them.
    const struct {
        Wall* wall;
        int32_t kind;
        double height;
    } fixed[] = {{walls[0], WallHeightSegment::kTop, 130.0}, {walls[1], WallHeightSegment::kBase, -20.0}};
    for (const auto& f : fixed) {
        std::erase_if(f.wall->getHeightSegments(),
                      [&f](const WallHeightSegment& s) { return s.getKind() == f.kind; });
        for (const int16_t layer : {int16_t(0), f.wall->getLastHeightLayer()}) {
            WallHeightSegment s;
            s.init(f.kind, f.height, layer, 0.0, f.wall->getLength());
            f.wall->addHeightSegment(s);
        }
        if (f.kind == WallHeightSegment::kTop) {
            f.wall->setTopHeightAuto(false);
        } else {
            f.wall->setBottomHeightAuto(false);
        }
    }
    rebuild();
    for (const auto& f : fixed) {
        const std::string what = f.kind == WallHeightSegment::kTop ? "fixed top" : "fixed bottom";
        EXPECT_EQ(fromPlatforms(*f.wall, f.kind), 0u) << what;
        const std::vector<WallHeightSegment> kept = ofKind(*f.wall, f.kind);
        EXPECT_EQ(kept.size(), 2u) << what;
        for (const WallHeightSegment& s : kept) {
            EXPECT_DOUBLE_EQ(s.getHeight(0), f.height) << what;
            EXPECT_DOUBLE_EQ(s.getHeight(1), f.height) << what;
            // Settled to the wall's ends, half its 6-in thickness past them.
            EXPECT_DOUBLE_EQ(s.getPosition(0), -3.0) << what;
            EXPECT_DOUBLE_EQ(s.getPosition(1), f.wall->getLength() + 3.0) << what;
        }
        // The other height still comes from the platforms.
        const int32_t other = f.kind == WallHeightSegment::kTop ? WallHeightSegment::kBase : WallHeightSegment::kTop;
        EXPECT_GT(fromPlatforms(*f.wall, other), 0u) << what;
    }
}

TEST_F(WallHeightsFromPlatforms, AWallOnARoofTurnsItsPlatformTopsOverButNeverATopTheUserFixed)
{
    // A ceiling with its underside at 100 over two walls whose bottoms sit
    // on a roof; the second's top fixed at 130.
    addPlatform(1, box(-20, 0, 220, 200), platForm::kTopCeiling, 101.0, 16);
    Wall* automatic = addWall(1, {0, 50}, {200, 50});
    Wall* fixedTop = addWall(1, {0, 150}, {200, 150});
    for (Wall* wall : {automatic, fixedTop}) {
        wall->setRoofBottom(true);
    }
    WallHeightSegment own;
    own.init(WallHeightSegment::kTop, 130.0, 0, 0.0, 200.0);
    own.setLayers(0, std::max<int16_t>(int16_t(int32_t(fixedTop->getLayerCount(0)) - 2), 0));
    fixedTop->addHeightSegment(own);
    fixedTop->setTopHeightAuto(false);
    document.setWallHeightsFromPlatforms();
    EXPECT_TRUE(ofKind(*automatic, WallHeightSegment::kTop).empty());
    const std::vector<WallHeightSegment> turned = ofKind(*automatic, WallHeightSegment::kPlatformTop);
    ASSERT_FALSE(turned.empty());
    for (const WallHeightSegment& s : turned) {
        EXPECT_DOUBLE_EQ(s.getHeight(0), 100.0);
    }
    EXPECT_TRUE(ofKind(*fixedTop, WallHeightSegment::kPlatformTop).empty());
    const std::vector<WallHeightSegment> kept = ofKind(*fixedTop, WallHeightSegment::kTop);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_DOUBLE_EQ(kept[0].getHeight(0), 130.0);
}

TEST_F(WallHeightsFromPlatforms, APlatformHandsOutOnlyTheStretchesInsideItsOutlineAndNoneToAWallItMisses)
{
    // A floor with a 40-in hole over 60..100 of the wall, and a wall beside
    // the floor.
    platForm* floor = addPlatform(1, box(0, 0, 200, 100), platForm::kFloor, 0.0, 192);
    auto hole = std::make_unique<platForm>();
    for (const auto& [a, b] : std::vector<std::pair<Location2, Location2>>{
             {{60, 30}, {100, 30}}, {{100, 30}, {100, 70}}, {{100, 70}, {60, 70}}, {{60, 70}, {60, 30}}}) {
        hole->appendEdge(new Line(pvector(a, b)));
    }
    hole->recalculate();
    hole->setHole(true);
    floor->addContained(hole.release(), true);
    Wall* across = addWall(1, {-50, 50}, {250, 50});
    Wall* beside = addWall(1, {20, 150}, {180, 150});
    const struct {
        Wall* wall;
        std::vector<std::pair<double, double>> stretches;
    } cases[] = {{across, {{50.0, 110.0}, {150.0, 250.0}}}, {beside, {}}};
    for (const auto& c : cases) {
        c.wall->getHeightSegments().clear();
        floor->addHeightsToWall(*c.wall, WallHeightSegment::kBase, 0, 0);
        std::vector<std::pair<double, double>> got;
        for (const WallHeightSegment& s : ofKind(*c.wall, WallHeightSegment::kBase)) {
            got.emplace_back(s.getPosition(0), s.getPosition(1));
        }
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.stretches);
    }
}

TEST_F(WallHeightsFromPlatforms, AStretchOfAPlatformUnderAnInchAlongTheWallGivesNoSegment)
{
    // Ceiling strips across a wall along y = 50, as wide along the wall as
    // each case says.
    const struct {
        double width;
        size_t tops;
    } cases[] = {{0.8, 0}, {1.5, 1}};
    for (const auto& c : cases) {
        platForm* strip = addPlatform(1, box(60, 0, 60 + c.width, 100), platForm::kTopCeiling, 100.0, 16);
        Wall* wall = addWall(1, {0, 50}, {200, 50});
        strip->addHeightsToWall(*wall, WallHeightSegment::kTop, 0, 0);
        const std::vector<WallHeightSegment> tops = ofKind(*wall, WallHeightSegment::kTop);
        ASSERT_EQ(tops.size(), c.tops) << c.width;
        for (const WallHeightSegment& top : tops) {
            EXPECT_DOUBLE_EQ(top.getPosition(0), 60.0) << c.width;
            EXPECT_DOUBLE_EQ(top.getPosition(1), 60.0 + c.width) << c.width;
            EXPECT_DOUBLE_EQ(top.getHeight(0), 99.0) << c.width;
        }
        wall->setReferenceLine(pvector(Location2(0, 5000), Location2(200, 5000)));
    }
}

TEST_F(WallHeightsFromPlatforms, PendingPlatformTopsFillOnlyTheStretchesNoTopCovers)
{
    // A ceiling over 0..100 of a 200-in wall, and a pending top from a
    // platform edge over the whole wall: after the pass the pending top has
    // become a top over the uncovered 100..200 only.
    addPlatform(1, box(-10, 0, 100, 100), platForm::kTopCeiling, 100.0, 16);
    Wall* wall = addWall(1, {0, 50}, {200, 50});
    WallHeightSegment pending;
    pending.init(WallHeightSegment::kPendingTop, 90.0, 0, 0.0, 200.0);
    pending.setLayers(0, 0);
    pending.setFlags(WallHeightSegment::kFromPlatformEdge);
    wall->addHeightSegment(pending);
    document.setWallHeightsFromPlatforms();
    std::vector<std::pair<double, double>> sideZero;
    for (const WallHeightSegment& s : ofKind(*wall, WallHeightSegment::kTop)) {
        if (s.getFirstLayer() == 0) {
            sideZero.emplace_back(s.getPosition(0), s.getHeight(0));
        }
    }
    std::sort(sideZero.begin(), sideZero.end());
    ASSERT_EQ(sideZero.size(), 2u);
    EXPECT_DOUBLE_EQ(sideZero[0].second, 99.0);
    EXPECT_DOUBLE_EQ(sideZero[1].first, 100.0);
    EXPECT_DOUBLE_EQ(sideZero[1].second, 90.0);
    EXPECT_TRUE(ofKind(*wall, WallHeightSegment::kPendingTop).empty());
}

TEST_F(WallHeightsFromPlatforms, AfterTheRoofCutsWallsWithoutPlatformsGetDefaultHeightsAtticWallsNone)
{
    // No platforms at all: the roof cuts leave every wall but the attic wall
    // with a top and a bottom over its length on each side.
    Wall* wall = addWall(1, {0, 50}, {200, 50});
    Wall* attic = addWall(1, {0, 150}, {200, 150});
    attic->setAtticWall(true);
    // A wall as drawn, with the heights it got then.
    Wall* drawn = addWall(1, {0, 250}, {200, 250});
    drawn->setDefaultHeights();
    const std::vector<WallHeightSegment> asDrawn = drawn->getHeightSegments();
    document.cutAllPlatformsByRoofs();
    for (const int32_t kind : {WallHeightSegment::kTop, WallHeightSegment::kBase}) {
        const std::vector<WallHeightSegment> found = ofKind(*wall, kind);
        ASSERT_FALSE(found.empty()) << kind;
        for (const WallHeightSegment& s : found) {
            EXPECT_DOUBLE_EQ(s.getPosition(0), 0.0);
            EXPECT_DOUBLE_EQ(s.getPosition(1), 200.0);
            // Made again at every rebuild, as the platforms' segments are.
            EXPECT_EQ(s.getSourceType(), WallHeightSegment::kSourcePlatform);
        }
    }
    EXPECT_GT(ofKind(*wall, WallHeightSegment::kTop)[0].getHeight(0),
              ofKind(*wall, WallHeightSegment::kBase)[0].getHeight(0));
    EXPECT_TRUE(attic->getHeightSegments().empty());
    // The drawn wall keeps the heights it was drawn with, over [0, L].
    ASSERT_FALSE(asDrawn.empty());
    ASSERT_EQ(drawn->getHeightSegments().size(), asDrawn.size());
    for (size_t i = 0; i < asDrawn.size(); ++i) {
        const WallHeightSegment& s = drawn->getHeightSegments()[i];
        EXPECT_NE(s.getSourceType(), WallHeightSegment::kSourcePlatform);
        EXPECT_EQ(s.getKind(), asDrawn[i].getKind());
        EXPECT_DOUBLE_EQ(s.getPosition(0), 0.0);
        EXPECT_DOUBLE_EQ(s.getPosition(1), 200.0);
        EXPECT_DOUBLE_EQ(s.getHeight(0), asDrawn[i].getHeight(0));
    }
}

TEST_F(WallHeightsFromPlatforms, ALoopCleanedDownToTwoStraightEdgesGoesOneWithAnArcStays)
{
    // Two straight edges there and back, and a half disc of an arc and its
    // chord.
    std::unique_ptr<platForm> flat = std::make_unique<platForm>();
    flat->appendEdge(new Line(pvector(Location2(0, 0), Location2(100, 0))));
    flat->appendEdge(new Line(pvector(Location2(100, 0), Location2(100, 0.01))));
    flat->appendEdge(new Line(pvector(Location2(100, 0.01), Location2(0, 0))));
    flat->recalculate();
    flat->setPlatKind(platForm::kFloor);
    floors.add(1, std::move(flat));
    std::unique_ptr<platForm> round = std::make_unique<platForm>();
    round->appendEdge(new cirArc(Location2(300, 0), 50.0, 0.0, 3.14159265358979323846, false));
    round->appendEdge(new Line(pvector(Location2(250, 0), Location2(350, 0))));
    round->recalculate();
    round->setPlatKind(platForm::kFloor);
    platForm* kept = floors.add(1, std::move(round));
    document.setWallHeightsFromPlatforms();
    const std::vector<platForm*> left = platformsOnFloor(floors.floor(1));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], kept);
}

TEST_F(WallHeightsFromPlatforms, OnTheAtticWallsStandOnTheCeilingBelowAndTakeNoTops)
{
    floors.floor(2).setAtticFloor(true);
    // The top ceiling of floor 1 at 110, 1 in thick, and a floor structure
    // of the attic itself, which the attic's walls never see.
    addPlatform(1, box(0, 0, 200, 100), platForm::kTopCeiling, 110.0, 16);
    addPlatform(2, box(0, 0, 200, 100), platForm::kCeilingBelow, 150.0, 16);
    Wall* plain = addWall(2, {20, 50}, {180, 50});
    Wall* attic = addWall(2, {20, 20}, {180, 20});
    attic->setAtticWall(true);
    Wall* below = addWall(1, {20, 50}, {180, 50});
    document.setWallHeightsFromPlatforms();
    const std::vector<WallHeightSegment> bottoms = ofKind(*plain, WallHeightSegment::kBase);
    ASSERT_EQ(bottoms.size(), segmentsPerStretch(*plain));
    for (const WallHeightSegment& bottom : bottoms) {
        EXPECT_DOUBLE_EQ(bottom.getHeight(0), 110.0);
    }
    EXPECT_TRUE(ofKind(*plain, WallHeightSegment::kTop).empty());
    // An attic wall does not stand on the ceiling (unless option 84 keeps
    // the attic walls).
    EXPECT_TRUE(attic->getHeightSegments().empty());
    // The wall under the ceiling takes its top from it.
    const std::vector<WallHeightSegment> tops = ofKind(*below, WallHeightSegment::kTop);
    ASSERT_EQ(tops.size(), segmentsPerStretch(*below));
    for (const WallHeightSegment& top : tops) {
        EXPECT_DOUBLE_EQ(top.getHeight(0), 109.0);
    }
}

TEST_F(WallHeightsFromPlatforms, AWallsTopStepsUpToAHigherFloorAboveBesideItAndTheWallAboveStandsOnIt)
{
    // Two walls in line, 240 in long, of a 6-in type of three layers: one on
    // floor 1 with its top at 96, one on floor 2 with its bottom at 100. The
    // floor platform of floor 2 lies over side 1 only (y below 50).
    struct Case {
        const char* what;
        double elevation;
        uint32_t flags;
        bool wallAbove;
        bool steps;
    };
    const Case cases[] = {{"underside 119", 120.0, 0, true, true},
                          {"underside 96.5, within an inch of the top", 97.5, 0, true, false},
                          {"a platform without faces", 120.0, platForm::kNoFaces, true, false},
                          {"no wall above", 120.0, 0, false, false}};
    for (const Case& c : cases) {
        FacedFloors fresh({0, 1, 2});
        const StepUpWalls walls(fresh);
        const auto wallOn = [&walls](int n, double height, int32_t kind) { return walls.on(n, height, kind); };
        Wall* below = wallOn(1, 96.0, WallHeightSegment::kTop);
        Wall* above = c.wallAbove ? wallOn(2, 100.0, WallHeightSegment::kBase) : nullptr;
        std::unique_ptr<platForm> made = facedPlatform(box(-50, -100, 290, 50), platForm::kFloor, c.elevation);
        made->setThicknessSteps(16);
        made->setPlatFlags(made->getPlatFlags() | c.flags);
        fresh.add(2, std::move(made));
        ASSERT_GE(below->getLayerCount(1), 3) << c.what;
        addStepUpSegments(fresh.document);
        const std::vector<WallHeightSegment> steps = ofKind(*below, WallHeightSegment::kOverrideTop);
        if (!c.steps) {
            EXPECT_TRUE(steps.empty()) << c.what;
            if (above != nullptr) {
                EXPECT_TRUE(ofKind(*above, WallHeightSegment::kOverrideBottom).empty()) << c.what;
            }
            continue;
        }
        // Side 1 only, over the whole wall and 3 in past its ends.
        ASSERT_EQ(steps.size(), 1u) << c.what;
        EXPECT_EQ(steps[0].getFirstLayer(), below->getLastHeightLayer());
        EXPECT_EQ(steps[0].getLastLayer(), below->getLastHeightLayer());
        EXPECT_DOUBLE_EQ(steps[0].getHeight(0), 119.0);
        EXPECT_DOUBLE_EQ(steps[0].getPosition(0), -3.0);
        EXPECT_DOUBLE_EQ(steps[0].getPosition(1), 243.0);
        const std::vector<WallHeightSegment> stands = ofKind(*above, WallHeightSegment::kOverrideBottom);
        ASSERT_EQ(stands.size(), 1u) << c.what;
        EXPECT_EQ(stands[0].getFirstLayer(), above->getLastHeightLayer());
        EXPECT_DOUBLE_EQ(stands[0].getHeight(0), 120.0);
        EXPECT_DOUBLE_EQ(stands[0].getPosition(0), -3.0);
        EXPECT_DOUBLE_EQ(stands[0].getPosition(1), 243.0);
    }
}

TEST_F(WallHeightsFromPlatforms, ATwentyFootWallIsSampledForStepUpsAtSixPointsASide)
{
    // A 240-in wall: 240 / 36 gives 6 samples a side, 40 in apart from 3 in
    // on (3, 43, 83, ...). A narrow floor platform of floor 2 over side 1
    // between two samples is not found; one over the sample at 43 is.
    struct Case {
        double from;
        double to;
        bool steps;
    };
    const Case cases[] = {{30.0, 40.0, false}, {40.0, 46.0, true}};
    for (const Case& c : cases) {
        FacedFloors fresh({0, 1, 2});
        const StepUpWalls walls(fresh);
        const auto wallOn = [&walls](int n, double height, int32_t kind) { return walls.on(n, height, kind); };
        Wall* below = wallOn(1, 96.0, WallHeightSegment::kTop);
        wallOn(2, 100.0, WallHeightSegment::kBase);
        std::unique_ptr<platForm> made = facedPlatform(box(c.from, -100, c.to, 50), platForm::kFloor, 120.0);
        made->setThicknessSteps(16);
        fresh.add(2, std::move(made));
        addStepUpSegments(fresh.document);
        const std::vector<WallHeightSegment> steps = ofKind(*below, WallHeightSegment::kOverrideTop);
        ASSERT_EQ(steps.size(), c.steps ? 1u : 0u) << c.from;
        for (const WallHeightSegment& step : steps) {
            EXPECT_DOUBLE_EQ(step.getPosition(0), c.from);
            EXPECT_DOUBLE_EQ(step.getPosition(1), c.to);
            EXPECT_DOUBLE_EQ(step.getHeight(0), 119.0);
        }
    }
}

TEST_F(WallHeightsFromPlatforms, AStraightWallAboveAlongACurvedWallsChordIsNotInLineWithItAndNothingStepsUp)
{
    // A curved wall of radius 120 on floor 1 under a higher floor platform
    // of floor 2 that covers it, and on floor 2 a straight wall along its
    // chord: that wall does not stand on the curved wall (it runs up to 120
    // inside its arc), so neither wall's height steps.
    for (const CurvedTurn& turn : kCurvedTurns) {
        SCOPED_TRACE(turn.what);
        FacedFloors fresh({0, 1, 2});
        const StepUpWalls walls(fresh);
        Wall* below = walls.on(1, 96.0, WallHeightSegment::kTop);
        below->setReferenceLine(turn.line(120.0));
        below->createEndVertices(false);
        ASSERT_TRUE(below->isCurved());
        below->getHeightSegments().clear();
        for (const int16_t layer : {int16_t(0), below->getLastHeightLayer()}) {
            WallHeightSegment top;
            top.init(WallHeightSegment::kTop, 96.0, layer, 0.0, below->getLength());
            below->addHeightSegment(top);
        }
        Wall* above = walls.on(2, 100.0, WallHeightSegment::kBase);
        above->setReferenceLine(pvector(below->getEndPoint(0), below->getEndPoint(1)));
        above->createEndVertices(false);
        std::unique_ptr<platForm> made = facedPlatform(box(-300, -300, 300, 300), platForm::kFloor, 120.0);
        made->setThicknessSteps(16);
        fresh.add(2, std::move(made));
        addStepUpSegments(fresh.document);
        EXPECT_TRUE(ofKind(*below, WallHeightSegment::kOverrideTop).empty());
        EXPECT_TRUE(ofKind(*above, WallHeightSegment::kOverrideBottom).empty());
    }
}

TEST_F(WallHeightsFromPlatforms, ACurvedWallsTopStepsUpRoundItsArcUnderTheCurvedWallInLineAbove)
{
    // Two walls on one arc of radius 120, of the 6-in type of three layers:
    // on floor 1 with its top at 96, on floor 2 with its bottom at 100;
    // under a floor platform of floor 2 at 120: one over both walls, or a
    // square of 16 round the second sample place round the arc (3 + L / n,
    // n = L / 36), which the sample on the chord misses by some 24.
    // A failed assertion ends its case only.
    auto check = [](const CurvedTurn& turn, bool whole) {
        FacedFloors fresh({0, 1, 2});
        const StepUpWalls walls(fresh);
        Wall* below = walls.on(1, 96.0, WallHeightSegment::kTop);
        Wall* above = walls.on(2, 100.0, WallHeightSegment::kBase);
        for (Wall* wall : {below, above}) {
            wall->setReferenceLine(turn.line(120.0));
            wall->createEndVertices(false);
            ASSERT_TRUE(wall->isCurved());
            for (WallHeightSegment& segment : wall->getHeightSegments()) {
                segment.setPosition(1, wall->getLength());
            }
        }
        const double length = below->getLength();
        const double sample = 3.0 + length / std::floor(length / 36.0);
        const Location2 at = below->getPointAlong(sample);
        std::unique_ptr<platForm> made =
            facedPlatform(whole ? box(-300, -300, 300, 300) : box(at.x - 8, at.y - 8, at.x + 8, at.y + 8),
                          platForm::kFloor, 120.0);
        made->setThicknessSteps(16);
        fresh.add(2, std::move(made));
        addStepUpSegments(fresh.document);
        // One step on each side of the wall below (its first and its
        // last layer), the wall above standing on the platform there.
        for (const auto& [wall, kind, height] :
             {std::tuple<Wall*, int32_t, double>{below, WallHeightSegment::kOverrideTop, 119.0},
              std::tuple<Wall*, int32_t, double>{above, WallHeightSegment::kOverrideBottom, 120.0}}) {
            const std::vector<WallHeightSegment> steps = ofKind(*wall, kind);
            ASSERT_EQ(steps.size(), 2u) << kind;
            EXPECT_NE(steps[0].getFirstLayer(), steps[1].getFirstLayer()) << kind;
            for (const WallHeightSegment& step : steps) {
                EXPECT_DOUBLE_EQ(step.getHeight(0), height) << kind;
                if (whole) {
                    EXPECT_DOUBLE_EQ(step.getPosition(0), -3.0) << kind;
                    EXPECT_NEAR(step.getPosition(1), length + 3.0, 1e-9) << kind;
                } else {
                    EXPECT_LT(step.getPosition(0), sample) << kind;
                    EXPECT_GT(step.getPosition(0), sample - 12.0) << kind;
                    EXPECT_GT(step.getPosition(1), sample) << kind;
                    EXPECT_LT(step.getPosition(1), sample + 12.0) << kind;
                }
            }
        }
    };
    for (const CurvedTurn& turn : kCurvedTurns) {
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(testing::Message() << turn.what << (whole ? ", under a whole floor" : ", under a square"));
            check(turn, whole);
        }
    }
}

TEST_F(WallHeightsFromPlatforms, ACeilingEdgeInsideAWallGivesTheLayersWhoseLineMissesTheCeilingTheirTop)
{
    // A 6-in wall of three layers along y = 50 (side 1 toward y below 50);
    // a ceiling at 100, 1 in thick, whose edge runs 2 in from the wall line
    // on side 1: the side-1 layer's line misses it, the wall's centre does
    // not.
    genPlanInfo& info = *document.getGenInfo();
    const int16_t type = int16_t(info.getWallTypeCount());
    info.addWallType(wallTypeWithLines({0.0, 0.5, 5.5, 6.0}, 1));
    addPlatform(1, box(-20, 48, 220, 300), platForm::kTopCeiling, 100.0, 16);
    Wall* wall = addWall(1, {0, 50}, {200, 50});
    wall->getMainPart().setWallTypeIndex(type);
    const int16_t last = wall->getLastHeightLayer();
    ASSERT_EQ(last, 2);
    document.setWallHeightsFromPlatforms();
    const struct {
        int16_t layer;
        bool fromEdge;
    } sides[] = {{0, false}, {last, true}};
    for (const auto& side : sides) {
        std::vector<WallHeightSegment> tops;
        for (const WallHeightSegment& s : ofKind(*wall, WallHeightSegment::kTop)) {
            if (s.getFirstLayer() == side.layer) {
                tops.push_back(s);
            }
        }
        ASSERT_FALSE(tops.empty()) << side.layer;
        bool edge = false;
        for (const WallHeightSegment& s : tops) {
            EXPECT_DOUBLE_EQ(s.getHeight(0), 99.0) << side.layer;
            // From the wall's end or a wall's thickness past it, where the
            // ceiling's outline reaches beyond the wall.
            EXPECT_LE(s.getPosition(0), -3.0) << side.layer;
            EXPECT_GE(s.getPosition(0), -6.0) << side.layer;
            EXPECT_LE(s.getPosition(1), 206.0) << side.layer;
            EXPECT_GE(s.getPosition(1), 203.0) << side.layer;
            edge = edge || (s.getFlags() & WallHeightSegment::kFromPlatformEdge) != 0;
        }
        if (side.fromEdge) {
            EXPECT_TRUE(edge) << "the side-1 top follows the ceiling's edge";
        }
    }
}

// The same ceiling edge round a curved wall: an arc about the wall's centre,
// 2 in from its line on side 1 (outside the circle for a wall turning to the
// left, inside it for one turning to the right), the ceiling over the rest of
// the wall. Each layer range takes a top from the edge round the whole arc,
// as at the straight wall above; an arc about another centre, or one beyond
// the wall's body, gives none.
TEST_F(WallHeightsFromPlatforms, ACeilingArcEdgeInsideACurvedWallGivesTheSideOneLayerItsTopRoundTheArc)
{
    constexpr double kRadius = 200.0;
    struct Case {
        const char* name;
        double edgeOff;  // the edge from the wall line, toward side 1
        double shift;    // the arcs' centre moved off the wall's
        bool fromEdge;
    };
    const Case cases[] = {
        {"2 in toward side 1", 2.0, 0.0, true},
        {"5 in toward side 1, beyond the wall's body", 5.0, 0.0, false},
        {"2 in toward side 1 about another centre", 2.0, 1.0, false},
    };
    for (const CurvedTurn& turn : kCurvedTurns) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << turn.what << ", " << c.name);
            FacedFloors fresh({0, 1});
            Wall* wall = addCurvedWall(fresh, turn, kRadius);
            ASSERT_TRUE(wall->isCurved());
            const int16_t last = wall->getLastHeightLayer();
            ASSERT_EQ(last, 2);
            // Side 1 lies outside the circle when the wall turns left.
            const double outward = turn.clockwise ? -1.0 : 1.0;
            const double edgeRadius = kRadius + outward * c.edgeOff;
            const double farRadius = kRadius - outward * 100.0;
            // An annular piece reaching half a radian past both wall ends.
            const Location2 centre(c.shift, 0.0);
            const double from = -turn.sense() * 0.5;
            const double to = turn.angleAt(1.0) + turn.sense() * 0.5;
            auto platform = std::make_unique<platForm>();
            auto* edge = new cirArc(centre, edgeRadius, from, to, turn.clockwise);
            auto* far = new cirArc(centre, farRadius, to, from, !turn.clockwise);
            platform->appendEdge(edge);
            platform->appendEdge(new Line(pvector(edge->getEndPoint(ENDV), far->getEndPoint(STARTV))));
            platform->appendEdge(far);
            platform->appendEdge(new Line(pvector(far->getEndPoint(ENDV), edge->getEndPoint(STARTV))));
            platForm* ceiling = addCeilingAt100(fresh, std::move(platform));
            ASSERT_TRUE(platformHoldsPoint(*ceiling, wall->getPointAlong(wall->getLength() / 2.0)));
            const IntRect everywhere{-100000, -100000, 100000, 100000};
            ceiling->setWallHeights(fresh.floor(1), 1, {}, everywhere, nullptr);
            std::vector<WallHeightSegment> fromEdge;
            for (const WallHeightSegment& s : wall->getHeightSegments()) {
                if ((s.getFlags() & WallHeightSegment::kFromPlatformEdge) != 0) {
                    fromEdge.push_back(s);
                }
            }
            if (!c.fromEdge) {
                EXPECT_TRUE(fromEdge.empty());
                continue;
            }
            // The side-1 range's top from the edge, and with the tops the
            // wall's own line cut from the ceiling, one top round the whole
            // arc, at the ceiling's underside.
            const double length = wall->getLength();
            bool sideOneFromEdge = false;
            std::vector<WallHeightSegment> sideOne;
            for (const WallHeightSegment& s : wall->getHeightSegments()) {
                if (s.getKind() == WallHeightSegment::kTop && s.getFirstLayer() == last) {
                    sideOne.push_back(s);
                    sideOneFromEdge = sideOneFromEdge || (s.getFlags() & WallHeightSegment::kFromPlatformEdge) != 0;
                }
            }
            EXPECT_TRUE(sideOneFromEdge);
            ASSERT_FALSE(sideOne.empty());
            // The side-1 layers' line runs round the arc beyond the edge,
            // outside the ceiling: it cuts no piece of its own beside the
            // edge's top.
            EXPECT_EQ(std::count_if(sideOne.begin(), sideOne.end(),
                                    [](const WallHeightSegment& s) {
                                        return (s.getFlags() & WallHeightSegment::kFromPlatformEdge) == 0;
                                    }),
                      0);
            std::sort(sideOne.begin(), sideOne.end(), [](const WallHeightSegment& a, const WallHeightSegment& b) {
                return a.getPosition(0) < b.getPosition(0);
            });
            EXPECT_LE(sideOne.front().getPosition(0), 1e-9);
            for (size_t i = 0; i < sideOne.size(); ++i) {
                EXPECT_DOUBLE_EQ(sideOne[i].getHeight(0), 99.0);
                EXPECT_DOUBLE_EQ(sideOne[i].getHeight(1), 99.0);
                EXPECT_EQ(sideOne[i].getLastLayer(), last);
                if (i > 0) {
                    EXPECT_LE(sideOne[i].getPosition(0), sideOne[i - 1].getPosition(1) + 1e-6);
                }
            }
            EXPECT_GE(sideOne.back().getPosition(1), length - 1e-9);
            // The side-0 range, its face under the ceiling, waits for the
            // settling with a pending top round the whole arc.
            const auto sideZero = std::find_if(fromEdge.begin(), fromEdge.end(),
                                               [](const WallHeightSegment& s) { return s.getFirstLayer() == 0; });
            ASSERT_NE(sideZero, fromEdge.end());
            EXPECT_EQ(sideZero->getKind(), WallHeightSegment::kPendingTop);
            EXPECT_DOUBLE_EQ(sideZero->getHeight(0), 99.0);
            EXPECT_NEAR(sideZero->getPosition(0), 0.0, 1e-9);
            EXPECT_NEAR(sideZero->getPosition(1), length, 1e-9);
            for (const WallHeightSegment& s : fromEdge) {
                EXPECT_EQ(s.getSource().getCachedObject(), ceiling);
            }
        }
    }
}

// A platform cut with a curved wall's own arc: pieces of a ceiling over the
// wall (or of a floor under it) whose straight sides run out from the arc's
// centre at given parts of the turn, so that they cross the wall's arc (and
// every layer line round it) there. Each layer range gets a top (a bottom)
// over exactly the stretch of the arc over (on) the platform, its ends
// distances round the arc; a piece lying in the bulge off the chord is found
// too.
TEST_F(WallHeightsFromPlatforms, APlatformCrossingACurvedWallGivesItsHeightsOverTheStretchOfTheArcItCovers)
{
    constexpr double kRadius = 200.0;
    struct Case {
        const char* name;
        double from; // the platform's sides, as parts of the turn
        double to;
        double inner; // how far the platform reaches in from the wall's line (to the centre)
        double outer; // and out past it
        bool atStart; // the platform covers the wall's start
    };
    const Case cases[] = {
        {"crossed once, over the start", -0.2, 0.4, kRadius, kRadius, true},
        {"crossed twice, over the middle", 0.3, 0.7, kRadius, kRadius, false},
        {"in the bulge, off the chord", 0.4, 0.6, 20.0, 40.0, false},
    };
    for (const CurvedTurn& turn : kCurvedTurns) {
        for (const Case& c : cases) {
            for (const bool over : {true, false}) {
                SCOPED_TRACE(testing::Message() << turn.what << ", " << c.name
                                                << (over ? ", a ceiling over it" : ", a floor under it"));
                FacedFloors fresh({0, 1});
                Wall* wall = addCurvedWall(fresh, turn, kRadius);
                ASSERT_TRUE(wall->isCurved());
                // The platform: its two sides along radii at the case's parts
                // of the turn, its near and far sides straight pieces well
                // inside and well outside the circle.
                const auto at = [&](double part, double radius) {
                    const double angle = turn.angleAt(part);
                    return Location2(radius * std::cos(angle), radius * std::sin(angle));
                };
                std::vector<Location2> corners;
                constexpr int kSteps = 8;
                for (int i = 0; i <= kSteps; ++i) {
                    corners.push_back(at(c.from + (c.to - c.from) * i / kSteps, kRadius + c.outer));
                }
                if (c.inner < kRadius) {
                    for (int i = kSteps; i >= 0; --i) {
                        corners.push_back(at(c.from + (c.to - c.from) * i / kSteps, kRadius - c.inner));
                    }
                } else {
                    corners.push_back(Location2(0, 0));
                }
                // Clockwise, as platform outlines run.
                if (!turn.clockwise) {
                    std::reverse(corners.begin(), corners.end());
                }
                std::unique_ptr<platForm> made =
                    facedPlatform(corners, over ? platForm::kTopCeiling : platForm::kFloor, over ? 109.125 : 12.0);
                made->setThicknessSteps(164);
                platForm* platform = fresh.add(1, std::move(made));
                // The rebuild's own bounds meet the platform with the wall.
                std::vector<std::vector<IntRect>> wallBounds;
                std::vector<std::vector<IntRect>> platformBounds;
                fresh.document.collectObjectBounds(wallBounds, platformBounds);
                ASSERT_EQ(platformBounds[1].size(), 1u);
                platform->setWallHeights(fresh.floor(1), over ? 1 : 2, wallBounds[1], platformBounds[1][0]);
                const double length = wall->getLength();
                const int16_t last = wall->getLastHeightLayer();
                ASSERT_EQ(last, 2);
                const double height = over ? 98.875 : 12.0;
                for (const int16_t layer : {int16_t(0), last}) {
                    SCOPED_TRACE(testing::Message() << "layers from " << layer);
                    std::vector<WallHeightSegment> segments;
                    std::string got;
                    for (const WallHeightSegment& s : wall->getHeightSegments()) {
                        if (s.getFirstLayer() == layer) {
                            segments.push_back(s);
                            got += " kind " + std::to_string(s.getKind()) + " [" + std::to_string(s.getPosition(0)) +
                                   ", " + std::to_string(s.getPosition(1)) + "]";
                        }
                    }
                    EXPECT_EQ(segments.size(), 1u) << "on a wall " << length << " long:" << got;
                    if (segments.size() != 1u) {
                        continue;
                    }
                    const WallHeightSegment& s = segments[0];
                    EXPECT_EQ(s.getKind(), over ? WallHeightSegment::kTop : WallHeightSegment::kBase);
                    EXPECT_EQ(s.getLastLayer(), layer);
                    EXPECT_DOUBLE_EQ(s.getHeight(0), height);
                    EXPECT_DOUBLE_EQ(s.getHeight(1), height);
                    EXPECT_EQ(s.getSource().getCachedObject(), platform);
                    if (c.atStart) {
                        // From the wall's start, or the search's reach (the
                        // wall's thickness round the layer's own line) before it.
                        EXPECT_LE(s.getPosition(0), 0.0);
                        EXPECT_GE(s.getPosition(0), -1.1 * wall->getThickness());
                    } else {
                        EXPECT_NEAR(s.getPosition(0), c.from * length, 1e-6);
                    }
                    EXPECT_NEAR(s.getPosition(1), c.to * length, 1e-6);
                }
            }
        }
    }
}

// Where a platform edge only touches the wall's line (a straight edge
// against a curved wall's arc, an arc edge against a straight wall's line),
// its two crossings lie close together and the top the ceiling gives the
// wall ends at the touching point between them, not at the crossing the line
// leaves by. An edge dipping well into the line, one ending well short of the
// touching point, or an arc ending just short of it (its tangent there no
// longer along the line) keeps the crossing; a straight edge across a
// straight wall meets it once and keeps it too.
TEST_F(WallHeightsFromPlatforms, AnEdgeTouchingTheWallsLineEndsTheTopAtTheTouchingPoint)
{
    constexpr double kRadius = 100.0;
    const double pi = 2.0 * kQuarterTurn;
    enum class Shape { straightEdgeOnCurvedWall, arcEdgeOnStraightWall, straightOnStraight };
    struct Case {
        const char* name;
        Shape shape;
        double dip;       // how far the edge's line reaches into the wall's line
        double shortBy;   // how far the edge stops short of the touching point
        bool atTouch;     // the top ends at the touching point
    };
    const Case cases[] = {
        {"a straight edge touching a curved wall's arc", Shape::straightEdgeOnCurvedWall, 0.5, 0.0, true},
        {"a straight edge dipping 3 in into the arc", Shape::straightEdgeOnCurvedWall, 3.0, 0.0, false},
        {"a straight edge touching it, ending 8 in short", Shape::straightEdgeOnCurvedWall, 0.5, 8.0, false},
        {"an arc edge touching a straight wall's line", Shape::arcEdgeOnStraightWall, 0.5, 0.0, true},
        {"an arc edge dipping 3 in across the line", Shape::arcEdgeOnStraightWall, 3.0, 0.0, false},
        {"an arc edge touching it, ending 0.5 in short", Shape::arcEdgeOnStraightWall, 0.5, 0.5, false},
        {"a straight edge across a straight wall", Shape::straightOnStraight, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacedFloors fresh({0, 1});
        auto made = std::make_unique<Wall>();
        // Half the chord the edge's line cuts from the circle it dips into.
        const double half = std::sqrt(kRadius * kRadius - (kRadius - c.dip) * (kRadius - c.dip));
        auto platform = std::make_unique<platForm>();
        const auto appendSides = [&platform](const std::vector<Location2>& corners) {
            for (size_t i = 0; i < corners.size(); ++i) {
                platform->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
            }
        };
        double crossing = 0.0; // the place along the wall the line leaves by
        double touch = 0.0;    // the place of the touching point
        if (c.shape == Shape::straightEdgeOnCurvedWall) {
            // A half turn to the left round the origin, its top at (0, 100):
            // a ceiling below y = 100 - dip from the start, its top edge
            // running back to the touching point (or short of it).
            made->setReferenceLine(kCurvedTurns[2].line(kRadius));
            const double y = kRadius - c.dip;
            appendSides(box(c.shortBy, -20.0, 150.0, y));
            crossing = kRadius * std::acos(half / kRadius);
            touch = kRadius * pi / 2.0;
        } else {
            made->setReferenceLine(pvector(Location2(0, 0), Location2(200, 0)));
            if (c.shape == Shape::arcEdgeOnStraightWall) {
                // A circle about (100, 100 - dip) whose bottom dips below the
                // wall's line; the ceiling lies left of and below its arc
                // (upward from near the wall's start, a ray meets the circle
                // but not the arc).
                const Location2 centre(100.0, kRadius - c.dip);
                auto* arc = new cirArc(centre, kRadius, 5.0 * pi / 4.0, 3.0 * pi / 2.0 - c.shortBy / kRadius, false);
                const Location2 d = arc->getEndPoint(STARTV);
                const Location2 f = arc->getEndPoint(ENDV);
                const std::vector<Location2> corners{Location2(-20, -50), Location2(-20, d.y), d};
                for (size_t i = 0; i + 1 < corners.size(); ++i) {
                    platform->appendEdge(new Line(pvector(corners[i], corners[i + 1])));
                }
                platform->appendEdge(arc);
                platform->appendEdge(new Line(pvector(f, Location2(f.x, -50))));
                platform->appendEdge(new Line(pvector(Location2(f.x, -50), Location2(-20, -50))));
                crossing = 100.0 - half;
                touch = 100.0;
            } else {
                appendSides(box(-20, -50, 100, 50));
                crossing = 100.0;
            }
        }
        made->createEndVertices(false);
        Wall* wall = made.release();
        wall->moveToPlan(&fresh.floor(1), nullptr);
        wall->setThickness(6.0);
        wall->getHeightSegments().clear();
        platForm* ceiling = addCeilingAt100(fresh, std::move(platform));
        ASSERT_TRUE(platformHoldsPoint(*ceiling, wall->getPointAlong(1.0)));
        ASSERT_FALSE(platformHoldsPoint(*ceiling, wall->getPointAlong((crossing + wall->getLength()) / 2.0)));
        // One range over all the layers, along the wall's own line.
        ceiling->addHeightsToWall(*wall, WallHeightSegment::kTop, 0, wall->getLastHeightLayer());
        const std::vector<WallHeightSegment> tops = ofKind(*wall, WallHeightSegment::kTop);
        ASSERT_EQ(tops.size(), 1u);
        EXPECT_LE(tops[0].getPosition(0), 0.0);
        EXPECT_DOUBLE_EQ(tops[0].getHeight(0), 99.0);
        EXPECT_NEAR(tops[0].getPosition(1), c.atTouch ? touch : crossing, 1e-6);
    }
}

TEST(LayerHeightSnapping, AFlatRaisedTopSnapsToAFloorPlatformBesideTheWallWithinItsTolerance)
{
    UnitSystemGuard units{false};
    // A wall along y = 0 on floor 1 (its right toward y below 0) with a top
    // of its own at 100; floor platforms without faces beside it on floors 2
    // (at 110) and 3 (at 170).
    FacedFloors floors({0, 1, 2, 3});
    auto made = std::make_unique<Wall>();
    made->setReferenceLine(pvector(Location2(0, 0), Location2(120, 0)));
    made->createEndVertices(false);
    Wall* wall = made.release();
    wall->moveToPlan(&floors.floor(1), nullptr);
    wall->setThickness(6.0);
    wall->getHeightSegments().clear();
    WallHeightSegment own;
    own.init(WallHeightSegment::kTop, 100.0, 0, 0.0, 120.0);
    own.setLayers(0, 2);
    wall->getHeightSegments().push_back(own);
    for (const auto& [n, elevation] : std::vector<std::pair<int, double>>{{2, 110.0}, {3, 170.0}}) {
        std::unique_ptr<platForm> platform = facedPlatform(box(-50, -100, 170, -3), platForm::kFloor, elevation);
        platform->setPlatFlags(platform->getPlatFlags() | platForm::kNoFaces);
        floors.add(n, std::move(platform));
    }
    struct Case {
        const char* what;
        double start;
        double end;
        uint8_t flags;
        int32_t layer;
        double expected;
    };
    const uint8_t raised = WallHeightSegment::kRaisedToRoof;
    const Case cases[] = {
        {"2 in above the platform", 112.0, 112.0, raised, 1, 110.0},
        {"without a roof the tolerance is 4 in", 114.5, 114.5, raised, 1, 114.5},
        {"sloped, 1.5 in apart", 112.0, 113.5, raised, 1, -1.0},
        {"not raised to a roof", 112.0, 112.0, 0, 1, 112.0},
        {"of another layer", 112.0, 112.0, raised, 2, 112.0},
        {"5 ft above, the next floor's platform", 171.0, 171.0, raised, 1, 170.0},
        // Made from a platform edge: levelled to the wall's own top there.
        {"levelled", 99.5, 99.6, WallHeightSegment::kFromPlatformEdge, 1, 100.0},
        {"sloped, never levelled", 99.0, 100.5, WallHeightSegment::kFromPlatformEdge, 1, -1.0},
    };
    for (const Case& c : cases) {
        WallHeightSegment s(WallHeightSegment::kTop, c.start, c.end);
        s.setPosition(0, 10.0);
        s.setPosition(1, 110.0);
        s.setLayers(2, 2);
        s.setFlags(c.flags);
        snapSegmentForLayer(*wall, s, c.layer, 1, false);
        EXPECT_DOUBLE_EQ(s.getHeight(0), c.expected < 0.0 ? c.start : c.expected) << c.what;
        EXPECT_DOUBLE_EQ(s.getHeight(1), c.expected < 0.0 ? c.end : c.expected) << c.what;
    }
    // The caller may turn the platform snap off.
    WallHeightSegment kept(WallHeightSegment::kTop, 112.0, 112.0);
    kept.setPosition(1, 120.0);
    kept.setLayers(2, 2);
    kept.setFlags(raised);
    snapSegmentForLayer(*wall, kept, 1, 1, true);
    EXPECT_DOUBLE_EQ(kept.getHeight(0), 112.0);
}

TEST_F(WallHeightsFromPlatforms, SmallCorrectionsMoveFlatSegmentsToAPlatformAndRaiseALoneBottomOntoIt)
{
    // A deck at 30, 2 in thick.
    platForm* deck = addPlatform(1, box(0, 0, 200, 100), platForm::kFloor, 30.0, 32);
    struct Case {
        const char* what;
        bool toUnderside;
        double shift;
        double start;
        double end;
        int32_t kind;
        double expected;
    };
    const Case cases[] = {
        {"at the top, to the underside", true, 0.0, 30.0, 30.0, WallHeightSegment::kTop, 28.0},
        {"at the underside, to the top", false, 0.0, 28.0, 28.05, WallHeightSegment::kBase, 30.0},
        {"shifted onto the underside", false, 2.0, 26.0, 26.0, WallHeightSegment::kBase, 30.0},
        {"shifted short of it", false, 1.0, 26.0, 26.0, WallHeightSegment::kBase, 26.0},
        {"sloped", true, 0.0, 30.0, 31.5, WallHeightSegment::kTop, -1.0},
        {"a pony split", true, 0.0, 30.0, 30.0, WallHeightSegment::kPonySplit, -1.0},
    };
    for (const Case& c : cases) {
        std::vector<WallHeightSegment> list{WallHeightSegment(c.kind, c.start, c.end)};
        snapFlatSegmentsToPlatform(c.toUnderside, c.shift, *deck, list);
        EXPECT_DOUBLE_EQ(list[0].getHeight(0), c.expected < 0.0 ? c.start : c.expected) << c.what;
        EXPECT_DOUBLE_EQ(list[0].getHeight(1), c.expected < 0.0 ? c.end : c.expected) << c.what;
    }
    // A room-less railing over the deck with one bottom under it stands on
    // the deck; with a second bottom it is left alone.
    Wall* railing = addWall(1, {20, 50}, {180, 50});
    WallHeightSegment bottom;
    bottom.init(WallHeightSegment::kBase, 0.0, 0, 0.0, 160.0);
    railing->getHeightSegments().push_back(bottom);
    raiseBottomToPlatform(*railing);
    EXPECT_DOUBLE_EQ(railing->getHeightSegments()[0].getHeight(0), 30.0);
    Wall* two = addWall(1, {20, 60}, {180, 60});
    two->getHeightSegments() = {bottom, bottom};
    raiseBottomToPlatform(*two);
    EXPECT_DOUBLE_EQ(two->getHeightSegments()[0].getHeight(0), 0.0);
}

} // namespace

