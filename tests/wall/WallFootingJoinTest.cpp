// A foundation wall that ends against another one's side carries its footing
// on under the other wall's footing, where the two footings meet.
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

namespace {

struct FootingJoinFloor : ::testing::Test {
    FootingJoinFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        // The document's foundation settings (not on piers) give walls footings.
        EXPECT_NE(document.getGenInfo()->getDefault(26), nullptr);
    }
    // A wall on the floor, a foundation wall with a 16 in footing 8 in high
    // under a bottom at the given height when asked.
    Wall* addWall(Location2 a, Location2 b, bool foundationWall, double bottom)
    {
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(pvector(a, b));
        made->createEndVertices(false);
        Wall* wall = made.release();
        wall->moveToPlan(floor, nullptr);
        wall->setFoundationWall(foundationWall);
        wall->setFootingThickness(16.0);
        wall->setFootingHeight(8.0);
        WallHeightSegment base(WallHeightSegment::kBase, bottom, bottom);
        base.setPosition(0, 0.0);
        base.setPosition(1, wall->getLength());
        wall->getHeightSegments() = {base};
        wall->refreshFooting();
        return wall;
    }
    // Two footing lines of one piece each, 8 either side of the wall line.
    static void giveFootingLines(Wall& wall)
    {
        auto& lists = wall.getFootingPart().getLineLists();
        lists.assign(2, {});
        for (size_t i = 0; i < 2; ++i) {
            WallLineRecord piece;
            const double y = i == 0 ? -8.0 : 8.0;
            piece.points = {Location2(0.0, y), Location2(wall.getLength(), y)};
            lists[i].push_back(piece);
        }
    }
    // The smallest x of the footing lines' points.
    static double footingStart(const Wall& wall)
    {
        double least = 1e300;
        for (const auto& list : wall.getFootingPart().getLineLists()) {
            for (const WallLineRecord& piece : list) {
                for (const Location2& p : piece.points) {
                    least = std::min(least, p.x);
                }
            }
        }
        return least;
    }

    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
};

TEST_F(FootingJoinFloor, TheFootingReachesUnderTheFootingItMeets)
{
    struct Case {
        bool otherIsFoundation;
        double otherBottom;
        bool reaches;
    };
    // This wall's footing runs from -8 to 0; its probe lies 4 above -8.
    const Case cases[] = {
        {true, 0.0, true},    // the same footing: -8 to 0
        {true, 3.0, true},    // -5 to 3 holds -4
        {true, 4.0, true},    // -4 to 4: the probe on its bottom
        {true, 4.5, false},   // -3.5 to 4.5 is above it
        {true, -4.5, false},  // -12.5 to -4.5 is below it
        {true, 24.0, false},  // far above
        {false, 0.0, false},  // no footing there at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherBottom);
        Wall* wall = addWall({0, 0}, {100, 0}, true, 0.0);
        Wall* through = addWall({0, -50}, {0, 50}, c.otherIsFoundation, c.otherBottom);
        through->insertVertexOrdered(wall->getVertices().front());
        giveFootingLines(*wall);
        wall->adjustFootingLines();
        // Reaching on by half the footing less half the other wall.
        const double reach = 8.0 - through->getThickness() / 2.0;
        EXPECT_DOUBLE_EQ(footingStart(*wall), c.reaches ? -reach : 0.0);
        const double probe = 2.0 + through->getThickness() / 2.0;
        EXPECT_EQ(through->getJoinClassAt(Location2(probe, 0.0), -4.0) == Wall::kFootingJoinClass, c.reaches);
    }
}

TEST_F(FootingJoinFloor, AWallMetAtItsOwnEndIsNoTee)
{
    // An L corner: the other wall ends at the same vertex, so nothing reaches on.
    Wall* wall = addWall({0, 0}, {100, 0}, true, 0.0);
    Wall* other = addWall({0, 0}, {0, 100}, true, 0.0);
    other->getVertices().front() = wall->getVertices().front();
    wall->getVertices().front()->addWall(other, false);
    giveFootingLines(*wall);
    wall->adjustFootingLines();
    EXPECT_DOUBLE_EQ(footingStart(*wall), 0.0);
}

} // namespace
