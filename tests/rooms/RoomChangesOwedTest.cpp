// A floor's room rebuild tells the document when its rooms changed, so that
// the platforms built from them follow: also when the rooms' area sums come
// out equal (a room split in two, two rooms made one).
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::TwoFloors;

// Floor 1 holds a room 240 x 96 (the fixture's 120 x 96 grown), floor 2 a
// room over it; the document's platforms are built.
struct StoreyBelowChanged : TwoFloors {
    void SetUp() override
    {
        TwoFloors::SetUp();
        moveVertex({120, 0}, {240, 0});
        moveVertex({120, 96}, {240, 96});
        drawAbove({{0, 0}, {240, 0}, {240, 96}, {0, 96}});
        buildDocument();
        const std::vector<double> floors = platformAreas(*lowerPlan, platForm::kFloor);
        ASSERT_EQ(floors.size(), 1u);
        mHouseInside = floors[0];
    }
    void buildDocument() { document.BuildRoofFloorsCeilings(document.getRebuildFlags(), true); }

    static std::vector<double> roomAreas(plan& floor)
    {
        std::vector<double> areas;
        for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
            const room* r = floor.getRooms().getAt(i);
            if (r != nullptr && r->isValid() && r->getSignedArea() > 0.0) {
                areas.push_back(r->getInteriorArea());
            }
        }
        std::sort(areas.begin(), areas.end());
        return areas;
    }
    static double signedAreaSum(plan& floor)
    {
        double sum = 0.0;
        for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
            const room* r = floor.getRooms().getAt(i);
            if (r != nullptr && r->getSignedArea() > 0.0) {
                sum += r->getSignedArea();
            }
        }
        return sum;
    }
    static std::vector<double> platformAreas(plan& floor, int32_t kind)
    {
        std::vector<double> areas;
        for (int32_t i = 0; i < floor.getPlatforms().size(); ++i) {
            platForm* p = floor.getPlatforms().getAt(i);
            if (p != nullptr && p->getPlatKind() == kind) {
                areas.push_back(p->getArea());
            }
        }
        std::sort(areas.begin(), areas.end());
        return areas;
    }
    // Rooms of one floor height share one floor platform, and the storey
    // above keeps one ceiling under them: over the house's inside, whatever
    // walls part it, named after the largest room of floor 1.
    void expectPlatformsOfTheRoomsBelow()
    {
        int32_t largest = -1;
        double largestArea = 0.0;
        for (int32_t i = 0; i < lowerPlan->getRooms().size(); ++i) {
            const room* r = lowerPlan->getRooms().getAt(i);
            if (r != nullptr && r->isValid() && r->getSignedArea() > 0.0 && r->getInteriorArea() > largestArea) {
                largest = i;
                largestArea = r->getInteriorArea();
            }
        }
        ASSERT_GE(largest, 0);
        for (const auto& [where, kind] : {std::pair{lowerPlan, platForm::kFloor}, {upperPlan, platForm::kCeilingBelow}}) {
            SCOPED_TRACE(kind);
            const std::vector<double> platforms = platformAreas(*where, kind);
            ASSERT_EQ(platforms.size(), 1u);
            EXPECT_NEAR(platforms[0], mHouseInside, 1e-6);
        }
        for (int32_t i = 0; i < lowerPlan->getPlatforms().size(); ++i) {
            const platForm* p = lowerPlan->getPlatforms().getAt(i);
            if (p != nullptr && p->getPlatKind() == platForm::kFloor) {
                EXPECT_EQ(p->getRoomNo(), largest);
            }
        }
    }
    // The area of the floor platform of the house's one room, as built
    // before any edit.
    double mHouseInside = 0.0;
    // The edit changes floor 1's rooms but not the sums of their areas (the
    // rooms' loops run along the centre line of a wall between rooms); the
    // document's rooms are owed a rebuild, which builds the platforms of the
    // rooms there are now.
    void expectEditOwesThePlatforms(const std::function<void()>& edit, size_t roomsAfter)
    {
        const double sumBefore = signedAreaSum(*lowerPlan);
        edit();
        ASSERT_EQ(roomAreas(*lowerPlan).size(), roomsAfter);
        EXPECT_NEAR(signedAreaSum(*lowerPlan), sumBefore, 1e-6);
        EXPECT_TRUE(document.roomsInvalid());
        buildDocument();
        EXPECT_FALSE(document.roomsInvalid());
        expectPlatformsOfTheRoomsBelow();
    }
};

TEST_F(StoreyBelowChanged, AWallDrawnAcrossTheRoomOwesTheDocumentItsPlatforms)
{
    ASSERT_FALSE(document.roomsInvalid());
    ASSERT_EQ(roomAreas(*lowerPlan).size(), 1u);
    expectPlatformsOfTheRoomsBelow();
    // Drawn with ends of its own on the long walls: the wall joins them
    // where it meets them.
    expectEditOwesThePlatforms([&] { wall({100, 0}, {100, 96}); }, 2);
}

TEST_F(StoreyBelowChanged, TheWallBetweenTwoRoomsMovedOrNoLongerBoundingRoomsOwesTheDocumentTheirPlatforms)
{
    struct Edit {
        const char* name;
        std::function<void(Wall&)> apply;
        size_t roomsAfter;
    };
    const Edit edits[] = {
        {"moved", [](Wall& between) { between.offsetSideways(30.0); }, 2},
        // As the wall dialog leaves it: the rooms are one across the wall.
        {"no longer bounding rooms",
         [this](Wall& between) {
             between.invalidateRooms();
             between.setNoRoomDefinition(true);
             lowerPlan->rebuildRooms(1, kVersionNewestForTests);
         },
         1},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        Wall* between = wall({100, 0}, {100, 96});
        document.invalidateRooms();
        buildDocument();
        ASSERT_EQ(roomAreas(*lowerPlan).size(), 2u);
        ASSERT_FALSE(document.roomsInvalid());
        expectEditOwesThePlatforms([&] { edit.apply(*between); }, edit.roomsAfter);
        removeWall(between);
    }
}

// The whole storey moved sideways in one edit (every wall selected and
// dragged): every room keeps its slot and its area, only where it stands
// changed, and the platforms must follow it there.
TEST_F(StoreyBelowChanged, TheRoomsMovedWholeOweTheDocumentTheirPlatformsThoughNoAreaChanged)
{
    ASSERT_FALSE(document.roomsInvalid());
    const double sumBefore = signedAreaSum(*lowerPlan);
    const Location2 labelBefore = lower->getLabelPoint();
    std::vector<WallVertex*> moved;
    for (int32_t i = 0; i < lowerPlan->getWalls().size(); ++i) {
        if (Wall* each = lowerPlan->getWalls().getAt(i)) {
            for (const WallVertexPtr& vertex : each->getVertices()) {
                if (std::find(moved.begin(), moved.end(), vertex.get()) == moved.end()) {
                    moved.push_back(vertex.get());
                    vertex->setLocation(vertex->getLocation() + Vector2(36.0, 0.0));
                }
            }
        }
    }
    for (int32_t i = 0; i < lowerPlan->getWalls().size(); ++i) {
        if (Wall* each = lowerPlan->getWalls().getAt(i)) {
            each->setReferenceLine(
                pvector(each->getVertices().front()->getLocation(), each->getVertices().back()->getLocation()));
            each->invalidateRooms();
        }
    }
    lowerPlan->rebuildRooms(1, kVersionNewestForTests);
    ASSERT_EQ(roomAreas(*lowerPlan).size(), 1u);
    EXPECT_NEAR(signedAreaSum(*lowerPlan), sumBefore, 1e-6);
    ASSERT_NE(lowerPlan->findRoomAt({60 + 36, 48}, -1, nullptr), nullptr);
    EXPECT_NEAR(lowerPlan->findRoomAt({60 + 36, 48}, -1, nullptr)->getLabelPoint().x, labelBefore.x + 36.0, 1.0);
    EXPECT_TRUE(document.roomsInvalid());
    buildDocument();
    for (int32_t i = 0; i < lowerPlan->getPlatforms().size(); ++i) {
        platForm* p = lowerPlan->getPlatforms().getAt(i);
        if (p != nullptr && p->getPlatKind() == platForm::kFloor) {
            double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
            p->getBox2D(left, top, right, bottom);
            EXPECT_GT(left, 36.0);
            EXPECT_GT(right, 240.0);
        }
    }
}

TEST_F(StoreyBelowChanged, ARebuildThatLeavesEveryRoomAsItWasOwesTheDocumentNothing)
{
    wall({100, 0}, {100, 96});
    buildDocument();
    ASSERT_EQ(roomAreas(*lowerPlan).size(), 2u);
    ASSERT_FALSE(document.roomsInvalid());
    for (int32_t i = 0; i < lowerPlan->getWalls().size(); ++i) {
        if (Wall* each = lowerPlan->getWalls().getAt(i)) {
            each->invalidateRooms();
        }
    }
    lowerPlan->rebuildRooms(1, kVersionNewestForTests);
    EXPECT_EQ(roomAreas(*lowerPlan).size(), 2u);
    EXPECT_FALSE(document.roomsInvalid());
}

} // namespace
