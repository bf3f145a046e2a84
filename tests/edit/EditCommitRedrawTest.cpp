// What the other windows of a plan see of a gesture's end: a commit draws
// the plan afresh in every window that shows it, and the objects that
// follow the edit are registered and marked where they stand.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/ViewTestSupport.h"
#include "document/genPlanInfo.h"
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

TEST_F(EditCommitRedrawTest, ClickWithoutCommitOnlyRedrawsThePlanWindowsOfTheDocument)
{
    RecordingBehavior& behavior = startEdit();
    behavior.mActsOnClick = false;
    drag(0, 0);
    ASSERT_EQ(mLog, std::vector<std::string>{"down"}) << "nothing committed";
    // The selection was marked where it stands in the windows of its plan,
    // and the document's plan windows draw again.
    EXPECT_TRUE(mSecondView.hasInvalidArea());
    EXPECT_FALSE(mOtherView.hasInvalidArea());
    EXPECT_GE(mSecond.refreshes, 1);
    EXPECT_GE(mOther.refreshes, 1);
    EXPECT_FALSE(mSecond.isCacheStale());
}

TEST_F(EditCommitRedrawTest, FollowersAreRegisteredAndMarkedOnceThenForgotten)
{
    RecordingBehavior& behavior = startEdit();
    behavior.mActsOnClick = false;
    behavior.getProxySet().add(&mFollower);
    behavior.getProxySet().add(&mFollower);
    behavior.getProxySet().add(nullptr);
    ASSERT_EQ(behavior.getProxySet().getObjects().size(), 1U);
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
