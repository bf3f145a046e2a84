// The real program in this process: a line drawn from a press a few pixels
// off another line's end starts exactly at that end, the status bar measures
// from there, and a dragged line end released near another line's end lands
// on it; the saved plan keeps the shared points.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CadWindow.h"
#include "shell/StatusText.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "shell/statusBar.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "shell/TovelView.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

// Collects what the status bar's distance field is given.
class DistanceTexts {
public:
    DistanceTexts()
        : mPrevious(setStatusFieldSink([this](int field, const std::string& text) {
              if (field == statusBar::kDistanceField) {
                  mTexts.push_back(text);
              }
          }))
    {
    }
    ~DistanceTexts() { setStatusFieldSink(mPrevious); }
    DistanceTexts(const DistanceTexts&) = delete;
    DistanceTexts& operator=(const DistanceTexts&) = delete;

    std::vector<std::string> mTexts;

private:
    StatusFieldSink mPrevious;
};

} // namespace

TEST(SnapDrawRun, LinesSnapToTheEndsOfOtherLinesWhenDrawnAndWhenTheirEndsAreDragged)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;

        // Line A across the window from (100, 150) to (250, 150), and line
        // C upright from (50, 300) up to (50, 150), its end on A's course.
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, 100, 150, 250, 150);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        Line* a = linesOf(*floor).front();
        drag(*window, 50, 300, 50, 150);
        Line* c = newLine(*floor, {a});
        ASSERT_NE(c, nullptr);

        // Line B pressed 3 pixels right of and 2 below A's end: it starts
        // exactly there.
        std::vector<std::string> statusTexts;
        {
            DistanceTexts texts;
            drag(*window, 253, 152, 300, 260);
            statusTexts = texts.mTexts;
        }
        Line* b = newLine(*floor, {a, c});
        ASSERT_NE(b, nullptr) << "the second line was not drawn";
        EXPECT_EQ(b->getEndPoint(STARTV), a->getEndPoint(ENDV)) << "the new line did not start at the other's end";
        EXPECT_NE(b->getEndPoint(ENDV), a->getEndPoint(ENDV));
        // The status bar measured the line from the snapped start.
        ASSERT_FALSE(statusTexts.empty()) << "the drag showed no distance";
        {
            // The field shows the drag's last text already, which is not
            // written again: it is emptied first.
            statusBar::setMessage("");
            DistanceTexts expected;
            statusBar::showSegment(b->getEndPoint(STARTV), b->getEndPoint(ENDV), 0.0);
            ASSERT_EQ(expected.mTexts.size(), 1u);
            EXPECT_EQ(statusTexts.back(), expected.mTexts.front());
        }

        // Selected, A's start handle dragged to 2 pixels right of and 1
        // below C's end: A's start lands on C's end.
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        click(*window, 170, 151);
        ASSERT_NE(info.getEdit(), nullptr) << "the click selected nothing";
        ASSERT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{a});
        const std::vector<editHandle> ends = endHandlesOf(*info.getEdit());
        ASSERT_EQ(ends.size(), 2u) << "the selected line shows no end handles";
        const int hx = static_cast<int>(std::lround(ends[0].devicePoint.x));
        const int hy = static_cast<int>(std::lround(ends[0].devicePoint.y));
        EXPECT_EQ(hx, 100);
        const Location2 aEnd = a->getEndPoint(ENDV);
        drag(*window, hx, hy, 52, 151);
        ASSERT_EQ(linesOf(*floor).size(), 3u);
        EXPECT_NEAR(a->getEndPoint(STARTV).distanceTo(c->getEndPoint(ENDV)), 0.0, 1e-9)
            << "the dragged end did not land on the other line's end";
        EXPECT_EQ(a->getEndPoint(ENDV), aEnd) << "the other end moved";

        // Saved and read back, the lines still share their ends.
        const ReadBackLines reread = linesReadBack(document, *floor, "snap-draw-run");
        const std::vector<Line*>& read = reread.lines;
        ASSERT_EQ(read.size(), 3u);
        const auto find = [&read](const Location2& start) -> Line* {
            for (Line* line : read) {
                if (line->getEndPoint(STARTV).distanceTo(start) < 1e-9) {
                    return line;
                }
            }
            return nullptr;
        };
        const Line* readA = find(a->getEndPoint(STARTV));
        const Line* readB = find(b->getEndPoint(STARTV));
        ASSERT_NE(readA, nullptr);
        ASSERT_NE(readB, nullptr);
        EXPECT_EQ(readB->getEndPoint(STARTV), readA->getEndPoint(ENDV));
    });
}
