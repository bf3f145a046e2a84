// Selecting by click and by marquee in Select SelectionBehaviorObjects, and then moving the
// selected line by its move handle: mouse sequences on the test window.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "document/plan.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/SelectionEditBehavior.h"
#include "edit/ToolRegistry.h"
#include "edit/editEntry.h"
#include "host/KeyState.h"
#include "shell/CommandIds.h"

namespace {

using edittest::EditFixture;
using SelectionBehaviorObjects = std::vector<lobject*>;


class SelectionBehaviorTest : public EditFixture {
protected:
    SelectionBehaviorTest()
    {
        mView.setBasePlanPtr(&mPlan);
        mView.setPickTolerance(pixels(4.0));
    }

    // A line of the plan between two device points.
    Line& addLine(double x0, double y0, double x1, double y1)
    {
        auto* line = new Line(pvector(at(x0, y0), at(x1, y1)));
        mPlan.getAnnotationList().push_back(line);
        mEditWindow.mObjects.push_back(line);
        return *line;
    }
    // The edit a press outside every handle makes: the selection behaviour
    // with the previous edit, made the window's drag edit.
    SelectionEditBehavior& startSelection(edit* previous = nullptr)
    {
        mEdit = newEdit(mView, previous, kCommandSelectObjects, false);
        auto& selection = dynamic_cast<SelectionEditBehavior&>(*mEdit->getBehaviors().front());
        info().setMoveEdit(mEdit);
        return selection;
    }
    bool click(int x, int y)
    {
        press(x, y);
        return release(x, y);
    }
    void marquee(int x0, int y0, int x1, int y1)
    {
        ASSERT_TRUE(press(x0, y0));
        move((x0 + x1) / 2, (y0 + y1) / 2);
        move(x1, y1);
        release(x1, y1);
    }
    // The selection the window holds after a gesture.
    SelectionBehaviorObjects selected() const
    {
        const edit* current = mEditWindow.mEditInfo.getMoveEdit();
        return current != nullptr ? current->getSelection() : SelectionBehaviorObjects();
    }

    plan mPlan{&mDocument};
};

TEST_F(SelectionBehaviorTest, AClickSelectsALineThatThenMovesByItsHandleWithOneSnapshot)
{
    // The line moves freely through its move groups (ids 3 and 2).
    getPrefMgr().values().setInt(kPrefOrthogonalMovementMode, 0);
    getPrefMgr().values().setInt(kPrefCadRestricted, 0);
    Line& line = addLine(100, 100, 200, 100);
    addLine(100, 200, 200, 220);
    const Location2 start = line.getStart();
    const Location2 end = line.getEndPoint(ENDV);
    startSelection();
    EXPECT_FALSE(click(120, 101));
    ASSERT_EQ(selected(), SelectionBehaviorObjects{&line});

    // The new edit shows the line's move handle at its middle.
    mEdit = info().getMoveEdit();
    const editHandle* moveHandle = nullptr;
    for (const auto& behavior : mEdit->getBehaviors()) {
        for (const editHandle& handle : behavior->getHandles()) {
            if (handle.promptId == 156 && handle.shape != kHandleShapeCovered) {
                moveHandle = &handle;
            }
        }
    }
    ASSERT_NE(moveHandle, nullptr);
    EXPECT_NEAR(moveHandle->devicePoint.x, 150.0, 1e-6);
    EXPECT_NEAR(moveHandle->devicePoint.y, 100.0, 1e-6);

    const int before = mSnapshots;
    const Location2 offset(at(175, 80).x - at(150, 100).x, at(175, 80).y - at(150, 100).y);
    ASSERT_TRUE(press(150, 100));
    move(160, 95);
    move(170, 85);
    move(175, 80);
    EXPECT_TRUE(release(175, 80));
    EXPECT_NEAR(line.getStart().x, start.x + offset.x, 1e-9);
    EXPECT_NEAR(line.getStart().y, start.y + offset.y, 1e-9);
    EXPECT_NEAR(line.getEndPoint(ENDV).x, end.x + offset.x, 1e-9);
    EXPECT_NEAR(line.getEndPoint(ENDV).y, end.y + offset.y, 1e-9);
    EXPECT_EQ(mSnapshots, before + 1);
}

// The edit a press outside every handle makes holds the selection behaviour
// alone, which takes over the previous selection but not an edit made for a
// drawing mode.
TEST_F(SelectionBehaviorTest, ANewSelectionEditHandsThePreviousEditAndTheModeToItsBehaviour)
{
    Line& line = addLine(100, 100, 200, 100);
    struct Case {
        bool commandMode;
        int32_t mode;
        bool click;
    };
    for (const Case& c : {Case{false, kCommandSelectObjects, false}, Case{false, 20092, true}, Case{true, 359, false}}) {
        auto* previous = new edit(mView);
        previous->selectObjects({&line});
        previous->setCommandMode(c.commandMode);
        edit* made = newEdit(mView, previous, c.mode, c.click);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->isSelectionMode());
        EXPECT_TRUE(made->isInitialized());
        ASSERT_EQ(made->getBehaviors().size(), 1u);
        auto* selection = dynamic_cast<SelectionEditBehavior*>(made->getBehaviors().front().get());
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->getMode(), c.mode);
        EXPECT_EQ(selection->getPreviousEdit(), c.commandMode ? nullptr : previous);
        ASSERT_EQ(selection->getHandles().size(), 1u);
        EXPECT_EQ(selection->getHandles()[0].shape, kHandleShapeWholeWindow);
        edit::destroy(made);
    }
}

TEST_F(SelectionBehaviorTest, AClickOnEmptySpaceSelectsNothing)
{
    addLine(100, 100, 200, 100);
    startSelection();
    EXPECT_FALSE(click(300, 250));
    EXPECT_EQ(info().getMoveEdit(), nullptr);
    EXPECT_TRUE(selected().empty());
}

TEST_F(SelectionBehaviorTest, AClickInA3DWindowSelectsWhatTheWindowPicksThere)
{
    // A 3D window answers the pick with the object whose face lies under
    // the pointer; the selection takes it as a plan window's.
    mEditWindow.m3D = true;
    Line& line = addLine(100, 100, 200, 100);
    startSelection();
    EXPECT_FALSE(click(150, 101));
    EXPECT_EQ(selected(), SelectionBehaviorObjects{&line});
}

TEST_F(SelectionBehaviorTest, AMarqueeSelectsWhatItEnclosesWhicheverWayItIsDragged)
{
    Line& a = addLine(100, 100, 200, 100);
    Line& b = addLine(120, 150, 180, 170);
    addLine(250, 100, 390, 290); // reaches out of both boxes
    const struct {
        int x0, y0, x1, y1;
    } drags[] = {{90, 90, 210, 180}, {210, 180, 90, 90}, {210, 90, 90, 180}};
    for (const auto& d : drags) {
        startSelection();
        marquee(d.x0, d.y0, d.x1, d.y1);
        const SelectionBehaviorObjects got = selected();
        EXPECT_EQ(got.size(), 2u);
        EXPECT_NE(std::find(got.begin(), got.end(), &a), got.end());
        EXPECT_NE(std::find(got.begin(), got.end(), &b), got.end());
        edit* done = info().getMoveEdit();
        info().setMoveEdit(nullptr);
        edit::destroy(done);
    }
}

// The edit of a marquee's objects shows one move handle, in the middle of the
// box around them, and a drag of it moves them all by the drag's offset.
TEST_F(SelectionBehaviorTest, AMarqueeSelectionShowsItsMoveHandleInTheMiddleOfItsObjectsAndMovesThemAll)
{
    // A free move: no restricted directions to snap the drag to.
    getPrefMgr().values().setInt(kPrefOrthogonalMovementMode, 0);
    getPrefMgr().values().setInt(kPrefCadRestricted, 0);
    struct Case {
        int x0, y0, x1, y1; // the first line
        int u0, v0, u1, v1; // the second line
    };
    for (const Case& c : {Case{100, 100, 200, 120, 140, 160, 260, 210}, Case{300, 60, 380, 60, 320, 140, 340, 90}}) {
        SCOPED_TRACE(c.x0);
        Line& a = addLine(c.x0, c.y0, c.x1, c.y1);
        Line& b = addLine(c.u0, c.v0, c.u1, c.v1);
        const Location2 aStart = a.getStart();
        const Location2 bEnd = b.getEndPoint(ENDV);
        const int left = std::min({c.x0, c.x1, c.u0, c.u1});
        const int right = std::max({c.x0, c.x1, c.u0, c.u1});
        const int top = std::min({c.y0, c.y1, c.v0, c.v1});
        const int bottom = std::max({c.y0, c.y1, c.v0, c.v1});
        startSelection();
        marquee(left - 10, top - 10, right + 10, bottom + 10);
        ASSERT_EQ(selected().size(), 2u);

        mEdit = info().getMoveEdit();
        std::vector<const editHandle*> moveHandles;
        for (const auto& behavior : mEdit->getBehaviors()) {
            for (const editHandle& handle : behavior->getHandles()) {
                if (handle.promptId == 156 && handle.shape != kHandleShapeCovered && !handle.hidden) {
                    moveHandles.push_back(&handle);
                }
            }
        }
        ASSERT_EQ(moveHandles.size(), 1u);
        const Location2 handle = moveHandles.front()->devicePoint;
        EXPECT_NEAR(handle.x, (left + right) / 2.0, 1e-6);
        EXPECT_NEAR(handle.y, (top + bottom) / 2.0, 1e-6);

        const int hx = static_cast<int>(std::lround(handle.x));
        const int hy = static_cast<int>(std::lround(handle.y));
        const Location2 offset(at(hx + 30, hy + 20).x - at(hx, hy).x, at(hx + 30, hy + 20).y - at(hx, hy).y);
        const int before = mSnapshots;
        ASSERT_TRUE(press(hx, hy));
        move(hx + 10, hy + 7);
        move(hx + 30, hy + 20);
        EXPECT_TRUE(release(hx + 30, hy + 20));
        EXPECT_NEAR(a.getStart().x, aStart.x + offset.x, 1e-9);
        EXPECT_NEAR(a.getStart().y, aStart.y + offset.y, 1e-9);
        EXPECT_NEAR(b.getEndPoint(ENDV).x, bEnd.x + offset.x, 1e-9);
        EXPECT_NEAR(b.getEndPoint(ENDV).y, bEnd.y + offset.y, 1e-9);
        EXPECT_EQ(mSnapshots, before + 1);

        edit* done = info().getMoveEdit();
        info().setMoveEdit(nullptr);
        edit::destroy(done);
        mEdit = nullptr;
        mPlan.getAnnotationList().clear();
        mEditWindow.mObjects.clear();
        delete &a;
        delete &b;
    }
}

TEST_F(SelectionBehaviorTest, WithAPreviousSelectionClicksAndMarqueesToggle)
{
    Line& a = addLine(100, 100, 200, 100);
    Line& b = addLine(100, 200, 200, 200);
    Line& c = addLine(300, 190, 350, 195);
    auto* previous = new edit(mView);
    previous->selectObjects({&a, &b});
    startSelection(previous);
    // A click on a selected line takes it out.
    click(150, 100);
    EXPECT_EQ(selected(), SelectionBehaviorObjects{&b});

    // A marquee around b and c: b leaves, c joins.
    edit* held = info().getMoveEdit();
    info().setMoveEdit(nullptr);
    startSelection(held);
    marquee(90, 150, 360, 210);
    EXPECT_EQ(selected(), SelectionBehaviorObjects{&c});
}

// A selection that notes the window's mode while it looks for the object,
// and can fail there.
class ModeNotingSelection : public SelectionEditBehavior {
public:
    ModeNotingSelection(edit* controller, EditInfo& info, std::vector<int32_t>& modes, bool fail)
        : SelectionEditBehavior(controller), mInfo(info), mModes(modes), mFail(fail)
    {
    }
    edit* selectAt(const Location2& point) override
    {
        mModes.push_back(mInfo.getMode());
        if (mFail) {
            throw std::runtime_error("no selection");
        }
        return SelectionEditBehavior::selectAt(point);
    }
    EditInfo& mInfo;
    std::vector<int32_t>& mModes;
    bool mFail;
};

TEST_F(SelectionBehaviorTest, TheWindowModeIsTheSelectionModeOnlyDuringTheCommit)
{
    addLine(100, 100, 200, 100);
    info().setMode(20092);
    for (const bool fail : {false, true}) {
        mEdit = new edit(mView);
        std::vector<int32_t> modes;
        auto behavior = std::make_unique<ModeNotingSelection>(mEdit, info(), modes, fail);
        behavior->setup(nullptr, kCommandSelectObjects, false);
        mEdit->pushBehavior(std::move(behavior));
        mEdit->initialize();
        info().setMoveEdit(mEdit);
        testing_support::ReportWatch watch;
        click(150, 100);
        EXPECT_EQ(modes, std::vector<int32_t>{kCommandSelectObjects});
        EXPECT_EQ(info().getMode(), 20092) << fail;
        if (edit* left = info().getMoveEdit()) {
            info().setMoveEdit(nullptr);
            edit::destroy(left);
        }
    }
}

TEST_F(SelectionBehaviorTest, ShiftWithAClickMakesAFreshEditOfTheObjectInTheSelectionMode)
{
    Line& line = addLine(100, 100, 200, 100);
    startSelection();
    host::setKeyDown(host::Key::Shift, true);
    click(150, 100);
    host::setKeyDown(host::Key::Shift, false);
    ASSERT_EQ(selected(), SelectionBehaviorObjects{&line});
    EXPECT_EQ(info().getMoveEdit()->getMode(), kCommandSelectObjects);
}

} // namespace

// The edit a click makes knows where the user picked from the start: what
// runs as the selection begins looks there, with or without a selection
// before it.
TEST_F(SelectionBehaviorTest, TheEditOfAClickedSelectionHoldsTheClickAsItsPickPoint)
{
    Line& a = addLine(100, 100, 200, 100);
    Line& b = addLine(100, 200, 200, 200);
    startSelection();
    click(120, 101);
    ASSERT_EQ(selected(), SelectionBehaviorObjects{&a});
    const Location2 first = at(120, 101);
    EXPECT_NEAR(info().getMoveEdit()->getPickPoint().x, first.x, 1e-6);
    EXPECT_NEAR(info().getMoveEdit()->getPickPoint().y, first.y, 1e-6);
    // With a selection before it: the click adds b.
    edit* held = info().getMoveEdit();
    info().setMoveEdit(nullptr);
    startSelection(held);
    click(170, 199);
    ASSERT_EQ(selected().size(), 2u);
    const Location2 second = at(170, 199);
    EXPECT_NEAR(info().getMoveEdit()->getPickPoint().x, second.x, 1e-6);
    EXPECT_NEAR(info().getMoveEdit()->getPickPoint().y, second.y, 1e-6);
    (void)b;
}
