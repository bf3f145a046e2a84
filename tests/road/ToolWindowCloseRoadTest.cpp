// A person closes the Delete Objects tool window with the window manager's
// close (Alt+F4, the title bar's close box): the window stays up once it has
// taken the activation from the frame, it goes at its close, the program goes
// on running, and Edit > Delete Objects opens the window again.
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadSession.h"

using namespace std::chrono_literals;

TEST(ToolWindowCloseRoad, TheDeleteObjectsWindowClosedByTheWindowManagerGoesAndTheProgramGoesOn)
{
    road::RoadSession session("road-tool-window-close");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const std::optional<std::string> frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        session.chooseMenu({"alt+e", "o"});
        const std::optional<std::string> tool = session.waitForWindow("^Delete Objects$", 10s);
        if (!tool.has_value()) {
            std::string names;
            for (const std::string& name : session.visibleWindowNames()) {
                names += " '" + name + "'";
            }
            FAIL() << "Edit > Delete Objects showed no window; running " << session.programRunning() << "; shown:" << names;
        }
        session.xdotool({"windowactivate", "--sync", *tool});
        session.settle(1000ms);
        ASSERT_FALSE(session.windowName(*tool).empty()) << "the Delete Objects window went as it took the activation";
        session.keys({"alt+F4"});
        session.settle();
        ASSERT_TRUE(session.programRunning()) << "the program ended when its Delete Objects window was closed";
        const auto start = std::chrono::steady_clock::now();
        while (!session.windowName(*tool).empty() && std::chrono::steady_clock::now() - start < 5s) {
            session.settle(200ms);
        }
        EXPECT_EQ(session.windowName(*tool), "") << "the Delete Objects window stayed after its close";
    }
    EXPECT_TRUE(session.programRunning());
    EXPECT_EQ(session.windowName(*frame), "Olvaro 9.0 - [Untitled 1: Floor Plan]");
}
