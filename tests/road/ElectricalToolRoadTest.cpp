// A user places an outlet and a light in the real program: a plan of four
// walls round a room whose electrical defaults name an outlet and a ceiling
// light is opened, Build > Electrical > 110V Outlet and a click 6 inches
// inside the lower wall put the outlet on that wall, Build > Electrical >
// Light and a click in the room's middle hang the light there. Both symbols
// show; the plan saved and read back holds the two items with the symbols
// of those defaults, the outlet on its wall. A second outlet clicked in
// front of a base cabinet standing against the lower wall goes on the wall's
// face over the counter. A double click on the light opens its electrical
// dialog; the first outlet dragged along its wall stays on the wall's face.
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
#include "cabinets/cabinet.h"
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

// The defaults, and a base cabinet 24 inches wide and deep, 36 high, with
// its back on the lower wall's inner face round 60 along it.
void giveDefaultsAndABaseCabinet(Document& document)
{
    giveElectricalDefaults(document);
    plan* floor = document.getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    Wall* lower = nullptr;
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        Wall* wall = floor->getWalls().getAt(i);
        if (wall != nullptr && wall->getReferenceLine().getStart() == Location2(0, 0) &&
            std::fabs(wall->getReferenceLine().getEndPoint(ENDV).y) < 1e-9) {
            lower = wall;
        }
    }
    ASSERT_NE(lower, nullptr);
    const Location2 back(60, 3);
    auto* base = new cabinet(back, 24 * 16, 24 * 16, 36 * 16, 0, floor);
    base->setKind(cabinet::kBase);
    base->setDepthLine(pvector(back, Vector2(0.0, 1.0, 24.0)));
    base->setSequenceNumber(floor->addCabinet(base));
    // Its back stands against the wall's room side, which lists it.
    base->setAgainstSeq(2, lower->getPlanIndex());
    base->setAgainstSide(0, 2);
    base->linkAgainstObjects();
}

struct SavedItem {
    std::string symbol;
    int32_t kind = -1;
    bool onWall = false;
    Location2 at;
    double along = 0.0;
    int16_t side = -1;
    int32_t height = 0;
    Location2 anchor;
};

} // namespace

TEST(ElectricalToolRoad, AnOutletClickedBesideAWallAndALightInTheRoomArePlacedAndSaved)
{
    road::RoadSession session("road-electrical-tool");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path planPath = session.folder() / "room.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(planPath.string(), 6.0, giveDefaultsAndABaseCabinet));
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
    // Another outlet in front of the base cabinet.
    session.chooseMenu({"alt+b", "e", "1"});
    session.settle();
    session.click(screenX(60.0), screenY(9.0));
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

    // The outlet beside the cabinet, picked and dragged 30 inches along its
    // wall, slides along the wall's face.
    session.waitPastDoubleClick();
    session.click(screenX(120.0), screenY(4.5));
    session.settle();
    session.drag(screenX(120.0), screenY(4.5), screenX(150.0), screenY(4.5), 10);
    session.settle();

    const fs::path saved = session.folder() / "plans" / "electrical.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    std::vector<SavedItem> items;
    int32_t outletHeight = 0;
    int32_t overCounter = 0;
    EXPECT_EQ(road::visitSavedPlan(saved,
                                   [&](Document& document, plan& floor) {
                                       std::vector<lobject*> objects;
                                       floor.gatherMountedObjects(objects, false);
                                       for (lobject* object : objects) {
                                           if (auto* item = dynamic_cast<Electrical*>(object)) {
                                               items.push_back({item->getTypeName(), item->getKind(),
                                                                item->getAttachedWall() != nullptr,
                                                                item->getLocation(), item->getStoredPosition().x,
                                                                item->getWallSide(), item->getHeight(),
                                                                item->getPlacementFrame().anchor});
                                           }
                                       }
                                       if (auto* defaults = dynamic_cast<ElectricalDefaultInfo*>(
                                               document.getGenInfo()->getDefault(24))) {
                                           outletHeight = defaults->getDefaultHeight(0);
                                           overCounter = 36 * 16 + defaults->getDefaultHeight(2);
                                       }
                                   }),
              "");
    ASSERT_EQ(items.size(), 3u) << "the saved plan holds an item for each click";
    std::sort(items.begin(), items.end(), [](const SavedItem& a, const SavedItem& b) {
        return a.symbol != b.symbol ? a.symbol < b.symbol : a.at.x < b.at.x;
    });
    EXPECT_EQ(items[0].symbol, "Road Ceiling Light");
    EXPECT_FALSE(items[0].onWall);
    EXPECT_NEAR(items[0].at.x, 120.0, 3.0);
    EXPECT_NEAR(items[0].at.y, 80.0, 3.0);
    ASSERT_GT(overCounter, outletHeight) << "the counter's height is the higher one";
    // Both outlets on the lower wall's face (y = 3), facing the room (side
    // 0): the one beside the cabinet at the outlets' height, the one in
    // front of it over the counter.
    struct Outlet {
        double along;
        int32_t height;
    };
    const Outlet outlets[] = {{60.0, overCounter}, {150.0, outletHeight}};
    for (int i = 0; i < 2; ++i) {
        const SavedItem& item = items[size_t(i) + 1];
        SCOPED_TRACE(outlets[i].along);
        EXPECT_EQ(item.symbol, "Road Duplex Outlet");
        EXPECT_TRUE(item.onWall) << "the outlet hangs on its wall";
        EXPECT_NEAR(item.at.x, outlets[i].along, 3.0);
        EXPECT_NEAR(item.along, item.at.x, 1e-9);
        EXPECT_EQ(item.side, 0);
        EXPECT_NEAR(item.anchor.y, 3.0, 1e-9) << "on the wall's face";
        EXPECT_EQ(item.height, outlets[i].height);
    }
    for (const SavedItem& item : items) {
        EXPECT_EQ(item.kind, Electrical::skNONE) << item.symbol << ": the kind's symbol was taken";
    }
    road::exitWithFileMenu(session, frame);
}
