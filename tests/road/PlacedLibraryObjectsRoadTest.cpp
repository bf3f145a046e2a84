// A fixture and a plant taken from the library browser and placed in a new
// plan by clicks, as a user places them: both are drawn where they were
// clicked; a click inside either selects it; the fixture is dragged by its move
// handle somewhere else, while a drag of its turn handle leaves it as it is
// (a new plan does not let fixtures be resized or turned); Edit > Undo puts
// it back and Edit > Redo moves it again; a double click opens its dialog;
// the plan saved, closed and opened again holds one plant image with its
// plant data and one placed symbol where it was moved, drawn as before.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "library/LibMgr.h"
#include "library/libSymbolElement.h"
#include "road/LibrarySearchSteps.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/UserLibrary.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantImage.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// What a saved plan holds of the two placed objects.
struct PlacedPair {
    std::string why;
    int plantImages = 0;
    int symbolObjects = 0;
    int otherCabinets = 0;
    std::string scientificName;
    std::string commonName;
    double matureHeight = 0.0;
    double plantHalfWidth = 0.0;
    int32_t plantHeight = 0;
    Location2 plantAt;
    std::string symbolName;
    Location2 symbolAt;
    double symbolWidth = 0.0;
    Vector2 front;
};

PlacedPair readPlacedPair(const fs::path& path)
{
    PlacedPair pair;
    pair.why = road::visitSavedFirstFloor(path, [&](plan& floor) {
        for (BillBoard* billboard : floor.getBillboards()) {
            if (auto* plant = dynamic_cast<plantImage*>(billboard); plant != nullptr && plant->which() == 120) {
                ++pair.plantImages;
                pair.scientificName = plant->getScientificName();
                pair.commonName = plant->getCommonName();
                pair.matureHeight = plant->getMatureHeight();
                pair.plantHalfWidth = plant->getHalfWidth();
                pair.plantHeight = plant->getHeight();
                pair.plantAt = plant->getPosition();
            }
        }
        const auto& cabinets = floor.getCabinets();
        for (int32_t i = 0; i < cabinets.size(); ++i) {
            const cabinet* each = cabinets.getAt(i);
            const auto* symbol = dynamic_cast<const SymbolObject*>(each);
            if (symbol == nullptr || symbol->which() != SymbolObject::kType) {
                pair.otherCabinets += each != nullptr ? 1 : 0;
                continue;
            }
            ++pair.symbolObjects;
            pair.symbolName = symbol->getLinkedSymbol() != nullptr ? symbol->getLinkedSymbol()->getName() : "";
            pair.symbolAt = symbol->getPosition();
            pair.symbolWidth = symbol->getWidth();
            pair.front = symbol->getDepthLine().getDirection(STARTV);
        }
    });
    return pair;
}

// The box of the runs of 8 to 16 changed pixels along the rows of the area:
// a handle's filled square, told from the lines a selection redraws, which
// change a pixel or two of a row, or the whole row of an edge.
road::Box changedSquare(const road::Screenshot& before, const road::Screenshot& after, const road::Box& area)
{
    road::Box box{area.right + 1, area.bottom + 1, area.left - 1, area.top - 1};
    for (int y = area.top; y <= area.bottom; ++y) {
        int run = 0;
        for (int x = area.left; x <= area.right + 1; ++x) {
            const bool changed = x <= area.right && before.contains(x, y) && after.contains(x, y) &&
                                 before.at(x, y) != after.at(x, y);
            if (changed) {
                ++run;
                continue;
            }
            if (run >= 8 && run <= 16) {
                box = {std::min(box.left, x - run), std::min(box.top, y), std::max(box.right, x - 1),
                       std::max(box.bottom, y)};
            }
            run = 0;
        }
    }
    return box;
}

} // namespace

TEST(PlacedLibraryObjectsRoad, AFixtureAndAPlantFromTheBrowserArePlacedMovedUndoneSavedAndReopened)
{
    road::RoadSession session("road-placed-library-objects");
    ASSERT_TRUE(session.ready()) << session.failure();

    // The user library holds a fixture without a plan block (placed, it
    // draws its outline) and a plant picture of a given size, made in
    // inches: in the new plan, in centimetres, it keeps its real size.
    auto stool = std::make_shared<baseSymbol>(nullptr);
    stool->setDimension(0, 30);
    stool->setDimension(1, 22);
    stool->setDimension(2, 36);
    stool->setSymbolKind(0);
    stool->setName("Stool");
    libSymbolElement fixture(stool);
    fixture.setName("Stool");
    fixture.setKind(0);
    auto maple = std::make_shared<plantImage>(nullptr);
    maple->setScientificName("Acer rubrum");
    maple->setCommonName("Red Maple");
    maple->setMatureHeight(240.0);
    maple->setWidthToHeightRatio(1.0);
    maple->setHeight(16 * 24);
    ASSERT_EQ(maple->getHalfWidth(), 12.0);
    libObjectElement plantElement(maple, true);
    plantElement.setMetric(false);
    plantElement.setName("Red Maple");
    plantElement.setKind(21);
    std::string failure;
    const auto userLibrary =
        road::fillUserLibrary(session, {{&fixture, {"Fixtures"}}, {&plantElement, {"Plants"}}}, failure);
    ASSERT_TRUE(userLibrary.has_value()) << failure;

    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const auto docked = road::showDockedBrowser(session);
    ASSERT_TRUE(docked.has_value()) << "no docked library browser";
    const road::Box canvas = road::planCanvas(*docked);
    const int middleY = (canvas.top + canvas.bottom) / 2;
    const int stoolX = canvas.left + (canvas.right - canvas.left) / 4;
    const int plantX = stoolX + 200;
    const auto intoPlan = [&]() {
        session.moveMouse((canvas.left + canvas.right) / 2, middleY);
        session.settle();
    };
    const auto planShot = [&](const std::string& name) {
        session.moveOffWindow();
        session.settle();
        auto shot = session.screenshot();
        if (shot) {
            shot->savePng(road::artifactFolder() / ("placed-library-" + name + ".png"));
        }
        return shot;
    };

    // The fixture: found by the search, picked, clicked into the plan.
    intoPlan();
    std::string searchFailure;
    const auto search = road::searchAndPickFirst(session, "stool", "Stool", "placed-library-search-stool.png",
                                                 searchFailure);
    ASSERT_TRUE(search.has_value()) << searchFailure;
    session.xdotool({"windowunmap", *search});
    session.settle();
    const auto beforeStool = planShot("before-stool");
    ASSERT_TRUE(beforeStool.has_value());
    session.click(stoolX, middleY);
    session.settle();
    const auto withStool = planShot("stool");
    ASSERT_TRUE(withStool.has_value());
    const road::Box stoolBox = road::changedBox(*beforeStool, *withStool, canvas);
    ASSERT_FALSE(stoolBox.empty()) << "nothing drawn where the stool was placed";
    EXPECT_GT(road::differingPixels(*beforeStool, *withStool, canvas), 100);
    EXPECT_TRUE(stoolBox.left <= stoolX + 40 && stoolBox.right >= stoolX - 40) << "not where it was clicked";

    // The plant, the same way.
    intoPlan();
    const auto plantSearch = road::searchAndPickFirst(session, "maple", "Red Maple",
                                                      "placed-library-search-maple.png", searchFailure);
    ASSERT_TRUE(plantSearch.has_value()) << searchFailure;
    session.xdotool({"windowunmap", *plantSearch});
    session.settle();
    intoPlan();
    const auto beforePlant = planShot("before-plant");
    ASSERT_TRUE(beforePlant.has_value());
    session.click(plantX, middleY);
    session.settle();
    const auto withBoth = planShot("both");
    ASSERT_TRUE(withBoth.has_value());
    const road::Box plantBox = road::changedBox(*beforePlant, *withBoth, canvas);
    ASSERT_FALSE(plantBox.empty()) << "nothing drawn where the plant was placed";
    EXPECT_GT(road::differingPixels(*beforePlant, *withBoth, canvas), 100);
    EXPECT_TRUE(plantBox.left <= plantX && plantBox.right >= plantX && plantBox.top <= middleY &&
                plantBox.bottom >= middleY)
        << "the plant is not drawn round the point clicked";

    const fs::path placedPath = session.folder() / "plans" / "placed.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, placedPath)) << session.windowName(*frame);
    const PlacedPair placed = readPlacedPair(placedPath);
    ASSERT_EQ(placed.why, "");
    EXPECT_EQ(placed.plantImages, 1);
    EXPECT_EQ(placed.symbolObjects, 1);
    EXPECT_EQ(placed.otherCabinets, 0);
    EXPECT_EQ(placed.scientificName, "Acer rubrum");
    EXPECT_EQ(placed.commonName, "Red Maple");
    // 24 inches wide and high, mature at 240: 60 cm, 600 mm and 600 cm.
    EXPECT_EQ(placed.plantHalfWidth, 30.0);
    EXPECT_EQ(placed.plantHeight, 600);
    EXPECT_EQ(placed.matureHeight, 600.0);
    EXPECT_EQ(placed.symbolName, "Stool");

    // Edit > Select Objects; a click inside the stool selects it: its move
    // handle shows at the middle of its front, its turn handle beyond.
    session.xdotool({"windowactivate", "--sync", *frame});
    road::menu(session, "e", "s");
    session.settle(1000ms);
    session.keys({"Return"});
    session.settle();
    // A click inside the plant's circle selects it first: its move handle
    // shows at its middle.
    session.waitPastDoubleClick();
    session.click(plantX + 10, middleY + 10);
    session.settle();
    const auto plantSelected = planShot("plant-selected");
    ASSERT_TRUE(plantSelected.has_value());
    // Inside the circle: its top row and the turn handle above it left out.
    const road::Box plantHandle = changedSquare(
        *withBoth, *plantSelected, {plantBox.left + 3, plantBox.top + 3, plantBox.right - 3, plantBox.bottom - 3});
    ASSERT_FALSE(plantHandle.empty()) << "the plant shows no move handle: not selected";
    EXPECT_NEAR((plantHandle.left + plantHandle.right) / 2.0, plantX, 2.0);
    EXPECT_NEAR((plantHandle.top + plantHandle.bottom) / 2.0, middleY, 2.0);

    const int stoolMiddleX = (stoolBox.left + stoolBox.right) / 2;
    const int stoolMiddleY = (stoolBox.top + stoolBox.bottom) / 2;
    session.waitPastDoubleClick();
    session.click(stoolMiddleX, stoolMiddleY);
    session.settle();
    const auto selected = planShot("selected");
    ASSERT_TRUE(selected.has_value());
    const road::Box leftOfPlant{canvas.left, canvas.top, plantBox.left - 3, canvas.bottom};
    const road::Box moveHandle =
        changedSquare(*withBoth, *selected, {stoolBox.left, stoolMiddleY, stoolBox.right, stoolBox.bottom + 4});
    const road::Box turnHandle =
        road::changedBox(*withBoth, *selected,
                         {stoolBox.left, stoolBox.bottom + 5, stoolBox.right, stoolBox.bottom + 60});
    ASSERT_FALSE(moveHandle.empty()) << "the stool shows no move handle: not selected";
    ASSERT_FALSE(turnHandle.empty()) << "the stool shows no turn handle";
    EXPECT_NEAR((moveHandle.left + moveHandle.right) / 2.0, stoolMiddleX, 2.0) << "the move handle is off its front";
    EXPECT_GT(moveHandle.bottom, stoolMiddleY) << "the move handle is off its front";

    // Its move handle dragged 120 pixels right: the stool is drawn there.
    constexpr int kMoveRight = 120;
    const int handleX = (moveHandle.left + moveHandle.right) / 2;
    const int handleY = (moveHandle.top + moveHandle.bottom) / 2;
    session.waitPastDoubleClick();
    session.press(handleX, handleY);
    session.moveHeld(handleX, handleY, handleX + kMoveRight, handleY);
    session.release();
    session.settle();
    const auto moved = planShot("moved");
    ASSERT_TRUE(moved.has_value());
    const road::Box movedBox = road::changedBox(*beforeStool, *moved, leftOfPlant);
    ASSERT_FALSE(movedBox.empty());
    EXPECT_NEAR(movedBox.left, stoolBox.left + kMoveRight, 3) << "the stool is not drawn where it was dragged";
    EXPECT_NEAR(movedBox.right, stoolBox.right + kMoveRight, 3);
    EXPECT_NEAR(movedBox.top, stoolBox.top, 3);

    const fs::path movedPath = session.folder() / "plans" / "moved.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, movedPath)) << session.windowName(*frame);
    const PlacedPair afterMove = readPlacedPair(movedPath);
    ASSERT_EQ(afterMove.why, "");
    // Plan units per pixel, from the two clicks that placed the objects.
    const double unitsPerPixel = (placed.plantAt.x - placed.symbolAt.x) / (plantX - stoolX);
    ASSERT_GT(unitsPerPixel, 0.1);
    EXPECT_NEAR(afterMove.symbolAt.x - placed.symbolAt.x, kMoveRight * unitsPerPixel, 3.0 * unitsPerPixel);
    EXPECT_NEAR(afterMove.symbolAt.y, placed.symbolAt.y, 2.0 * unitsPerPixel);
    EXPECT_EQ(afterMove.plantAt, placed.plantAt) << "the plant moved with the stool";

    // Its turn handle dragged round to the right of the point it turns
    // about (the middle of its back): a new plan does not let fixtures be
    // resized, and so not turned either; the stool stays as it was.
    const int turnX = (turnHandle.left + turnHandle.right) / 2 + kMoveRight;
    const int turnY = (turnHandle.top + turnHandle.bottom) / 2;
    session.waitPastDoubleClick();
    session.press(turnX, turnY);
    session.moveHeld(turnX, turnY, stoolMiddleX + kMoveRight + 80, stoolBox.top + 4, 12);
    session.release();
    session.settle();
    const auto turned = planShot("turned");
    ASSERT_TRUE(turned.has_value());
    const road::Box turnedBox = road::changedBox(*beforeStool, *turned, leftOfPlant);
    EXPECT_NEAR(turnedBox.left, movedBox.left, 3) << "the stool turned";
    EXPECT_NEAR(turnedBox.right, movedBox.right, 3) << "the stool turned";
    const fs::path turnedPath = session.folder() / "plans" / "turned.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, turnedPath)) << session.windowName(*frame);
    const PlacedPair afterTurn = readPlacedPair(turnedPath);
    ASSERT_EQ(afterTurn.why, "");
    EXPECT_EQ(afterTurn.front.dx, placed.front.dx);
    EXPECT_EQ(afterTurn.front.dy, placed.front.dy);
    EXPECT_EQ(afterTurn.symbolAt, afterMove.symbolAt);
    EXPECT_EQ(afterTurn.symbolWidth, placed.symbolWidth);

    // Edit > Undo takes the move back; Edit > Redo moves it again.
    road::menu(session, "e", "u");
    session.settle();
    const auto undone = planShot("undone");
    ASSERT_TRUE(undone.has_value());
    const road::Box undoneBox = road::changedBox(*beforeStool, *undone, leftOfPlant);
    EXPECT_NEAR(undoneBox.left, stoolBox.left, 3) << "Undo did not take the stool back";
    EXPECT_NEAR(undoneBox.right, stoolBox.right, 3);
    EXPECT_FALSE(road::changedBox(*beforePlant, *undone, {plantBox.left, plantBox.top, plantBox.right, plantBox.bottom})
                     .empty())
        << "Undo took the plant away too";
    road::menu(session, "e", "r");
    session.settle();
    const auto redone = planShot("redone");
    ASSERT_TRUE(redone.has_value());
    const road::Box redoneBox = road::changedBox(*beforeStool, *redone, leftOfPlant);
    EXPECT_NEAR(redoneBox.left, movedBox.left, 3) << "Redo did not move the stool again";
    EXPECT_NEAR(redoneBox.right, movedBox.right, 3);

    // A double click on it opens the dialog of its symbol's kind, whose
    // layer page names the layer of that kind; Escape closes it.
    const auto dialog =
        road::doubleClickFor(session, stoolMiddleX + kMoveRight, stoolMiddleY, "^Fixture Specification$");
    ASSERT_TRUE(dialog.has_value()) << "no dialog; shown: " << road::otherWindows(session);
    std::optional<road::TextMatch> layerTab;
    session.screenshotWhen([&](const road::Screenshot&) {
        const auto shown = session.screenshotWithMenus();
        layerTab = shown ? road::findText(*shown, "Layer", {0, 0, shown->width, shown->height}, 0.1) : std::nullopt;
        return layerTab.has_value();
    });
    ASSERT_TRUE(layerTab.has_value()) << "the dialog shows no Layer page";
    session.click(layerTab->x + layerTab->width / 2, layerTab->y + layerTab->height / 2);
    session.settle();
    std::optional<road::TextMatch> layerName;
    session.screenshotWhen([&](const road::Screenshot&) {
        const auto shown = session.screenshotWithMenus();
        layerName = shown ? road::findText(*shown, "Fixtures, Interior", {0, 0, shown->width, shown->height}, 0.1)
                          : std::nullopt;
        if (shown) {
            shown->savePng(road::artifactFolder() / "placed-library-dialog.png");
        }
        return layerName.has_value();
    });
    EXPECT_TRUE(layerName.has_value()) << "the dialog does not show the layer \"Fixtures, Interior\"";
    session.keys({"Escape"});
    EXPECT_TRUE(session.waitForName(*dialog, "", 5s)) << "the dialog stays open";

    // Saved, closed and opened again: one plant image with its plant data
    // and one placed symbol where it was moved, drawn as before.
    session.waitPastDoubleClick();
    session.click(canvas.left + 20, canvas.bottom - 40);
    session.settle();
    const auto deselected = planShot("deselected");
    ASSERT_TRUE(deselected.has_value());
    EXPECT_NEAR(road::changedBox(*beforeStool, *deselected, leftOfPlant).left, movedBox.left, 3);
    // Window > Fill Window: the plan as a newly opened window shows it.
    road::menu(session, "w", "f");
    session.settle();
    const auto final = planShot("final");
    ASSERT_TRUE(final.has_value());
    EXPECT_GT(road::differingPixels(*deselected, *final, canvas), 100) << "Fill Window changed nothing";
    const fs::path finalPath = session.folder() / "plans" / "final.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, finalPath)) << session.windowName(*frame);
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0", 10s)) << session.windowName(*frame);
    session.settle();
    ASSERT_TRUE(road::openPlan(session, *frame, finalPath)) << session.windowName(*frame);
    session.settle();
    const auto reopened = planShot("reopened");
    ASSERT_TRUE(reopened.has_value());
    EXPECT_FALSE(road::changedBox(*beforeStool, *reopened, canvas).empty()) << "the reopened plan shows nothing";
    EXPECT_LE(road::differingPixels(*final, *reopened, canvas), 20) << "the reopened plan is drawn otherwise";
    const PlacedPair saved = readPlacedPair(finalPath);
    ASSERT_EQ(saved.why, "");
    EXPECT_EQ(saved.plantImages, 1);
    EXPECT_EQ(saved.symbolObjects, 1);
    EXPECT_EQ(saved.otherCabinets, 0);
    EXPECT_EQ(saved.scientificName, "Acer rubrum");
    EXPECT_EQ(saved.commonName, "Red Maple");
    EXPECT_EQ(saved.matureHeight, placed.matureHeight);
    EXPECT_EQ(saved.plantAt, placed.plantAt);
    EXPECT_EQ(saved.symbolName, "Stool");
    EXPECT_EQ(saved.symbolAt, afterMove.symbolAt);
    EXPECT_EQ(saved.symbolWidth, placed.symbolWidth);
    EXPECT_TRUE(session.programRunning());
}
