// What a new user meets in the first minutes, met in the real program: the
// first start on a fresh home folder asks about the file types on top of the
// frame, and the drawing tool keeps drawing right after Edit > Undo and
// Edit > Redo.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNewUserFileTypesQuestion = "Do you want to associate plan and library files with this program?";

// Where a window is on the screen, as the window manager placed it.
std::optional<road::Rect> windowBox(road::RoadSession& session, const std::string& id)
{
    const road::CommandResult shown = session.xdotool({"getwindowgeometry", "--shell", id});
    if (shown.status != 0) {
        return std::nullopt;
    }
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
    std::istringstream lines(shown.output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (key == "X") {
            x = value;
        } else if (key == "Y") {
            y = value;
        } else if (key == "WIDTH") {
            width = value;
        } else if (key == "HEIGHT") {
            height = value;
        }
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return road::Rect{x, y, x + width, y + height};
}

// The place of a window in the stack, 0 at the bottom; -1 when not there.
int stackPlace(const std::vector<std::string>& order, const std::string& id)
{
    const auto found = std::find(order.begin(), order.end(), id);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

// Pixels of the canvas that differ between the screens.
int changedPixels(const road::Screenshot& before, const road::Screenshot& after)
{
    return road::differingPixels(before, after, road::planCanvas(before));
}

// Keeps a screenshot among the road tests' pictures, for a look after a failure.
void keep(const road::Screenshot& shot, const std::string& name)
{
    std::error_code error;
    fs::create_directories(OLVARO_ROAD_ARTIFACTS, error);
    shot.savePng(fs::path(OLVARO_ROAD_ARTIFACTS) / name);
}

} // namespace

TEST(NewUserRoad, TheFirstStartAsksAboutFileTypesOnTopAndTheToolDrawsRightAfterUndoAndRedo)
{
    road::RoadSession session("road-newuser");
    ASSERT_TRUE(session.ready()) << session.failure();
    // A fresh home: nothing registered, so the program asks at its start.
    ASSERT_TRUE(session.startProgram({}, false));
    const auto question = session.waitForWindow("^Unassociated File Types$", 30s);
    ASSERT_TRUE(question.has_value()) << "the first start did not ask about the file types";
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();

    // On top of its frame, and the window the keys go to.
    const std::vector<std::string> order = session.stackingOrder();
    EXPECT_GT(stackPlace(order, *question), stackPlace(order, *frame)) << "the question lies beneath the frame";
    EXPECT_EQ(session.activeWindow(), *question) << "the question does not have the focus";

    // Its texts and buttons are drawn where it is on the screen.
    const auto box = windowBox(session, *question);
    ASSERT_TRUE(box.has_value());
    // The window manager's frame lies around it (xdotool tells the place of
    // the frame and the size of the window): a margin takes in both.
    const road::Rect area{std::max(0, box->left - 60), std::max(0, box->top - 60), box->right + 60, box->bottom + 60};
    // The server's picture of the screen leaves dialogs black here: the
    // screenshot takes the dialog's own picture into its place.
    std::optional<road::Screenshot> shot;
    const auto until = std::chrono::steady_clock::now() + 8s;
    do {
        shot = session.screenshotWithMenus();
    } while (!(shot && road::findText(*shot, kNewUserFileTypesQuestion, area)) && std::chrono::steady_clock::now() < until);
    ASSERT_TRUE(shot.has_value());
    keep(*shot, "newuser-question.png");
    const auto asked = road::findText(*shot, kNewUserFileTypesQuestion, area);
    ASSERT_TRUE(asked.has_value()) << "the question's text is not on the screen";
    // The buttons' labels sit on the buttons' own shading, below the text.
    const road::Rect below{area.left, asked->y + asked->height, area.right, area.bottom};
    EXPECT_TRUE(road::findText(*shot, "&Yes", below, 0.1)) << "the Yes button is not on the screen";
    EXPECT_TRUE(road::findText(*shot, "&No", below, 0.1)) << "the No button is not on the screen";

    // Answered No from the keyboard: it goes, and the frame takes the keys.
    session.keys({"alt+n"});
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Unassociated File Types$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    EXPECT_FALSE(session.waitForWindow("^Unassociated File Types$", 200ms).has_value()) << "No did not answer it";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});
    session.chooseMenu({"alt+f", "n"});
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s))
        << "File > New Plan did not answer after the question: " << session.windowName(*frame);
    session.settle();

    // CAD > Text > Text Line with Arrow; a line, Ctrl+Z, and at once another drag.
    session.chooseMenu({"alt+c", "t", "a"});
    const auto first = session.dragAcrossMiddle();
    ASSERT_TRUE(first.has_value());
    ASSERT_GT(changedPixels(first->before, first->drawn), 50) << "the first drag drew no line";
    session.keys({"ctrl+z"});
    const auto undone = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedPixels(first->before, s) < 20; });
    ASSERT_TRUE(undone.has_value());
    keep(first->drawn, "newuser-drawn.png");
    keep(*undone, "newuser-undone.png");
    ASSERT_LT(changedPixels(first->before, *undone), 20) << "Ctrl+Z did not take the line back";
    session.settle();
    const int x = undone->width / 2 - 150;
    const int y = undone->height / 2 - 200;
    session.drag(x, y, x + 220, y + 40);
    const auto afterUndo = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedPixels(*undone, s) > 50; });
    ASSERT_TRUE(afterUndo.has_value());
    keep(*afterUndo, "newuser-after-undo.png");
    EXPECT_GT(changedPixels(*undone, *afterUndo), 50) << "the drag right after Ctrl+Z drew no line";

    // Ctrl+Z takes that line back, Ctrl+Y gives it again, and at once a drag.
    session.settle();
    session.keys({"ctrl+z"});
    session.settle();
    session.keys({"ctrl+y"});
    const auto redone = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedPixels(*undone, s) > 50; });
    ASSERT_TRUE(redone.has_value());
    ASSERT_GT(changedPixels(*undone, *redone), 50) << "Ctrl+Y did not give the line back";
    session.settle();
    const auto beforeDrag = session.screenshot();
    ASSERT_TRUE(beforeDrag.has_value());
    session.drag(x, y + 250, x + 220, y + 300);
    const auto afterRedo = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedPixels(*beforeDrag, s) > 50; });
    ASSERT_TRUE(afterRedo.has_value());
    keep(*afterRedo, "newuser-after-redo.png");
    EXPECT_GT(changedPixels(*beforeDrag, *afterRedo), 50) << "the drag right after Ctrl+Y drew no line";
    EXPECT_TRUE(session.programRunning());
}
