// The real program in this process: while a selected line's end is dragged,
// the plan window shows a dimension beside the line with its length written
// on it, the text changing with the length; after the release it is gone.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/CadWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/TestSupport.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

struct Region {
    int left;
    int top;
    int right;
    int bottom;
};

// The region's pixels, and how many of them are not background.
std::vector<int64_t> cut(const std::vector<int64_t>& pixels, const Region& r)
{
    std::vector<int64_t> part;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, kBufferHeight); ++y) {
        for (int x = std::max(r.left, 0); x < std::min(r.right, kBufferWidth); ++x) {
            part.push_back(pixels[static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x)]);
        }
    }
    return part;
}

int ink(const std::vector<int64_t>& part, int64_t background)
{
    int count = 0;
    for (const int64_t pixel : part) {
        count += pixel != background ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(TempDimensionRun, ADraggedLineEndShowsTheLengthOnADimensionThatGoesWithTheRelease)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;

        // A line from (80, 260) to (200, 260), then selected.
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, 80, 260, 200, 260);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        click(*window, 140, 261);
        edit* selection = info.getEdit();
        ASSERT_NE(selection, nullptr) << "the click selected nothing";
        const std::vector<editHandle> ends = endHandlesOf(*selection);
        ASSERT_EQ(ends.size(), 2u);
        const int hx = static_cast<int>(std::lround(ends[1].devicePoint.x));
        const int hy = static_cast<int>(std::lround(ends[1].devicePoint.y));

        // Where the dimension stands: 48 inches to the line's left (up on
        // the screen for a line drawn rightwards), its text beyond that.
        const Location2 planEnd = selection->toPlanPoint(Location2(hx, hy));
        const double offset = 48.0 * gRoundUnitsPerInch;
        const Location2 dimensionEnd = selection->toDevicePoint(Location2(planEnd.x, planEnd.y + offset));
        const int lineY = static_cast<int>(std::lround(dimensionEnd.y));
        ASSERT_LT(lineY, hy - 10) << "the dimension is not above the line";
        ASSERT_GT(lineY, 40) << "the dimension leaves the buffer";
        // The text of a dimension from x = 80 to 200 + 60 is centred near 170.
        const Region text{110, lineY - 30, 230, lineY - 3};
        const Region dimensionLine{90, lineY - 1, 250, lineY + 2};

        const std::vector<int64_t> before = bufferPixels(*window);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(ink(cut(before, text), background), 0) << "something stands where the text will be";

        // The end dragged on by 60 pixels, held down.
        press(*window, hx, hy);
        for (int i = 1; i <= 4; ++i) {
            window->windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(hx + 15 * i, hy));
        }
        const std::vector<int64_t> longer = bufferPixels(*window);
        EXPECT_GT(ink(cut(longer, text), background), 20) << "no length text shows while dragging";
        EXPECT_GT(ink(cut(longer, dimensionLine), background), 100) << "no dimension line shows while dragging";

        // Further on, the length and so the text change; back, it is the
        // same text again.
        window->windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(hx + 90, hy));
        const std::vector<int64_t> further = bufferPixels(*window);
        window->windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(hx + 60, hy));
        const std::vector<int64_t> back = bufferPixels(*window);
        EXPECT_NE(cut(further, text), cut(longer, text)) << "the text does not follow the length";
        EXPECT_EQ(cut(back, text), cut(longer, text));

        // Released, the line keeps its new end and the dimension is gone.
        release(*window, hx + 60, hy);
        pumpEventsUntil([] { return false; }, 100);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        const Location2 moved = linesOf(*floor).front()->getEndPoint(ENDV);
        EXPECT_NEAR(moved.x - planEnd.x, selection->toPlanPoint(Location2(hx + 60, hy)).x - planEnd.x, 1e-6);
        const std::vector<int64_t> after = bufferPixels(*window);
        EXPECT_EQ(ink(cut(after, text), background), 0) << "the length text stays after the release";
        EXPECT_EQ(ink(cut(after, dimensionLine), background), 0) << "the dimension stays after the release";
    });
}
