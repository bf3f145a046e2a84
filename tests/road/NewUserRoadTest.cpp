// What a new user meets in the first minutes, met in the real program: the
// first start on a fresh home folder asks about the file types on top of the
// frame, the drawing tool keeps drawing right after Edit > Undo and
// Edit > Redo, and the handles of a line follow it when Line Specification
// gives it a new length.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <optional>
#include <iostream>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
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

// The box from the first to the last column of the area that a handle
// crosses: a handle is a small square, drawn down more rows of a column than
// the line (one row) or its arrow head ever takes; nullopt without one.
std::optional<road::Rect> handlesBox(const road::Screenshot& shot, const road::Rect& area)
{
    constexpr int kHandleRows = 7;
    std::optional<road::Rect> box;
    for (int x = std::max(0, area.left); x < std::min(shot.width, area.right); ++x) {
        int inked = 0;
        for (int y = std::max(0, area.top); y < std::min(shot.height, area.bottom); ++y) {
            const uint32_t p = shot.at(x, y);
            const int darkest = static_cast<int>(std::min({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}));
            inked += darkest < 200 ? 1 : 0;
        }
        if (inked < kHandleRows) {
            continue;
        }
        if (!box) {
            box = road::Rect{x, area.top, x + 1, area.bottom};
        } else {
            box->right = x + 1;
        }
    }
    return box;
}

// The lengths of the free lines of the saved plan's first floor, and whether
// the plan is metric; why tells what went wrong reading.
std::vector<double> savedLineLengths(const fs::path& path, bool& metric, std::string& why)
{
    std::vector<double> lengths;
    why = road::visitSavedPlan(path, [&](Document& document, plan& floor) {
        metric = document.isMetric();
        for (lobject* object : floor.getAnnotationList()) {
            if (auto* line = dynamic_cast<Line*>(object)) {
                lengths.push_back(line->getPvector().getVector().length);
            }
        }
    });
    return lengths;
}

} // namespace

TEST(NewUserRoad, TheFirstStartAsksAboutFileTypesOnTopAndTheToolDrawsRightAfterUndoAndRedo)
{
    road::RoadSession session("road-newuser");
    ASSERT_TRUE(session.ready()) << session.failure();
    // A fresh home: nothing registered, so the program asks at its start.
    // The question comes once the main window is up; beside a full load of
    // other sessions (the first test phase) a first start can take longer
    // than half a minute to get there.
    // The start-up options come only after the question is answered.
    session.keepStartupOptions();
    ASSERT_TRUE(session.startProgram({}, false));
    const auto question = session.waitForWindow("^Unassociated File Types$", 90s);
    if (!question) {
        // What the screen shows instead, for whoever looks into it.
        if (const auto shown = session.screenshot()) {
            shown->savePng(road::artifactFolder() / "newuser-no-question.png");
        }
    }
    ASSERT_TRUE(question.has_value()) << "the first start did not ask about the file types";
    EXPECT_FALSE(session.waitForWindow("^Startup Options$", 1ms).has_value())
        << "the start-up options opened while the question was asked";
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
    ASSERT_TRUE(session.closeStartupOptions()) << "the start-up options did not follow the question";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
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

TEST(NewUserRoad, AfterLineSpecificationGivesALineANewLengthItsHandlesAreWhereTheLineIsNow)
{
    road::RoadSession session("road-newuser-handles");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s)) << session.windowName(*frame);
    session.settle();
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawArrowLine(session, cx - 200, cy, cx + 200, cy);

    // Edit > Select Objects, and a click on the line selects it.
    session.chooseMenu({"alt+e", "s", "Return"});
    session.click(cx - 100, cy);
    session.settle();
    session.waitPastDoubleClick();
    // The band of the screen along the line, where its handles are (the
    // window's scroll bar and the angle mark beyond the end left out).
    const road::Rect band{cx - 260, cy - 10, cx + 260, cy + 11};
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    keep(*selected, "newuser-handles-selected.png");
    const auto before = handlesBox(*selected, band);
    ASSERT_TRUE(before.has_value()) << "the selected line shows no handles";
    EXPECT_NEAR(before->left, cx - 200, 12) << "no handle at the start of the line";
    EXPECT_NEAR(before->right, cx + 200, 12) << "no handle at the end of the line";

    // A double click on the line opens Line Specification; its length is
    // set to 1500 (the first field after the tab) and taken with OK.
    session.moveMouse(cx - 50, cy);
    std::this_thread::sleep_for(100ms);
    session.xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    const auto dialog = session.waitForWindow("^Line Specification$", 10s);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no Line Specification";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    session.keys({"Tab", "ctrl+a"});
    session.typeText("1500");
    session.keys({"Tab"});
    session.settle(500ms);
    std::optional<road::TextMatch> ok;
    session.screenshotWhen([&](const road::Screenshot&) {
        const auto withDialog = session.screenshotWithMenus();
        ok = withDialog ? road::findText(*withDialog, "OK", {0, 0, withDialog->width, withDialog->height}, 0.1)
                        : std::nullopt;
        return ok.has_value();
    });
    ASSERT_TRUE(ok.has_value()) << "no OK button on the screen";
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Line Specification$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow("^Line Specification$", 200ms).has_value()) << "OK did not close the dialog";
    session.moveOffWindow();
    session.settle();

    // The line is shorter now, from the same start: the handles are at its
    // ends, and none is left where the old end was.
    const auto changed = session.screenshotWhen([&](const road::Screenshot& s) {
        const auto box = handlesBox(s, band);
        return box && box->right < before->right - 40;
    });
    ASSERT_TRUE(changed.has_value());
    keep(*changed, "newuser-handles-changed.png");
    const auto after = handlesBox(*changed, band);
    ASSERT_TRUE(after.has_value()) << "the changed line shows no handles";
    EXPECT_NEAR(after->left, before->left, 3) << "the start handle moved";
    EXPECT_LT(after->right, before->right - 40) << "a handle is still where the old end of the line was";
    EXPECT_GT(after->right - after->left, 40) << "no handle at the new end of the line";
    const road::Rect oldEnd{before->right - 12, band.top, before->right + 1, band.bottom};
    EXPECT_FALSE(handlesBox(*changed, oldEnd).has_value()) << "a handle is still where the old end of the line was";

    // The saved plan holds the line at its new length.
    const fs::path path = session.folder() / "plans" / "handles.plan";
    fs::create_directories(path.parent_path());
    session.xdotool({"windowactivate", "--sync", *frame});
    ASSERT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);
    bool metric = false;
    std::string why;
    const std::vector<double> lengths = savedLineLengths(path, metric, why);
    EXPECT_EQ(why, "");
    ASSERT_EQ(lengths.size(), 1u);
    // 1500 mm (150 model centimetres) in a metric plan, 1500 inches otherwise.
    EXPECT_NEAR(lengths[0], metric ? 150.0 : 1500.0, 0.01);
    // On the screen the line kept its start and its share of the old length.
    const double share = (after->right - after->left) / static_cast<double>(before->right - before->left);
    EXPECT_GT(share, 0.2);
    EXPECT_LT(share, 0.8);
    EXPECT_TRUE(session.programRunning());
}
