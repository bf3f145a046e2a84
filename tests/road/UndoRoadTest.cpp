// A line drawn with the mouse in a new plan, taken back with Edit > Undo: the
// screen shows the line after the drag and no longer after the undo.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "road/RoadPixels.h"
#include "road/RoadSession.h"

using namespace std::chrono_literals;

using road::differingPixels;

TEST(UndoRoad, ALineDrawnInANewPlanIsGoneAfterEditUndo)
{
    road::RoadSession session("road-undo");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});

    // File > New Plan.
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"n"});
    session.settle();
    // CAD > Text > Text Line with Arrow.
    session.keys({"alt+c"});
    session.settle(1000ms);
    session.keys({"t"});
    session.settle(1000ms);
    session.keys({"a"});
    session.settle();

    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    // A drag across the middle of the screen, inside the plan window.
    const int fromX = before->width / 2 - 100;
    const int fromY = before->height / 2;
    const int toX = before->width / 2 + 100;
    const int toY = before->height / 2 + 60;
    session.drag(fromX, fromY, toX, toY);
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(session.folder() / "drawn.png"));
    // The plan window's canvas, below the menus and tabs and above the
    // status bar.
    const int left = 10;
    const int right = before->width - 10;
    const int top = 100;
    const int bottom = before->height - 60;
    ASSERT_GT(differingPixels(*before, *drawn, left, top, right, bottom), 50) << "the drag drew no line";

    // Edit > Undo.
    session.keys({"alt+e"});
    session.settle(1000ms);
    session.keys({"u"});
    session.settle();
    const auto undone = session.screenshot();
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(session.folder() / "undone.png"));
    EXPECT_EQ(differingPixels(*before, *undone, left, top, right, bottom), 0) << "the line is still shown";
}
