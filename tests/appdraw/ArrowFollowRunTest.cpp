// The real program in this process: an arrow line whose end is dragged onto
// a level line is tied to it there; when the level line is moved down by its
// move handle, the arrow's end goes with it. The plan window shows the
// longer arrow, the saved plan keeps the arrow's end where it went and tied
// to the line, and one Edit > Undo puts the line and the arrow back.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/CadWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "shell/TovelView.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

// The line of the list that runs across (level) or up and down, or null.
const Line* lineRunning(const std::vector<Line*>& lines, bool level)
{
    for (const Line* line : lines) {
        const Location2 start = line->getEndPoint(STARTV);
        const Location2 end = line->getEndPoint(ENDV);
        if (std::fabs(level ? end.y - start.y : end.x - start.x) < 1e-6) {
            return line;
        }
    }
    return nullptr;
}

} // namespace

TEST(ArrowFollowRun, AnArrowEndLeftOnALineFollowsTheLineAndUndoTakesBothBack)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;

        // The level line from (100, 200) to (300, 200).
        Line* target = drawAndSelectLine(*window, Location2(100, 200), Location2(300, 200), Location2(130, 201));
        ASSERT_NE(target, nullptr) << "no line was drawn and selected";

        // An upright arrow from (220, 80) down to (220, 150), its end then
        // dragged on along it onto the level line.
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, 220, 80, 220, 150);
        Line* arrow = newLine(*floor, {target});
        ASSERT_NE(arrow, nullptr) << "no arrow was drawn";
        ASSERT_TRUE(arrow->hasArrows());
        EXPECT_FALSE(arrow->getEndAttachment().isAttached()) << "the end met nothing where it was drawn";
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        click(*window, 221, 115);
        ASSERT_NE(info.getEdit(), nullptr);
        ASSERT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{arrow}) << "the click did not select the arrow";
        const std::vector<editHandle> ends = endHandlesOf(*info.getEdit());
        ASSERT_EQ(ends.size(), 2u);
        const int ex = static_cast<int>(std::lround(ends[1].devicePoint.x));
        const int ey = static_cast<int>(std::lround(ends[1].devicePoint.y));
        drag(*window, ex, ey, ex, 200);
        ASSERT_TRUE(arrow->getEndAttachment().isAttached()) << "the end left on the line is not tied to it";
        EXPECT_TRUE(arrow->getEndAttachment().refersTo(*target));
        const Location2 arrowStart = arrow->getEndPoint(STARTV);
        const Location2 arrowEnd = arrow->getEndPoint(ENDV);
        const Location2 targetStart = target->getEndPoint(STARTV);
        const Location2 targetEnd = target->getEndPoint(ENDV);
        EXPECT_NEAR(arrowEnd.y, targetStart.y, 1e-6) << "the end is not on the line";

        // The level line selected and moved 40 pixels down by its move handle.
        click(*window, 130, 201);
        ASSERT_NE(info.getEdit(), nullptr);
        ASSERT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{target});
        const editHandle* handle = moveHandleOf(*info.getEdit());
        ASSERT_NE(handle, nullptr) << "the level line shows no move handle";
        const int32_t stepsBefore = undoSteps(document);
        const std::vector<int64_t> before = bufferPixels(*window);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(inkAround(before, background, Location2(220, 222), 2), 0);
        const int hx = static_cast<int>(std::lround(handle->devicePoint.x));
        const int hy = static_cast<int>(std::lround(handle->devicePoint.y));
        drag(*window, hx, hy, hx, hy + 40);
        const Vector2 moved(targetStart, target->getEndPoint(STARTV));
        ASSERT_GT(moved.length, 0.0) << "the level line did not move";
        EXPECT_NEAR(target->getEndPoint(ENDV).distanceTo(targetEnd + moved), 0.0, 1e-9);
        // The arrow's end went with it; its start stayed.
        EXPECT_NEAR(arrow->getEndPoint(ENDV).distanceTo(arrowEnd + moved), 0.0, 1e-6);
        EXPECT_EQ(arrow->getEndPoint(STARTV), arrowStart);
        EXPECT_EQ(undoSteps(document), stepsBefore + 1);
        // The window shows the longer arrow down to the moved line.
        const std::vector<int64_t> after = bufferPixels(*window);
        ASSERT_FALSE(after.empty());
        EXPECT_GT(inkAround(after, background, Location2(220, 222), 2), 0) << "the arrow is not drawn down to the line";
        EXPECT_GT(inkAround(after, background, Location2(130, 240), 2), 0) << "the moved line is not shown";
        EXPECT_EQ(inkAround(after, background, Location2(130, 200), 2), 0) << "the line still shows where it was";

        // Saved and read back: the arrow ends on the moved line, tied to it.
        {
            const ReadBackLines reread = linesReadBack(document, *floor, "arrow-follow-run");
            ASSERT_EQ(reread.lines.size(), 2u);
            const Line* readArrow = lineRunning(reread.lines, false);
            const Line* readTarget = lineRunning(reread.lines, true);
            ASSERT_NE(readArrow, nullptr);
            ASSERT_NE(readTarget, nullptr);
            EXPECT_NEAR(readArrow->getEndPoint(ENDV).distanceTo(arrow->getEndPoint(ENDV)), 0.0, 1e-9);
            EXPECT_NEAR(readTarget->getEndPoint(STARTV).distanceTo(target->getEndPoint(STARTV)), 0.0, 1e-9);
            EXPECT_TRUE(readArrow->getEndAttachment().refersTo(*readTarget)) << "the read arrow is not tied";
        }

        // Edit > Undo: the line and the arrow's end are back.
        const std::vector<Line*> back = linesAfterUndo(view);
        ASSERT_EQ(back.size(), 2u);
        const Line* backArrow = lineRunning(back, false);
        const Line* backTarget = lineRunning(back, true);
        ASSERT_NE(backArrow, nullptr);
        ASSERT_NE(backTarget, nullptr);
        EXPECT_NEAR(backTarget->getEndPoint(STARTV).distanceTo(targetStart), 0.0, 1e-9);
        EXPECT_NEAR(backArrow->getEndPoint(ENDV).distanceTo(arrowEnd), 0.0, 1e-9);
        const std::vector<int64_t> afterUndo = bufferPixels(*window);
        ASSERT_FALSE(afterUndo.empty());
        EXPECT_EQ(inkAround(afterUndo, background, Location2(220, 222), 2), 0) << "the long arrow still shows";
        EXPECT_GT(inkAround(afterUndo, background, Location2(130, 200), 2), 0) << "the line is not back";
    });
}
