// The click stair: a click on a room's low side places a straight flight
// up to the higher level beyond the wall there, or from the room up to the
// floor above.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "platform/JoinedWalls.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

constexpr int kNoLevelFound = 272017020;

// A 20 x 24 ft floor split at x = 120 into a low room (west) and a room
// whose floor stands `raised` higher (east); the dividing wall holds a door
// 36 wide centred at y = 96 unless it is invisible. Floor 2 when asked.
struct TwoLevels {
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Wall* divider = nullptr;
    door* doorway = nullptr;
    JoinedVertices vertices;

    TwoLevels(double raised, bool invisibleDivider, bool withFloorAbove, bool platforms = true)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        floor->setFloorNumber(1);
        floor->getRoomPar().setCeilingHeight(96 * 16);
        if (withFloorAbove) {
            document.setFloorPlan(2, std::make_unique<plan>(&document));
            document.getFloorPlan(2)->setFloorNumber(2);
            document.getFloorPlan(2)->getRoomPar().setFloorElevation(108 * 16);
        }
        const std::vector<Location2> corners = {{0, 0}, {240, 0}, {240, 288}, {0, 288}};
        for (size_t i = 0; i < corners.size(); ++i) {
            drawJoinedWall(*floor, vertices, corners[i], corners[(i + 1) % corners.size()], i + 1 == corners.size());
        }
        vertices.clear();
        divider = drawJoinedWall(*floor, vertices, Location2(120, 0), Location2(120, 288), true);
        if (divider != nullptr && invisibleDivider) {
            divider->setInvisible(true);
        } else if (divider != nullptr) {
            doorway = new door(&document, 96.0, 36.0, 0, divider, 335, nullptr, true);
            doorway->setWidth(36.0);
            doorway->moveAlongWall(96.0);
            divider->addOpening(doorway, Wall::kAddQuiet, true);
        }
        document.updateFloorElevations();
        if (raised != 0.0) {
            if (room* east = room::findAt(*floor, Location2(180, 96))) {
                east->setFloorAndCeiling(raised, raised + 96.0);
            }
        }
        if (platforms) {
            // Building the platforms makes the attic floor above.
            document.makeAllPlats();
        }
    }
    int sections() const
    {
        int n = 0;
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            n += dynamic_cast<const stairSection*>(objects.getAt(i)) != nullptr ? 1 : 0;
        }
        return n;
    }
};

// The two ways through the divider: its door, and the divider made
// invisible; each clicked level with it.
struct DividerCase {
    const char* what;
    bool invisible;
    double clickY;
};
constexpr DividerCase kDividerCases[] = {{"door", false, 96.0}, {"invisible wall", true, 60.0}};

} // namespace

TEST(ClickStair, AClickOnTheLowSideClimbsToTheLevelBeyondTheDoorAndOpensTheDoorToTheBand)
{
    for (const DividerCase c : kDividerCases) {
        SCOPED_TRACE(c.what);
        TwoLevels scene(21.0, c.invisible, false);
        ASSERT_NE(scene.divider, nullptr);
        const room* east = room::findAt(*scene.floor, Location2(180, 96));
        ASSERT_NE(east, nullptr);
        ASSERT_NEAR(east->getFloorHeight(), 21.0, 1e-9);

        stairSection::DoorWall found;
        ASSERT_TRUE(stairSection::findDoorWall(*scene.floor, Location2(80, c.clickY), 0.0, found));
        EXPECT_EQ(found.wall, scene.divider);
        EXPECT_EQ(found.doorway, scene.doorway);
        EXPECT_NEAR(found.towards.dx, 1.0, 1e-9);

        stairSection* stair = stairSection::createClickStair(*scene.floor, Location2(80, c.clickY));
        ASSERT_NE(stair, nullptr);
        EXPECT_GE(scene.floor->getPicture().getObjectList().indexOf(stair), 0) << "the stair is in the plan";
        ASSERT_EQ(stair->numEdges(), 1);
        const Location2 bottom = stair->getEndPoint(0);
        const Location2 top = stair->getEndPoint(1);
        // Up eastward, the top at the divider's west face, level with the
        // click.
        const double westFace = 120.0 - scene.divider->getThickness() / 2.0;
        EXPECT_NEAR(top.x, westFace, 1e-6);
        EXPECT_NEAR(top.y, c.clickY, 1e-6);
        EXPECT_NEAR(bottom.y, c.clickY, 1e-6);
        EXPECT_LT(bottom.x, top.x);
        EXPECT_EQ(stair->fields().direction, 0);
        EXPECT_NEAR(stair->getWidth(), 39.0, 1e-9);
        // It climbs from the low floor to the raised one.
        EXPECT_NEAR(stair->getBottomElevation() / 16.0, 0.0, 1e-9);
        EXPECT_NEAR(stair->fields().heightToReach, 21.0, 1e-6);
        EXPECT_GT(stair->fields().numTreads, 1);
        EXPECT_FALSE(stair->hasOptionBit(stairSection::kFlagRailing0));
        EXPECT_FALSE(stair->hasOptionBit(stairSection::kFlagRailing0 + 1));
        EXPECT_FALSE(stair->hasOptionBit(stairSection::kFlagWinders));
        if (scene.doorway != nullptr) {
            // The door at the top is the doorway, widened from 36 to the
            // band (less the handrail unless the rails run on), centred on
            // it.
            EXPECT_NEAR(scene.doorway->getPositionAlong(), c.clickY, 1e-6);
            EXPECT_GE(scene.doorway->getWidth(), 39.0 - stair->getHandrailWidth() - 1e-6);
            EXPECT_LE(scene.doorway->getWidth(), 39.0 + 1e-6);
        }
        EXPECT_EQ(scene.sections(), 1);
        // A second click by the first stair places none.
        EXPECT_EQ(stairSection::createClickStair(*scene.floor, Location2(80, c.clickY)), nullptr);
        EXPECT_EQ(scene.sections(), 1);
        // By the west wall, mid-way along it: a flight up to the floor
        // above fits neither east across the room nor along the wall either
        // way, and none is made.
        EXPECT_EQ(stairSection::createClickStair(*scene.floor, Location2(20, 150)), nullptr);
        EXPECT_EQ(scene.sections(), 1);
    }
}

TEST(ClickStair, WithoutAHigherLevelBesideTheRoomTheStairClimbsToTheFloorAboveOrIsRefused)
{
    {
        SCOPED_TRACE("a level 5 in higher, no floor above");
        // Too low a step beyond the door, a wall beside it without a door:
        // no level on this floor; with no floor above nothing is made.
        TwoLevels scene(5.0, false, false, false);
        ASSERT_EQ(scene.document.getFloorPlan(2), nullptr);
        stairSection::DoorWall found;
        EXPECT_FALSE(stairSection::findDoorWall(*scene.floor, Location2(80, 96), 0.0, found));
        testing_support::ReportWatch watch;
        EXPECT_EQ(stairSection::createClickStair(*scene.floor, Location2(80, 96)), nullptr);
        EXPECT_EQ(watch.countCode(kNoLevelFound), 1);
        EXPECT_EQ(scene.sections(), 0);
    }
    {
        SCOPED_TRACE("wall without a door");
        TwoLevels scene(21.0, false, false);
        stairSection::DoorWall found;
        EXPECT_FALSE(stairSection::findDoorWall(*scene.floor, Location2(80, 30), 0.0, found));
    }
    {
        SCOPED_TRACE("floor above");
        TwoLevels scene(0.0, false, true);
        testing_support::ReportWatch watch;
        // 20 in off the south wall's face: the flight starts at that face
        // and climbs northward to the floor above.
        const double southFace = 0.0 + 3.0;
        stairSection* stair = stairSection::createClickStair(*scene.floor, Location2(60, 40));
        ASSERT_NE(stair, nullptr);
        EXPECT_EQ(watch.countCode(kNoLevelFound), 0);
        const Location2 bottom = stair->getEndPoint(0);
        const Location2 top = stair->getEndPoint(1);
        EXPECT_GT(top.y, bottom.y);
        EXPECT_NEAR(top.x, bottom.x, 1e-6);
        EXPECT_NEAR(bottom.y, southFace, 1.0);
        EXPECT_NEAR(stair->getBottomElevation() / 16.0, 0.0, 1e-9);
        // Past the room's ceiling, to the floor above's surface (the floor
        // at 108, less its covering).
        EXPECT_GT(stair->fields().heightToReach, 96.0 + 6.0) << "up to the floor above";
        EXPECT_LE(stair->fields().heightToReach, 108.0 + 1e-6) << "up to the floor above";
        EXPECT_EQ(scene.sections(), 1);
        // By the west wall, mid-way along it: a flight up to the floor
        // above fits neither east across the room nor along the wall either
        // way, and none is made.
        EXPECT_EQ(stairSection::createClickStair(*scene.floor, Location2(20, 150)), nullptr);
        EXPECT_EQ(scene.sections(), 1);
    }
}

TEST(ClickStair, AClickOutsideTheHouseFindsNoRoomAndPlacesNothing)
{
    // Outside the west, south and east walls, within reach of them, with a
    // floor above and with a higher level inside: no room is clicked.
    struct Case {
        const char* what;
        double raised;
        bool floorAbove;
        Location2 click;
    };
    for (const Case c : {Case{"west of the house, floor above", 0.0, true, Location2(-30, 96)},
                         Case{"south of the house, floor above", 0.0, true, Location2(60, -40)},
                         Case{"east of the raised room", 21.0, false, Location2(270, 96)},
                         Case{"west of the low room", 21.0, false, Location2(-20, 96)},
                         Case{"far west of the house, floor above", 0.0, true, Location2(-100, 96)},
                         Case{"far south of the house, floor above", 0.0, true, Location2(60, -100)}}) {
        SCOPED_TRACE(c.what);
        TwoLevels scene(c.raised, false, c.floorAbove);
        const room* outside = room::findAt(*scene.floor, c.click);
        EXPECT_TRUE(outside == nullptr || outside->getRoomType() == RoomType::kExterior)
            << "the plan's outside, if anything, is found there";
        testing_support::ReportWatch watch;
        EXPECT_EQ(stairSection::createClickStair(*scene.floor, c.click), nullptr);
        EXPECT_EQ(scene.sections(), 0);
        EXPECT_EQ(watch.countCode(kNoLevelFound), 0) << "no level is sought for no room";
        // Inside, the same plan still takes a stair.
        if (c.floorAbove) {
            EXPECT_NE(stairSection::createClickStair(*scene.floor, Location2(60, 40)), nullptr);
            EXPECT_EQ(scene.sections(), 1);
        }
    }
}

TEST(ClickStair, AClickOnTheHighSideGoesDownToTheLevelBeyondTheDoor)
{
    for (const DividerCase c : kDividerCases) {
        SCOPED_TRACE(c.what);
        TwoLevels scene(21.0, c.invisible, false);
        ASSERT_NE(scene.divider, nullptr);
        const Location2 click(160, c.clickY);
        stairSection::DoorWall found;
        EXPECT_FALSE(stairSection::findDoorWall(*scene.floor, click, 21.0, found)) << "no higher level beside";
        ASSERT_TRUE(stairSection::findDoorWallDown(*scene.floor, click, 21.0, found));
        EXPECT_EQ(found.wall, scene.divider);
        EXPECT_NEAR(found.beyondLevel, 0.0, 1e-9);
        EXPECT_NEAR(found.towards.dx, -1.0, 1e-9);

        testing_support::ReportWatch watch;
        stairSection* stair = stairSection::createClickStair(*scene.floor, click);
        ASSERT_NE(stair, nullptr);
        EXPECT_EQ(watch.countCode(kNoLevelFound), 0);
        ASSERT_EQ(stair->numEdges(), 1);
        const Location2 bottom = stair->getEndPoint(0);
        const Location2 top = stair->getEndPoint(1);
        // It stands in the low west room, its top at the divider's west
        // face level with the click, and goes down from the raised floor.
        const double westFace = 120.0 - scene.divider->getThickness() / 2.0;
        EXPECT_NEAR(top.x, westFace, 1e-6);
        EXPECT_NEAR(top.y, c.clickY, 1e-6);
        EXPECT_NEAR(bottom.y, c.clickY, 1e-6);
        EXPECT_LT(bottom.x, top.x);
        EXPECT_GT(bottom.x, 0.0);
        EXPECT_EQ(stair->fields().direction, 1);
        EXPECT_NEAR(stair->getWidth(), 39.0, 1e-9);
        EXPECT_NEAR(stair->getBottomElevation() / 16.0, 0.0, 1e-6);
        // The whole drop from the raised floor to the low one, shared out
        // over its risers.
        EXPECT_NEAR(stair->fields().heightToReach, 21.0, 1e-6);
        EXPECT_NEAR(stair->fields().staircaseRise, 21.0, 1e-6);
        EXPECT_NEAR(stair->fields().riserHeight * stair->fields().staircaseRisers, 21.0, 1e-6);
        EXPECT_GT(stair->fields().numTreads, 1);
        EXPECT_FALSE(stair->hasOptionBit(stairSection::kFlagRailing0));
        EXPECT_FALSE(stair->hasOptionBit(stairSection::kFlagRailing0 + 1));
        if (scene.doorway != nullptr) {
            EXPECT_NEAR(scene.doorway->getPositionAlong(), c.clickY, 1e-6);
            EXPECT_GE(scene.doorway->getWidth(), 39.0 - stair->getHandrailWidth() - 1e-6);
        }
        EXPECT_EQ(scene.sections(), 1);
        // A second click at the same door, on either side, places none.
        EXPECT_EQ(stairSection::createClickStair(*scene.floor, click), nullptr);
        EXPECT_EQ(stairSection::createClickStair(*scene.floor, Location2(80, c.clickY)), nullptr);
        EXPECT_EQ(scene.sections(), 1);
    }
    {
        SCOPED_TRACE("a level only 5 in lower");
        TwoLevels scene(5.0, true, false);
        stairSection::DoorWall found;
        EXPECT_FALSE(stairSection::findDoorWallDown(*scene.floor, Location2(160, 60), 5.0, found));
    }
}

TEST(ClickStair, AFlightUpToTheFloorAboveTooLongForTheRoomTurnsToRunAlongTheWall)
{
    // The east room is 114 wide between the divider and the east wall: a
    // flight to the floor above (17 risers, 187 long) square to the east
    // wall would leave it, along the wall it fits going south.
    struct Case {
        const char* what;
        double doorAt;       // a door in the east wall at this y, 0 for none
        bool made;
    };
    for (const Case c : {Case{"plain wall", 0.0, true}, Case{"a door in the way", 150.0, false},
                         Case{"a door north of the click", 270.0, true}}) {
        SCOPED_TRACE(c.what);
        TwoLevels scene(0.0, false, true);
        Wall* east = nullptr;
        SparsePtrArray<Wall*>& walls = scene.floor->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            Wall* wall = walls.getAt(i);
            if (wall != nullptr && std::fabs(wall->getEndPoint(0).x - 240.0) < 1e-6 &&
                std::fabs(wall->getEndPoint(1).x - 240.0) < 1e-6) {
                east = wall;
            }
        }
        ASSERT_NE(east, nullptr);
        if (c.doorAt != 0.0) {
            auto* held = new door(&scene.document, 96.0, 30.0, 0, east, 335, nullptr, true);
            held->setWidth(30.0);
            held->moveAlongWall(east->getDistanceAlong(Location2(240, c.doorAt)));
            east->addOpening(held, Wall::kAddQuiet, true);
        }
        stairSection* stair = stairSection::createClickStair(*scene.floor, Location2(210, 240));
        if (!c.made) {
            EXPECT_EQ(stair, nullptr);
            EXPECT_EQ(scene.sections(), 0);
            continue;
        }
        ASSERT_NE(stair, nullptr);
        ASSERT_EQ(stair->numEdges(), 1);
        const Location2 bottom = stair->getEndPoint(0);
        const Location2 top = stair->getEndPoint(1);
        // Its side on the east wall's inner face, from level with the click
        // southward, climbing the whole storey.
        const double eastFace = 240.0 - east->getThickness() / 2.0;
        EXPECT_NEAR(stair->getWidth(), 39.0, 1e-9);
        EXPECT_NEAR(bottom.x, eastFace - 19.5, 1e-6);
        EXPECT_NEAR(top.x, bottom.x, 1e-6);
        EXPECT_NEAR(bottom.y, 240.0, 1e-6);
        EXPECT_LT(top.y, bottom.y);
        EXPECT_GT(top.y, 3.0 + 1e-6) << "the top stays off the south wall";
        EXPECT_NEAR(bottom.y - top.y, stair->fields().numTreads * 11.0, 11.0 + 1e-6);
        EXPECT_GT(stair->fields().heightToReach, 96.0 + 6.0) << "up to the floor above";
        EXPECT_EQ(stair->fields().direction, 0);
        EXPECT_EQ(scene.sections(), 1);
    }
}

TEST(ClickStair, AClickInARoomOpenBelowGoesDownToTheFloorBelowOrIsReportedWithoutOne)
{
    {
        SCOPED_TRACE("floor below");
        // Two storeys of the same 20 x 24 ft outline; upstairs a wall at
        // x = 200 closes off a room open below to its west.
        UnitSystemGuard units{false};
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        JoinedVertices vertices;
        const std::vector<Location2> corners = {{0, 0}, {240, 0}, {240, 288}, {0, 288}};
        for (int16_t number : {int16_t(1), int16_t(2)}) {
            document.setFloorPlan(number, std::make_unique<plan>(&document));
            plan* storey = document.getFloorPlan(number);
            storey->setFloorNumber(number);
            storey->getRoomPar().setCeilingHeight(96 * 16);
            vertices.clear();
            for (size_t i = 0; i < corners.size(); ++i) {
                drawJoinedWall(*storey, vertices, corners[i], corners[(i + 1) % corners.size()],
                               i + 1 == corners.size());
            }
        }
        plan* upstairs = document.getFloorPlan(2);
        vertices.clear();
        Wall* divider = drawJoinedWall(*upstairs, vertices, Location2(200, 0), Location2(200, 288), true);
        ASSERT_NE(divider, nullptr);
        document.updateFloorElevations();
        room* open = room::findAt(*upstairs, Location2(100, 150));
        ASSERT_NE(open, nullptr);
        open->setRoomType(int16_t(RoomType::kOpenBelow));
        document.makeAllPlats();
        const double drop = upstairs->getFloorElevation() - document.getFloorPlan(1)->getFloorElevation();
        ASSERT_GT(drop, 96.0);

        testing_support::ReportWatch watch;
        stairSection* stair = stairSection::createClickStair(*upstairs, Location2(180, 150));
        ASSERT_NE(stair, nullptr);
        EXPECT_EQ(watch.countCode(kNoLevelFound), 0);
        EXPECT_GE(upstairs->getPicture().getObjectList().indexOf(stair), 0) << "the stair is upstairs";
        ASSERT_EQ(stair->numEdges(), 1);
        const Location2 bottom = stair->getEndPoint(0);
        const Location2 top = stair->getEndPoint(1);
        // Its top at the dividing wall's west face, level with the click,
        // running west into the open room, going down a whole storey.
        EXPECT_NEAR(top.x, 200.0 - divider->getThickness() / 2.0, 1e-6);
        EXPECT_NEAR(top.y, 150.0, 1e-6);
        EXPECT_NEAR(bottom.y, 150.0, 1e-6);
        EXPECT_LT(bottom.x, top.x);
        EXPECT_GT(bottom.x, 3.0);
        EXPECT_EQ(stair->fields().direction, 1);
        EXPECT_NEAR(stair->fields().heightToReach, drop, 2.0) << "down to the floor below";
        EXPECT_GT(stair->fields().numTreads, 10);
    }
    {
        SCOPED_TRACE("no floor below");
        TwoLevels scene(0.0, false, true);
        room* west = room::findAt(*scene.floor, Location2(60, 150));
        ASSERT_NE(west, nullptr);
        west->setRoomType(int16_t(RoomType::kOpenBelow));
        testing_support::ReportWatch watch;
        EXPECT_EQ(stairSection::createClickStair(*scene.floor, Location2(60, 40)), nullptr);
        EXPECT_EQ(watch.countCode(kNoLevelFound), 1);
        EXPECT_EQ(scene.sections(), 0);
    }
}
