// Selecting by click and by marquee in Select Objects, and then moving the
// selected line by its move handle: mouse sequences on the test window.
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

namespace {

using edittest::EditFixture;
using Objects = std::vector<lobject*>;

constexpr int32_t kSelectObjectsMode = 359;

class SelectionBehaviorTest : public EditFixture {
protected:
    SelectionBehaviorTest()
    {
        mView.setBasePlanPtr(&mPlan);
        mView.setPickTolerance(pixels(4.0));
    }

    // The plan point under a device point.
    Location2 at(double x, double y)
    {
        const std::optional<Location3> p = projectDevicePoint(mView, Location2(x, y), *mView.getDefaultSurface());
        return p ? Location2(p->x, p->y) : Location2();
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
        mEdit = newEdit(mView, previous, kSelectObjectsMode, false);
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
    Objects selected() const
    {
        const edit* current = mEditWindow.mEditInfo.getMoveEdit();
        return current != nullptr ? current->getSelection() : Objects();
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
    ASSERT_EQ(selected(), Objects{&line});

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
    for (const Case& c : {Case{false, kSelectObjectsMode, false}, Case{false, 20092, true}, Case{true, 359, false}}) {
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
        const Objects got = selected();
        EXPECT_EQ(got.size(), 2u);
        EXPECT_NE(std::find(got.begin(), got.end(), &a), got.end());
        EXPECT_NE(std::find(got.begin(), got.end(), &b), got.end());
        edit* done = info().getMoveEdit();
        info().setMoveEdit(nullptr);
        edit::destroy(done);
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
    EXPECT_EQ(selected(), Objects{&b});

    // A marquee around b and c: b leaves, c joins.
    edit* held = info().getMoveEdit();
    info().setMoveEdit(nullptr);
    startSelection(held);
    marquee(90, 150, 360, 210);
    EXPECT_EQ(selected(), Objects{&c});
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
        behavior->setup(nullptr, kSelectObjectsMode, false);
        mEdit->pushBehavior(std::move(behavior));
        mEdit->initialize();
        info().setMoveEdit(mEdit);
        testing_support::ReportWatch watch;
        click(150, 100);
        EXPECT_EQ(modes, std::vector<int32_t>{kSelectObjectsMode});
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
    ASSERT_EQ(selected(), Objects{&line});
    EXPECT_EQ(info().getMoveEdit()->getMode(), kSelectObjectsMode);
}

} // namespace
