// Change Opening/Hinge Side and Change Swing Side on the selected doors:
// each selected door flips once, a door whose hinges cannot move is
// reported once, and what is no door is left alone.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"
#include "openings/DoorSideCommands.h"
#include "openings/door.h"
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

} // namespace
