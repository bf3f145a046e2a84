// Change Opening/Hinge Side and Change Swing Side on the selected doors:
// each selected door flips once, a door whose hinges cannot move is
// reported once, and what is no door is left alone. Gable Over Door/Window
// and Delete Gable Over Opening make and delete the gable marker line over
// the selected openings of exterior walls.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"
#include "openings/DoorSideCommands.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "wall/Wall.h"

namespace {

using testing_support::ReportWatch;

constexpr int kHingeSideUnchanged = 272028037;

class DoorSideCommandsTest : public edittest::ModeFixture {
protected:
    DoorSideCommandsTest()
    {
        mWall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(400.0, 0.0)));
        hang(mFirst, door::kKindHinged, 36.0, 60.0);
        hang(mSecond, door::kKindHinged, 30.0, 160.0);
        mSecond.setHingeSide(1);
        // Wide enough to be a double hinged door: its hinges stay.
        hang(mDouble, door::kKindDoubleHinged, 60.0, 300.0);
    }
    void hang(door& entry, int32_t kind, double width, double along)
    {
        entry.setDoorKind(kind);
        entry.setWall(&mWall);
        entry.setWidth(width);
        entry.setPositionAlong(along);
        entry.setPosition(Location2(along, 0.0));
        entry.setSwingSide(0);
    }
    // Runs the command of the behaviour code on the selection.
    void run(int32_t code, int32_t commandId, const std::vector<lobject*>& selection)
    {
        auto* controller = new edit(mView);
        controller->selectObjects(selection);
        controller->pushBehavior(EditBehaviorFactory::create(code, *controller));
        info().setEdit(controller);
        auto& command = dynamic_cast<EditCommandBehavior&>(*controller->getBehaviors().front());
        EXPECT_EQ(command.getCommandId(), commandId);
        std::vector<lobject*> changed;
        EXPECT_TRUE(command.mouseUp(changed, nullptr, nullptr));
    }

    Wall mWall;
    door mFirst{nullptr};
    door mSecond{nullptr};
    door mDouble{nullptr};
    Wall mOther;
};

TEST_F(DoorSideCommandsTest, TheHingeCommandMovesEachSelectedLeafToItsOtherJambAndReportsADoubleDoorOnce)
{
    const ReportWatch watch;
    run(178, kChangeDoorHingeSideCommand, {&mFirst, &mOther, &mSecond, &mDouble});
    EXPECT_EQ(mFirst.getStoredHingeSide(), 1);
    EXPECT_EQ(mSecond.getStoredHingeSide(), 0);
    EXPECT_EQ(mDouble.getStoredHingeSide(), 0);
    EXPECT_EQ(mDouble.getDoorKind(), door::kKindDoubleHinged);
    EXPECT_EQ(watch.countCode(kHingeSideUnchanged), 1);
    // The swing sides stay.
    EXPECT_EQ(mFirst.getSwingSide(), 0);
    EXPECT_EQ(mSecond.getSwingSide(), 0);
}

TEST_F(DoorSideCommandsTest, TheSwingCommandTurnsEachSelectedDoorToTheOtherFaceOnce)
{
    mDouble.setDoorFlags(mDouble.getDoorFlags() | 0x400);
    const ReportWatch watch;
    run(179, kChangeDoorSwingSideCommand, {&mFirst, &mDouble, &mFirst});
    EXPECT_EQ(mFirst.getSwingSide(), 1) << "flipped twice, or not at all";
    EXPECT_EQ(mDouble.getSwingSide(), 1);
    // The double door's leaf bit follows its swing.
    EXPECT_EQ(mDouble.getDoorFlags() & 0xC00u, 0x800u);
    EXPECT_EQ(mSecond.getSwingSide(), 0) << "a door outside the selection flipped";
    EXPECT_EQ(mFirst.getStoredHingeSide(), 0);
    EXPECT_EQ(watch.countCode(kHingeSideUnchanged), 0);

    // Without a selection the edited door flips.
    auto* controller = new edit(mView);
    controller->setObject(&mSecond);
    EXPECT_EQ(selectedDoors(*controller), std::vector<door*>{&mSecond});
    edit::destroy(controller);
}

class GableCommandsTest : public edittest::ModeFixture {
protected:
    GableCommandsTest()
    {
        mWall = new Wall();
        mWall->initFromLine(pvector(Location2(0, 0), Location2(200, 0)), {}, {}, 6.0, &mPlan, 8);
        mWall->initForPlan(&mPlan, &mPlan);
        hang(mDoor, 60.0, 0);
        hang(mWindow, 140.0, 1);
    }
    ~GableCommandsTest() override
    {
        mDoor.setWall(nullptr);
        mWindow.setWall(nullptr);
        delete mWall;
    }
    void hang(opening& hole, double along, int16_t side)
    {
        hole.setWall(mWall);
        hole.setSide(side);
        hole.setWidth(36.0);
        hole.setPositionAlong(along);
        hole.setPosition(Location2(along, 0.0));
    }
    // The gable lines of the plan's picture.
    std::vector<const Line*> gableLines() const
    {
        std::vector<const Line*> lines;
        const SparsePtrArray<lobject*>& objects = mPlan.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            const auto* line = dynamic_cast<const Line*>(objects.getAt(i));
            if (line != nullptr && line->isGableLine()) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    void run(int32_t code, const std::vector<lobject*>& selection)
    {
        auto* controller = new edit(mView);
        controller->selectObjects(selection);
        controller->pushBehavior(EditBehaviorFactory::create(code, *controller));
        info().setEdit(controller);
        auto& command = dynamic_cast<EditCommandBehavior&>(*controller->getBehaviors().front());
        std::vector<lobject*> changed;
        EXPECT_TRUE(command.mouseUp(changed, nullptr, nullptr));
    }

    Wall* mWall = nullptr;
    door mDoor{nullptr};
    nwindow mWindow{nullptr};
};

TEST_F(GableCommandsTest, AGableMadeTwiceOverAnOpeningLeavesOneLineAndDeletingItLeavesNone)
{
    EXPECT_TRUE(mDoor.canMakeGable());
    run(180, {&mDoor});
    run(180, {&mDoor});
    std::vector<const Line*> lines = gableLines();
    ASSERT_EQ(lines.size(), 1u) << "the first gable line was not deleted";
    // A foot out from the wall on its outside, a foot beyond either jamb.
    const pvector& marker = lines[0]->getPvector();
    EXPECT_NEAR(marker.getLength(), 36.0 + 24.0, 1e-9);
    EXPECT_NEAR(std::fabs(marker.getStart().y), 12.0, 1e-9);
    EXPECT_NEAR(std::fabs(marker.getEndPoint(ENDV).y), 12.0, 1e-9);
    EXPECT_NEAR((marker.getStart().x + marker.getEndPoint(ENDV).x) / 2.0, 60.0, 1e-9);
    EXPECT_EQ(mDoor.getGableLine(), mDoor.findGableLine());
    EXPECT_GE(mDoor.getGableLine(), 0);
    EXPECT_TRUE(mDoor.hasGable());
    EXPECT_FALSE(mDoor.canMakeGable());
    // The window on the wall's other face gets its own, on that face.
    run(180, {&mWindow});
    lines = gableLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]->getPvector().getStart().y, -lines[0]->getPvector().getStart().y, 1e-9);

    const int32_t before = mDocument.getRoomInvalidations();
    run(181, {&mDoor, &mWindow});
    EXPECT_TRUE(gableLines().empty());
    EXPECT_EQ(mDoor.getGableLine(), -1);
    EXPECT_FALSE(mDoor.hasGable());
    // Deleting a gable that is not there still forgets the line and has
    // the rooms found again.
    mWindow.setGableLine(7);
    run(181, {&mWindow});
    EXPECT_EQ(mWindow.getGableLine(), -1);
    EXPECT_EQ(mDocument.getRoomInvalidations(), before + 2);
}

TEST_F(GableCommandsTest, AnOpeningInAnInteriorWallTakesNoGable)
{
    mWindow.setSide(4);
    EXPECT_FALSE(mWindow.canMakeGable());
    EXPECT_FALSE(mWindow.setGableOverOpening(2));
    run(180, {&mWindow});
    EXPECT_TRUE(gableLines().empty());
    EXPECT_EQ(mWindow.getGableLine(), -1);
}

} // namespace
