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

#include "document/Document.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/ScreenChecks.h"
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

// The box round the dark pixels within the region.
road::Box darkBoxInEditAreaRoad(const road::Screenshot& shot, const road::Box& region)
{
    road::Box box{region.right, region.bottom, region.left, region.top};
    for (int y = region.top; y <= region.bottom; ++y) {
        for (int x = region.left; x <= region.right; ++x) {
            if (shot.contains(x, y) && isDarkInEditAreaRoad(shot.at(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// A plan whose first floor holds two walls 24 thick, their lines from
// (0, 0) to (240, 0) and from (0, 96) to (240, 96); whether it was written.
bool writeTwoWallsPlanForEditAreaRoad(const std::string& path)
{
    auto document = road::documentWithFirstFloor();
    plan* floor = document->getFloorPlan(1);
    for (const double y : {0.0, 96.0}) {
        auto* wall = new Wall();
        wall->initFromLine(pvector(Location2(0, y), Location2(240, y)), {}, {}, 24.0, floor, 8);
        wall->setDocument(*document);
        wall->update(Wall::kUpdateInPlan);
    }
    return document->saveToFile(path, true) == 0;
}

// The two-walls plan written into the session's plans folder and opened with
// Select Objects on; what the plan window shows, or nothing with the reason.
std::optional<road::Screenshot> openTwoWallsInEditAreaRoad(road::RoadSession& session, std::string& frame,
                                                           std::string& failure)
{
    const fs::path source = session.folder() / "plans" / "walls.plan";
    if (!writeTwoWallsPlanForEditAreaRoad(source.string())) {
        failure = "the plan was not written";
        return std::nullopt;
    }
    return road::openPlanInSelectObjects(session, source, frame, failure);
}

// The saved walls' lines, each from its left end, ordered by height then
// from the left; with their text for messages.
std::vector<std::pair<Location2, Location2>> orderedLinesInEditAreaRoad(const road::SavedWalls& walls, std::string& listed)
{
    std::vector<std::pair<Location2, Location2>> lines = walls.lines;
    for (auto& [a, b] : lines) {
        if (b.x < a.x) {
            std::swap(a, b);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const auto& p, const auto& q) {
        return p.first.y != q.first.y ? p.first.y > q.first.y : p.first.x < q.first.x;
    });
    for (const auto& [a, b] : lines) {
        listed += "(" + std::to_string(a.x) + "," + std::to_string(a.y) + ")-(" + std::to_string(b.x) + "," +
                  std::to_string(b.y) + ") ";
    }
    return lines;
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

// An area drawn round two walls, Copy/Paste from its context menu, and its
// move handle dragged down: the walls stay, their copies show where the drag
// let go, the saved plan holds both pairs, the copies at the dragged offset,
// and Edit > Undo takes the copies away in one step.
TEST(EditAreaRoad, TheCopyPasteToolDraggingAnAreaCopiesTheWallsInsideWhereTheDragLetGo)
{
    road::RoadSession session("road-edit-area-copy");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    std::string frame;
    std::string failure;
    const auto before = openTwoWallsInEditAreaRoad(session, frame, failure);
    ASSERT_TRUE(before.has_value()) << failure;
    // Zoomed out about the walls' middle, so that their copies find room
    // below them; the walls then lie within where they were first shown.
    const road::Box first = road::drawnBox(*before);
    ASSERT_GT(first.right - first.left, 100) << "the plan shows no walls";
    session.wheel((first.left + first.right) / 2, (first.top + first.bottom) / 2, false, 4);
    session.moveOffWindow();
    session.settle();
    const auto zoomed = session.screenshotWhen([&](const road::Screenshot& s) {
        return darkBoxInEditAreaRoad(s, first).right - darkBoxInEditAreaRoad(s, first).left < first.right - first.left - 20;
    });
    ASSERT_TRUE(zoomed.has_value()) << "the wheel did not zoom out";
    // Plan x from 0 to 240 spans the drawing; plan y runs up the screen, the
    // lower wall's line 12 above the drawing's bottom.
    const road::Box drawn = darkBoxInEditAreaRoad(*zoomed, first);
    ASSERT_GT(drawn.right - drawn.left, 100) << "the walls are drawn too small";
    const double pixelsPerUnit = (drawn.right - drawn.left) / 240.0;
    const double baseY = drawn.bottom - 12.0 * pixelsPerUnit;
    const auto screenX = [&](double planX) { return static_cast<int>(std::lround(drawn.left + planX * pixelsPerUnit)); };
    const auto screenY = [&](double planY) { return static_cast<int>(std::lround(baseY - planY * pixelsPerUnit)); };
    // Each wall is drawn by its two faces, 12 either side of its line.
    for (const double face : {-12.0, 12.0, 84.0, 108.0}) {
        ASSERT_TRUE(lineNearInEditAreaRoad(*zoomed, screenX(120), screenY(face))) << "no wall face at " << face;
    }
    // The copies go below the walls by the drawing's height and a gap.
    const int drop = static_cast<int>(std::lround(150.0 * pixelsPerUnit));
    const road::Box canvas = road::planCanvas(*zoomed);
    ASSERT_LT(screenY(-12.0) + drop, canvas.bottom - 10) << "the copies would fall off the window";

    // Edit > Edit Area, a band round both walls.
    session.chooseMenu({"alt+e", "a"});
    session.settle();
    session.waitPastDoubleClick();
    session.drag(screenX(-30), screenY(130), screenX(270), screenY(-30));
    session.settle();
    session.moveOffWindow();
    session.settle();

    // Copy/Paste from the area's context menu (a right click on its move
    // handle, at its middle, clear of both walls).
    const int gripX = screenX(120);
    const int gripY = screenY(50);
    session.waitPastDoubleClick();
    session.click(gripX, gripY, 3);
    std::optional<road::TextMatch> item;
    session.screenshotWhen([&](const road::Screenshot&) {
        const auto withMenus = session.screenshotWithMenus();
        item = withMenus ? road::findText(*withMenus, "Copy/Paste", {0, 0, withMenus->width, withMenus->height})
                         : std::nullopt;
        return item.has_value();
    });
    if (const auto menu = session.screenshotWithMenus()) {
        EXPECT_TRUE(menu->savePng(road::artifactFolder() / "edit-area-copy-menu.png"));
    }
    ASSERT_TRUE(item.has_value()) << "the area's context menu offers no Copy/Paste";
    session.click(item->x + item->width / 2, item->y + item->height / 2);
    session.settle();
    session.waitPastDoubleClick();

    // The move handle dragged down.
    session.press(gripX, gripY);
    session.moveHeld(gripX, gripY, gripX, gripY + drop);
    session.release();
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto copied = session.screenshotWhen([&](const road::Screenshot& s) {
        return lineNearInEditAreaRoad(s, screenX(60), screenY(-12.0) + drop);
    });
    EXPECT_TRUE(session.screenshot()->savePng(road::artifactFolder() / "edit-area-copied.png"));
    ASSERT_TRUE(copied.has_value()) << "no copy shows below the walls";
    for (const double face : {-12.0, 12.0, 84.0, 108.0}) {
        EXPECT_TRUE(lineNearInEditAreaRoad(*copied, screenX(60), screenY(face))) << "the wall face at " << face << " went";
        EXPECT_TRUE(lineNearInEditAreaRoad(*copied, screenX(60), screenY(face) + drop))
            << "no copied wall face " << face << " below";
    }

    const fs::path saved = folder / "copied.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved));
    const road::SavedWalls walls = road::readSavedWalls(saved);
    ASSERT_EQ(walls.why, "");
    std::string listed;
    const auto lines = orderedLinesInEditAreaRoad(walls, listed);
    ASSERT_EQ(lines.size(), 4u) << listed;
    // The originals where they stood; the copies lower by the drag, within
    // a pixel and a half of the snapped pointer.
    const double pixel = 1.0 / pixelsPerUnit;
    const double offset = lines[2].first.y - 96.0;
    EXPECT_NEAR(offset, -drop / pixelsPerUnit, 1.5 * pixel) << listed;
    const double expected[4][2] = {{96.0, 0.0}, {0.0, 0.0}, {96.0, offset}, {0.0, offset}};
    for (size_t i = 0; i < 4; ++i) {
        const double y = expected[i][0] + expected[i][1];
        EXPECT_NEAR(lines[i].first.y, y, 1e-6) << i << ": " << listed;
        EXPECT_NEAR(lines[i].second.y, y, 1e-6) << i << ": " << listed;
        EXPECT_NEAR(lines[i].first.x, 0.0, i < 2 ? 1e-6 : 1.5 * pixel) << i << ": " << listed;
        EXPECT_NEAR(lines[i].second.x - lines[i].first.x, 240.0, 1e-6) << i << ": " << listed;
    }

    // Edit > Undo: the copies go, both walls stay.
    session.chooseMenu({"alt+e", "u"});
    session.settle();
    session.moveOffWindow();
    const auto undone = session.screenshotWhen([&](const road::Screenshot& s) {
        return !lineNearInEditAreaRoad(s, screenX(60), screenY(-12.0) + drop);
    });
    EXPECT_TRUE(session.screenshot()->savePng(road::artifactFolder() / "edit-area-copy-undone.png"));
    ASSERT_TRUE(undone.has_value()) << "the copies still show after one undo";
    for (const double face : {-12.0, 12.0, 84.0, 108.0}) {
        EXPECT_TRUE(lineNearInEditAreaRoad(*undone, screenX(60), screenY(face))) << "the wall face at " << face << " went";
        EXPECT_FALSE(lineNearInEditAreaRoad(*undone, screenX(60), screenY(face) + drop)) << "a copied face " << face << " stays";
    }
}

// An area drawn round two walls and copied with Edit > Copy; in a new plan
// Edit > Paste > Paste Hold Position puts copies of both walls where they
// stood in the plan copied from, whatever the click after it, and the saved
// new plan holds them there; Edit > Undo takes both away in one step.
TEST(EditAreaRoad, PasteHoldPositionOfACopiedAreaPutsTheWallsInsideWhereTheyStoodInANewPlan)
{
    road::RoadSession session("road-edit-area-hold");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    std::string frame;
    std::string failure;
    const auto before = openTwoWallsInEditAreaRoad(session, frame, failure);
    ASSERT_TRUE(before.has_value()) << failure;
    const road::Box drawn = road::drawnBox(*before);
    ASSERT_GT(drawn.right - drawn.left, 100) << "the plan shows no walls";
    const double pixelsPerUnit = (drawn.right - drawn.left) / 240.0;
    const int margin = static_cast<int>(std::lround(30.0 * pixelsPerUnit));

    // Edit > Edit Area, a band round both walls, then Edit > Copy.
    session.chooseMenu({"alt+e", "a"});
    session.settle();
    session.waitPastDoubleClick();
    session.drag(drawn.left - margin, drawn.top - margin, drawn.right + margin, drawn.bottom + margin);
    session.settle();
    session.moveOffWindow();
    session.settle();
    session.chooseMenu({"alt+e", "c"});
    session.settle();

    // File > New Plan, then Edit > Paste > Paste Hold Position and a click
    // far from where the walls stood.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    session.settle();
    const auto fresh = session.screenshot();
    ASSERT_TRUE(fresh.has_value());
    const road::Box canvas = road::planCanvas(*fresh);
    // The drawing, clear of the canvas's scroll bars.
    const road::Box drawing{canvas.left + 4, canvas.top + 4, canvas.right - 30, canvas.bottom - 30};
    const auto darkWidth = [&](const road::Screenshot& s) {
        const road::Box box = darkBoxInEditAreaRoad(s, drawing);
        return box.right > box.left ? box.right - box.left : 0;
    };
    const int freshWidth = darkWidth(*fresh);
    session.chooseMenu({"alt+e", "p", "p", "Right", "h"});
    session.settle();
    session.waitPastDoubleClick();
    session.click(canvas.right - 30, canvas.bottom - 30);
    session.settle();
    // Escape ends the edit of the pasted area, whose outline goes with it:
    // what shows then is the walls.
    session.keys({"Escape"});
    session.settle();
    session.moveOffWindow();
    const auto held = session.screenshotWhen([&](const road::Screenshot& s) {
        return darkWidth(s) > freshWidth + 50;
    });
    EXPECT_TRUE(session.screenshot()->savePng(road::artifactFolder() / "edit-area-held.png"));
    ASSERT_TRUE(held.has_value());
    ASSERT_GT(darkWidth(*held), freshWidth + 50) << "no walls show in the new plan";
    // Both walls: the drawing is as tall against its width as the pair,
    // their outer faces 120 apart on a length of 240.
    const road::Box shown = darkBoxInEditAreaRoad(*held, drawing);
    EXPECT_NEAR(static_cast<double>(shown.bottom - shown.top) / (shown.right - shown.left), 120.0 / 240.0, 0.05)
        << "the drawing shown is not the two walls";

    const fs::path saved = folder / "held.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved));
    const road::SavedWalls walls = road::readSavedWalls(saved);
    ASSERT_EQ(walls.why, "");
    std::string listed;
    const auto lines = orderedLinesInEditAreaRoad(walls, listed);
    ASSERT_EQ(lines.size(), 2u) << "the new plan holds no copy of both walls: " << listed;
    const double expected[2] = {96.0, 0.0};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(lines[i].first.x, 0.0, 1e-6) << listed;
        EXPECT_NEAR(lines[i].second.x, 240.0, 1e-6) << listed;
        EXPECT_NEAR(lines[i].first.y, expected[i], 1e-6) << listed;
        EXPECT_NEAR(lines[i].second.y, expected[i], 1e-6) << listed;
    }

    // Edit > Undo: both copies go at once.
    session.chooseMenu({"alt+e", "u"});
    session.settle();
    session.moveOffWindow();
    const auto undone = session.screenshotWhen([&](const road::Screenshot& s) {
        return darkWidth(s) <= freshWidth + 10;
    });
    EXPECT_TRUE(session.screenshot()->savePng(road::artifactFolder() / "edit-area-held-undone.png"));
    ASSERT_TRUE(undone.has_value());
    EXPECT_LE(darkWidth(*undone), freshWidth + 10) << "walls still show after one undo";
}
