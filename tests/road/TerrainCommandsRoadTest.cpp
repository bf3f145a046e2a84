// Terrain > Create Terrain Perimeter and Build Terrain in the real program:
// a new plan gets its terrain outline drawn in the view, a second one is
// refused with a warning; building shows its progress and closes it, and a
// second build of the up-to-date terrain asks first (answered No); a
// straight road dragged over it shows its outline (its centre line lies on
// "Roads, Center Lines", which a plan made from the template hides).
// Double-clicked in Select Objects the road opens "Road Specification": a
// width typed there redraws the outline that wide, and the plan saved
// again keeps it. In a new plan, File > Import > Terrain Data... brings in a
// file of surveyed points with a perimeter drawn round them, and the
// terrain builds on them.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/ScreenChecks.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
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
    // Round the middle of the view: the outline's sides stand as far in
    // from either edge of the canvas, and, the outline twice as deep as it
    // is wide, they run from the canvas's top to its bottom.
    {
        const int across = 600;
        const auto [near, far] = road::darkEndsAcross(*created, across);
        ASSERT_GT(far - near, 100) << "the terrain's sides were not found across the view";
        const road::Rect before = road::uniformAreaAround(*created, near - 5, across);
        const road::Rect after = road::uniformAreaAround(*created, far + 5, across);
        EXPECT_NEAR(near - before.left, after.right - (far + 1), 3) << "the terrain is not centred across the view";
        int dark = 0;
        for (int y = before.top; y < before.bottom; ++y) {
            const uint32_t p = created->at(near, y);
            dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300 ? 1 : 0;
        }
        EXPECT_EQ(dark, before.bottom - before.top) << "the side ends inside the canvas";
        EXPECT_LT(before.bottom - before.top, 2 * (far - near)) << "the canvas is not shorter than the outline";
    }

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

    // A new plan, and surveyed points brought in through File > Import >
    // Terrain Data...: 30 points of the plane z = 2x + 3y + 5, six across
    // and five up, 10 apart, in the layout "X Y Z (space delimited)", the
    // perimeter made round them.
    const std::filesystem::path pointFile = session.folder() / "survey.txt";
    {
        std::ofstream out(pointFile);
        for (int j = 0; j < 5; ++j) {
            for (int i = 0; i < 6; ++i) {
                const int x = 10 * i;
                const int y = 10 * j;
                out << x << ' ' << y << ' ' << 2 * x + 3 * y + 5 << '\n';
            }
        }
        out.close();
        ASSERT_FALSE(out.fail()) << "the point file was not written";
    }
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 2: Floor Plan]", 10s))
        << "no second plan: " << session.windowName(*frame);
    session.settle();
    session.chooseMenu({"alt+f", "i", "t"});
    const auto wizard = session.waitForWindow("^Import Terrain Wizard$", 15s);
    ASSERT_TRUE(wizard.has_value()) << "no terrain wizard: " << otherWindows(session);
    session.settle(1000ms);
    session.keys({"Return"});
    session.settle(800ms);
    // The file page: its field has the keys; then the layout, one down from
    // the first, and the perimeter's check box.
    session.keys({"ctrl+a"});
    session.typeText(pointFile.string());
    for (const char* key : {"Tab", "Tab", "Down", "Tab", "space"}) {
        session.keys({key});
        session.settle(400ms);
    }
    const auto filePage = session.screenshotWithMenus();
    ASSERT_TRUE(filePage.has_value());
    EXPECT_TRUE(filePage->savePng(road::artifactFolder() / "terrain-import-file-page.png"));
    session.keys({"alt+n"});
    session.settle(1500ms);
    EXPECT_FALSE(session.waitForWindow("^Warning$", 1s).has_value()) << "the point file was refused";
    const auto scalePage = session.screenshotWithMenus();
    ASSERT_TRUE(scalePage.has_value());
    EXPECT_TRUE(scalePage->savePng(road::artifactFolder() / "terrain-import-scale-page.png"));
    EXPECT_TRUE(road::findText(*scalePage, "Data contains 30 points with:",
                               road::Rect{0, 0, scalePage->width, scalePage->height}, 0.1))
        << "the summary does not count the 30 points";
    EXPECT_TRUE(road::nextThenFinish(session, *wizard)) << "Finish left the wizard open";

    // Fill Window: the perimeter round the points, its sides straight
    // lines down the view (the crosses of the points on it reach a few
    // pixels past it).
    const auto imported = road::fillWindowShot(session, "terrain-imported.png");
    ASSERT_TRUE(imported.has_value());
    const road::Box outline = road::drawnBox(*imported);
    ASSERT_GT(outline.right - outline.left, 100) << "no perimeter is drawn";
    ASSERT_GT(outline.bottom - outline.top, 80) << "no perimeter is drawn";
    for (const int edge : {outline.left, outline.right}) {
        int dark = 0;
        for (int step = 0; step <= 4; ++step) {
            const int x = edge == outline.left ? edge + step : edge - step;
            int column = 0;
            for (int y = outline.top; y <= outline.bottom; ++y) {
                column += (imported->at(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
            }
            dark = std::max(dark, column);
        }
        EXPECT_GT(dark, (outline.bottom - outline.top) * 8 / 10) << "no side of the perimeter near " << edge;
    }

    // Build Terrain runs on the imported points and its progress goes.
    session.chooseMenu({"alt+r", "b"});
    EXPECT_FALSE(session.waitForWindow("^Question$", 3s).has_value()) << "the first build asked";
    const auto built = std::chrono::steady_clock::now() + 60s;
    while (!otherWindows(session).empty() && std::chrono::steady_clock::now() < built) {
        session.settle(500ms);
    }
    EXPECT_EQ(otherWindows(session), "") << "the build left a window open";

    // The plan holds the 30 points and one terrain, its outline the box
    // round them.
    const std::filesystem::path surveyed = session.folder() / "plans" / "surveyed.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, surveyed)) << "the imported plan was not saved";
    int points = 0;
    int importedTerrains = 0;
    size_t outlineEdges = 0;
    double boxRatio = 0.0;
    EXPECT_EQ(road::visitSavedFirstFloor(surveyed, [&](plan& floor) {
                  for (lobject* object : floor.getAnnotationList()) {
                      points += object != nullptr && object->which() == 201 ? 1 : 0;
                      if (object != nullptr && object->which() == 95) {
                          ++importedTerrains;
                          if (auto* edges = dynamic_cast<polyLine*>(object)) {
                              outlineEdges = edges->getEdges().size();
                              double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
                              for (const Line* edge : edges->getEdges()) {
                                  const Location2 p = edge->getStart();
                                  x0 = std::min(x0, p.x);
                                  x1 = std::max(x1, p.x);
                                  y0 = std::min(y0, p.y);
                                  y1 = std::max(y1, p.y);
                              }
                              boxRatio = y1 > y0 ? (x1 - x0) / (y1 - y0) : 0.0;
                          }
                      }
                  }
              }),
              "");
    EXPECT_EQ(points, 30) << "the saved plan does not hold the 30 imported points";
    EXPECT_EQ(importedTerrains, 1);
    EXPECT_EQ(outlineEdges, 4u) << "the perimeter is not a box round the points";
    EXPECT_NEAR(boxRatio, 1.25, 1e-6);
    EXPECT_TRUE(session.programRunning());
}
