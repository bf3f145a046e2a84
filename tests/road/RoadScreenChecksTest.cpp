// The road tests' reading of a plan window's screen, on pictures made here:
// the pointer's cross-hair told apart from what a plan draws.
#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadSession.h"

namespace {

// Every case starts from this blank picture: 1280 by 1024, the size of the screen RoadSession
// gives its X server, with white as 0xFFFFFF, the value isDrawn counts as not drawn.
road::Screenshot whiteScreen()
{
    road::Screenshot shot;
    shot.width = 1280;
    shot.height = 1024;
    shot.pixels.assign(static_cast<size_t>(shot.width) * shot.height, 0xFFFFFF);
    return shot;
}

// Both ends are included and nothing is clipped, so callers must keep y and the columns on the
// screen: the last column is width - 1, and one more would land on the next row.
void drawRow(road::Screenshot& shot, int y, int from, int to)
{
    for (int x = from; x <= to; ++x) {
        shot.pixels[static_cast<size_t>(y) * shot.width + x] = 0x000000;
    }
}

void drawColumn(road::Screenshot& shot, int x, int from, int to)
{
    for (int y = from; y <= to; ++y) {
        shot.pixels[static_cast<size_t>(y) * shot.width + x] = 0x000000;
    }
}

} // namespace

TEST(RoadScreenChecks, TheCrosshairIsAThinRowAndColumnAcrossTheCanvasAndNoPlanDrawingIsTakenForIt)
{
    // planCanvas uses only the picture's size, so one blank screen serves all cases: left 10, top
    // 100, right 1270, bottom 964.
    const road::Box canvas = road::planCanvas(whiteScreen());
    struct Case {
        const char* what;
        bool crosshair;
        // A plain function pointer, so the lambdas below can capture nothing and get the picture
        // and canvas as arguments.
        void (*draw)(road::Screenshot&, const road::Box&);
    };
    const Case cases[] = {
        {"an empty plan", false, [](road::Screenshot&, const road::Box&) {}},
        {"the cross-hair across the canvas", true,
         [](road::Screenshot& s, const road::Box&) {
             drawRow(s, 260, 0, s.width - 1);
             // Runs past the canvas at both ends, 82 to 985 against 100 to 964.
             drawColumn(s, 115, 82, 985);
         }},
        {"a box filled by Fill Window", false,
         [](road::Screenshot& s, const road::Box& c) {
             // With the canvas at 100 to 964 this draws rows 140 and 540; the next, 940, is past
             // 924.
             for (int y = c.top + 40; y <= c.bottom - 40; y += 400) {
                 drawRow(s, y, c.left + 60, c.right - 60);
             }
             drawColumn(s, c.left + 60, c.top + 40, c.bottom - 40);
             drawColumn(s, c.right - 60, c.top + 40, c.bottom - 40);
         }},
        {"a row alone", false, [](road::Screenshot& s, const road::Box&) { drawRow(s, 500, 0, s.width - 1); }},
        {"a column alone", false, [](road::Screenshot& s, const road::Box&) { drawColumn(s, 600, 0, s.height - 1); }},
        {"a wide band and one line across it", false,
         [](road::Screenshot& s, const road::Box& c) {
             // Forty rows thick, 400 to 439, unlike the single row of the cross-hair.
             for (int y = 400; y < 440; ++y) {
                 drawRow(s, y, c.left, c.right);
             }
             drawColumn(s, 600, c.top, c.bottom);
         }},
        {"a canvas filled with colour", false,
         [](road::Screenshot& s, const road::Box& c) {
             for (int y = c.top; y <= c.bottom; ++y) {
                 drawRow(s, y, c.left, c.right);
             }
         }},
    };
    for (const Case& test : cases) {
        // A fresh screen each time, so that no case sees the lines of the one before.
        road::Screenshot shot = whiteScreen();
        test.draw(shot, canvas);
        EXPECT_EQ(road::showsCrosshair(shot), test.crosshair) << test.what;
    }
}
