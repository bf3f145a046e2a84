// The free space along a wall for its openings: the walls met at its ends,
// the trims, the other openings; and moving a point out of an opening.
#include <gtest/gtest.h>

#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/pierO.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "shape/firePlaceO.h"
#include "wall/Wall.h"
#include "wall/WallOpeningRange.h"

namespace {

using rooms_test::WallPlan;

// A 100 in wall along x with a 6 in wall turning off each end.
struct OpeningRange : ::testing::Test {
    OpeningRange()
    {
        wall = p.wall({0, 0}, {100, 0});
        p.wall({0, 0}, {0, 50});
        p.wall({100, 0}, {100, 50});
    }
    template <class T>
    T* place(double at, double width)
    {
        auto* made = new T(&p.document);
        made->setWidth(width);
        made->setPositionAlong(at);
        made->setBottomHeight(0);
        made->setTopHeight(80 * 16);
        wall->addOpening(made, 0, true);
        return made;
    }
    WallPlan p;
    Wall* wall = nullptr;
    double min = -1.0;
    double max = -1.0;
};

TEST_F(OpeningRange, AWindowKeepsHalfTheMetWallsAndItsTrimsFromTheEndsUnlessTheyDoNotCount)
{
    struct Case {
        const char* name;
        bool railing;
        bool trimsOff;
        double min, max;
    };
    const Case cases[] = {
        // A new plan's default window has casings of 3.5 in.
        {"the default window's trims of 3.5 in and half of 6 in walls", false, false, 6.5, 93.5},
        {"a railing counts no trims", true, false, 3.0, 97.0},
        {"the plan switched the trims off", false, true, 3.0, 97.0},
    };
    nwindow* window = place<nwindow>(50.0, 20.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wall->setRailing(c.railing);
        p.document.getGenInfo()->setDisplayOption(55, c.trimsOff);
        EXPECT_EQ(getOpeningRange(*wall, window, 50.0, min, max, 0), nullptr);
        EXPECT_DOUBLE_EQ(min, c.min);
        EXPECT_DOUBLE_EQ(max, c.max);
    }
    // A window not yet made, for its command, beside the one there: the
    // default window's trims, and up to the window.
    wall->setRailing(false);
    p.document.getGenInfo()->setDisplayOption(55, false);
    EXPECT_EQ(getOpeningRange(*wall, nullptr, 30.0, min, max, 341), window);
    EXPECT_DOUBLE_EQ(min, 6.0);
    EXPECT_DOUBLE_EQ(max, 40.0);
}

// A placed opening's own trim sizes count (side trim 0 and the trim 4 added
// to it); a size left to the default object takes the default's, 3.5 in
// in a new plan.
TEST_F(OpeningRange, APlacedOpeningsOwnTrimSizesSetItsDistanceFromTheEnds)
{
    nwindow* window = place<nwindow>(50.0, 20.0);
    struct Case {
        const char* name;
        int16_t sideTrim;
        int16_t extraTrim;
        double min;
    };
    const Case cases[] = {
        {"a 4 in trim and 1 in beside it", 4 * 16, 1 * 16, 3.0 + 5.0},
        {"no trim at all", 0, 0, 3.0},
        {"the default's 3.5 in and 2 in beside it", opening::kSizeFromDefault, 2 * 16, 3.0 + 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->setTrimSize(0, c.sideTrim);
        window->setTrimSize(4, c.extraTrim);
        getOpeningRange(*wall, window, 50.0, min, max, 0);
        EXPECT_DOUBLE_EQ(min, c.min);
        EXPECT_DOUBLE_EQ(max, 100.0 - c.min);
    }
}

// A pocket door keeps clear the wall its leaf slides into: a single leaf's
// pocket on its hinge side, a leaf wider than 47 in half on each side; the
// clearance beyond both.
TEST_F(OpeningRange, APocketDoorKeepsItsPocketClearOfTheOtherOpenings)
{
    p.document.getGenInfo()->setOpeningClearance(2 * 16);
    nwindow* window = place<nwindow>(10.0, 6.0);
    door* pocket = place<door>(70.0, 30.0);
    struct Case {
        const char* name;
        int32_t kind;
        double width;
        int16_t hinge;
        double max;
    };
    const Case cases[] = {
        {"a hinged door", door::kKindHinged, 30.0, 0, 70.0 - 15.0 - 2.0},
        {"a pocket toward the start", door::kKindPocket, 30.0, 0, 55.0 - 30.0 - 2.0},
        {"a pocket toward the end", door::kKindPocket, 30.0, 1, 85.0 - 30.0 - 2.0},
        {"a 47 in pocket toward the end", door::kKindPocket, 47.0, 1, 70.0 + 23.5 - 47.0 - 2.0},
        {"a wide pocket on both sides", door::kKindPocket, 48.0, 1, 70.0 - 48.0 - 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pocket->setDoorKind(c.kind);
        pocket->setWidth(c.width);
        pocket->setHingeSide(c.hinge);
        getOpeningRange(*wall, window, 10.0, min, max, 0);
        EXPECT_DOUBLE_EQ(max, c.max);
    }
}

TEST_F(OpeningRange, ADoorIntoAClosetKeepsNoTrimOnTheClosetsSide)
{
    p.wall({0, 50}, {100, 50});
    p.floor->rebuildRooms(kVersionNewest);
    room* inside = nullptr;
    for (int32_t i = 0; i < p.floor->getRooms().size(); ++i) {
        room* r = p.floor->getRooms().getAt(i);
        if (r != nullptr && r->getRoomType() != RoomType::kExterior) {
            inside = r;
        }
    }
    ASSERT_NE(inside, nullptr);
    door* entry = place<door>(50.0, 30.0);
    getOpeningRange(*wall, entry, 50.0, min, max, 0);
    // The default door's 3.5 in casing and quarter-inch reveal.
    EXPECT_DOUBLE_EQ(min, 6.75);
    EXPECT_DOUBLE_EQ(max, 93.25);
    inside->setRoomTypeGroup(3);
    getOpeningRange(*wall, entry, 50.0, min, max, 0);
    EXPECT_DOUBLE_EQ(min, 3.0);
    EXPECT_DOUBLE_EQ(max, 97.0);
}

TEST_F(OpeningRange, APierReachesPastTheEndsByHalfItsWidth)
{
    pierO* pier = place<pierO>(50.0, 12.0);
    getOpeningRange(*wall, pier, 50.0, min, max, 0);
    EXPECT_DOUBLE_EQ(min, -6.0);
    EXPECT_DOUBLE_EQ(max, 106.0);
}

TEST_F(OpeningRange, ADoorBesideAWindowEndsItsRangeThePlansClearanceShortOfTheDoor)
{
    p.document.getGenInfo()->setOpeningClearance(2 * 16);
    nwindow* window = place<nwindow>(30.0, 20.0);
    door* next = place<door>(70.0, 30.0);
    EXPECT_EQ(getOpeningRange(*wall, window, 30.0, min, max, 0), next);
    // The default window's 3.5 in casing, and the default door's with its
    // quarter-inch reveal.
    EXPECT_DOUBLE_EQ(min, 6.5);
    EXPECT_DOUBLE_EQ(max, 70.0 - 15.0 - 2.0);
    // The door's own range ends at the window's edge less the clearance.
    getOpeningRange(*wall, next, 70.0, min, max, 0);
    EXPECT_DOUBLE_EQ(min, 30.0 + 10.0 + 2.0);
    EXPECT_DOUBLE_EQ(max, 93.25);
}

TEST_F(OpeningRange, AFireplaceBesideAFireplaceKeepsNoClearance)
{
    p.document.getGenInfo()->setOpeningClearance(2 * 16);
    firePlaceO* first = place<firePlaceO>(30.0, 20.0);
    firePlaceO* second = place<firePlaceO>(70.0, 30.0);
    EXPECT_EQ(getOpeningRange(*wall, first, 30.0, min, max, 0), second);
    EXPECT_DOUBLE_EQ(max, 55.0);
}

TEST_F(OpeningRange, APointOffTheWallGetsTheWholeWallAndNoOpening)
{
    nwindow* window = place<nwindow>(50.0, 20.0);
    EXPECT_EQ(getOpeningRange(*wall, window, -1.0, min, max, 0), nullptr);
    EXPECT_DOUBLE_EQ(min, 0.0);
    EXPECT_DOUBLE_EQ(max, 100.0);
    EXPECT_EQ(getOpeningRange(*wall, window, 101.0, min, max, 0), nullptr);
    EXPECT_DOUBLE_EQ(max, 100.0);
}

TEST_F(OpeningRange, APointInADoorMovesOutOfItUnlessItIsAtTheCentre)
{
    door* inWall = place<door>(70.0, 30.0);
    struct Case {
        double x;
        bool covered;
        double newX;
    };
    const Case cases[] = {{70.0, true, 70.0}, {60.0, true, 54.99}, {80.0, true, 85.01}, {20.0, false, 20.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        double newX = -1.0;
        double depth = -1.0;
        EXPECT_EQ(moveOutOfOpenings(*wall, c.x, newX, depth), c.covered ? inWall : nullptr);
        EXPECT_DOUBLE_EQ(newX, c.newX);
        EXPECT_DOUBLE_EQ(depth, 0.0);
    }
}

} // namespace
