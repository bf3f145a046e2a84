// The floor and ceiling an opening takes from the rooms on the faces of its
// wall: which faces are searched for its side, the step between the rooms'
// floors, the lowest floor under an opening of a platform, the wall's own
// heights without rooms, and the rooms under the wall on the floor below;
// and what an opening takes from its wall when the wall changes.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "foundation/pvector.h"
#include "openings/nwindow.h"
#include "openings/platOpen.h"
#include "rooms/room.h"
#include "shape/firePlaceO.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"

namespace {

// An imperial document whose floors hold one wall each along the x axis
// (from 0 to 100 unless reversed), with rooms that can be put on either
// face of each wall.
struct RoomLimitsDocument {
    RoomLimitsDocument() { document.setGenInfo(std::make_unique<genPlanInfo>(&document)); }
    plan& addFloor(int32_t number, double baseInches)
    {
        document.setFloorPlan(number, std::make_unique<plan>(&document));
        plan& made = *document.getFloorPlan(number);
        made.resetRoomParams();
        made.getRoomParam()->setFloorElevation(static_cast<int32_t>(std::lround(baseInches * gLengthSubdivisions)));
        made.getRoomParam()->setCeilingHeight(static_cast<int32_t>(std::lround(96.0 * gLengthSubdivisions)));
        return made;
    }
    Wall& addWall(plan& floor, bool reversed)
    {
        const Location2 a(reversed ? 100.0 : 0.0, 0.0);
        const Location2 b(reversed ? 0.0 : 100.0, 0.0);
        auto* made = new Wall();
        made->initFromLine(pvector(a, b), {}, {}, 6.0, &floor, 8);
        made->setDocument(document);
        floor.getWalls().setAt(floor.getWalls().getFirstFree(), made);
        auto start = std::make_shared<WallVertex>(a);
        auto end = std::make_shared<WallVertex>(b);
        made->getVertices() = {start, end};
        vertices.push_back(start);
        vertices.push_back(end);
        return *made;
    }
    // A room along the whole face of the wall, its floor and ceiling in
    // inches above the floor's base.
    room& addRoom(Wall& wall, int16_t face, double floorInches, double ceilingInches)
    {
        auto& made = *rooms.emplace_back(std::make_unique<room>());
        made.setFloorAndCeiling(floorInches * gRoundUnitsPerInch, ceilingInches * gRoundUnitsPerInch);
        WallVertex* start = wall.getVertices()[0].get();
        WallVertex* end = wall.getVertices()[1].get();
        if (face == 0) {
            made.addWallSide(&wall, 0, start, end);
        } else {
            made.addWallSide(&wall, 1, end, start);
        }
        EXPECT_TRUE(made.linkWallSides());
        return made;
    }
    UnitSystemGuard units{false};
    Document document;
    std::vector<std::shared_ptr<WallVertex>> vertices;
    std::vector<std::unique_ptr<room>> rooms;
};

// An opening 30 wide at 50 along the wall, 24 to 60 nominal inches above
// the floor, outside the wall's list.
void placeIn(opening& hole, Wall& wall, int16_t side)
{
    hole.setWall(&wall);
    hole.setSide(side);
    hole.setPositionAlong(50.0);
    hole.setPosition(wall.getPointAlong(50.0));
    hole.setWidth(30.0);
    hole.setBottomHeight(24 * gStepsPerInch);
    hole.setTopHeight(60 * gStepsPerInch);
}

struct Limits {
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    double answer = 0.0;
    bool found = false;
};

Limits limitsOf(const opening& hole, int16_t mode)
{
    Limits l;
    l.answer = hole.getRoomHeightLimits(l.floor, l.ceiling, l.bottom, l.top, mode, &l.found);
    return l;
}

// On a floor whose base stands 120 in up, a room with its floor 10 in up
// and ceiling at 100 on face 0, one 4 in up with ceiling at 90 on face 1:
// the exterior face is never searched but stands at the floor's base, face
// 0 of an interior wall stands there too until its room is found, and the
// answer is the step from face 0's floor up to face 1's.
TEST(OpeningRoomLimits, TheFacesSearchedFollowTheSideAndTheAnswerIsTheStepBetweenTheFloors)
{
    struct Case {
        const char* name;
        int16_t side;
        bool roomOnFace0;
        bool platform;
        double floor;
        double ceiling;
        double step;
        double face0Floor = 10.0;
        double face1Floor = 4.0;
    };
    const Case cases[] = {
        {"exterior face 0", 0, true, false, 4.0, 90.0, 4.0},
        {"exterior face 1", 1, true, false, 10.0, 100.0, -10.0},
        {"interior wall", 2, true, false, 10.0, 90.0, -6.0},
        {"interior wall, rooms' floors exchanged", 2, true, false, 10.0, 90.0, 6.0, 4.0, 10.0},
        {"interior wall, no room on face 0", 2, false, false, 4.0, 90.0, 4.0},
        {"opening of a platform", 2, true, true, 4.0, 90.0, -6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomLimitsDocument scene;
        plan& floor = scene.addFloor(1, 120.0);
        Wall& wall = scene.addWall(floor, false);
        if (c.roomOnFace0) {
            scene.addRoom(wall, 0, c.face0Floor, 100.0);
        }
        scene.addRoom(wall, 1, c.face1Floor, 90.0);
        std::unique_ptr<opening> hole;
        if (c.platform) {
            hole = std::make_unique<platOpen>(&scene.document);
        } else {
            hole = std::make_unique<nwindow>(&scene.document);
        }
        placeIn(*hole, wall, c.side);
        const double inch = gRoundUnitsPerInch;
        const Limits l = limitsOf(*hole, 0);
        EXPECT_TRUE(l.found);
        EXPECT_NEAR(l.floor, (120.0 + c.floor) * inch, 1e-9);
        EXPECT_NEAR(l.ceiling, (120.0 + c.ceiling) * inch, 1e-9);
        EXPECT_NEAR(l.bottom, l.floor + 24.0 * inch, 1e-9);
        EXPECT_NEAR(l.top, l.floor + 60.0 * inch, 1e-9);
        EXPECT_NEAR(l.answer, c.step * inch, 1e-9);
        // Without a floor below, a negative mode answers the floor itself.
        EXPECT_NEAR(limitsOf(*hole, -2).answer, l.floor, 1e-9);
        // The short form gives the same four values.
        Limits shortForm;
        EXPECT_TRUE(hole->getRoomHeightLimits(shortForm.floor, shortForm.ceiling, shortForm.bottom, shortForm.top));
        EXPECT_EQ(shortForm.floor, l.floor);
        EXPECT_EQ(shortForm.ceiling, l.ceiling);
        EXPECT_EQ(shortForm.top, l.top);
        hole->setWall(nullptr);
    }
}

// A fireplace searches the face its body stands out into and the face its
// side code turns away from, with a room floor 10 in up (ceiling 100) on
// face 0 and 4 in up (ceiling 90) on face 1 of a floor based 120 in up; a
// face it does not search counts as 0 in the step.
TEST(OpeningRoomLimits, AFireplaceSearchesItsBodysFaceAndTheFaceItsSideTurnsFrom)
{
    struct Case {
        const char* name;
        int16_t side;
        int16_t bodySide;
        double floor;
        double ceiling;
        double step;
    };
    const Case cases[] = {
        {"standing out of face 0", 0, 0, 10.0, 90.0, -6.0},
        {"standing out of face 1", 1, 1, 10.0, 90.0, -6.0},
        {"side 4, body on face 1", 4, 1, 4.0, 90.0, 124.0},
        {"side 4, body on face 0", 4, 0, 10.0, 100.0, -130.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomLimitsDocument scene;
        plan& floor = scene.addFloor(1, 120.0);
        Wall& wall = scene.addWall(floor, false);
        scene.addRoom(wall, 0, 10.0, 100.0);
        scene.addRoom(wall, 1, 4.0, 90.0);
        firePlaceO fireplace(&scene.document);
        placeIn(fireplace, wall, c.side);
        fireplace.getFirePlace().mSide = c.bodySide;
        const double inch = gRoundUnitsPerInch;
        const Limits l = limitsOf(fireplace, 0);
        EXPECT_TRUE(l.found);
        EXPECT_NEAR(l.floor, (120.0 + c.floor) * inch, 1e-9);
        EXPECT_NEAR(l.ceiling, (120.0 + c.ceiling) * inch, 1e-9);
        EXPECT_NEAR(l.bottom, l.floor + 24.0 * inch, 1e-9);
        EXPECT_NEAR(l.answer, c.step * inch, 1e-9);
        fireplace.setWall(nullptr);
    }
}

// Without a room on a searched face the wall's own bottom and top at the
// opening stand for the floor and the ceiling, and no step is answered.
TEST(OpeningRoomLimits, WithoutRoomsTheWallsOwnHeightsStandAndNoStepIsAnswered)
{
    RoomLimitsDocument scene;
    plan& floor = scene.addFloor(1, 0.0);
    Wall& wall = scene.addWall(floor, false);
    WallHeightSegment base(WallHeightSegment::kBase, 12.0, 12.0);
    base.setPosition(0, 0.0);
    base.setPosition(1, wall.getLength());
    WallHeightSegment roof(WallHeightSegment::kTop, 110.0, 110.0);
    roof.setPosition(0, 0.0);
    roof.setPosition(1, wall.getLength());
    wall.getHeightSegments() = {base, roof};
    // A room on the exterior face is not looked at.
    scene.addRoom(wall, 0, 30.0, 60.0);
    nwindow window(&scene.document);
    placeIn(window, wall, 0);
    const Limits l = limitsOf(window, 0);
    EXPECT_FALSE(l.found);
    EXPECT_DOUBLE_EQ(l.floor, 12.0);
    EXPECT_DOUBLE_EQ(l.ceiling, 110.0);
    EXPECT_DOUBLE_EQ(l.bottom, 12.0 + 24.0 * gRoundUnitsPerInch);
    EXPECT_EQ(l.answer, 0.0);
    EXPECT_DOUBLE_EQ(limitsOf(window, -1).answer, 12.0);
    window.setWall(nullptr);
    const Limits none = limitsOf(window, 0);
    EXPECT_EQ(none.floor, 0.0);
    EXPECT_EQ(none.top, 0.0);
    EXPECT_EQ(none.answer, 0.0);
}

// With mode -2 (or a negative mode for a room whose floor is the ceiling
// below) the rooms beside the parallel wall under the opening's wall on the
// floor below give the low floor: the face below is the same face where
// the two walls run the same way, the other face where they run against
// each other.
TEST(OpeningRoomLimits, TheRoomsUnderTheWallOnTheFloorBelowGiveTheLowFloor)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "walls running against each other" : "walls running the same way");
        RoomLimitsDocument scene;
        plan& lower = scene.addFloor(1, 0.0);
        plan& upper = scene.addFloor(2, 120.0);
        Wall& below = scene.addWall(lower, false);
        Wall& wall = scene.addWall(upper, reversed);
        scene.addRoom(below, 0, -12.0, 96.0);
        room& beside = scene.addRoom(wall, 1, 0.0, 96.0);
        nwindow window(&scene.document);
        placeIn(window, wall, 2);
        const double inch = gRoundUnitsPerInch;
        const double underFloor = reversed ? -12.0 * inch : 120.0 * inch;
        EXPECT_NEAR(limitsOf(window, -2).answer, underFloor, 1e-9);
        // Mode -1 looks below only for a room whose floor is the ceiling
        // under it.
        EXPECT_NEAR(limitsOf(window, -1).answer, 120.0 * inch, 1e-9);
        beside.setFloorKind(2);
        EXPECT_NEAR(limitsOf(window, -1).answer, underFloor, 1e-9);
        // The floor itself stays the room's beside the opening.
        const Limits l = limitsOf(window, -2);
        EXPECT_NEAR(l.floor, 120.0 * inch, 1e-9);
        EXPECT_NEAR(limitsOf(window, 0).answer, 0.0, 1e-9) << "face 0 stands at the floor's base";
        window.setWall(nullptr);
    }
}

// A change of the wall gives the opening the side the wall's rooms make
// its exterior and the casing joins with its neighbours again; the wall's
// update of its openings leaves both alone. Every update marks an opening
// of a curved wall.
TEST(OpeningWallUpdate, AChangeOfTheWallGivesTheOpeningItsSideAndItsCurveMark)
{
    RoomLimitsDocument scene;
    plan& floor = scene.addFloor(1, 0.0);
    Wall& wall = scene.addWall(floor, false);
    room& outside = scene.addRoom(wall, 1, 0.0, 96.0);
    outside.setRoomType(0);
    scene.addRoom(wall, 0, 0.0, 96.0);
    const int16_t exterior = wall.getExteriorSide(50.0, 341);
    ASSERT_TRUE(exterior == 0 || exterior == 1);
    auto* window = new nwindow(&scene.document);
    placeIn(*window, wall, int16_t(1 - exterior));
    wall.getOpeningList().push_back(window);
    window->setStateFlags(0x1, true);
    window->update(Wall::kUpdateInPlan | Wall::kUpdateFromHosted);
    EXPECT_EQ(window->getSide(), 1 - exterior) << "the wall's update of its openings keeps the side";
    EXPECT_EQ(window->getStateFlags() & 0x1u, 0x1u);
    EXPECT_EQ(window->getStateFlags() & opening::kInCurvedWallFlag, 0u);
    window->update(Wall::kUpdateInPlan);
    EXPECT_EQ(window->getSide(), exterior);
    EXPECT_EQ(window->getStateFlags() & 0x1u, 0u) << "no neighbour shares its casing";
    window->update(0);
    EXPECT_EQ(window->getSide(), exterior);

    wall.setReferenceLine(cirArc(Location2(50, 200), 200.0, 1.2, 1.9, false));
    ASSERT_TRUE(wall.isCurved());
    window->update(Wall::kUpdateInPlan | Wall::kUpdateFromHosted);
    EXPECT_NE(window->getStateFlags() & opening::kInCurvedWallFlag, 0u);
    wall.setReferenceLine(Line(pvector(Location2(0, 0), Location2(100, 0))));
    ASSERT_FALSE(wall.isCurved());
    window->update(Wall::kUpdateInPlan | Wall::kUpdateFromHosted);
    EXPECT_EQ(window->getStateFlags() & opening::kInCurvedWallFlag, 0u);
    wall.getOpeningList().clear();
    window->setWall(nullptr);
    delete window;
}

} // namespace
