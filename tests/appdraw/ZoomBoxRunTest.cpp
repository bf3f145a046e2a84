// The real program in this process: a line is drawn in the plan window and
// turned into an arc by the edit command, the zoom box is dragged around it
// with the mouse, and the window shows the arc enlarged; zooming is no undo
// step, the plan read back from its file keeps the arc, and Edit > Undo
// turns it back into the line.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/CadWindow.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "common/PlanLines.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "foundation/devTrans.h"
#include "appdraw/PlanWindowRun.h"

using testing_support::linesOf;
using testing_support::pumpEventsUntil;

namespace {

using namespace appdraw;

constexpr int32_t kZoomBoxRunLineOrArc = 249;

// The columns of the buffer's row band that show ink.
int inkedColumns(const std::vector<int64_t>& pixels, int64_t background, int y0, int y1)
{
    int columns = 0;
    for (int x = 0; x < kBufferWidth; ++x) {
        bool inked = false;
        for (int y = y0; y <= y1 && !inked; ++y) {
            inked = pixels[static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x)] != background;
        }
        columns += inked ? 1 : 0;
    }
    return columns;
}

} // namespace

TEST(ZoomBoxRun, AnArcBentFromALineAndZoomBoxedShowsEnlargedAndOnlyTheBendIsUndone)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;

        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        const int32_t stepsBefore = undoSteps(document);
        drag(*window, 150, 150, 210, 150);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        const int32_t stepsDrawn = undoSteps(document);
        EXPECT_EQ(stepsDrawn, stepsBefore + 1);
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        const std::vector<int64_t> before = bufferPixels(*window);
        ASSERT_FALSE(before.empty());
        const int shortLine = inkedColumns(before, background, 147, 153);
        EXPECT_GE(shortLine, 55);
        EXPECT_LE(shortLine, 70);

        // A click selects the line; the line-or-arc command bends it.
        click(*window, 180, 151);
        ASSERT_NE(info.getEdit(), nullptr) << "the click selected nothing";
        choose(kZoomBoxRunLineOrArc);
        pumpEventsUntil([&] { return dynamic_cast<cirArc*>(linesOf(*floor).front()) != nullptr; }, 2000);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        auto* arc = dynamic_cast<cirArc*>(linesOf(*floor).front());
        ASSERT_NE(arc, nullptr) << "the line did not become an arc";
        EXPECT_NEAR(arc->getRadius(), arc->getPvector().getLength() * std::sqrt(1.25), 1e-9);
        const int32_t stepsBent = undoSteps(document);
        EXPECT_EQ(stepsBent, stepsDrawn + 1);
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);

        // The zoom box, dragged from lower right to upper left around the line.
        choose(kCommandZoom);
        pumpEventsUntil([&] { return info.getMode() == kCommandZoom; }, 3000);
        ASSERT_EQ(info.getMode(), kCommandZoom);
        const devTrans unzoomed = view.getTransform();
        drag(*window, 230, 180, 130, 120);
        const Location2 startAfter = view.getTransform().planToDevice(unzoomed.deviceToPlan(Location2(150, 150)));
        const Location2 endAfter = view.getTransform().planToDevice(unzoomed.deviceToPlan(Location2(210, 150)));
        EXPECT_GT(endAfter.x - startAfter.x, 150.0) << "the view was not zoomed to the box";
        EXPECT_EQ(undoSteps(document), stepsBent) << "zooming is no undo step";
        EXPECT_EQ(linesOf(*floor).size(), 1u);

        // The window shows the arc wider than the line was.
        const std::vector<int64_t> after = bufferPixels(*window);
        ASSERT_FALSE(after.empty());
        const int y = static_cast<int>(std::lround(startAfter.y));
        ASSERT_GT(y, 3);
        ASSERT_LT(y, kBufferHeight - 4);
        EXPECT_GT(inkedColumns(after, background, std::max(0, y - 40), std::min(kBufferHeight - 1, y + 40)),
                  2 * shortLine)
            << "the arc is not shown enlarged";

        // Saved and read back, the plan keeps the line.
        {
            const ReadBackLines reread = linesReadBack(document, *floor, "zoom-box-run");
            const std::vector<Line*>& read = reread.lines;
            ASSERT_EQ(read.size(), 1u);
            auto* readArc = dynamic_cast<cirArc*>(read.front());
            ASSERT_NE(readArc, nullptr);
            EXPECT_NEAR(readArc->getRadius(), arc->getRadius(), 1e-9);
        }

        // Edit > Undo turns the arc back into the line: the zoom left
        // nothing to undo.
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        choose(kCommandUndo);
        pumpEventsUntil([&] { return !document.isSnapshotDeferred(); }, 2000);
        pumpEventsUntil([] { return false; }, 300);
        plan* undone = dynamic_cast<plan*>(view.getBasePlanPtr());
        ASSERT_NE(undone, nullptr);
        const std::vector<Line*> back = linesOf(*undone);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_FALSE(back.front()->isArc());
    });
}
