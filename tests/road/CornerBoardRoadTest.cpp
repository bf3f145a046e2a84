// A user draws four walls, puts corner boards on the outside of one corner
// with Build > Trim > Corner Boards and lists the plan's materials: the
// boards' outline shows at the corner, the list holds the walls' row named by
// their height and the boards' row, and the saved plan holds the corner
// naming two of the walls.
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "document/plan.h"
#include "road/ExportedList.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCornerBoardPrompt = "Click on outside of wall at corner to place a corner board.";

} // namespace

TEST(CornerBoardRoad, BoardsClickedOutsideACornerShowListAndAreSavedWithTheirWalls)
{
    road::RoadSession session("road-cornerboard");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // Four walls round a rectangle.
    session.chooseMenu({"alt+b", "w", "w"});
    session.settle();
    const int corners[4][2] = {{cx - 200, cy - 120}, {cx + 200, cy - 120}, {cx + 200, cy + 120}, {cx - 200, cy + 120}};
    for (int i = 0; i < 4; ++i) {
        session.drag(corners[i][0], corners[i][1], corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
        session.settle();
    }

    // Build > Trim > Corner Boards; the status bar tells what to do.
    // "Image" shares the letter I with "Trim": the letter highlights Trim,
    // the right arrow enters its submenu.
    session.chooseMenu({"alt+b", "i", "Right", "b"});
    session.settle();
    session.moveMouse(cx, cy - 300);
    const road::Rect statusBar{0, empty->height - 60, empty->width, empty->height};
    const auto prompted = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::findText(s, kCornerBoardPrompt, statusBar).has_value(); });
    ASSERT_TRUE(prompted.has_value());
    EXPECT_TRUE(prompted->savePng(road::artifactFolder() / "corner-prompt.png"));
    ASSERT_TRUE(road::findText(*prompted, kCornerBoardPrompt, statusBar).has_value())
        << "the status bar does not show the corner board tool's prompt";

    // A click just outside the top left corner.
    const int clickX = corners[0][0] - 4;
    const int clickY = corners[0][1] - 4;
    // Both pictures with the pointer (and its cross hair) in the middle.
    session.moveMouse(cx, cy);
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "corner-before.png"));
    session.click(clickX, clickY);
    session.settle();
    session.moveMouse(cx, cy);
    session.settle();
    const auto boarded = session.screenshot();
    ASSERT_TRUE(boarded.has_value());
    EXPECT_TRUE(boarded->savePng(road::artifactFolder() / "corner-boarded.png"));
    EXPECT_GT(road::differingPixels(*before, *boarded, corners[0][0] - 20, corners[0][1] - 20, corners[0][0] + 20, corners[0][1] + 20), 4)
        << "no board outline shows at the corner";
    EXPECT_EQ(road::differingPixels(*before, *boarded, corners[2][0] - 20, corners[2][1] - 20, corners[2][0] + 20, corners[2][1] + 20), 0)
        << "something changed at the opposite corner";
    session.keys({"Escape"});
    session.settle();

    // Tools > Materials List > Calculate From All Floors, exported.
    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(*frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    const fs::path exported = session.folder() / "corner.TXT";
    ASSERT_TRUE(road::exportMaterialsList(session, exported)) << "the list was not exported";
    session.settle();
    const std::string text = testing_support::readFile(exported);
    bool wallRow = false;
    bool boardRow = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = road::tabFields(line);
        if (fields.size() > 4 && fields[2].ends_with(" high Wall")) {
            wallRow = true;
        }
        if (fields.size() > 4 && fields[3].find("Corner Board") != std::string::npos) {
            boardRow = true;
            EXPECT_GT(std::stod(fields[4]), 0.0) << line;
        }
    }
    EXPECT_TRUE(wallRow) << text;
    EXPECT_TRUE(boardRow) << text;
    road::menu(session, "f", "c");
    session.settle();

    // Saved and read back: one corner naming two of the walls.
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "corner.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    size_t cornerCount = 0;
    size_t wallsNamed = 0;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        auto corners = floor.getWallCorners().objects();
        while (wallCorner* corner = corners.next()) {
            ++cornerCount;
            Wall* first = corner->getWall(0);
            Wall* second = corner->getWall(1);
            if (first != nullptr && second != nullptr && first != second &&
                floor.getWalls().indexOf(first) >= 0 && floor.getWalls().indexOf(second) >= 0) {
                wallsNamed = 2;
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(cornerCount, 1u);
    EXPECT_EQ(wallsNamed, 2u) << "the saved corner does not name two of the plan's walls";
    session.stopProgram();
}
