// The real program in this process: a line moved by its move handle until
// its start comes a few pixels from another line's end lands with its start
// on that end, and two lines moved together by their selection's move handle
// put the end of one onto another line's start; the saved plan keeps the
// shared points.
#include <algorithm>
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
#include "edit/edit.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

// The selection's move handle (the one a several-object selection shows in
// the middle of the box around it).
constexpr int32_t kPromptSelectionMoveHandle = 156;

// The read plan's line starting at the point, or null.
const Line* lineStartingAt(const std::vector<Line*>& lines, const Location2& start)
{
    for (const Line* line : lines) {
        if (line->getEndPoint(STARTV).distanceTo(start) < 1e-9) {
            return line;
        }
    }
    return nullptr;
}

void expectNear(const Location2& p, const Location2& q, const char* what)
{
    EXPECT_NEAR(p.x, q.x, 1e-9) << what;
    EXPECT_NEAR(p.y, q.y, 1e-9) << what;
}

} // namespace

TEST(MoveSnapRun, MovedLinesPutTheirEndsOntoTheEndsOfOtherLines)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;

        // A line's move handle moves it freely, not across itself.
        getPrefMgr().values().setInt(kPrefOrthogonalMovementMode, 0);

        // A from (100, 100) to (250, 100); B from (100, 250) to (180, 300);
        // C and D, the pair moved together, far right and below.
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, 100, 100, 250, 100);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        Line* a = linesOf(*floor).front();
        drag(*window, 100, 250, 180, 300);
        Line* b = newLine(*floor, {a});
        ASSERT_NE(b, nullptr);
        drag(*window, 300, 330, 360, 330);
        Line* c = newLine(*floor, {a, b});
        ASSERT_NE(c, nullptr);
        drag(*window, 300, 360, 340, 390);
        Line* d = newLine(*floor, {a, b, c});
        ASSERT_NE(d, nullptr);

        // --- B selected and dragged by its move handle so that its start
        // comes 3 pixels right of and 2 below A's end: it lands there.
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        click(*window, 140, 276);
        ASSERT_NE(info.getEdit(), nullptr) << "the click selected nothing";
        ASSERT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{b});
        const editHandle* handle = moveHandleOf(*info.getEdit());
        ASSERT_NE(handle, nullptr) << "the selected line shows no move handle";
        const int hx = static_cast<int>(std::lround(handle->devicePoint.x));
        const int hy = static_cast<int>(std::lround(handle->devicePoint.y));
        const Location2 bStart = b->getEndPoint(STARTV);
        const Location2 bEnd = b->getEndPoint(ENDV);
        const Location2 aStart = a->getEndPoint(STARTV);
        const Location2 aEnd = a->getEndPoint(ENDV);
        const int32_t stepsBefore = undoSteps(document);
        drag(*window, hx, hy, hx + 153, hy - 148);
        EXPECT_EQ(undoSteps(document), stepsBefore + 1);
        expectNear(b->getEndPoint(STARTV), aEnd, "the moved line's start did not land on the other line's end");
        expectNear(b->getEndPoint(ENDV), Location2(bEnd.x + (aEnd.x - bStart.x), bEnd.y + (aEnd.y - bStart.y)),
                   "the moved line's end did not move with its start");
        EXPECT_EQ(a->getEndPoint(STARTV), aStart);
        EXPECT_EQ(a->getEndPoint(ENDV), aEnd);

        // --- C and D marqueed and moved by their selection's move handle so
        // that D's end comes 2 pixels left of and 3 above A's start.
        drag(*window, 290, 320, 380, 400);
        ASSERT_NE(info.getEdit(), nullptr) << "the marquee selected nothing";
        std::vector<lobject*> pair = info.getEdit()->getSelection();
        std::sort(pair.begin(), pair.end());
        std::vector<lobject*> expected{c, d};
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(pair, expected);
        const editHandle* boxHandle = nullptr;
        for (const auto& behavior : info.getEdit()->getBehaviors()) {
            for (const editHandle& h : behavior->getHandles()) {
                if (h.promptId == kPromptSelectionMoveHandle && h.shape != kHandleShapeCovered && !h.hidden) {
                    boxHandle = &h;
                }
            }
        }
        ASSERT_NE(boxHandle, nullptr) << "the selection shows no move handle";
        const int bx = static_cast<int>(std::lround(boxHandle->devicePoint.x));
        const int by = static_cast<int>(std::lround(boxHandle->devicePoint.y));
        const Location2 cStart = c->getEndPoint(STARTV);
        const Location2 dStart = d->getEndPoint(STARTV);
        const Location2 dEnd = d->getEndPoint(ENDV);
        // D's end is at (340, 390): to (98, 97) takes (-242, -293).
        drag(*window, bx, by, bx - 242, by - 293);
        const Location2 step(aStart.x - dEnd.x, aStart.y - dEnd.y);
        expectNear(d->getEndPoint(ENDV), aStart, "the moved pair's end did not land on the other line's start");
        expectNear(d->getEndPoint(STARTV), Location2(dStart.x + step.x, dStart.y + step.y), "D's start");
        expectNear(c->getEndPoint(STARTV), Location2(cStart.x + step.x, cStart.y + step.y),
                   "the other line of the pair did not move with it");

        // --- Saved and read back, the lines still share their points.
        const ReadBackLines reread = linesReadBack(document, *floor, "move-snap-run");
        const std::vector<Line*>& read = reread.lines;
        ASSERT_EQ(read.size(), 4u);
        const Line* readA = lineStartingAt(read, aStart);
        const Line* readB = lineStartingAt(read, b->getEndPoint(STARTV));
        const Line* readD = lineStartingAt(read, d->getEndPoint(STARTV));
        ASSERT_NE(readA, nullptr);
        ASSERT_NE(readB, nullptr);
        ASSERT_NE(readD, nullptr);
        EXPECT_EQ(readB->getEndPoint(STARTV), b->getEndPoint(STARTV));
        EXPECT_EQ(readD->getEndPoint(ENDV), d->getEndPoint(ENDV));
        expectNear(readB->getEndPoint(STARTV), readA->getEndPoint(ENDV), "read back, B's start left A's end");
        expectNear(readD->getEndPoint(ENDV), readA->getEndPoint(STARTV), "read back, D's end left A's start");
    });
}
