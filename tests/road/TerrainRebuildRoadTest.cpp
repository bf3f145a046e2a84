// The terrain built as a person builds it, in the real program: in a new
// plan Terrain > Create Terrain Perimeter, Elevation Points at the four
// corners and in the middle on a slope, a Hill from Terrain > Modifier, a Rectangular
// Feature and a Straight Road (its outline drawn) dragged out, a second road
// whose end is dragged to the first one's start (they join into one), a
// sidewalk whose end is dragged into the road (it meets its side), and
// Terrain >
// Build Terrain (the contour lines and their labels drawn). Saved (the feature, the road and its centre line kept) and
// opened again, the
// terrain comes back with its points and its surface, up to date (Build
// Terrain asks), and 3D > Create Camera View > Full Overview shows its faces.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Road.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainSurface.h"

using namespace std::chrono_literals;


TEST(TerrainRebuildRoad, ABuiltTerrainWithAHillComesBackUpToDateAndShowsIn3D)
{
    road::RoadSession session("road-terrain-rebuild");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const std::optional<std::string> frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    // Terrain > Create Terrain Perimeter: 600 wide round the view's middle.
    session.chooseMenu({"alt+r", "t"});
    session.settle(1500ms);
    const auto site = session.screenshot();
    ASSERT_TRUE(site.has_value());
    const int row = site->height / 2;
    const auto [left, right] = road::darkEndsAcross(*site, row);
    ASSERT_GT(right - left, 100) << "the terrain's sides were not found across the view";
    const int cx = (left + right) / 2;
    const int dx = (right - left) * 2 / 5;
    const int dy = std::min(dx * 2, row - 120);

    // Elevation points at the four corners and in the middle, the ground
    // rising from the lower left to the upper right.
    const int spots[5][2] = {{cx - dx, row - dy}, {cx + dx, row - dy}, {cx + dx, row + dy}, {cx - dx, row + dy},
                             {cx, row}};
    const char* heights[5] = {"360", "720", "360", "0", "360"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(road::placeElevationPoint(session, spots[i][0], spots[i][1], failure, heights[i])) << failure;
    }

    // Terrain > Modifier > Hill, clicked between the middle and a corner.
    session.chooseMenu({"alt+r", "m", "h"});
    session.settle(1000ms);
    session.click(cx + dx / 2, row - dy / 2);
    session.settle();
    session.keys({"Escape"});
    session.settle();

    // Terrain > Feature > Rectangular Feature, dragged in the lower left;
    // Terrain > Road and Sidewalk > Straight Road, dragged across the top.
    session.chooseMenu({"alt+r", "f", "r"});
    session.settle(1000ms);
    session.drag(cx - dx * 3 / 4, row + dy / 4, cx - dx / 4, row + dy * 3 / 4);
    session.settle();
    session.keys({"Escape"});
    session.chooseMenu({"alt+r", "r", "r"});
    session.settle(1000ms);
    const auto beforeRoad = session.screenshot();
    const int roadY = row - dy * 3 / 4;
    session.drag(cx - dx * 3 / 4, roadY, cx + dx / 4, roadY);
    session.moveMouse(cx, 5);
    session.settle();
    session.keys({"Escape"});
    session.settle();
    const auto withRoad = session.screenshot();
    ASSERT_TRUE(beforeRoad.has_value() && withRoad.has_value());
    // The outline runs along the drag and across its ends, off its line.
    const int roadSides = road::differingPixels(*beforeRoad, *withRoad, cx - dx, roadY + 8, cx + dx / 2, row);
    EXPECT_GT(roadSides, 100) << "the road's outline is not drawn";

    // A second road drawn up towards the first, then selected and its end
    // dragged near the first road's start (within half a road's width of
    // it): the two centre lines join into one road that turns there.
    const int sideX = cx - dx * 5 / 8;
    const int sideEnd = row - dy / 2;
    session.chooseMenu({"alt+r", "r", "r"});
    session.settle(1000ms);
    session.drag(sideX, row - dy / 4, sideX, sideEnd);
    session.moveMouse(cx, 5);
    session.settle();
    session.keys({"Escape"});
    session.settle();
    session.click(sideX, (row - dy / 4 + sideEnd) / 2);
    session.settle();
    session.waitPastDoubleClick();
    session.drag(sideX, sideEnd, cx - dx * 3 / 4 + 6, roadY + 4, 10);
    session.moveMouse(cx, 5);
    session.settle();
    session.keys({"Escape"});
    session.settle();

    // A sidewalk drawn up from below the road, selected and its end
    // dragged into the road (over the hill, which the drop passes by): it
    // is not joined end to end (another kind of paving) but meets the
    // road's side in a T, the side cut into three.
    const int walkX = cx - dx / 8;
    const int walkStart = row + dy * 3 / 4;
    const int walkEnd = row + dy / 4;
    session.chooseMenu({"alt+r", "r", "s"});
    session.settle(1000ms);
    session.drag(walkX, walkStart, walkX, walkEnd);
    session.moveMouse(cx, 5);
    session.settle();
    session.keys({"Escape"});
    session.settle();
    session.click(walkX, (walkStart + walkEnd) / 2);
    session.settle();
    session.waitPastDoubleClick();
    session.drag(walkX, walkEnd, walkX, row - dy / 2, 10);
    session.moveMouse(cx, 5);
    session.settle();
    session.keys({"Escape"});
    session.settle();

    // Terrain > Build Terrain: the build runs under its progress dialog
    // (shown too briefly for the screen to catch at this size; the terrain
    // tests see it) and leaves no window behind.
    session.chooseMenu({"alt+r", "b"});
    EXPECT_FALSE(session.waitForWindow("^Question$", 2s).has_value()) << "the first build asked";
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!road::otherWindows(session).empty() && std::chrono::steady_clock::now() < end) {
        session.settle(500ms);
    }
    EXPECT_EQ(road::otherWindows(session), "") << "the build left a window open";
    // The contour lines of the slope and their labels (above zero in blue)
    // are drawn in the plan.
    session.moveMouse(cx, 5);
    session.settle();
    const auto built = session.screenshot();
    ASSERT_TRUE(built.has_value());
    EXPECT_TRUE(built->savePng(road::artifactFolder() / "terrain-contours.png"));
    const road::Box canvasBox = road::planCanvas(*built);
    const auto pixelsOf = [&](const road::Screenshot& shot, uint32_t colour) {
        int count = 0;
        for (int y = canvasBox.top; y <= canvasBox.bottom; ++y) {
            for (int x = canvasBox.left; x <= canvasBox.right; ++x) {
                count += shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) == colour ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(pixelsOf(*built, 0x0000FF) - pixelsOf(*withRoad, 0x0000FF), 50) << "no contour labels in the plan";
    // The primary contours in their layer's brown, which nothing else in
    // the plan is drawn in before the build.
    constexpr uint32_t kPrimaryContourBrown = 0x804000;
    EXPECT_EQ(pixelsOf(*withRoad, kPrimaryContourBrown), 0) << "the plan was brown before the build";
    EXPECT_GT(pixelsOf(*built, kPrimaryContourBrown), 100) << "no primary contour lines in the plan";
    EXPECT_GT(road::differingPixels(*withRoad, *built, cx - dx, row - dy, cx + dx, row + dy), 500)
        << "no contour lines in the plan";

    const std::filesystem::path saved = session.folder() / "plans" / "terrain-hill.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << "the plan was not saved";
    int points = 0;
    double lowest = 1e9;
    double highest = -1e9;
    int hills = 0;
    int features = 0;
    int roads = 0;
    int paths = 0;
    std::vector<size_t> centreEdges;
    std::vector<size_t> outlineEdges;
    std::vector<size_t> joints;
    int32_t triangles = 0;
    uint32_t stale = 0xFFFFFFFF;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (lobject* object : floor.getAnnotationList()) {
            points += object->which() == 201 ? 1 : 0;
            if (auto* point = dynamic_cast<TerrainSpace::ElevationPoint*>(object)) {
                lowest = std::min(lowest, point->getElevation());
                highest = std::max(highest, point->getElevation());
            }
            hills += object->which() == 260 ? 1 : 0;
            features += object->which() == 205 ? 1 : 0;
            if (auto* paving = dynamic_cast<TerrainSpace::Road*>(object)) {
                ++roads;
                paths += paving->isPath() ? 1 : 0;
                centreEdges.push_back(paving->getCentreLine().getEdges().size());
                outlineEdges.push_back(paving->getEdges().size());
                joints.push_back(paving->getJoints().size());
            }
            if (auto* terrain = dynamic_cast<TerrainSpace::Terrain*>(object)) {
                triangles = terrain->getTerrainSurface().getTriangleCount();
                stale = terrain->getStageFlags() & TerrainSpace::Terrain::kAllStagesWait;
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(points, 5);
    EXPECT_EQ(lowest, 0.0);
    EXPECT_GE(highest - lowest, 48.0) << "the typed elevations made no slope";
    EXPECT_EQ(hills, 1) << "the hill was not drawn";
    EXPECT_EQ(features, 1) << "the feature was not kept";
    // One road of the two, its centre line of both, its outline round the
    // turn (a cap, two sides on each side, a cap) with the side the
    // sidewalk meets in three pieces; the sidewalk of one edge, joined.
    EXPECT_EQ(roads, 2) << "the roads were not joined into one, or the sidewalk is missing";
    EXPECT_EQ(paths, 1) << "the sidewalk is missing";
    EXPECT_EQ(centreEdges, (std::vector<size_t>{2, 1})) << "the joined centre line was not kept";
    EXPECT_EQ(outlineEdges, (std::vector<size_t>{8, 4})) << "the road's side was not cut where the sidewalk meets it";
    EXPECT_EQ(joints, (std::vector<size_t>{1, 1})) << "the sidewalk was not joined to the road's side";
    EXPECT_GT(triangles, 10) << "the saved terrain has no surface";
    EXPECT_EQ(stale, 0u) << "the saved terrain is not up to date";

    // Opened again: Build Terrain finds it up to date and asks; Escape
    // leaves it.
    session.stopProgram();
    std::string reopenedFrame;
    const auto reopened = road::openPlanInSelectObjects(session, saved, reopenedFrame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    session.chooseMenu({"alt+r", "b"});
    const auto question = session.waitForWindow("^Question$", 15s);
    ASSERT_TRUE(question.has_value()) << "the reopened terrain was not up to date; shown:" << road::otherWindows(session);
    session.settle(500ms);
    session.keys({"Escape"});
    EXPECT_TRUE(session.waitForName(*question, "", 5s)) << "Escape left the question open";
    session.settle();

    // 3D > Create Camera View > Full Overview: the middle of the picture is
    // ground, not sky.
    const auto planShot = session.screenshot();
    ASSERT_TRUE(planShot.has_value());
    const road::Box canvas = road::planCanvas(*planShot);
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "terrain-hill: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(reopenedFrame, overview, 20s).find(overview), std::string::npos)
        << session.windowName(reopenedFrame);
    session.moveOffWindow();
    const auto shown = session.screenshotWhen([&](const road::Screenshot& s) {
        if (!road::tabShows(s, canvas, overview)) {
            return false;
        }
        const road::Box picture = road::skyBox(s);
        return !picture.empty() && !road::nonSkyBox(s, picture).empty();
    });
    const auto seen = shown.has_value() ? shown : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "terrain-overview.png"));
    ASSERT_TRUE(shown.has_value()) << "the overview shows nothing but sky";
    const road::Box picture = road::skyBox(*shown);
    const int mx = (picture.left + picture.right) / 2;
    const int my = (picture.top + picture.bottom) / 2;
    int ground = 0;
    for (int y = my - 10; y <= my + 10; ++y) {
        for (int x = mx - 10; x <= mx + 10; ++x) {
            ground += road::isSky(shown->at(x, y)) ? 0 : 1;
        }
    }
    EXPECT_GT(ground, 21 * 21 * 9 / 10) << "the picture's middle is sky, not terrain";
    EXPECT_TRUE(session.programRunning());
}
