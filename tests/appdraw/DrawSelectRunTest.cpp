// The real program in this process, driven through its menus and its plan
// window's mouse messages: Text Line with Arrow shows its prompt and draws
// arrow lines with arrowheads; in Select Objects a click selects one line and
// shows its handles, a drag of its move handle moves it, a marquee selects
// both and shows the box around them, and Edit > Delete removes them, each
// gesture one undo step.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CadWindow.h"
#include "shell/StatusText.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditBehavior.h"
#include "edit/EditInfo.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "host/KeyState.h"
#include "shape/ShapeObject.h"
#include "appdraw/PlanWindowRun.h"

using testing_support::pumpEventsUntil;
using testing_support::linesOf;

namespace {

using namespace appdraw;


// What the window buffer shows around a line drawn from start to end: the
// pixels that are not background within the radius of a point and more than
// two pixels off the line (an arrowhead's wings).
int pixelsBesideTheLine(const host::Device& device, int64_t background, const Location2& start, const Location2& end,
                        const Location2& at, int radius)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double length = std::hypot(dx, dy);
    int count = 0;
    for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y) {
        for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
            if (std::hypot(x - at.x, y - at.y) > radius || device.getPixel(x, y) == background) {
                continue;
            }
            const double side = std::abs((x - start.x) * dy - (y - start.y) * dx) / length;
            if (side > 2.0) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

TEST(DrawSelectRun, ArrowLinesAreDrawnSelectedMovedMarqueedAndDeletedInThePlanWindow)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;

        // --- Text Line with Arrow: its prompt, two arrow lines ------------------------
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        ASSERT_EQ(info.getMode(), kTextArrow);
        EXPECT_EQ(getMainStatusText(), "Drag from a text object to form an arrow attached to the text.");

        const int32_t stepsBefore = undoSteps(document);
        drag(*window, 100, 100, 260, 100);
        EXPECT_EQ(undoSteps(document), stepsBefore + 1);
        drag(*window, 100, 220, 260, 280);
        EXPECT_EQ(undoSteps(document), stepsBefore + 2);
        std::vector<Line*> lines = linesOf(*floor);
        ASSERT_EQ(lines.size(), 2u);
        Line* a = lines[0];
        Line* b = lines[1];
        const ArrowDefaults& arrows = document.getGenInfo()->getArrowDefaults();
        for (Line* line : lines) {
            ASSERT_TRUE(line->hasArrows());
            EXPECT_EQ(line->getArrowKind(floor), arrows.kind);
            EXPECT_FALSE(line->getArrowBothEnds());
            EXPECT_GT(line->getLength(), 0.0);
        }

        // The plan shows an arrowhead at the end of each line, none at its
        // start. The heads have their real size (five units), so the view is
        // zoomed in with the wheel about the start of line A to see them.
        const devTrans planView = view.getTransform();
        {
            const Location2 about = view.getTransform().planToDevice(a->getEndPoint(STARTV));
            const wxPoint screen = window->getCanvas()->ClientToScreen(
                wxPoint(static_cast<int>(std::lround(about.x)), static_cast<int>(std::lround(about.y))));
            window->windowProc(wm::kMouseWheel, static_cast<uint32_t>(static_cast<uint16_t>(720)) << 16,
                               packMousePoint(screen.x, screen.y));
        }
        window->invalidate();
        window->getCanvas()->Update();
        pumpEventsUntil([] { return false; }, 300);
        {
            std::unique_ptr<host::Device> device = host::getWindowDevice(window->getBufferKey());
            ASSERT_NE(device, nullptr);
            const wxSize client = window->getCanvas()->GetClientSize();
            const auto inside = [&](const Location2& p) {
                return p.x >= 20 && p.y >= 20 && p.x < client.x - 20 && p.y < client.y - 20;
            };
            int checked = 0;
            for (Line* line : lines) {
                const Location2 start = view.getTransform().planToDevice(line->getEndPoint(STARTV));
                const Location2 end = view.getTransform().planToDevice(line->getEndPoint(ENDV));
                if (!inside(start) || !inside(end)) {
                    continue;
                }
                ++checked;
                EXPECT_GE(pixelsBesideTheLine(*device, background, start, end, end, 20), 6) << "no arrowhead";
                EXPECT_LE(pixelsBesideTheLine(*device, background, start, end, start, 6), 1) << "a head at the start";
            }
            EXPECT_GE(checked, 1);
        }
        // Back to the view the lines were drawn in.
        view.setTransform(planView);
        window->invalidate();
        pumpEventsUntil([] { return false; }, 100);

        // --- Select Objects: a click selects line A and shows its handles -----------------
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        ASSERT_EQ(info.getMode(), kCommandSelectObjects);
        const int32_t stepsDrawn = undoSteps(document);
        const std::vector<int64_t> beforeClick = bufferPixels(*window);
        // Two pixels beside the line, as a hand clicks: within the pick
        // distance on the screen.
        click(*window, 180, 102);
        edit* selection = info.getEdit();
        ASSERT_NE(selection, nullptr) << "the click selected nothing";
        EXPECT_EQ(selection->getSelection(), std::vector<lobject*>{a});
        const editHandle* handle = moveHandleOf(*selection);
        ASSERT_NE(handle, nullptr) << "the selected line shows no move handle";
        const Location2 handlePoint = handle->devicePoint;
        // The handle shows: the pixels around it differ from the plan's before
        // the click.
        const std::vector<int64_t> afterClick = bufferPixels(*window);
        int handlePixels = 0;
        for (int y = static_cast<int>(handlePoint.y) - 6; y <= static_cast<int>(handlePoint.y) + 6; ++y) {
            for (int x = static_cast<int>(handlePoint.x) - 6; x <= static_cast<int>(handlePoint.x) + 6; ++x) {
                if (x < 0 || y < 0 || x >= kBufferWidth || y >= kBufferHeight || afterClick.empty()) {
                    continue;
                }
                const size_t i = static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x);
                if (afterClick[i] != beforeClick[i]) {
                    ++handlePixels;
                }
            }
        }
        EXPECT_GE(handlePixels, 8) << "the move handle is not drawn";
        // Between its handles the selected line is still shown, not erased
        // to the background by its selection drawing.
        if (!afterClick.empty()) {
            int shown = 0;
            for (int x = 120; x <= 160; ++x) {
                bool inked = false;
                for (int y = 99; y <= 101; ++y) {
                    inked = inked || afterClick[static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x)] != background;
                }
                shown += inked ? 1 : 0;
            }
            EXPECT_EQ(shown, 41) << "the selected line is not shown between its handles";
        }
        EXPECT_EQ(undoSteps(document), stepsDrawn) << "selecting is no undo step";

        // --- The move handle dragged down by 50 pixels moves line A by that plan offset ---
        // (straight down, which the program's default angle restriction keeps).
        const Location2 startA = a->getEndPoint(STARTV);
        const Location2 endA = a->getEndPoint(ENDV);
        const Location2 startB = b->getEndPoint(STARTV);
        const int hx = static_cast<int>(std::lround(handlePoint.x));
        const int hy = static_cast<int>(std::lround(handlePoint.y));
        const Location2 from = selection->toPlanPoint(Location2(hx, hy));
        const Location2 to = selection->toPlanPoint(Location2(hx, hy + 50));
        drag(*window, hx, hy, hx, hy + 50);
        // The line, picked up on itself, goes to where the pointer's point
        // meets the plan's snap grid (whole inches).
        EXPECT_NEAR(startA.y, endA.y, 1e-9);
        EXPECT_LE(std::fabs(std::round(to.y) - (startA.y + (to.y - from.y))), 0.5 + 1e-9)
            << "the line did not move by the drag";
        EXPECT_NEAR(a->getEndPoint(STARTV).x, startA.x + (to.x - from.x), 1e-9);
        EXPECT_NEAR(a->getEndPoint(STARTV).y, std::round(to.y), 1e-9);
        EXPECT_NEAR(a->getEndPoint(ENDV).x, endA.x + (to.x - from.x), 1e-9);
        EXPECT_NEAR(a->getEndPoint(ENDV).y, std::round(to.y), 1e-9);
        EXPECT_EQ(b->getEndPoint(STARTV), startB);
        EXPECT_EQ(undoSteps(document), stepsDrawn + 1);

        // --- A marquee from empty space around both selects both --------------------------
        const std::vector<int64_t> beforeMarquee = bufferPixels(*window);
        drag(*window, 60, 60, 330, 330);
        ASSERT_NE(info.getEdit(), nullptr) << "the marquee selected nothing";
        std::vector<lobject*> both = info.getEdit()->getSelection();
        std::sort(both.begin(), both.end());
        std::vector<lobject*> expected{a, b};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(both, expected);
        EXPECT_EQ(undoSteps(document), stepsDrawn + 1);
        // Their move handle sits in the middle of the box around them, and
        // shows there.
        {
            double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
            for (Line* line : {a, b}) {
                for (const Location2& end : {line->getEndPoint(STARTV), line->getEndPoint(ENDV)}) {
                    const Location2 p = view.getTransform().planToDevice(end);
                    left = std::min(left, p.x);
                    right = std::max(right, p.x);
                    top = std::min(top, p.y);
                    bottom = std::max(bottom, p.y);
                }
            }
            const editHandle* boxHandle = nullptr;
            for (const auto& behavior : info.getEdit()->getBehaviors()) {
                for (const editHandle& h : behavior->getHandles()) {
                    if (h.promptId == 156 && h.shape != kHandleShapeCovered && !h.hidden) {
                        boxHandle = &h;
                    }
                }
            }
            ASSERT_NE(boxHandle, nullptr) << "the selection shows no move handle";
            EXPECT_NEAR(boxHandle->devicePoint.x, (left + right) / 2, 1.0);
            EXPECT_NEAR(boxHandle->devicePoint.y, (top + bottom) / 2, 1.0);
            const std::vector<int64_t> afterMarquee = bufferPixels(*window);
            ASSERT_FALSE(afterMarquee.empty());
            ASSERT_FALSE(beforeMarquee.empty());
            const int cx = static_cast<int>(std::lround(boxHandle->devicePoint.x));
            const int cy = static_cast<int>(std::lround(boxHandle->devicePoint.y));
            int inkBefore = 0;
            int inkAfter = 0;
            for (int y = cy - 6; y <= cy + 6; ++y) {
                for (int x = cx - 6; x <= cx + 6; ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < kBufferWidth && y < kBufferHeight);
                    const size_t i = static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x);
                    inkBefore += beforeMarquee[i] != background ? 1 : 0;
                    inkAfter += afterMarquee[i] != background ? 1 : 0;
                }
            }
            EXPECT_EQ(inkBefore, 0) << "something was drawn where the handle goes";
            EXPECT_GE(inkAfter, 30) << "the selection's move handle is not drawn";
            // The box around both shows where the edit's bounding box lies
            // (the lines' bounds, arrowheads and all): its left and right
            // sides and its bottom, where no line runs.
            Box3DObject* frame = info.getEdit()->getEditBoundingBox();
            ASSERT_NE(frame, nullptr);
            BoundingBox bounds;
            frame->addToBounds(&view, bounds);
            const Location2 lowCorner = view.getTransform().planToDevice(Location2(bounds.minX, bounds.minY));
            const Location2 highCorner = view.getTransform().planToDevice(Location2(bounds.maxX, bounds.maxY));
            const auto changedNear = [&](int x, int y) {
                for (int j = y - 2; j <= y + 2; ++j) {
                    for (int i = x - 2; i <= x + 2; ++i) {
                        const size_t k = static_cast<size_t>(j) * kBufferWidth + static_cast<size_t>(i);
                        if (i >= 0 && j >= 0 && i < kBufferWidth && j < kBufferHeight &&
                            afterMarquee[k] != beforeMarquee[k]) {
                            return true;
                        }
                    }
                }
                return false;
            };
            const int l = static_cast<int>(std::lround(std::min(lowCorner.x, highCorner.x)));
            const int r = static_cast<int>(std::lround(std::max(lowCorner.x, highCorner.x)));
            const int t = static_cast<int>(std::lround(std::min(lowCorner.y, highCorner.y)));
            const int b = static_cast<int>(std::lround(std::max(lowCorner.y, highCorner.y)));
            int leftSide = 0, rightSide = 0, bottomSide = 0;
            for (int y = t + 8; y <= b - 8; ++y) {
                leftSide += changedNear(l, y) ? 1 : 0;
                rightSide += changedNear(r, y) ? 1 : 0;
            }
            for (int x = l + 8; x <= r - 8; ++x) {
                bottomSide += changedNear(x, b) ? 1 : 0;
            }
            EXPECT_EQ(leftSide, b - t - 15) << "the box's left side is not drawn";
            EXPECT_EQ(rightSide, b - t - 15) << "the box's right side is not drawn";
            EXPECT_EQ(bottomSide, r - l - 15) << "the box's bottom is not drawn";
            // Nothing is drawn at the top left corner of the window.
            int corner = 0;
            for (int y = 0; y < 12; ++y) {
                for (int x = 0; x < 12; ++x) {
                    corner += afterMarquee[static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x)] !=
                                      background
                                  ? 1
                                  : 0;
                }
            }
            EXPECT_EQ(corner, 0) << "something is drawn at the window's corner";
        }

        // --- Edit > Delete removes them, one undo step --------------------------------------
        choose(kCommandDelete);
        pumpEventsUntil([&] { return linesOf(*floor).empty(); }, 2000);
        EXPECT_TRUE(linesOf(*floor).empty());
        EXPECT_EQ(undoSteps(document), stepsDrawn + 2);
    });
}

