// Terrain > Sprinkler > Sprinkler Head in the real program: with a head
// "Rotor" in the user's library, the command opens the library chooser; the
// head picked there and taken with OK is placed by each click in a new plan,
// its watered circle drawn round the click, and the saved plan holds the
// heads, in their symbol objects, as far apart as the clicks.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "library/libSymbolElement.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/UserLibrary.h"
#include "symbols/SymbolObject.h"
#include "symbols/sprinklerObject.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A head "Rotor" in the user's library, a new plan, and Terrain > Sprinkler
// > Sprinkler Head chosen: the plan's frame window, none when it failed (the
// failure told).
std::optional<std::string> startSprinklerHeadCommand(road::RoadSession& session, std::string& failure)
{
    libSymbolElement rotor(std::make_shared<sprinklerObject>(nullptr));
    rotor.setName("Rotor");
    rotor.setKind(22);
    if (!road::fillUserLibrary(session, {{&rotor, {"Sprinklers"}}}, failure).has_value()) {
        return std::nullopt;
    }
    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    if (!frame.has_value()) {
        return std::nullopt;
    }
    // "&Stepping Stone" comes before "&Sprinkler": the second S reaches it.
    session.chooseMenu({"alt+r", "s", "s", "Right", "h"});
    return frame;
}

} // namespace

TEST(SprinklerRoad, AHeadPickedInTheLibraryChooserIsPlacedWhereClicked)
{
    road::RoadSession session("road-sprinklers");
    ASSERT_TRUE(session.ready()) << session.failure();

    std::string failure;
    const auto frame = startSprinklerHeadCommand(session, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    // The head is picked in the tree and taken with OK.
    const std::string picked = road::pickInLibraryChooser(session, "Rotor");
    ASSERT_EQ(picked, "");
    EXPECT_EQ(road::otherWindows(session), "") << "OK left the chooser open";
    session.moveOffWindow();
    session.settle();

    // A click in the middle of the canvas: the head's watered circle (its
    // radius 120 inches) is drawn round it, which gives the view's scale.
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    const road::Box canvas = road::planCanvas(*before);
    const int x = (canvas.left + canvas.right) / 2 - 80;
    const int y = (canvas.top + canvas.bottom) / 2;
    session.click(x, y);
    session.settle();
    session.moveOffWindow();
    const auto placed = session.screenshotWhen([&](const road::Screenshot& now) {
        const road::Box drawn = road::drawnBox(now);
        return !drawn.empty() && drawn.bottom - drawn.top > 150;
    });
    ASSERT_TRUE(placed.has_value());
    placed->savePng(road::artifactFolder() / "sprinkler-placed.png");
    const road::Box spray = road::drawnBox(*placed);
    const int width = spray.right - spray.left;
    const int height = spray.bottom - spray.top;
    ASSERT_GT(height, 150) << "no spray drawn round the click: the chosen head was not placed";
    EXPECT_NEAR(width, height, 4) << "the spray is a circle";
    // The head stands its own depth (a few pixels here) below the click.
    EXPECT_NEAR((spray.left + spray.right) / 2, x, 4) << "round the click";
    EXPECT_NEAR((spray.top + spray.bottom) / 2, y, 12) << "round the click";
    // A second click 160 pixels to the right places a second head.
    session.click(x + 160, y);
    session.settle();

    const fs::path saved = session.folder() / "plans" / "sprinklers.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    std::vector<Location2> heads;
    std::string kinds;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             floor.forEachObject(
                                                 [&](lobject& object) {
                                                     auto* symbol = dynamic_cast<SymbolObject*>(&object);
                                                     if (symbol != nullptr &&
                                                         dynamic_cast<const sprinklerObject*>(
                                                             symbol->getLinkedSymbol()) != nullptr) {
                                                         heads.push_back(symbol->getDepthLine().getStart());
                                                     }
                                                     kinds += " " + std::to_string(object.which());
                                                 },
                                                 VisitReach::plain);
                                         }),
              "");
    ASSERT_EQ(heads.size(), 2u) << "the saved plan holds a head in its symbol object for each click; it holds"
                                << kinds;
    const double apart = 160.0 * 240.0 / width;
    EXPECT_NEAR(std::fabs(heads[1].x - heads[0].x), apart, apart * 0.03)
        << "the heads stand as far apart as the clicks";
    EXPECT_NEAR(heads[1].y, heads[0].y, 1.0);
    road::exitWithFileMenu(session, *frame);
}

namespace {

// The window's place and size as the window manager reports them; empty
// when unknown.
road::Rect sprinklerChooserRect(road::RoadSession& session, const std::string& window)
{
    const road::CommandResult shown = session.xdotool({"getwindowgeometry", "--shell", window});
    int values[4] = {0, 0, 0, 0};
    const char* const keys[4] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
    std::istringstream lines(shown.output);
    for (std::string line; std::getline(lines, line);) {
        for (int key = 0; key < 4; ++key) {
            if (line.rfind(keys[key], 0) == 0) {
                values[key] = std::stoi(line.substr(std::string(keys[key]).size()));
            }
        }
    }
    return road::Rect{values[0], values[1], values[0] + values[2], values[1] + values[3]};
}

} // namespace

// The chooser made larger by its corner: its buttons go with the corner,
// the tree stays where it was; its Help asks the program's help, which
// answers in a window of its own, and the chooser stays up for Cancel.
TEST(SprinklerRoad, TheChoosersButtonsFollowItsCornerAndItsHelpAnswers)
{
    road::RoadSession session("road-sprinkler-chooser");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    ASSERT_TRUE(startSprinklerHeadCommand(session, failure).has_value()) << failure;
    const auto chooser = session.waitForWindow("^Select Library Object$", 15s);
    ASSERT_TRUE(chooser.has_value()) << road::otherWindows(session);
    session.settle(1500ms);

    struct Seen {
        std::optional<road::TextMatch> cancel, help, tree;
    };
    const auto look = [&](const char* file) {
        Seen seen;
        // Only the chooser's own texts: the frame has a Help menu.
        const road::Rect all = sprinklerChooserRect(session, *chooser);
        session.screenshotWhen([&](const road::Screenshot& shot) {
            seen.cancel = road::findText(shot, "&Cancel", all, 0.1);
            seen.help = road::findText(shot, "&Help", all, 0.1);
            seen.tree = road::findText(shot, "User Libraries", all, 0.1);
            if (seen.cancel && seen.help && seen.tree) {
                shot.savePng(road::artifactFolder() / file);
                return true;
            }
            return false;
        });
        return seen;
    };
    const Seen before = look("sprinkler-chooser-before.png");
    ASSERT_TRUE(before.cancel && before.help && before.tree) << "no Cancel, Help and tree in the chooser";
    const road::Rect placed = sprinklerChooserRect(session, *chooser);
    const int width = placed.right - placed.left;
    const int height = placed.bottom - placed.top;
    ASSERT_GT(width, 0);
    session.xdotool({"windowsize", "--sync", *chooser, std::to_string(width + 160), std::to_string(height + 100)});
    session.settle();
    const road::Rect grown = sprinklerChooserRect(session, *chooser);
    ASSERT_EQ(grown.right - grown.left, width + 160);
    ASSERT_EQ(grown.bottom - grown.top, height + 100);
    const Seen after = look("sprinkler-chooser-grown.png");
    ASSERT_TRUE(after.cancel && after.help && after.tree) << "no Cancel, Help and tree in the grown chooser";
    EXPECT_NEAR(after.cancel->x, before.cancel->x + 160, 1) << "Cancel goes with the corner";
    EXPECT_NEAR(after.cancel->y, before.cancel->y + 100, 1);
    EXPECT_NEAR(after.help->x, before.help->x + 160, 1) << "Help goes with the corner";
    EXPECT_NEAR(after.help->y, before.help->y + 100, 1);
    EXPECT_NEAR(after.tree->x, before.tree->x, 1) << "the tree stays at the top left";
    EXPECT_NEAR(after.tree->y, before.tree->y, 1);

    const std::vector<std::string> windowsBefore = session.visibleWindowNames();
    session.click(after.help->x + after.help->width / 2, after.help->y + after.help->height / 2);
    std::string answered;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (answered.empty() && std::chrono::steady_clock::now() < until) {
        for (const std::string& name : session.visibleWindowNames()) {
            if (!name.empty() && std::find(windowsBefore.begin(), windowsBefore.end(), name) == windowsBefore.end()) {
                answered = name;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    if (const auto shot = session.screenshotWithMenus()) {
        shot->savePng(road::artifactFolder() / "sprinkler-chooser-help.png");
    }
    ASSERT_NE(answered, "") << "Help opened no window";
    session.keys({"Return"});
    session.settle();
    const auto gone = std::chrono::steady_clock::now() + 5s;
    while (session.waitForWindow("^" + answered + "$", 200ms) && std::chrono::steady_clock::now() < gone) {
        session.keys({"Escape"});
        session.settle(500ms);
    }
    ASSERT_TRUE(session.waitForWindow("^Select Library Object$", 3s).has_value())
        << "the chooser is not up after Help: " << road::otherWindows(session);
    session.settle();
    const auto closing = session.screenshotWithMenus();
    ASSERT_TRUE(closing.has_value());
    const auto cancel = road::findText(*closing, "&Cancel", sprinklerChooserRect(session, *chooser), 0.1);
    ASSERT_TRUE(cancel.has_value()) << "the chooser's Cancel is gone: " << road::otherWindows(session);
    session.click(cancel->x + cancel->width / 2, cancel->y + cancel->height / 2);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Select Library Object$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    EXPECT_FALSE(session.waitForWindow("^Select Library Object$", 200ms).has_value()) << "Cancel left the chooser open";
}
