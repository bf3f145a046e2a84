// A plan of four walls joined at their corners, written by the program's own
// writer and opened in the real program with File > Open Plan...: the plan
// window shows each wall's two outlines, and the corners are clean (the two
// outlines of one wall run on into those of the next, with no line across a
// wall at a corner).
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/WallPlans.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool isBackground(uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

} // namespace

TEST(WallOutlineRoad, FourJoinedWallsShowTwoOutlinesWithCleanCorners)
{
    road::RoadSession session("road-walls");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::string path = (folder / "walls.plan").string();
    // Four 12-thick walls round 240 by 160 centre lines, joined at the corners.
    ASSERT_TRUE(road::writeFourJoinedWallsPlan(path, 12.0));

    ASSERT_TRUE(session.startProgram());
    auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});

    ASSERT_TRUE(road::openPlan(session, *frame, path)) << session.windowName(*frame);
    session.settle();
    // Window > Fill Window: the whole plan in view; Window > Zoom Out leaves
    // a margin round it.
    road::menu(session, "w", "f");
    session.settle();
    road::menu(session, "w", "o");
    session.settle();
    const auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->savePng(road::artifactFolder() / "wall-outlines.png"));

    // The drawn box inside the canvas: the outer outline.
    // The canvas without its scroll bars.
    road::Box canvas = road::planCanvas(*shot);
    canvas.right -= 30;
    canvas.bottom -= 20;
    road::Box drawn{canvas.right, canvas.bottom, canvas.left, canvas.top};
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (shot->contains(x, y) && !isBackground(shot->at(x, y))) {
                drawn.left = std::min(drawn.left, x);
                drawn.right = std::max(drawn.right, x);
                drawn.top = std::min(drawn.top, y);
                drawn.bottom = std::max(drawn.bottom, y);
            }
        }
    }
    ASSERT_FALSE(drawn.empty()) << "the plan shows nothing";
    const int width = drawn.right - drawn.left + 1;
    const int height = drawn.bottom - drawn.top + 1;
    // 264 by 184 outside: the plan fills the window in that proportion.
    EXPECT_NEAR(double(width) / double(height), 264.0 / 184.0, 0.05);
    ASSERT_GT(width, 100);

    // Across the middle, each of the two walls crossed shows two outlines.
    const int midX = (drawn.left + drawn.right) / 2;
    const int midY = (drawn.top + drawn.bottom) / 2;
    EXPECT_EQ(road::drawnRuns(*shot, drawn.left - 3, midY, 1, 0, width + 6), 4);
    EXPECT_EQ(road::drawnRuns(*shot, midX, drawn.top - 3, 0, 1, height + 6), 4);
    // The outlines run closed round the plan: every pixel of the outer
    // box's edges is drawn.
    for (int x = drawn.left; x <= drawn.right; ++x) {
        EXPECT_FALSE(isBackground(shot->at(x, drawn.top))) << x;
        EXPECT_FALSE(isBackground(shot->at(x, drawn.bottom))) << x;
    }
    for (int y = drawn.top; y <= drawn.bottom; ++y) {
        EXPECT_FALSE(isBackground(shot->at(drawn.left, y))) << y;
        EXPECT_FALSE(isBackground(shot->at(drawn.right, y))) << y;
    }
    // Clean corners: from each outer corner inward along the diagonal, the
    // outer corner and the inner corner are the only lines met (a line
    // across a wall at the corner would be a third).
    const int reach = std::min(width, height) / 3;
    EXPECT_EQ(road::drawnRuns(*shot, drawn.left, drawn.top, 1, 1, reach), 2);
    EXPECT_EQ(road::drawnRuns(*shot, drawn.right, drawn.top, -1, 1, reach), 2);
    EXPECT_EQ(road::drawnRuns(*shot, drawn.left, drawn.bottom, 1, -1, reach), 2);
    EXPECT_EQ(road::drawnRuns(*shot, drawn.right, drawn.bottom, -1, -1, reach), 2);
}
