// Terrain > Elevation Data in the real program: an elevation point placed by
// a click in a plan without a terrain is kept and the user is told so; an
// elevation line drawn by a drag shows in the plan, and the saved plan holds
// it with its flags.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "cad/picture.h"
#include "terrain/ElevationLine.h"

using namespace std::chrono_literals;


TEST(ElevationDataRoad, APointIsPlacedWithANoticeAndADrawnLineIsSavedWithItsFlags)
{
    road::RoadSession session("road-elevation-data");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const std::optional<std::string> frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    // Terrain > Elevation Data > Elevation Point, a click in the plan: the
    // point's dialog first, then the notice that the plan has no terrain.
    session.chooseMenu({"alt+r", "e", "p"});
    session.settle(1000ms);
    session.click(500, 400);
    // The point's own dialog first: confirmed as it stands.
    const auto dialog = session.waitForWindow("^Elevation Point Specification$", 15s);
    ASSERT_TRUE(dialog.has_value()) << "no dialog of the point";
    session.settle(1000ms);
    // Return presses its default button, OK.
    session.keys({"Return"});
    EXPECT_TRUE(session.waitForName(*dialog, "", 5s)) << "Return left the point's dialog open";
    const auto notice = session.waitForWindow("^Information$", 15s);
    ASSERT_TRUE(notice.has_value()) << "no notice of the missing terrain";
    session.settle(1000ms);
    const auto told = session.screenshot();
    ASSERT_TRUE(told.has_value());
    EXPECT_TRUE(told->savePng(session.folder() / "elevation-point-notice.png"));
    session.keys({"Return"});
    EXPECT_TRUE(session.waitForName(*notice, "", 5s)) << "Enter left the notice open";
    session.keys({"Escape"});
    session.settle();

    // Elevation Line, a drag: the line shows.
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    session.chooseMenu({"alt+r", "e", "l"});
    session.settle(1000ms);
    session.drag(350, 550, 750, 550);
    session.moveMouse(350, 5);
    session.keys({"Escape"});
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(session.folder() / "elevation-line.png"));
    EXPECT_GT(road::differingPixels(*before, *drawn, road::Box{360, 545, 740, 556}), 200) << "no line along the drag";

    const std::filesystem::path saved = session.folder() / "plans" / "elevation.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << "the plan was not saved";
    int lines = 0;
    std::string kinds;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        std::set<lobject*> objects(floor.getAnnotationList().begin(), floor.getAnnotationList().end());
        const auto& pictured = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < pictured.size(); ++i) {
            if (lobject* object = pictured.getAt(i)) {
                objects.insert(object);
            }
        }
        for (lobject* object : objects) {
            kinds += std::to_string(object->which()) + " ";
            if (auto* line = dynamic_cast<TerrainSpace::ElevationLine*>(object)) {
                ++lines;
                EXPECT_EQ(line->getLineFlags(), 0u);
                EXPECT_FALSE(line->isRegion());
                EXPECT_EQ(line->getPolyType(), TerrainSpace::ElevationLine::kKind);
                EXPECT_GE(line->getEdges().size(), 1u);
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(lines, 1) << "the saved plan holds no elevation line; its objects: " << kinds;
    EXPECT_TRUE(session.programRunning());
}
