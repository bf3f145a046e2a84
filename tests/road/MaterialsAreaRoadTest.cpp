// Tools > Materials List > Calculate From Area in a new plan, a rectangle
// dragged with the mouse: the materials-list window opens in front and the
// frame names it, and its File > Export Materials List writes the list's
// text file through the file dialog.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "road/RoadSession.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(MaterialsAreaRoad, ARectangleDraggedInANewPlanOpensTheListThatExportsItsText)
{
    road::RoadSession session("road-matarea");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_NE(session.waitForNameHolding(*frame, "Floor Plan", 10s).find("Floor Plan"), std::string::npos);

    // Tools > Materials List > Calculate From Area, and a drag.
    session.chooseMenu({"alt+t", "m", "a"});
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    const int x = before->width / 2 - 150;
    const int y = before->height / 2 - 100;
    session.drag(x, y, x + 300, y + 200);
    const std::string listed = session.waitForNameHolding(*frame, "Material List", 15s);
    EXPECT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(session.folder() / "listed.png"));

    // File > Export Materials List... into the session's folder.
    const fs::path exported = session.folder() / "area.TXT";
    session.chooseMenu({"alt+f", "e"});
    const auto chooser = session.waitForWindow("^Write Materials Export File$", 15s);
    ASSERT_TRUE(chooser.has_value()) << "no export file dialog";
    session.xdotool({"windowactivate", "--sync", *chooser});
    session.settle(1000ms);
    session.keys({"ctrl+a"});
    session.typeText(exported.string());
    session.settle(500ms);
    session.keys({"Return"});
    for (int i = 0; i < 50 && !fs::exists(exported); ++i) {
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(fs::exists(exported)) << "nothing was exported";
    session.settle();
    const std::string text = testing_support::readFile(exported);
    // The header line of a report: the ID title quoted, the other columns
    // bare, tab-separated, ending CR LF; an empty plan lists no rows.
    EXPECT_EQ(text.rfind("\"ID\"\tFloor\tSize\tDescription\tCount\tExtra\tUnit\tPrice\tComment\t\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("\r\n"), text.size() - 2) << text;
    session.stopProgram();
}
