// A plan drawn in the real program, saved as first.plan through the file
// dialog, closed and opened again; a later change is kept when Exit is
// cancelled and saved when Exit is answered Yes; started again, the recent
// item of the File menu opens the plan as it was saved.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The plan window's canvas on the screen: below the menus and the tab, above
// the status bar, left of the vertical scroll bar.
struct Canvas {
    int left = 10;
    int top = 100;
    int right = 0;
    int bottom = 0;
};

Canvas canvasOfInSaveReopenRoad(const road::Screenshot& shot)
{
    return Canvas{10, 100, shot.width - 20, shot.height - 60};
}

// Pixels of the canvas that are not the plan window's white background.
int drawnPixels(const road::Screenshot& shot)
{
    const Canvas canvas = canvasOfInSaveReopenRoad(shot);
    int count = 0;
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

using road::drawArrowLine;
using road::menu;

TEST(SaveReopenRoad, APlanSavedAsFirstReopensAndExitAsksToSave)
{
    road::RoadSession session("road-save");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::string path = (folder / "first.plan").string();
    const std::string titled = "Olvaro 9.0 - [first: Floor Plan]";

    ASSERT_TRUE(session.startProgram());
    auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});

    // File > New Plan; the frame names the new window.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s))
        << session.windowName(*frame);
    session.settle();
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(drawnPixels(*empty), 0);

    const int midX = empty->width / 2;
    const int midY = empty->height / 2;
    drawArrowLine(session, midX - 150, midY, midX + 150, midY + 60);
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    const int linePixels = drawnPixels(*drawn);
    ASSERT_GT(linePixels, 50) << "the drag drew no line";

    // File > Save As... into the test's folder.
    menu(session, "f", "a");
    road::answerFileDialog(session, "^Save Plan File$", path, false);
    ASSERT_TRUE(session.waitForName(*frame, titled, 15s)) << session.windowName(*frame);
    ASSERT_TRUE(fs::exists(path));
    const auto savedSize = fs::file_size(path);
    session.settle();
    const auto saved = session.screenshot();
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->savePng(session.folder() / "saved.png"));

    // File > Close: the window goes, nothing is asked.
    menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0", 10s)) << session.windowName(*frame);
    session.settle();
    const auto closed = session.screenshot();
    ASSERT_TRUE(closed.has_value());
    // The empty frame shows no white plan canvas any more.
    EXPECT_GT(drawnPixels(*closed), linePixels * 10);

    // File > Open Plan...: the line is back.
    menu(session, "f", "o");
    road::answerFileDialog(session, "^Open Plan File$", path, true);
    ASSERT_TRUE(session.waitForName(*frame, titled, 15s)) << session.windowName(*frame);
    session.settle();
    const auto reopened = session.screenshot();
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE(reopened->savePng(session.folder() / "reopened.png"));
    EXPECT_GT(drawnPixels(*reopened), 50) << "the reopened plan shows no line";

    // A change, then File > Exit: Cancel keeps the program and the change.
    session.xdotool({"windowactivate", "--sync", *frame});
    drawArrowLine(session, midX - 150, midY - 150, midX + 100, midY - 120);
    const auto changed = session.screenshot();
    ASSERT_TRUE(changed.has_value());
    EXPECT_TRUE(changed->savePng(session.folder() / "changed.png"));
    // The opened plan is fitted to its window, so where the new line lands
    // depends on that zoom: the question below and the file tell the change.
    const int changedPixels = drawnPixels(*changed);
    menu(session, "f", "x");
    // The question's box carries the program's name.
    auto question = session.waitForWindow("^Olvaro$", 10s);
    ASSERT_TRUE(question.has_value()) << "Exit did not ask to save";
    session.xdotool({"windowactivate", "--sync", *question});
    session.keys({"Escape"});
    session.settle(2000ms);
    EXPECT_FALSE(session.waitForWindow("^Olvaro$", 500ms).has_value());
    EXPECT_TRUE(session.programRunning());
    EXPECT_EQ(session.windowName(*frame), titled);
    const auto kept = session.screenshot();
    ASSERT_TRUE(kept.has_value());
    // The plan window shows what it showed before the question (a few pixels
    // of hover or scroll-bar fading aside).
    EXPECT_NEAR(drawnPixels(*kept), changedPixels, 20);
    EXPECT_EQ(fs::file_size(path), savedSize);

    // File > Exit again; Yes (the default button) saves and the program ends.
    session.xdotool({"windowactivate", "--sync", *frame});
    menu(session, "f", "x");
    question = session.waitForWindow("^Olvaro$", 10s);
    ASSERT_TRUE(question.has_value()) << "Exit did not ask to save";
    session.xdotool({"windowactivate", "--sync", *question});
    session.keys({"Return"});
    const auto status = session.waitForProgramExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end after Exit > Yes";
    EXPECT_EQ(*status, 0);
    EXPECT_GT(fs::file_size(path), savedSize) << "the second line was not saved";

    // Started again, the File menu's first recent item opens the plan.
    ASSERT_TRUE(session.startProgram());
    frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show again";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});
    menu(session, "f", "1");
    ASSERT_TRUE(session.waitForName(*frame, titled, 15s)) << session.windowName(*frame);
    session.settle();
    const auto again = session.screenshot();
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->savePng(session.folder() / "again.png"));
    EXPECT_GT(drawnPixels(*again), 100) << "the plan opened from the recent item shows no lines";

    // Unchanged, Exit asks nothing.
    menu(session, "f", "x");
    const auto second = session.waitForProgramExit(20s);
    ASSERT_TRUE(second.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*second, 0);
}
