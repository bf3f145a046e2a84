// GPS data in the real program: File > Import > GPS Data..., the path of a
// GPX file with three way points and a closed track typed on the file page,
// the track chosen as the terrain perimeter, Finish: the perimeter and the
// three elevation points are drawn; Delete takes them from the plan and the
// window and Undo brings them back; they come back from the saved plan;
// File > Import > Terrain Data... opens the terrain wizard.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/TestPaths.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"

using namespace std::chrono_literals;

TEST(GPSImportRoad, TheWizardMakesThePerimeterAndThePointsWhichComeBackFromTheSavedPlan)
{
    road::RoadSession session("road-gps-import");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const std::optional<std::string> frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    EXPECT_TRUE(empty->savePng(road::artifactFolder() / "gps-empty.png"));
    session.chooseMenu({"alt+f", "i", "g"});
    const auto wizard = session.waitForWindow("^Import GPS Data Wizard$", 15s);
    ASSERT_TRUE(wizard.has_value()) << "no wizard: " << road::otherWindows(session);
    session.settle(1000ms);
    session.keys({"Return"});
    session.settle(800ms);
    // The file page: its field has the keys.
    session.typeText(std::string(OLVARO_TEST_SOURCE_DIR) + "/terrain/gpx/yard.gpx");
    session.keys({"Return"});
    session.settle(1500ms);
    EXPECT_FALSE(session.waitForWindow("^Invalid File$", 1s).has_value()) << "the file was refused";
    // The rows: the way points, then the track, which becomes the perimeter.
    session.keys({"Down"});
    session.settle(500ms);
    session.keys({"Tab"});
    session.settle(300ms);
    session.keys({"Down"});
    session.settle(500ms);
    EXPECT_TRUE(road::nextThenFinish(session, *wizard)) << "Finish left the wizard open";

    // Fill Window shows the perimeter round the three points.
    const auto filled = road::fillWindowShot(session, "gps-filled.png");
    ASSERT_TRUE(filled.has_value());
    const road::Box drawn = road::drawnBox(*filled);
    EXPECT_GT(drawn.right - drawn.left, 100) << "the perimeter is not drawn";
    EXPECT_GT(drawn.bottom - drawn.top, 100) << "the perimeter is not drawn";
    int inside = 0;
    for (int y = drawn.top + 6; y < drawn.bottom - 6; ++y) {
        for (int x = drawn.left + 6; x < drawn.right - 6; ++x) {
            inside += (filled->at(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 20) << "the elevation points are not drawn inside the perimeter";

    // What a saved plan holds: terrains, elevation points, the perimeter's edges.
    struct Held {
        int terrains = 0;
        int points = 0;
        size_t perimeterEdges = 0;
    };
    const auto held = [](const std::filesystem::path& path) {
        Held found;
        const std::string why = road::visitSavedFirstFloor(path, [&](plan& floor) {
            for (lobject* object : floor.getAnnotationList()) {
                if (object == nullptr) {
                    continue;
                }
                if (object->which() == 95) {
                    ++found.terrains;
                    if (auto* outline = dynamic_cast<polyLine*>(object)) {
                        found.perimeterEdges = outline->getEdges().size();
                    }
                }
                found.points += object->which() == 201 ? 1 : 0;
            }
        });
        EXPECT_EQ(why, "") << path;
        return found;
    };
    // Delete takes the imported selection away, from the plan and from the
    // window; Undo brings all of it back.
    session.keys({"Delete"});
    session.settle(1500ms);
    const auto afterDelete = session.screenshot();
    ASSERT_TRUE(afterDelete.has_value());
    EXPECT_TRUE(afterDelete->savePng(road::artifactFolder() / "gps-deleted.png"));
    const road::Box left = road::drawnBox(*afterDelete);
    EXPECT_LT(left.right - left.left, 100) << "the deleted perimeter is still drawn";
    const std::filesystem::path deleted = session.folder() / "plans" / "gps-deleted.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, deleted)) << "the plan was not saved";
    const Held gone = held(deleted);
    EXPECT_EQ(gone.terrains, 0) << "Delete left the terrain in the plan";
    EXPECT_EQ(gone.points, 0) << "Delete left elevation points in the plan";
    session.keys({"ctrl+z"});
    session.settle(1500ms);

    const std::filesystem::path saved = session.folder() / "plans" / "gps.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << "the plan was not saved";
    const Held imported = held(saved);
    EXPECT_EQ(imported.terrains, 1) << "the saved plan does not hold one terrain (undone delete)";
    EXPECT_EQ(imported.points, 3) << "the saved plan does not hold the three points";
    EXPECT_EQ(imported.perimeterEdges, 4u) << "the perimeter is not the track's four points";

    // File > Import > Terrain Data... opens the terrain wizard; Escape
    // leaves it.
    session.chooseMenu({"alt+f", "i", "t"});
    const auto terrainWizard = session.waitForWindow("^Import Terrain Wizard$", 15s);
    ASSERT_TRUE(terrainWizard.has_value()) << "no terrain wizard: " << road::otherWindows(session);
    session.settle(800ms);
    session.keys({"Escape"});
    EXPECT_TRUE(session.waitForName(*terrainWizard, "", 10s)) << "Escape left the terrain wizard open";

    session.stopProgram();
    std::string reopenedFrame;
    const auto reopened = road::openPlanInSelectObjects(session, saved, reopenedFrame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    EXPECT_TRUE(reopened->savePng(road::artifactFolder() / "gps-reopened.png"));
    const road::Box again = road::drawnBox(*reopened);
    EXPECT_GT(again.right - again.left, 100) << "nothing of the terrain is drawn";
    EXPECT_TRUE(session.programRunning());
}
