// Foundation walls in the platform rebuild: their bottoms drop under the
// floor structure of the rooms beside them.
#include <vector>

#include <gtest/gtest.h>

#include "document/FileVersions.h"
#include "platform/FoundationWallHeights.h"
#include "rooms/WallPlanFixture.h"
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
            WallHeightSegment bottom(WallHeightSegment::kBase, -10.0, -10.0);
            bottom.setPosition(0, 0.0);
            bottom.setPosition(1, wall->getLength());
            wall->getHeightSegments() = {bottom};
        }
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

} // namespace
