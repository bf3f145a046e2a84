// Two arrow lines drawn with the mouse in a new plan, then in Select Objects:
// a click shows one line's handles, a drag of its move handle moves it, a
// marquee takes both and shows the box around them, and Edit > Delete
// removes them. Every step is checked on the screen.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;

namespace {

using road::Box;
using road::differingPixels;

// The plan window's canvas, below the menus and tabs and above the status bar.
Box canvasOfInSelectRoad(const road::Screenshot& shot)
{
    return Box{10, 100, shot.width - 10, shot.height - 60};
}

struct Pixel {
    int x, y;
};

// The groups of touching pixels (eight neighbours) in which the shot differs
// from the empty plan, largest first; groups of a few pixels are left out.
std::vector<std::vector<Pixel>> drawnShapes(const road::Screenshot& empty, const road::Screenshot& shot,
                                            const Box& box)
{
    const int w = box.right - box.left + 1;
    const int h = box.bottom - box.top + 1;
    std::vector<char> seen(static_cast<size_t>(w) * h, 0);
    const auto differs = [&](int x, int y) {
        return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom && empty.at(x, y) != shot.at(x, y);
    };
    std::vector<std::vector<Pixel>> shapes;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (seen[static_cast<size_t>(y - box.top) * w + (x - box.left)] || !differs(x, y)) {
                continue;
            }
            std::vector<Pixel> shape;
            std::deque<Pixel> open{{x, y}};
            seen[static_cast<size_t>(y - box.top) * w + (x - box.left)] = 1;
            while (!open.empty()) {
                const Pixel p = open.front();
                open.pop_front();
                shape.push_back(p);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x + dx;
                        const int ny = p.y + dy;
                        if (!differs(nx, ny)) {
                            continue;
                        }
                        char& mark = seen[static_cast<size_t>(ny - box.top) * w + (nx - box.left)];
                        if (!mark) {
                            mark = 1;
                            open.push_back({nx, ny});
                        }
                    }
                }
            }
            if (shape.size() >= 20) {
                shapes.push_back(std::move(shape));
            }
        }
    }
    std::sort(shapes.begin(), shapes.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return shapes;
}

// A drawn line as the screen shows it: its two far ends along the direction
// it was dragged in, and its centre.
struct ShownLine {
    double startX = 0, startY = 0, endX = 0, endY = 0, centreX = 0, centreY = 0;
};

ShownLine shownLine(const std::vector<Pixel>& shape, double dirX, double dirY)
{
    ShownLine line;
    double lowest = 1e300;
    double highest = -1e300;
    for (const Pixel& p : shape) {
        const double along = p.x * dirX + p.y * dirY;
        if (along < lowest) {
            lowest = along;
            line.startX = p.x;
            line.startY = p.y;
        }
        if (along > highest) {
            highest = along;
            line.endX = p.x;
            line.endY = p.y;
        }
        line.centreX += p.x;
        line.centreY += p.y;
    }
    line.centreX /= static_cast<double>(shape.size());
    line.centreY /= static_cast<double>(shape.size());
    return line;
}

// The pixels of the shape within the radius of a point that lie more than
// two pixels off the line from start to end: an arrowhead's wings.
int pixelsBesideTheLineNear(const std::vector<Pixel>& shape, const ShownLine& line, double x, double y,
                            double radius)
{
    const double dx = line.endX - line.startX;
    const double dy = line.endY - line.startY;
    const double length = std::hypot(dx, dy);
    int count = 0;
    for (const Pixel& p : shape) {
        if (std::hypot(p.x - x, p.y - y) > radius) {
            continue;
        }
        const double side = std::abs((p.x - line.startX) * dy - (p.y - line.startY) * dx) / length;
        if (side > 2.0) {
            ++count;
        }
    }
    return count;
}

// The shape whose centre lies nearest the point.
const std::vector<Pixel>* shapeNear(const std::vector<std::vector<Pixel>>& shapes, double x, double y)
{
    const std::vector<Pixel>* best = nullptr;
    double bestDistance = 1e300;
    for (const auto& shape : shapes) {
        const ShownLine line = shownLine(shape, 1.0, 0.0);
        const double d = std::hypot(line.centreX - x, line.centreY - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = &shape;
        }
    }
    return best;
}

} // namespace

TEST(SelectRoad, TwoArrowLinesAreSelectedMovedMarqueedAndDeleted)
{
    road::RoadSession session("road-select");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});

    // File > New Plan, then CAD > Text > Text Line with Arrow.
    // Each key waits for the screen to answer it, so that on a busy machine
    // no key reaches the program before the menu it belongs to is open.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    session.chooseMenu({"alt+c", "t", "a"});

    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    const Box canvas = canvasOfInSelectRoad(*empty);
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // Line A runs to the right, line B down and to the right, well apart.
    const int ax0 = cx - 160, ay0 = cy - 120, ax1 = cx + 20, ay1 = cy - 120;
    const int bx0 = cx - 160, by0 = cy + 40, bx1 = cx + 20, by1 = cy + 100;
    session.drag(ax0, ay0, ax1, ay1);
    session.settle();
    session.drag(bx0, by0, bx1, by1);
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(session.folder() / "drawn.png"));
    const auto shapes = drawnShapes(*empty, *drawn, canvas);
    ASSERT_EQ(shapes.size(), 2u) << "two lines and nothing else (no rubber band left)";

    // Each line shows an arrowhead at the end it was dragged to, none at the
    // end it started from. The screen may show the plan at another scale than
    // the drag, so the lines are found where they are drawn.
    const std::vector<Pixel>* shapeA = shapeNear(shapes, cx, cy - 300);
    const std::vector<Pixel>* shapeB = shapeNear(shapes, cx, cy + 300);
    ASSERT_NE(shapeA, shapeB);
    const double bLength = std::hypot(bx1 - bx0, by1 - by0);
    const ShownLine lineA = shownLine(*shapeA, 1.0, 0.0);
    const ShownLine lineB = shownLine(*shapeB, (bx1 - bx0) / bLength, (by1 - by0) / bLength);
    for (const auto& [shape, line] : {std::pair{shapeA, lineA}, std::pair{shapeB, lineB}}) {
        EXPECT_GE(pixelsBesideTheLineNear(*shape, line, line.endX, line.endY, 14.0), 6) << "no arrowhead at the end";
        EXPECT_LE(pixelsBesideTheLineNear(*shape, line, line.startX, line.startY, 8.0), 1) << "a head at the start";
    }

    // Select Objects; a click on line A shows its handles.
    // "&Select Objects" shares its letter with "&Snap Settings": the letter
    // picks the first of them and Return chooses it.
    session.keys({"alt+e"});
    session.settle(1000ms);
    session.keys({"s"});
    session.settle(1000ms);
    session.keys({"Return"});
    session.settle();
    const auto unselected = session.screenshot();
    ASSERT_TRUE(unselected.has_value());
    EXPECT_TRUE(unselected->savePng(session.folder() / "unselected.png"));
    EXPECT_EQ(differingPixels(*drawn, *unselected, canvas), 0) << "choosing the mode changed the plan";
    const int amx = (ax0 + ax1) / 2;
    const int amy = (ay0 + ay1) / 2;
    session.click(amx, amy);
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(session.folder() / "selected.png"));
    // Handles show at the line's two ends and at its middle, where it was
    // clicked, and nothing changes away from the line.
    for (const auto& [px, py] : {std::pair{lineA.startX, lineA.startY}, std::pair{double(amx), double(amy)},
                                 std::pair{lineA.endX, lineA.endY}}) {
        const int hx = static_cast<int>(px);
        const int hy = static_cast<int>(py);
        EXPECT_GT(differingPixels(*drawn, *selected, Box{hx - 8, hy - 8, hx + 8, hy + 8}), 6)
            << "no handle near " << hx << "," << hy;
    }
    EXPECT_EQ(differingPixels(*drawn, *selected, Box{canvas.left, ay0 + 30, canvas.right - 30, canvas.bottom - 30}), 0)
        << "the click changed something away from the clicked line";

    // A drag of its move handle (at its middle) moves line A; the press comes
    // later than a double click would.
    session.waitPastDoubleClick();
    const int moveX = 40;
    const int moveY = 60;
    session.drag(amx, amy, amx + moveX, amy + moveY);
    session.settle();
    // A click on empty space ends the selection; the plan shows both lines as
    // they lie now.
    session.waitPastDoubleClick();
    session.click(canvas.left + 30, canvas.bottom - 30);
    session.settle();
    const auto moved = session.screenshot();
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->savePng(session.folder() / "moved.png"));
    const auto movedShapes = drawnShapes(*empty, *moved, canvas);
    ASSERT_EQ(movedShapes.size(), 2u);
    const auto samePixels = [](std::vector<Pixel> a, std::vector<Pixel> b) {
        const auto order = [](const Pixel& p, const Pixel& q) { return p.y != q.y ? p.y < q.y : p.x < q.x; };
        std::sort(a.begin(), a.end(), order);
        std::sort(b.begin(), b.end(), order);
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const Pixel& p, const Pixel& q) { return p.x == q.x && p.y == q.y; });
    };
    // Line B is shown pixel for pixel as before; line A went the way of the
    // drag, whole.
    const bool firstIsB = samePixels(movedShapes[0], *shapeB);
    ASSERT_TRUE(firstIsB || samePixels(movedShapes[1], *shapeB)) << "line B changed";
    const std::vector<Pixel>& movedA = movedShapes[firstIsB ? 1 : 0];
    EXPECT_NEAR(static_cast<double>(movedA.size()), static_cast<double>(shapeA->size()), 0.1 * shapeA->size());
    const ShownLine nowA = shownLine(movedA, 1.0, 0.0);
    const double shift = ((nowA.centreX - lineA.centreX) * moveX + (nowA.centreY - lineA.centreY) * moveY) /
                         std::hypot(moveX, moveY);
    EXPECT_GT(shift, 20.0) << "line A did not move the way of the drag";
    EXPECT_EQ(moved->at(static_cast<int>(lineA.centreX), static_cast<int>(lineA.centreY)),
              empty->at(static_cast<int>(lineA.centreX), static_cast<int>(lineA.centreY)))
        << "line A is still shown at its old place";

    // A marquee from empty space around both lines (as the pointer drew and
    // moved them) selects both; Edit > Delete removes them.
    const int left = std::min(ax0, bx0) - 40;
    const int top = ay0 - 40;
    const int right = std::max(ax1, bx1) + moveX + 40;
    const int bottom = std::max(by1, ay1 + moveY) + 40;
    session.drag(left, top, right, bottom, 12);
    session.settle();
    const auto marqueed = session.screenshot();
    ASSERT_TRUE(marqueed.has_value());
    EXPECT_TRUE(marqueed->savePng(session.folder() / "marqueed.png"));
    EXPECT_GT(differingPixels(*moved, *marqueed, canvas), 0) << "the marquee changed nothing shown";
    // The box around both lines shows: its left and right sides and its
    // bottom, where no line runs (line A lies along its top). It lies a
    // little outside the lines' ends, as their bounds do (arrowheads and
    // all).
    {
        const int l = static_cast<int>(std::min({nowA.startX, nowA.endX, lineB.startX, lineB.endX}));
        const int r = static_cast<int>(std::max({nowA.startX, nowA.endX, lineB.startX, lineB.endX}));
        const int t = static_cast<int>(std::min({nowA.startY, nowA.endY, lineB.startY, lineB.endY}));
        const int b = static_cast<int>(std::max({nowA.startY, nowA.endY, lineB.startY, lineB.endY}));
        const auto changed = [&](const Box& box) { return differingPixels(*moved, *marqueed, box) > 0; };
        int leftSide = 0, rightSide = 0, bottomSide = 0;
        for (int y = t + 10; y <= b - 10; ++y) {
            leftSide += changed(Box{l - 16, y, l - 2, y}) ? 1 : 0;
            rightSide += changed(Box{r + 2, y, r + 16, y}) ? 1 : 0;
        }
        for (int x = l + 10; x <= r - 10; ++x) {
            bottomSide += changed(Box{x, b + 2, x, b + 16}) ? 1 : 0;
        }
        EXPECT_GE(leftSide, 0.9 * (b - t - 19)) << "the box's left side is not shown";
        EXPECT_GE(rightSide, 0.9 * (b - t - 19)) << "the box's right side is not shown";
        EXPECT_GE(bottomSide, 0.9 * (r - l - 19)) << "the box's bottom is not shown";
    }
    // "&Delete" shares its letter with "&Default Settings...".
    session.keys({"alt+e"});
    session.settle(1000ms);
    session.keys({"d"});
    session.settle(1000ms);
    session.keys({"Return"});
    session.settle();
    const auto deleted = session.screenshot();
    ASSERT_TRUE(deleted.has_value());
    EXPECT_TRUE(deleted->savePng(session.folder() / "deleted.png"));
    EXPECT_EQ(differingPixels(*empty, *deleted, canvas), 0) << "something is still shown";
    EXPECT_TRUE(session.programRunning());
}
