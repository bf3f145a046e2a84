// Dragging a dormer: the move works on the dormer's preview while the
// pointer moves and leaves the dormer alone; the release moves the dormer
// and builds it again where it now stands, its walls and footprint moved
// by exactly the drag; the drag snaps onto none of the parts the dormer
// builds again.
#include <array>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "edit/EditObjectCopy.h"
#include "edit/MoveEditBehavior.h"
#include "openings/nwindow.h"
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

    // An edit of the dormer running a move whose drag starts at the anchor.
    MoveEditBehavior& startMove(const Location2& anchor)
    {
        mEdit = new edit(mView);
        info().setEdit(mEdit);
        mEdit->setObject(dormer);
        auto behavior = std::make_unique<MoveEditBehavior>(mEdit);
        MoveEditBehavior& move = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        move.setStartPoint(anchor);
        mEdit->setPlanPoint(anchor);
        return move;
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

    const Location2 anchor(100, -30);
    MoveEditBehavior& move = startMove(anchor);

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

// The drag of a dormer never snaps onto what the dormer builds again where
// it lands: its walls and the windows in them, its roof planes and their
// soffits, and the preview that follows the pointer. The house's own wall
// and roof stay targets, and the dormer's parts are targets again once the
// drag is over.
TEST_F(DormerMoveEditTest, ADraggedDormerSnapsOntoNoneOfItsOwnParts)
{
    // Up the roof, away from the house wall, so that the dormer has a
    // front wall of its own.
    ASSERT_EQ(dormer->buildDormer(*house.floor, Location2(100, -40)), 0);
    Wall* front = dormer->getWall(dormerBox::kFrontWall);
    ASSERT_NE(front, nullptr);
    auto* window = new nwindow(&house.document);
    window->setPositionAlong(front->getLength() / 2.0);
    window->setWidth(12.0);
    ASSERT_NE(front->addOpening(window, Wall::kAddQuiet, false), 0);
    Roof* main = dormer->getDormPlane(dormerBox::kMainPlane);
    ASSERT_NE(main, nullptr);
    auto* soffit = new Roof(*main, false);
    soffit->setSoffit(true);
    house.floor->getPicture().addObject(soffit, -1, 1);
    ASSERT_TRUE(main->setSoffitAt(1, soffit));

    const Location2 anchor(100, -70);
    MoveEditBehavior& move = startMove(anchor);
    const EditObjectCopy copy = dormer->makeEditCopy();
    lobject* preview = copy.getFirst().get();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(move.mouseDown(preview));

    std::vector<std::pair<const lobject*, const char*>> own = {
        {dormer, "the dormer"}, {preview, "its preview"}, {window, "the window in its front"}, {soffit, "a soffit of its roof"}};
    for (const size_t slot : {dormerBox::kFrontWall, dormerBox::kRightWall, dormerBox::kLeftWall, dormerBox::kBackWall}) {
        ASSERT_NE(dormer->getWall(slot), nullptr);
        own.emplace_back(dormer->getWall(slot), "one of its walls");
    }
    int planes = 0;
    for (size_t slot = 0; slot < 2 * dormerBox::kPlaneCount; ++slot) {
        if (const Roof* plane = dormer->getPlane(slot)) {
            own.emplace_back(plane, "one of its roof planes or its footprint");
            ++planes;
        }
    }
    EXPECT_GE(planes, 3) << "the footprint and the gable's two planes";
    for (const auto& [object, what] : own) {
        EXPECT_FALSE(move.acceptsSnapTarget(object)) << what << " is a snap target of the dormer's drag";
    }
    EXPECT_TRUE(move.acceptsSnapTarget(host)) << "the house's roof";
    EXPECT_TRUE(move.acceptsSnapTarget(house.floor->getWalls().getAt(0))) << "the house's wall";
    EXPECT_TRUE(move.acceptsSnapTarget(nullptr));

    // The release builds the dormer again; its new parts are targets of
    // later edits.
    mEdit->setPlanPoint(Location2(anchor.x + 24.0, anchor.y));
    std::vector<lobject*> changed;
    ASSERT_TRUE(move.mouseUp(changed, dormer, preview));
    ASSERT_NE(dormer->getWall(dormerBox::kRightWall), nullptr);
    EXPECT_TRUE(move.acceptsSnapTarget(dormer->getWall(dormerBox::kRightWall)));
    EXPECT_TRUE(move.acceptsSnapTarget(dormer)) << "the drag is over";
}

// The front or the back of a dormer dragged by an edit: its depth comes
// from its wall height and the host's slope, and its front from where its
// box starts, so the edit changes nothing: not the box, not the walls, and
// the dormer does not slide up or down the roof. The preview shows no
// change either.
TEST_F(DormerMoveEditTest, AnEditOfTheFrontOrTheBackLeavesTheDormerAsItStands)
{
    struct Case {
        int32_t edge;
        double offset;
        const char* what;
    };
    const Case cases[] = {
        {1, 12.0, "the back pulled out"},
        {1, -6.0, "the back pushed in"},
        {3, 12.0, "the front pulled down the roof"},
        {3, -6.0, "the front pushed up the roof"},
        {-1, 12.0, "the front, counted from the end"},
    };
    // Up the roof, away from the house wall, so that the dormer has a
    // front wall of its own.
    ASSERT_EQ(dormer->buildDormer(*house.floor, Location2(100, -40)), 0);
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    mEdit->setObject(dormer);
    for (const Case& c : cases) {
        const pvector axis = dormer->getAxis();
        const double width = dormer->getWidth();
        const Wall* front = dormer->getWall(dormerBox::kFrontWall);
        const Wall* right = dormer->getWall(dormerBox::kRightWall);
        ASSERT_NE(front, nullptr) << c.what;
        ASSERT_NE(right, nullptr) << c.what;
        const Location2 frontStart = front->getEndPoint(0);
        const Location2 rightEnd = right->getEndPoint(0);

        const EditObjectCopy copy = dormer->makeEditCopy();
        auto* preview = dynamic_cast<dormTempDraw*>(copy.getFirst().get());
        ASSERT_NE(preview, nullptr);
        preview->offsetEdge(c.edge, c.offset, mEdit);
        EXPECT_LT(preview->getAxis().getStart().distanceTo(axis.getStart()), 1e-9) << c.what;
        EXPECT_NEAR(preview->getAxis().getLength(), axis.getLength(), 1e-9) << c.what;

        EXPECT_EQ(dormer->offsetEdge(c.edge, c.offset, mEdit), 0) << c.what;
        EXPECT_LT(dormer->getAxis().getStart().distanceTo(axis.getStart()), 1e-9) << c.what << ": the dormer slid";
        EXPECT_NEAR(dormer->getAxis().getLength(), axis.getLength(), 1e-9) << c.what;
        EXPECT_EQ(dormer->getWidth(), width) << c.what;
        ASSERT_TRUE(dormer->hasDormerParts()) << c.what;
        ASSERT_NE(dormer->getWall(dormerBox::kFrontWall), nullptr) << c.what;
        EXPECT_LT(dormer->getWall(dormerBox::kFrontWall)->getEndPoint(0).distanceTo(frontStart), 1e-9)
            << c.what << ": the front wall moved";
        ASSERT_NE(dormer->getWall(dormerBox::kRightWall), nullptr) << c.what;
        EXPECT_LT(dormer->getWall(dormerBox::kRightWall)->getEndPoint(0).distanceTo(rightEnd), 1e-9)
            << c.what << ": the side wall changed";
    }
    // Without an edit the box still takes the new depth (the builder lays
    // it out that way).
    const double length = dormer->getAxis().getLength();
    EXPECT_NE(dormer->offsetEdge(1, 12.0), 0);
    EXPECT_NEAR(dormer->getAxis().getLength(), length + 12.0, 1e-9);
}

// A wall dormer's front is the house wall: the windows of that wall between
// the dormer's sides are the dormer's and go where it goes, so its drag
// snaps onto none of them; a window of the wall beside the dormer, and the
// wall itself, stay targets.
TEST_F(DormerMoveEditTest, AWallDormersDragSnapsOntoNoneOfTheWindowsOfItsFront)
{
    ASSERT_EQ(dormer->buildDormer(*house.floor, Location2(100, 5)), 0);
    ASSERT_EQ(dormer->getWall(dormerBox::kFrontWall), nullptr) << "not a wall dormer";
    std::array<double, 2> span{};
    Wall* wall = dormer->findHostWall(&span, false);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(dormer->getDormPlane(0), nullptr);
    const auto* roof = dynamic_cast<const Roof*>(dormer->getDormPlane(0)->getContainer());
    ASSERT_NE(roof, nullptr);
    const Location2 origin = dormer->getAxis().getStart();
    const double roofAt = roof->getHeightAt(origin.x, origin.y, 1);
    // Both reach above the roof where the dormer stands; one between its
    // sides, one a foot beyond them.
    const auto addWindow = [&](double along) {
        auto* window = new nwindow(&house.document);
        window->setPositionAlong(along);
        window->setWidth(12.0);
        window->setBottomHeight(int32_t((roofAt - 20.0) * 16.0));
        window->setTopHeight(int32_t((roofAt + 24.0) * 16.0));
        return wall->addOpening(window, Wall::kAddQuiet, false) != 0 ? window : nullptr;
    };
    const nwindow* inFront = addWindow((span[0] + span[1]) / 2.0);
    const nwindow* beside = addWindow(span[1] + 18.0);
    ASSERT_NE(inFront, nullptr);
    ASSERT_NE(beside, nullptr);

    MoveEditBehavior& move = startMove(Location2(100, -30));
    const EditObjectCopy copy = dormer->makeEditCopy();
    ASSERT_TRUE(move.mouseDown(copy.getFirst().get()));
    EXPECT_FALSE(move.acceptsSnapTarget(inFront)) << "the window of the dormer's front";
    EXPECT_TRUE(move.acceptsSnapTarget(beside)) << "a window beside the dormer";
    EXPECT_TRUE(move.acceptsSnapTarget(wall)) << "the house wall";
    for (const size_t slot : {dormerBox::kRightWall, dormerBox::kLeftWall, dormerBox::kBackWall}) {
        EXPECT_FALSE(move.acceptsSnapTarget(dormer->getWall(slot))) << "wall slot " << slot;
    }
}
