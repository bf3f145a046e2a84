// The real program in this process: a selected line's end handle dragged
// with the mouse moves that end while the other stays, the plan window shows
// the longer line, and Edit > Undo puts the end back.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CadWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

} // namespace

TEST(EndDragRun, ASelectedLinesEndHandleDragsThatEndAndUndoPutsItBack)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;

        // A line across the window, from (100, 150) to (250, 150), selected
        // by a click on it: it shows its two end handles at its ends.
        Line* line = drawAndSelectLine(*window, Location2(100, 150), Location2(250, 150), Location2(170, 151));
        ASSERT_NE(line, nullptr) << "no line was drawn and selected";
        const Location2 start = line->getEndPoint(STARTV);
        const Location2 end = line->getEndPoint(ENDV);
        const std::vector<editHandle> ends = endHandlesOf(*info.getEdit());
        ASSERT_EQ(ends.size(), 2u) << "the selected line shows no end handles";
        EXPECT_NEAR(ends[0].devicePoint.x, 100.0, 1.0);
        EXPECT_NEAR(ends[1].devicePoint.x, 250.0, 1.0);
        EXPECT_NEAR(ends[1].devicePoint.y, 150.0, 1.0);
        const int32_t stepsBefore = undoSteps(document);
        const std::vector<int64_t> beforeDrag = bufferPixels(*window);
        ASSERT_FALSE(beforeDrag.empty());
        EXPECT_EQ(inkAround(beforeDrag, background, Location2(300, 150), 3), 0);

        // The end handle dragged 80 pixels on and 20 aside: a straight end
        // keeps to its line, so the end lands 80 pixels further along it,
        // where the plan's snap grid (whole inches) meets the line.
        const int hx = static_cast<int>(std::lround(ends[1].devicePoint.x));
        const int hy = static_cast<int>(std::lround(ends[1].devicePoint.y));
        const Location2 from = info.getEdit()->toPlanPoint(Location2(hx, hy));
        const Location2 to = info.getEdit()->toPlanPoint(Location2(hx + 80, hy));
        drag(*window, hx, hy, hx + 80, hy + 20);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        EXPECT_EQ(linesOf(*floor).front(), line);
        EXPECT_EQ(line->getEndPoint(STARTV), start) << "the other end moved";
        EXPECT_NEAR(line->getEndPoint(ENDV).x, std::round(to.x), 1e-6) << to.x;
        EXPECT_LE(std::fabs(line->getEndPoint(ENDV).x - (end.x + (to.x - from.x))), 1.0)
            << "the end is not 80 pixels further along";
        EXPECT_NEAR(line->getEndPoint(ENDV).y, end.y, 1e-9);
        EXPECT_EQ(undoSteps(document), stepsBefore + 1);
        // The screen shows the longer line: ink where the end now lies.
        const std::vector<int64_t> afterDrag = bufferPixels(*window);
        ASSERT_FALSE(afterDrag.empty());
        EXPECT_GT(inkAround(afterDrag, background, Location2(300, 150), 3), 0) << "the longer line is not shown";

        // Saved and read back, the plan holds the line with its moved end.
        {
            const ReadBackLines reread = linesReadBack(document, *floor, "end-drag-run");
            const std::vector<Line*>& read = reread.lines;
            ASSERT_EQ(read.size(), 1u);
            EXPECT_NEAR(read.front()->getEndPoint(STARTV).distanceTo(start), 0.0, 1e-9);
            EXPECT_NEAR(read.front()->getEndPoint(ENDV).distanceTo(line->getEndPoint(ENDV)), 0.0, 1e-9);
        }

        // Edit > Undo puts the end back.
        const std::vector<Line*> back = linesAfterUndo(view);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_NEAR(back.front()->getEndPoint(STARTV).distanceTo(start), 0.0, 1e-9);
        EXPECT_NEAR(back.front()->getEndPoint(ENDV).distanceTo(end), 0.0, 1e-9);
        const std::vector<int64_t> afterUndo = bufferPixels(*window);
        ASSERT_FALSE(afterUndo.empty());
        EXPECT_EQ(inkAround(afterUndo, background, Location2(300, 150), 3), 0) << "the undone end still shows";
    });
}

