// What the real program writes to its terminal as a person starts it and
// opens a plan: the toolkit warns of no negative sizes, neither while the
// frame is first shown nor while File > New Plan adds the first plan window
// to the frame's tabs, and the plan window is still painted at once; a
// second New Plan, which replaces the untouched first window, warns of
// nothing either.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ToolkitWarnings.h"

using namespace std::chrono_literals;

using road::toolkitWarnings;

TEST(ToolkitWarningsRoad, NoneAtStartNorWhenFileNewPlanOpensThePlanWindow)
{
    road::RoadSession session("road-toolkit-warnings");
    ASSERT_TRUE(session.ready()) << session.failure();
    const std::optional<std::string> frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    const std::vector<std::string> atStart = toolkitWarnings(session);
    EXPECT_TRUE(atStart.empty()) << atStart.size() << " at start:" << road::joinedLines(atStart);
    const std::optional<road::Screenshot> before = session.screenshot();
    ASSERT_TRUE(before.has_value());

    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s))
        << session.windowName(*frame);
    session.settle();
    const std::optional<road::Screenshot> opened = session.screenshot();
    ASSERT_TRUE(opened.has_value());
    // The paints that waited for the tab's layout were made: the plan window
    // shows where the empty frame was.
    EXPECT_GT(road::differingPixels(*before, *opened, road::planCanvas(*opened)), 1000);
    const std::vector<std::string> afterNewPlan = toolkitWarnings(session);
    EXPECT_TRUE(afterNewPlan.empty()) << afterNewPlan.size() << " by File > New Plan:" << road::joinedLines(afterNewPlan);

    // A second File > New Plan replaces the untouched first window: closing
    // it neither moves a window the toolkit does not have nor paints the tabs
    // before the new window's tab is laid out, and the new window's scroll
    // bars have their room from its first layout.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 2: Floor Plan]", 10s))
        << session.windowName(*frame);
    session.settle();
    const std::vector<std::string> byReplacing = toolkitWarnings(session);
    EXPECT_TRUE(byReplacing.empty()) << byReplacing.size() << " by the second File > New Plan:" << road::joinedLines(byReplacing);
    EXPECT_TRUE(session.programRunning());
}
