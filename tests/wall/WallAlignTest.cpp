// Aligning a wall with the wall over it on the floor above or under it on
// the floor below: the partner search, the sideways move with the joins
// kept, and when the commands are offered.
#include <cmath>
#include <limits>
#include <memory>


#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditBehaviorFactory.h"
#include "wall/Wall.h"
#include "wall/WallAlign.h"
#include "wall/WallVertex.h"

namespace {

struct AlignFloors : ::testing::Test {
    AlignFloors()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        lower = document.getFloorPlan(1);
        upper = document.getFloorPlan(2);
    }
    Wall* addWall(plan* on, Location2 a, Location2 b, double thickness = 6.0, WallVertexPtr start = {},
                  WallVertexPtr end = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, thickness, on, 8);
        wall->setDocument(document);
        return wall;
    }
    Document document;
    plan* lower = nullptr;
    plan* upper = nullptr;
};

TEST_F(AlignFloors, AWallThreeOffItsPartnerBelowMovesOntoItAndStaysJoined)
{
    addWall(lower, {0, 0}, {100, 0});
    // A U of walls upstairs whose middle wall stands 3 off the wall below.
    Wall* middle = addWall(upper, {0, 3}, {100, 3});
    Wall* leftArm = addWall(upper, {0, 50}, {0, 3}, 6.0, {}, middle->getVertices().front());
    Wall* rightArm = addWall(upper, {100, 3}, {100, 50}, 6.0, middle->getVertices().back());
    const Location2 pick(50, 3);
    EXPECT_TRUE(canAlignWithWallAboveBelow(middle, pick, false));
    EXPECT_FALSE(canAlignWithWallAboveBelow(middle, pick, true)) << "no floor above the upper floor";

    ASSERT_TRUE(middle->alignWithWallAboveOrBelow(false, pick));
    EXPECT_NEAR(middle->getEndPoint(0).y, 0.0, 1e-9);
    EXPECT_NEAR(middle->getEndPoint(1).y, 0.0, 1e-9);
    EXPECT_NEAR(middle->getEndPoint(0).x, 0.0, 1e-9);
    EXPECT_NEAR(middle->getEndPoint(1).x, 100.0, 1e-9);
    // The arms followed the moved ends.
    EXPECT_LT(leftArm->getEndPoint(1).distanceTo(middle->getEndPoint(0)), 1e-9);
    EXPECT_LT(rightArm->getEndPoint(0).distanceTo(middle->getEndPoint(1)), 1e-9);
    EXPECT_EQ(leftArm->getVertices().back(), middle->getVertices().front()) << "the corner is still shared";
    // Aligned now: the command is no longer offered.
    EXPECT_FALSE(canAlignWithWallAboveBelow(middle, Location2(50, 0), false));
}

TEST_F(AlignFloors, TheMoveIsSignedAlongTheRightNormalWhicheverWayThePartnerRuns)
{
    struct Case {
        const char* what;
        Location2 from;
        Location2 to;
        double expected;
    };
    // The wall below runs along y = 0; the upper wall runs +x (right normal
    // -y) or -x (right normal +y).
    const Case cases[] = {
        {"3 above, running +x", {0, 3}, {100, 3}, 3.0},
        {"3 below, running +x", {0, -3}, {100, -3}, -3.0},
        {"3 above, running -x", {100, 3}, {0, 3}, -3.0},
    };
    for (const Case& c : cases) {
        Document local;
        local.setGenInfo(std::make_unique<genPlanInfo>(&local));
        local.setFloorPlan(1, std::make_unique<plan>(&local));
        local.setFloorPlan(2, std::make_unique<plan>(&local));
        auto make = [&local](plan* on, Location2 a, Location2 b) {
            auto* wall = new Wall();
            wall->initFromLine(pvector(a, b), {}, {}, 6.0, on, 8);
            wall->setDocument(local);
            return wall;
        };
        Wall* below = make(local.getFloorPlan(1), {0, 0}, {100, 0});
        // The partner runs the other way: the offset must still land.
        Wall* wall = make(local.getFloorPlan(2), c.from, c.to);
        const Location2 pick(50, c.from.y);
        ASSERT_EQ(wall->findAlignPartner(false, wall->getDistanceAlong(pick)), below) << c.what;
        EXPECT_NEAR(wall->getAlignmentOffset(*below, pick, 0xFFFFFFFFu), c.expected, 1e-9) << c.what;
        ASSERT_TRUE(wall->alignWithWallAboveOrBelow(false, pick)) << c.what;
        EXPECT_NEAR(wall->getEndPoint(0).y, 0.0, 1e-9) << c.what;
    }
}

TEST_F(AlignFloors, TheSearchReachesFiveInchesOrAThirdOfTheThickness)
{
    EXPECT_DOUBLE_EQ(addWall(upper, {0, 0}, {100, 0}, 4.0)->getAlignSearchDistance(), 5.0);
    EXPECT_DOUBLE_EQ(addWall(upper, {0, 0}, {100, 0}, 20.0)->getAlignSearchDistance(), 7.0);
    // A thin wall finds a partner 4.5 off, not one 5.5 off.
    addWall(lower, {0, 0}, {100, 0}, 4.0);
    Wall* near = addWall(upper, {0, 4.5}, {100, 4.5}, 4.0);
    Wall* far = addWall(upper, {0, -5.5}, {100, -5.5}, 4.0);
    EXPECT_TRUE(canAlignWithWallAboveBelow(near, Location2(50, 4.5), false));
    EXPECT_FALSE(canAlignWithWallAboveBelow(far, Location2(50, -5.5), false));
    EXPECT_FALSE(far->alignWithWallAboveOrBelow(false, Location2(50, -5.5)));
    EXPECT_NEAR(far->getEndPoint(0).y, -5.5, 1e-12) << "a wall without a partner stays";
    // The wall below sees its partner above.
    Wall* bottom = lower->getWalls().getAt(0);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(canAlignWithWallAboveBelow(bottom, Location2(50, 0), true));
    EXPECT_FALSE(canAlignWithWallAboveBelow(bottom, Location2(50, 0), false)) << "no floor below the first";
}

TEST_F(AlignFloors, ACurvedWallOverAStraightOneHasNothingToAlignWith)
{
    Wall* straight = addWall(lower, {0, 0}, {100, 0});
    Wall* curved = addWall(upper, {0, 0}, {100, 0});
    // An arc of radius 100 round (50, -100) whose top passes (50, 0).
    curved->setReferenceLine(cirArc(Location2(50, -100), 100.0, 1.0, 2.14, false));
    ASSERT_TRUE(curved->isCurved());
    const Location2 pick(50, 0);
    EXPECT_EQ(curved->getAlignmentOffset(*straight, pick, 0xFFFFFFFFu), std::numeric_limits<double>::max());
    EXPECT_EQ(curved->findAlignPartner(false, curved->getDistanceAlong(pick)), nullptr);
    EXPECT_FALSE(canAlignWithWallAboveBelow(curved, pick, false));
    EXPECT_FALSE(curved->alignWithWallAboveOrBelow(false, pick));
}

TEST_F(AlignFloors, ACurvedWallTakesTheCentreAndRadiusOfItsPartnerAndKeepsItsAnglesAndItsJoins)
{
    // Below, an arc of radius 102 about (1, 0) from angle 0 to 1.5; above,
    // one of radius 100 about the origin over the same angles, and a
    // straight wall going on from its end.
    Wall* below = addWall(lower, {103, 0}, {1 + 102 * std::cos(1.5), 102 * std::sin(1.5)});
    below->setReferenceLine(cirArc(Location2(1, 0), 102.0, 0.0, 1.5, false));
    Wall* curved = addWall(upper, {100, 0}, {100 * std::cos(1.5), 100 * std::sin(1.5)});
    curved->setReferenceLine(cirArc(Location2(0, 0), 100.0, 0.0, 1.5, false));
    const Location2 end = curved->getEndPoint(1);
    Wall* onward = addWall(upper, end, {end.x - 80, end.y}, 6.0, curved->getVertices().back());
    const Location2 pick(100 * std::cos(0.75), 100 * std::sin(0.75));
    ASSERT_EQ(curved->findAlignPartner(false, curved->getDistanceAlong(pick)), below);
    EXPECT_DOUBLE_EQ(curved->getAlignmentOffset(*below, pick, 0xFFFFFFFFu), 102.0);
    EXPECT_TRUE(canAlignWithWallAboveBelow(curved, pick, false));

    ASSERT_TRUE(curved->alignWithWallAboveOrBelow(false, pick));
    ASSERT_TRUE(curved->isCurved());
    EXPECT_NEAR(curved->getArcRadius(), 102.0, 1e-9);
    EXPECT_LT(curved->getArcCenter().distanceTo(Location2(1, 0)), 1e-9);
    const ArcGeometry& arc = curved->getArc().getArcGeometry();
    EXPECT_NEAR(arc.angle[0], 0.0, 1e-9);
    // The end stays on the line of the wall going on from it.
    EXPECT_NEAR(curved->getEndPoint(1).y, end.y, 1e-9);
    EXPECT_NEAR(curved->getEndPoint(1).distanceTo(Location2(1, 0)), 102.0, 1e-9);
    EXPECT_EQ(arc.direction, below->getArc().getArcGeometry().direction);
    EXPECT_LT(curved->getEndPoint(0).distanceTo(Location2(103, 0)), 1e-9);
    // The wall going on from its end followed it.
    EXPECT_LT(onward->getEndPoint(0).distanceTo(curved->getEndPoint(1)), 1e-9);
    EXPECT_EQ(onward->getVertices().front(), curved->getVertices().back());
    // Aligned now: the command is no longer offered.
    EXPECT_FALSE(canAlignWithWallAboveBelow(curved, Location2(1 + 102 * std::cos(0.75), 102 * std::sin(0.75)), false));
}

} // namespace
