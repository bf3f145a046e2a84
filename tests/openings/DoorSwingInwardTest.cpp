// Doors placed in a house's outer walls open into the house, whichever way
// the wall runs, and their threshold lies on the outside.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "openings/door.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"

namespace {

struct HouseDoors : ::testing::Test, rooms_test::WallPlan {
};

// Whether the point lies inside the rectangle the loop of walls encloses.
bool insideHouse(const Location2& p) { return p.x > 0.0 && p.x < 360.0 && p.y > 0.0 && p.y < 240.0; }

} // namespace

TEST_F(HouseDoors, AnOuterDoorSwingsIntoTheHouseWhicheverWayItsWallRuns)
{
    // One loop drawn counter-clockwise and one clockwise: the outside lies
    // to the right of the walls of the first and to the left of the second's.
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            delete floor->getWalls().getAt(i);
            floor->getWalls().setAt(i, nullptr);
        }
        vertices.clear();
        std::vector<Location2> corners{{0, 0}, {360, 0}, {360, 240}, {0, 240}};
        if (clockwise) {
            corners = {{0, 0}, {0, 240}, {360, 240}, {360, 0}};
        }
        const std::vector<Wall*> walls = loop(corners);
        document.makeAllPlats();
        for (Wall* wall : walls) {
            const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
            std::unique_ptr<opening> made(wall->createOpening(middle, 0, 335, nullptr, nullptr, false));
            auto* placed = dynamic_cast<door*>(made.get());
            ASSERT_NE(placed, nullptr);
            ASSERT_FALSE(placed->isOnInteriorWall());
            // The leaf hangs on the inner face: its pivot and the tip of the
            // swing lie inside the house.
            const Location2 pivot = placed->getJambPoint(placed->getHingeSide(), placed->getSwingSide());
            EXPECT_TRUE(insideHouse(pivot)) << pivot.x << ", " << pivot.y;
            const Vector2 leaf = placed->getSwingDirection();
            const Location2 tip(pivot.x + leaf.dx * 20.0, pivot.y + leaf.dy * 20.0);
            EXPECT_TRUE(insideHouse(tip)) << tip.x << ", " << tip.y;
            // The jambs' points on the exterior face lie outside.
            const Location2 out = placed->getJambPoint(0, placed->getExteriorFace());
            EXPECT_FALSE(insideHouse(out)) << out.x << ", " << out.y;
            made.reset();
        }
    }
}
