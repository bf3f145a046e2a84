// How a wall answers picks: the distance of its outline, the room beside a
// picked side surface, a curved wall's centre, a dormer's wall, rectangle
// picks, the side a 3D pick lands on, and the report of a wall the program
// made.
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditSurfaceData.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "model/FindInfo.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

using testing_support::IntPreferenceGuard;
using testing_support::ReportWatch;

struct PickFloor : ::testing::Test {
    PickFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        // Walls measured by their centre lines.
        document.getGenInfo()->setWallResizeAbout(0);
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* addWall(Location2 a, Location2 b)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), {}, {}, 6.0, floor, 8);
        wall->setDocument(document);
        return wall;
    }
    static FindInfoResult pick(Wall& wall, Location2 point, int32_t mode, double tolerance = 3.0)
    {
        FindInfo info(tolerance);
        info.mPoint = point;
        info.mMode = mode;
        FindInfoResult result(&wall);
        wall.findHit(info, result);
        return result;
    }

    Document document;
    plan* floor = nullptr;
};

TEST_F(PickFloor, APickMeasuresTheOutlineAndInsideIsNearest)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    struct Case {
        Location2 point;
        double distance;
    };
    // The wall is 6 thick: its sides lie at y = 3 and y = -3.
    const Case cases[] = {
        {{50, 5}, 2.0},   // beside side 0
        {{50, -7}, 4.0},  // beside side 1
        {{110, 0}, 10.0}, // beyond the end
        {{50, 3}, 0.0},   // on a side
    };
    for (const Case& c : cases) {
        const FindInfoResult result = pick(*wall, c.point, 2);
        EXPECT_EQ(result.mObject, wall);
        EXPECT_NEAR(result.mDistance, c.distance, 1e-9) << c.point.x << " " << c.point.y;
        EXPECT_EQ(result.mPart, Wall::kWallHitPart);
    }
    // Inside the wall, away from its sides, the wall is as near as can be.
    const FindInfoResult inside = pick(*wall, {50, 1}, 2);
    EXPECT_EQ(inside.mDistance, std::numeric_limits<double>::denorm_min());
}

TEST_F(PickFloor, APickInsideTheWallBeatsTheNearerOfTwoWallsOutside)
{
    Wall* first = addWall({0, 0}, {100, 0});
    Wall* second = addWall({0, 8}, {100, 8});
    // Between the two walls: the first's side at 3, the second's at 5.
    EXPECT_LT(pick(*second, {50, 4.5}, 2).mDistance, pick(*first, {50, 4.5}, 2).mDistance);
    // Inside the first wall at its side nearest the second one.
    EXPECT_LT(pick(*first, {50, 2.9}, 2).mDistance, pick(*second, {50, 2.9}, 2).mDistance);
}

TEST_F(PickFloor, ASidePickAnswersTheRoomThereWhenRoomsComeFirst)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    WallVertex* a = wall->getVertices().front().get();
    WallVertex* b = wall->getVertices().back().get();
    room beside;
    beside.setRoomType(3);
    beside.addWallSide(wall, 1, b, a);
    ASSERT_TRUE(beside.linkWallSides());

    FindInfo info(3.0);
    info.mPoint = Location2(50, -3);
    info.mMode = 2;
    auto pickSide = [&](int16_t side) {
        FindInfoResult result(wall);
        result.mData = std::make_shared<WallEditSurfaceData>(1, side);
        wall->findHit(info, result);
        return result;
    };
    {
        IntPreferenceGuard roomsFirst(197, 1);
        // The room runs back along the wall, on its right: side 1's surface
        // looks into it.
        const FindInfoResult onRoomSide = pickSide(1);
        EXPECT_EQ(onRoomSide.mObject, &beside);
        EXPECT_EQ(onRoomSide.mIndex, 0);
        EXPECT_EQ(pickSide(0).mObject, wall);
        // A railing never answers a room of type 0.
        beside.setRoomType(0);
        wall->setRailing(true);
        EXPECT_EQ(pickSide(1).mObject, wall);
        wall->setRailing(false);
        EXPECT_EQ(pickSide(1).mObject, &beside);
        beside.setRoomType(3);
        // Beyond the room's stretch the wall stays the answer.
        info.mPoint = Location2(120, -3);
        EXPECT_EQ(pickSide(1).mObject, wall);
        // The snap pass takes no wall from a side pick.
        info.mMode = 5;
        EXPECT_EQ(pickSide(1).mObject, nullptr);
        info.mPoint = Location2(50, -3);
        info.mMode = 2;
    }
    IntPreferenceGuard wallsFirst(197, 0);
    EXPECT_EQ(pickSide(1).mObject, wall);
}

TEST_F(PickFloor, ACurvedWallIsFoundByItsCentreInTheCentreSearches)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    wall->setReferenceLine(cirArc(Location2(50, 0), 50.0, 0.0, M_PI, false));
    wall->update();
    ASSERT_TRUE(wall->isCurved());
    EXPECT_NEAR(wall->getPosition().x, 50.0, 1e-9);
    EXPECT_NEAR(wall->getPosition().y, 0.0, 1e-9);
    for (int32_t mode : {3, 5}) {
        const FindInfoResult centre = pick(*wall, {51, 0}, mode);
        EXPECT_NEAR(centre.mDistance, 1.0, 1e-9) << mode;
    }
    // A plain pick measures the outline, far from the centre.
    EXPECT_GT(pick(*wall, {51, 0}, 2).mDistance, 40.0);
}

TEST_F(PickFloor, ADormersWallAnswersTheDormer)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    Wall dormer;
    wall->setDormer(&dormer);
    FindInfoResult result = pick(*wall, {50, 5}, 2);
    EXPECT_EQ(result.mObject, &dormer);
    EXPECT_EQ(result.mPart, 2);
    EXPECT_EQ(result.mIndex, -1);
    // Without a view the dormer is never the nearest.
    EXPECT_EQ(result.mDistance, std::numeric_limits<double>::max());
    // A search without a kind keeps the wall.
    result = pick(*wall, {50, 5}, 0);
    EXPECT_EQ(result.mObject, wall);
    EXPECT_NEAR(result.mDistance, 2.0, 1e-9);
    wall->setDormer(nullptr);
}

TEST_F(PickFloor, RectanglePicksMeetTheOutlineAndThePositionIsTheMiddle)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    EXPECT_NEAR(wall->getPosition().x, 50.0, 1e-12);
    TovelView view;
    struct Case {
        double minX, minY, maxX, maxY;
        int16_t kind;
        bool hit;
    };
    const Case cases[] = {
        {40, 2, 60, 10, 0, true},     // across side 0
        {40, 4, 60, 10, 0, false},    // beside it
        {-1, -4, 101, 4, 1, true},    // the whole wall
        {-1, -4, 90, 4, 1, false},    // its end outside
        {45, -1, 55, 1, 2, true},     // around its middle
        {-5, -1, 5, 1, 2, false},     // around its start only
    };
    for (const Case& c : cases) {
        BoundingBox box;
        box.extendXY(Location2(c.minX, c.minY));
        box.extendXY(Location2(c.maxX, c.maxY));
        EXPECT_EQ(wall->hitTest(view, box, c.kind), c.hit) << c.minX << " " << c.minY << " kind " << c.kind;
    }
}

TEST_F(PickFloor, A3DPickTakesTheFacesSideOrTheSideFacingTheViewer)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    const Location2 at(50, 0);
    // Side 0 lies toward +y, side 1 toward -y.
    const Location3 fromSide0(0.0, 1.0, 0.2);
    const Location3 fromSide1(0.0, -1.0, 0.2);
    const Location3 fromAbove(0.0, 0.3, 1.0);
    struct Case {
        bool railing;
        int16_t faceKind;
        int16_t knownSide;
        Location3 toward;
        int32_t part; // 0: no answer
        int16_t side;
    };
    const Case cases[] = {
        {false, 51, 1, fromSide0, 1, 1}, // a wall takes the face's side
        {false, 52, 0, fromSide1, 2, 0}, // the lower part's face
        {false, 64, 1, fromSide1, 3, 1}, // the third part's face
        {false, 51, -1, fromSide0, 1, 0},
        {true, 51, 1, fromSide0, 1, 0}, // a railing: the side toward the viewer
        {true, 51, 0, fromSide1, 1, 1},
        {true, 51, 0, fromAbove, 0, 0}, // neither side faces the viewer enough
    };
    for (const Case& c : cases) {
        wall->setRailing(c.railing);
        const std::shared_ptr<WallEditSurfaceData> surface =
            wall->pickEditSurface(c.faceKind, c.knownSide, c.toward, at, std::sqrt(0.5));
        if (c.part == 0) {
            EXPECT_EQ(surface, nullptr);
            continue;
        }
        ASSERT_NE(surface, nullptr) << c.faceKind << " " << c.knownSide;
        EXPECT_EQ(surface->getPart(), c.part);
        EXPECT_EQ(surface->getSide(), c.side) << c.faceKind << " " << c.knownSide;
    }
    // In the contexts that take any facing side, a steep look still picks.
    wall->setRailing(true);
    ASSERT_NE(wall->pickEditSurface(51, -1, fromAbove, at, 0.0), nullptr);
    EXPECT_EQ(wall->pickEditSurface(51, -1, fromAbove, at, 0.0)->getSide(), 0);
    wall->setRailing(false);
}

TEST_F(PickFloor, SnappingFindsTheEndsMiddlesAndNearestPointsOfTheWallsLines)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    // The wall line and the two surfaces, at y = 0, 3 and -3.
    EXPECT_EQ(wall->makeSnapLines().size(), 3u);
    struct Case {
        int32_t kind;
        Location2 point;
        double tolerance;
        bool found;
        Location2 snapped;
    };
    const Case cases[] = {
        {0, {99, 2.5}, 2.0, true, {100, 3}},   // the end of side 0's surface
        {0, {1, -2}, 2.0, true, {0, -3}},      // the start of side 1's
        {0, {99, 1}, 2.0, true, {100, 0}},     // the wall line's end
        {1, {50, -2.5}, 2.0, true, {50, -3}},  // a middle
        {17, {30, 2}, 1.5, true, {30, 3}},     // the nearest line
        {17, {30, 1}, 2.5, true, {30, 0}},     // of two lines near, the nearer
        {0, {50, 10}, 2.0, false, {0, 0}},     // nothing near
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<snappingExtension>> extensions;
        Location2 snapped;
        ASSERT_EQ(wall->getSnapGeometry(c.kind, c.point, c.tolerance, extensions, snapped), c.found)
            << c.kind << " " << c.point.x << " " << c.point.y;
        if (c.found) {
            EXPECT_NEAR(snapped.x, c.snapped.x, 1e-12) << c.kind << " " << c.point.x;
            EXPECT_NEAR(snapped.y, c.snapped.y, 1e-12) << c.kind << " " << c.point.x;
        }
    }
    // An end snap offers its guide lines.
    std::vector<std::shared_ptr<snappingExtension>> extensions;
    Location2 snapped;
    ASSERT_TRUE(wall->getSnapGeometry(0, {99, 2.5}, 2.0, extensions, snapped));
    EXPECT_FALSE(extensions.empty());
}

TEST_F(PickFloor, SelectingAWallTheProgramMadeAsksForACheck)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    ReportWatch watch;
    wall->reportAutoGenerated();
    EXPECT_EQ(watch.countCode(Wall::kAutoGeneratedWallMessage), 0);
    wall->setAutoGenerated(true);
    wall->reportAutoGenerated();
    EXPECT_EQ(watch.countCode(272032225), 1);
}

} // namespace
