// Rooms across floors: ceilings fitted to the floor above, the question
// before a ceiling is lowered where part of a room has no room above, the
// ceiling surface over a point, and floor and ceiling moves carried to the
// neighbouring floors and stem walls.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "host/SystemMessageBox.h"
#include "platform/PlatformFromRoom.h"
#include "roof/Roof.h"
#include "rooms/RoomCeilings.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;
using testing_support::ReportWatch;

constexpr int kCeilingLoweredQuestion = 272004906;

using rooms_test::TwoFloors;

using CeilingFromAbove = TwoFloors;
using ElevationMoves = TwoFloors;
using CeilingAtAPoint = TwoFloors;

TEST_F(CeilingFromAbove, TheCeilingMeetsTheUnderSideOfTheFloorAbove)
{
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    above->getRoomPar()->setFloorHeight(8 * gStepsPerInch);
    EXPECT_EQ(lower->fitCeilingToFloorAbove(0), 1);
    const int32_t expected = upperBase() + 8 * gStepsPerInch - roomPlatformThickness(*above, *upperPlan, 2) - lowerBase();
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), expected);
    // Fitting again changes nothing.
    EXPECT_EQ(lower->fitCeilingToFloorAbove(0), 0);
}

TEST_F(CeilingFromAbove, OnlyOpenBelowRoomsAboveGiveTheirFloorLevelAndNothingAboveKeepsTheCeiling)
{
    const int32_t own = defaultCeiling() - 10 * gStepsPerInch;
    lower->getRoomPar()->setCeilingHeight(own);
    // No floor above: nothing changes.
    EXPECT_EQ(lower->fitCeilingToFloorAbove(0), 0);
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), own);
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    above->setRoomType(RoomType::kOpenBelow);
    above->getRoomPar()->setFloorHeight(4 * gStepsPerInch);
    EXPECT_EQ(lower->fitCeilingToFloorAbove(0), 1);
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), upperBase() + 4 * gStepsPerInch - lowerBase());
}

// The floor above has walls but no rooms yet: looking there traces the room
// and adds it to that floor.
TEST_F(CeilingFromAbove, LookingAtTheFloorAboveTracesAndAddsItsRoom)
{
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}}, false);
    ASSERT_EQ(upperPlan->getRooms().countObjects(), 0);
    std::vector<room*> found;
    EXPECT_EQ(lower->collectRoomsOnAdjacentFloor(1, found), 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->getFloorPlanPtr(), upperPlan);
    EXPECT_TRUE(upperPlan->getRooms().contains(found.front()));
    EXPECT_GT(found.front()->getSignedArea(), 0.0);
    // The fit finds it there, and the floor above keeps one room for it.
    found.front()->getRoomPar()->setFloorHeight(8 * gStepsPerInch);
    EXPECT_EQ(lower->fitCeilingToFloorAbove(0), 1);
    EXPECT_EQ(lower->findRoomOnAdjacentFloor(1, nullptr, nullptr), found.front());
}

TEST_F(CeilingFromAbove, ACeilingEqualToTheFloorDefaultIsStoredUnset)
{
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    // The floor above starts where the floor default ends plus the floor
    // structure: the fitted ceiling is the default.
    above->getRoomPar()->setFloorHeight(roomPlatformThickness(*above, *upperPlan, 2));
    lower->getRoomPar()->setCeilingHeight(defaultCeiling() + 40);
    EXPECT_EQ(lower->fitCeilingToFloorAbove(0), 1);
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), roomParam::kUnset);
}

TEST_F(CeilingFromAbove, LoweringWherePartHasNoRoomAboveAsksAndTheFirstButtonOrTheFlagKeepsTheCeiling)
{
    // Only the left part of the room has a room above, lower than the
    // ceiling.
    drawAbove({{0, 0}, {50, 0}, {50, 96}, {0, 96}});
    room* above = roomAbove({25, 48});
    ASSERT_NE(above, nullptr);
    above->getRoomPar()->setFloorHeight(-20 * gStepsPerInch);
    const int32_t lowered = upperBase() - 20 * gStepsPerInch - roomPlatformThickness(*above, *upperPlan, 2) - lowerBase();
    ASSERT_LT(lowered, defaultCeiling());
    {
        // The flag keeps the ceiling without asking.
        ReportWatch watch;
        EXPECT_EQ(lower->fitCeilingToFloorAbove(1), 0);
        EXPECT_EQ(watch.countCode(kCeilingLoweredQuestion), 0);
        EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), roomParam::kUnset);
    }
    {
        // Cancel, the first button, keeps it.
        testing_support::HookGuard answerer(host::setMessageBoxAnswerer,
                                            host::MessageBoxAnswerer([](const host::MessageBoxRequest&) {
                                                return host::kIdCancel;
                                            }));
        MessageModeGuard mode(kModeMessageBox);
        EXPECT_EQ(lower->fitCeilingToFloorAbove(0), 0);
        EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), roomParam::kUnset);
    }
    {
        // Asked and answered otherwise: lowered.
        ReportWatch watch;
        EXPECT_EQ(lower->fitCeilingToFloorAbove(0), 1);
        EXPECT_EQ(watch.countCode(kCeilingLoweredQuestion), 1);
        EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), lowered);
    }
}

TEST_F(CeilingFromAbove, TheDocumentRebuildStepFitsEveryRoomWithoutAsking)
{
    drawAbove({{0, 0}, {50, 0}, {50, 96}, {0, 96}});
    room* above = roomAbove({25, 48});
    ASSERT_NE(above, nullptr);
    above->getRoomPar()->setFloorHeight(20 * gStepsPerInch);
    ReportWatch watch;
    fixAllRoomCeilings(document);
    EXPECT_EQ(watch.countCode(kCeilingLoweredQuestion), 0);
    // Higher than the default: raised, no question needed.
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(),
              upperBase() + 20 * gStepsPerInch - roomPlatformThickness(*above, *upperPlan, 2) - lowerBase());
}

TEST_F(ElevationMoves, RaisingACeilingRaisesTheFloorAboveAndTheStemWallOfAFoundationRoom)
{
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    for (Wall* wall : lowerWalls) {
        wall->setFoundationWall(true);
    }
    lower->getRoomPar()->setStemWallHeight(30 * gStepsPerInch);
    const double aboveFloor = above->getFloorElevation();
    const double ceiling = lower->getCeilingElevation();
    lower->moveCeilingElevation(ceiling + 6.0);
    EXPECT_DOUBLE_EQ(lower->getCeilingElevation(), ceiling + 6.0);
    EXPECT_DOUBLE_EQ(above->getFloorElevation(), aboveFloor + 6.0);
    EXPECT_EQ(lower->getRoomPar()->getStemWallHeight(), 36 * gStepsPerInch);
    // The elevation view's top edge does the same.
    lower->offsetEdge(1, 2.0, nullptr);
    EXPECT_DOUBLE_EQ(above->getFloorElevation(), aboveFloor + 8.0);
}

TEST_F(ElevationMoves, ACeilingWithARoomBelowAndNoneAboveMovesOnlyItsRoom)
{
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    const int32_t lowerCeiling = lower->getRoomPar()->getCeilingHeight();
    const int32_t lowerFloor = lower->getRoomPar()->getFloorHeight();
    above->moveCeilingElevation(above->getCeilingElevation() + 6.0);
    EXPECT_EQ(above->getRoomPar()->getCeilingHeight(), upperPlan->getRoomParam()->getCeilingHeight() + 6 * gStepsPerInch);
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), lowerCeiling);
    EXPECT_EQ(lower->getRoomPar()->getFloorHeight(), lowerFloor);
}

TEST_F(ElevationMoves, AFloorMoveCarriesTheCeilingBelowAndTheOwnStemWallOfTheRoomBelow)
{
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    for (Wall* wall : lowerWalls) {
        wall->setFoundationWall(true);
    }
    lower->getRoomPar()->setStemWallHeight(30 * gStepsPerInch);
    // The room above has no stem wall of its own (unset).
    const double ceilingBelow = lower->getCeilingElevation();
    above->moveFloorElevation(above->getFloorElevation() - 3.0);
    EXPECT_DOUBLE_EQ(lower->getCeilingElevation(), ceilingBelow - 3.0);
    EXPECT_EQ(lower->getRoomPar()->getStemWallHeight(), 27 * gStepsPerInch);
    // The bottom edge of the elevation view lowers the floor.
    above->offsetEdge(3, 1.0, nullptr);
    EXPECT_DOUBLE_EQ(lower->getCeilingElevation(), ceilingBelow - 4.0);
}

TEST_F(ElevationMoves, TheExteriorRoomMovesTheFloorsDefaults)
{
    room* outside = roomsOfType(RoomType::kExterior).front();
    const double ceiling = lowerPlan->getCeilingElevation();
    outside->moveCeilingElevation(ceiling + 12.0);
    EXPECT_DOUBLE_EQ(lowerPlan->getCeilingElevation(), ceiling + 12.0);
    EXPECT_EQ(outside->getRoomPar()->getCeilingHeight(), roomParam::kUnset);
}

TEST_F(ElevationMoves, ObjectsInARoomWithoutAFloorOfItsOwnStandOnTheRoomBelow)
{
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    EXPECT_DOUBLE_EQ(above->getStandingElevation(), above->getFloorElevation());
    above->getRoomPar()->setFlags(above->getRoomPar()->getFlags() | roomParam::kFloorFromBelow);
    lower->getRoomPar()->setFloorHeight(2 * gStepsPerInch);
    lower->getRoomPar()->setCeilingHeight(90 * gStepsPerInch);
    // It stands as far below its floor as the room below is high.
    EXPECT_DOUBLE_EQ(above->getStandingElevation(), above->getFloorElevation() - 88.0);
}

TEST_F(CeilingAtAPoint, ARoomGivesItsCeilingAHighSoffitItsUndersideAndAWallCabinetUnderItItsOwn)
{
    lower->getRoomPar()->setCeilingHeight(100 * gStepsPerInch);
    double normal[3] = {9, 9, 9};
    EXPECT_DOUBLE_EQ(getCeilingSurfaceHeightAt({60, 48}, lowerPlan, normal), lower->getCeilingElevation());
    EXPECT_EQ(normal[2], 1.0);
    EXPECT_EQ(normal[0], 0.0);
    struct Unit {
        uint8_t kind;
        int32_t bottomInches;
        double shiftX; // from the probed point
    };
    struct Case {
        std::vector<Unit> units; // in the floor's order
        int32_t expectedInches;   // above the floor; -1: the room's ceiling
    };
    // 5.5 ft is 66 in. A wall cabinet (kind 2) under a high soffit (kind 4)
    // gives its own underside; other kinds, or a wall cabinet not under the
    // point or without a soffit, leave the soffit or the ceiling.
    const Case cases[] = {
        {{{4, 67, 0}}, 67},
        {{{4, 66, 0}}, -1},
        {{{1, 80, 0}}, -1},
        {{{0, 0, 0}, {4, 70, 0}}, 70},
        {{{4, 70, 0}, {2, 54, 0}}, 54},
        {{{2, 54, 0}, {4, 70, 0}}, 54},
        {{{2, 54, 0}}, -1},
        {{{4, 70, 0}, {2, 54, 40}}, 70},
        {{{4, 60, 0}, {2, 54, 0}}, -1},
    };
    const Location2 inside(60, 48);
    for (const Case& c : cases) {
        std::vector<cabinet*> made;
        for (const Unit& u : c.units) {
            auto* unit = new cabinet(Location2(60 + u.shiftX, 60), 24 * gStepsPerInch, 24 * gStepsPerInch,
                                     (u.bottomInches + 30) * gStepsPerInch, u.bottomInches * gStepsPerInch, lowerPlan);
            unit->setKind(u.kind);
            lowerPlan->addCabinet(unit);
            made.push_back(unit);
            double distances[2];
            ASSERT_EQ(unit->boxHolds(inside, distances), u.shiftX == 0) << "a 24-in box from (60, 60) holds (60, 48)";
        }
        const double expected = c.expectedInches >= 0 ? lowerPlan->getFloorElevation() + c.expectedInches
                                                      : lower->getCeilingElevation();
        EXPECT_DOUBLE_EQ(getCeilingSurfaceHeightAt(inside, lowerPlan, nullptr), expected)
            << c.units.size() << " units, first kind " << int(c.units.front().kind);
        for (cabinet* unit : made) {
            lowerPlan->getCabinets().remove(unit);
            delete unit;
        }
    }
    // Without a document there is no ceiling.
    plan alone(nullptr);
    EXPECT_EQ(getCeilingSurfaceHeightAt({60, 48}, &alone, nullptr), 0.0);
}

// A roof plane over the room counts when it comes down below the room's
// ceiling; a room whose ceiling follows the roof (flag bit 1), or a point
// outside every room, takes the plane whatever its height.
TEST_F(CeilingAtAPoint, ARoofPlaneBelowTheCeilingOrARoomThatFollowsTheRoofTakesThePlane)
{
    const double ceiling = lower->getCeilingElevation();
    struct Case {
        double planeAbove; // the flat plane's height over the ceiling
        bool followsRoof;
        Location2 at;
        double expectedAbove;
    };
    const Location2 inRoom(60, 48);
    const Location2 outside(160, 48);
    const Case cases[] = {
        {20.0, false, inRoom, 0.0},     {20.0, true, inRoom, 20.0},   {-10.0, false, inRoom, -10.0},
        {-10.0, true, inRoom, -10.0},   {20.0, false, outside, 20.0},
    };
    for (const Case& c : cases) {
        auto made = std::make_unique<Roof>();
        const Location2 p[] = {{-50, -50}, {250, -50}, {250, 150}, {-50, 150}};
        for (int i = 0; i < 4; ++i) {
            made->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
        }
        made->setClosed(true);
        made->recalculate();
        made->setElevation(ceiling + c.planeAbove);
        Roof* plane = made.release();
        lowerPlan->getPicture().addObject(plane);
        roomParam& par = *lower->getRoomPar();
        par.setFlags(c.followsRoof ? par.getFlags() | roomParam::kCeilingPresent
                                   : par.getFlags() & ~roomParam::kCeilingPresent);
        double normal[3] = {9, 9, 9};
        EXPECT_DOUBLE_EQ(getCeilingSurfaceHeightAt(c.at, lowerPlan, normal), ceiling + c.expectedAbove)
            << c.planeAbove << (c.followsRoof ? " follows the roof" : "") << " at x " << c.at.x;
        EXPECT_DOUBLE_EQ(normal[2], 1.0);
        lowerPlan->getPicture().removeObject(plane, 0);
        delete plane;
    }
}

// --- Heights in height units ------------------------------------------------------------------

using RoomHeights = TwoFloors;

TEST_F(RoomHeights, UnsetHeightsAreTheFloorsAndElevationsAddItsBase)
{
    lowerPlan->getRoomParam()->setFloorElevation(1536);
    lowerPlan->getRoomParam()->setCeilingHeight(1744);
    EXPECT_EQ(lower->getCeilingHeight(0), 1744);
    EXPECT_EQ(lower->getCeilingHeight(1), 3280);
    EXPECT_EQ(lower->getFloorHeight(false), 0);
    EXPECT_EQ(lower->getFloorHeight(true), 1536);
    EXPECT_DOUBLE_EQ(lower->getCeilingElevation(), 205.0);
    EXPECT_DOUBLE_EQ(lower->getFloorElevation(), 96.0);
    // The room's own values stand where it has them; mode 2 takes the
    // lowered ceiling.
    lower->getRoomPar()->setCeilingHeight(1600);
    lower->getRoomPar()->setAltCeilingHeight(1500);
    lower->setFloorHeightRaw(32);
    EXPECT_EQ(getRoomCeilingHeight(lower, nullptr, 0), 1600);
    EXPECT_EQ(getRoomCeilingHeight(lower, nullptr, 2), 1500 + 1536);
    EXPECT_EQ(getRoomFloorHeight(lower, nullptr, true), 1536 + 32);
    EXPECT_DOUBLE_EQ(lower->getFloorHeight(), 2.0);
    EXPECT_DOUBLE_EQ(getRoomFloorLevel(lower, nullptr, true), 98.0);
    // The exterior room takes the floor's own elevations.
    room* outside = roomsOfType(0).front();
    outside->getRoomPar()->setCeilingHeight(100);
    EXPECT_DOUBLE_EQ(outside->getCeilingElevation(), 205.0);
    // No plan at all: 0, reported.
    ReportWatch watch(true);
    EXPECT_EQ(getRoomCeilingHeight(nullptr, nullptr, 1), 0);
    EXPECT_FALSE(watch.added().empty());
}

TEST_F(RoomHeights, ACeilingSetBelowTheLoweredCeilingDropsItAndTheDocumentOwesARebuild)
{
    lowerPlan->getRoomParam()->setFloorElevation(1536);
    lower->getRoomPar()->setAltCeilingHeight(1500);
    lower->setCeilingElevation(96.0 + 90.0);
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), 90 * 16);
    EXPECT_EQ(lower->getRoomPar()->getAltCeilingHeight(), roomParam::kUnset);
    EXPECT_TRUE(document.roomsInvalid());
    lower->getRoomPar()->setAltCeilingHeight(1000);
    lower->setCeilingElevation(96.0 + 95.0);
    EXPECT_EQ(lower->getRoomPar()->getAltCeilingHeight(), 1000);
}

TEST(RoomHeightUnits, AMetricFloorElevationIsStoredInMillimetres)
{
    testing_support::PickDistanceGuard pick;
    UnitSystemGuard units(true);
    WallPlan metric;
    metric.floor->getRoomParam()->setFloorElevation(1000);
    metric.loop({{0, 0}, {300, 0}, {300, 240}, {0, 240}});
    room* r = metric.floor->findRoomAt({150, 120}, -1, nullptr);
    ASSERT_NE(r, nullptr);
    r->setFloorElevation(100.0 + 2.5);
    EXPECT_EQ(r->getRoomPar()->getFloorHeight(), 25);
}

TEST_F(RoomHeights, HeightTextsStructureAndTheLimitsOfTheFloorsAround)
{
    lowerPlan->getRoomParam()->setCeilingHeight(1744);
    EXPECT_TRUE(lower->hasHeightTexts());
    EXPECT_EQ(lower->getHeightText(), formatLengthString(1744, true, true));
    EXPECT_EQ(lower->getAltHeightText(), "N/A");
    lower->getRoomPar()->setAltCeilingHeight(1600);
    EXPECT_EQ(lower->getAltHeightText(), formatLengthString(1600, true, true));
    lower->getRoomPar()->setFlags(lower->getRoomPar()->getFlags() | roomParam::kSuppressRoof);
    EXPECT_FALSE(lower->hasHeightTexts());
    EXPECT_EQ(lower->getHeightText(), "N/A");
    EXPECT_FALSE(roomsOfType(0).front()->hasHeightTexts());
    lower->getRoomPar()->setFlags(0);

    // Structure: the room's values, the floor's defaults for unset ones.
    lower->getRoomPar()->setFloorStructureThickness(150);
    lowerPlan->getRoomParam()->setSubfloorThickness(12);
    EXPECT_EQ(lower->getStructureValue(nullptr, 2), 162);
    EXPECT_EQ(lower->getStructureValue(nullptr, 3), 12);
    EXPECT_EQ(lower->getStructureValue(nullptr, 0), 0);
    lower->getRoomPar()->setFlags(roomParam::kCeilingPresent);
    EXPECT_EQ(lower->getStructureValue(nullptr, 1), 0);
    lower->getRoomPar()->setFlags(0);

    // A room above over this one and none two floors down.
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    above->getRoomPar()->setFloorStructureThickness(100);
    above->getRoomPar()->setSubfloorThickness(10);
    int32_t below = 0;
    int32_t over = 0;
    EXPECT_EQ(lower->getNeighbourHeightLimits(below, over), 0x1);
    EXPECT_EQ(over, upperBase() - 110);
    EXPECT_EQ(below, -2147483647);
    EXPECT_EQ(above->getNeighbourHeightLimits(below, over), 0x2);
    EXPECT_EQ(below, lowerBase() + 1744 + 110);
    EXPECT_EQ(over, INT32_MAX);
    // No allowance for structure with flag 0x20.
    above->getRoomPar()->setFlags(roomParam::kFloorSupplied);
    EXPECT_EQ(above->getNeighbourHeightLimits(below, over), 0x2);
    EXPECT_EQ(below, lowerBase() + 1744);
}

} // namespace
