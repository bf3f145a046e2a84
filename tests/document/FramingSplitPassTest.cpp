// The framing pass frames a crossing wall in two pieces where a lining wall
// and its host end on it, and leaves it whole.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cadDetail.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/wallFrameSpec.h"

namespace {

// Null slots in the wall list are skipped, so the size of the result counts real walls only. The
// pointers are borrowed from the plan.
std::vector<Wall*> planWalls(plan& floor)
{
    std::vector<Wall*> found;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        if (Wall* wall = floor.getWalls().getAt(i)) {
            found.push_back(wall);
        }
    }
    return found;
}

TEST(FramingSplitPass, AfterThePassTheSplitCrossingWallIsOneAgainWithItsJoinsAndItsFloorsRoomsRebuilt)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    ASSERT_NE(document, nullptr);
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    rooms_test::WallPlan walls;
    walls.floor = floor;
    // Runs along x = 0 from y = -96 to 96, so the host at y = 0 and the lining at y = 5 both start
    // on it, partway along.
    Wall* crossing = walls.wall({0, -96}, {0, 96}, false);
    Wall* host = walls.wall({0, 0}, {144, 0}, false);
    crossing->insertVertexOrdered(walls.vertexAt({0, 0}));
    Wall* lining = walls.wall({0, 5}, {144, 5}, false);
    lining->setThickness(2.0);
    crossing->insertVertexOrdered(walls.vertexAt({0, 5}));
    host->setMergeOption(8, 1);
    lining->setMergeOption(8, 1);
    lining->getAttachedWallIds().emplace_back(host);
    // A material of the plan's own.
    crossing->setMaterialNumber(0, document->getGenInfo()->addMatDesc(std::make_shared<matDesc>()));
    // Taken before the pass runs, so the joins can later be checked against these same vertex
    // objects and not just by position.
    const WallVertexPtr liningEnd = lining->getVertices().front();
    const WallVertexPtr hostEnd = host->getVertices().front();
    document->rebuildIfNeeded(nullptr);

    // Must come first, as the next line dereferences the spec without a null check.
    document->getGenInfo()->ensureWallFrameSpec();
    document->getGenInfo()->getWallFrameSpec()->buildRequested = true;
    // Cleared after the rebuild, so a 1 read at the end would have to come from the framing
    // command.
    floor->setRoomsDirty(0);
    document->runFramingCommand();

    const std::vector<Wall*> after = planWalls(*floor);
    // Crossing, host and lining. A leftover piece of the split would make four.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NE(std::find(after.begin(), after.end(), crossing), after.end());
    // 96 - (-96) = 192, the full run. A piece still cut at y = 0 would measure 96.
    EXPECT_DOUBLE_EQ(crossing->getLength(), 192.0);
    EXPECT_TRUE(crossing->usesVertex(liningEnd.get()));
    EXPECT_TRUE(crossing->usesVertex(hostEnd.get()));
    EXPECT_NE(floor->getRoomsDirty(), 1) << "the floor's rooms were found again";
    // The framing the pass made names only walls of the plan.
    for (Wall* wall : after) {
        // Walls with no linked detail are passed over.
        if (cadDetail* detail = floor->getLinkedCadDetail(*wall)) {
            EXPECT_EQ(detail->getPlanPtr(), floor);
        }
    }
}

} // namespace
