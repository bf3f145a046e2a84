// A terrain and its elevation points in a plan file, in the real program:
// Terrain > Create Terrain Perimeter, three elevation points clicked in it,
// File > Save As; the saved plan holds one terrain and the three points, and
// the program started again on the saved plan draws the perimeter.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"

using namespace std::chrono_literals;

TEST(TerrainFileRoad, TheTerrainAndItsPointsComeBackFromTheSavedPlan)
{
    road::RoadSession session("road-terrain-file");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const std::optional<std::string> frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    session.chooseMenu({"alt+r", "t"});
    session.settle(1500ms);

    // Three elevation points inside the terrain: each its dialog, confirmed.
    const int spots[3][2] = {{560, 450}, {700, 450}, {640, 560}};
    for (const auto& spot : spots) {
        session.chooseMenu({"alt+r", "e", "p"});
        session.settle(1000ms);
        session.click(spot[0], spot[1]);
        const auto dialog = session.waitForWindow("^Elevation Point Specification$", 15s);
        ASSERT_TRUE(dialog.has_value()) << "no dialog of the point at " << spot[0] << ", " << spot[1];
        session.settle(1000ms);
        session.keys({"Return"});
        EXPECT_TRUE(session.waitForName(*dialog, "", 5s)) << "Return left the point's dialog open";
        EXPECT_FALSE(session.waitForWindow("^Information$", 2s).has_value()) << "the plan's terrain was not found";
        session.keys({"Escape"});
        session.settle();
    }

    const std::filesystem::path saved = session.folder() / "plans" / "terrain-points.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << "the plan was not saved";
    int terrains = 0;
    int points = 0;
    size_t perimeterEdges = 0;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        const auto count = [&](lobject* object) {
            if (object == nullptr) {
                return;
            }
            if (object->which() == 95) {
                ++terrains;
                if (auto* outline = dynamic_cast<polyLine*>(object)) {
                    perimeterEdges = outline->getEdges().size();
                }
            }
            points += object->which() == 201 ? 1 : 0;
        };
        for (lobject* object : floor.getAnnotationList()) {
            count(object);
        }
        const auto& pictured = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < pictured.size(); ++i) {
            count(pictured.getAt(i));
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(terrains, 1) << "the saved plan does not hold one terrain";
    EXPECT_EQ(points, 3) << "the saved plan does not hold the three points";
    EXPECT_EQ(perimeterEdges, 4u) << "the terrain came back without its perimeter";

    // Closed and started again on the saved plan: the perimeter is drawn.
    session.stopProgram();
    std::string reopenedFrame;
    const auto reopened = road::openPlanInSelectObjects(session, saved, reopenedFrame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    EXPECT_TRUE(reopened->savePng(session.folder() / "terrain-reopened.png"));
    const road::Box drawn = road::drawnBox(*reopened);
    EXPECT_GT(drawn.right - drawn.left, 100) << "nothing of the terrain is drawn";
    EXPECT_GT(drawn.bottom - drawn.top, 100) << "nothing of the terrain is drawn";
    EXPECT_TRUE(session.programRunning());
}
