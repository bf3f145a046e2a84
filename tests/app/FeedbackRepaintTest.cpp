// What a person sees of a drag over a plan window whose plan picture is kept
// in the draw cache: each move repaints and shows only around the old and
// the new rubber band, and the screen then holds exactly the window's full
// picture (the plan from the cache, the band over it); after the release the
// band is gone and the plan under it is intact. The screen is read back from
// the canvas itself.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dcclient.h>

#include "PlanWindowSupport.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WindowPicture.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "host/DrawDevice.h"
#include "host/KeyState.h"
#include "shell/PrefMgr.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocument;
using planwin_test::repaint;
using testing_support::Picture;
using testing_support::bufferOf;
using testing_support::markedAlong;
using testing_support::pumpEventsUntil;
using testing_support::screenOf;

namespace {

constexpr int kUseBitmapDrawCache = 157;
constexpr int kFeedbackRepaintTextLineWithArrow = 20092;

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Pixels where the two pictures differ, outside the box left out.
int differingPixelsInFeedbackRepaint(const Picture& a, const Picture& b, const Box& leftOut = {})
{
    if (a.width != b.width || a.height != b.height) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            count += !leftOut.holds(x, y) && a.at(x, y) != b.at(x, y) ? 1 : 0;
        }
    }
    return count;
}

// The screen once the toolkit has shown what the window painted. GTK paints
// on its frame clock, so a paint asked for may reach the screen a while
// later on a busy machine: wait until the screen matches the window's own
// picture (outside the box left out), at most three seconds, and return
// what it shows then.
Picture settledScreen(wxWindow& canvas, const mdiWindow& window, const Box& leftOut = {})
{
    Picture screen = screenOf(canvas);
    pumpEventsUntil(
        [&] {
            screen = screenOf(canvas);
            return differingPixelsInFeedbackRepaint(screen, bufferOf(window), leftOut) == 0;
        },
        3000);
    return screen;
}

// Whether a paint keeps its picture in the draw cache depends on how long it
// took against the copy of the picture: a plan of a few lines paints about
// as fast as it is copied, and on a busy machine the cache may be left
// unkept. A dense cluster of short lines in the plan's lower left corner,
// away from every drag of these tests, makes each paint slow enough that the
// picture is always kept.
void addSlowPaintingCluster(plan& floor)
{
    for (int i = 0; i < 3000; ++i) {
        const double y = 260.0 + 40.0 * i / 3000.0;
        floor.addObject(new Line(pvector(Location2(0, y), Location2(30, 300.0 - (y - 260.0)))));
    }
}

// The window made the front child (a window behind another one does not
// paint), filling the frame, and painted in full.
void showInFront(mdiWindow& window)
{
    // Filling the frame, so that no part of it lies outside the screen.
    window.getNativeFrame()->Maximize(true);
    window.getNativeFrame()->Activate();
    pumpEventsUntil([&window] { return getActiveChildWindow() == &window; }, 1000);
    pumpEventsUntil([] { return false; }, 200);
    repaint(window);
    // On a busy machine the paint may come late: the plan picture is kept
    // once it has been painted whole.
    pumpEventsUntil([&window] { return window.hasCachedImage(); }, 3000);
}

// A new window onto floor 1 of the document, in front and painted in full;
// null when it could not be made.
FloorPlanWindow* openInFront(const std::shared_ptr<Document>& document)
{
    FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(1), document, "Plan");
    if (window != nullptr) {
        pumpEventsUntil([] { return false; }, 100);
        showInFront(*window);
    }
    return window;
}

constexpr uint32_t kMarkColor = 0xFF00FFu;

// A mark put on the screen in the window's lower right corner, which only a
// repaint of that part of the window covers.
Box putMarkInCorner(mdiWindow& window)
{
    int32_t width = 0;
    int32_t height = 0;
    window.getClientSize(width, height);
    const Box mark{width - 30, height - 30, width - 10, height - 10};
    wxClientDC screen(window.getCanvas());
    screen.SetPen(*wxTRANSPARENT_PEN);
    screen.SetBrush(wxBrush(wxColour(255, 0, 255)));
    screen.DrawRectangle(mark.left, mark.top, mark.right - mark.left, mark.bottom - mark.top);
    return mark;
}

class FeedbackRepaint : public ::testing::Test {
protected:
    FeedbackRepaint()
    {
        getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(10, 200, 30));
        getPrefMgr().values().setInt(kPrefMouseClickTolerance, 6);
    }

    void press(mdiWindow& window, int x, int y)
    {
        host::setKeyDown(host::Key::LeftButton, true);
        window.windowProc(wm::kLButtonDown, kMouseKeyLeft, packMousePoint(x, y));
    }
    // A move with the button held, and the paint it asks for, at once.
    void dragTo(mdiWindow& window, int x, int y)
    {
        window.windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(x, y));
        window.getCanvas()->Update();
        pumpEventsUntil([] { return false; }, 30);
    }
    void release(mdiWindow& window, int x, int y)
    {
        host::setKeyDown(host::Key::LeftButton, false);
        window.windowProc(wm::kLButtonUp, 0, packMousePoint(x, y));
    }

    testing_support::PreferencesGuard mPreferences;
    testing_support::FlagPreferenceGuard mCache{kUseBitmapDrawCache, true};
    testing_support::KeyStateGuard mKeys;
    UnitSystemGuard mUnits{false};
    testing_support::ReportWatch mWatch;
    FrameGuard mFrame;
};

} // namespace

TEST_F(FeedbackRepaint, ADragShowsOnlyAroundItsBandAndLeavesThePlanAsAFullPaintShowsIt)
{
    auto document = makeDocument();
    // A plan line across the way the band sweeps, and two that span the
    // plan with it.
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 150), Location2(400, 150))));
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(400, 0))));
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 300), Location2(40, 300))));
    addSlowPaintingCluster(*document->getFloorPlan(1));
    FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(1), document, "Plan");
    ASSERT_NE(window, nullptr);
    pumpEventsUntil([] { return false; }, 100);
    wxWindow& canvas = *window->getCanvas();
    showInFront(*window);
    ASSERT_TRUE(window->hasCachedImage()) << "the first full paint keeps no plan picture";
    int32_t width = 0;
    int32_t height = 0;
    window->getClientSize(width, height);
    const Picture plan = settledScreen(canvas, *window);
    ASSERT_EQ(differingPixelsInFeedbackRepaint(plan, bufferOf(*window)), 0) << "the screen does not show the painted plan";
    const uint32_t background = 0x0AC81E;

    // Where the plan line runs on the screen, and the drag across it.
    const devTrans& transform = window->getViewPtr()->getTransform();
    const Location2 lineStart = transform.planToDevice(Location2(0, 150));
    const Location2 lineEnd = transform.planToDevice(Location2(400, 150));
    ASSERT_EQ(markedAlong(plan, lineStart.x, lineStart.y, lineEnd.x, lineEnd.y, background), 9);
    const int lineY = static_cast<int>(std::lround(lineStart.y));
    const int ax = static_cast<int>(std::lround(lineStart.x + 0.2 * (lineEnd.x - lineStart.x)));
    const int ay = lineY - 60;
    const int cx = static_cast<int>(std::lround(lineStart.x + 0.5 * (lineEnd.x - lineStart.x)));
    const int cy = lineY + 60;
    const int bx = static_cast<int>(std::lround(lineStart.x + 0.7 * (lineEnd.x - lineStart.x)));
    // The band ends about 22 degrees above level (tan 22 = 0.404), clear of
    // the angle guides through the drag's start.
    const int by = ay - static_cast<int>(std::lround(0.404 * (bx - ax)));
    ASSERT_GT(by, 10) << "the drag leaves the window";
    // A mark put on the screen far from the drag, which only a repaint of
    // that part of the window would cover.
    const Box mark{width - 30, height - 30, width - 10, height - 10};
    ASSERT_GT(mark.left, bx + 40);
    ASSERT_GT(mark.top, cy + 40);

    const size_t objects = document->getFloorPlan(1)->getAnnotationList().size();
    EditInfo& info = *window->getEditInfo();
    info.setModeEdit(*window, kFeedbackRepaintTextLineWithArrow, kFeedbackRepaintTextLineWithArrow);
    press(*window, ax, ay);
    for (int i = 1; i <= 4; ++i) {
        dragTo(*window, ax + (cx - ax) * i / 4, ay + (cy - ay) * i / 4);
    }
    const Picture towardsC = settledScreen(canvas, *window);
    EXPECT_EQ(markedAlong(towardsC, ax, ay, cx, cy, background), 9) << "no band while the button is held";
    EXPECT_EQ(differingPixelsInFeedbackRepaint(towardsC, bufferOf(*window)), 0) << "the screen is not the window's picture";
    EXPECT_TRUE(window->hasCachedImage()) << "the band's moves dropped the plan picture";

    {
        wxClientDC screen(&canvas);
        screen.SetPen(*wxTRANSPARENT_PEN);
        screen.SetBrush(wxBrush(wxColour(255, 0, 255)));
        screen.DrawRectangle(mark.left, mark.top, mark.right - mark.left, mark.bottom - mark.top);
    }
    for (int i = 1; i <= 4; ++i) {
        dragTo(*window, cx + (bx - cx) * i / 4, cy + (by - cy) * i / 4);
    }
    const Picture towardsB = settledScreen(canvas, *window, mark);
    EXPECT_EQ(towardsB.at(mark.left + 5, mark.top + 5), 0xFF00FFu) << "a move repainted far from the band";
    // The band runs to the pointer, the one of the earlier position is gone
    // and the plan line it crossed is whole again: outside the mark the
    // screen is the window's full picture.
    EXPECT_EQ(markedAlong(towardsB, ax, ay, bx, by, background), 9);
    EXPECT_EQ(differingPixelsInFeedbackRepaint(towardsB, bufferOf(*window), mark), 0);
    EXPECT_EQ(markedAlong(towardsB, lineStart.x, lineStart.y, lineEnd.x, lineEnd.y, background), 9);
    int bandTowardsC = 0;
    for (int i = 3; i <= 9; ++i) {
        const int x = static_cast<int>(std::lround(ax + (cx - ax) * i / 10.0));
        const int y = static_cast<int>(std::lround(ay + (cy - ay) * i / 10.0));
        if (std::abs(y - lineY) > 3) {
            bandTowardsC += towardsB.at(x, y) != background ? 1 : 0;
        }
    }
    EXPECT_EQ(bandTowardsC, 0) << "the band of an earlier position is left on the screen";

    // The release commits the line: the band is gone, the new line and the
    // plan are shown as a full paint shows them.
    release(*window, bx, by);
    canvas.Update();
    pumpEventsUntil([] { return false; }, 100);
    EXPECT_EQ(document->getFloorPlan(1)->getAnnotationList().size(), objects + 1);
    const Picture after = settledScreen(canvas, *window);
    repaint(*window);
    const Picture full = settledScreen(canvas, *window);
    EXPECT_EQ(differingPixelsInFeedbackRepaint(after, full), 0) << "the screen after the drag is not the plan's full picture";
    EXPECT_EQ(markedAlong(full, lineStart.x, lineStart.y, lineEnd.x, lineEnd.y, background), 9);
    EXPECT_EQ(full.at(mark.left + 5, mark.top + 5), background);
    // Away from the new line and the plan's lines nothing is left of the band.
    for (int i = 3; i <= 9; ++i) {
        const int x = static_cast<int>(std::lround(ax + (cx - ax) * i / 10.0));
        const int y = static_cast<int>(std::lround(ay + (cy - ay) * i / 10.0));
        if (std::abs(y - lineY) > 3 && std::abs(y - ay) > 12) {
            EXPECT_EQ(full.at(x, y), background) << "at " << x << "," << y;
        }
    }
}

TEST_F(FeedbackRepaint, AFullPaintDuringADragKeepsTheScreenTrueToTheWindow)
{
    auto document = makeDocument();
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(400, 0))));
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 300), Location2(400, 300))));
    addSlowPaintingCluster(*document->getFloorPlan(1));
    FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(1), document, "Plan");
    ASSERT_NE(window, nullptr);
    pumpEventsUntil([] { return false; }, 100);
    wxWindow& canvas = *window->getCanvas();
    showInFront(*window);
    ASSERT_TRUE(window->hasCachedImage());
    const devTrans& transform = window->getViewPtr()->getTransform();
    const Location2 top = transform.planToDevice(Location2(100, 0));
    const Location2 bottom = transform.planToDevice(Location2(300, 300));
    const int x0 = static_cast<int>(std::lround(top.x));
    const int y0 = static_cast<int>(std::lround(top.y));
    const int x1 = static_cast<int>(std::lround(bottom.x));
    const int y1 = static_cast<int>(std::lround(bottom.y));

    EditInfo& info = *window->getEditInfo();
    info.setModeEdit(*window, kFeedbackRepaintTextLineWithArrow, kFeedbackRepaintTextLineWithArrow);
    press(*window, x0, y0);
    dragTo(*window, x0 + 20, y0 + 20);
    dragTo(*window, x1, y0 + 40);
    // The whole window painted again in the middle of the drag (as when it
    // is uncovered), then more moves: each time the screen is the window's
    // full picture, with no band of an earlier position left.
    repaint(*window);
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x0 + 10, y1}, std::pair{x1 - 20, y1 - 30}}) {
        dragTo(*window, x, y);
        EXPECT_EQ(differingPixelsInFeedbackRepaint(settledScreen(canvas, *window), bufferOf(*window)), 0) << "after the move to " << x << "," << y;
    }
    release(*window, x1 - 20, y1 - 30);
    canvas.Update();
    pumpEventsUntil([] { return false; }, 100);
    const Picture after = settledScreen(canvas, *window);
    repaint(*window);
    EXPECT_EQ(differingPixelsInFeedbackRepaint(after, settledScreen(canvas, *window)), 0);
}

TEST_F(FeedbackRepaint, AnObjectMarkedToBeDrawnLaterIsDrawnByTheNextPaintAndOnlyWhereItLies)
{
    auto document = makeDocument();
    // The plan defaults give objects their screen areas.
    document->ensureGenPlanInfo();
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(400, 0))));
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 300), Location2(40, 300))));
    FloorPlanWindow* window = openInFront(document);
    ASSERT_NE(window, nullptr);
    wxWindow& canvas = *window->getCanvas();
    settledScreen(canvas, *window);
    const uint32_t background = 0x0AC81E;

    // A line joins the plan and only its area is marked, to be drawn later.
    auto* added = new Line(pvector(Location2(100, 150), Location2(300, 150)));
    document->getFloorPlan(1)->addObject(added);
    TovelView& view = *window->getViewPtr();
    view.invalidateObject(added, -1);
    ASSERT_TRUE(view.hasInvalidArea());
    const Location2 start = view.getTransform().planToDevice(Location2(100, 150));
    const Location2 end = view.getTransform().planToDevice(Location2(300, 150));
    const Box mark = putMarkInCorner(*window);
    ASSERT_GT(mark.top, std::max(start.y, end.y) + 20);

    // Some other corner of the window is painted: the marked area follows.
    canvas.RefreshRect(wxRect(0, 0, 6, 6), false);
    canvas.Update();
    // The paint it asks for may come a while later on a busy machine.
    pumpEventsUntil(
        [&] { return markedAlong(bufferOf(*window), start.x, start.y, end.x, end.y, background) == 9; }, 3000);
    const Picture after = settledScreen(canvas, *window, mark);
    EXPECT_FALSE(view.hasInvalidArea());
    EXPECT_EQ(markedAlong(after, start.x, start.y, end.x, end.y, background), 9)
        << "the marked line was never drawn";
    EXPECT_EQ(differingPixelsInFeedbackRepaint(after, bufferOf(*window), mark), 0) << "the screen is not the window's picture";
    EXPECT_EQ(after.at(mark.left + 5, mark.top + 5), kMarkColor) << "more than the line's area was painted again";
}

TEST_F(FeedbackRepaint, SelectingAnObjectShowsItsSelectionWithoutPaintingTheWholeWindow)
{
    auto document = makeDocument();
    document->ensureGenPlanInfo();
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(400, 0))));
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(100, 150), Location2(300, 150))));
    addSlowPaintingCluster(*document->getFloorPlan(1));
    FloorPlanWindow* window = openInFront(document);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->hasCachedImage());
    wxWindow& canvas = *window->getCanvas();
    const Picture before = settledScreen(canvas, *window);
    const Location2 middle = window->getViewPtr()->getTransform().planToDevice(Location2(200, 150));
    const int x = static_cast<int>(std::lround(middle.x));
    const int y = static_cast<int>(std::lround(middle.y));
    const Box mark = putMarkInCorner(*window);
    ASSERT_GT(mark.top, y + 40);

    // A click on the line selects it.
    press(*window, x, y);
    release(*window, x, y);
    canvas.Update();
    pumpEventsUntil([] { return false; }, 100);
    ASSERT_NE(window->getEditInfo()->getEdit(), nullptr);
    ASSERT_EQ(window->getEditInfo()->getEdit()->getObject(), document->getFloorPlan(1)->getAnnotationList()[1])
        << "the click selected something else";
    const Picture after = settledScreen(canvas, *window, mark);
    EXPECT_EQ(differingPixelsInFeedbackRepaint(after, bufferOf(*window), mark), 0) << "the screen is not the window's picture";
    EXPECT_GT(differingPixelsInFeedbackRepaint(after, before, mark), 0) << "the selection is not shown";
    EXPECT_EQ(after.at(mark.left + 5, mark.top + 5), kMarkColor) << "the whole window was painted again";
}
