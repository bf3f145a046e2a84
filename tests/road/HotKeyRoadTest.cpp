// The keyboard shortcuts of the real program: a new plan from Ctrl+N, a line
// drawn with the mouse, Ctrl+Z takes it away and Ctrl+Y brings it back; after
// each key Undo and Redo in the Edit menu are enabled only when there is
// something to undo or redo. Without the program's hot-key file the start
// says so, and Delete still deletes.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/WallPlans.h"
#include "shell/AppPaths.h"

using namespace std::chrono_literals;
using road::differingPixels;

namespace {

using road::Box;

// The smallest box around every pixel inside the region that differs
// between the two screenshots.
Box differenceBox(const road::Screenshot& a, const road::Screenshot& b, const Box& region)
{
    Box box{region.right + 1, region.bottom + 1, -1, -1};
    for (int y = region.top; y <= region.bottom; ++y) {
        for (int x = region.left; x <= region.right; ++x) {
            if (a.contains(x, y) && b.contains(x, y) && a.at(x, y) != b.at(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

} // namespace

TEST(HotKeyRoad, CtrlZTakesALineAwayAndCtrlYBringsItBack)
{
    road::RoadSession session("road-hotkeys");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";

    // Ctrl+N: File > New Plan brings the plan window's menus and its tab.
    const auto start = session.screenshot();
    ASSERT_TRUE(start.has_value());
    session.keys({"ctrl+n"});
    ASSERT_TRUE(road::answerNewPlanDialog(session)) << "Ctrl+N brought no Create New Plan dialog";
    session.settle();
    const auto opened = session.screenshot();
    ASSERT_TRUE(opened.has_value());
    ASSERT_GT(differingPixels(*start, *opened, {0, 0, start->width - 1, 90}), 200) << "Ctrl+N opened no plan";
    session.chooseMenu({"alt+c", "t", "a"});

    // A drag across the middle of the screen, inside the plan window.
    const auto line = session.dragAcrossMiddle();
    ASSERT_TRUE(line.has_value());
    const road::Screenshot* before = &line->before;
    const road::Screenshot* drawn = &line->drawn;
    const Box canvas = road::planCanvas(*before);
    ASSERT_GT(differingPixels(*before, *drawn, canvas), 50) << "the drag drew no line";

    // Ctrl+Z: the line is gone.
    session.keys({"ctrl+z"});
    session.settle();
    const auto undone = session.screenshotWhen(
        [&](const road::Screenshot& s) { return differingPixels(*before, s, canvas) == 0; });
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(session.folder() / "undone.png"));
    EXPECT_EQ(differingPixels(*before, *undone, canvas), 0) << "Ctrl+Z left the line";

    // Nothing is left to undo: Undo is greyed, so its letter leaves the
    // Edit menu open.
    // The region above and left of where the drag began.
    const Box menuRegion{0, 0, before->width / 2 - 120, before->height / 2 - 20};
    session.keys({"alt+e"});
    session.settle(1000ms);
    const auto menuOpen = session.screenshot();
    ASSERT_TRUE(menuOpen.has_value());
    const Box menu = differenceBox(*undone, *menuOpen, menuRegion);
    ASSERT_FALSE(menu.empty()) << "the Edit menu did not open";
    session.keys({"u"});
    session.settle(1000ms);
    const auto afterGreyedUndo = session.screenshot();
    ASSERT_TRUE(afterGreyedUndo.has_value());
    EXPECT_EQ(differingPixels(*menuOpen, *afterGreyedUndo, menu), 0)
        << "Undo was not greyed after the last undo";
    session.keys({"Escape"});
    session.settle(1000ms);

    // Ctrl+Y: the line is back, as drawn.
    session.keys({"ctrl+y"});
    session.settle();
    const auto redone = session.screenshotWhen(
        [&](const road::Screenshot& s) { return differingPixels(*drawn, s, canvas) == 0; });
    ASSERT_TRUE(redone.has_value());
    EXPECT_TRUE(redone->savePng(session.folder() / "redone.png"));
    EXPECT_EQ(differingPixels(*drawn, *redone, canvas), 0) << "Ctrl+Y did not bring the line back";

    // Now Redo is greyed (its letter leaves the menu open) and Undo is
    // enabled (its letter closes the menu and takes the line away).
    session.keys({"alt+e"});
    session.settle(1000ms);
    const auto menuOpenAgain = session.screenshot();
    ASSERT_TRUE(menuOpenAgain.has_value());
    session.keys({"r"});
    session.settle(1000ms);
    const auto afterGreyedRedo = session.screenshot();
    ASSERT_TRUE(afterGreyedRedo.has_value());
    EXPECT_EQ(differingPixels(*menuOpenAgain, *afterGreyedRedo, menu), 0)
        << "Redo was not greyed after the redo";
    session.keys({"u"});
    session.settle();
    const auto undoneFromMenu = session.screenshot();
    ASSERT_TRUE(undoneFromMenu.has_value());
    EXPECT_EQ(differingPixels(*redone, *undoneFromMenu, menu), 0)
        << "Undo did not close the Edit menu";
    EXPECT_EQ(differingPixels(*before, *undoneFromMenu, canvas), 0) << "Edit > Undo left the line";
}

// The program's own hot-key file gone (a damaged installation): the start
// says the file could not be loaded, and the keys no file can change still
// work: Delete takes a selected wall away.
TEST(HotKeyRoad, WithoutTheProgramsHotKeyFileTheStartSaysSoAndDeleteStillDeletesASelectedWall)
{
    namespace fs = std::filesystem;
    road::RoadSession session("road-hotkeys-missing");
    ASSERT_TRUE(session.ready()) << session.failure();
    // The program's data as shipped, each entry linked, but for the hot-key
    // file: its folder keeps only the file's schema.
    const fs::path shipped = locateProgramDataFolder();
    const fs::path data = session.folder() / "data";
    fs::create_directories(data / "Hotkeys");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
        const fs::path name = entry.path().filename();
        if (name == "Hotkeys") {
            for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
                if (file.path().filename() != "UserHotkeys.xml") {
                    fs::create_symlink(file.path(), data / name / file.path().filename());
                }
            }
        } else if (entry.is_directory()) {
            fs::create_directory_symlink(entry.path(), data / name);
        } else {
            fs::create_symlink(entry.path(), data / name);
        }
    }
    ASSERT_TRUE(fs::exists(shipped / "Hotkeys" / "UserHotkeys.xml"));
    ASSERT_FALSE(fs::exists(data / "Hotkeys" / "UserHotkeys.xml"));
    ASSERT_TRUE(fs::exists(data / "Toolbars"));
    session.useProgramDataFolder(data);
    const fs::path plans = session.folder() / "plans";
    fs::create_directories(plans);
    const fs::path plan = plans / "wall.plan";
    ASSERT_TRUE(road::writeLoneWallPlan(plan.string()));

    ASSERT_TRUE(session.startProgram());
    const std::vector<std::string> told = road::answerMessages(session, 20s);
    EXPECT_FALSE(told.empty()) << "the missing hot-key file was not reported";
    session.closeStartupOptions(5s);
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    const auto log = road::findFileBelow(session.folder() / "home", "Message Log.txt");
    ASSERT_TRUE(log.has_value()) << "the program keeps no message log";
    std::ifstream logFile(*log, std::ios::binary);
    std::string logged{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
    std::replace(logged.begin(), logged.end(), '\n', ' ');
    EXPECT_NE(logged.find("The keyboard shortcut file"), std::string::npos) << logged;
    EXPECT_NE(logged.find("could not be loaded"), std::string::npos) << logged;

    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});
    ASSERT_TRUE(road::openPlan(session, *frame, plan)) << session.windowName(*frame);
    session.settle();
    road::chooseSelectObjects(session);
    session.moveOffWindow();
    session.settle();
    const auto unselected = session.screenshot();
    ASSERT_TRUE(unselected.has_value());
    const road::Box drawn = road::drawnBox(*unselected);
    ASSERT_GT(drawn.right - drawn.left, 100) << "the plan shows no wall";
    session.click((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    ASSERT_GT(differingPixels(*unselected, *selected,
                              {drawn.left - 12, drawn.top - 12, drawn.right + 12, drawn.bottom + 12}),
              20)
        << "the wall was not selected";

    session.keys({"Delete"});
    session.settle();
    const fs::path saved = plans / "deleted.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved));
    const road::SavedWalls left = road::readSavedWalls(saved);
    EXPECT_EQ(left.why, "");
    EXPECT_EQ(left.walls, 0u) << "Delete did not take the selected wall away";
}
