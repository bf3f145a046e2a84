// The real program in this process: a line drawn with the mouse and
// selected shows a rotate handle beyond its middle; dragged a quarter turn
// round the line's middle, the handle turns the line upright about it, the
// plan window shows the upright line, the saved plan keeps it, and Edit >
// Undo lays it down again.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/CadWindow.h"
#include "app/frameWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/RotateEditBehavior.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "shell/TovelView.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

// The handle of the edit's rotate behaviour, or null.
const editHandle* rotateHandleOf(const edit& current)
{
    for (const auto& behavior : current.getBehaviors()) {
        if (dynamic_cast<const RotateEditBehavior*>(behavior.get()) != nullptr && !behavior->getHandles().empty()) {
            return &behavior->getHandles().front();
        }
    }
    return nullptr;
}

} // namespace

TEST(RotateDragRun, ALinesRotateHandleTurnsItAboutItsMiddleAndUndoTurnsItBack)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;

        // A level line from (100, 150) to (250, 150), selected by a click.
        Line* line = drawAndSelectLine(*window, Location2(100, 150), Location2(250, 150), Location2(170, 151));
        ASSERT_NE(line, nullptr) << "no line was drawn and selected";
        const Location2 start = line->getEndPoint(STARTV);
        const Location2 end = line->getEndPoint(ENDV);
        const Location2 middle = line->getPosition();

        // It shows its rotate handle on its line beyond its end.
        const editHandle* handle = rotateHandleOf(*info.getEdit());
        ASSERT_NE(handle, nullptr) << "the selected line shows no rotate handle";
        const Location2 tip = handle->devicePoint;
        EXPECT_NEAR(tip.y, 150.0, 1.0);
        ASSERT_GT(tip.x, 255.0);
        ASSERT_LT(tip.x, 390.0);
        const int32_t stepsBefore = undoSteps(document);
        const std::vector<int64_t> before = bufferPixels(*window);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(inkAround(before, background, Location2(175, 90), 2), 0);

        // Dragged a quarter turn up round the middle (175, 150).
        const int hx = static_cast<int>(std::lround(tip.x));
        const int hy = static_cast<int>(std::lround(tip.y));
        const int radius = hx - 175;
        drag(*window, hx, hy, 175, 150 - radius);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        EXPECT_EQ(linesOf(*floor).front(), line);
        EXPECT_NEAR(line->getPosition().distanceTo(middle), 0.0, 1e-9);
        EXPECT_NEAR(line->getLength(), start.distanceTo(end), 1e-9);
        // Upright within the half pixel the pointer's pixels allow.
        const Location2 turnedStart = line->getEndPoint(STARTV);
        const Location2 turnedEnd = line->getEndPoint(ENDV);
        const double lean = std::fabs(turnedEnd.x - turnedStart.x) / line->getLength();
        EXPECT_LT(lean, 0.01);
        EXPECT_EQ(undoSteps(document), stepsBefore + 1);
        const std::vector<int64_t> after = bufferPixels(*window);
        ASSERT_FALSE(after.empty());
        EXPECT_GT(inkAround(after, background, Location2(175, 90), 2), 0) << "the upright line is not shown";
        EXPECT_EQ(inkAround(after, background, Location2(110, 150), 2), 0) << "the level line still shows";

        // Saved and read back, the plan holds the upright line.
        {
            const ReadBackLines reread = linesReadBack(document, *floor, "rotate-drag-run");
            const std::vector<Line*>& read = reread.lines;
            ASSERT_EQ(read.size(), 1u);
            EXPECT_NEAR(read.front()->getEndPoint(STARTV).distanceTo(turnedStart), 0.0, 1e-9);
            EXPECT_NEAR(read.front()->getEndPoint(ENDV).distanceTo(turnedEnd), 0.0, 1e-9);
        }

        // Edit > Undo lays it down again.
        const std::vector<Line*> back = linesAfterUndo(view);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_NEAR(back.front()->getEndPoint(STARTV).distanceTo(start), 0.0, 1e-9);
        EXPECT_NEAR(back.front()->getEndPoint(ENDV).distanceTo(end), 0.0, 1e-9);
        const std::vector<int64_t> afterUndo = bufferPixels(*window);
        ASSERT_FALSE(afterUndo.empty());
        EXPECT_EQ(inkAround(afterUndo, background, Location2(175, 90), 2), 0) << "the turned line still shows";
        EXPECT_GT(inkAround(afterUndo, background, Location2(110, 150), 2), 0) << "the level line is not back";
    });
}
