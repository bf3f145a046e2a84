// Crossing walls split for the framing pass where a lining wall and its host
// end on them, and made whole again after it.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "materials/matDesc.h"
#include "rooms/WallPlanFixture.h"
#include "wall/FramingWallSplitter.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

using rooms_test::WallPlan;

bool at(const Location2& p, double x, double y) { return p.distanceTo(Location2(x, y)) < 1e-9; }

// A crossing wall along x = 0 from y = -60 to 60; a host wall ending on it
// at y = 0 and the wall lining it ending on it at y = 5, both running to
// x = 120.
struct LinedCrossing : ::testing::Test {
    void build(bool hostReversed, double liningCrossingX = 0.0)
    {
        crossing = p.wall({0, -60}, {0, 60}, false);
        if (liningCrossingX != 0.0) {
            other = p.wall({liningCrossingX, -60}, {liningCrossingX, 60}, false);
        }
        host = hostReversed ? p.wall({120, 0}, {0, 0}, false) : p.wall({0, 0}, {120, 0}, false);
        crossing->insertVertexOrdered(p.vertexAt({0, 0}));
        lining = p.wall({liningCrossingX, 5}, {120, 5}, false);
        lining->setThickness(2.0);
        (liningCrossingX != 0.0 ? other : crossing)->insertVertexOrdered(p.vertexAt({liningCrossingX, 5}));
        for (Wall* wall : {host, lining}) {
            wall->setMergeOption(8, 1);
        }
        lining->getAttachedWallIds().emplace_back(host);
        // The crossing walls' material is one the plan knows.
        const int16_t material = p.floor->getGenInfo()->addMatDesc(std::make_shared<matDesc>());
        for (Wall* wall : {crossing, other}) {
            if (wall != nullptr) {
                wall->setMaterialNumber(0, material);
            }
        }
        p.floor->rebuildRooms(kVersionNewest);
    }
    std::vector<Wall*> walls() const
    {
        std::vector<Wall*> found;
        for (int32_t i = 0; i < p.floor->getWalls().size(); ++i) {
            if (Wall* wall = p.floor->getWalls().getAt(i)) {
                found.push_back(wall);
            }
        }
        return found;
    }
    WallPlan p;
    Wall* crossing = nullptr;
    Wall* other = nullptr;
    Wall* host = nullptr;
    Wall* lining = nullptr;
};

TEST_F(LinedCrossing, TheCrossingWallIsFramedInTwoPiecesMeetingAtTheHostsEndAndIsWholeAfter)
{
    build(false);
    const WallVertexPtr liningEnd = lining->getVertices().front();
    const WallVertexPtr hostEnd = host->getVertices().front();
    EXPECT_EQ(findCrossingWallAt(*lining, *liningEnd), crossing);
    EXPECT_EQ(findCrossingWallAt(*host, *hostEnd), crossing);
    EXPECT_EQ(lining->getFurredHost(liningEnd->getLocation()), host);
    {
        FramingWallSplitter splits(p.document);
        ASSERT_EQ(splits.getSplitCount(), 1u);
        ASSERT_EQ(walls().size(), 4u);
        // The half the host's end lies on ends there; the other half starts
        // at the lining wall's end.
        EXPECT_TRUE(at(crossing->getEndPoint(0), 0, -60));
        EXPECT_TRUE(at(crossing->getEndPoint(1), 0, 0));
        Wall* piece = nullptr;
        for (Wall* wall : walls()) {
            if (wall != crossing && wall != host && wall != lining) {
                piece = wall;
            }
        }
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(at(piece->getEndPoint(0), 0, 5));
        EXPECT_TRUE(at(piece->getEndPoint(1), 0, 60));
        EXPECT_EQ(piece->getEndVertex(0), liningEnd.get());
        EXPECT_EQ(crossing->getEndVertex(1), hostEnd.get());

        p.floor->setRoomsDirty(1);
        splits.restore();
        EXPECT_EQ(splits.getSplitCount(), 0u);
    }
    // One wall again, joined to both walls that end on it, and the floor's
    // rooms found again.
    ASSERT_EQ(walls().size(), 3u);
    EXPECT_TRUE(at(crossing->getEndPoint(0), 0, -60));
    EXPECT_TRUE(at(crossing->getEndPoint(1), 0, 60));
    EXPECT_TRUE(crossing->usesVertex(liningEnd.get()));
    EXPECT_TRUE(crossing->usesVertex(hostEnd.get()));
    EXPECT_EQ(findCrossingWallAt(*lining, *liningEnd), crossing);
    EXPECT_NE(p.floor->getRoomsDirty(), 1);
}

TEST_F(LinedCrossing, AHostRunningTheOtherWayIsMatchedAtItsOppositeEnd)
{
    build(true);
    FramingWallSplitter splits(p.document);
    EXPECT_EQ(splits.getSplitCount(), 1u);
    EXPECT_TRUE(at(crossing->getEndPoint(1), 0, 0));
    splits.restore();
    EXPECT_EQ(walls().size(), 3u);
    EXPECT_TRUE(at(crossing->getEndPoint(1), 0, 60));
}

TEST_F(LinedCrossing, NothingIsSplitWhenTheWallsEndOnDifferentCrossingWalls)
{
    build(false, 2.0);
    {
        FramingWallSplitter splits(p.document);
        EXPECT_EQ(splits.getSplitCount(), 0u);
        EXPECT_EQ(walls().size(), 4u);
    }
}

TEST_F(LinedCrossing, ACrossingWallOfAMaterialThePlanLacksIsNotSplit)
{
    build(false);
    crossing->setMaterialNumber(0, 30000);
    FramingWallSplitter splits(p.document);
    EXPECT_EQ(splits.getSplitCount(), 0u);
}

TEST_F(LinedCrossing, AnUnmarkedLiningOrAFurredOneSplitsNothing)
{
    build(false);
    lining->setMergeOption(8, 0);
    {
        FramingWallSplitter splits(p.document);
        EXPECT_EQ(splits.getSplitCount(), 0u);
    }
    lining->setMergeOption(8, 1);
    lining->setFurred(true);
    FramingWallSplitter splits(p.document);
    EXPECT_EQ(splits.getSplitCount(), 0u);
    EXPECT_EQ(walls().size(), 3u);
}

} // namespace
