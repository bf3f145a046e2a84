// Edit > Edit Area as a person uses it: a lone wall opened in the real
// program, a band dragged over its middle third, and the area's move handle
// dragged 48 down: the middle piece of the wall goes with the area, the
// screen shows it there, and the saved plan holds the wall split at the
// area's outline with the middle piece 48 away.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

// Darker than both the white paper and the light grey the selected area is
// filled with: the lines of walls, black outside the area and a mid grey
// under its fill.
bool isDarkInEditAreaRoad(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 600;
}

// Whether a line is drawn across the column within a pixel of the row.
bool lineNearInEditAreaRoad(const road::Screenshot& shot, int x, int y)
{
    for (int row = y - 1; row <= y + 1; ++row) {
        if (isDarkInEditAreaRoad(shot.at(x, row))) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(EditAreaRoad, AnAreaDraggedOverAWallCarriesTheWallPieceInsideAndTheSavedPlanHoldsItSplit)
{
    road::RoadSession session("road-edit-area");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string frame;
    std::string failure;
    const auto before = road::openLoneWallInSelectObjects(session, frame, failure);
    ASSERT_TRUE(before.has_value()) << failure;
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "edit-area-before.png"));
    // The wall, 240 long and 24 thick, its line the plan's x axis from 0 to
    // 240; plan y runs up the screen.
    const road::Box drawn = road::drawnBox(*before);
    ASSERT_GT(drawn.right - drawn.left, 100) << "the plan shows no wall";
    const double pixelsPerUnit = (drawn.right - drawn.left) / 240.0;
    const double lineY = (drawn.top + drawn.bottom) / 2.0;
    const auto screenX = [&](double planX) { return static_cast<int>(std::lround(drawn.left + planX * pixelsPerUnit)); };
    const auto screenY = [&](double planY) { return static_cast<int>(std::lround(lineY - planY * pixelsPerUnit)); };
    // The wall is drawn by its two faces, 12 either side of its line.
    ASSERT_TRUE(lineNearInEditAreaRoad(*before, screenX(120), drawn.top)) << "the wall is not where it was drawn";

    // Edit > Edit Area, and a band from (80, 70) to (160, -20): its middle
    // stands 25 above the wall's line, clear of the wall.
    session.chooseMenu({"alt+e", "a"});
    session.settle();
    session.waitPastDoubleClick();
    session.drag(screenX(80), screenY(70), screenX(160), screenY(-20));
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto drawnArea = session.screenshot();
    ASSERT_TRUE(drawnArea.has_value());
    EXPECT_TRUE(drawnArea->savePng(road::artifactFolder() / "edit-area-drawn.png"));

    // The area's move handle, at its middle, dragged 48 down.
    const int gripX = screenX(120);
    const int gripY = screenY(25);
    const int drop = static_cast<int>(std::lround(48.0 * pixelsPerUnit));
    session.waitPastDoubleClick();
    session.press(gripX, gripY);
    session.moveHeld(gripX, gripY, gripX, gripY + drop);
    session.release();
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto moved = session.screenshotWhen([&](const road::Screenshot& s) {
        return !lineNearInEditAreaRoad(s, screenX(120), drawn.top);
    });
    EXPECT_TRUE(session.screenshot()->savePng(road::artifactFolder() / "edit-area-moved.png"));
    ASSERT_TRUE(moved.has_value()) << "the wall's middle still shows where it was";
    EXPECT_TRUE(lineNearInEditAreaRoad(*moved, screenX(120), drawn.top + drop)) << "the middle piece does not show 48 down: " << [&] {
        std::string column;
        for (int row = drawn.top + drop - 6; row <= drawn.top + drop + 6; ++row) {
            column += std::to_string(row) + ":" + std::to_string(moved->at(screenX(120), row) & 0xFFFFFF) + " ";
        }
        return column;
    }();
    EXPECT_TRUE(lineNearInEditAreaRoad(*moved, screenX(40), drawn.top)) << "the piece before the area moved";
    EXPECT_TRUE(lineNearInEditAreaRoad(*moved, screenX(200), drawn.top)) << "the piece after the area moved";

    const fs::path saved = session.folder() / "plans" / "moved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved));
    const road::SavedWalls walls = road::readSavedWalls(saved);
    ASSERT_EQ(walls.why, "");
    std::vector<std::pair<Location2, Location2>> lines = walls.lines;
    for (auto& [a, b] : lines) {
        if (b.x < a.x) {
            std::swap(a, b);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const auto& p, const auto& q) { return p.first.x < q.first.x; });
    std::string listed;
    for (const auto& [a, b] : lines) {
        listed += "(" + std::to_string(a.x) + "," + std::to_string(a.y) + ")-(" + std::to_string(b.x) + "," +
                  std::to_string(b.y) + ") ";
    }
    ASSERT_EQ(lines.size(), 3u) << listed;
    // Split where the area's outline crossed the wall, within a pixel.
    const double pixel = 1.0 / pixelsPerUnit;
    EXPECT_NEAR(lines[0].first.x, 0.0, 1e-6) << listed;
    EXPECT_NEAR(lines[0].second.x, 80.0, 1.5 * pixel) << listed;
    // A drag straight down the screen may snap the carried piece by a
    // fraction of a pixel along the wall.
    EXPECT_NEAR(lines[1].first.x, lines[0].second.x, 1.5 * pixel) << "the middle piece keeps its place along the wall: " << listed;
    EXPECT_NEAR(lines[1].second.x, 160.0, 1.5 * pixel) << listed;
    EXPECT_NEAR(lines[2].first.x, lines[1].second.x, 1.5 * pixel) << listed;
    EXPECT_NEAR(lines[2].second.x, 240.0, 1e-6) << listed;
    EXPECT_NEAR(lines[0].first.y, 0.0, 1e-6) << listed;
    EXPECT_NEAR(lines[2].first.y, 0.0, 1e-6) << listed;
    EXPECT_NEAR(lines[1].first.y, -48.0, 1.5 * pixel) << "the middle piece is not 48 away: " << listed;
    EXPECT_NEAR(lines[1].second.y, lines[1].first.y, 1e-6) << listed;
}
