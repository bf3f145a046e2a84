// A user places an outlet and a light in the real program: a plan of four
// walls round a room whose electrical defaults name an outlet and a ceiling
// light is opened, Build > Electrical > 110V Outlet and a click 6 inches
// inside the lower wall put the outlet on that wall, Build > Electrical >
// Light and a click in the room's middle hang the light there. Both symbols
// show; the plan saved and read back holds the two items with the symbols
// of those defaults, the outlet on its wall. A double click on the light
// opens its electrical dialog.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The defaults' items of the wall outlet, the wall light (which the Light
// command asks for first) and the ceiling light: symbols of their own names
// and sizes, which draw their outlines in plan.
void giveElectricalDefaults(Document& document)
{
    auto* defaults = dynamic_cast<ElectricalDefaultInfo*>(document.getGenInfo()->getDefault(24));
    ASSERT_NE(defaults, nullptr);
    struct Made {
        int kind;
        const char* name;
        uint32_t flags;
        double width;
        double depth;
    };
    for (const Made m : {Made{1, "Road Duplex Outlet", 0x10 | 0x40, 6.0, 3.0},
                         Made{9, "Road Wall Light", 0x10 | 0x80, 8.0, 4.0},
                         Made{10, "Road Ceiling Light", 0x8 | 0x80, 16.0, 16.0}}) {
        Electrical item(nullptr);
        auto* symbol = new baseSymbol(&document);
        symbol->setSymbolName(m.name);
        symbol->setSymbolFlags(m.flags);
        symbol->setDimension(0, m.width);
        symbol->setDimension(1, m.depth);
        symbol->setDimension(2, 4.0);
        item.setSymbol(symbol);
        defaults->setDefaultItem(m.kind, &item);
    }
}

struct SavedItem {
    std::string symbol;
    int32_t kind = -1;
    bool onWall = false;
    Location2 at;
};

} // namespace

TEST(ElectricalToolRoad, AnOutletClickedBesideAWallAndALightInTheRoomArePlacedAndSaved)
{
    road::RoadSession session("road-electrical-tool");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path planPath = session.folder() / "room.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(planPath.string(), 6.0, giveElectricalDefaults));
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, planPath, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;

    // The walls fill the window: their outer faces span 246 by 166 units
    // round centre lines from (0, 0) to (240, 160), y up the plan.
    const road::Box walls = road::drawnBox(*opened);
    ASSERT_FALSE(walls.empty()) << "no walls shown";
    const double scale = (walls.right - walls.left) / 246.0;
    ASSERT_GT(scale, 1.0);
    const auto screenX = [&](double x) { return static_cast<int>(std::lround(walls.left + (x + 3.0) * scale)); };
    const auto screenY = [&](double y) { return static_cast<int>(std::lround(walls.bottom - (y + 3.0) * scale)); };

    // The outlet: 6 inches inside the lower wall's inner face.
    session.chooseMenu({"alt+b", "e", "1"});
    session.settle();
    session.click(screenX(120.0), screenY(9.0));
    session.settle();
    // The light: the room's middle.
    session.chooseMenu({"alt+b", "e", "l"});
    session.settle();
    session.click(screenX(120.0), screenY(80.0));
    session.settle();
    session.moveOffWindow();
    const road::Box outletBox{screenX(114.0), screenY(8.0), screenX(126.0), screenY(2.0)};
    const road::Box lightBox{screenX(110.0), screenY(90.0), screenX(130.0), screenY(70.0)};
    const auto placed = session.screenshotWhen([&](const road::Screenshot& now) {
        return road::differingPixels(*opened, now, outletBox) > 0 && road::differingPixels(*opened, now, lightBox) > 0;
    });
    ASSERT_TRUE(placed.has_value());
    placed->savePng(road::artifactFolder() / "electrical-tool-placed.png");
    // The outlet's outline, 6 by 3 units on the wall's face, and the light's,
    // 16 by 16 under the click.
    EXPECT_GT(road::differingPixels(*opened, *placed, outletBox), static_cast<int>(6.0 * scale))
        << "no outlet symbol on the lower wall's face";
    EXPECT_GT(road::differingPixels(*opened, *placed, lightBox), static_cast<int>(32.0 * scale))
        << "no light symbol in the room's middle";

    // In Select Objects a click picks the light and a double click opens its
    // dialog, which names its symbol; Cancel closes it.
    road::chooseSelectObjects(session);
    session.settle();
    session.click(screenX(120.0), screenY(80.0));
    session.settle();
    const auto dialog =
        road::doubleClickFor(session, screenX(120.0), screenY(80.0), "^Electrical Service Specification$");
    if (!dialog.has_value()) {
        if (const auto missed = session.screenshotWithMenus()) {
            missed->savePng(road::artifactFolder() / "electrical-tool-no-dialog.png");
        }
    }
    ASSERT_TRUE(dialog.has_value()) << "no electrical dialog: " << road::otherWindows(session);
    session.settle();
    const auto shownDialog = road::dialogShowing(session, {"Road Ceiling Light", "Offset From Ceiling"});
    if (shownDialog.has_value()) {
        shownDialog->savePng(road::artifactFolder() / "electrical-tool-dialog.png");
    }
    EXPECT_TRUE(shownDialog.has_value() &&
                road::findText(*shownDialog, "Road Ceiling Light", {0, 0, shownDialog->width, shownDialog->height}, 0.1))
        << "the dialog names the light's symbol";
    session.keys({"Escape"});
    EXPECT_TRUE(session.waitForName(*dialog, "", 10s)) << "Cancel left the dialog open";
    session.settle();

    const fs::path saved = session.folder() / "plans" / "electrical.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    std::vector<SavedItem> items;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             std::vector<lobject*> objects;
                                             floor.gatherMountedObjects(objects, false);
                                             for (lobject* object : objects) {
                                                 if (auto* item = dynamic_cast<Electrical*>(object)) {
                                                     items.push_back({item->getTypeName(), item->getKind(),
                                                                      item->getAttachedWall() != nullptr,
                                                                      item->getLocation()});
                                                 }
                                             }
                                         }),
              "");
    ASSERT_EQ(items.size(), 2u) << "the saved plan holds an item for each click";
    std::sort(items.begin(), items.end(), [](const SavedItem& a, const SavedItem& b) { return a.symbol < b.symbol; });
    EXPECT_EQ(items[0].symbol, "Road Ceiling Light");
    EXPECT_FALSE(items[0].onWall);
    EXPECT_NEAR(items[0].at.x, 120.0, 3.0);
    EXPECT_NEAR(items[0].at.y, 80.0, 3.0);
    EXPECT_EQ(items[1].symbol, "Road Duplex Outlet");
    EXPECT_TRUE(items[1].onWall) << "the outlet hangs on its wall";
    EXPECT_NEAR(items[1].at.x, 120.0, 3.0);
    for (const SavedItem& item : items) {
        EXPECT_EQ(item.kind, Electrical::skNONE) << item.symbol << ": the kind's symbol was taken";
    }
    road::exitWithFileMenu(session, frame);
}
