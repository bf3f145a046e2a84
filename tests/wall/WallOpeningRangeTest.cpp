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
        {"trims of 3 in and half of 6 in walls", false, false, 6.0, 94.0},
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
    EXPECT_DOUBLE_EQ(min, 6.0);
    EXPECT_DOUBLE_EQ(max, 94.0);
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
    EXPECT_DOUBLE_EQ(min, 6.0);
    EXPECT_DOUBLE_EQ(max, 70.0 - 15.0 - 2.0);
    // The door's own range ends at the window's edge less the clearance.
    getOpeningRange(*wall, next, 70.0, min, max, 0);
    EXPECT_DOUBLE_EQ(min, 30.0 + 10.0 + 2.0);
    EXPECT_DOUBLE_EQ(max, 94.0);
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
