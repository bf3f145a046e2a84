// The real program in this process: two lines drawn with the mouse and
// selected together by a marquee show a resize handle on the side of the box
// around them; dragged out, the handle scales both lines about the box's
// centre in one undo step, the window shows them at their new size, the
// saved plan keeps it, and Edit > Undo brings the old size back.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/CadWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/ResizeEditBehavior.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "shape/ShapeObject.h"
#include "shell/TovelView.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

// The shown handle of the edit's resize group, or null.
const editHandle* resizeHandleOf(const edit& current)
{
    for (const auto& behavior : current.getBehaviors()) {
        if (dynamic_cast<const CornerResizeEditBehaviorGroup*>(behavior.get()) == nullptr) {
            continue;
        }
        for (const editHandle& handle : behavior->getHandles()) {
            if (handle.shape != kHandleShapeCovered && handle.shape != kHandleShapeWholeWindow && !handle.hidden) {
                return &handle;
            }
        }
    }
    return nullptr;
}

Location2 scaledAbout(const Location2& centre, double ratio, const Location2& point)
{
    return Location2(centre.x + ratio * (point.x - centre.x), centre.y + ratio * (point.y - centre.y));
}

} // namespace

TEST(SelectionResizeRun, AMarqueedPairsResizeHandleScalesBothAboutTheirBoxCentreAndUndoTakesItBack)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;

        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, 140, 150, 240, 150);
        drag(*window, 140, 230, 240, 200);
        std::vector<Line*> lines = linesOf(*floor);
        ASSERT_EQ(lines.size(), 2u);
        const Location2 ends[2][2] = {{lines[0]->getEndPoint(STARTV), lines[0]->getEndPoint(ENDV)},
                                      {lines[1]->getEndPoint(STARTV), lines[1]->getEndPoint(ENDV)}};

        // A marquee from empty space around both selects both.
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        const std::vector<int64_t> beforeMarquee = bufferPixels(*window);
        drag(*window, 100, 100, 300, 280);
        ASSERT_NE(info.getEdit(), nullptr) << "the marquee selected nothing";
        ASSERT_EQ(info.getEdit()->getSelection().size(), 2u);
        Box3DObject* frame = info.getEdit()->getEditBoundingBox();
        ASSERT_NE(frame, nullptr);
        const Location2 centre = frame->getPosition();

        // The resize handle sits halfway along a side of the box and shows.
        const editHandle* handle = resizeHandleOf(*info.getEdit());
        ASSERT_NE(handle, nullptr) << "the selection shows no resize handle";
        const Location2 tip = handle->devicePoint;
        BoundingBox bounds;
        frame->addToBounds(&view, bounds);
        const Location2 low = view.getTransform().planToDevice(Location2(bounds.minX, bounds.minY));
        const Location2 high = view.getTransform().planToDevice(Location2(bounds.maxX, bounds.maxY));
        const double left = std::min(low.x, high.x);
        const double right = std::max(low.x, high.x);
        const double top = std::min(low.y, high.y);
        const double bottom = std::max(low.y, high.y);
        const bool onTopOrBottom =
            std::fabs(tip.x - (left + right) / 2.0) < 1.5 && (std::fabs(tip.y - top) < 1.5 || std::fabs(tip.y - bottom) < 1.5);
        const bool onLeftOrRight =
            std::fabs(tip.y - (top + bottom) / 2.0) < 1.5 && (std::fabs(tip.x - left) < 1.5 || std::fabs(tip.x - right) < 1.5);
        EXPECT_TRUE(onTopOrBottom || onLeftOrRight) << tip.x << "," << tip.y;
        const std::vector<int64_t> selected = bufferPixels(*window);
        ASSERT_FALSE(selected.empty());
        ASSERT_FALSE(beforeMarquee.empty());
        int handleInk = 0;
        for (int y = static_cast<int>(tip.y) - 5; y <= static_cast<int>(tip.y) + 5; ++y) {
            for (int x = static_cast<int>(tip.x) - 5; x <= static_cast<int>(tip.x) + 5; ++x) {
                const size_t i = static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x);
                handleInk += selected[i] != beforeMarquee[i] ? 1 : 0;
            }
        }
        EXPECT_GE(handleInk, 12) << "the resize handle is not drawn";

        // Dragged out to one and a half times its distance from the centre.
        const int32_t stepsBefore = undoSteps(document);
        const Location2 middle = view.getTransform().planToDevice(centre);
        const int hx = static_cast<int>(std::lround(tip.x));
        const int hy = static_cast<int>(std::lround(tip.y));
        const int tx = static_cast<int>(std::lround(middle.x + 1.5 * (hx - middle.x)));
        const int ty = static_cast<int>(std::lround(middle.y + 1.5 * (hy - middle.y)));
        drag(*window, hx, hy, tx, ty);
        lines = linesOf(*floor);
        ASSERT_EQ(lines.size(), 2u);
        // The released point is snapped, so the ratio is what the first line
        // shows; both lines grew by it about the same centre.
        const double ratio = lines[0]->getLength() / ends[0][0].distanceTo(ends[0][1]);
        EXPECT_NEAR(ratio, 1.5, 0.05);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(lines[i]->getEndPoint(STARTV).distanceTo(scaledAbout(centre, ratio, ends[i][0])), 0.0, 1e-6) << i;
            EXPECT_NEAR(lines[i]->getEndPoint(ENDV).distanceTo(scaledAbout(centre, ratio, ends[i][1])), 0.0, 1e-6) << i;
        }
        EXPECT_EQ(undoSteps(document), stepsBefore + 1);
        // The window shows the first line's new start, out beyond the old one.
        const std::vector<int64_t> after = bufferPixels(*window);
        ASSERT_FALSE(after.empty());
        const Location2 grownStart = view.getTransform().planToDevice(lines[0]->getEndPoint(STARTV));
        const Location2 oldStart = view.getTransform().planToDevice(ends[0][0]);
        ASSERT_GT(oldStart.distanceTo(grownStart), 10.0);
        EXPECT_GT(inkAround(after, background, grownStart, 1), 0) << "the grown line is not shown";

        // Saved and read back, the plan keeps the new size.
        {
            const ReadBackLines reread = linesReadBack(document, *floor, "selection-resize-run");
            ASSERT_EQ(reread.lines.size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_NEAR(reread.lines[i]->getLength(), ratio * ends[i][0].distanceTo(ends[i][1]), 1e-6) << i;
            }
        }

        // Edit > Undo brings both back to their old size.
        const std::vector<Line*> back = linesAfterUndo(view);
        ASSERT_EQ(back.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(back[i]->getEndPoint(STARTV).distanceTo(ends[i][0]), 0.0, 1e-9) << i;
            EXPECT_NEAR(back[i]->getEndPoint(ENDV).distanceTo(ends[i][1]), 0.0, 1e-9) << i;
        }
    });
}
