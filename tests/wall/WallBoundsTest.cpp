// The box a wall adds to a plan's extents: its two surfaces from end to end,
// its heights, and nothing for a wall that defines no room when the plan
// keeps such walls out.
#include <memory>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

struct WallBounds : ::testing::Test {
    WallBounds()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall.initFromLine(pvector(Location2(0, 0), Location2(100, 0)), {}, {}, 6.0, floor, 8);
        wall.getHeightSegments().clear();
    }

    Document document;
    plan* floor = nullptr;
    Wall wall;
};

TEST_F(WallBounds, TheBoxHoldsBothSurfacesFromEndToEndAndTheWallsHeights)
{
    wall.getHeightSegments().push_back(WallHeightSegment(1, 96.0, 108.0));
    wall.getHeightSegments().push_back(WallHeightSegment(2, -4.0, 0.0));
    BoundingBox box;
    wall.addToBounds(nullptr, box);
    EXPECT_DOUBLE_EQ(box.minX, 0.0);
    EXPECT_DOUBLE_EQ(box.maxX, 100.0);
    EXPECT_DOUBLE_EQ(box.minY, -3.0);
    EXPECT_DOUBLE_EQ(box.maxY, 3.0);
    EXPECT_DOUBLE_EQ(box.minZ, -4.0);
    EXPECT_DOUBLE_EQ(box.maxZ, 108.0);
}

TEST_F(WallBounds, AWallThatDefinesNoRoomIsLeftOutOnlyWhenThePlanKeepsSuchWallsOut)
{
    wall.setNoRoomDefinition(true);
    BoundingBox kept(BoundingBox::kAllAxes - 1);
    wall.addToBounds(nullptr, kept);
    EXPECT_TRUE(kept.isValid());
    floor->setOwnerFlagBit1(true);
    BoundingBox left(BoundingBox::kAllAxes - 1);
    wall.addToBounds(nullptr, left);
    EXPECT_FALSE(left.isValid());
    // A wall that defines rooms still counts.
    wall.setNoRoomDefinition(false);
    wall.addToBounds(nullptr, left);
    EXPECT_TRUE(left.isValid());
}

} // namespace
