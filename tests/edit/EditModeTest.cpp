#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "document/plan.h"
#include "edit/ToolRegistry.h"
#include "shell/CommandIds.h"
#include "shell/WindowShell.h"

namespace {

using edittest::EditFixture;
using Modes = std::vector<int32_t>;

// Modes A, B, C ... with behaviours, and the zoom box.
constexpr int32_t kA = 1000;
constexpr int32_t kB = 1001;
constexpr int32_t kC = 1002;

class EditModeTest : public EditFixture {
protected:
    EditModeTest()
    {
        mView.setBasePlanPtr(&mPlan);
        for (int32_t mode = kA; mode < kA + 110; ++mode) {
            registerCommandBehavior(mode, 273);
        }
        registerCommandBehavior(kCommandZoom, 5);
    }

    bool switchTo(int32_t mode) { return info().setModeEdit(mEditWindow, mode, mode); }

    static std::vector<int32_t> registered()
    {
        std::vector<int32_t> commands{kCommandZoom, 648, 649, 650};
        for (int32_t mode = kA; mode < kA + 110; ++mode) {
            commands.push_back(mode);
        }
        return commands;
    }

    testing_support::CommandRegistrationGuard mRegistrations{registered()};
    plan mPlan{&mDocument};
};

TEST_F(EditModeTest, RestoringAnEarlierModeKeepsTheHistoryUntilANewModeReplacesTheRest)
{
    switchTo(kA);
    switchTo(kB);
    EXPECT_EQ(info().getModeHistory(), (Modes{kA, kB}));
    EXPECT_EQ(info().getHistoryIndex(), 1);
    info().previousMode(mEditWindow);
    EXPECT_EQ(info().getModeHistory(), (Modes{kA, kB}));
    EXPECT_EQ(info().getHistoryIndex(), 0);
    ASSERT_NE(info().getEdit(), nullptr);
    EXPECT_EQ(info().getEdit()->getMode(), kA);
    EXPECT_EQ(mEditWindow.mPressed, (Modes{kA}));
    switchTo(kC);
    EXPECT_EQ(info().getModeHistory(), (Modes{kA, kC}));
    EXPECT_EQ(info().getHistoryIndex(), 1);
}

TEST_F(EditModeTest, SwitchingToTheNextHistoryModeOnlyMovesTheIndex)
{
    switchTo(kA);
    switchTo(kB);
    info().previousMode(mEditWindow);
    switchTo(kB);
    EXPECT_EQ(info().getModeHistory(), (Modes{kA, kB}));
    EXPECT_EQ(info().getHistoryIndex(), 1);
}

TEST_F(EditModeTest, TheLastModeIsNotAppendedTwice)
{
    switchTo(kA);
    switchTo(kA);
    EXPECT_EQ(info().getModeHistory(), (Modes{kA}));
    EXPECT_EQ(info().getHistoryIndex(), 0);
}

TEST_F(EditModeTest, The101stDistinctModeDropsTheOldest)
{
    for (int32_t i = 0; i < 101; ++i) {
        switchTo(kA + i);
    }
    const Modes& history = info().getModeHistory();
    ASSERT_EQ(history.size(), 100u);
    EXPECT_EQ(history.front(), kA + 1);
    EXPECT_EQ(history.back(), kA + 100);
    EXPECT_EQ(info().getHistoryIndex(), 99);
}

struct HistoryCase {
    const char* name;
    int32_t mode;
    int32_t returnMode;
    Modes history;
};

class HistoryWriteTest : public EditModeTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryWriteTest, OnlyAPlainSwitchWritesTheHistory)
{
    const HistoryCase& c = GetParam();
    switchTo(kA);
    info().setModeEdit(mEditWindow, c.mode, c.returnMode);
    EXPECT_EQ(info().getModeHistory(), c.history);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryWriteTest,
                         ::testing::Values(HistoryCase{"Plain", kB, kB, {kA, kB}},
                                           HistoryCase{"OtherReturnMode", kB, kA, {kA}},
                                           HistoryCase{"Transient", kCommandZoom, kCommandZoom, {kA}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditModeTest, AnswerIsWhetherAQueuedCommandWasPostedAlsoWhenTheHistoryIsWritten)
{
    // Written history, a queued command: true.
    mEditWindow.mQueued = {23424};
    EXPECT_TRUE(switchTo(kA));
    EXPECT_EQ(info().getModeHistory(), (Modes{kA}));
    EXPECT_EQ(mEditWindow.mPosted, (Modes{23424}));
    // Written history, nothing queued: false.
    EXPECT_FALSE(switchTo(kB));
    EXPECT_EQ(info().getModeHistory(), (Modes{kA, kB}));
    // History left alone: the same answer.
    mEditWindow.mQueued = {20135};
    EXPECT_TRUE(info().setModeEdit(mEditWindow, kC, kA));
    EXPECT_FALSE(info().setModeEdit(mEditWindow, kC, kA));
}

TEST_F(EditModeTest, SwitchingIsRefusedWhileBlockedOrWithoutAPlan)
{
    {
        EditInfo::ModeSwitchBlocker blocker(info());
        EXPECT_FALSE(switchTo(kA));
        EXPECT_EQ(mEditWindow.mSnapResets, 0);
    }
    EXPECT_TRUE(info().isModeSwitchEnabled());
    mView.setBasePlanPtr(nullptr);
    mEditWindow.mQueued = {1};
    EXPECT_FALSE(switchTo(kA));
    EXPECT_EQ(mEditWindow.mPosted, Modes{});
    EXPECT_TRUE(info().getModeHistory().empty());
}

TEST_F(EditModeTest, NewModeGetsItsEditAndEndsTheOldOne)
{
    switchTo(kA);
    edit* first = info().getEdit();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMode(), kA);
    EXPECT_TRUE(first->isCommandMode());
    EXPECT_TRUE(first->isInitialized());
    EXPECT_EQ(first->getFlags() & kEditFlagCloseWhenFinished, 0);
    switchTo(kB);
    EXPECT_EQ(info().getEdit()->getMode(), kB);
    EXPECT_EQ(mEditWindow.mModesEnded, 2);
    EXPECT_EQ(mEditWindow.mSnapResets, 2);
    EXPECT_EQ(mEditWindow.mPointerResets, 2);
    // An unregistered mode makes no edit.
    switchTo(649);
    EXPECT_EQ(info().getEdit(), nullptr);
}

TEST_F(EditModeTest, ZoomBoxRunsInAnEntryOfItsOwnAndIsPoppedWhenDone)
{
    switchTo(kA);
    edit* before = info().getEdit();
    ASSERT_NE(before, nullptr);
    auto selection = std::make_unique<edittest::RecordingBehavior>(mLog);
    selection->addHandle(20.0, 20.0);
    const edittest::RecordingBehavior& handles = *selection;
    before->pushBehavior(std::move(selection));
    info().setModeEdit(mEditWindow, kCommandZoom, kA);
    EXPECT_EQ(info().getEntryCount(), 2u);
    // The edit below hides its handles while the zoom runs.
    EXPECT_TRUE(handles.getHandles()[0].hidden);
    edit* zoom = info().getEdit();
    ASSERT_NE(zoom, nullptr);
    EXPECT_NE(zoom, before);
    EXPECT_EQ(info().getMode(), -1);
    EXPECT_NE(zoom->getFlags() & kEditFlagCloseWhenFinished, 0);
    EXPECT_EQ(mEditWindow.mModesEnded, 1);
    EXPECT_TRUE(info().closeFinishedEdit(mEditWindow));
    EXPECT_EQ(info().getEntryCount(), 1u);
    EXPECT_EQ(info().getEdit(), before);
    EXPECT_FALSE(handles.getHandles()[0].hidden);
    // An edit without the flag is not closed.
    EXPECT_FALSE(info().closeFinishedEdit(mEditWindow));
    EXPECT_EQ(info().getEdit(), before);
}

TEST_F(EditModeTest, HistoryNavigationAtItsEnds)
{
    // Empty history: the default mode, and popping answers select objects.
    EXPECT_EQ(info().popPreviousMode(), 359);
    mEditWindow.mDefaultMode = kC;
    info().nextMode(mEditWindow);
    ASSERT_NE(info().getEdit(), nullptr);
    EXPECT_EQ(info().getEdit()->getMode(), kC);
    EXPECT_TRUE(info().getModeHistory().empty());
    switchTo(kA);
    switchTo(kB);
    info().nextMode(mEditWindow);
    EXPECT_EQ(info().getHistoryIndex(), 1);
    EXPECT_EQ(info().getEdit()->getMode(), kB);
    EXPECT_EQ(info().popPreviousMode(), kA);
    EXPECT_EQ(info().popPreviousMode(), kA);
    EXPECT_EQ(info().getHistoryIndex(), 0);
    info().restoreMode(mEditWindow, false);
    EXPECT_EQ(info().getEdit()->getMode(), kA);
    EXPECT_EQ(info().getModeHistory(), (Modes{kA, kB}));
}

// Installs other window hooks while it lives.
class WindowHooksScope {
public:
    explicit WindowHooksScope(const WindowShellHooks& hooks) : mPrevious(setWindowShellHooks(hooks)) {}
    ~WindowHooksScope() { setWindowShellHooks(mPrevious); }
    WindowHooksScope(const WindowHooksScope&) = delete;
    WindowHooksScope& operator=(const WindowHooksScope&) = delete;

private:
    WindowShellHooks mPrevious;
};

// The edit state reaches its window only through the hooks the windows
// install: without them a mode switch asks the window nothing and goes back
// to select objects, and hooks of another's make the same switch answer
// through them.
TEST_F(EditModeTest, ModeSwitchesReachTheWindowThroughTheInstalledHooksOnly)
{
    testing_support::CommandRegistrationGuard selectObjects{{kCommandSelectObjects}};
    registerCommandBehavior(kCommandSelectObjects, 273);
    mEditWindow.mDefaultMode = kC;
    {
        WindowHooksScope none{WindowShellHooks{}};
        mEditWindow.mQueued = {30002};
        info().nextMode(mEditWindow);
        ASSERT_NE(info().getEdit(), nullptr);
        EXPECT_EQ(info().getEdit()->getMode(), kCommandSelectObjects) << "the default mode without a window to ask";
        switchTo(kA);
        switchTo(kB);
        info().previousMode(mEditWindow);
        EXPECT_EQ(info().getEdit()->getMode(), kA);
        EXPECT_TRUE(mEditWindow.mPressed.empty());
        EXPECT_EQ(mEditWindow.mSnapResets, 0);
        EXPECT_EQ(mEditWindow.mPointerResets, 0);
        EXPECT_EQ(mEditWindow.mModesEnded, 0);
        EXPECT_EQ(mEditWindow.mQueued, (Modes{30002})) << "nothing posted";
    }

    // Hooks of the test's own beside the installed ones.
    static Modes pressed;
    pressed.clear();
    WindowShellHooks recording = getWindowShellHooks();
    recording.defaultMode = [](const basePlanWindow&) { return kB; };
    recording.pressModeButton = [](basePlanWindow&, int32_t mode) { pressed.push_back(mode); };
    WindowHooksScope own{recording};
    info().nextMode(mEditWindow);
    EXPECT_EQ(info().getEdit()->getMode(), kB);
    EXPECT_EQ(pressed, (Modes{kB}));
    EXPECT_TRUE(mEditWindow.mPressed.empty()) << "the window's own button is pressed only through its hook";
    EXPECT_GT(mEditWindow.mSnapResets, 0);
    EXPECT_GT(mEditWindow.mModesEnded, 0);
    EXPECT_EQ(mEditWindow.mPosted, (Modes{30002})) << "posted through the installed hook";
}

TEST(CommandLists, ListsAndPredicates)
{
    EXPECT_EQ(getTransientCommands(), (Modes{20043, 23456, 20220, 401}));
    EXPECT_EQ(getZoomBoxCommands(), (Modes{401}));
    EXPECT_EQ(getCameraSpinCommands(), (Modes{20148, 20149, 20150}));
    Modes list{1, 2};
    addUniqueCommandId(list, 2);
    addUniqueCommandId(list, 3);
    EXPECT_EQ(list, (Modes{1, 2, 3}));
    struct Case {
        bool (*predicate)(int32_t);
        Modes yes;
        Modes no;
    };
    const Case cases[] = {
        {isDoorMode, {335, 339, 20051}, {334, 340}},
        {isWindowMode, {340, 344}, {339, 345}},
        {isOpeningMode, {335, 344, 20051, 522, 525, 526}, {334, 345, 523}},
        {isSelectOrBlockMode, {597, 359}, {358, 598}},
        {isLibraryItemMode, {455, 458, 552, 877, 878, 879, 20129}, {456, 880}},
        {isElectricalMode, {462, 465}, {461, 466}},
        {isFireplaceMode, {457, 476}, {458}},
        {isPathMode, {844, 848, 20203, 20209}, {845, 20202, 20210}},
    };
    for (const Case& c : cases) {
        for (const int32_t mode : c.yes) {
            EXPECT_TRUE(c.predicate(mode)) << mode;
        }
        for (const int32_t mode : c.no) {
            EXPECT_FALSE(c.predicate(mode)) << mode;
        }
    }
}

class ToolRegistryTest : public EditModeTest {};

TEST_F(ToolRegistryTest, LookupsAndCreationCursor)
{
    registerCommandBehavior(648, 273);
    registerCommandCursor(648, 42);
    EXPECT_EQ(lookupBehaviorCode(648), 273);
    EXPECT_EQ(lookupBehaviorCode(647), 0);
    registerCommandBehavior(650, 12);
    registerCommandCursor(650, -1);
    EXPECT_EQ(lookupCreationCursor(650), kCrossHairCursor);
    registerCommandCursor(650, 34);
    EXPECT_EQ(lookupCreationCursor(650), 34);
    registerCommandBehavior(650, 13);
    EXPECT_EQ(lookupBehaviorCode(650), 13);
    edit* made = newEditForMode(mView, 648, 359);
    ASSERT_NE(made, nullptr);
    info().setEdit(made);
    EXPECT_EQ(made->getCreationCursor(), 42);
    EXPECT_EQ(made->getReturnMode(), 359);
    EXPECT_EQ(newEditForMode(mView, 649, 359), nullptr);
}

} // namespace

namespace {

using edittest::RecordingBehavior;

class EndMoveEditTest : public EditModeTest {
protected:
    RecordingBehavior& startDrag(bool commandMode, bool finished)
    {
        RecordingBehavior& behavior = startEdit();
        behavior.mFinished = finished;
        mEdit->setCommandMode(commandMode);
        mEdit->setMode(kB);
        mEdit->setReturnMode(kA);
        mEdit->setObject(&mTarget);
        EXPECT_TRUE(press(200, 150));
        move(230, 150);
        return behavior;
    }
    bool endDrag(bool& handled) { return info().endMoveEdit(mouseEvent{230, 150, kMouseLeft}, mEditWindow, handled); }

    edittest::CopyableObject mTarget;
};

TEST_F(EndMoveEditTest, UnfinishedTwoStepToolKeepsTheDrag)
{
    startDrag(true, false);
    bool handled = false;
    EXPECT_TRUE(endDrag(handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(info().getMoveEdit(), mEdit);
    EXPECT_EQ(info().getEdit(), nullptr);
    EXPECT_TRUE(mEditWindow.mDiscards.empty());
    EXPECT_EQ(mEditWindow.mSnapResets, 0);
}

TEST_F(EndMoveEditTest, FinishedSelectionDragBecomesTheMainEditAgain)
{
    startDrag(false, true);
    bool handled = false;
    EXPECT_TRUE(endDrag(handled));
    EXPECT_EQ(info().getEdit(), mEdit);
    EXPECT_EQ(info().getMoveEdit(), nullptr);
    EXPECT_EQ(mEditWindow.mSnapResets, 1);
    EXPECT_TRUE(mEditWindow.mDiscards.empty());
    EXPECT_EQ(mLog, (std::vector<std::string>{"down", "drag", "up 1"}));
}

TEST_F(EndMoveEditTest, FinishedDrawingDragIsDiscardedAndItsModeButtonPressed)
{
    startDrag(true, true);
    bool handled = false;
    EXPECT_TRUE(endDrag(handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(info().getMoveEdit(), nullptr);
    EXPECT_EQ(mEditWindow.mDiscards, (std::vector<bool>{false}));
    EXPECT_EQ(mEditWindow.mPressed, (Modes{kB}));
}

TEST_F(EndMoveEditTest, DragThatNoLongerValidatesIsDiscardedAsFailed)
{
    startDrag(false, true);
    // The dragged object went away.
    mEdit->setObject(nullptr);
    bool handled = false;
    endDrag(handled);
    EXPECT_EQ(mEditWindow.mDiscards, (std::vector<bool>{true}));
    EXPECT_EQ(mEditWindow.mPressed, (Modes{kA}));
    EXPECT_EQ(info().getMoveEdit(), nullptr);
}

} // namespace
