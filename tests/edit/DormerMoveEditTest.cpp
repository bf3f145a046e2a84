// Dragging a dormer: the move works on the dormer's preview while the
// pointer moves and leaves the dormer alone; the release moves the dormer
// and builds it again where it now stands, its walls and footprint moved
// by exactly the drag.
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "edit/EditObjectCopy.h"
#include "edit/MoveEditBehavior.h"
#include "roof/Roof.h"
#include "roof/RoofPlaneFixture.h"
#include "roof/dormTempDraw.h"
#include "roof/dormerBox.h"
#include "rooms/WallPlanFixture.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"

namespace {

using edittest::EditFixture;

// An exterior wall along the x axis (its outside +y) under a 6 in 12 roof
// plane rising from y 12 into -y, and a Gable dormer 40 wide built on it
// at x 100.
class DormerMoveEditTest : public EditFixture {
protected:
    DormerMoveEditTest()
    {
        getPrefMgr().values().setInt(kPrefBumpingOn, 0);
        house.wall({0, 0}, {480, 0});
        host = roof_test::rectanglePlane(480.0, 1000.0, std::atan(0.5) * 180.0 / std::numbers::pi, 100.0).release();
        host->move(Location3(0.0, 12.0, 0.0));
        house.floor->getPicture().addObject(host, -1, 0);
        host->setDocument(house.document);
        dormer = new dormerBox();
        dormer->setWidth(40.0);
        house.floor->getPicture().addObject(dormer, -1, 1);
        dormer->setDocument(house.document);
        mView.setDocument(&house.document);
        mView.setBasePlanPtr(house.floor);
    }
    ~DormerMoveEditTest() override
    {
        info().setEdit(nullptr);
        if (mEdit != nullptr) {
            edit::destroy(mEdit);
        }
        mView.setBasePlanPtr(nullptr);
        mView.setDocument(&mDocument);
    }

    rooms_test::WallPlan house;
    Roof* host = nullptr;
    dormerBox* dormer = nullptr;
};

} // namespace

TEST_F(DormerMoveEditTest, ADraggedDormerIsBuiltAgainWhereTheDragEnds)
{
    ASSERT_EQ(dormer->buildDormer(*house.floor, Location2(100, 5)), 0);
    const Wall* rightBefore = dormer->getWall(dormerBox::kRightWall);
    ASSERT_NE(rightBefore, nullptr);
    const Location2 wallStart = rightBefore->getEndPoint(0);
    const Location2 wallEnd = rightBefore->getEndPoint(1);
    const Location2 origin = dormer->getAxis().getStart();
    ASSERT_NE(dormer->getDormPlane(0), nullptr);
    const Location2 footprintCorner = dormer->getDormPlane(0)->getLine(0).getStart();

    mEdit = new edit(mView);
    info().setEdit(mEdit);
    mEdit->setObject(dormer);
    auto behavior = std::make_unique<MoveEditBehavior>(mEdit);
    MoveEditBehavior& move = *behavior;
    mEdit->pushBehavior(std::move(behavior));
    const Location2 anchor(100, -30);
    move.setStartPoint(anchor);
    mEdit->setPlanPoint(anchor);

    const EditObjectCopy copy = dormer->makeEditCopy();
    auto* preview = dynamic_cast<dormTempDraw*>(copy.getFirst().get());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(move.mouseDown(preview));
    mEdit->setPlanPoint(Location2(anchor.x + 24.0, anchor.y));
    ASSERT_TRUE(move.mouseDrag(preview));
    // The preview follows the pointer; the dormer waits for the release.
    EXPECT_NEAR(preview->getAxis().getStart().x, origin.x + 24.0, 1e-9);
    EXPECT_NEAR(preview->getAxis().getStart().y, origin.y, 1e-9);
    EXPECT_EQ(dormer->getAxis().getStart().distanceTo(origin), 0.0);
    EXPECT_EQ(dormer->getWall(dormerBox::kRightWall), rightBefore);

    std::vector<lobject*> changed;
    ASSERT_TRUE(move.mouseUp(changed, dormer, preview));
    EXPECT_NEAR(dormer->getAxis().getStart().x, origin.x + 24.0, 1e-9);
    EXPECT_NEAR(dormer->getAxis().getStart().y, origin.y, 1e-9);
    ASSERT_TRUE(dormer->hasDormerParts());
    const Wall* right = dormer->getWall(dormerBox::kRightWall);
    ASSERT_NE(right, nullptr);
    EXPECT_LT(right->getEndPoint(0).distanceTo(Location2(wallStart.x + 24.0, wallStart.y)), 1e-6);
    EXPECT_LT(right->getEndPoint(1).distanceTo(Location2(wallEnd.x + 24.0, wallEnd.y)), 1e-6);
    // Its footprint stands in the host at the new place, once.
    const Roof* footprint = dormer->getDormPlane(0);
    ASSERT_NE(footprint, nullptr);
    EXPECT_EQ(footprint->getContainer(), host);
    EXPECT_LT(footprint->getLine(0).getStart().distanceTo(Location2(footprintCorner.x + 24.0, footprintCorner.y)), 1e-6);
    int footprints = 0;
    for (polyLineS* loop = host->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        ++footprints;
    }
    EXPECT_EQ(footprints, 1);
    int walls = 0;
    for (int32_t i = 0; i < house.floor->getWalls().size(); ++i) {
        walls += house.floor->getWalls().getAt(i) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(walls, 4) << "the house wall and the dormer's three";
}

// A side of the dormer dragged out by an edit: the dormer is built again at
// its new width, the other side staying; the preview widens its outlines
// instead and leaves the dormer alone.
TEST_F(DormerMoveEditTest, ASideMovedByAnEditBuildsTheDormerAgainAtItsNewWidth)
{
    ASSERT_EQ(dormer->buildDormer(*house.floor, Location2(100, 5)), 0);
    const Wall* left = dormer->getWall(dormerBox::kLeftWall);
    const Wall* right = dormer->getWall(dormerBox::kRightWall);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const Location2 leftStart = left->getEndPoint(0);
    const Location2 rightStart = right->getEndPoint(0);
    const double width = dormer->getWidth();
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    mEdit->setObject(dormer);

    // Edge 2 is the box's side 1, its right side.
    const EditObjectCopy copy = dormer->makeEditCopy();
    auto* preview = dynamic_cast<dormTempDraw*>(copy.getFirst().get());
    ASSERT_NE(preview, nullptr);
    preview->offsetEdge(2, 12.0, mEdit);
    EXPECT_EQ(preview->getFittedWidth(), width + 12.0);
    EXPECT_EQ(dormer->getWidth(), width);
    EXPECT_EQ(dormer->getWall(dormerBox::kRightWall), right);

    EXPECT_NE(dormer->offsetEdge(2, 12.0, mEdit), 0);
    EXPECT_EQ(dormer->getWidth(), width + 12.0);
    ASSERT_TRUE(dormer->hasDormerParts());
    const Wall* newLeft = dormer->getWall(dormerBox::kLeftWall);
    const Wall* newRight = dormer->getWall(dormerBox::kRightWall);
    ASSERT_NE(newLeft, nullptr);
    ASSERT_NE(newRight, nullptr);
    const Vector2 n = dormer->getRightNormal();
    const auto across = [&n](const Location2& from, const Location2& to) {
        return (to.x - from.x) * n.dx + (to.y - from.y) * n.dy;
    };
    EXPECT_NEAR(across(leftStart, newLeft->getEndPoint(0)), 0.0, 1e-6) << "the left side moved";
    EXPECT_NEAR(across(rightStart, newRight->getEndPoint(0)), 12.0, 1e-6) << "the right wall is not 12 further out";
}
