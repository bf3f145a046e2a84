// The real program in this process: a line is drawn in the plan window and
// the view zoomed in; then the window's own scroll bars are clicked and
// dragged with the pointer (xdotool, as a hand does). The thumbs tell where
// the window stands within the plan, and after each release the view's
// transform and the window's pixels have moved by what the thumb says.
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/window.h>

#include "app/CadWindow.h"
#include "app/PlanScrollBars.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/TestSupport.h"
#include "document/PlanObjects.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"

extern char** environ;

using testing_support::linesOf;
using testing_support::pumpEventsUntil;

namespace {

using namespace appdraw;

constexpr int32_t kZoomIn = 590;

// Runs xdotool with the arguments on this test's display; false when it
// could not run or failed.
bool xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{"xdotool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The thumb's place once the toolkit has stopped moving it (it moves a
// clicked bar's thumb to the click in a few steps).
int settledThumb(wxWindow& canvas, int orientation)
{
    int last = canvas.GetScrollPos(orientation);
    int still = 0;
    for (int round = 0; round < 30 && still < 2; ++round) {
        pumpEventsUntil([] { return false; }, 150);
        const int now = canvas.GetScrollPos(orientation);
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

bool pointerTo(int x, int y)
{
    return xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

// Where the scroll bars of the canvas are on the screen.
struct BarPlaces {
    int left = 0;
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    // The middle of the bottom bar's height and of the right bar's width.
    int horizontalY = 0;
    int verticalX = 0;
};

BarPlaces barPlaces(wxWindow& canvas)
{
    BarPlaces places;
    const wxPoint origin = canvas.GetScreenPosition();
    const wxSize outer = canvas.GetSize();
    const wxSize client = canvas.GetClientSize();
    places.left = origin.x;
    places.top = origin.y;
    places.clientWidth = client.x;
    places.clientHeight = client.y;
    places.horizontalY = origin.y + client.y + (outer.y - client.y) / 2;
    places.verticalX = origin.x + client.x + (outer.x - client.x) / 2;
    return places;
}

// The plan's extent along the window's x axis, in device pixels.
ScrollAxis horizontalAxis(TovelView& view)
{
    const devTrans& transform = view.getTransform();
    DoubleRect extent{0.0, 0.0, transform.getXDev(), transform.getYDev()};
    EXPECT_TRUE(getSheetDeviceExtents(*view.getBasePlanPtr(), view, extent));
    return {extent.x0, extent.x1, transform.getXDev()};
}

// A thumb at position p of a bar whose span covers the plan and one window
// before it (in 800 parts from 100 to 900) puts the window's start that far
// along the span.
double startShownBy(const ScrollAxis& axis, int thumb)
{
    const double spanStart = axis.min - axis.size;
    const double spanLength = axis.max - spanStart;
    return spanStart + spanLength * (thumb - kThumbFirst) / (kThumbLast - kThumbFirst);
}

// Whether the window's picture shows ink in the column about the row (one
// pixel either side, the line's width being one pixel).
bool inkInColumn(mdiWindow& window, int64_t background, int x, int y)
{
    std::unique_ptr<host::Device> device = host::getWindowDevice(window.getBufferKey());
    if (device == nullptr) {
        return false;
    }
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const int px = x + dx;
            const int py = y + dy;
            if (px >= 0 && py >= 0 && px < device->target().width && py < device->target().height &&
                device->getPixel(px, py) != background) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(ScrollBarRun, ClickingAndDraggingTheBarsMoveTheViewAndItsPixelsByWhatTheThumbSays)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        wxWindow* canvas = window->getCanvas();
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(canvas->CanScroll(wxHORIZONTAL));
        ASSERT_TRUE(canvas->CanScroll(wxVERTICAL));
        int32_t width = 0;
        int32_t height = 0;
        window->getClientSize(width, height);
        ASSERT_GT(width, 300);
        ASSERT_GT(height, 300);

        // A vertical line a little right of the middle, then Zoom In.
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, width / 2 + 40, height / 2 - 60, width / 2 + 40, height / 2 + 60);
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        const Location2 lineStart = linesOf(*floor).front()->getPvector().getStart();
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        choose(kZoomIn);
        pumpEventsUntil([] { return false; }, 400);

        // The thumb tells where the window stands: at its place the window
        // starts where it does now.
        const int thumb0 = canvas->GetScrollPos(wxHORIZONTAL);
        const ScrollAxis axis0 = horizontalAxis(view);
        const double pixelsPerPart = (axis0.max - axis0.min + axis0.size) / (kThumbLast - kThumbFirst);
        EXPECT_NEAR(startShownBy(axis0, thumb0), 0.0, pixelsPerPart) << "thumb " << thumb0;
        EXPECT_LT(thumb0, 500) << "the plan lies right of the window's middle";
        const double x0 = view.getTransform().planToDevice(lineStart).x;
        const int lineRow = height / 2;
        ASSERT_TRUE(inkInColumn(*window, background, static_cast<int>(std::lround(x0)), lineRow));

        const BarPlaces places = barPlaces(*canvas);
        ASSERT_GT(places.horizontalY, places.top + places.clientHeight) << "no room for the bottom bar";
        ASSERT_GT(places.verticalX, places.left + places.clientWidth) << "no room for the right bar";

        const double yBefore = view.getTransform().planToDevice(lineStart).y;
        // A click three quarters along the bottom bar brings the thumb there.
        ASSERT_TRUE(pointerTo(places.left + places.clientWidth * 3 / 4, places.horizontalY));
        ASSERT_TRUE(xdotool({"click", "1"}));
        pumpEventsUntil([&] { return canvas->GetScrollPos(wxHORIZONTAL) != thumb0; }, 3000);
        const int thumb1 = settledThumb(*canvas, wxHORIZONTAL);
        EXPECT_NEAR(thumb1, 750, 60);
        const double x1 = view.getTransform().planToDevice(lineStart).x;
        EXPECT_NEAR(x0 - x1, startShownBy(axis0, thumb1), pixelsPerPart + 1.0)
            << "the view moved by " << x0 - x1 << " for thumb " << thumb1;
        EXPECT_LT(x1, x0 - 100.0) << "the plan moved left as the window moved right";
        EXPECT_DOUBLE_EQ(view.getTransform().planToDevice(lineStart).y, yBefore)
            << "the bottom bar moved the view up or down";
        // The pixels moved with it: the line is drawn at its new column, not
        // at its old one.
        EXPECT_TRUE(inkInColumn(*window, background, static_cast<int>(std::lround(x1)), lineRow));
        EXPECT_FALSE(inkInColumn(*window, background, static_cast<int>(std::lround(x0)), lineRow));

        // The thumb dragged to a quarter of the bar: nothing moves while the
        // button is held, the view follows the release.
        const ScrollAxis axis1 = horizontalAxis(view);
        const int thumbX = places.left + places.clientWidth * thumb1 / kScrollRange;
        ASSERT_TRUE(pointerTo(thumbX, places.horizontalY));
        ASSERT_TRUE(xdotool({"mousedown", "1"}));
        pumpEventsUntil([] { return false; }, 100);
        const int target = places.left + places.clientWidth / 4;
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE(pointerTo(thumbX + (target - thumbX) * i / 5, places.horizontalY));
            pumpEventsUntil([] { return false; }, 60);
        }
        EXPECT_NEAR(view.getTransform().planToDevice(lineStart).x, x1, 1e-6) << "the view moved during the drag";
        ASSERT_TRUE(xdotool({"mouseup", "1"}));
        pumpEventsUntil([&] { return view.getTransform().planToDevice(lineStart).x != x1; }, 3000);
        const int thumb2 = settledThumb(*canvas, wxHORIZONTAL);
        EXPECT_NEAR(thumb2, 250, 60);
        const double x2 = view.getTransform().planToDevice(lineStart).x;
        const double perPart1 = (axis1.max - axis1.min + axis1.size) / (kThumbLast - kThumbFirst);
        EXPECT_NEAR(x1 - x2, startShownBy(axis1, thumb2), perPart1 + 1.0)
            << "the view moved by " << x1 - x2 << " for thumb " << thumb2;
        // Half a bar back brings the line back into the window, right of
        // where the click had moved it.
        ASSERT_GT(x2, x1 + 100.0);
        ASSERT_LT(x2, width - 2.0);
        EXPECT_TRUE(inkInColumn(*window, background, static_cast<int>(std::lround(x2)), lineRow));
        EXPECT_FALSE(inkInColumn(*window, background, static_cast<int>(std::lround(x1)), lineRow));

        // The right bar moves the view up and down the same way.
        const int thumbV = canvas->GetScrollPos(wxVERTICAL);
        const double y0 = view.getTransform().planToDevice(lineStart).y;
        ASSERT_TRUE(pointerTo(places.verticalX, places.top + places.clientHeight * 4 / 5));
        ASSERT_TRUE(xdotool({"click", "1"}));
        pumpEventsUntil([&] { return canvas->GetScrollPos(wxVERTICAL) != thumbV; }, 3000);
        EXPECT_NEAR(settledThumb(*canvas, wxVERTICAL), 800, 60);
        EXPECT_LT(view.getTransform().planToDevice(lineStart).y, y0 - 50.0) << "the plan did not move up";

        testing_support::parkPointer();
    });
}
