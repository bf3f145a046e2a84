// Terrain > Create Terrain Perimeter and Build Terrain in the real program:
// a new plan gets its terrain outline drawn in the view, a second one is
// refused with a warning; building shows its progress and closes it, and a
// second build of the up-to-date terrain asks first (answered No); a
// straight road dragged over it shows its outline (its centre line lies on
// "Roads, Center Lines", which a plan made from the template hides).
// Double-clicked in Select Objects the road opens "Road Specification": a
// width typed there redraws the outline that wide, and the plan saved
// again keeps it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/ScreenChecks.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "cad/picture.h"
#include "terrain/Road.h"

using namespace std::chrono_literals;

using road::otherWindows;

TEST(TerrainCommandsRoad, ThePerimeterIsDrawnOnceAndTheBuildAsksWhenUpToDate)
{
    road::RoadSession session("road-terrain-commands");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const std::optional<std::string> frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    // Terrain > Create Terrain Perimeter: the outline shows in the view.
    session.chooseMenu({"alt+r", "t"});
    session.settle(1500ms);
    session.moveMouse(640, 5);
    session.settle();
    const auto created = session.screenshot();
    ASSERT_TRUE(created.has_value());
    EXPECT_TRUE(created->savePng(session.folder() / "terrain-perimeter.png"));
    EXPECT_GT(road::differingPixels(*empty, *created, road::Box{0, 150, 1279, 950}), 300)
        << "no terrain outline was drawn";
    EXPECT_EQ(otherWindows(session), "") << "creating the terrain left a window open";

    // A second time: the warning, and the plan keeps one terrain.
    session.chooseMenu({"alt+r", "t"});
    const auto warning = session.waitForWindow("^Warning$", 15s);
    ASSERT_TRUE(warning.has_value()) << "no warning about the second terrain; shown:" << otherWindows(session);
    session.settle(1000ms);
    session.keys({"Return"});
    EXPECT_TRUE(session.waitForName(*warning, "", 5s)) << "Return left the warning open";
    session.settle();

    // Build Terrain: the build runs and its progress dialog goes; nothing
    // is asked of a terrain that was never built.
    session.chooseMenu({"alt+r", "b"});
    EXPECT_FALSE(session.waitForWindow("^Question$", 3s).has_value()) << "the first build asked";
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (!otherWindows(session).empty() && std::chrono::steady_clock::now() < end) {
        session.settle(500ms);
    }
    EXPECT_EQ(otherWindows(session), "") << "the build left a window open";

    // A second build of the up-to-date terrain asks; No leaves it.
    session.chooseMenu({"alt+r", "b"});
    const auto question = session.waitForWindow("^Question$", 15s);
    ASSERT_TRUE(question.has_value()) << "building an up-to-date terrain asked nothing; shown:"
                                      << otherWindows(session);
    session.settle(1000ms);
    const auto asked = session.screenshot();
    ASSERT_TRUE(asked.has_value());
    EXPECT_TRUE(asked->savePng(session.folder() / "terrain-build-question.png"));
    // Yes, the rightmost button, has the focus: No is the one before it.
    session.xdotool({"windowactivate", "--sync", *question});
    session.settle(500ms);
    session.keys({"shift+Tab"});
    session.settle(500ms);
    session.keys({"space"});
    EXPECT_TRUE(session.waitForName(*question, "", 5s)) << "No left the question open";
    session.settle();
    EXPECT_EQ(otherWindows(session), "") << "answering No started a build";


    // Terrain > Road and Sidewalk > Straight Road, a drag of 240 units: the
    // road's outline and its centre line along the drag.
    session.chooseMenu({"alt+r", "r", "r"});
    session.settle(1000ms);
    const auto beforeRoad = session.screenshot();
    ASSERT_TRUE(beforeRoad.has_value());
    // The view's scale from the terrain's 600 wide outline: its two sides
    // are the first and last dark pixels across the middle of the canvas
    // (which ends before the vertical scroll bar).
    const int middleRow = 600;
    const auto [left, right] = road::darkEndsAcross(*beforeRoad, middleRow);
    ASSERT_GT(right - left, 100) << "the terrain's sides were not found across the view";
    const double pixelsPerInch = (right - left) / 600.0;
    const int centre = (left + right) / 2;
    const int length = int(240.0 * pixelsPerInch + 0.5);
    const int row = 350;
    const int from = centre - length / 2;
    const int to = from + length;
    session.drag(from, row, to, row);
    session.moveMouse(640, 5);
    session.keys({"Escape"});
    session.settle();
    const auto road = session.screenshot();
    ASSERT_TRUE(road.has_value());
    EXPECT_TRUE(road->savePng(session.folder() / "terrain-road.png"));
    EXPECT_EQ(road::differingPixels(*beforeRoad, *road, road::Box{from + 10, row - 2, to - 10, row + 2}), 0)
        << "the centre line shows although its layer is hidden";
    // Down the middle of the drag: the outline's two sides, each a run of
    // changed pixels.
    const auto runsDown = [&](const road::Screenshot& shot) {
        std::vector<int> starts;
        for (int y = 80; y < 950; ++y) {
            const bool changed = shot.at(centre, y) != beforeRoad->at(centre, y);
            const bool before = shot.at(centre, y - 1) != beforeRoad->at(centre, y - 1);
            if (changed && !before) {
                starts.push_back(y);
            }
        }
        return starts;
    };
    const std::vector<int> runs = runsDown(*road);
    ASSERT_EQ(runs.size(), 2u) << "the outline's sides are not both drawn across the road";
    EXPECT_NEAR((runs[0] + runs[1]) / 2.0, row, 2) << "the road is not centred on the drag";
    const double drawnWidth = (runs[1] - runs[0]) / pixelsPerInch;

    const std::filesystem::path saved = session.folder() / "plans" / "terrain.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << "the plan was not saved";
    int terrains = 0;
    int roads = 0;
    bool metric = false;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        metric = floor.isMetricDocument();
        for (lobject* object : floor.getAnnotationList()) {
            terrains += object != nullptr && object->which() == 95 ? 1 : 0;
            roads += object != nullptr && object->which() == 209 ? 1 : 0;
        }
        const auto& pictured = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < pictured.size(); ++i) {
            if (lobject* object = pictured.getAt(i)) {
                terrains += object->which() == 95 ? 1 : 0;
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(terrains, 1) << "the saved plan does not hold one terrain";
    EXPECT_EQ(roads, 1) << "the saved plan does not hold the road";
    // A new road is 144 in, or 360 cm, wide.
    const double width = metric ? 360.0 : 144.0;
    EXPECT_NEAR(drawnWidth, width, width * 0.02 + 2.0 / pixelsPerInch) << (metric ? "metric" : "imperial") << ", terrain sides at " << left << " and " << right << ", runs " << runs[0] << " " << runs[1];

    // Edit > Select Objects, the road's side double-clicked: its dialog.
    road::menu(session, "e", "s");
    session.settle(1000ms);
    session.keys({"Return"});
    session.settle();
    const auto dialog = road::doubleClickFor(session, centre + length / 4, runs[0], "^Road Specification$");
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no Road Specification; shown:" << otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    std::optional<road::Screenshot> shown;
    std::optional<road::TextMatch> heightLabel, ok;
    session.screenshotWhen([&](const road::Screenshot&) {
        shown = session.screenshotWithMenus();
        if (!shown) {
            return false;
        }
        const road::Rect all{0, 0, shown->width, shown->height};
        heightLabel = road::findText(*shown, "Height:", all, 0.1);
        ok = road::findText(*shown, "OK", all, 0.1);
        return heightLabel && ok && road::findText(*shown, "General", all, 0.1);
    });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "road-dialog.png"));
    ASSERT_TRUE(heightLabel && ok) << "the dialog shows no General page with its fields";
    // The Width field comes before the Height field: a click into Height,
    // then back one field.
    session.click(heightLabel->x + heightLabel->width + 30, heightLabel->y + heightLabel->height / 2);
    session.settle(500ms);
    session.keys({"shift+Tab"});
    session.settle(500ms);
    session.keys({"ctrl+a"});
    // 96 plan units: inches, or centimetres in a metric plan (shown in mm).
    session.typeText(metric ? "960 mm" : "96");
    session.settle(500ms);
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    const auto closeBy = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Road Specification$", 200ms) && std::chrono::steady_clock::now() < closeBy) {
    }
    ASSERT_FALSE(session.waitForWindow("^Road Specification$", 200ms).has_value()) << "OK did not close the dialog";
    // A click outside the terrain ends the selection.
    session.waitPastDoubleClick();
    session.click(std::max(left - 30, 5), 900);
    session.moveMouse(640, 5);
    session.settle();
    std::vector<int> narrowed;
    const auto redrawn = session.screenshotWhen([&](const road::Screenshot& s) {
        narrowed = runsDown(s);
        return narrowed.size() == 2 && narrowed[1] - narrowed[0] < runs[1] - runs[0];
    });
    const auto seen = redrawn.has_value() ? redrawn : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "terrain-road-narrowed.png"));
    ASSERT_TRUE(redrawn.has_value()) << "the road was not drawn narrower; runs down the road: " << narrowed.size();
    EXPECT_NEAR((narrowed[1] - narrowed[0]) / pixelsPerInch, 96.0, 96.0 * 0.02 + 2.0 / pixelsPerInch);
    EXPECT_NEAR((narrowed[0] + narrowed[1]) / 2.0, row, 2) << "the narrower road left its centre line";

    const std::filesystem::path again = session.folder() / "plans" / "terrain-narrow.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, again)) << "the plan was not saved again";
    double savedWidth = 0.0;
    EXPECT_EQ(road::visitSavedFirstFloor(again, [&](plan& floor) {
                  for (lobject* object : floor.getAnnotationList()) {
                      if (const auto* paving = dynamic_cast<const TerrainSpace::Road*>(object)) {
                          savedWidth = paving->getWidth();
                      }
                  }
              }),
              "");
    EXPECT_EQ(savedWidth, 96.0) << "the saved road does not keep the typed width";
    EXPECT_TRUE(session.programRunning());
}
