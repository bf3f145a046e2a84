// The plan window as a person sees it: a line drawn with a drag lies along
// the drag, its rubber band shows while the button is held and is gone after
// the release, the wheel zooms about the pointer and Fill Window brings a line
// that was zoomed out of sight back into view.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "road/RoadSession.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;

namespace {

struct CanvasPoint {
    int x = 0;
    int y = 0;
};

// The plan window's canvas on the screen, below the menus and tabs, above
// the status bar and left of the vertical scroll bar.
struct ViewRoadCanvas {
    int left = 10;
    int top = 100;
    int right = 0;
    int bottom = 0;
    bool inside(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A pixel that differs from the empty plan's screenshot.
bool changed(const road::Screenshot& empty, const road::Screenshot& now, int x, int y)
{
    return empty.contains(x, y) && now.contains(x, y) && empty.at(x, y) != now.at(x, y);
}

bool changedNear(const road::Screenshot& empty, const road::Screenshot& now, double x, double y, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (changed(empty, now, static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy)) {
                return true;
            }
        }
    }
    return false;
}

// Whether there is a changed pixel within the radius of the point at the
// fraction t along the segment.
bool changedAt(const road::Screenshot& empty, const road::Screenshot& now, CanvasPoint a, CanvasPoint b, double t, int radius)
{
    return changedNear(empty, now, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, radius);
}

// Of the points at tenths along the segment from the first tenth given (the
// end left out), how many have a changed pixel within the radius.
int changedAlong(const road::Screenshot& empty, const road::Screenshot& now, CanvasPoint a, CanvasPoint b, int radius,
                 int firstTenth = 1)
{
    int count = 0;
    for (int i = firstTenth; i <= 9; ++i) {
        count += changedAt(empty, now, a, b, i / 10.0, radius) ? 1 : 0;
    }
    return count;
}

struct Changes {
    int count = 0;
    int away = 0; // further than the distance from the segment
    int left = 1 << 30;
    int right = -1;
};

Changes changesInCanvas(const road::Screenshot& empty, const road::Screenshot& now, const ViewRoadCanvas& canvas, CanvasPoint a,
                        CanvasPoint b, double distance)
{
    Changes result;
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (!changed(empty, now, x, y)) {
                continue;
            }
            ++result.count;
            result.left = std::min(result.left, x);
            result.right = std::max(result.right, x);
            const double t = std::clamp(((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
            if (std::hypot(a.x + vx * t - x, a.y + vy * t - y) > distance) {
                ++result.away;
            }
        }
    }
    return result;
}

} // namespace

TEST(ViewRoad, DragDrawsUnderThePointerWithABandAndTheWheelAndFillWindowKeepTheLineInView)
{
    road::RoadSession session("road-view");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    // File > New Plan, then CAD > Text > Text Line with Arrow.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    session.chooseMenu({"alt+c", "t", "a"});

    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    ViewRoadCanvas canvas;
    canvas.right = empty->width - 20;
    canvas.bottom = empty->height - 60;
    const CanvasPoint a{empty->width / 2 - 100, empty->height / 2};
    const CanvasPoint c{empty->width / 2 - 90, empty->height / 2 + 160};
    // The drag ends about 24 degrees off level, clear of the angle guides
    // through its start; the pointer's cross hair through b passes between
    // the tenths along a to c that are looked at.
    const CanvasPoint b{empty->width / 2 + 100, empty->height / 2 + 88};

    // Press, move over c to b, look while the button is held.
    session.press(a.x, a.y);
    session.moveHeld(a.x, a.y, c.x, c.y);
    session.moveHeld(c.x, c.y, b.x, b.y);
    session.settle(800ms);
    const auto during = session.screenshot();
    ASSERT_TRUE(during.has_value());
    EXPECT_TRUE(during->savePng(session.folder() / "during.png"));
    session.release();
    session.settle();
    // The pointer has left the window: a busy program may still show the
    // cross-hair where the drag ended for a moment.
    const auto drawn = session.screenshotWhen([&](const road::Screenshot& s) {
        return changesInCanvas(*empty, s, canvas, a, b, 20.0).away == 0;
    });
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(session.folder() / "drawn.png"));

    EXPECT_EQ(changedAlong(*empty, *during, a, b, 3), 9) << "no rubber band along the drag";
    EXPECT_EQ(changedAlong(*empty, *during, a, c, 1, 3), 0) << "the band of an earlier pointer position is left";
    EXPECT_EQ(changedAlong(*empty, *drawn, a, b, 3), 9) << "the line does not lie along the drag";
    EXPECT_EQ(changedAlong(*empty, *drawn, a, c, 1, 3), 0) << "a band is left after the release";
    const Changes afterDrag = changesInCanvas(*empty, *drawn, canvas, a, b, 20.0);
    EXPECT_GT(afterDrag.count, 100);
    EXPECT_EQ(afterDrag.away, 0) << "pixels drawn away from the drag";

    // Three notches towards the user about the middle of the line: the line
    // still passes under the pointer and its ends come closer to it.
    const CanvasPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    session.wheel(middle.x, middle.y, false, 3);
    session.moveOffWindow();
    session.settle();
    const auto zoomed = session.screenshot();
    ASSERT_TRUE(zoomed.has_value());
    EXPECT_TRUE(zoomed->savePng(session.folder() / "zoomed.png"));
    for (const double t : {0.3, 0.45, 0.55, 0.7}) {
        EXPECT_TRUE(changedAt(*empty, *zoomed, a, b, t, 3)) << "the line left the pointer at " << t;
    }
    for (const double t : {0.02, 0.98}) {
        EXPECT_FALSE(changedAt(*empty, *zoomed, a, b, t, 2)) << "the view did not zoom about the pointer at " << t;
    }

    // Far into a corner away from the line, until it is out of sight.
    session.wheel(canvas.left + 40, canvas.top + 40, true, 25);
    session.moveOffWindow();
    session.settle();
    const auto away = session.screenshot();
    ASSERT_TRUE(away.has_value());
    EXPECT_TRUE(away->savePng(session.folder() / "away.png"));
    EXPECT_EQ(changesInCanvas(*empty, *away, canvas, a, b, 1e9).count, 0) << "the line is still in view";

    // Window > Fill Window.
    session.chooseMenu({"alt+w", "f"});
    const auto filled = session.screenshot();
    ASSERT_TRUE(filled.has_value());
    EXPECT_TRUE(filled->savePng(session.folder() / "filled.png"));
    const Changes back = changesInCanvas(*empty, *filled, canvas, a, b, 1e9);
    EXPECT_GT(back.count, 100) << "Fill Window did not bring the line back";
    EXPECT_GT(back.right - back.left, (canvas.right - canvas.left) / 2) << "the line does not fill the window";
}
