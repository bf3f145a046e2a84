// A new user places an outlet and a light in a new plan: four walls drawn
// round a room, Build > Electrical > 110V Outlet clicked 6 inches inside the
// lower wall and Build > Electrical > Light clicked in the room's middle put
// the core library's duplex outlet on the wall and its ceiling light in the
// room, both drawn, without a word of missing items. The saved plan holds
// the two items with those symbols, the outlet on its wall, and defaults
// that keep the items found for their kinds.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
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
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool isElectricalRoadInk(const road::Screenshot& shot, int x, int y)
{
    return shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

struct SavedElectrical {
    std::string symbol;
    int32_t kind = -1;
    bool onWall = false;
};

struct SavedElectricalPlan {
    std::string why;
    std::vector<SavedElectrical> items;
    std::string outletDefault;
    std::string ceilingLightDefault;
};

SavedElectricalPlan readSavedElectricalPlan(const fs::path& path)
{
    SavedElectricalPlan saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        std::vector<lobject*> objects;
        floor.gatherMountedObjects(objects, false);
        for (lobject* object : objects) {
            if (auto* item = dynamic_cast<Electrical*>(object)) {
                saved.items.push_back({item->getTypeName(), item->getKind(), item->getAttachedWall() != nullptr});
            }
        }
        if (auto* defaults = dynamic_cast<ElectricalDefaultInfo*>(document.getGenInfo()->getDefault(24))) {
            const Electrical* outlet = defaults->getDefaultItem(1, false);
            const Electrical* light = defaults->getDefaultItem(10, false);
            saved.outletDefault = outlet != nullptr ? outlet->getTypeName() : "";
            saved.ceilingLightDefault = light != nullptr ? light->getTypeName() : "";
        }
    });
    return saved;
}

} // namespace

TEST(ElectricalDefaultsRoad, ANewPlansOutletAndLightCommandsPlaceTheCoreLibrarysItems)
{
    road::RoadSession session("road-electrical-defaults");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // A room of ten feet by eight (a new plan shows 3.2 pixels to the inch)
    // whose lower wall runs along the middle.
    road::drawStraightWalls(
        session, road::wallsRound({{cx - 192, cy - 307}, {cx + 192, cy - 307}, {cx + 192, cy}, {cx - 192, cy}}));
    session.moveOffWindow();
    session.settle();
    const auto room = session.screenshotWhen([&](const road::Screenshot& now) {
        for (int y = cy - 150; y < cy + 20; ++y) {
            if (isElectricalRoadInk(now, cx + 100, y)) {
                return true;
            }
        }
        return false;
    });
    ASSERT_TRUE(room.has_value()) << "no room drawn";
    // The lower wall's inner surface: the first drawn row going down from
    // the room's middle.
    int surface = cy - 150;
    while (surface < cy + 20 && !isElectricalRoadInk(*room, cx + 100, surface)) {
        ++surface;
    }
    ASSERT_LT(surface, cy + 20) << "no lower wall";

    // The outlet 6 inches (19 pixels) inside the wall, the light in the
    // room's middle.
    session.chooseMenu({"alt+b", "e", "1"});
    session.settle();
    session.click(cx, surface - 19);
    session.settle();
    session.chooseMenu({"alt+b", "e", "l"});
    session.settle();
    const int middleY = (cy + cy - 307) / 2;
    session.click(cx, middleY);
    session.settle();
    session.moveOffWindow();
    // The outlet on the wall's face, 3 inches (10 pixels) wide; the light
    // 12 inches (38 pixels) square round the click.
    const road::Box outletBox{cx - 12, surface - 8, cx + 12, surface + 1};
    const road::Box lightBox{cx - 24, middleY - 24, cx + 24, middleY + 24};
    const auto placed = session.screenshotWhen([&](const road::Screenshot& now) {
        return road::differingPixels(*room, now, outletBox) > 0 && road::differingPixels(*room, now, lightBox) > 0;
    });
    ASSERT_TRUE(placed.has_value());
    placed->savePng(road::artifactFolder() / "electrical-defaults-placed.png");
    EXPECT_GT(road::differingPixels(*room, *placed, outletBox), 8) << "no outlet drawn on the lower wall";
    EXPECT_GT(road::differingPixels(*room, *placed, lightBox), 60) << "no light drawn in the room's middle";
    // Nothing drawn far from both.
    EXPECT_EQ(road::differingPixels(*room, *placed, road::Box{cx - 150, cy - 290, cx - 60, cy - 200}), 0);
    EXPECT_TRUE(road::answerMessages(session, 500ms).empty()) << "a message on the way";

    const fs::path saved = session.folder() / "plans" / "electrical-defaults.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedElectricalPlan read = readSavedElectricalPlan(saved);
    EXPECT_EQ(read.why, "");
    ASSERT_EQ(read.items.size(), 2u) << "an item for each click";
    int outlets = 0;
    int lights = 0;
    for (const SavedElectrical& item : read.items) {
        SCOPED_TRACE(item.symbol);
        EXPECT_EQ(item.kind, Electrical::skNONE) << "the kind's symbol was taken";
        if (item.symbol == "Duplex Outlet") {
            ++outlets;
            EXPECT_TRUE(item.onWall) << "the outlet hangs on its wall";
        } else if (item.symbol == "Ceiling Light") {
            ++lights;
            EXPECT_FALSE(item.onWall);
        }
    }
    EXPECT_EQ(outlets, 1);
    EXPECT_EQ(lights, 1);
    EXPECT_EQ(read.outletDefault, "Duplex Outlet") << "the defaults keep what they found";
    EXPECT_EQ(read.ceilingLightDefault, "Ceiling Light");
    road::exitWithFileMenu(session, *frame);

    // The program started again opens the saved plan: both items show in
    // their symbols' colour, and saved again the plan still holds them.
    std::string reopenedFrame;
    const auto reopened = road::openPlanInSelectObjects(session, saved, reopenedFrame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    const auto symbolInk = [](const road::Screenshot& shot) {
        int count = 0;
        const road::Box canvas = road::planCanvas(shot);
        for (int y = canvas.top; y <= canvas.bottom; ++y) {
            for (int x = canvas.left; x <= canvas.right; ++x) {
                const uint32_t pixel = shot.at(x, y);
                count += ((pixel >> 16) & 0xFF) > 180 && ((pixel >> 8) & 0xFF) < 100 && (pixel & 0xFF) < 100 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(symbolInk(*placed), 60) << "the placed symbols' colour";
    const auto shown = session.screenshotWhen([&](const road::Screenshot& now) { return symbolInk(now) > 60; });
    ASSERT_TRUE(shown.has_value());
    shown->savePng(road::artifactFolder() / "electrical-defaults-reopened.png");
    EXPECT_GT(symbolInk(*shown), 60) << "the reopened plan shows no electrical symbols";
    const fs::path again = session.folder() / "plans" / "electrical-defaults-again.plan";
    ASSERT_TRUE(road::saveAs(session, reopenedFrame, again)) << session.windowName(reopenedFrame);
    const SavedElectricalPlan readAgain = readSavedElectricalPlan(again);
    EXPECT_EQ(readAgain.why, "");
    ASSERT_EQ(readAgain.items.size(), 2u);
    std::vector<std::string> symbols;
    for (const SavedElectrical& item : readAgain.items) {
        symbols.push_back(item.symbol);
    }
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(symbols, (std::vector<std::string>{"Ceiling Light", "Duplex Outlet"}));
    road::exitWithFileMenu(session, reopenedFrame);
}
