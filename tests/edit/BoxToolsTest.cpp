// Tools whose gesture is a dragged rectangle (a box placed in the plan, a
// materials-list area, the zoom box), click placement, and the sub-behaviour
// lock command, driven as the window drives them.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "cad/CadRect.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/DocumentViews.h"
#include "document/plan.h"
#include "edit/ClickCreateBehavior.h"
#include "edit/CreateBoxBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCommandBehavior.h"
#include "foundation/BoundingBox.h"
#include "foundation/pvector.h"
#include "app/mdiWindow.h"
#include "materials/matList.h"
#include "materials/materialsListBuilder.h"
#include "shell/CommandIds.h"
#include "shell/ToolbarMgr.h"

namespace {

// Drives rectangle and click tools through press, move and release, and commands through the edit
// that waits in the window, then checks the plan's objects, the view or the edit's flags. Tests
// either enter a mode as the program does or build an edit with a behaviour chosen by code and
// hand it to the window. The document's change count is the common measure: a gesture that places
// nothing must leave it alone, and a placed box or a converted edge adds one.
constexpr int32_t kMaterialRectMode = 563;
// Of the two click modes tested below, this is the one whose tool uses the click point; mode 342
// does not.
constexpr int32_t kHingedDoorMode = 335;

class BoxToolFixture : public edittest::ModeFixture {
protected:
    // The materials rectangle refuses to start in a view of type 3, so the fixture begins with a
    // plan view.
    BoxToolFixture() { mView.setViewType(1); }

    // A waiting edit in the mode with the behaviour of the code (for codes
    // no command of the program uses yet).
    void enterModeWith(int32_t mode, int32_t code)
    {
        mMode = 0;
        // The edit waiting before goes, as the window's next edit replaces it.
        endWindowEdits();
        auto* controller = new edit(mView);
        controller->setMode(mode);
        // Mode and behaviour are in place before initialize() runs, and the window gets the edit
        // last, when it is ready for a press.
        controller->pushBehavior(EditBehaviorFactory::create(code, *controller));
        controller->initialize();
        info().setEdit(controller);
    }
    // Moves in three steps, the last exactly on the release point. For a drag from 100 to 101
    // whole-number division gives 100, 100 and 101. If the press is refused the ASSERT ends this
    // helper but not the calling test.
    void dragAcross(int x0, int y0, int x1, int y1)
    {
        ASSERT_TRUE(pressAt(x0, y0));
        for (int i = 1; i <= 3; ++i) {
            move(x0 + (x1 - x0) * i / 3, y0 + (y1 - y0) * i / 3);
        }
        releaseAt(x1, y1);
    }
    // Returned by value: a list kept across a later gesture still shows the plan as it was, so ask
    // again afterwards.
    std::vector<lobject*> planObjects() { return mPlan.getAnnotationList(); }
    Location2 planPointAt(int x, int y) { return at(x, y); }
};

// --- Boxes --------------------------------------------------------------------------------

TEST_F(BoxToolFixture, ABoxIsPlacedFromPressToReleaseAndAClickOrAShortDragPlacesNothing)
{
    // The change count at the moment of each undo snapshot, which shows whether the change was
    // counted before or after it.
    std::vector<int32_t> countsAtSnapshot;
    testing_support::HookGuard<UndoSnapshotHook> undo{
        setUndoSnapshotHook, [&](Document& document) { countsAtSnapshot.push_back(document.getChangeCount()); }};
    const int32_t before = mDocument.getChangeCount();
    struct Case {
        int x1;
        int y1;
    };
    // A click, and a drag shorter than the drag tolerance.
    for (const Case& c : {Case{100, 100}, Case{101, 101}}) {
        enterModeWith(kMaterialRectMode, 74);
        dragAcross(100, 100, c.x1, c.y1);
        EXPECT_TRUE(planObjects().empty()) << c.x1;
    }
    // A drag that went out and came back to end beside its start: the
    // gesture is no click, and still too short for a box.
    enterModeWith(kMaterialRectMode, 74);
    ASSERT_TRUE(pressAt(100, 100));
    // The pointer goes well past the drag tolerance first, so what must stop the box here is the
    // distance between press and release, one pixel on each axis.
    move(140, 130);
    move(101, 101);
    releaseAt(101, 101);
    EXPECT_TRUE(planObjects().empty());
    EXPECT_EQ(mDocument.getChangeCount(), before);

    enterModeWith(kMaterialRectMode, 74);
    // Drops whatever was recorded before the drag, so front() below belongs to this gesture.
    countsAtSnapshot.clear();
    dragAcross(100, 100, 220, 160);
    const std::vector<lobject*> objects = planObjects();
    ASSERT_EQ(objects.size(), 1u);
    auto* box = dynamic_cast<CadRect*>(objects[0]);
    ASSERT_NE(box, nullptr);
    BoundingBox drawn(0);
    // The box is measured by its extent, so the order in which it lists its corners doesn't
    // matter.
    for (const Location2& corner : box->getCorners()) {
        drawn.extendXY(corner);
    }
    const Location2 a = planPointAt(100, 100);
    const Location2 b = planPointAt(220, 160);
    // Taking min and max keeps the comparison right whichever way the plan's y axis runs on the
    // screen.
    EXPECT_NEAR(drawn.minX, std::min(a.x, b.x), 1e-9);
    EXPECT_NEAR(drawn.maxX, std::max(a.x, b.x), 1e-9);
    EXPECT_NEAR(drawn.minY, std::min(a.y, b.y), 1e-9);
    EXPECT_NEAR(drawn.maxY, std::max(a.y, b.y), 1e-9);
    // One change, recorded by the snapshot that follows the gesture.
    EXPECT_EQ(mDocument.getChangeCount(), before + 1);
    ASSERT_FALSE(countsAtSnapshot.empty());
    // Had the snapshot been taken before the box was counted, this would be the old count.
    EXPECT_EQ(countsAtSnapshot.front(), before + 1);
}

TEST_F(BoxToolFixture, AMaterialsListRectangleLeavesNoObjectAndReturnsTheToolbarToItsMode)
{
    // Stays empty if no list is opened or the list has no builder, and the test then stops before
    // reading it.
    std::optional<BoundingBox> listed;
    int lists = 0;
    std::unique_ptr<matList> shown;
    const matListWindowOpener saved = setMatListWindowOpener([&](matList& list, Document*, wxWindow*) {
        ++lists;
        // The opener takes the list over when it returns true, so it is held here until the test
        // ends. The opener in the next test returns false and keeps nothing.
        shown.reset(&list);
        if (list.getBuilder() != nullptr) {
            listed = list.getBuilder()->getArea();
        }
        return true;
    });
    enterMode(kMaterialRectMode, 359);
    ASSERT_NE(info().getEdit(), nullptr);
    // The mode the toolbar has to show once the rectangle is finished; it is checked against the
    // pressed button below.
    info().getEdit()->setReturnMode(359);
    dragAcross(100, 100, 220, 160);
    // The lambda refers to locals of this test, so the earlier opener is put back as soon as the
    // drag is over.
    setMatListWindowOpener(saved);
    EXPECT_TRUE(planObjects().empty());
    EXPECT_EQ(lists, 1);
    ASSERT_TRUE(listed.has_value());
    const Location2 a = planPointAt(100, 100);
    const Location2 b = planPointAt(220, 160);
    EXPECT_NEAR(listed->minX, std::min(a.x, b.x), 1e-9);
    EXPECT_NEAR(listed->maxY, std::max(a.y, b.y), 1e-9);
    EXPECT_EQ(ToolbarMgr::getInstance().getPressedModeButton(), 359);
    // The toolbar manager is a single shared instance, so the button pressed here would otherwise
    // carry over into later tests.
    ToolbarMgr::getInstance().pressModeButton(0);
}

TEST_F(BoxToolFixture, TheMaterialsListRectangleIsAPlanViewTool)
{
    // Anything but a plan view must be refused at the press already, before a list is built.
    mView.setViewType(3);
    int lists = 0;
    const matListWindowOpener saved = setMatListWindowOpener([&](matList&, Document*, wxWindow*) {
        ++lists;
        return false;
    });
    enterMode(kMaterialRectMode);
    // Created after the mode is entered, so it counts the reports of the press alone.
    const testing_support::ReportWatch reports;
    EXPECT_FALSE(pressAt(100, 100));
    setMatListWindowOpener(saved);
    // The report is found by the text of the condition that failed, so rewording that condition in
    // the tool breaks this check.
    EXPECT_EQ(reports.count("getEdit().getView().getType() == vwPLAN"), 1);
    EXPECT_EQ(lists, 0);
    EXPECT_TRUE(planObjects().empty());
}

// --- The zoom box -------------------------------------------------------------------------

TEST_F(BoxToolFixture, AZoomBoxDraggedEitherWayZoomsToTheSameAreaAndChangesNothing)
{
    useFlatTransform();
    mView.setDeviceSize(400, 300);
    const devTrans start = mView.getTransform();
    const int32_t before = mDocument.getChangeCount();
    // Goes back to the starting transform before zooming; otherwise the second drag would zoom
    // further into the result of the first.
    const auto zoomed = [&](int x0, int y0, int x1, int y1) {
        mView.setTransform2D(start);
        enterMode(kCommandZoom);
        dragAcross(x0, y0, x1, y1);
        return mView.getTransform();
    };
    // The box is 200 x 150 pixels, the same 4:3 shape as the 400 x 300 window.
    const devTrans forward = zoomed(100, 80, 300, 230);
    const devTrans backward = zoomed(300, 230, 100, 80);
    // What the view's own zoom makes of the dragged rectangle.
    mView.setTransform2D(start);
    mView.zoomToDeviceRect(WindowRect{100, 80, 300, 230});
    const devTrans expected = mView.getTransform();
    for (const Location2& p : {Location2(100, 80), Location2(300, 230), Location2(0, 0)}) {
        // Transforms are compared by what they do: three device points are taken back to the plan
        // with the old transform and then sent through the new ones. The first check makes sure
        // the view moved at all, since two drags that did nothing would agree as well.
        const Location2 plan = start.deviceToPlan(p);
        EXPECT_NE(forward.planToDevice(plan), start.planToDevice(plan));
        EXPECT_NEAR(forward.planToDevice(plan).distanceTo(expected.planToDevice(plan)), 0.0, 1e-9);
        EXPECT_NEAR(forward.planToDevice(plan).distanceTo(backward.planToDevice(plan)), 0.0, 1e-9);
    }
    // The zoom is remembered by the view, not counted as a change of the document.
    EXPECT_TRUE(mView.hasPreviousView());
    EXPECT_EQ(mDocument.getChangeCount(), before);
    EXPECT_TRUE(planObjects().empty());
}

// --- Click placement ----------------------------------------------------------------------

TEST_F(BoxToolFixture, ClickPlacementWithoutAHostPlacesNothingAndAPressOnAnObjectStartsNothing)
{
    for (const int32_t mode : {kHingedDoorMode, 342}) {
        enterMode(mode);
        ASSERT_NE(info().getEdit(), nullptr);
        ASSERT_FALSE(info().getEdit()->getBehaviors().empty());
        // The tool is the first behaviour of the waiting edit; the cast gives null if the mode was
        // set up with another kind.
        auto* tool = dynamic_cast<ClickCreateBehavior*>(info().getEdit()->getBehaviors().front().get());
        ASSERT_NE(tool, nullptr) << mode;
        EXPECT_EQ(tool->usesClickPoint(), mode == kHingedDoorMode);
        ASSERT_TRUE(pressAt(200, 150)) << mode;
        // Fetched between press and release, while the gesture is under way.
        edit* drag = info().getMoveEdit();
        move(210, 150);
        // The release may report success or failure; what must not happen is success together with
        // a created object. The object is looked at only after a successful release.
        EXPECT_FALSE(releaseAt(210, 150) && drag->getObject() != nullptr);
        EXPECT_TRUE(planObjects().empty()) << mode;
    }

    mView.setPickTolerance(pixels(4.0));
    // A local object lent to the window, which is why the list is cleared at the end, before the
    // line goes out of scope.
    Line existing(pvector(Location2(-pixels(50.0), 0.0), Location2(pixels(50.0), 0.0)));
    mEditWindow.mObjects.push_back(&existing);
    const Location2 onLine = deviceAt(Location2(0.0, 0.0));
    enterMode(kHingedDoorMode);
    // Presses take whole pixels. Rounding shifts the point by at most half a pixel on each axis,
    // which still hits the line with the tolerance set above.
    EXPECT_FALSE(pressAt(static_cast<int>(std::lround(onLine.x)), static_cast<int>(std::lround(onLine.y))));
    mEditWindow.mObjects.clear();
}

// --- The sub-behaviour lock ---------------------------------------------------------------

TEST_F(BoxToolFixture, TheLockCommandTogglesTheSubBehaviourLockAndTwiceRestoresIt)
{
    auto* controller = new edit(mView);
    controller->pushBehavior(EditBehaviorFactory::create(121, *controller));
    info().setEdit(controller);
    // The cast to a reference throws if the code creates another kind of behaviour, so no null
    // check is needed.
    auto& command = dynamic_cast<EditCommandBehavior&>(*controller->getBehaviors().front());
    EXPECT_EQ(command.getCommandId(), kLockSubBehaviorStateCommand);
    EXPECT_FALSE(command.changesDocument());
    // The next number stands for a command that isn't this behaviour's own.
    EXPECT_FALSE(command.handlesCommand(kLockSubBehaviorStateCommand + 1));
    // The flag is masked out, so other flags of the edit don't affect the result.
    EXPECT_EQ(controller->getFlags() & kEditFlagLock, 0);
    controller->doCommand(kLockSubBehaviorStateCommand);
    EXPECT_NE(controller->getFlags() & kEditFlagLock, 0);
    controller->doCommand(kLockSubBehaviorStateCommand);
    EXPECT_EQ(controller->getFlags() & kEditFlagLock, 0);
}

// --- Line or arc ---------------------------------------------------------------------------

TEST_F(BoxToolFixture, AStraightEdgeBecomesAShallowArcAndBackIntoTheSameStraightEdge)
{
    // The ends differ by 30 and 40, so the edge is exactly 50 long.
    const Location2 start(10.0, 20.0);
    const Location2 end(40.0, 60.0);
    const double length = start.distanceTo(end);
    auto* line = new Line(pvector(start, end));
    line->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(line);
    auto* controller = new edit(mView);
    controller->setObject(mPlan.getAnnotationList().front());
    // A single line has one edge, number 0. The command works on the selected edge, as the
    // polyline test shows with -1.
    controller->setSelectedEdge(0);
    controller->pushBehavior(EditBehaviorFactory::create(168, *controller));
    info().setEdit(controller);
    auto& command = dynamic_cast<EditCommandBehavior&>(*controller->getBehaviors().front());
    EXPECT_FALSE(command.handlesCommand(kChangeToLineOrArcCommand + 1));
    ASSERT_EQ(mPlan.getAnnotationList().size(), 1u);
    EXPECT_EQ(dynamic_cast<cirArc*>(mPlan.getAnnotationList().front()), nullptr);

    const int32_t before = mDocument.getChangeCount();
    controller->doCommand(kChangeToLineOrArcCommand);
    ASSERT_EQ(mPlan.getAnnotationList().size(), 1u);
    auto* arc = dynamic_cast<cirArc*>(mPlan.getAnnotationList().front());
    ASSERT_NE(arc, nullptr) << "the line did not become an arc";
    // The line is replaced by a different object, so the edit has to point to the new one; the
    // second command below depends on that.
    EXPECT_EQ(controller->getObject(), arc);
    EXPECT_TRUE(mPlan.holdsObject(arc));
    const Location2 middle((start.x + end.x) / 2, (start.y + end.y) / 2);
    // The centre is one edge length from the middle of the edge. With half the edge, 25, as the
    // other side, the radius is sqrt(50 * 50 + 25 * 25) = 50 * sqrt(1.25), about 55.9.
    EXPECT_NEAR(arc->getCenter().distanceTo(middle), length, 1e-9);
    EXPECT_NEAR(arc->getRadius(), length * std::sqrt(1.25), 1e-9);
    // The centre lies to the right of the edge's direction.
    EXPECT_LT((end.x - start.x) * (arc->getCenter().y - start.y) - (end.y - start.y) * (arc->getCenter().x - start.x),
              0.0);
    EXPECT_NEAR(arc->getEndPoint(STARTV).distanceTo(start), 0.0, 1e-9);
    EXPECT_NEAR(arc->getEndPoint(ENDV).distanceTo(end), 0.0, 1e-9);
    EXPECT_EQ(mDocument.getChangeCount(), before + 1);

    // The same command turns the arc back, with no new selection made in between.
    controller->doCommand(kChangeToLineOrArcCommand);
    ASSERT_EQ(mPlan.getAnnotationList().size(), 1u);
    Line* straight = dynamic_cast<Line*>(mPlan.getAnnotationList().front());
    ASSERT_NE(straight, nullptr);
    EXPECT_FALSE(straight->isArc());
    EXPECT_NEAR(straight->getEndPoint(STARTV).distanceTo(start), 0.0, 1e-9);
    EXPECT_NEAR(straight->getEndPoint(ENDV).distanceTo(end), 0.0, 1e-9);
}

TEST_F(BoxToolFixture, APolylineEdgeTurnsInPlaceAndNoEdgeSelectedChangesNothing)
{
    auto* square = new polyLine();
    // The four edges run anticlockwise and each begins where the one before ends, so the right
    // side of an edge is outside the square.
    square->appendEdge(new Line(pvector(Location2(0, 0), Location2(20, 0))));
    square->appendEdge(new Line(pvector(Location2(20, 0), Location2(20, 20))));
    square->appendEdge(new Line(pvector(Location2(20, 20), Location2(0, 20))));
    square->appendEdge(new Line(pvector(Location2(0, 20), Location2(0, 0))));
    square->setClosed(true);
    square->initForPlan(&mPlan, &mPlan);
    mPlan.addObject(square);
    auto* controller = new edit(mView);
    controller->setObject(square);
    controller->pushBehavior(EditBehaviorFactory::create(168, *controller));
    info().setEdit(controller);
    // -1 means that no edge is selected, and the command must then leave the polyline as it is.
    controller->setSelectedEdge(-1);
    controller->doCommand(kChangeToLineOrArcCommand);
    EXPECT_FALSE(square->getEdges()[0]->isArc());

    controller->setSelectedEdge(1);
    controller->doCommand(kChangeToLineOrArcCommand);
    ASSERT_EQ(mPlan.getAnnotationList().size(), 1u);
    // Unlike a single line, the polyline remains the same object in the plan and only its edge is
    // exchanged.
    EXPECT_EQ(mPlan.getAnnotationList().front(), square);
    auto* arc = dynamic_cast<cirArc*>(square->getEdges()[1]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->getRadius(), 20.0 * std::sqrt(1.25), 1e-9);
    // Edge 1 runs from (20, 0) up to (20, 20). Its middle is (20, 10), and 20 units to the right
    // of it is (40, 10).
    EXPECT_NEAR(arc->getCenter().distanceTo(Location2(40.0, 10.0)), 0.0, 1e-9);
    EXPECT_FALSE(square->getEdges()[0]->isArc());
}

} // namespace
