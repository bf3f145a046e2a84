// What the other windows of a plan see of a gesture's end: a commit draws
// the plan afresh in every window that shows it, and the objects that
// follow the edit are registered and marked where they stand.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/DocumentHold.h"
#include "document/ViewTestSupport.h"
#include "document/genPlanInfo.h"
#include "edit/EditAreaPolyline.h"
#include "common/ReportWatch.h"
#include "error/MessageRecord.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/EditProxySet.h"
#include "edit/UndoSnapshot.h"
#include "edit/edit.h"
#include "foundation/pvector.h"
#include "EditTestSupport.h"

namespace {

using edittest::RecordingBehavior;
using view_test::TestWindow;
using view_test::ViewTableGuard;

// A line that counts how often its change is registered.
class RegisteringLine : public Line {
public:
    using Line::Line;
    void registerWithDocument(basePlan* plan, bool skip) override
    {
        registeredIn.push_back(plan);
        Line::registerWithDocument(plan, skip);
    }
    std::vector<basePlan*> registeredIn;
};

// A document with floors 0 and 1; the edit's window and a second one show
// floor 0, a third shows floor 1.
class EditCommitRedrawTest : public ::testing::Test {
protected:
    EditCommitRedrawTest()
    {
        getPrefMgr().values().setInt(228, 3);
        getPrefMgr().values().setInt(164, 2);
        mWindow.editInfo = &mInfo;
    }
    ~EditCommitRedrawTest() override
    {
        if (mEdit != nullptr && mInfo.getMoveEdit() == mEdit) {
            mEdit->setObject(nullptr);
        }
    }

    // The move edit of the first window, editing the line with a recording
    // behaviour that has a handle at the device point (20, 20).
    RecordingBehavior& startEdit()
    {
        mEdit = new edit(mView);
        mEdit->setObject(&mLine);
        auto behavior = std::make_unique<RecordingBehavior>(mLog);
        behavior->addHandle(20.0, 20.0);
        RecordingBehavior& recording = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        mInfo.setMoveEdit(mEdit);
        // As after a paint: nothing waits to be drawn.
        for (TestWindow* window : {&mWindow, &mSecond, &mOther}) {
            window->markPainted();
            window->refreshes = 0;
        }
        return recording;
    }

    // Press on the handle, move by the offset, release there.
    void drag(int dx, int dy)
    {
        ASSERT_TRUE(mEdit->offerPointToBehaviors(20, 20));
        ASSERT_TRUE(mEdit->buttonDown(mouseEvent{20, 20, kMouseLeft}));
        mInfo.mouseMove(mouseEvent{20 + dx, 20 + dy, kMouseNoButton});
        mInfo.finishMoveEdit(mouseEvent{20 + dx, 20 + dy, kMouseLeft});
    }

    testing_support::PointerSpeedGuard mSpeed{10};
    testing_support::KeyStateGuard mKeys;
    testing_support::PreferencesGuard mPreferences;
    testing_support::HookGuard<UndoSnapshotHook> mUndo{setUndoSnapshotHook, [](Document&) {}};
    ViewTableGuard mTable;
    Document mDocument;
    // Before the views: they are opened on the floors.
    const bool mFloorsMade = [this] {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        // Rooms, fascia and decks up to date: the redraws a commit makes are
        // its own, not those of a rebuild the document owes.
        mDocument.getGenInfo()->setBuildFlags(genPlanInfo::kRoomsValid | genPlanInfo::kFasciaValid |
                                              genPlanInfo::kDecksBuilt);
        mDocument.setFloorPlan(0, std::make_unique<plan>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        return true;
    }();
    TestWindow mWindow, mSecond, mOther;
    TovelView& mView = mTable.openPlan(0, &mDocument, mDocument.getFloorPlan(0), mWindow);
    TovelView& mSecondView = mTable.openPlan(1, &mDocument, mDocument.getFloorPlan(0), mSecond);
    TovelView& mOtherView = mTable.openPlan(2, &mDocument, mDocument.getFloorPlan(1), mOther);
    RegisteringLine mLine{pvector(Location2(5.0, 10.0), Location2(15.0, 10.0))};
    RegisteringLine mFollower{pvector(Location2(30.0, 40.0), Location2(40.0, 40.0))};
    std::vector<std::string> mLog;
    EditInfo mInfo{&mView};
    edit* mEdit = nullptr;
};

TEST_F(EditCommitRedrawTest, CommitDrawsThePlanAfreshInEveryWindowThatShowsIt)
{
    startEdit();
    drag(30, 0);
    ASSERT_EQ(mLog.back().rfind("up ", 0), 0U) << "committed";
    EXPECT_TRUE(mWindow.isCacheStale());
    EXPECT_TRUE(mSecond.isCacheStale()) << "the other window of the plan";
    EXPECT_FALSE(mSecondView.hasInvalidArea()) << "the whole window, no area left waiting";
    EXPECT_FALSE(mOther.isCacheStale()) << "a window of another floor is left alone";
    EXPECT_FALSE(mOtherView.hasInvalidArea());
}

// The other windows of the plan catch up with a commit; a window of another
// floor is left alone.
TEST_F(EditCommitRedrawTest, CommitBringsTheOtherWindowsOfThePlanUpToDate)
{
    startEdit();
    drag(30, 0);
    ASSERT_EQ(mLog.back().rfind("up ", 0), 0U) << "committed";
    EXPECT_GE(mSecond.refreshes, 1);
    EXPECT_EQ(mOther.refreshes, 0);
}

// A reset edit tells the other windows of its plan, not those of another
// floor.
TEST_F(EditCommitRedrawTest, AResetEditTellsTheOtherWindowsOfItsPlan)
{
    startEdit();
    mEdit->reset();
    EXPECT_EQ(mSecond.refreshes, 1);
    EXPECT_EQ(mOther.refreshes, 0);
}

// Every window of the document draws again as a whole, but not while the
// document is held.
TEST_F(EditCommitRedrawTest, AllWindowsOfTheDocumentDrawAgainUnlessHeld)
{
    const auto markAll = [&] {
        for (TestWindow* window : {&mWindow, &mSecond, &mOther}) {
            window->markPainted();
        }
    };
    markAll();
    {
        const DocumentHold hold(mDocument);
        mDocument.invalidateAllWindows();
        for (TestWindow* window : {&mWindow, &mSecond, &mOther}) {
            EXPECT_FALSE(window->isCacheStale());
        }
    }
    markAll();
    mDocument.invalidateAllWindows();
    for (TestWindow* window : {&mWindow, &mSecond, &mOther}) {
        EXPECT_TRUE(window->isCacheStale());
    }
}

TEST_F(EditCommitRedrawTest, ClickWithoutCommitOnlyRedrawsThePlanWindowsOfTheDocument)
{
    RecordingBehavior& behavior = startEdit();
    behavior.mActsOnClick = false;
    drag(0, 0);
    ASSERT_EQ(mLog, std::vector<std::string>{"down"}) << "nothing committed";
    // The selection was marked where it stands in the windows of its plan
    // and drawn there when the hold ended; the document's plan windows draw
    // again.
    EXPECT_FALSE(mDocument.isHeld());
    EXPECT_FALSE(mSecondView.hasInvalidArea()) << "an area marked under the hold was never drawn";
    EXPECT_TRUE(mSecond.isCacheStale());
    EXPECT_FALSE(mOtherView.hasInvalidArea());
    EXPECT_FALSE(mOther.isCacheStale()) << "nothing of floor 1 was marked";
    EXPECT_GE(mSecond.refreshes, 1);
    EXPECT_GE(mOther.refreshes, 1);
}

TEST_F(EditCommitRedrawTest, ACommitRunsUnderAHoldThatKeepsTheWindowsFromDrawing)
{
    RecordingBehavior& behavior = startEdit();
    bool held = false;
    bool drawnDuringCommit = true;
    double markedRight = 0.0;
    behavior.mOnUp = [&] {
        held = mDocument.isHeld();
        // What the commit asks for is only collected while it runs.
        mDocument.getFloorPlan(0)->invalidateObject(&mFollower, 2, true);
        mDocument.getFloorPlan(0)->invalidateObject(nullptr, 2, false);
        mDocument.invalidateViews();
        drawnDuringCommit = mSecond.isCacheStale() || mSecond.refreshes > 0;
        markedRight = mSecondView.hasInvalidArea() ? mSecondView.getInvalidArea()[2] : 0.0;
    };
    drag(30, 0);
    ASSERT_EQ(mLog.back().rfind("up ", 0), 0U) << "committed";
    EXPECT_TRUE(held);
    EXPECT_FALSE(drawnDuringCommit);
    // The follower (x 30..40 at scale 2) was collected with the selection.
    EXPECT_GE(markedRight, 81.0);
    EXPECT_FALSE(mDocument.isHeld());
    EXPECT_TRUE(mSecond.isCacheStale()) << "the plan is drawn when the commit is done";
    EXPECT_FALSE(mSecondView.hasInvalidArea());
}

TEST_F(EditCommitRedrawTest, ACommitThatFailsLetsTheHoldGoAndDrawsWhatItKeptBack)
{
    testing_support::ReportWatch watch;
    RecordingBehavior& behavior = startEdit();
    behavior.mOnUp = [] { throw std::runtime_error("commit failed"); };
    drag(30, 0);
    int unknown = 0;
    for (const MessageRecord& record : watch.added()) {
        unknown += record.code == 272000999 ? 1 : 0;
    }
    EXPECT_EQ(unknown, 1);
    EXPECT_FALSE(mDocument.isHeld()) << "the windows of the document would never draw again";
    EXPECT_FALSE(mSecondView.hasInvalidArea());
    EXPECT_TRUE(mSecond.isCacheStale()) << "the selection marked before the commit is drawn";
    // Drawing works again afterwards.
    mOther.markPainted();
    mDocument.getFloorPlan(1)->invalidateObject(nullptr, 2, false);
    EXPECT_TRUE(mOther.isCacheStale());
}

TEST_F(EditCommitRedrawTest, TheSelectionIsMarkedInTheWindowsOfItsPlanWithoutDrawingThemWhole)
{
    edit* controller = new edit(mView);
    controller->selectObjects({&mLine, &mFollower});
    for (TestWindow* window : {&mWindow, &mSecond, &mOther}) {
        window->markPainted();
        window->refreshes = 0;
    }
    controller->invalidateSelectedObjects();
    for (TovelView* view : {&mView, &mSecondView}) {
        ASSERT_TRUE(view->hasInvalidArea());
        // The line from x 5 and the follower to x 40, at scale 2, a pixel
        // more on each side.
        EXPECT_DOUBLE_EQ(view->getInvalidArea()[0], 9.0);
        EXPECT_DOUBLE_EQ(view->getInvalidArea()[2], 81.0);
    }
    EXPECT_FALSE(mOtherView.hasInvalidArea());
    EXPECT_EQ(mWindow.refreshes, 0) << "the whole window was drawn again";
    EXPECT_FALSE(mWindow.isCacheStale()) << "the area waits for the window's next paint";
    controller->clearSelection();
    edit::destroy(controller);
}

// An edit area that tells when it is deleted.
class WatchedArea : public EditAreaPolyline {
public:
    explicit WatchedArea(bool& gone) : mGone(gone) {}
    ~WatchedArea() override { mGone = true; }

private:
    bool& mGone;
};

TEST_F(EditCommitRedrawTest, AnEditAreaLivesInTheIdTableAsLongAsTheEditThatRegisteredIt)
{
    for (const bool keptElsewhere : {false, true}) {
        SCOPED_TRACE(keptElsewhere ? "kept elsewhere" : "only the edit keeps it");
        bool gone = false;
        auto* area = new WatchedArea(gone);
        area->setFromPoints({Location2(50.0, 50.0), Location2(60.0, 50.0), Location2(60.0, 60.0)}, false, true);
        edit* controller = new edit(mView);
        controller->selectObjects({&mLine, area});
        // Only the edit area is registered, under its id in the document.
        ASSERT_EQ(controller->getRegisteredObjects().size(), 1U);
        const simpleID id = area->getID();
        EXPECT_EQ(controller->getRegisteredObjects().begin()->first, id.value());
        EXPECT_EQ(mDocument.getIDManager().findObject(id).get(), static_cast<ManagedObject*>(area));
        std::shared_ptr<ManagedObject> keeper;
        if (keptElsewhere) {
            keeper = mDocument.getIDManager().findObject(id);
        }
        controller->clearSelection();
        for (TestWindow* window : {&mWindow, &mSecond, &mOther}) {
            window->markPainted();
        }
        edit::destroy(controller);
        if (keptElsewhere) {
            EXPECT_FALSE(gone);
            EXPECT_EQ(mDocument.getIDManager().findObject(id).get(), static_cast<ManagedObject*>(area));
            EXPECT_FALSE(mSecond.isCacheStale()) << "nothing went away";
            keeper.reset();
        } else {
            EXPECT_TRUE(gone) << "the edit area outlived its edit";
            EXPECT_EQ(mDocument.getIDManager().findObject(id), nullptr);
            // Where it was is drawn again in the windows of the plan.
            EXPECT_TRUE(mSecond.isCacheStale());
            EXPECT_FALSE(mSecondView.hasInvalidArea());
            EXPECT_FALSE(mOther.isCacheStale());
        }
    }
}

TEST_F(EditCommitRedrawTest, FollowersAreRegisteredAndMarkedOnceThenForgotten)
{
    RecordingBehavior& behavior = startEdit();
    behavior.mActsOnClick = false;
    behavior.getProxySet().add(&mFollower);
    behavior.getProxySet().add(&mFollower);
    behavior.getProxySet().add(nullptr);
    ASSERT_EQ(behavior.getProxySet().getObjects().size(), 1U);
    // A hold of its own keeps what the gesture marks waiting.
    auto hold = std::make_unique<DocumentHold>(mDocument);
    drag(0, 0);
    // The follower lives in no plan: the edit's plan stands in.
    EXPECT_EQ(mFollower.registeredIn, (std::vector<basePlan*>{mDocument.getFloorPlan(0)}));
    EXPECT_FALSE(behavior.getProxySet().hasEntries());
    ASSERT_TRUE(mSecondView.hasInvalidArea());
    // The follower's area (x 30..40 at scale 2) is within the marked area.
    const double* area = mSecondView.getInvalidArea();
    EXPECT_LE(area[0], 59.0);
    EXPECT_GE(area[2], 81.0);
    EXPECT_TRUE(mLine.registeredIn.empty()) << "the edited line had no commit";
    hold.reset();
    EXPECT_FALSE(mSecondView.hasInvalidArea());
    EXPECT_TRUE(mSecond.isCacheStale());
}

TEST_F(EditCommitRedrawTest, ABehaviourThatLeavesTheDocumentAloneMarksNothing)
{
    class Viewer : public RecordingBehavior {
    public:
        using RecordingBehavior::RecordingBehavior;
        bool changesDocument() const override { return false; }
    };
    mEdit = new edit(mView);
    mEdit->setObject(&mLine);
    auto behavior = std::make_unique<Viewer>(mLog);
    behavior->addHandle(20.0, 20.0);
    Viewer& viewer = *behavior;
    viewer.getProxySet().add(&mFollower);
    mEdit->pushBehavior(std::move(behavior));
    mInfo.setMoveEdit(mEdit);
    for (TestWindow* window : {&mWindow, &mSecond, &mOther}) {
        window->markPainted();
        window->refreshes = 0;
    }
    drag(30, 0);
    EXPECT_FALSE(mSecond.isCacheStale());
    EXPECT_FALSE(mSecondView.hasInvalidArea());
    EXPECT_EQ(mSecond.refreshes, 0);
    EXPECT_TRUE(mFollower.registeredIn.empty());
}

} // namespace
