// The areas of a wall's sides from their elevation profiles: level, sloped
// and stepping tops, places along the side, height groups, the openings a
// railing leaves out, the sides of a curved wall measured round their own
// arcs and the report of an overfull profile.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CurvedTurns.h"
#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/platOpen.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

struct SideAreaFloor : ::testing::Test {
    SideAreaFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, floor, 8);
        wall->setDocument(document);
    }
    // A segment of a kind over [from, to] of the wall, from one height to
    // another.
    void addSegment(int32_t kind, double from, double to, double startHeight, double endHeight)
    {
        WallHeightSegment segment(kind, startHeight, endHeight);
        segment.setPosition(0, from);
        segment.setPosition(1, to);
        wall->getHeightSegments().push_back(segment);
    }
    double wholeSide() const { return wall->getSideAreaBetween(0, 0, 0.0, wall->getLength()); }
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};

TEST_F(SideAreaFloor, TheAreaIsTheLengthUnderTheTopAboveTheBottom)
{
    struct Case {
        const char* what;
        std::vector<std::array<double, 4>> tops;
        double area;
    };
    const Case cases[] = {
        {"level at 96", {{0, 120, 96, 96}}, 11520.0},
        {"sloping from 96 to 120", {{0, 120, 96, 120}}, 12960.0},
        {"stepping from 96 to 108 halfway", {{0, 60, 96, 96}, {60, 120, 108, 108}}, 60 * 96.0 + 60 * 108.0},
        // Across a gap wider than a unit the lower of the two heights holds.
        {"a gap between a low and a high top", {{0, 50, 96, 96}, {70, 120, 108, 108}}, 70 * 96.0 + 50 * 108.0},
        {"a gap between a high and a low top", {{0, 50, 108, 108}, {70, 120, 96, 96}}, 50 * 108.0 + 70 * 96.0},
        {"a top that reaches beyond the wall", {{-20, 140, 96, 96}}, 11520.0},
    };
    for (const Case& c : cases) {
        wall->getHeightSegments().clear();
        addSegment(WallHeightSegment::kBase, 0, 120, 0, 0);
        for (const auto& top : c.tops) {
            addSegment(WallHeightSegment::kTop, top[0], top[1], top[2], top[3]);
        }
        EXPECT_NEAR(wholeSide(), c.area, 1e-9) << c.what;
    }
}

TEST_F(SideAreaFloor, WithoutSegmentsTheRoomHeightsOfThePlanStandIn)
{
    const double ceiling = getRoomCeilingLevel(nullptr, floor, 1);
    const double base = getRoomFloorLevel(nullptr, floor, true);
    ASSERT_GT(ceiling - base, 1.0);
    EXPECT_NEAR(wholeSide(), 120.0 * (ceiling - base), 1e-9);
    // A top of its own: the plan's floor is the bottom.
    addSegment(WallHeightSegment::kTop, 0, 120, 96, 96);
    EXPECT_NEAR(wholeSide(), 120.0 * (96.0 - base), 1e-9);
}

TEST_F(SideAreaFloor, PlacesAlongTheSideCutTheStretchInEitherOrder)
{
    addSegment(WallHeightSegment::kBase, 0, 120, 0, 0);
    addSegment(WallHeightSegment::kTop, 0, 120, 96, 120);
    // Between 30 and 90 the top runs from 102 to 114.
    EXPECT_NEAR(wall->getSideAreaBetween(0, 0, 30.0, 90.0), 60.0 * 108.0, 1e-9);
    EXPECT_NEAR(wall->getSideAreaBetween(0, 0, 90.0, 30.0), 60.0 * 108.0, 1e-9);
    // Within a unit of an end the stretch reaches the end.
    EXPECT_NEAR(wall->getSideAreaBetween(0, 0, 0.5, 119.5), 12960.0, 1e-9);
}

TEST_F(SideAreaFloor, LevelStretchesGoIntoHeightGroupsAndSlopedOnesIntoTheRemainder)
{
    addSegment(WallHeightSegment::kBase, 0, 120, 0, 0);
    addSegment(WallHeightSegment::kTop, 0, 60, 96, 96);
    addSegment(WallHeightSegment::kTop, 60, 120, 108, 108);
    Wall::HeightGroup groups[Wall::kHeightGroupCount];
    double remainder = -1.0;
    const double total = wall->getSideArea(groups, remainder, 0, 0, nullptr);
    EXPECT_NEAR(total, 60 * 96.0 + 60 * 108.0, 1e-9);
    EXPECT_EQ(remainder, 0.0) << "nothing is left over";
    EXPECT_EQ(groups[0].length, 60 * 16);
    EXPECT_DOUBLE_EQ(groups[0].height, 96.0);
    EXPECT_EQ(groups[1].length, 60 * 16);
    EXPECT_DOUBLE_EQ(groups[1].height, 108.0);
    EXPECT_EQ(groups[2].length, 0);

    // A sloped top goes to no group: all of it is remainder.
    wall->getHeightSegments().clear();
    addSegment(WallHeightSegment::kBase, 0, 120, 0, 0);
    addSegment(WallHeightSegment::kTop, 0, 120, 96, 120);
    const double sloped = wall->getSideArea(groups, remainder, 0, 0, nullptr);
    EXPECT_NEAR(sloped, 12960.0, 1e-9);
    EXPECT_NEAR(remainder, 12960.0, 1e-9);
    EXPECT_EQ(groups[0].length, 0);

    // A window [30, 90] counts 60 of the length.
    wall->getHeightSegments().clear();
    addSegment(WallHeightSegment::kBase, 0, 120, 0, 0);
    addSegment(WallHeightSegment::kTop, 0, 120, 96, 96);
    const double window[2] = {30.0, 90.0};
    EXPECT_NEAR(wall->getSideArea(groups, remainder, 0, 0, window), 60 * 96.0, 1e-9);
    EXPECT_EQ(groups[0].length, 60 * 16);
    EXPECT_EQ(remainder, 0.0);
    // Without groups every span is remainder.
    EXPECT_NEAR(wall->getSideArea(nullptr, remainder, 0, 0, window), 60 * 96.0, 1e-9);
    EXPECT_NEAR(remainder, 60 * 96.0, 1e-9);
}

TEST_F(SideAreaFloor, ARailingLeavesOutItsPlainPlatformOpenings)
{
    addSegment(WallHeightSegment::kBase, 0, 120, 0, 0);
    addSegment(WallHeightSegment::kTop, 0, 120, 36, 36);
    auto* gap = new platOpen(&document);
    gap->setPositionAlong(60.0);
    gap->setWidth(36.0);
    // 36 units high, in sixteenths.
    gap->setBottomHeight(0);
    gap->setTopHeight(36 * 16);
    wall->addOpening(gap, Wall::kAddQuiet, false);
    EXPECT_NEAR(wall->getOpeningsArea(true), 36.0 * 36.0, 1e-9);
    EXPECT_NEAR(wholeSide(), 120.0 * 36.0, 1e-9) << "a plain wall keeps its openings' area";
    wall->setRailing(true);
    EXPECT_NEAR(wholeSide(), 120.0 * 36.0 - 36.0 * 36.0, 1e-9);
    // A platform opening with one of its flags set is no plain gap.
    gap->setFlagByte(2, 1);
    EXPECT_EQ(wall->getOpeningsArea(true), 0.0);
    EXPECT_NEAR(wall->getOpeningsArea(false), 36.0 * 36.0, 1e-9);
    EXPECT_NEAR(wholeSide(), 120.0 * 36.0, 1e-9);
}

// A mulled unit of a door 30 by 80 and a window 36 by 36 beside it, 2 in
// apart, takes the wall its two holes and the mullion between them cut
// (over the window's 36 in), not the box round the unit; set to cut one
// hole it takes that box.
TEST_F(SideAreaFloor, AMulledUnitTakesTheAreaOfItsHolesAndMullionsFromTheWall)
{
    auto* unit = new mullOpening(&document);
    auto leaf = std::make_unique<door>(&document);
    leaf->setPositionAlong(30.0);
    leaf->setWidth(30.0);
    leaf->setBottomHeight(0);
    leaf->setTopHeight(80 * 16);
    unit->addPart(std::move(leaf));
    auto pane = std::make_unique<nwindow>(&document);
    pane->setPositionAlong(65.0);
    pane->setWidth(36.0);
    pane->setBottomHeight(36 * 16);
    pane->setTopHeight(72 * 16);
    unit->addPart(std::move(pane));
    unit->setPositionAlong(49.0);
    unit->setWidth(68.0);
    unit->updateEdges();
    wall->addOpening(unit, Wall::kAddQuiet, false);
    EXPECT_NEAR(wall->getOpeningsArea(false), 30.0 * 80.0 + 36.0 * 36.0 + 2.0 * 36.0, 1e-9);
    EXPECT_EQ(wall->getOpeningsArea(true), 0.0) << "a unit is no platform opening";
    unit->setStateFlags(mullOpening::kOneHoleFlag, true);
    EXPECT_NEAR(wall->getOpeningsArea(false), 68.0 * 80.0, 1e-9);
}

// A quarter and a half turn of 10 ft radius, 6 in thick: each side runs
// round its own arc, 3 in inside or outside the wall line, and stands the
// room's height; places along the wall (as stretches and windows are given)
// fall on the side arc at the same turn.
TEST_F(SideAreaFloor, ACurvedWallsSidesAreMeasuredRoundTheirOwnArcs)
{
    const double height = getRoomCeilingLevel(nullptr, floor, 1) - getRoomFloorLevel(nullptr, floor, true);
    ASSERT_GT(height, 1.0);
    for (const CurvedTurn& c : kCurvedTurns) {
        wall->setReferenceLine(c.line(120.0));
        ASSERT_TRUE(wall->isCurved()) << c.what;
        ASSERT_NEAR(wall->getLength(), 120.0 * c.turn, 1e-6) << c.what;
        const double length = wall->getLength();
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            // Offsets grow to the right of the wall line: outward on a turn
            // to the left, inward on a turn to the right.
            const double radius = (side == 1) != c.clockwise ? 123.0 : 117.0;
            const double arc = radius * c.turn;
            double remainder = 0.0;
            EXPECT_NEAR(wall->getSideArea(nullptr, remainder, side, 0, nullptr), arc * height, 1e-6)
                << c.what << ", side " << side;
            EXPECT_NEAR(wall->getSideAreaBetween(side, 0, 0.0, length), arc * height, 1e-6)
                << c.what << ", side " << side;
            // Places along the wall run round its arc: a stretch of the wall
            // line is the same turn of each side's own arc.
            EXPECT_NEAR(wall->getSideAreaBetween(side, 0, 0.0, length / 2.0), arc / 2.0 * height, 1e-6)
                << c.what << ", side " << side;
            EXPECT_NEAR(wall->getSideAreaBetween(side, 0, length / 3.0, length * 3.0 / 4.0),
                        arc * (3.0 / 4.0 - 1.0 / 3.0) * height, 1e-6)
                << c.what << ", side " << side;
            const double window[2] = {length / 3.0, length * 3.0 / 4.0};
            EXPECT_NEAR(wall->getSideArea(nullptr, remainder, side, 0, window), arc * (3.0 / 4.0 - 1.0 / 3.0) * height,
                        1e-6)
                << c.what << ", side " << side;
        }
    }
}

TEST_F(SideAreaFloor, AnOverfullProfileIsReportedAndStillMeasured)
{
    // A wall long enough for 240 tops of two units each (shorter pieces
    // than two units never reach a side's profile), stepping between 96
    // and 97.
    wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 0), Location2(480, 0)), {}, {}, 6.0, floor, 8);
    wall->setDocument(document);
    addSegment(WallHeightSegment::kBase, 0, 480, 0, 0);
    for (int i = 0; i < 240; ++i) {
        const double h = i % 2 == 0 ? 96.0 : 97.0;
        addSegment(WallHeightSegment::kTop, i * 2.0, (i + 1) * 2.0, h, h);
    }
    testing_support::ReportWatch watch;
    const double area = wholeSide();
    EXPECT_EQ(watch.countCode(272000351), 1);
    EXPECT_GT(area, 0.0);
    EXPECT_LE(area, 480.0 * 97.0);

    // Fewer points are not reported.
    wall->getHeightSegments().resize(1 + 100);
    testing_support::ReportWatch quiet;
    wholeSide();
    EXPECT_EQ(quiet.countCode(272000351), 0);
}

} // namespace
