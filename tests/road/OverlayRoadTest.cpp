// The edit overlay as a person sees it in the running program: with Show
// Crosshairs on (as it starts) a cross-hair spans the plan window under the
// pointer, follows it and goes when the pointer leaves the window; the
// rubber band of a drag shows through the overlay; and whatever part of the
// window is painted again while the button is held (here: uncovered after a
// window of our own lay over it), the screen stays exactly as it was, as it
// does after the release.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The plan window's canvas of a full-screen frame.
road::Box canvasOfInOverlayRoad(const road::Screenshot& shot)
{
    return road::Box{10, 100, shot.width - 10, shot.height - 60};
}

int differing(const road::Screenshot& a, const road::Screenshot& b, const road::Box& box)
{
    return road::differingPixels(a, b, box.left, box.top, box.right, box.bottom);
}

// The pixels of the canvas row (or column) that differ from the empty plan,
// the ones within the gap of the centre left out.
int changedInRow(const road::Screenshot& empty, const road::Screenshot& shot, const road::Box& canvas, int y)
{
    int count = 0;
    for (int x = canvas.left; x <= canvas.right; ++x) {
        count += empty.at(x, y) != shot.at(x, y) ? 1 : 0;
    }
    return count;
}

int changedInColumn(const road::Screenshot& empty, const road::Screenshot& shot, const road::Box& canvas, int x)
{
    int count = 0;
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        count += empty.at(x, y) != shot.at(x, y) ? 1 : 0;
    }
    return count;
}

// The pixels of the canvas that differ from the empty plan farther than the
// reach from the segment.
int changedAwayFrom(const road::Screenshot& empty, const road::Screenshot& shot, const road::Box& canvas,
                    const road::Segment& segment, double reach)
{
    const double vx = segment.to.x - segment.from.x;
    const double vy = segment.to.y - segment.from.y;
    int count = 0;
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (empty.at(x, y) == shot.at(x, y)) {
                continue;
            }
            double t = ((x - segment.from.x) * vx + (y - segment.from.y) * vy) / (vx * vx + vy * vy);
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const double dx = segment.from.x + vx * t - x;
            const double dy = segment.from.y + vy * t - y;
            count += dx * dx + dy * dy > reach * reach ? 1 : 0;
        }
    }
    return count;
}

// The canvas in four boxes around a square of 21 pixels about the point.
std::vector<road::Box> aroundThePointer(const road::Box& canvas, int x, int y)
{
    constexpr int kHole = 10;
    return {road::Box{canvas.left, canvas.top, canvas.right, y - kHole - 1},
            road::Box{canvas.left, y + kHole + 1, canvas.right, canvas.bottom},
            road::Box{canvas.left, y - kHole, x - kHole - 1, y + kHole},
            road::Box{x + kHole + 1, y - kHole, canvas.right, y + kHole}};
}

} // namespace

TEST(OverlayRoad, TheCrossHairFollowsThePointerAndPaintsDuringADragLeaveTheScreenAsItWas)
{
    road::RoadSession session("road-overlay");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    // File > New Plan, then CAD > Text > Text Line with Arrow.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    session.chooseMenu({"alt+c", "t", "a"});
    const auto first = session.screenshot();
    ASSERT_TRUE(first.has_value());
    const road::Box canvas = canvasOfInOverlayRoad(*first);
    const int width = canvas.right - canvas.left + 1;
    const int height = canvas.bottom - canvas.top + 1;
    // Where the pointer leaves the plan window: the status bar.
    const int outX = first->width / 2;
    const int outY = first->height - 15;
    session.moveMouse(outX, outY);
    session.settle();
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->savePng(road::artifactFolder() / "overlay-empty.png"));

    // The cross-hair: a row and a column through the pointer across the
    // whole window, in one colour.
    const int x1 = canvas.left + width / 3;
    const int y1 = canvas.top + height / 3;
    session.moveMouse(x1, y1);
    const auto crossed = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedInRow(*empty, s, canvas, y1) > width * 9 / 10; }, 5s);
    ASSERT_TRUE(crossed.has_value());
    EXPECT_TRUE(crossed->savePng(road::artifactFolder() / "overlay-crosshair.png"));
    EXPECT_GT(changedInRow(*empty, *crossed, canvas, y1), width * 9 / 10) << "no cross-hair row under the pointer";
    EXPECT_GT(changedInColumn(*empty, *crossed, canvas, x1), height * 9 / 10)
        << "no cross-hair column under the pointer";
    const uint32_t arm = crossed->at(canvas.left + 20, y1);
    EXPECT_EQ(crossed->at(canvas.right - 20, y1), arm);
    EXPECT_EQ(crossed->at(x1, canvas.bottom - 20), arm);
    // Nothing else changed: only the row and the column.
    EXPECT_EQ(differing(*empty, *crossed, canvas),
              changedInRow(*empty, *crossed, canvas, y1) + changedInColumn(*empty, *crossed, canvas, x1) -
                  (empty->at(x1, y1) != crossed->at(x1, y1) ? 1 : 0));

    // It follows the pointer, leaving nothing where it was.
    const int x2 = canvas.left + width / 2;
    const int y2 = canvas.top + height / 2;
    session.moveMouse(x2, y2);
    const auto moved = session.screenshotWhen(
        [&](const road::Screenshot& s) {
            return changedInRow(*empty, s, canvas, y2) > width * 9 / 10 && changedInRow(*empty, s, canvas, y1) <= 1;
        },
        5s);
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->savePng(road::artifactFolder() / "overlay-moved.png"));
    EXPECT_GT(changedInRow(*empty, *moved, canvas, y2), width * 9 / 10) << "the cross-hair did not follow";
    EXPECT_LE(changedInRow(*empty, *moved, canvas, y1), 1) << "the cross-hair's old row is left";
    EXPECT_LE(changedInColumn(*empty, *moved, canvas, x1), 1) << "the cross-hair's old column is left";

    // Leaving the window takes it away.
    session.moveMouse(outX, outY);
    const auto left = session.screenshotWhen(
        [&](const road::Screenshot& s) { return differing(*empty, s, canvas) == 0; }, 5s);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(differing(*empty, *left, canvas), 0) << "the cross-hair stays after the pointer left the window";

    // A drag: the band runs from the press to the pointer.
    const int ax = canvas.left + width / 4;
    const int ay = canvas.top + height / 4;
    const int bx = canvas.left + width * 3 / 5;
    const int by = canvas.top + height * 3 / 5;
    session.press(ax, ay);
    session.moveHeld(ax, ay, bx, by - 80);
    session.moveHeld(bx, by - 80, bx, by);
    session.settle(800ms);
    const auto held = session.screenshot();
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(held->savePng(road::artifactFolder() / "overlay-held.png"));
    const road::Segment band{{static_cast<double>(ax), static_cast<double>(ay)},
                             {static_cast<double>(bx), static_cast<double>(by)}};
    EXPECT_GT(road::coverage(*held, band, road::feedbackColour(0x606060, kWhite), 1), 0.9) << "no band to the pointer";
    EXPECT_GT(changedInRow(*empty, *held, canvas, by), width * 9 / 10) << "no cross-hair during the drag";

    // A part of the window painted again while the button is held, then all
    // of it: the screen is as it was before.
    const road::Box part{ax - 40, ay - 40, (ax + bx) / 2, (ay + by) / 2};
    ASSERT_TRUE(session.coverFor({part}));
    session.settle(800ms);
    const auto partly = session.screenshot();
    ASSERT_TRUE(partly.has_value());
    EXPECT_TRUE(partly->savePng(road::artifactFolder() / "overlay-partly-repainted.png"));
    EXPECT_EQ(differing(*held, *partly, canvas), 0) << "a paint of part of the window during the drag changed it";
    // All of it but a little square around the pointer: a window under the
    // pointer would take it off the plan window, and the cross-hair with it.
    ASSERT_TRUE(session.coverFor(aroundThePointer(canvas, bx, by)));
    session.settle(800ms);
    const auto whole = session.screenshot();
    ASSERT_TRUE(whole.has_value());
    EXPECT_TRUE(whole->savePng(road::artifactFolder() / "overlay-repainted.png"));
    EXPECT_EQ(differing(*held, *whole, canvas), 0) << "a full paint during the drag changed the screen";

    // More moves after the paints, then the release away from the window.
    session.moveHeld(bx, by, bx + 60, by + 30);
    session.release();
    session.moveMouse(outX, outY);
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(road::artifactFolder() / "overlay-drawn.png"));
    const road::Segment line{{static_cast<double>(ax), static_cast<double>(ay)},
                             {static_cast<double>(bx + 60), static_cast<double>(by + 30)}};
    EXPECT_GT(road::coverage(*drawn, line, 0x000000), 0.95) << "no line where the drag ended";
    EXPECT_EQ(changedAwayFrom(*empty, *drawn, canvas, line, 12), 0)
        << "the band or the cross-hair is left after the release";
    ASSERT_TRUE(session.coverFor({canvas}));
    session.settle(800ms);
    const auto full = session.screenshot();
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(differing(*drawn, *full, canvas), 0) << "the screen after the drag is not the window's full paint";
}
