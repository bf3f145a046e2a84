// Joist direction lines over platforms, the supports under them, platforms
// split along supports and ceilings tied to the floors above, jogs between
// neighbours, edges split under roof planes, the rooms beyond platform edges
// and the platform wall lines drawn in plan.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "platform/CeilingSplit.h"
#include "platform/JoinedWalls.h"
#include "platform/PlatformJogs.h"
#include "platform/PlatformRoofEdges.h"
#include "platform/PlatformShapes.h"
#include "platform/PlatformSplit.h"
#include "platform/PlatformSupports.h"
#include "platform/PlatformWallLines.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

using testing_support::ReportWatch;
using SplitKind = frameBox::Kind;

// A joist direction line from a to b in the plan's picture, of the ceiling
// sort when asked, with a depth and spacing in steps (unset by default).
Line* joistLine(plan& where, Location2 a, Location2 b, bool ceiling = false, int16_t depth = Line::kJoistDefault,
                int16_t spacing = Line::kJoistDefault)
{
    auto* line = new Line(pvector(a, b));
    line->setFlags(uint8_t(line->getFlags() | CADObject::kJoistDirectionLine));
    if (ceiling) {
        line->setLineFlags(uint8_t(line->getLineFlags() | Line::kCeilingJoists));
    }
    line->setJoistSize(depth);
    line->setJoistSpacing(spacing);
    where.getPicture().addObject(line);
    return line;
}

// A line marked as a support.
Line* supportLine(plan& where, Location2 a, Location2 b)
{
    auto* line = new Line(pvector(a, b));
    line->setFlags(uint8_t(line->getFlags() | CADObject::kBearingLine));
    where.getPicture().addObject(line);
    return line;
}

frameBox* beam(plan& where, Location2 a, Location2 b, bool flag32 = false)
{
    auto* member = new frameBox();
    member->setAxis(pvector(a, b));
    member->setWidth(3.5);
    member->setDepth(9.25);
    member->setKind(SplitKind::isBeam, true);
    member->setKind(SplitKind::floorFlag32, flag32);
    where.getPicture().addObject(member, where.getPicture().getObjectList().size(), 1);
    return member;
}

// --- Joist direction line lookup ---------------------------------------------------------------------

TEST(JoistLineLookup, SamplesLieMinOfHalfTheLengthAndAFootFromEachEndThenAtTheMiddle)
{
    UnitSystemGuard units(false);
    struct Case {
        Location2 a, b;
        bool found;
    } cases[] = {
        // 10 in long: all three samples fall on the middle.
        {{94, 50}, {104, 50}, true},  // 99
        {{96, 50}, {106, 50}, false}, // 101
        // 40 in long: 12 in from each end, then the middle at 20.
        {{87, 50}, {127, 50}, true},  // 99 from the start
        {{89, 50}, {129, 50}, false}, // 101, 117, 109
        {{121, 50}, {81, 50}, true},  // 109 from the start, 93 from the end
        {{-30, 50}, {10, 50}, false}, // -18, -2, -10
        {{-9, 50}, {31, 50}, true},   // 3 from the start
        // 16 in long: 8 in from each end.
        {{93, 50}, {109, 50}, false}, // 101
        {{91, 50}, {107, 50}, true},  // 99
    };
    for (const Case& c : cases) {
        FacedFloors floors({0, 1});
        platForm* platform = floors.add(1, facedPlatform(box(0, 0, 100, 100), platForm::kFloor, 0.0));
        Line* line = joistLine(floors.floor(0), c.a, c.b);
        EXPECT_EQ(findJoistDirectionLine(floors.document, *platform) == line, c.found)
            << c.a.x << " to " << c.b.x;
    }
}

TEST(JoistLineLookup, AFirstInsideSampleInAHoleEndsTheSearch)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    std::unique_ptr<platForm> made = facedPlatform(box(0, 0, 200, 200), platForm::kFloor, 0.0);
    std::unique_ptr<platForm> hole = facedPlatform(box(20, 20, 80, 80), platForm::kFloor, 0.0);
    hole->reverse();
    hole->setHole(true);
    made->addContained(hole.release(), true);
    platForm* platform = floors.add(1, std::move(made));
    Line* inHole = joistLine(floors.floor(0), {30, 50}, {70, 50});
    Line* clear = joistLine(floors.floor(0), {120, 150}, {180, 150});
    EXPECT_EQ(findJoistDirectionLine(floors.document, *platform), nullptr);
    // The list of the platform's joist lines leaves out the one in the hole.
    std::vector<Line*> lines;
    ASSERT_EQ(platform->findJoistLines(floors.document, lines, 48, false), 1);
    EXPECT_EQ(lines.front(), clear);
    floors.floor(0).getPicture().removeObject(inHole, 1);
    delete inHole;
    EXPECT_EQ(findJoistDirectionLine(floors.document, *platform), clear);
}

TEST(JoistLineLookup, OnFloorZeroWithoutAPlanOnlyCeilingLinesOfFloorOneCount)
{
    UnitSystemGuard units(false);
    FacedFloors floors({1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 100, 100), platForm::kFloor, 0.0));
    joistLine(floors.floor(1), {10, 50}, {90, 50}, false);
    EXPECT_EQ(findJoistDirectionLine(floors.document, *platform), nullptr);
    Line* ceiling = joistLine(floors.floor(1), {10, 60}, {90, 60}, true);
    EXPECT_EQ(findJoistDirectionLine(floors.document, *platform), ceiling);
    std::vector<Line*> lines;
    EXPECT_EQ(platform->findJoistLines(floors.document, lines, 48, true), 1);
    EXPECT_EQ(lines.front(), ceiling);
    // A floor above without its framing plan has none.
    FacedFloors upper({1, 3});
    platForm* high = upper.add(3, facedPlatform(box(0, 0, 100, 100), platForm::kFloor, 0.0));
    joistLine(upper.floor(3), {10, 60}, {90, 60}, true);
    EXPECT_EQ(findJoistDirectionLine(upper.document, *high), nullptr);
}

TEST(JoistLineLookup, AFloorOfTheFoundationFloorFindsItsLinesAndSupportsOnItsOwnFloor)
{
    // Its framing goes into floor 0 itself: there is no floor below.
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    platForm* platform = floors.add(0, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 0.0));
    Line* line = joistLine(floors.floor(0), {10, 50}, {90, 50});
    joistLine(floors.floor(1), {10, 60}, {90, 60}, true);
    bool ceilingSort = true;
    EXPECT_EQ(platformFramingPlan(*platform, floors.document, ceilingSort), &floors.floor(0));
    EXPECT_FALSE(ceilingSort);
    EXPECT_EQ(findJoistDirectionLine(floors.document, *platform), line);
    frameBox* carrying = beam(floors.floor(0), {120, 0}, {120, 240});
    std::vector<CADObject*> supports;
    ASSERT_EQ(collectPlatformSupports(*platform, floors.document, supports, 200), 1);
    EXPECT_EQ(supports[0], carrying);
}

TEST(JoistLineLookup, MembersKeptOnRebuildAreNeverSplitAtABeam)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    plan& floor = floors.floor(1);
    auto joist = [&floor](double y, bool keep) {
        auto* member = new frameBox();
        member->setAxis(pvector(Location2(0, y), Location2(200, y)));
        member->setWidth(1.5);
        member->setDepth(9.25);
        member->setEndHeights(96.0, 96.0);
        member->setKind(SplitKind::isFloor, true);
        member->setKind(SplitKind::keepOnRebuild, keep);
        floor.getPicture().addObject(member, floor.getPicture().getObjectList().size(), 1);
        return member;
    };
    joist(20, false);
    joist(40, true);
    frameBox* cutter = beam(floor, {100, 0}, {100, 60});
    cutter->setKind(SplitKind::isFloor, true);
    cutter->setEndHeights(96.0, 96.0);
    EXPECT_TRUE(trimMembersAtBeams(floors.document, 1));
    int at20 = 0;
    int at40 = 0;
    for (int32_t i = 0; i < floor.getPicture().getObjectList().size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(floor.getPicture().getObjectList().getAt(i));
        if (member != nullptr && member != cutter) {
            (member->getPosition().y == 20 ? at20 : at40) += 1;
        }
    }
    EXPECT_EQ(at20, 2);
    EXPECT_EQ(at40, 1);
    EXPECT_FALSE(trimMembersAtBeams(floors.document, 5));
}

// --- Supports --------------------------------------------------------------------------------------------

TEST(PlatformSupports, BeamsCountUnlessFlaggedAndOnlyWhenTheirMiddleLiesOver)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 0.0));
    frameBox* plain = beam(floors.floor(0), {120, 0}, {120, 240});
    beam(floors.floor(0), {60, 0}, {60, 240}, true);
    beam(floors.floor(0), {300, 0}, {300, 240});
    auto* unmarked = new Line(pvector(Location2(10, 10), Location2(200, 10)));
    floors.floor(0).getPicture().addObject(unmarked);
    Line* marked = supportLine(floors.floor(0), {10, 100}, {200, 100});
    std::vector<CADObject*> supports;
    ASSERT_EQ(collectPlatformSupports(*platform, floors.document, supports, 200), 2);
    EXPECT_EQ(supports[0], plain);
    EXPECT_EQ(supports[1], marked);
}

TEST(PlatformSupports, ALineBesideAWallMovesOntoItAndABeamAlongItIsDropped)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 0.0));
    JoinedVertices vertices;
    drawJoinedWall(floors.floor(0), vertices, {120, 0}, {120, 240}, false);
    Line* line = supportLine(floors.floor(0), {123, 10}, {123, 230});
    frameBox* repeat = beam(floors.floor(0), {125, 20}, {125, 200});
    frameBox* apart = beam(floors.floor(0), {170, 20}, {170, 200});
    std::vector<CADObject*> supports;
    ASSERT_EQ(collectPlatformSupports(*platform, floors.document, supports, 200), 2);
    EXPECT_NEAR(line->getStart().x, 120.0, 1e-9);
    EXPECT_NEAR(line->getEndPoint(ENDV).x, 120.0, 1e-9);
    EXPECT_EQ(std::count(supports.begin(), supports.end(), repeat), 0);
    EXPECT_EQ(std::count(supports.begin(), supports.end(), apart), 1);
}

TEST(PlatformSupports, WithoutTheFloorBelowOnlyCeilingSupportLinesOfTheFloorCount)
{
    // A floor platform of floor 1 whose framing floor 0 is missing takes its
    // supports from floor 1 itself: only the ceiling sort, and no beams.
    UnitSystemGuard units(false);
    FacedFloors floors({1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 0.0));
    supportLine(floors.floor(1), {10, 100}, {200, 100});
    Line* ceiling = supportLine(floors.floor(1), {10, 140}, {200, 140});
    ceiling->setLineFlags(uint8_t(ceiling->getLineFlags() | Line::kCeilingJoists));
    frameBox* member = beam(floors.floor(1), {120, 0}, {120, 240});
    member->setFlags(uint8_t(member->getFlags() | CADObject::kFlagA4));
    std::vector<CADObject*> supports;
    ASSERT_EQ(collectPlatformSupports(*platform, floors.document, supports, 200), 1);
    EXPECT_EQ(supports[0], ceiling);
    // With floor 0 the beam and the floor-sort line of floor 0 count.
    FacedFloors both({0, 1});
    platForm* framed = both.add(1, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 0.0));
    Line* floorLine = supportLine(both.floor(0), {10, 100}, {200, 100});
    frameBox* carrying = beam(both.floor(0), {120, 0}, {120, 240});
    ASSERT_EQ(collectPlatformSupports(*framed, both.document, supports, 200), 2);
    EXPECT_EQ(supports[0], floorLine);
    EXPECT_EQ(supports[1], carrying);
}

TEST(PlatformSupports, TheCapacityKeepsTheFirstInPictureOrder)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 400, 400), platForm::kFloor, 0.0));
    std::vector<Line*> made;
    for (int i = 0; i < 300; ++i) {
        made.push_back(supportLine(floors.floor(0), {10.0 + i, 10}, {10.0 + i, 390}));
    }
    std::vector<CADObject*> supports;
    ASSERT_EQ(collectPlatformSupports(*platform, floors.document, supports, 200), 200);
    EXPECT_EQ(supports.front(), made[0]);
    EXPECT_EQ(supports.back(), made[199]);
}

TEST(PlatformSupports, TheJoistDirectionComesFromTheLineElseTheLongestSupportsTurned)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 120, 240), platForm::kFloor, 0.0));
    // The platform's own edges: the two long ones run up and down (240).
    Vector2 d = platform->computeJoistDirection({});
    EXPECT_NEAR(std::fabs(d.dy), 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(d.dx), 1.0, 1e-12);
    Line* a = supportLine(floors.floor(0), {0, 40}, {240, 40});
    Line* b = supportLine(floors.floor(0), {20, 10}, {20, 60});
    d = platform->computeJoistDirection({a, b});
    EXPECT_NEAR(d.dx, 0.0, 1e-12);
    EXPECT_NEAR(d.dy, -1.0, 1e-12);
    platform->setAuxVector(Vector2(0.6, 0.8));
    platform->setPlatFlags(platForm::kKeepJoistDirection);
    EXPECT_NEAR(platform->computeJoistDirection({}).dx, 0.6, 1e-12);
    joistLine(floors.floor(0), {100, 10}, {130, 50});
    d = platform->computeJoistDirection({a, b});
    EXPECT_NEAR(d.dx, 0.6, 1e-12);
    EXPECT_NEAR(d.dy, 0.8, 1e-12);
}

// --- Splitting ----------------------------------------------------------------------------------------------

// A floor platform 240 in square on floor 1, framed on floor 0, with a
// support line across it at x.
struct SplitFloor {
    FacedFloors floors{{0, 1}};
    platForm* platform;
    explicit SplitFloor(double x, int32_t kind = platForm::kFloor)
    {
        platform = floors.add(1, facedPlatform(box(0, 0, 240, 240), kind, 100.0));
        supportLine(floors.floor(0), {x, -10}, {x, 250});
    }
    plan& framing() { return floors.floor(0); }
};

TEST(PlatformSplit, DifferentJoistsOnEitherSideOfASupportSplitTheFloor)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        double support;
        int16_t depths[2];
        int16_t spacings[2];
        bool turned;
        size_t platforms;
    } cases[] = {
        {"same joists", 120, {148, 148}, {256, 256}, false, 1},
        {"other depth", 120, {148, 180}, {256, 256}, false, 2},
        {"other spacing", 120, {148, 148}, {256, 192}, false, 2},
        {"other direction", 120, {148, 148}, {256, 256}, true, 2},
        // 5.4 x 240 = 1296 square inches (9 sq ft) on the small side.
        {"nine square feet", 5.4, {148, 180}, {256, 256}, false, 1},
        {"ten and a bit", 6.5, {148, 180}, {256, 256}, false, 2},
    };
    for (const Case& c : cases) {
        SplitFloor s(c.support);
        joistLine(s.framing(), {c.support / 2 - 1, 100}, {c.support / 2 + 1, 100}, false, c.depths[0], c.spacings[0]);
        if (c.turned) {
            joistLine(s.framing(), {200, 90}, {200, 110}, false, c.depths[1], c.spacings[1]);
        } else {
            joistLine(s.framing(), {190, 100}, {210, 100}, false, c.depths[1], c.spacings[1]);
        }
        s.floors.document.splitPlatformsByJoistLines(nullptr, nullptr);
        const std::vector<platForm*> parts = platformsOnFloor(s.floors.floor(1));
        EXPECT_EQ(parts.size(), c.platforms) << c.name;
        double area = 0.0;
        for (const platForm* part : parts) {
            area += part->getArea();
        }
        EXPECT_NEAR(area, 240.0 * 240.0, 1e-6) << c.name;
    }
}

TEST(PlatformSplit, OneJoistLineGivesItsDepthAsThicknessAndCeilingsRise)
{
    UnitSystemGuard units(false);
    {
        SplitFloor s(120);
        s.platform->setExtraThickness(16);
        joistLine(s.framing(), {50, 100}, {70, 100}, false, 148);
        s.floors.document.splitPlatformsByJoistLines(nullptr, nullptr);
        ASSERT_EQ(platformsOnFloor(s.floors.floor(1)).size(), 1u);
        EXPECT_EQ(s.platform->getThicknessSteps(), 164);
        EXPECT_DOUBLE_EQ(s.platform->getElevation(), 100.0);
    }
    {
        // A floor of floor 0 (framed on its own floor) takes no extra.
        FacedFloors floors({0, 1});
        platForm* ground = floors.add(0, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 0.0));
        ground->setExtraThickness(16);
        joistLine(floors.floor(0), {50, 100}, {70, 100}, false, 148);
        floors.document.splitPlatformsByJoistLines(nullptr, nullptr);
        EXPECT_EQ(ground->getThicknessSteps(), 148);
        EXPECT_DOUBLE_EQ(ground->getElevation(), 0.0);
    }
    {
        // A ceiling of the room below, framed on floor 0: its top rises by
        // the change of thickness (192 to 148 steps: 2.75 in thinner).
        SplitFloor s(120, platForm::kCeilingBelow);
        s.platform->setExtraThickness(16);
        joistLine(s.framing(), {50, 100}, {70, 100}, false, 148);
        s.floors.document.splitPlatformsByJoistLines(nullptr, nullptr);
        EXPECT_EQ(s.platform->getThicknessSteps(), 148);
        EXPECT_DOUBLE_EQ(s.platform->getElevation(), 100.0 - 2.75);
    }
}

TEST(PlatformSplit, AFloorStopsAfterTenSweeps)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    floors.add(1, facedPlatform(box(0, 0, 260, 240), platForm::kFloor, 0.0));
    // Thirteen strips 20 in wide, each with its own joist depth.
    for (int k = 1; k < 13; ++k) {
        supportLine(floors.floor(0), {20.0 * k, -10}, {20.0 * k, 250});
    }
    for (int k = 0; k < 13; ++k) {
        joistLine(floors.floor(0), {20.0 * k + 9, 100}, {20.0 * k + 11, 100}, false, int16_t(100 + 10 * k));
    }
    floors.document.splitPlatformsByJoistLines(nullptr, nullptr);
    EXPECT_EQ(platformsOnFloor(floors.floor(1)).size(), 11u);
}

TEST(PlatformSplit, TheResultsListTakesBothPartsAndTheExcludedPlatformLives)
{
    UnitSystemGuard units(false);
    SplitFloor s(120);
    joistLine(s.framing(), {50, 100}, {70, 100}, false, 148);
    joistLine(s.framing(), {170, 100}, {190, 100}, false, 180);
    std::vector<platForm*> results{s.platform};
    std::unique_ptr<platForm> kept(s.platform);
    s.floors.document.splitPlatformsByJoistLines(s.platform, &results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NEAR(results[0]->getArea() + results[1]->getArea(), 240.0 * 240.0, 1e-6);
    EXPECT_NE(results[0], kept.get());
    EXPECT_EQ(kept->getListIndex(), -1);
}

TEST(PlatformSplit, ARunForOnePlatformSplitsOnlyThatPlatform)
{
    UnitSystemGuard units(false);
    // The same split waits on the deck, on a floor beside it and on the floor
    // above, each framed on the floor below.
    FacedFloors floors{{0, 1, 2}};
    platForm* deck = floors.add(1, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 100.0));
    floors.add(1, facedPlatform(box(300, 0, 540, 240), platForm::kFloor, 100.0));
    floors.add(2, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 200.0));
    for (int f = 0; f < 2; ++f) {
        for (const double x : {0.0, 300.0}) {
            supportLine(floors.floor(f), {x + 120, -10}, {x + 120, 250});
            joistLine(floors.floor(f), {x + 50, 100}, {x + 70, 100}, false, 148);
            joistLine(floors.floor(f), {x + 170, 100}, {x + 190, 100}, false, 180);
        }
    }
    std::vector<platForm*> results{deck};
    std::unique_ptr<platForm> kept(deck);
    floors.document.splitPlatformsByJoistLines(deck, &results);
    // Only the deck's pieces: the caller takes them off its floor again.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NEAR(results[0]->getArea() + results[1]->getArea(), 240.0 * 240.0, 1e-6);
    EXPECT_EQ(platformsOnFloor(floors.floor(1)).size(), 3u);
    EXPECT_EQ(platformsOnFloor(floors.floor(2)).size(), 1u);
    // The rebuild's run takes every platform of every floor.
    floors.document.splitPlatformsByJoistLines(nullptr, nullptr);
    EXPECT_EQ(platformsOnFloor(floors.floor(1)).size(), 4u);
    EXPECT_EQ(platformsOnFloor(floors.floor(2)).size(), 2u);
}

TEST(PlatformSplit, AShapeClipKeepsTheRequestedSideOrNothing)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 200, 100), platForm::kFloor, 0.0));
    // A line upwards at x = 50: its right side is x > 50.
    const Line up(pvector(Location2(50, -20), Location2(50, 130)));
    std::unique_ptr<platForm> right(clipPlatformByShape(up, *platform, false));
    std::unique_ptr<platForm> left(clipPlatformByShape(up, *platform, true));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(right->getArea(), 150.0 * 100.0, 1e-6);
    EXPECT_NEAR(left->getArea(), 50.0 * 100.0, 1e-6);
    EXPECT_TRUE(right->isInside({150, 50}));
    // A line beside the platform cuts nothing; a joist member is no shape.
    const Line beside(pvector(Location2(250, -20), Location2(250, 130)));
    EXPECT_EQ(clipPlatformByShape(beside, *platform, false), nullptr);
    frameBox member;
    member.setAxis(up.getPvector());
    EXPECT_EQ(clipPlatformByShape(member, *platform, false), nullptr);
    // A closed outline cuts out its inside.
    polyLineS square;
    square.setFromPoints({{20, 20}, {20, 60}, {60, 60}, {60, 20}}, false, true);
    std::unique_ptr<platForm> inside(clipPlatformByShape(square, *platform, false));
    std::unique_ptr<platForm> around(clipPlatformByShape(square, *platform, true));
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(around, nullptr);
    EXPECT_NEAR(inside->getArea(), 1600.0, 1e-6);
    ASSERT_NE(around->nextHole(), nullptr);
    EXPECT_TRUE(around->nextHole()->hasPlatFlag(0x08));
}

TEST(PlatformSplit, OverlappingEdgesRunTheOtherWayAlongTheEdge)
{
    UnitSystemGuard units(false);
    std::unique_ptr<platForm> a = facedPlatform(box(0, 0, 100, 100), platForm::kFloor, 0.0);
    std::unique_ptr<platForm> b = facedPlatform(box(100, 40, 200, 200), platForm::kFloor, 0.0);
    // a's east edge runs down x = 100; b's west edge runs up it from 40.
    const Line& east = a->getLine(2);
    double sum = 0.0;
    pvector overlap;
    Line* found = findOverlappingEdge(east, *b, sum, overlap);
    ASSERT_EQ(found, &b->getLine(0));
    EXPECT_NEAR(overlap.getLength(), 60.0, 1e-9);
    EXPECT_NEAR(sum, 2 * 100.0 + 2 * 160.0, 1e-9);
    // Along the same way round it is no neighbour's edge.
    std::unique_ptr<platForm> c = facedPlatform(box(0, 0, 100, 50), platForm::kFloor, 0.0);
    sum = 0.0;
    EXPECT_EQ(findOverlappingEdge(a->getLine(0), *c, sum, overlap), nullptr);
    EXPECT_NEAR(overlap.getLength(), 100.0, 1e-9);
}

// Two floor platforms side by side on floor 2 over one ceiling of the rooms
// below, with a joist line over each on floor 1.
TEST(PlatformSplit, ACeilingUnderTwoFloorsSplitsInTwoTiedToTheFloorsAlongTheirJoists)
{
    UnitSystemGuard units(false);
    struct Case {
        bool alongTheLongEdges;
        bool tied;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        FacedFloors floors({0, 1, 2});
        platForm* west = floors.add(2, facedPlatform(box(0, 0, 120, 240), platForm::kFloor, 120.0));
        platForm* east = floors.add(2, facedPlatform(box(120, 0, 240, 240), platForm::kFloor, 120.0));
        std::unique_ptr<platForm> ceiling = facedPlatform(box(0, 0, 240, 240), platForm::kCeilingBelow, 120.0);
        ceiling->setFloorNo(2);
        ceiling->setPlatFlags(platForm::kKeepJoistDirection);
        for (double x : {60.0, 180.0}) {
            if (c.alongTheLongEdges) {
                joistLine(floors.floor(1), {x, 60}, {x, 180});
            } else {
                joistLine(floors.floor(1), {x - 40, 120}, {x + 40, 120});
            }
        }
        std::vector<platForm*> pieces;
        ASSERT_EQ(splitCeilingPlatform(pieces, floors.floor(2), ceiling.release(), 200), 2);
        for (platForm* piece : pieces) {
            const bool underWest = piece->isInside({60, 120});
            const int32_t expected = c.tied ? (underWest ? west : east)->getListIndex() + 1 : 0;
            EXPECT_EQ(piece->getLinkedPlatNo(), expected);
            EXPECT_EQ(piece->hasPlatFlag(platForm::kKeepJoistDirection), !c.tied);
            delete piece;
        }
        EXPECT_EQ(west->hasPlatFlag(0x08), c.tied);
        EXPECT_EQ(east->hasPlatFlag(0x08), c.tied);
    }
}

// One floor platform of floor 2 over a ceiling of the same outline: the
// piece the split leaves is tied to it only when all of the tie's conditions
// hold.
TEST(PlatformSplit, ACeilingPieceIsTiedOnlyAlongEnoughEdgeUnderTheFloorsJoistsAtItsUnderside)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        double width;      // along x; the outline is 30 in deep
        bool joistLine;    // along x, under both
        bool turnedLine;   // along y instead
        double undersideOff;
        uint32_t floorFlags;
        bool tied;
    } cases[] = {
        // The shared sum is 30 + the width: the first edge, then the longer
        // one along the joists.
        {"73 in shared", 43, true, false, 0.0, 0, true},
        {"72 in shared", 42, true, false, 0.0, 0, false},
        {"joists across the longest edge", 43, false, true, 0.0, 0, false},
        {"a stored direction without a joist line", 43, false, false, 0.0, platForm::kKeepJoistDirection, false},
        {"underside an inch above", 43, true, false, 1.0, 0, true},
        {"underside 1.5 in above", 43, true, false, 1.5, 0, false},
        {"a floor left out of the list", 43, true, false, 0.0, platForm::kNoFacesShared, false},
    };
    for (const Case& c : cases) {
        FacedFloors floors({0, 1, 2});
        // The ceiling's underside: 120 - 12 = 108 in; the floor is 9.25 in thick.
        platForm* over = floors.add(2, facedPlatform(box(0, 0, c.width, 30), platForm::kFloor, 0.0));
        over->setThicknessSteps(148);
        over->setElevation(108.0 + 9.25 + c.undersideOff);
        over->setPlatFlags(c.floorFlags);
        over->setAuxVector(Vector2(1.0, 0.0));
        std::unique_ptr<platForm> ceiling = facedPlatform(box(0, 0, c.width, 30), platForm::kCeilingBelow, 120.0);
        ceiling->setFloorNo(2);
        ceiling->setPlatFlags(platForm::kKeepJoistDirection);
        if (c.joistLine) {
            joistLine(floors.floor(1), {5, 15}, {c.width - 5, 15});
        }
        if (c.turnedLine) {
            joistLine(floors.floor(1), {20, 3}, {20, 27});
        }
        std::vector<platForm*> pieces;
        ASSERT_EQ(splitCeilingPlatform(pieces, floors.floor(2), ceiling.release(), 200), 1) << c.name;
        platForm* piece = pieces.front();
        EXPECT_EQ(piece->getLinkedPlatNo(), c.tied ? over->getListIndex() + 1 : 0) << c.name;
        EXPECT_EQ(piece->hasPlatFlag(platForm::kKeepJoistDirection), !c.tied) << c.name;
        EXPECT_EQ(over->hasPlatFlag(0x08), c.tied) << c.name;
        // A tied piece stands at the floor's height with its thickness.
        EXPECT_DOUBLE_EQ(piece->getElevation(), c.tied ? over->getElevation() : 120.0) << c.name;
        EXPECT_EQ(piece->getThicknessSteps(), c.tied ? 148 : 192) << c.name;
        delete piece;
    }
}

// --- Jogs -----------------------------------------------------------------------------------------------------

// P: a platform whose east side steps in by `jog` at y = 60 (the upper part,
// the edge r, ends at x = 100); Q: the neighbour east of r.
struct Jog {
    std::unique_ptr<platForm> p;
    std::unique_ptr<platForm> q;
    Jog(double jog, double neighbourTop)
    {
        p = std::make_unique<platForm>();
        const std::vector<Location2> corners = {{0, 0}, {0, 100}, {100, 100}, {100, 60}, {100 - jog, 60}, {100 - jog, 0}};
        for (size_t i = 0; i < corners.size(); ++i) {
            p->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        }
        p->recalculate();
        q = facedPlatform(box(100, 60, 200, neighbourTop), platForm::kFloor, 0.0);
    }
    double rX() const { return p->getLine(2).getStart().x; }
    double qWestX() const { return q->getLine(0).getStart().x; }
};

TEST(PlatformJogs, SmallJogsCloseAcrossAndAJoistWidthBeyond)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        double jog;
        double neighbourTop;
        double rX;
    } cases[] = {
        {"2 in jog", 2.0, 100.0, 100.0 - 3.5},
        {"3 in jog", 3.0, 100.0, 100.0},
        // 31.6 of r's 40 in: 79 percent.
        {"79 percent overlap", 2.0, 91.6, 100.0},
        {"jog outwards", -2.0, 100.0, 100.0},
    };
    for (const Case& c : cases) {
        Jog j(c.jog, c.neighbourTop);
        closePlatformJogs(*j.p, *j.q);
        EXPECT_NEAR(j.rX(), c.rX, 1e-9) << c.name;
        EXPECT_NEAR(j.qWestX(), c.rX, 1e-9) << c.name;
    }
}

TEST(PlatformJogs, TheOverlapIsTheFloorJoistWidthOfTheNeighboursFloor)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        bool entry;
        int16_t width; // sixteenths
        double rX;
    } cases[] = {
        {"2.5 in joists", true, 40, 100.0 - 2.0 - 2.5},
        {"unset width", true, 32766, 100.0 - 2.0 - 1.5},
        {"no width", true, 0, 100.0 - 2.0 - 1.5},
        {"the default entry: 0.5 in joists", false, 0, 100.0 - 2.0 - 0.5},
    };
    for (const Case& c : cases) {
        FacedFloors floors({0, 1, 2});
        if (c.entry) {
            roofParmsA::Values words{};
            words.fill(32766);
            words[5] = c.width;
            floors.document.getRoofParms().setFloorParms(1, words);
            // Another floor's entry is not the neighbour's.
            words[5] = 64;
            floors.document.getRoofParms().setFloorParms(2, words);
        }
        Jog j(2.0, 100.0);
        platForm* q = floors.add(1, std::move(j.q));
        closePlatformJogs(*j.p, *q);
        EXPECT_NEAR(j.rX(), c.rX, 1e-9) << c.name;
        EXPECT_NEAR(q->getLine(0).getStart().x, c.rX, 1e-9) << c.name;
    }
}

// --- Edges under roof planes ----------------------------------------------------------------------------

// A top-storey ceiling at 96 in whose south edge (200 in, index 3 running
// west from (200, 0)) carries roof segments of flat planes.
struct RoofEdge {
    FacedFloors floors{{0, 1}};
    platForm* platform;
    std::vector<Roof*> planes;
    RoofEdge() { platform = floors.add(1, facedPlatform(box(0, 0, 200, 100), platForm::kTopCeiling, 96.0)); }
    Line& edge() { return platform->getLine(3); }
    // A flat plane at the height with a segment along the edge.
    void segment(double from, double to, double height)
    {
        auto* plane = new Roof;
        plane->setFromPoints({{-10, -10}, {-10, 110}, {210, 110}, {210, -10}}, false, true);
        plane->setElevation(height);
        floors.floor(1).getPicture().addObject(plane);
        plane->setDocument(floors.document);
        planes.push_back(plane);
        WallHeightSegment s(WallHeightSegment::kRoofHeight, height, height);
        s.setPosition(0, from);
        s.setPosition(1, to);
        s.setSourceObject(plane);
        platEd::of(edge())->heightSegments.push_back(s);
    }
};

TEST(PlatformRoofEdges, TheCutDepthIsInSixteenthsBelowTheTopAndClamped)
{
    UnitSystemGuard units(false);
    RoofEdge r;
    r.segment(0, 200, 96.0 - 1.25);
    const WallHeightSegment& s = platEd::of(r.edge())->heightSegments[0];
    EXPECT_EQ(roofCutDepth(r.edge(), s, 2, 0.0), 28);
    r.planes[0]->setElevation(100.0);
    EXPECT_EQ(roofCutDepth(r.edge(), s, 0, 3.0), 0);
    r.planes[0]->setElevation(96.0 - 3000.0);
    ReportWatch watch(true);
    EXPECT_EQ(roofCutDepth(r.edge(), s, 1, 3.0), 32767);
    EXPECT_EQ(watch.count("314004325"), 1);
    // No plane: no depth.
    const WallHeightSegment bare(WallHeightSegment::kRoofHeight, 0.0, 0.0);
    EXPECT_EQ(roofCutDepth(r.edge(), bare, 2, 0.0), 0);
}

TEST(PlatformRoofEdges, EdgesSplitWhereTheDepthStepsByAnInch)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        double junction;
        double secondHeight;
        int splits;
    } cases[] = {
        // First depth (1.25 + 0.5) x 16 = 28.
        {"one flat segment", 200.0, 0.0, 0},
        {"20 sixteenths", 100.0, 96.0 - 0.0, 1},  // 8
        {"10 sixteenths", 100.0, 96.0 - 0.625, 0}, // 18
        {"near the corner", 3.0, 96.0 - 0.0, 0},
    };
    for (const Case& c : cases) {
        RoofEdge r;
        r.segment(0, c.junction, 96.0 - 1.25);
        if (c.junction < 200.0) {
            r.segment(c.junction, 200, c.secondHeight);
        }
        const int32_t before = r.platform->numEdges();
        splitPlatformEdgesAtRoofSteps(*r.platform, r.floors.document);
        EXPECT_EQ(r.platform->numEdges(), before + 2 * c.splits) << c.name;
        if (c.splits == 1) {
            // The edge ends at the junction, a zero-length mark follows, then
            // the rest with the edge's values.
            EXPECT_NEAR(r.platform->getLine(3).getEndPoint(ENDV).x, 100.0, 1e-9);
            const Line& mark = r.platform->getLine(4);
            EXPECT_NEAR(mark.getLength(), 0.0, 1e-12);
            EXPECT_NE(platEd::of(mark)->edgeFlags & platEd::kSplitMark, 0);
            EXPECT_NEAR(r.platform->getLine(5).getEndPoint(ENDV).x, 0.0, 1e-9);
            EXPECT_TRUE(platEd::of(r.platform->getLine(3))->heightSegments.empty());
        }
    }
    // A plane whose segment starts 2 in from the corner, over one along the
    // whole edge: the step lies within 4 in of the end and is dropped.
    RoofEdge r;
    r.segment(0, 200, 96.0 - 1.25);
    r.segment(2, 200, 96.0);
    const int32_t before = r.platform->numEdges();
    splitPlatformEdgesAtRoofSteps(*r.platform, r.floors.document);
    EXPECT_EQ(r.platform->numEdges(), before);
}

TEST(PlatformRoofEdges, TheFlatRunIsTheLargestShareOverAFifth)
{
    UnitSystemGuard units(false);
    RoofEdge r;
    r.segment(0, 30, 90.0);
    r.segment(30, 130, 90.0);
    r.segment(130, 200, 90.0);
    // The last plane slopes across the edge: its baseline runs north.
    r.planes[2]->setFromPoints({{300, -10}, {300, 110}, {-10, 110}, {-10, -10}}, false, true);
    r.planes[2]->setPitch(0.5);
    platEd::of(r.edge())->heightSegments[2].setHeight(1, 60.0);
    int32_t index = -2;
    EXPECT_TRUE(findRoofRunOnEdge(r.edge(), 200.0, index));
    EXPECT_EQ(index, 1);
    platEd::of(r.edge())->heightSegments[1].setPosition(1, 60.0);
    platEd::of(r.edge())->heightSegments[1].setHeight(1, 40.0);
    r.planes[1]->setFromPoints({{300, -10}, {300, 110}, {-10, 110}, {-10, -10}}, false, true);
    EXPECT_FALSE(findRoofRunOnEdge(r.edge(), 200.0, index));
    EXPECT_EQ(index, 0);
}

// --- Edge rooms ----------------------------------------------------------------------------------------------

// Two rooms of floor 1 side by side (west 0..96, east 96..192) with the
// floor platform of the west room along the middle wall's face.
struct TwoRooms {
    FacedFloors floors{{0, 1}};
    JoinedVertices vertices;
    Wall* middle = nullptr;
    explicit TwoRooms()
    {
        const std::vector<std::pair<Location2, Location2>> walls = {
            {{0, 0}, {96, 0}},     {{96, 0}, {192, 0}},   {{192, 0}, {192, 144}}, {{192, 144}, {96, 144}},
            {{96, 144}, {0, 144}}, {{0, 144}, {0, 0}}};
        for (const auto& [a, b] : walls) {
            drawJoinedWall(floors.floor(1), vertices, a, b, false);
        }
        middle = drawJoinedWall(floors.floor(1), vertices, {96, 0}, {96, 144}, true);
    }
    int32_t roomAt(const Location2& p)
    {
        SparsePtrArray<room*>& rooms = floors.floor(1).getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* r = rooms.getAt(i);
            if (r != nullptr && r->getRoomType() != RoomType::kExterior && r->getSignedArea() > 0 && r->contains(p)) {
                return r->getSequence();
            }
        }
        return -1;
    }
    platForm* floorPlatform(double eastEdge, int32_t segmentKind = WallHeightSegment::kBase)
    {
        platForm* p = floors.add(1, facedPlatform(box(3, 3, eastEdge, 141), platForm::kFloor, 0.0));
        WallHeightSegment base(segmentKind, 0.0, 0.0);
        base.setPosition(1, 144.0);
        base.setSourceObject(p);
        middle->getHeightSegments().push_back(base);
        return p;
    }
};

TEST(PlatformEdgeRooms, AnEdgeOnTheWallFaceLearnsTheRoomBeyondIt)
{
    UnitSystemGuard units(false);
    struct Case {
        double eastEdge;
        bool linked;
    } cases[] = {{93.0, true}, {92.85, false}};
    for (const Case& c : cases) {
        TwoRooms t;
        const int32_t east = t.roomAt({150, 70});
        ASSERT_GE(east, 0);
        ASSERT_NE(t.roomAt({50, 70}), east);
        platForm* p = t.floorPlatform(c.eastEdge);
        // The east edge runs down x = eastEdge; an edge inserted after it
        // continues its link.
        platEd::of(p->getLine(3))->edgeFlags = platEd::kInserted;
        p->linkEdgeRooms(t.floors.document, 2);
        EXPECT_EQ(platEd::of(p->getLine(2))->edgeLink, c.linked ? east : -1) << c.eastEdge;
        EXPECT_EQ(platEd::of(p->getLine(3))->edgeLink, c.linked ? east : -1) << c.eastEdge;
        EXPECT_EQ(platEd::of(p->getLine(0))->edgeLink, -1);
    }
    // The wall's top from the platform does not link a floor's edge.
    TwoRooms t;
    platForm* p = t.floorPlatform(93.0, WallHeightSegment::kTop);
    p->linkEdgeRooms(t.floors.document, 2);
    EXPECT_EQ(platEd::of(p->getLine(2))->edgeLink, -1);
}

TEST(PlatformEdgeRooms, WallsOfASpecialKindLinkNoRoomSaveAFloorsRailing)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        void (*make)(Wall&);
        bool linked;
    } cases[] = {
        {"a plain wall", [](Wall&) {}, true},
        {"an invisible wall", [](Wall& w) { w.setInvisible(true); }, false},
        {"a beam", [](Wall& w) { w.setBeam(true); }, false},
        {"a railing", [](Wall& w) { w.setRailing(true); }, false},
        {"a wall under a roof plane", [](Wall& w) { w.setRoofBottom(true); }, false},
        {"a railing that bounds a floor",
         [](Wall& w) {
             w.setRailing(true);
             w.setWallFlags(w.getWallFlags() | 0x4);
         },
         true},
    };
    for (const Case& c : cases) {
        TwoRooms t;
        const int32_t east = t.roomAt({150, 70});
        platForm* p = t.floorPlatform(93.0);
        c.make(*t.middle);
        p->linkEdgeRooms(t.floors.document, 2);
        EXPECT_EQ(platEd::of(p->getLine(2))->edgeLink, c.linked ? east : -1) << c.name;
    }
}

TEST(PlatformEdgeRooms, FlaggedEdgesBeforeTheFirstLinkTakeTheNextAndOddCasesAreReported)
{
    UnitSystemGuard units(false);
    TwoRooms t;
    const int32_t east = t.roomAt({150, 70});
    platForm* p = t.floorPlatform(93.0);
    for (int32_t i : {0, 1}) {
        platEd::of(p->getLine(i))->edgeFlags = platEd::kInserted;
    }
    p->linkEdgeRooms(t.floors.document, 2);
    EXPECT_EQ(platEd::of(p->getLine(0))->edgeLink, east);
    EXPECT_EQ(platEd::of(p->getLine(1))->edgeLink, east);
    // A ceiling of the room below on floor 1 fits no mode.
    platForm* ceiling = t.floors.add(1, facedPlatform(box(3, 3, 93, 141), platForm::kCeilingBelow, 100.0));
    ReportWatch watch(true);
    ceiling->linkEdgeRooms(t.floors.document, 1);
    EXPECT_EQ(watch.count("314003411"), 4);
}

// --- Wall lines in plan --------------------------------------------------------------------------------------

TEST(PlatformWallLines, TheFloorDrawsItsTopCeilingsAndTheFloorAboveOnLayerTwelve)
{
    UnitSystemGuard units(false);
    draw_test::BackgroundColorGuard background(draw_test::kWhite);
    FacedFloors floors({0, 1, 2});
    // Each platform marks one edge as lying on a wall line.
    auto marked = [&floors](int floor, std::vector<Location2> corners, int32_t kind, uint32_t flags) {
        platForm* p = floors.add(floor, facedPlatform(corners, kind, 0.0));
        p->setPlatFlags(flags);
        platEd::of(p->getLine(1))->edgeFlags = platEd::kOnWallLine;
        return p;
    };
    // Floor 1's own top ceiling: its top edge at y = 20 from x 10 to 60.
    marked(1, box(10, 5, 60, 20), platForm::kTopCeiling, platForm::kRimOnMovedEdges);
    // Floor 2's floor: its top edge at y = 50 from x 100 to 150.
    marked(2, box(100, 35, 150, 50), platForm::kFloor, platForm::kRimOnMovedEdges);
    // Left out: a floor platform of floor 1, floor 2's top ceiling, one
    // without the rim flag and two without faces (for either reason).
    marked(1, box(10, 70, 60, 80), platForm::kFloor, platForm::kRimOnMovedEdges);
    marked(2, box(100, 70, 150, 80), platForm::kTopCeiling, platForm::kRimOnMovedEdges);
    marked(2, box(160, 35, 190, 50), platForm::kFloor, 0);
    marked(2, box(160, 70, 190, 80), platForm::kFloor, platForm::kRimOnMovedEdges | platForm::kNoFaces);
    marked(2, box(200, 90, 230, 110), platForm::kFloor, platForm::kRimOnMovedEdges | platForm::kNoFacesShared);

    for (bool shown : {true, false}) {
        draw_test::Scene scene(240, 160);
        scene.context.setLayerDisplayed(LayerID(-12), shown);
        drawPlatformWallLines(scene.context, floors.document, 1);
        const auto pixels = scene.target.painted();
        if (!shown) {
            EXPECT_TRUE(pixels.empty());
            continue;
        }
        ASSERT_FALSE(pixels.empty());
        // The two wall-line edges are the only ones: every painted pixel
        // lies on one of two short horizontal runs, one at each platform.
        std::set<int32_t> rows;
        int32_t leftRun = 0;
        int32_t rightRun = 0;
        for (const auto& [x, y] : pixels) {
            rows.insert(y);
            (x < 80 ? leftRun : rightRun) += 1;
        }
        EXPECT_EQ(rows.size(), 2u);
        EXPECT_GE(leftRun, 45);
        EXPECT_GE(rightRun, 45);
        EXPECT_LE(leftRun + rightRun, 104);
    }
}

} // namespace
