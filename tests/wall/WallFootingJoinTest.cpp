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

namespace {

// Where the footing steps, a footing line piece lying wholly beyond the step
// that stops against a wall within 1.3 x (8 - 3) = 6.5 of the step is drawn
// back across it, 0.1 past the step; one farther off, one stopping against
// no wall and one reaching over the step stay.
TEST_F(FootingJoinFloor, AFootingLineStoppingAgainstAWallNearAStepIsDrawnBackAcrossIt)
{
    struct Case {
        const char* name;
        double drop;      // of the bottom from x = 50 on; 8 steps at 58, 12 at 42
        double from, to;  // the piece along the wall
        bool stopsAtWall; // its end nearer the step names the wall met there
        double fromAfter, toAfter;
    } cases[] = {
        {"beyond a step down, close", 8.0, 63.0, 100.0, true, 57.9, 100.0},
        {"beyond a step down, too far", 8.0, 65.0, 100.0, true, 65.0, 100.0},
        {"stopping against no wall", 8.0, 63.0, 100.0, false, 63.0, 100.0},
        {"over the step", 8.0, 50.0, 100.0, true, 50.0, 100.0},
        {"before a deep step, close", 12.0, 0.0, 37.0, true, 0.0, 42.1},
        {"before a deep step, too far", 12.0, 0.0, 35.0, true, 0.0, 35.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* wall = addWall({0, 200}, {100, 200}, true, 0.0);
        WallHeightSegment upper(WallHeightSegment::kBase, 0.0, 0.0);
        upper.setPosition(1, 50.0);
        WallHeightSegment lower(WallHeightSegment::kBase, -c.drop, -c.drop);
        lower.setPosition(0, 50.0);
        lower.setPosition(1, 100.0);
        wall->getHeightSegments() = {upper, lower};
        wall->refreshFooting();
        const double stop = c.from > 50.0 ? c.from - 3.0 : c.to + 3.0;
        Wall* met = addWall({stop, 200}, {stop, 260}, false, 0.0);
        met->setThickness(6.0);
        wall->insertVertexOrdered(met->getVertices().front());
        auto& lists = wall->getFootingPart().getLineLists();
        lists.assign(2, {});
        for (size_t i = 0; i < 2; ++i) {
            WallLineRecord piece;
            const double y = 200.0 + (i == 0 ? -8.0 : 8.0);
            piece.points = {Location2(c.from, y), Location2(c.to, y)};
            if (c.stopsAtWall) {
                piece.objects[c.from > 50.0 ? 0 : 1] = met->getID();
            }
            lists[i].push_back(piece);
        }
        wall->adjustFootingLines();
        for (size_t i = 0; i < 2; ++i) {
            ASSERT_EQ(lists[i].size(), 1u);
            EXPECT_NEAR(lists[i].front().points[0].x, c.fromAfter, 1e-9) << i;
            EXPECT_NEAR(lists[i].front().points[1].x, c.toAfter, 1e-9) << i;
            EXPECT_DOUBLE_EQ(lists[i].front().points[0].y, 200.0 + (i == 0 ? -8.0 : 8.0)) << i;
        }
    }
}

} // namespace
