// A line drawn with the mouse in a new plan, taken back with Edit > Undo: the
// screen shows the line after the drag and no longer after the undo.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;

using road::differingPixels;

TEST(UndoRoad, ALineDrawnInANewPlanIsGoneAfterEditUndo)
{
    road::RoadSession session("road-undo");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    // File > New Plan, then CAD > Text > Text Line with Arrow.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    session.chooseMenu({"alt+c", "t", "a"});

    // A drag across the middle of the screen, inside the plan window.
    const auto line = session.dragAcrossMiddle();
    ASSERT_TRUE(line.has_value());
    const road::Screenshot* before = &line->before;
    const road::Screenshot* drawn = &line->drawn;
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
