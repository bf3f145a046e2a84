// Terrain > Plant > Grow all Plants... in the real program: the Grow Plants
// dialog comes from the menu over the plan, and Escape and Return each close
// it with the plan's window still there.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "road/RoadSession.h"

using namespace std::chrono_literals;

TEST(PlantGrowthRoad, GrowAllPlantsOpensFromTheTerrainMenuAndClosesWithEscapeOrReturn)
{
    road::RoadSession session("road-plant-growth");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    session.chooseMenu({"alt+f", "n"});
    ASSERT_TRUE(session.waitForWindow("Untitled 1: Floor Plan", 15s).has_value()) << "no plan window";
    session.settle();

    for (const char* closing : {"Escape", "Return"}) {
        SCOPED_TRACE(closing);
        session.chooseMenu({"alt+r", "p", "g"});
        const auto dialog = session.waitForWindow("^Grow Plants$", 15s);
        ASSERT_TRUE(dialog.has_value()) << "no Grow Plants dialog";
        session.settle(1000ms);
        const auto shot = session.screenshot();
        ASSERT_TRUE(shot.has_value());
        EXPECT_TRUE(shot->savePng(session.folder() / (std::string("grow-") + closing + ".png")));
        session.keys({closing});
        EXPECT_TRUE(session.waitForName(*dialog, "", 5s)) << "the dialog stays open";
        EXPECT_TRUE(session.programRunning());
    }
    EXPECT_TRUE(session.waitForWindow("Untitled 1: Floor Plan", 5s).has_value());
}
