/*
 * Drives the edit controller as a user would, with presses, moves and releases at window pixels,
 * and checks what reaches its behaviours. The fixture's recording behaviour writes each call into
 * a shared log, so most tests run one gesture and then compare the log with the expected words.
 * Others read the side effects: the pointer speed, status texts, snapshot count, reported messages
 * and stderr. Parameterised tests cover the click tolerance, the pointer speeds and the key state
 * bits, each from a table. The handle of the started edit is hit by a press at (200, 150), which
 * is why the moves are measured from that point.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/defs.h>

#include "EditTestSupport.h"
#include "edit/editEntry.h"
#include "host/KeyState.h"
#include "host/PointerSpeed.h"
#include "host/WindowCursor.h"
#include "shape/ShapeObject.h"

namespace {

using edittest::EditFixture;
using edittest::RecordingBehavior;
using Log = std::vector<std::string>;

class EditControllerTest : public EditFixture {};

TEST_F(EditControllerTest, GestureBeginsOnceUpdatesPerDistinctPointEndsOnceAndTakesOneSnapshot)
{
    RecordingBehavior& behavior = startEdit();
    ASSERT_TRUE(press(200, 150));
    move(210, 150);
    move(210, 150);
    move(220, 160);
    EXPECT_TRUE(release(220, 160));
    // Three moves give two drags, because the second move repeats (210, 150) and a repeated point
    // is dropped. The number after "up" is the count of changed objects, 0 here as no object was
    // set.
    EXPECT_EQ(mLog, (Log{"down", "drag", "drag", "up 0"}));
    ASSERT_EQ(behavior.mDragPoints.size(), 2u);
    const Location2 first = mEdit->toPlanPoint(Location2(210, 150));
    const Location2 second = mEdit->toPlanPoint(Location2(220, 160));
    EXPECT_NEAR(behavior.mDragPoints[0].distanceTo(first), 0.0, 1e-9);
    EXPECT_NEAR(behavior.mDragPoints[1].distanceTo(second), 0.0, 1e-9);
    // The two points lie 10 pixels apart on both axes, about 14 in a straight line. Without this
    // check a transform that collapsed them would let the comparisons above pass for any order of
    // points.
    EXPECT_GT(first.distanceTo(second), pixels(5.0));
    // The gesture started at the handle, in plan coordinates.
    EXPECT_NEAR(behavior.getStartPoint().distanceTo(mEdit->toPlanPoint(Location2(200, 150))), 0.0, 1e-9);
    EXPECT_EQ(mSnapshots, 1);
    EXPECT_FALSE(behavior.hasSelectedHandle());
    EXPECT_EQ(info().getMoveEdit(), mEdit);
}

using edittest::CopyableObject;

TEST_F(EditControllerTest, ChangedObjectsAreTheSelectionAndTheEditedObject)
{
    CopyableObject a;
    CopyableObject b;
    RecordingBehavior& behavior = startEdit();
    mEdit->setObject(&b);
    std::shared_ptr<lobject> copied;
    // The record is read while the release runs. The shared pointer then keeps the copied object
    // alive, so it can be examined after the gesture has ended.
    behavior.mOnUp = [&] { copied = behavior.getEditObjectRecord().getFirst(); };
    ASSERT_TRUE(press(200, 150));
    move(230, 150);
    release(230, 150);
    EXPECT_EQ(mLog, (Log{"down", "drag", "up 1"}));
    // A dynamic_cast of null gives null, so this also fails if the callback did not run or the
    // record was empty. The next check shows that the behaviour worked on a copy and not on b
    // itself.
    EXPECT_NE(dynamic_cast<const CopyableObject*>(copied.get()), nullptr);
    EXPECT_NE(copied.get(), &b);
    // A list is edited through a copy of its bounding box, which commits
    // with the listed objects.
    mLog.clear();
    mEdit->selectObjects({&a, &b});
    ASSERT_EQ(mEdit->getEntryCount(), 2);
    ASSERT_TRUE(press(200, 150));
    move(240, 150);
    release(240, 150);
    // Two listed objects and the box make 3.
    EXPECT_EQ(mLog, (Log{"down", "drag", "up 3"}));
    EXPECT_NE(dynamic_cast<const Box3DObject*>(copied.get()), nullptr);
}

TEST_F(EditControllerTest, PressAwayFromEveryHandleStartsNothing)
{
    startEdit();
    // The press lands 60 pixels from the handle and is refused, so the move and release that
    // follow have no gesture to act on and the log stays empty.
    EXPECT_FALSE(press(260, 150));
    move(270, 150);
    EXPECT_FALSE(release(270, 150));
    EXPECT_TRUE(mLog.empty());
    // The release still asks for its snapshot.
    EXPECT_EQ(mSnapshots, 1);
}

TEST_F(EditControllerTest, ReleaseWhileTheReleaseRunsIsIgnored)
{
    RecordingBehavior& behavior = startEdit();
    int nestedAnswers = 0;
    // Each refused nested release adds 1 and an accepted one adds 10, so a total of exactly 1
    // means one nested call that was refused. If it were let through, it would run this callback
    // again from inside itself.
    behavior.mOnUp = [&] { nestedAnswers += mEdit->buttonUp(mouseEvent{230, 150, kMouseLeft}) ? 10 : 1; };
    ASSERT_TRUE(press(200, 150));
    move(230, 150);
    EXPECT_TRUE(release(230, 150));
    EXPECT_EQ(nestedAnswers, 1);
    EXPECT_EQ(mLog, (Log{"down", "drag", "up 0"}));
    EXPECT_EQ(mSnapshots, 1);
}

TEST_F(EditControllerTest, ExceptionInDragIsReportedAndLeavesNoHandleNoCopyAndTheSavedSpeed)
{
    testing_support::ReportWatch watch;
    RecordingBehavior& behavior = startEdit();
    behavior.mThrowInDrag = true;
    ASSERT_TRUE(press(200, 150));
    // With Shift down a move lowers the speed to 1, so reading 10 at the end shows that the
    // exception did not leave it lowered.
    host::setKeyDown(host::Key::Shift, true);
    move(230, 150);
    int unknown = 0;
    for (const MessageRecord& record : watch.added()) {
        unknown += record.code == 272000999 ? 1 : 0;
    }
    // One failed drag must give one report; a second record with this code would make the count 2.
    EXPECT_EQ(unknown, 1);
    EXPECT_FALSE(behavior.hasSelectedHandle());
    EXPECT_EQ(behavior.getEditObjectRecord().getFirst(), nullptr);
    EXPECT_EQ(host::readPointerSpeed(), 10);
    EXPECT_FALSE(behavior.inPotentiallyReentrantRoutine());
}

struct ClickCase {
    // Becomes the suffix of the test name, so it must be unique in the table and hold just
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    bool actsOnClick;
    int moveX;
    int moveY;
    // The whole expected log. A bare "down" means that the drag and the up were both withheld.
    Log log;
};

class ClickToleranceTest : public EditFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickToleranceTest, WithoutActsOnClickAStillClickCommitsNothing)
{
    const ClickCase& c = GetParam();
    RecordingBehavior& behavior = startEdit();
    behavior.mActsOnClick = c.actsOnClick;
    ASSERT_TRUE(press(200, 150));
    // The move (2, 2) is about 2.83 pixels long and stays a still click, while (3, 0) is exactly 3
    // and already drags. With acts-on-click set, a single pixel is enough.
    move(c.moveX, c.moveY);
    release(c.moveX, c.moveY);
    EXPECT_EQ(mLog, c.log);
}

// The click tolerance is 3 pixels, strictly.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickToleranceTest,
    ::testing::Values(ClickCase{"StillClick", false, 202, 152, {"down"}},
                      ClickCase{"JustInside", false, 200, 152, {"down"}},
                      ClickCase{"AtTheTolerance", false, 203, 150, {"down", "drag", "up 0"}},
                      ClickCase{"Beyond", false, 210, 150, {"down", "drag", "up 0"}},
                      ClickCase{"ActsOnClick", true, 201, 150, {"down", "drag", "up 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditControllerTest, MovedBeyondTheToleranceStaysUntilTheNextPress)
{
    startEdit();
    ASSERT_TRUE(press(200, 150));
    EXPECT_TRUE(mEdit->isStillClick());
    move(201, 151);
    EXPECT_TRUE(mEdit->isStillClick());
    move(210, 150);
    EXPECT_FALSE(mEdit->isStillClick());
    move(200, 150);
    // The pointer is back on the pressed point, yet the answer stays false: it records that the
    // tolerance was once exceeded, not the present distance. The next press resets it.
    EXPECT_FALSE(mEdit->isStillClick());
    release(200, 150);
    ASSERT_TRUE(press(200, 150));
    EXPECT_TRUE(mEdit->isStillClick());
}

struct SpeedCase {
    const char* name;
    int saved;
    int precision;
    bool shift;
    int lowered;
};

class PointerSpeedTest : public EditFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PointerSpeedTest, DragLowersTheSpeedAndReleaseWritesItBack)
{
    const SpeedCase& c = GetParam();
    // Must come before startEdit, since the speed to be written back is read when the edit starts.
    host::writePointerSpeed(c.saved);
    startEdit();
    mEdit->setPrecision(c.precision);
    host::setKeyDown(host::Key::Shift, c.shift);
    ASSERT_TRUE(press(200, 150));
    move(210, 150);
    EXPECT_EQ(host::readPointerSpeed(), c.lowered);
    release(210, 150);
    EXPECT_EQ(host::readPointerSpeed(), c.saved);
}

// Without Shift the rows fit saved * (11 - precision) / 10, rounded, with precision capped at 10
// and a result of at least 1. So 10 at level 5 gives 6, 15 at level 10 gives 1.5 and so 2, and 4
// gives 0.4, raised to 1. Shift gives 1 at level 1, but at level 10 the precision decides: 20
// becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerSpeedTest,
    ::testing::Values(SpeedCase{"ShiftGivesOne", 10, 1, true, 1}, SpeedCase{"NoSlowing", 10, 1, false, 10},
                      SpeedCase{"AccurateMoveTenth", 10, 10, false, 1},
                      SpeedCase{"AccurateMoveTenthRounded", 15, 10, false, 2},
                      SpeedCase{"AccurateMoveAtLeastOne", 4, 10, false, 1},
                      SpeedCase{"AccurateMoveOfTwenty", 20, 10, false, 2},
                      SpeedCase{"LevelFive", 10, 5, false, 6},
                      SpeedCase{"LevelAboveTenCountsAsTen", 20, 30, false, 2},
                      SpeedCase{"ShiftWithAccurateMove", 20, 10, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditControllerTest, ShiftReleasedRestoresTheSpeedAtTheNextMove)
{
    startEdit();
    ASSERT_TRUE(press(200, 150));
    host::setKeyDown(host::Key::Shift, true);
    move(210, 150);
    EXPECT_EQ(host::readPointerSpeed(), 1);
    host::setKeyDown(host::Key::Shift, false);
    // Letting the key go changes nothing by itself; the speed is worked out again when the next
    // move arrives.
    EXPECT_EQ(host::readPointerSpeed(), 1);
    move(215, 150);
    EXPECT_EQ(host::readPointerSpeed(), 10);
}

TEST_F(EditControllerTest, AbortAndDestructionWriteTheSpeedBack)
{
    RecordingBehavior& behavior = startEdit();
    host::setKeyDown(host::Key::Shift, true);
    ASSERT_TRUE(press(200, 150));
    move(210, 150);
    ASSERT_EQ(host::readPointerSpeed(), 1);
    behavior.abort();
    EXPECT_EQ(host::readPointerSpeed(), 10);

    // The same behaviour takes a new press after the abort. Shift is still down, so this drag
    // lowers the speed again for the second half of the test.
    ASSERT_TRUE(press(200, 150));
    move(220, 150);
    ASSERT_EQ(host::readPointerSpeed(), 1);
    edit* doomed = mEdit;
    // No release ends this gesture, so destroy has to write the speed back itself. It takes the
    // pointer by reference and sets it to null.
    edit::destroy(doomed);
    EXPECT_EQ(host::readPointerSpeed(), 10);
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(EditControllerTest, UnreadableSpeedIsNeverWritten)
{
    host::setPointerSpeedReadable(false);
    startEdit();
    // The speed is readable again before the gesture, so the failed reading at the start is what
    // counts. The value 7 differs from both the usual 10 and the lowered 1, so a write of either
    // would show.
    host::setPointerSpeedReadable(true);
    host::writePointerSpeed(7);
    host::setKeyDown(host::Key::Shift, true);
    ASSERT_TRUE(press(200, 150));
    move(210, 150);
    EXPECT_EQ(host::readPointerSpeed(), 7);
    release(210, 150);
    EXPECT_EQ(host::readPointerSpeed(), 7);
}

TEST_F(EditControllerTest, PrecisionSetterIgnoresZero)
{
    edit* controller = new edit(mView);
    info().setEdit(controller);
    EXPECT_EQ(controller->getPrecision(), -1);
    controller->setPrecision(10);
    // Zero is dropped and the earlier level 10 stays, whereas 1 is accepted as a real level.
    // Before any call the answer is -1.
    controller->setPrecision(0);
    EXPECT_EQ(controller->getPrecision(), 10);
    controller->setPrecision(1);
    EXPECT_EQ(controller->getPrecision(), 1);
}

// A plan object whose prompt is a known string.
class PromptObject : public snaptest::TargetObject {
public:
    int32_t getTypeNameStringId() const override { return 3170; }
};

TEST_F(EditControllerTest, UnacceptedClickShowsTheCountOrThePrompt)
{
    PromptObject objects[5];
    startEdit();
    mEdit->setObject(&objects[0]);
    mEdit->appendEntry(std::make_unique<editEntry>(&objects[0], *mEdit));
    // The point misses the handle, so the answer is false, but the status text is still updated.
    // With a single entry it is the object's prompt.
    EXPECT_FALSE(mEdit->offerPointToBehaviors(300, 20));
    ASSERT_FALSE(mStatus.empty());
    EXPECT_EQ(mStatus.back(), "Plan View");
    // Starts at 1 because objects[0] already has its entry; four more make the 5 in the text.
    for (int i = 1; i < 5; ++i) {
        mEdit->appendEntry(std::make_unique<editEntry>(&objects[i], *mEdit));
    }
    EXPECT_FALSE(mEdit->offerPointToBehaviors(300, 20));
    EXPECT_EQ(mStatus.back(), "5 objects currently selected");
}

TEST_F(EditControllerTest, AnUnacceptedClickOnAnEditOfNothingLeavesTheShownPrompt)
{
    PromptObject object;
    startEdit();
    mEdit->setObject(&object);
    mEdit->appendEntry(std::make_unique<editEntry>(&object, *mEdit));
    EXPECT_FALSE(mEdit->offerPointToBehaviors(300, 20));
    ASSERT_FALSE(mStatus.empty());
    EXPECT_EQ(mStatus.back(), "Plan View");
    // The selection the press starts has no object yet: it names nothing and
    // keeps the name shown.
    edit starting(mView);
    const size_t shown = mStatus.size();
    EXPECT_FALSE(starting.offerPointToBehaviors(300, 20));
    // Compares the number of texts and not the last one, since writing the same prompt again would
    // leave the last text equal.
    EXPECT_EQ(mStatus.size(), shown) << (mStatus.empty() ? std::string() : mStatus.back());
}

TEST_F(EditControllerTest, FirstBehaviourThatTakesThePressOwnsTheGesture)
{
    mEdit = new edit(mView);
    Log otherLog;
    auto first = std::make_unique<RecordingBehavior>(otherLog);
    first->addHandle(50.0, 50.0);
    auto second = std::make_unique<RecordingBehavior>(mLog);
    second->addHandle(200.0, 150.0);
    auto third = std::make_unique<RecordingBehavior>(otherLog);
    // Second and third both have a handle under the press, so the push order decides and the
    // earlier one wins. The first is offered the press but its handle is far away. It shares a log
    // with the third, so a call to either would show there.
    third->addHandle(200.0, 150.0);
    // Taken before the move into the edit, after which the unique_ptr is null; the object itself
    // keeps its address.
    RecordingBehavior* taker = second.get();
    mEdit->pushBehavior(std::move(first));
    mEdit->pushBehavior(std::move(second));
    mEdit->pushBehavior(std::move(third));
    info().setMoveEdit(mEdit);
    ASSERT_TRUE(press(201, 151));
    EXPECT_EQ(mEdit->getTopBehavior(), taker);
    EXPECT_EQ(&taker->getEdit(), mEdit);
    move(230, 150);
    release(230, 150);
    EXPECT_EQ(mLog, (Log{"down", "drag", "up 0"}));
    EXPECT_TRUE(otherLog.empty());
}

TEST_F(EditControllerTest, RefusedPressEmptiesTheCopy)
{
    RecordingBehavior& behavior = startEdit();
    behavior.mAcceptDown = false;
    EXPECT_FALSE(press(200, 150));
    EXPECT_EQ(behavior.getEditObjectRecord().getFirst(), nullptr);
    move(230, 150);
    // The "down" shows that the behaviour was asked and refused; after that the move brings no
    // drag.
    EXPECT_EQ(mLog, (Log{"down"}));
}

TEST_F(EditControllerTest, UnfinishedBehaviourKeepsItsHandleAfterTheRelease)
{
    RecordingBehavior& behavior = startEdit();
    // A behaviour that reports itself unfinished goes on after the button is up, so its handle and
    // its copy must both survive the release.
    behavior.mFinished = false;
    ASSERT_TRUE(press(200, 150));
    move(230, 150);
    release(230, 150);
    EXPECT_TRUE(behavior.hasSelectedHandle());
    EXPECT_NE(behavior.getEditObjectRecord().getFirst(), nullptr);
}

TEST_F(EditControllerTest, DeleteWithoutDestroyIsReportedOnTheDebugOutput)
{
    ::testing::internal::CaptureStderr();
    edit* deleted = new edit(mView);
    delete deleted;
    // Ends the first capture. GoogleTest allows one stderr capture at a time, so this must come
    // before the next one starts.
    const std::string withoutDestroy = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(withoutDestroy.find("Edit deleted without calling destroy.\n"), std::string::npos);

    ::testing::internal::CaptureStderr();
    edit* destroyed = new edit(mView);
    info().setEdit(destroyed);
    // A second pointer to the same edit: destroy nulls the one it is given, and the registration
    // in info is cleared as well.
    edit* handle = destroyed;
    edit::destroy(handle);
    const std::string withDestroy = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(withDestroy.find("Edit deleted without calling destroy."), std::string::npos);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(info().getEdit(), nullptr);
    // Counted over both halves of the test, the plain delete and the destroy together.
    EXPECT_EQ(mSnapshots, 1);
}

struct KeyCase {
    const char* name;
    std::vector<host::Key> down;
    uint8_t state;
};

class KeyStateTest : public EditFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyStateTest, KeysGiveTheBehaviourKeyState)
{
    RecordingBehavior& behavior = startEdit();
    for (const host::Key key : GetParam().down) {
        host::setKeyDown(key, true);
    }
    behavior.updateKeyState();
    EXPECT_EQ(behavior.getKeyState(), GetParam().state);
}

using host::Key;
// Control is a bit of its own and adds to the rest: 0x01 with Z's 0x04 gives 0x05. The other keys
// yield a single value by priority, so Alt hides X, X hides C and C hides F. Alt with Z is a state
// of its own, 0x08, and not 0x02 and 0x04 joined to 0x06.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyStateTest,
    ::testing::Values(KeyCase{"None", {}, 0x00}, KeyCase{"Control", {Key::Control}, 0x01},
                      KeyCase{"Alt", {Key::Alt}, 0x02}, KeyCase{"Z", {Key::Z}, 0x04},
                      KeyCase{"Slash", {Key::Slash}, 0x04}, KeyCase{"AltZ", {Key::Alt, Key::Z}, 0x08},
                      KeyCase{"X", {Key::X}, 0x10}, KeyCase{"Period", {Key::Period}, 0x10},
                      KeyCase{"AltHidesX", {Key::Alt, Key::X}, 0x02}, KeyCase{"XHidesC", {Key::X, Key::C}, 0x10},
                      KeyCase{"Comma", {Key::Comma}, 0x20}, KeyCase{"F", {Key::F}, 0x80},
                      KeyCase{"CHidesF", {Key::C, Key::F}, 0x20},
                      KeyCase{"ControlWithZ", {Key::Control, Key::Z}, 0x05}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyStateTracker, WindowEventsFeedTheKeys)
{
    testing_support::KeyStateGuard keys;
    struct Event {
        int code;
        host::Key key;
    };
    const Event events[] = {{WXK_CONTROL, Key::Control}, {WXK_ALT, Key::Alt}, {WXK_SHIFT, Key::Shift},
                            {'z', Key::Z},   {'Z', Key::Z},   {'x', Key::X},   {'c', Key::C},
                            {'F', Key::F},   {'/', Key::Slash}, {'.', Key::Period}, {',', Key::Comma}};
    for (const Event& e : events) {
        host::noteKeyEvent(e.code, true);
        EXPECT_TRUE(host::isKeyDown(e.key)) << e.code;
        // Each key is let go before the next one, so no key is left down for the check after the
        // loop.
        host::noteKeyEvent(e.code, false);
        EXPECT_FALSE(host::isKeyDown(e.key)) << e.code;
    }
    // A code with no matching key must set nothing. The loop goes through every value below Count,
    // so it relies on the keys being numbered from 0 without gaps.
    host::noteKeyEvent('q', true);
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        EXPECT_FALSE(host::isKeyDown(static_cast<Key>(i)));
    }
    const std::pair<int, Key> buttons[] = {{1, Key::LeftButton},
                                           {2, Key::MiddleButton},
                                           {3, Key::RightButton},
                                           {4, Key::ExtraButton1},
                                           {5, Key::ExtraButton2}};
    for (const auto& [button, key] : buttons) {
        host::noteMouseButton(button, true);
        EXPECT_TRUE(host::isKeyDown(key)) << button;
        host::noteMouseButton(button, false);
        EXPECT_FALSE(host::isKeyDown(key)) << button;
    }
}

TEST_F(EditControllerTest, MouseButtonOfTheRecordReachesTheTopBehaviour)
{
    RecordingBehavior& behavior = startEdit();
    // The press makes the behaviour the top one, which is where setKeyState passes the button.
    ASSERT_TRUE(mEdit->offerPointToBehaviors(200, 150));
    // Right is 1 and middle is 2 here, the reverse of the order in the window's button numbers,
    // where middle is 2 and right is 3.
    const std::pair<int32_t, int> buttons[] = {{kMouseLeft, 0}, {kMouseRight, 1}, {kMouseMiddle, 2},
                                                {kMouseExtra1, 3}, {kMouseExtra2, 4}};
    for (const auto& [kind, index] : buttons) {
        mEdit->setKeyState(kind);
        EXPECT_EQ(behavior.getMouseButton(), index);
    }
    mEdit->setKeyState(kMouseNoButton);
    // No button leaves the last value in place, the 4 from the final pair of the loop.
    EXPECT_EQ(behavior.getMouseButton(), 4);
}

} // namespace
