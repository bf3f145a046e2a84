// Terrain > Sprinkler > Sprinkler Head in the real program: with a head
// "Rotor" in the user's library, the command opens the library chooser; the
// head picked there and taken with OK is placed by each click in a new plan,
// its watered circle drawn round the click, and the saved plan holds the
// heads, in their symbol objects, as far apart as the clicks.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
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

TEST(SprinklerRoad, AHeadPickedInTheLibraryChooserIsPlacedWhereClicked)
{
    road::RoadSession session("road-sprinklers");
    ASSERT_TRUE(session.ready()) << session.failure();

    libSymbolElement rotor(std::make_shared<sprinklerObject>(nullptr));
    rotor.setName("Rotor");
    rotor.setKind(22);
    std::string failure;
    ASSERT_TRUE(road::fillUserLibrary(session, {{&rotor, {"Sprinklers"}}}, failure).has_value()) << failure;

    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    // "&Stepping Stone" comes before "&Sprinkler": the second S reaches it.
    session.chooseMenu({"alt+r", "s", "s", "Right", "h"});
    ASSERT_TRUE(session.waitForWindow("^Select Library Object$", 15s).has_value())
        << "no library chooser: " << road::otherWindows(session);
    session.settle(1500ms);
    // The head is picked in the tree: User Libraries clicked, then opened
    // level by level from the keyboard until "Rotor" shows; then clicked.
    std::optional<road::TextMatch> rotorLabel;
    for (int level = 0; level < 4 && !rotorLabel; ++level) {
        const auto chooser = session.screenshotWithMenus();
        ASSERT_TRUE(chooser.has_value());
        const road::Rect whole{0, 0, chooser->width, chooser->height};
        rotorLabel = road::findText(*chooser, "Rotor", whole);
        if (rotorLabel) {
            break;
        }
        if (level == 0) {
            const auto user = road::findText(*chooser, "User Libraries", whole);
            ASSERT_TRUE(user.has_value()) << "no User Libraries in the chooser";
            session.click(user->x + user->width / 2, user->y + user->height / 2);
            session.settle(500ms);
        }
        session.keys({"Right"});
        session.settle(500ms);
        session.keys({"Down"});
        session.settle(500ms);
    }
    ASSERT_TRUE(rotorLabel.has_value()) << "the chooser shows no head \"Rotor\"";
    session.click(rotorLabel->x + rotorLabel->width / 2, rotorLabel->y + rotorLabel->height / 2);
    session.settle();
    const auto picked = session.screenshotWithMenus();
    ASSERT_TRUE(picked.has_value());
    const road::Rect below{0, rotorLabel->y, picked->width, picked->height};
    std::optional<road::TextMatch> ok = road::findText(*picked, "&OK", below, 0.1);
    if (!ok) {
        // Its label read beside the button's edge: OK lies right of Cancel.
        const auto cancel = road::findText(*picked, "&Cancel", below, 0.1);
        ASSERT_TRUE(cancel.has_value()) << "no Cancel and OK buttons in the chooser";
        ok = road::TextMatch{};
        ok->x = cancel->x + cancel->width + 70;
        ok->y = cancel->y;
        ok->height = cancel->height;
    }
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    session.settle();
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
