// Walking a camera: a wall met head-on turns the walker to the free side, a
// wall run along turns it with the wall, a door ahead is aimed through, and a
// step keeps the eye above the floor; the tilt commands stop at their limit.
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/door.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/cameraWalk.h"
#include "wall/Wall.h"

namespace {

constexpr double kWalkDeg = 3.14159265358979323846 / 180.0;

class CameraWalk : public ::testing::Test {
protected:
    CameraWalk()
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mFloor = mDocument.getFloorPlan(1);
        mView.setBasePlanPtr(mFloor);
        resetStairTilt();
    }
    Wall* addWall(const Location2& start, const Location2& end)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(start, end));
        wall->setThickness(6.0);
        mFloor->getWalls().setAt(mFloor->getWalls().size(), wall);
        return wall;
    }
    // A camera at the origin looking the angle round from +x.
    camera walker(double angleDegrees)
    {
        camera c(&mDocument);
        c.setKind(camera::kFullCamera);
        c.setPerspective(true);
        c.setPosition(Location2(0.0, 0.0));
        Vector2 d(1.0, 0.0, 100.0);
        d.setAngleDegrees(angleDegrees);
        c.setDirection(d);
        c.setWalkDirection(d);
        return c;
    }
    Document mDocument;
    plan* mFloor = nullptr;
    TovelView mView;
};

TEST_F(CameraWalk, HeadOnIntoAWallTurnsToTheFreeSide)
{
    // A wall 20 ahead across the way, a wall 48 to the right along it, a
    // long free run to the left.
    addWall(Location2(20.0, -500.0), Location2(20.0, 500.0));
    addWall(Location2(-200.0, -48.0), Location2(200.0, -48.0));
    camera c = walker(5.0);
    int32_t status = 0;
    EXPECT_EQ(c.stepOnStairsAndWalls(*mFloor, status, 12.0), nullptr);
    EXPECT_EQ(status & 1, 1);
    EXPECT_GT(c.getDirection().getAngle(), 5.0 * kWalkDeg) << "turned left";
    EXPECT_NEAR(c.getDirection().getAngle(), (90.0 + 5.0) / 2.0 * kWalkDeg, 1e-9);
    EXPECT_EQ(c.getFocalDistance(), 100.0);
    EXPECT_EQ(c.getWalkDirection().dx, c.getDirection().dx);

    // With the near wall on the left instead, it turns right.
    Document other;
    other.setFloorPlan(1, std::make_unique<plan>(&other));
    plan& mirrored = *other.getFloorPlan(1);
    for (const auto& [a, b] : {std::pair{Location2(20.0, -500.0), Location2(20.0, 500.0)},
                               std::pair{Location2(-200.0, 48.0), Location2(200.0, 48.0)}}) {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(a, b));
        mirrored.getWalls().setAt(mirrored.getWalls().size(), wall);
    }
    camera d = walker(-5.0);
    EXPECT_EQ(d.stepOnStairsAndWalls(mirrored, status, 12.0), nullptr);
    EXPECT_LT(d.getDirection().getAngle(), -5.0 * kWalkDeg) << "turned right";
}

TEST_F(CameraWalk, AWallRunAlongTurnsWithItAndAFarOneNot)
{
    // A wall through the point 30 ahead at 30 degrees to the way.
    const double c30 = std::cos(30.0 * kWalkDeg);
    addWall(Location2(30.0 - 100.0 * c30, -50.0), Location2(30.0 + 100.0 * c30, 50.0));
    camera c = walker(0.0);
    int32_t status = 0;
    c.stepOnStairsAndWalls(*mFloor, status, 12.0);
    EXPECT_EQ(status & 1, 1);
    EXPECT_NEAR(c.getDirection().getAngle(), 30.0 * kWalkDeg, 1e-9);

    camera far = walker(0.0);
    far.setPosition(Location2(-200.0, 0.0));
    far.stepOnStairsAndWalls(*mFloor, status, 12.0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(far.getDirection().getAngle(), 0.0);
}

TEST_F(CameraWalk, ADoorAheadIsAimedThrough)
{
    Wall* wall = addWall(Location2(40.0, -100.0), Location2(40.0, 100.0));
    door entry(nullptr);
    entry.setWall(wall);
    entry.setWidth(30.0);
    entry.setPositionAlong(110.0);
    wall->getOpeningList().push_back(&entry);
    camera c = walker(0.0);
    int32_t status = 0;
    EXPECT_EQ(c.stepOnStairsAndWalls(*mFloor, status, 12.0), &entry);
    EXPECT_EQ(status & 1, 1);
    EXPECT_NEAR(c.getDirection().getAngle(), std::atan2(10.0, 40.0), 1e-9);
    EXPECT_EQ(c.getFocalDistance(), 100.0);
    wall->getOpeningList().clear();
    entry.setWall(nullptr);
}

TEST_F(CameraWalk, ForwardWalksUnlessThePlanAsksForPlainMoves)
{
    camera c = walker(0.0);
    c.setBaseElevation(0.0);
    c.setHeightAboveFloor(60.0);
    c.setEyeElevation(90.0);
    // Walking keeps the eye at its height above the floor under it.
    ASSERT_TRUE(c.applyCommand(&mView, 490, 12.0, 0));
    EXPECT_EQ(c.getPosition().x, 12.0);
    EXPECT_NEAR(c.getEyeElevation(), 60.0 + c.getFloorElevation(), 1e-9);

    // A floor overview never changes its height.
    camera overview = walker(0.0);
    overview.setKind(camera::kFloorOverviewCamera);
    overview.setEyeElevation(500.0);
    ASSERT_TRUE(overview.applyCommand(&mView, 490, 12.0, 0));
    EXPECT_EQ(overview.getEyeElevation(), 500.0);
    EXPECT_EQ(overview.getPosition().x, 12.0);
}

TEST(CameraNavigationLimits, TiltUpwardStopsAtItsLimit)
{
    camera c(nullptr);
    c.setPerspective(true);
    c.setTilt(-88.0 * kWalkDeg);
    c.setRotateAngle(10.0 * kWalkDeg);
    ASSERT_TRUE(c.applyCommand(nullptr, 488, std::numeric_limits<double>::max(), 0));
    EXPECT_NEAR(c.getTilt(), -89.0 * kWalkDeg, 1e-12);
    EXPECT_FALSE(c.applyCommand(nullptr, 12345, 1.0, 0));
}

} // namespace
