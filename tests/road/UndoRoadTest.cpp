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
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    // File > New Plan, then CAD > Text > Text Line with Arrow.
    session.chooseMenu({"alt+f", "n"});
    session.chooseMenu({"alt+c", "t", "a"});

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
    const road::Box canvas = road::planCanvas(*before);
    ASSERT_GT(differingPixels(*before, *drawn, canvas), 50) << "the drag drew no line";

    // Edit > Undo.
    session.keys({"alt+e"});
    session.settle(1000ms);
    session.keys({"u"});
    session.settle();
    const auto undone = session.screenshot();
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(session.folder() / "undone.png"));
    EXPECT_EQ(differingPixels(*before, *undone, canvas), 0) << "the line is still shown";
}
