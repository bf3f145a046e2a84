// The dormer's own walls inside its box.
#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "roof/dormerBox.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"

namespace {

// A dormer 40 wide and 60 deep running up +y; placed on a floor that may
// hold a building wall along the x axis (6 thick, its outer face at y -3).
struct DormerWalls : ::testing::Test {
    dormerBox* place(Location2 origin, int32_t type = dormerBox::kGable)
    {
        auto* made = new dormerBox();
        made->setAxis(pvector(origin, Vector2(0.0, 1.0, 60.0)));
        made->setWidth(40.0);
        made->setRoofType(type);
        house.floor->getPicture().addObject(made, -1, 1);
        made->setDocument(house.document);
        return made;
    }
    int wallCount() const
    {
        int n = 0;
        for (int32_t i = 0; i < house.floor->getWalls().size(); ++i) {
            n += house.floor->getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        return n;
    }

    rooms_test::WallPlan house;
};

} // namespace

TEST_F(DormerWalls, AWallDormerGetsItsSidesAndAnInvisibleBackAndStandsInTheHostWall)
{
    Wall* host = house.wall({0, 0}, {240, 0});
    dormerBox* dormer = place({100, -3});
    ASSERT_EQ(dormer->buildWalls(host), 0);
    EXPECT_EQ(dormer->getSourceWall(), host);
    EXPECT_EQ(dormer->getWall(dormerBox::kFrontWall), nullptr);
    Wall* right = dormer->getWall(dormerBox::kRightWall);
    Wall* left = dormer->getWall(dormerBox::kLeftWall);
    Wall* back = dormer->getWall(dormerBox::kBackWall);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(right->getDormer(), dormer);
    EXPECT_TRUE(back->isInvisible());
    EXPECT_EQ(back->getThickness(), 4.0);
    // Without the rooms option no dormer wall makes rooms.
    EXPECT_TRUE(right->hasNoRoomDefinition());
    EXPECT_TRUE(left->hasNoRoomDefinition());
    EXPECT_TRUE(back->hasNoRoomDefinition());
    // The sides stand inside the box by half their thickness, from the
    // host wall's middle to 2 in short of the box's back.
    const double h = WindUtilState::getDefaultWallThickness() / 2.0;
    EXPECT_NEAR(right->getReferenceLine().getStart().x, 120.0 - h, 1e-9);
    EXPECT_NEAR(left->getReferenceLine().getStart().x, 80.0 + h, 1e-9);
    EXPECT_NEAR(back->getReferenceLine().getStart().y, 55.0, 1e-9);
    EXPECT_EQ(dormer->findHostWall(nullptr, false), host);
}

TEST_F(DormerWalls, AFreeStandingDormerMakesItsOwnFrontAndAnEyebrowOnlyThat)
{
    dormerBox* dormer = place({100, 0});
    ASSERT_EQ(dormer->buildWalls(nullptr), 0);
    Wall* front = dormer->getWall(dormerBox::kFrontWall);
    ASSERT_NE(front, nullptr);
    for (size_t slot = 0; slot < 4; ++slot) {
        EXPECT_NE(dormer->getWall(slot), nullptr) << slot;
    }
    EXPECT_EQ(dormer->findHostWall(nullptr, false), front);
    EXPECT_EQ(wallCount(), 4);

    dormerBox* eyebrow = place({300, 0}, dormerBox::kEyebrow);
    ASSERT_EQ(eyebrow->buildWalls(nullptr), 0);
    EXPECT_NE(eyebrow->getWall(dormerBox::kFrontWall), nullptr);
    EXPECT_EQ(eyebrow->getWall(dormerBox::kRightWall), nullptr);
    EXPECT_EQ(eyebrow->getWall(dormerBox::kBackWall), nullptr);
    EXPECT_EQ(wallCount(), 5);
}

TEST_F(DormerWalls, AWallInTheBoxOrAHostAtAnAngleGivesNoWalls)
{
    // An interior wall across the box.
    Wall* host = house.wall({0, 0}, {240, 0});
    house.wall({60, 27}, {140, 27});
    dormerBox* dormer = place({100, -3});
    const int before = wallCount();
    EXPECT_EQ(dormer->buildWalls(host), dormerBox::kWallInTheWay);
    EXPECT_EQ(wallCount(), before);
    for (size_t slot = 0; slot < dormerBox::kWallCount; ++slot) {
        EXPECT_EQ(dormer->getWall(slot), nullptr) << slot;
    }
}
