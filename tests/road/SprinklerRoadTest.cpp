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
