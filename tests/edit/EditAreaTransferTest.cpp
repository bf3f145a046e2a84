// What an edit area does to what lies inside it when its edit ends: walls
// split at its outline, their inside pieces moved, copied or deleted;
// objects taken by the test of their kind; rooms found again with their
// settings.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "document/genPlanInfo.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditAreaMembership.h"
#include "edit/EditAreaPolyline.h"
#include "edit/MoveEditBehavior.h"
#include "edit/edit.h"
#include "foundation/transform.h"
#include "rooms/WallPlanFixture.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

// A floor with walls, a view of it and an edit whose object is an area
// over the rectangle, made as the Edit Area tool makes it.
struct AreaWorld : rooms_test::WallPlan {
    TovelView view;
    edit* controller = nullptr;
    EditAreaPolyline* area = nullptr;

    AreaWorld()
    {
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setViewType(1);
    }
    ~AreaWorld()
    {
        if (controller != nullptr) {
            edit::destroy(controller);
        }
    }
    EditAreaPolyline& areaOver(double left, double bottom, double right, double top)
    {
        controller = new edit(view);
        auto made = std::make_unique<EditAreaPolyline>();
        made->setFromPoints({{left, bottom}, {right, bottom}, {right, top}, {left, top}}, false, true);
        made->initForPlan(floor, nullptr);
        made->setSourceFloor(floor->getFloorNumber());
        made->setCopiedDocument(document);
        area = made.get();
        controller->setObject(made.release());
        return *area;
    }
    std::vector<Wall*> walls() const
    {
        std::vector<Wall*> found;
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            if (Wall* w = floor->getWalls().getAt(i)) {
                found.push_back(w);
            }
        }
        return found;
    }
    // The wall whose reference line runs between the two points (either
    // way), or null.
    Wall* wallBetweenPoints(Location2 a, Location2 b, double tolerance = 1e-6) const
    {
        for (Wall* w : walls()) {
            const Location2 s = w->getEndPoint(0);
            const Location2 e = w->getEndPoint(1);
            if ((s.distanceTo(a) < tolerance && e.distanceTo(b) < tolerance) ||
                (s.distanceTo(b) < tolerance && e.distanceTo(a) < tolerance)) {
                return w;
            }
        }
        return nullptr;
    }
    std::string describeWalls() const
    {
        std::string text;
        for (Wall* w : walls()) {
            const Location2 s = w->getEndPoint(0);
            const Location2 e = w->getEndPoint(1);
            text += "(" + std::to_string(s.x) + "," + std::to_string(s.y) + ")-(" + std::to_string(e.x) + "," +
                    std::to_string(e.y) + ") ";
        }
        return text;
    }
};

} // namespace

TEST(EditAreaTransfer, AMoveAlongAWallSplitsItMovesTheInsidePieceAndJoinsTheGap)
{
    // An L of two walls; the area holds the end of the long one and the
    // whole short one, and moves 48 along the long one: the house grows.
    AreaWorld world;
    world.wall({0, 0}, {300, 0});
    Wall* side = world.wall({300, 0}, {300, 200});
    EditAreaPolyline& area = world.areaOver(200, -50, 350, 250);
    area.move(Location3(48, 0, 0));
    area.editEnded(*world.controller);

    EXPECT_EQ(world.wallBetweenPoints({348, 0}, {348, 200}), side) << "the short wall moved: " << world.describeWalls();
    ASSERT_NE(world.wallBetweenPoints({348, 0}, {348, 200}), nullptr) << world.describeWalls();
    // The long wall runs from 0 to the moved corner without a gap, on its line.
    double covered = 0.0;
    bool reachesCorner = false;
    for (Wall* w : world.walls()) {
        if (std::abs(w->getEndPoint(0).y) > 1e-9 || std::abs(w->getEndPoint(1).y) > 1e-9) {
            continue;
        }
        covered += w->getReferenceLine().getLength();
        reachesCorner = reachesCorner || w->getEndPoint(1).distanceTo({348, 0}) < 1e-6;
    }
    EXPECT_NEAR(covered, 348.0, 1e-6) << world.describeWalls();
    EXPECT_TRUE(reachesCorner) << world.describeWalls();
    // The corner is one vertex of both walls.
    Wall* upright = world.wallBetweenPoints({348, 0}, {348, 200});
    const WallVertexPtr corner = world.wallVertexAt({348, 0});
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getWalls().size(), 2u) << world.describeWalls();
    EXPECT_NE(std::find(corner->getWalls().begin(), corner->getWalls().end(), upright), corner->getWalls().end());

    EXPECT_FALSE(area.isMovePending());
    EXPECT_EQ(area.getSavedDocument(), nullptr) << "no saved document remains";
    double box[4];
    area.getBox2D(box[0], box[1], box[2], box[3]);
    EXPECT_NEAR(box[0], 248.0, 1e-9) << "the outline stands where the user put it";
}

TEST(EditAreaTransfer, AMoveAlongTheMiddleOfAWallLeavesItWhole)
{
    // The inside piece slides along its own line: the gap behind it is
    // closed and the overlap ahead trimmed, so the wall runs as before.
    AreaWorld world;
    world.wall({0, 0}, {300, 0});
    EditAreaPolyline& area = world.areaOver(100, -50, 200, 50);
    area.move(Location3(48, 0, 0));
    area.editEnded(*world.controller);
    double covered = 0.0;
    double farthest = 0.0;
    for (Wall* w : world.walls()) {
        covered += w->getReferenceLine().getLength();
        farthest = std::max({farthest, w->getEndPoint(0).x, w->getEndPoint(1).x});
    }
    EXPECT_NEAR(covered, 300.0, 1e-6) << world.describeWalls();
    EXPECT_NEAR(farthest, 300.0, 1e-6) << world.describeWalls();
}

TEST(EditAreaTransfer, ASidewaysMoveSplitsTheWallAndMovesOnlyTheInsidePiece)
{
    AreaWorld world;
    world.wall({0, 0}, {300, 0});
    EditAreaPolyline& area = world.areaOver(100, -50, 200, 50);
    area.move(Location3(0, 48, 0));
    area.editEnded(*world.controller);
    EXPECT_NE(world.wallBetweenPoints({0, 0}, {100, 0}), nullptr) << world.describeWalls();
    EXPECT_NE(world.wallBetweenPoints({100, 48}, {200, 48}), nullptr) << world.describeWalls();
    EXPECT_NE(world.wallBetweenPoints({200, 0}, {300, 0}), nullptr) << world.describeWalls();
    EXPECT_EQ(world.walls().size(), 3u) << world.describeWalls();
}

TEST(EditAreaTransfer, DeletingTheAreaDeletesTheInsidePiecesAndLeavesTheOutsideOnes)
{
    AreaWorld world;
    world.wall({0, 0}, {300, 0});
    world.wall({120, 100}, {180, 100});
    EditAreaPolyline& area = world.areaOver(100, -50, 200, 150);
    world.controller->deleteSelection(false, false);
    EXPECT_NE(world.wallBetweenPoints({0, 0}, {100, 0}), nullptr) << world.describeWalls();
    EXPECT_NE(world.wallBetweenPoints({200, 0}, {300, 0}), nullptr) << world.describeWalls();
    EXPECT_EQ(world.walls().size(), 2u) << world.describeWalls();
    EXPECT_EQ(world.controller->getObject(), &area) << "the area itself stays with its edit";
    EXPECT_FALSE(area.isDeletingContents());
}

TEST(EditAreaTransfer, ACopyCuttingAWallCopiesTheInsidePieceOnly)
{
    AreaWorld world;
    world.wall({0, 0}, {300, 0});
    world.areaOver(100, -50, 200, 50);
    std::unique_ptr<lobject> cloned(world.area->clone());
    auto* copy = dynamic_cast<EditAreaPolyline*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    copy->setSourceFloor(world.floor->getFloorNumber());
    copy->move(Location3(0, 200, 0));
    copy->editEnded(*world.controller);
    EXPECT_NE(world.wallBetweenPoints({0, 0}, {300, 0}), nullptr) << "the source wall stays whole: " << world.describeWalls();
    EXPECT_NE(world.wallBetweenPoints({100, 200}, {200, 200}), nullptr) << world.describeWalls();
    EXPECT_EQ(world.walls().size(), 2u) << world.describeWalls();
}

// --- The Edit Area tool, as the window drives it ------------------------------------------------

namespace {

class EditAreaToolFixture : public edittest::ModeFixture {
protected:
    EditAreaToolFixture()
    {
        mView.setViewType(1);
        useFlatTransform();
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mFloor = mDocument.getFloorPlan(1);
        mView.setBasePlanPtr(mFloor);
    }
    ~EditAreaToolFixture() override { endWindowEdits(); }

    // The window's edit of an edit area, null for none.
    edit* areaEdit()
    {
        for (edit* controller : {info().getEdit(), info().getMoveEdit()}) {
            if (controller != nullptr && controller->isEditArea()) {
                return controller;
            }
        }
        return nullptr;
    }
    int x(double planX) { return static_cast<int>(std::lround(deviceAt(Location2(planX, 0)).x)); }
    int y(double planY) { return static_cast<int>(std::lround(deviceAt(Location2(0, planY)).y)); }

    plan* mFloor = nullptr;
};

} // namespace

TEST_F(EditAreaToolFixture, ABandDrawnWithTheToolBecomesAnAreaWhoseMoveCarriesTheWallPieceInside)
{
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(-40, 0), Location2(40, 0)), {}, {}, 4.0, mFloor, 8);
    wall->setDocument(mDocument);
    wall->update(Wall::kUpdateInPlan);
    ASSERT_EQ(mFloor->getWalls().size(), 1);

    enterMode(646);
    ASSERT_TRUE(pressAt(x(-10), y(20)));
    move(x(0), y(0));
    move(x(10), y(-10));
    releaseAt(x(10), y(-10));
    edit* controller = areaEdit();
    ASSERT_NE(controller, nullptr) << "the band made no area";
    auto* area = dynamic_cast<EditAreaPolyline*>(controller->getObject());
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->getSavedDocument(), nullptr) << "the area keeps a copy of the document it was drawn over";
    double box[4];
    area->getBox2D(box[0], box[1], box[2], box[3]);
    EXPECT_NEAR(box[0], -10.0, 0.5);
    EXPECT_NEAR(box[2], 10.0, 0.5);
    EXPECT_EQ(mFloor->getWalls().size(), 1) << "drawing the area changes nothing";

    // The area's move behaviour carries it 12 down; the wall piece inside
    // follows, split at the outline.
    const editHandle* mover = nullptr;
    for (const auto& behavior : controller->getBehaviors()) {
        if (dynamic_cast<MoveEditBehavior*>(behavior.get()) != nullptr && !behavior->getHandles().empty()) {
            mover = &behavior->getHandles().front();
        }
    }
    ASSERT_NE(mover, nullptr) << "the area offers no move";
    const Location2 grip = mover->devicePoint;
    mEdit = controller;
    if (info().getEdit() == controller) {
        info().clearEdit();
        info().setMoveEdit(controller);
    }
    drag(grip, 0, y(-12) - y(0));
    mEdit = nullptr;
    std::vector<std::pair<double, double>> pieces;
    for (int32_t i = 0; i < mFloor->getWalls().size(); ++i) {
        if (Wall* piece = mFloor->getWalls().getAt(i)) {
            pieces.emplace_back(std::min(piece->getEndPoint(0).x, piece->getEndPoint(1).x), piece->getEndPoint(0).y);
        }
    }
    std::sort(pieces.begin(), pieces.end());
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(pieces[1].first, box[0], 1e-6);
    EXPECT_NEAR(pieces[1].second, -12.0, 1e-6) << "the inside piece moved with the area";
    EXPECT_NEAR(pieces[0].second, 0.0, 1e-6);
    EXPECT_NEAR(pieces[2].second, 0.0, 1e-6);
}

TEST_F(EditAreaToolFixture, OutsideFloorPlanViewsTheToolMakesNoArea)
{
    mView.setViewType(2);
    EXPECT_EQ(createEditArea(mView, 10, 10, 100, 100), nullptr);
    mView.setViewType(1);
    edit* made = createEditArea(mView, 10, 10, 100, 100);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isEditArea());
    edit::destroy(made);
}
