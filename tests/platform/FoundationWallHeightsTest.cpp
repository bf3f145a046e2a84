// Foundation walls in the platform rebuild: their bottoms drop under the
// floor structure of the rooms beside them.
#include <vector>

#include <gtest/gtest.h>

#include "document/FileVersions.h"
#include "platform/FoundationWallHeights.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

namespace {

using rooms_test::WallPlan;

// Foundation walls round a rectangle, each with its bottom at -10 over its
// length; the room inside.
struct FoundationBottoms : ::testing::Test {
    FoundationBottoms()
    {
        p.document.getGenInfo()->makeDefault(26);
        walls = p.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        for (Wall* wall : walls) {
            wall->setFoundationWall(true);
            // A bottom the platforms gave it in this rebuild.
            WallHeightSegment bottom(WallHeightSegment::kBase, -10.0, -10.0);
            bottom.setPosition(0, 0.0);
            bottom.setPosition(1, wall->getLength());
            bottom.setSourceType(WallHeightSegment::kSourcePlatform);
            wall->getHeightSegments() = {bottom};
        }
        // Without a stem wall height the rooms give the walls no bottoms
        // of their own: only the drop shows.
        p.floor->getRoomParam()->setStemWallHeight(roomParam::kUnset);
        p.floor->rebuildRooms(kVersionNewest);
        for (room* r : p.rooms()) {
            if (r->getRoomType() != RoomType::kExterior) {
                inside = r;
            }
        }
    }
    static double bottomOf(const Wall& wall) { return wall.getHeightSegments().front().getHeight(0); }
    WallPlan p;
    std::vector<Wall*> walls;
    room* inside = nullptr;
};

TEST_F(FoundationBottoms, UnderAThickFloorStructureTheBottomDropsByIt)
{
    ASSERT_NE(inside, nullptr);
    // A floor structure of 12 in (11 and a subfloor of 1) beats the slab of 4.
    inside->getRoomPar()->setFloorStructureThickness(11 * 16);
    inside->getRoomPar()->setSubfloorThickness(16);
    lowerFoundationWalls(p.document, 1);
    for (Wall* wall : walls) {
        EXPECT_DOUBLE_EQ(bottomOf(*wall), -22.0);
        EXPECT_DOUBLE_EQ(wall->getHeightSegments().front().getHeight(1), -22.0);
    }
}

TEST_F(FoundationBottoms, BesideAThinFloorStructureTheSlabThicknessCounts)
{
    ASSERT_NE(inside, nullptr);
    inside->getRoomPar()->setFloorStructureThickness(2 * 16);
    inside->getRoomPar()->setSubfloorThickness(0);
    EXPECT_TRUE(lowerWallBottom(*walls[0]));
    EXPECT_DOUBLE_EQ(bottomOf(*walls[0]), -14.0);
}

TEST_F(FoundationBottoms, BetweenAMonolithicSlabAndTheOutsideTheBottomStays)
{
    ASSERT_NE(inside, nullptr);
    inside->setRoomFlags(inside->getRoomFlags() | 0x10);
    for (Wall* wall : walls) {
        EXPECT_FALSE(lowerWallBottom(*wall));
        EXPECT_DOUBLE_EQ(bottomOf(*wall), -10.0);
    }
}

TEST_F(FoundationBottoms, OnlyFoundationWallsWithAutomaticBottomsMove)
{
    walls[0]->setFoundationWall(false);
    walls[1]->setBottomHeightAuto(false);
    EXPECT_FALSE(lowerWallBottom(*walls[0]));
    EXPECT_FALSE(lowerWallBottom(*walls[1]));
    EXPECT_DOUBLE_EQ(bottomOf(*walls[0]), -10.0);
    EXPECT_DOUBLE_EQ(bottomOf(*walls[1]), -10.0);
    // A floor the document lacks: nothing.
    lowerFoundationWalls(p.document, 7);
    EXPECT_DOUBLE_EQ(bottomOf(*walls[2]), -10.0);
}

TEST_F(FoundationBottoms, ABottomStoredWithTheWallDoesNotDropAgain)
{
    ASSERT_NE(inside, nullptr);
    // Read from a file or set by an earlier pass: lowering it at every
    // rebuild would sink the wall further each time.
    walls[0]->getHeightSegments().front().setSourceType(0);
    EXPECT_FALSE(lowerWallBottom(*walls[0]));
    EXPECT_DOUBLE_EQ(bottomOf(*walls[0]), -10.0);
}

TEST_F(FoundationBottoms, TheRoomsBesideAWallGiveItTheirStemWallBottoms)
{
    ASSERT_NE(inside, nullptr);
    // The floor's stem wall height under the room's ceiling, then the
    // room's own stem wall elevation.
    p.floor->getRoomParam()->setStemWallHeight(30 * 16);
    const double ceiling = inside->getCeilingElevation();
    Wall& wall = *walls[0];
    wall.getHeightSegments().clear();
    setBottomFromRooms(wall);
    bool failed = true;
    const Location2 middle = wall.getReferenceLine().getMidPoint();
    EXPECT_DOUBLE_EQ(wall.getHeightAt(middle, WallHeightSegment::kBase, 0, failed), ceiling - 30.0);
    EXPECT_FALSE(failed);

    inside->getRoomPar()->setStemWallHeight(-40 * 16);
    wall.getHeightSegments().clear();
    // A bottom ending 6 in short of the wall's end reaches it; one lying
    // wholly off the wall goes.
    WallHeightSegment shortOne(WallHeightSegment::kBase, -10.0, -10.0);
    shortOne.setPosition(0, 6.0);
    shortOne.setPosition(1, 50.0);
    WallHeightSegment off(WallHeightSegment::kBase, -10.0, -10.0);
    off.setPosition(0, wall.getLength() + 1.0);
    off.setPosition(1, wall.getLength() + 20.0);
    wall.getHeightSegments() = {shortOne, off};
    setBottomFromRooms(wall);
    EXPECT_DOUBLE_EQ(wall.getHeightAt(middle, WallHeightSegment::kBase, 0, failed), -40.0);
    for (const WallHeightSegment& segment : wall.getHeightSegments()) {
        if (segment.getKind() == WallHeightSegment::kBase) {
            EXPECT_LT(segment.getPosition(0), wall.getLength() - 0.1);
            EXPECT_GT(segment.getPosition(1), 0.1);
        }
    }
}

// Two foundation walls meeting at the origin, the first along x with a
// wall joining it 3 in from the corner; the tops are given per wall as
// (start, end, height) stretches.
struct CornerSteps : ::testing::Test {
    struct Top {
        double start, end, height;
    };
    static void setTops(Wall& wall, const std::vector<Top>& tops)
    {
        wall.getHeightSegments().clear();
        for (const Top& t : tops) {
            WallHeightSegment top(WallHeightSegment::kTop, t.height, t.height);
            top.setPosition(0, t.start);
            top.setPosition(1, t.end);
            wall.getHeightSegments().push_back(top);
        }
    }
    void build(bool crossing)
    {
        along = p.wall({0, 0}, {120, 0});
        up = p.wall({0, 0}, {0, 96});
        along->setFoundationWall(true);
        up->setFoundationWall(true);
        if (crossing) {
            across = p.branch(along, {3, 0}, {3, -40});
            setTops(*across, {{0, 40, -20}});
        }
        // The wall along x steps up 10 in from the corner; the others stay
        // low.
        setTops(*along, {{0, 10, -20}, {10, 120, 0}});
        setTops(*up, {{0, 96, -20}});
    }
    double stepOf() const
    {
        const std::vector<WallHeightSegment>& tops = along->getHeightSegments();
        EXPECT_DOUBLE_EQ(tops[0].getPosition(1), tops[1].getPosition(0));
        return tops[0].getPosition(1);
    }
    WallPlan p;
    Wall* along = nullptr;
    Wall* up = nullptr;
    Wall* across = nullptr;
};

TEST_F(CornerSteps, TheOddTopStepsAtTheFurthestCrossingFaceOfTheOtherCornerWalls)
{
    build(true);
    ASSERT_EQ(along->getVertices().size(), 3u);
    fixFoundationCornerSteps(*p.floor);
    // The corner wall's faces cross at -3 and 3, the joining wall's at 0
    // and 6.
    EXPECT_DOUBLE_EQ(stepOf(), 6.0);
    // Handled once: a second pass finds it there.
    fixFoundationCornerSteps(*p.floor);
    EXPECT_DOUBLE_EQ(stepOf(), 6.0);
}

TEST_F(CornerSteps, WithoutACrossingWallTheStepStays)
{
    build(false);
    fixFoundationCornerSteps(*p.floor);
    EXPECT_DOUBLE_EQ(stepOf(), 10.0);
}

TEST_F(CornerSteps, WhenATopComesFromTheRoomsTheStepStays)
{
    build(true);
    across->getHeightSegments().clear();
    fixFoundationCornerSteps(*p.floor);
    EXPECT_DOUBLE_EQ(stepOf(), 10.0);
}

} // namespace
