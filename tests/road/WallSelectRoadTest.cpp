// A wall in a plan opened in the real program is selected by a click on it
// in Edit > Select Objects: it is shown selected, a click away from it
// selects nothing, and a click on empty space or Escape ends the selection.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;

TEST(WallSelectRoad, AClickOnAWallSelectsIt)
{
    road::RoadSession session("road-wall-select");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string frame;
    std::string failure;
    const auto unselected = road::openLoneWallInSelectObjects(session, frame, failure);
    ASSERT_TRUE(unselected.has_value()) << failure;
    EXPECT_TRUE(unselected->savePng(road::artifactFolder() / "wall-select-unselected.png"));

    // The wall as drawn: the box of what is not background in the canvas.
    const road::Box drawn = road::drawnBox(*unselected);
    road::Box canvas = road::planCanvas(*unselected);
    canvas.right -= 30;
    canvas.bottom -= 20;
    ASSERT_FALSE(drawn.empty()) << "the plan shows no wall";
    ASSERT_GT(drawn.right - drawn.left, 100);
    ASSERT_GT(drawn.bottom - drawn.top, 4) << "the wall shows no thickness";
    const int midX = (drawn.left + drawn.right) / 2;
    const int midY = (drawn.top + drawn.bottom) / 2;

    // A click well away from the wall selects nothing.
    session.click(midX, std::min(canvas.bottom - 10, drawn.bottom + 80));
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto away = session.screenshot();
    ASSERT_TRUE(away.has_value());
    EXPECT_EQ(road::differingPixels(*unselected, *away, canvas), 0) << "a click away from the wall selected something";

    // A click inside the wall selects it: it is drawn selected.
    session.waitPastDoubleClick();
    session.click(midX, midY);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "wall-select-selected.png"));
    const road::Box nearWall{drawn.left - 12, drawn.top - 12, drawn.right + 12, drawn.bottom + 12};
    EXPECT_GT(road::differingPixels(*unselected, *selected, nearWall), 20) << "the clicked wall is not shown selected";

    // A click on empty space ends the selection: the plan looks as before.
    session.waitPastDoubleClick();
    session.click(midX, std::min(canvas.bottom - 10, drawn.bottom + 80));
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "wall-select-after.png"));
    EXPECT_EQ(road::differingPixels(*unselected, *after, canvas), 0) << "the wall stayed selected";

    // Selected again, Escape ends the selection.
    session.waitPastDoubleClick();
    session.click(midX, midY);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto again = session.screenshot();
    ASSERT_TRUE(again.has_value());
    EXPECT_GT(road::differingPixels(*unselected, *again, nearWall), 20) << "the wall is not shown selected again";
    session.keys({"Escape"});
    session.settle();
    const auto escaped = session.screenshot();
    ASSERT_TRUE(escaped.has_value());
    EXPECT_TRUE(escaped->savePng(road::artifactFolder() / "wall-select-escaped.png"));
    EXPECT_EQ(road::differingPixels(*unselected, *escaped, canvas), 0) << "Escape left the wall selected";
}
