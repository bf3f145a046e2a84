// The one-shot commands that act on walls: reversing the selected walls, and
// centring the selected object on the side of a room or on a cabinet, armed
// by the command and carried out by the next click on a wall.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cabinets/cabinet.h"
#include "cad/CadRect.h"
#include "cad/Line.h"
#include "dialogs/modalDialog.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"
#include "edit/editEntry.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "openings/door.h"
#include "rooms/room.h"
#include "shell/CommandIds.h"
#include "wall/Wall.h"
#include "wall/WallAlign.h"
#include "wall/WallPolyLine.h"
#include "wall/WallVertex.h"

namespace {

constexpr int kNoWallSide = 272032203;
constexpr int kNotOnOwnWall = 272032204;
constexpr int kOnCentreLine = 272032205;

// A wall the test window's pick finds: hit anywhere within five units of
// its faces (walls answer no point hit test of their own here).
class PickableWall : public Wall {
public:
    void findHit(FindInfo& info, FindInfoResult& result) override
    {
        const double beyond = std::fabs(getSignedDistance(info.mPoint)) - getThickness() / 2.0;
        if (beyond <= 5.0 && getReferenceLine().isWithinSpan(info.mPoint)) {
            result.mObject = this;
            result.mDistance = 0.0;
        }
    }
};

class WallCommandFixture : public edittest::ModeFixture {
protected:
    WallCommandFixture() { mView.setViewType(1); }
    ~WallCommandFixture() override
    {
        // The edits end while the walls they may hold exist.
        endWindowEdits();
        for (auto& wall : mWalls) {
            wall->getOpeningList().clear();
        }
    }

    // A wall of thickness 6 with a point at each of the places along it.
    PickableWall& addWall(const Location2& start, const Location2& end, std::vector<double> places = {})
    {
        auto wall = std::make_unique<PickableWall>();
        wall->setReferenceLine(pvector(start, end));
        wall->setThickness(6.0);
        const double length = start.distanceTo(end);
        places.insert(places.begin(), 0.0);
        places.push_back(length);
        for (double along : places) {
            auto vertex = std::make_shared<WallVertex>(wall->getReferenceLine().getPointAlong(along, STARTV));
            wall->getVertices().push_back(vertex);
        }
        mEditWindow.mObjects.push_back(wall.get());
        mWalls.push_back(std::move(wall));
        return *mWalls.back();
    }
    cabinet& addCabinet(const Location2& back, const Vector2& front, double depth, int32_t widthSteps)
    {
        // The plan owns its cabinets.
        auto* unit = new cabinet();
        unit->setDepthLine(pvector(back, Location2(back.x + front.dx * depth, back.y + front.dy * depth)));
        unit->setWidth(widthSteps);
        mPlan.getCabinets().setAt(mPlan.getCabinets().size(), unit);
        return *unit;
    }
    // The edit of the object with the factory's behaviour of the id waits in
    // the window.
    edit& editWith(lobject& object, int32_t behaviorId)
    {
        auto* controller = new edit(mView);
        controller->setObject(&object);
        controller->pushBehavior(EditBehaviorFactory::create(behaviorId, *controller));
        info().setEdit(controller);
        return *controller;
    }
    // The click that follows the centring command, at a plan point.
    void clickAt(const Location2& point)
    {
        const Location2 device = deviceAt(point);
        const int x = static_cast<int>(std::lround(device.x));
        const int y = static_cast<int>(std::lround(device.y));
        ASSERT_TRUE(pressAt(x, y)) << "the armed command did not take the press";
        releaseAt(x, y);
    }

    // A door owned by the test: the walls' opening lists are emptied before
    // the walls go, so the walls never free what they list.
    door& addDoor()
    {
        mDoors.push_back(std::make_unique<door>(&mDocument));
        return *mDoors.back();
    }

    std::vector<std::unique_ptr<door>> mDoors;
    std::vector<std::unique_ptr<PickableWall>> mWalls;
    std::vector<std::unique_ptr<room>> mRooms;
};

// --- Reversing walls ----------------------------------------------------------------------

TEST_F(WallCommandFixture, TheSelectedWallsAndTheWallOfAnEditedOutlineAreEachReversedOnce)
{
    PickableWall& first = addWall(Location2(0, 0), Location2(40, 0));
    PickableWall& second = addWall(Location2(0, 20), Location2(0, 60));
    PickableWall& third = addWall(Location2(50, 0), Location2(50, 30));
    door& inFirst = addDoor();
    inFirst.setPositionAlong(10.0);
    inFirst.setWall(&first);
    first.getOpeningList().push_back(&inFirst);

    // The edited object is an outline that stands for the first wall again:
    // that wall is still reversed once only.
    WallPolyLine outline;
    outline.setReferredObject(&first);
    auto* controller = new edit(mView);
    controller->setObject(&outline);
    controller->appendEntry(std::make_unique<editEntry>(&first, *controller));
    controller->appendEntry(std::make_unique<editEntry>(&second, *controller));
    controller->updateEntryCount();
    controller->pushBehavior(EditBehaviorFactory::create(172, *controller));
    info().setEdit(controller);
    auto& command = dynamic_cast<EditCommandBehavior&>(*controller->getBehaviors().front());
    EXPECT_EQ(command.getCommandId(), kFlipWallCommand);
    EXPECT_FALSE(command.handlesCommand(kCenterOnWallCommand));
    EXPECT_EQ(first.getReferenceLine().getEndPoint(STARTV), Location2(0, 0)) << "another id changed nothing";

    const int32_t before = mDocument.getChangeCount();
    controller->doCommand(kFlipWallCommand);
    EXPECT_EQ(first.getReferenceLine().getEndPoint(STARTV), Location2(40, 0));
    EXPECT_EQ(first.getReferenceLine().getEndPoint(ENDV), Location2(0, 0));
    EXPECT_DOUBLE_EQ(inFirst.getPositionAlong(), 30.0) << "the door keeps its place, measured from the new start";
    EXPECT_EQ(second.getReferenceLine().getEndPoint(STARTV), Location2(0, 60));
    EXPECT_EQ(third.getReferenceLine().getEndPoint(STARTV), Location2(50, 0)) << "an unselected wall stays";
    EXPECT_EQ(mDocument.getChangeCount(), before + 1);

    controller->doCommand(kFlipWallCommand);
    EXPECT_EQ(first.getReferenceLine().getEndPoint(STARTV), Location2(0, 0)) << "twice is the wall as it was";
    EXPECT_DOUBLE_EQ(inFirst.getPositionAlong(), 10.0);
}

// --- Aligning with the wall above or below ---------------------------------------------

TEST_F(WallCommandFixture, TheAlignCommandsAreOneShotCommandsOfTheirMenuIdsAndMoveNothingWithoutAPartner)
{
    PickableWall& wall = addWall(Location2(0, 3), Location2(100, 3));
    const struct {
        int32_t code;
        int32_t command;
        bool above;
    } cases[] = {{173, 23457, true}, {174, 23458, false}};
    for (const auto& c : cases) {
        edit controller(mView);
        controller.setObject(&wall);
        controller.setPickPoint(Location2(50, 3));
        auto made = EditBehaviorFactory::create(c.code, controller);
        auto* align = dynamic_cast<AlignWithWallAboveBelowBehavior*>(made.get());
        ASSERT_NE(align, nullptr) << c.code;
        EXPECT_EQ(align->getCommandId(), c.command);
        // The test plan has no floor above or below.
        EXPECT_FALSE(align->alignWall(c.above));
        EXPECT_FALSE(c.above ? wall.canAlignWithWallAbove(controller) : wall.canAlignWithWallBelow(controller));
        EXPECT_EQ(wall.getReferenceLine().getStart(), Location2(0, 3));
    }
}

TEST_F(WallCommandFixture, TheAlignCommandOnAWallsOutlineMovesTheOutlinesWallOntoItsPartner)
{
    // Two floors: the wall upstairs stands 3 off the wall below it.
    Document floors;
    floors.setGenInfo(std::make_unique<genPlanInfo>(&floors));
    floors.setFloorPlan(1, std::make_unique<plan>(&floors));
    floors.setFloorPlan(2, std::make_unique<plan>(&floors));
    const auto make = [&floors](int32_t floor, Location2 a, Location2 b) {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), {}, {}, 6.0, floors.getFloorPlan(floor), 8);
        wall->setDocument(floors);
        return wall;
    };
    make(1, Location2(0, 0), Location2(100, 0));
    Wall* upper = make(2, Location2(0, 3), Location2(100, 3));
    // The edited object is the upper wall's outline: the command moves the
    // outline's wall.
    WallPolyLine outline;
    outline.setReferredObject(upper);
    edit controller(mView);
    controller.setObject(&outline);
    controller.setPickPoint(Location2(50, 3));
    auto made = EditBehaviorFactory::create(174, controller);
    auto* align = dynamic_cast<AlignWithWallAboveBelowBehavior*>(made.get());
    ASSERT_NE(align, nullptr);
    EXPECT_TRUE(upper->canAlignWithWallBelow(controller));
    ASSERT_TRUE(align->alignWall(false));
    EXPECT_NEAR(upper->getEndPoint(0).y, 0.0, 1e-9) << "the outline's wall moved onto the wall below";
    EXPECT_NEAR(upper->getEndPoint(1).y, 0.0, 1e-9);
    EXPECT_NEAR(upper->getEndPoint(1).x, 100.0, 1e-9);
    controller.setPickPoint(Location2(50, 0));
    EXPECT_FALSE(upper->canAlignWithWallBelow(controller)) << "aligned, the command is no longer offered";
}

// --- Centring on a wall -------------------------------------------------------------------

// A wall along the x axis from (-40, 0) to (40, 0); on its right side (below
// it, side 0) a room bounds it from -40 to 20, and a box (a fixture drawn as
// a rectangle) stands below the wall around (25, -4).
class CentringFixture : public WallCommandFixture {
protected:
    CentringFixture() : mWall(addWall(Location2(-40, 0), Location2(40, 0), {60.0})), mUnit(*new CadRect)
    {
        mUnit.setFromCorners(Location2(24, -3), Location2(26, -5));
        mUnit.initForPlan(&mPlan, &mPlan);
        mPlan.addObject(&mUnit);
        mStart = mUnit.getPosition();
        mRooms.push_back(std::make_unique<room>());
        mRooms.back()->addWallSide(&mWall, 0, mWall.getVertices()[0].get(), mWall.getVertices()[1].get());
        EXPECT_TRUE(mRooms.back()->linkWallSides());
    }
    // The centring command armed on the object's edit.
    edit& armCentring(lobject& object)
    {
        edit& controller = editWith(object, 152);
        auto& command = dynamic_cast<CenterOnWallCommand&>(*controller.getBehaviors().front());
        EXPECT_FALSE(command.changesDocument());
        controller.doCommand(kCenterOnWallCommand);
        EXPECT_TRUE(command.isArmed());
        EXPECT_FALSE(command.isFinished());
        return controller;
    }

    PickableWall& mWall;
    CadRect& mUnit;
    Location2 mStart;
};

TEST_F(CentringFixture, AClickOnTheRoomSideCentresTheObjectOnThatSideAndOnlyAlongTheWall)
{
    const int32_t before = mDocument.getChangeCount();
    testing_support::ReportWatch reports;
    armCentring(mUnit);
    EXPECT_EQ(mDocument.getChangeCount(), before) << "arming changes nothing";
    EXPECT_EQ(mUnit.getPosition(), mStart);

    clickAt(Location2(0, -5));
    // The room's stretch runs from -40 to 20: its middle is at -10.
    EXPECT_NEAR(mUnit.getPosition().x, -10.0, 1e-9);
    EXPECT_NEAR(mUnit.getPosition().y, mStart.y, 1e-9) << "the distance from the wall stays";
    EXPECT_EQ(mDocument.getChangeCount(), before + 1);
    EXPECT_TRUE(reports.added().empty());
}

TEST_F(CentringFixture, ClicksThatFindNoPlaceReportWhyAndMoveNothing)
{
    struct Case {
        const char* what;
        Location2 click;
        int code;
    };
    const Case cases[] = {
        {"far from every wall", Location2(0, -60), kNoWallSide},
        {"on the wall's centre line", Location2(0, 1), kOnCentreLine},
        {"on the side without a room", Location2(0, 5), kNoWallSide},
        {"on the right side beyond the room", Location2(30, -5), kNoWallSide},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch reports;
        const int32_t before = mDocument.getChangeCount();
        armCentring(mUnit);
        clickAt(c.click);
        EXPECT_EQ(reports.countCode(c.code), 1) << c.what;
        EXPECT_EQ(mUnit.getPosition(), mStart) << c.what;
        EXPECT_EQ(mDocument.getChangeCount(), before) << c.what;
        endWindowEdits();
    }
}

TEST_F(CentringFixture, AClickInsideACabinetCentresOnTheCabinet)
{
    // A sink cabinet on the room side, 30 wide (steps of the fine increment).
    const int32_t steps = static_cast<int32_t>(std::lround(30.0 / gFineIncrement));
    addCabinet(Location2(-30, -3), Vector2(0, -1), 20.0, steps);
    armCentring(mUnit);
    clickAt(Location2(-36, -4));
    EXPECT_NEAR(mUnit.getPosition().x, -30.0, 1e-9);
    EXPECT_NEAR(mUnit.getPosition().y, mStart.y, 1e-9);
}

TEST_F(CentringFixture, AnObjectAlreadyCentredOrOfAnotherWallDoesNotMove)
{
    mUnit.move(Location3(-10.0 - mStart.x, 0, 0));
    const Location2 centred = mUnit.getPosition();
    ASSERT_NEAR(centred.x, -10.0, 1e-12);
    int32_t before = mDocument.getChangeCount();
    armCentring(mUnit);
    clickAt(Location2(0, -5));
    EXPECT_EQ(mUnit.getPosition(), centred);
    EXPECT_EQ(mDocument.getChangeCount(), before) << "a null move is no change";
    endWindowEdits();

    // A door of another wall, centred by a click on this one.
    PickableWall& other = addWall(Location2(-40, 40), Location2(40, 40));
    door& inOther = addDoor();
    inOther.setWall(&other);
    inOther.setPositionAlong(70.0);
    inOther.setPosition(Location2(30, 40));
    other.getOpeningList().push_back(&inOther);
    const Location2 doorAt = inOther.getPosition();
    testing_support::ReportWatch reports;
    before = mDocument.getChangeCount();
    armCentring(inOther);
    clickAt(Location2(0, -5));
    EXPECT_EQ(reports.countCode(kNotOnOwnWall), 1);
    EXPECT_EQ(inOther.getPosition(), doorAt);
    EXPECT_DOUBLE_EQ(inOther.getPositionAlong(), 70.0);
    EXPECT_EQ(mDocument.getChangeCount(), before);
}

} // namespace

namespace {

// --- Opening an object ----------------------------------------------------------------------

// A line whose dialog applies twice (Apply, then OK) and records how held
// the document was each time it applied.
class AppliedLine : public Line {
public:
    AppliedLine(Document& document) : Line(pvector(Location2(0, 0), Location2(10, 0))), mDocument(document) {}
    lobject* clone() const override { return new Line(*this); }
    int32_t openDialog(edit&) override
    {
        for (int i = 0; i < 2; ++i) {
            if (gDialogAcceptHook) {
                gDialogAcceptHook();
            }
            holds.push_back(mDocument.getHoldCount());
        }
        return answer;
    }
    Document& mDocument;
    std::vector<int32_t> holds;
    int32_t answer = 1;
};

TEST_F(WallCommandFixture, OpeningAnObjectHoldsTheDocumentOnceWhenItsDialogFirstAppliesAndRestoresTheHook)
{
    for (const int32_t answer : {1, 0}) {
        auto* line = new AppliedLine(mDocument);
        line->answer = answer;
        line->initForPlan(&mPlan, &mPlan);
        mPlan.addObject(line);
        edit& controller = editWith(*line, 126);
        int previousRuns = 0;
        const testing_support::HookGuard<std::function<void()>> previous{
            [](std::function<void()> hook) { return std::exchange(gDialogAcceptHook, std::move(hook)); },
            [&previousRuns] { ++previousRuns; }};
        EXPECT_EQ(mDocument.getHoldCount(), 0);
        controller.doCommand(kCommandOpenObject);
        EXPECT_EQ(line->holds, (std::vector<int32_t>{1, 1})) << "answer " << answer;
        EXPECT_EQ(mDocument.getHoldCount(), 0) << "the hold outlived the command (answer " << answer << ")";
        EXPECT_EQ(previousRuns, 0) << "the window's own hook ran inside the dialog";
        ASSERT_TRUE(gDialogAcceptHook) << "the hook before the command is gone";
        gDialogAcceptHook();
        EXPECT_EQ(previousRuns, 1);
        endWindowEdits();
    }
}

} // namespace
