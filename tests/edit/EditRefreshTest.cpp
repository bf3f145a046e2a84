/*
 * Drives an edit through command handling and checks what that leaves behind: mode, menu, handles,
 * undo snapshots and the ids posted to the frame. A fake behaviour is pushed onto an edit
 * registered with info(); it logs the commands it is offered, while a hook collects the posted
 * ids, so the tests read effects from these lists and from the edit itself. Later tests send
 * commands and mouse gestures through info() and follow the edit as it moves between the main and
 * the move place or is ended.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "edit/FrameCommands.h"

namespace {

using edittest::EditFixture;
using edittest::RecordingBehavior;
using Ids = std::vector<int32_t>;

// A behaviour that offers command ids, takes one command and builds two
// handles on each other.
class CommandBehavior : public RecordingBehavior {
public:
    CommandBehavior(std::vector<std::string>& log, Ids ids, int32_t handled)
        : RecordingBehavior(log), mIds(std::move(ids)), mHandled(handled)
    {
    }
    void getCommandIds(std::vector<int32_t>& ids) const override { ids.insert(ids.end(), mIds.begin(), mIds.end()); }
    // The offer is logged before the answer, so a refused command shows in the log too. With
    // mHandled at 0 the behaviour refuses both commands sent here, 700 and 701.
    bool handlesCommand(int32_t id) override
    {
        mLog.push_back("command " + std::to_string(id));
        return id == mHandled;
    }
    void buildHandles() override
    {
        ++mBuilds;
        // The points lie one unit apart, close enough for initialize() to mark the second handle
        // as covered by the first.
        addHandle(20.0, 20.0);
        addHandle(21.0, 20.0);
    }

    Ids mIds;
    int32_t mHandled;
    int mBuilds = 0;
};

class EditRefreshTest : public EditFixture {
protected:
    // The reference is taken before the move, because the unique_ptr is empty afterwards. It stays
    // usable as long as the edit keeps the behaviour.
    CommandBehavior& makeEdit(Ids ids, int32_t handled = 0)
    {
        mEdit = new edit(mView);
        info().setEdit(mEdit);
        auto behavior = std::make_unique<CommandBehavior>(mLog, std::move(ids), handled);
        CommandBehavior& made = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        return made;
    }

    // Declared before the hook guard, so the vector exists before the hook can write to it and is
    // destroyed after the guard.
    Ids mPosted;
    testing_support::HookGuard<FrameCommandPoster> mPoster{setFrameCommandPoster,
                                                           [this](int32_t id) { mPosted.push_back(id); }};
};

struct UndoDelayCase {
    const char* name;
    int32_t delay;
    int snapshots;
};

class UndoDelayTest : public EditRefreshTest, public ::testing::WithParamInterface<UndoDelayCase> {};

// A delay of 0 gives no snapshot. Delays of 1 and 300 both give one, and it is there as soon as
// resetAfterCommand() returns. The frame is told with 20135 in the three cases alike.
TEST_P(UndoDelayTest, SnapshotAfterACommandFollowsTheUndoDelay)
{
    getPrefMgr().values().setInt(142, GetParam().delay);
    makeEdit({});
    mEdit->resetAfterCommand();
    EXPECT_EQ(mSnapshots, GetParam().snapshots);
    EXPECT_EQ(mPosted, (Ids{20135}));
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoDelayTest,
                         ::testing::Values(UndoDelayCase{"Off", 0, 0}, UndoDelayCase{"On", 1, 1},
                                           UndoDelayCase{"Long", 300, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MenuCase {
    const char* name;
    Ids ids;
    Ids items;
};

class ContextMenuTest : public EditRefreshTest, public ::testing::WithParamInterface<MenuCase> {};

// Item 872 leads the menu even if no ids are offered. A separator follows 654 when another id
// comes after it: {654, 651} becomes 872, 654, separator, 651, while {650, 654} ends without one.
// Ids of 0 or below are dropped.
TEST_P(ContextMenuTest, MenuHoldsCloseThenTheBehaviourCommands)
{
    makeEdit(GetParam().ids);
    mEdit->rebuildCommandIds();
    EXPECT_EQ(mEdit->buildContextMenu(), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextMenuTest,
    ::testing::Values(MenuCase{"DeleteLast", {650, 654}, {872, 650, 654}},
                      MenuCase{"DeleteFirst", {654, 651}, {872, 654, kMenuSeparator, 651}},
                      MenuCase{"NonPositiveLeftOut", {0, 650, -3}, {872, 650}}, MenuCase{"Empty", {}, {872}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditRefreshTest, InitializeBuildsHandlesMarksDuplicatesAndTellsTheFrame)
{
    CommandBehavior& behavior = makeEdit({650});
    mEdit->initialize();
    EXPECT_EQ(behavior.mBuilds, 1);
    // Asserted, because the lines below index both handles and must not run on a shorter vector.
    ASSERT_EQ(behavior.getHandles().size(), 2u);
    EXPECT_EQ(behavior.getHandles()[0].shape, kHandleShapeRectangle);
    EXPECT_EQ(behavior.getHandles()[1].shape, kHandleShapeCovered);
    EXPECT_FALSE(behavior.getHandles()[0].hidden);
    EXPECT_EQ(mEdit->getCommandIds(), (Ids{650}));
    EXPECT_EQ(mEdit->getPrecision(), 1);
    // The frame hears that the edit state changed, then the paste state.
    EXPECT_EQ(mPosted, (Ids{20135, 20198}));
    mEdit->refreshSelection();
    EXPECT_TRUE(behavior.getHandles()[0].hidden);
    mEdit->showHandles();
    EXPECT_FALSE(behavior.getHandles()[0].hidden);
}

// Keeping the mode does not keep the step flag: the first reset clears the flag while mode 20197
// stays. The second reset, with keeping switched off, falls back to 359. Both resets post 20135,
// whether or not the mode changed.
TEST_F(EditRefreshTest, ModeReturnsToTheDefaultAfterACommandUnlessKept)
{
    makeEdit({});
    mEdit->setMode(20197);
    mEdit->setFlag(kEditFlagStep, true);
    mEdit->setKeepMode(true);
    mEdit->resetAfterCommand();
    EXPECT_EQ(mEdit->getMode(), 20197);
    EXPECT_EQ(mEdit->getFlags() & kEditFlagStep, 0);
    mEdit->setKeepMode(false);
    mEdit->resetAfterCommand();
    EXPECT_EQ(mEdit->getMode(), 359);
    EXPECT_EQ(mPosted, (Ids{20135, 20135}));
}

// The behaviour pushed first takes 700. A single log entry shows that it was asked first and that
// the offer stopped there, since the second would have logged a refusal. Nobody takes 701, so both
// log it, and it still adds a snapshot, which makes two.
TEST_F(EditRefreshTest, CommandIsOfferedUntilABehaviourTakesItThenASnapshot)
{
    makeEdit({}, 700);
    auto second = std::make_unique<CommandBehavior>(mLog, Ids{}, 0);
    mEdit->pushBehavior(std::move(second));
    mEdit->doCommand(700);
    EXPECT_EQ(mLog, (std::vector<std::string>{"command 700"}));
    mLog.clear();
    mEdit->doCommand(701);
    EXPECT_EQ(mLog, (std::vector<std::string>{"command 701", "command 701"}));
    EXPECT_EQ(mSnapshots, 2);
}

} // namespace

namespace {

class EditCommandRouteTest : public EditRefreshTest {};

TEST_F(EditCommandRouteTest, CommandRunsInTheMoveEditWhichBecomesTheMainEditAgain)
{
    edittest::CopyableObject object;
    CommandBehavior& behavior = makeEdit({650}, 700);
    mEdit->setObject(&object);
    mEdit->refreshHandles();
    info().onCommand(700, false);
    EXPECT_EQ(mLog, (std::vector<std::string>{"command 700"}));
    EXPECT_EQ(info().getEdit(), mEdit);
    EXPECT_EQ(info().getMoveEdit(), nullptr);
    EXPECT_EQ(mSnapshots, 1);
    // The edit shows its handles again after the command.
    EXPECT_FALSE(behavior.getHandles()[0].hidden);
}

// With no object set, the edit has nothing to go on with after the command, so it does not return
// to the main place as in the test above. The checks ask info() and leave mEdit alone, since that
// edit has ended.
TEST_F(EditCommandRouteTest, CommandLeavingAnEditWithoutObjectEndsIt)
{
    makeEdit({}, 700);
    info().onCommand(700, false);
    EXPECT_EQ(info().getEdit(), nullptr);
    EXPECT_EQ(info().getMoveEdit(), nullptr);
}

TEST_F(EditCommandRouteTest, CancelKeepsAnUnfinishedGestureUnlessForced)
{
    edittest::CopyableObject object;
    CommandBehavior& behavior = makeEdit({});
    behavior.mFinished = false;
    // The handle sits exactly on the point used for the press below, so the behaviour accepts that
    // point and a gesture starts.
    behavior.addHandle(200.0, 150.0);
    mEdit->setObject(&object);
    // The edit leaves the main place first and is then handed on as the move edit; it has to
    // survive clearEdit() for that.
    info().clearEdit();
    info().setMoveEdit(mEdit, true);
    EXPECT_TRUE(mEdit->isCaptured());
    ASSERT_TRUE(mEdit->offerPointToBehaviors(200, 150));
    ASSERT_TRUE(mEdit->buttonDown(mouseEvent{200, 150, kMouseLeft}));
    EXPECT_FALSE(info().cancelMoveEdit(mEditWindow, false));
    EXPECT_EQ(info().getMoveEdit(), mEdit);
    // Forced, the selection drag validates and becomes the main edit.
    EXPECT_TRUE(info().cancelMoveEdit(mEditWindow, true));
    EXPECT_EQ(info().getEdit(), mEdit);
    EXPECT_EQ(info().getMoveEdit(), nullptr);
    EXPECT_TRUE(mEditWindow.mDiscards.empty());
}

TEST_F(EditCommandRouteTest, ReleasingEditsLeavesOneInsideARunningBehaviourAlone)
{
    edittest::RecordingBehavior& behavior = startEdit();
    // Starts as true, so the later check for false also proves that the hook ran during the button
    // release.
    bool released = true;
    behavior.mOnUp = [&] { released = info().releaseEdits(); };
    ASSERT_TRUE(press(200, 150));
    move(230, 150);
    release(230, 150);
    // The releasing edit was left alone; no entry holds it any more, so the
    // release that ran ended it afterwards.
    EXPECT_FALSE(released);
    EXPECT_EQ(info().getMoveEdit(), nullptr);
    // Edits at rest are ended.
    info().setEdit(new edit(mView));
    EXPECT_TRUE(info().releaseEdits());
    EXPECT_EQ(info().getEdit(), nullptr);
}

} // namespace

namespace {

class MainEditModeCommand : public edittest::RecordingBehavior {
public:
    using RecordingBehavior::RecordingBehavior;
    bool isMainEditModeCommand() const override { return true; }
};

// Without a reason to return, mode 650 stays. The ask works for one check; a behaviour that
// reports itself as a main edit mode command is a reason of its own and needs no ask.
TEST_F(EditRefreshTest, MainEditModeCommandOrTheAskReturnsToTheDefaultMode)
{
    makeEdit({});
    mEdit->setMode(650);
    EXPECT_FALSE(mEdit->checkReturnToDefault());
    EXPECT_EQ(mEdit->getMode(), 650);
    mEdit->setReturnToDefault(true);
    EXPECT_TRUE(mEdit->checkReturnToDefault());
    EXPECT_EQ(mEdit->getMode(), mEditWindow.mDefaultMode);
    // Asked once: the ask is used up.
    mEdit->setMode(650);
    EXPECT_FALSE(mEdit->checkReturnToDefault());
    mEdit->pushBehavior(std::make_unique<MainEditModeCommand>(mLog));
    EXPECT_TRUE(mEdit->checkReturnToDefault());
    EXPECT_EQ(mEdit->getMode(), mEditWindow.mDefaultMode);
}

} // namespace
