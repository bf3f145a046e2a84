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
#include "cad/Line.h"
#include "cad/picture.h"
#include "openings/door.h"
#include "rooms/room.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stairWalking.h"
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
    // A straight stair on the floor from the start to the end, 36 wide,
    // rising from the bottom height by the rise (in model units).
    stairSection* addStair(const Location2& start, const Location2& end, double rise, double bottom = 0.0)
    {
        auto* stair = new stairSection;
        stair->setClosed(false);
        stair->deleteAllEdges();
        stair->appendEdge(new Line(pvector(start, end)));
        stair->setWidth(36.0);
        stair->setRise(int32_t(std::lround(rise / 0.0625)));
        stair->setBottomHeight(int32_t(std::lround(bottom / 0.0625)));
        SparsePtrArray<lobject*>& objects = mFloor->getPicture().getObjectList();
        objects.setAt(objects.size(), stair);
        return stair;
    }
    // A room of type 1 over the whole floor, its floor at 0.
    void addRoomEverywhere()
    {
        auto* whole = new room;
        whole->setOutline({Location2(-1000, -1000), Location2(1000, -1000), Location2(1000, 1000), Location2(-1000, 1000)});
        whole->setRoomType(1);
        mFloor->getRooms().setAt(mFloor->getRooms().size(), whole);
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

TEST_F(CameraWalk, AStairIsFoundUnderAPointAlongItsWalkingLine)
{
    const stairSection* stair = addStair(Location2(0, 0), Location2(144, 0), 72.0, 10.0);
    EXPECT_EQ(findStairAt(*mFloor, Location2(50, 17)), stair);
    EXPECT_EQ(findStairAt(*mFloor, Location2(50, 19)), nullptr);
    EXPECT_EQ(findStairAt(*mFloor, Location2(-1, 0)), nullptr);
    EXPECT_EQ(findStairAt(*mFloor, Location2(145, 0)), nullptr);
    int status = -1;
    double height = 0.0;
    EXPECT_EQ(findStairHeightAt(mFloor, Location2(50, 5), status, height, nullptr), stair);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(height, 10.0 + 25.0);
    EXPECT_EQ(findStairHeightAt(mFloor, Location2(50, 30), status, height, nullptr), nullptr);
    EXPECT_EQ(status, -1);
    // With a camera, it goes onto the walking line looking along it.
    camera c = walker(170.0);
    EXPECT_EQ(findStairHeightAt(mFloor, Location2(50, 5), status, height, &c), stair);
    EXPECT_EQ(c.getPosition().x, 50.0);
    EXPECT_EQ(c.getPosition().y, 0.0);
    EXPECT_DOUBLE_EQ(c.getDirection().dx, -1.0);
    EXPECT_EQ(c.getFocalDistance(), 100.0);
}

TEST_F(CameraWalk, AStairEntryAheadDrawsTheWalkerToIt)
{
    const stairSection* stair = addStair(Location2(0, 0), Location2(144, 0), 72.0);
    camera c = walker(10.0);
    c.setPosition(Location2(-40.0, -5.0));
    int32_t status = 0;
    EXPECT_EQ(c.stepOnStairsAndWalls(*mFloor, status, 12.0), stair);
    EXPECT_EQ(status & 1, 1);
    // Toward the middle of the entry.
    EXPECT_NEAR(c.getWalkDirection().getAngle(), std::atan2(5.0, 40.0), 1e-9);
    // Walking away from it, no stair is met.
    camera away = walker(180.0);
    away.setPosition(Location2(-40.0, 0.0));
    EXPECT_EQ(away.stepOnStairsAndWalls(*mFloor, status, 12.0), nullptr);
}

TEST_F(CameraWalk, ClimbingAStairTiltsTheCameraUpItAndLevelGroundTiltsItBack)
{
    // Rise over length 0.5.
    addStair(Location2(0, 0), Location2(144, 0), 72.0);
    camera c = walker(0.0);
    c.setPosition(Location2(10.0, 0.0));
    c.setHeightAboveFloor(60.0);
    c.setTilt(0.0);
    ASSERT_TRUE(c.applyCommand(&mView, 490, 12.0, 0));
    EXPECT_EQ(c.getPosition().x, 22.0);
    EXPECT_NEAR(c.getTilt(), -std::atan(0.375), 1e-12);
    EXPECT_NEAR(c.getEyeElevation(), 60.0 + 11.0, 1e-9);
    EXPECT_NE(c.getWalkStair(), nullptr);
    // Up the stair the tilt stays; past its top, on level ground, it is
    // level again.
    while (c.getPosition().x < 150.0) {
        ASSERT_TRUE(c.applyCommand(&mView, 490, 12.0, 0));
        if (c.getPosition().x < 144.0) {
            EXPECT_NEAR(c.getTilt(), -std::atan(0.375), 1e-12) << c.getPosition().x;
        }
    }
    EXPECT_EQ(c.getTilt(), 0.0);
    EXPECT_EQ(c.getWalkStair(), nullptr);

    // A camera that keeps its tilt while walking keeps it on the stair.
    resetStairTilt();
    camera kept = walker(0.0);
    kept.setPosition(Location2(10.0, 0.0));
    kept.setTilt(0.0);
    kept.setRefreshFlags(camera::kKeepTiltWhileWalking);
    ASSERT_TRUE(kept.applyCommand(&mView, 490, 12.0, 0));
    EXPECT_EQ(kept.getTilt(), 0.0);
}

// A landing 100 square at the origin, 30 high; the edges whose stair ids
// are given lead on to stairs.
TEST_F(CameraWalk, OnALandingTheWalkerTurnsRoundWhereItsStairEdgesMeet)
{
    addRoomEverywhere();
    auto* platform = new landing;
    const Location2 corners[] = {Location2(0, 0), Location2(100, 0), Location2(100, 100), Location2(0, 100)};
    for (int i = 0; i < 4; ++i) {
        platform->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    platform->setClosed(true);
    platform->setHeight(int32_t(std::lround(30.0 / 0.0625)));
    SparsePtrArray<lobject*>& objects = mFloor->getPicture().getObjectList();
    objects.setAt(objects.size(), platform);

    struct Case {
        const char* name;
        std::vector<int32_t> stairIds;
        double heading;    // degrees
        Location2 eye;     // where it ends
        Vector2 direction; // unit, afterwards
    };
    // The bottom and right edges lead on: they meet at (100, 0), 50 from
    // both their middles. Heading right with the pivot on the right, the
    // walker goes round it clockwise; heading left, anticlockwise.
    const double r = std::hypot(48.0, 30.0); // from the pivot to (52, 30)
    const double l = std::hypot(72.0, 30.0); // from the pivot to (28, 30)
    const Case cases[] = {
        {"pivot on the right", {5, 6, -1, -1}, 0.0, Location2(100 - 48 / r * 50, 30 / r * 50),
         Vector2(30 / r, 48 / r, 1.0)},
        {"pivot on the left", {5, 6, -1, -1}, 180.0, Location2(100 - 72 / l * 50, 30 / l * 50),
         Vector2(-30 / l, -72 / l, 1.0)},
        {"one stair edge: straight on", {-1, 6, -1, -1}, 0.0, Location2(52, 30), Vector2(1.0, 0.0, 1.0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int32_t i = 0; i < platform->numEdges(); ++i) {
            intersection::resetEdgeRecord(platform->getLine(i));
            platform->getEdgeRecord(i)->sectionIndex = size_t(i) < k.stairIds.size() ? k.stairIds[size_t(i)] : -1;
        }
        camera c = walker(k.heading);
        c.setPosition(Location2(40.0, 30.0));
        c.setHeightAboveFloor(60.0);
        c.walk(&mView, 12.0);
        EXPECT_NEAR(c.getPosition().x, k.eye.x, 1e-9);
        EXPECT_NEAR(c.getPosition().y, k.eye.y, 1e-9);
        EXPECT_NEAR(c.getDirection().dx, k.direction.dx, 1e-9);
        EXPECT_NEAR(c.getDirection().dy, k.direction.dy, 1e-9);
        EXPECT_NEAR(c.getFocalDistance(), 100.0, 1e-9) << "the focal distance is kept";
        EXPECT_NEAR(c.getEyeElevation(), 90.0, 1e-9) << "the eye stands on the landing";
    }
}

// On the second floor, the top of a stair of the first floor is entered
// where the stair leads down through an "Open Below" room; under a room of
// another type it is not there for the walker.
TEST_F(CameraWalk, AStairOfTheFloorBelowIsEnteredFromAboveThroughAnOpening)
{
    const stairSection* stair = addStair(Location2(0, 0), Location2(144, 0), 108.0);
    mDocument.setFloorPlan(2, std::make_unique<plan>(&mDocument));
    plan* upper = mDocument.getFloorPlan(2);
    auto* opening = new room;
    opening->setOutline({Location2(-1000, -1000), Location2(1000, -1000), Location2(1000, 1000), Location2(-1000, 1000)});
    upper->getRooms().setAt(upper->getRooms().size(), opening);
    for (const int16_t type : {int16_t(7), int16_t(1)}) {
        SCOPED_TRACE(type);
        opening->setRoomType(type);
        camera c = walker(175.0);
        c.setPosition(Location2(190.0, 0.0));
        c.setFloorNumber(2);
        int32_t status = 0;
        const lobject* found = c.stepOnStairsAndWalls(*upper, status, 12.0);
        if (type == 7) {
            EXPECT_EQ(found, stair);
            EXPECT_EQ(status, 3) << "turned, and the stair is the floor below's";
            // Drawn toward the middle of its top entry.
            EXPECT_NEAR(c.getWalkDirection().getAngle(), std::atan2(0.0, -46.0), 1e-9);
        } else {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(status, 0);
        }
    }
}

TEST_F(CameraWalk, ClimbingMoreThan50ToTheTopMovesToTheNextFloor)
{
    mDocument.setFloorPlan(2, std::make_unique<plan>(&mDocument));
    addRoomEverywhere();
    addStair(Location2(0, 0), Location2(144, 0), 108.0);
    camera c = walker(0.0);
    c.setPosition(Location2(10.0, 0.0));
    for (int step = 0; step < 12 && c.getFloorNumber() == 1; ++step) {
        ASSERT_TRUE(c.applyCommand(&mView, 490, 12.0, 0));
    }
    EXPECT_EQ(c.getFloorNumber(), 2);
    EXPECT_GT(c.getPosition().x, 144.0);
    EXPECT_LE(c.getPosition().x, 144.0 + 18.0);

    // A low stair stays on its floor.
    Document low;
    low.setGenInfo(std::make_unique<genPlanInfo>(&low));
    low.setFloorPlan(1, std::make_unique<plan>(&low));
    low.setFloorPlan(2, std::make_unique<plan>(&low));
    mFloor = low.getFloorPlan(1);
    addRoomEverywhere();
    addStair(Location2(0, 0), Location2(144, 0), 40.0);
    camera lowWalker(&low);
    lowWalker.setKind(camera::kFullCamera);
    lowWalker.setPerspective(true);
    lowWalker.setPosition(Location2(10.0, 0.0));
    lowWalker.setDirection(Vector2(1.0, 0.0, 100.0));
    lowWalker.setWalkDirection(Vector2(1.0, 0.0, 100.0));
    for (int step = 0; step < 14; ++step) {
        ASSERT_TRUE(lowWalker.applyCommand(nullptr, 490, 12.0, 0));
    }
    EXPECT_EQ(lowWalker.getFloorNumber(), 1);
    EXPECT_GT(lowWalker.getPosition().x, 150.0);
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
