// A terrain as a new user makes it, in the real program: Terrain > Create
// Terrain Perimeter, two elevation points (each drawn in the plan where it
// was clicked), one well above the other, and Terrain > Build Terrain. The
// surface passes through the points; saved, closed and opened again, and
// built once more, the terrain is the same terrain: its surface heights at
// a grid of points across the perimeter match those of the first save.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "foundation/Location2.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainSurface.h"

using namespace std::chrono_literals;

namespace {

// points, elevations and atPoints run in parallel: index i in each is the same elevation point, in
// the order the floor's annotation list gives them.
struct SavedTerrain {
    std::vector<Location2> points;
    std::vector<double> elevations;
    int triangles = 0;
    double lowest = 0.0;
    double highest = 0.0;
    // The surface's height on a 7 x 7 grid over the points' box, widened by
    // half its size; NaN where the surface has no triangle.
    std::vector<double> grid;
    // The surface's height under each point.
    std::vector<double> atPoints;
};

// The visitor fills the result by reference and copies out plain numbers, so nothing in it refers
// to the floor. An empty why means the plan could be read; the caller checks it before using the
// rest.
SavedTerrain readTerrain(const std::filesystem::path& path, std::string& why)
{
    SavedTerrain saved;
    why = road::visitSavedFirstFloor(path, [&](plan& floor) {
        // The whole list is walked before any height is sampled, since the terrain may stand
        // before its points in it.
        const TerrainSpace::Terrain* terrain = nullptr;
        for (lobject* object : floor.getAnnotationList()) {
            if (auto* point = dynamic_cast<TerrainSpace::ElevationPoint*>(object)) {
                saved.points.push_back(point->getCentre());
                saved.elevations.push_back(point->getElevation());
            }
            if (auto* found = dynamic_cast<TerrainSpace::Terrain*>(object)) {
                terrain = found;
            }
        }
        if (terrain == nullptr || saved.points.size() < 2) {
            return;
        }
        const TerrainSpace::TerrainSurface& surface = terrain->getTerrainSurface();
        saved.triangles = surface.getTriangleCount();
        saved.lowest = surface.minPointHeight();
        saved.highest = surface.maxPointHeight();
        // The limits start inside out, so the first point sets all four.
        double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
        for (const Location2& p : saved.points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        // A point with no triangle under it gets NaN, which fails the later nearness check instead
        // of passing as height zero.
        for (const Location2& p : saved.points) {
            const TerrainSpace::TerrainTriangle* t = surface.findTriangleAt(p.x, p.y);
            saved.atPoints.push_back(t != nullptr ? t->heightAt(p.x, p.y) : std::nan(""));
        }
        // The floor of 1.0 keeps the grid from shrinking to a line when the points share an x or a
        // y; the padding is then 0.5 on each side.
        const double padX = std::max(right - left, 1.0) / 2.0;
        const double padY = std::max(top - bottom, 1.0) / 2.0;
        for (int i = 0; i < 7; ++i) {
            for (int j = 0; j < 7; ++j) {
                // With points at x 0 and 100 the padding is 50, and i from 0 to 6 steps from -50
                // to 150. Heights are stored column by column, so grid point 10 in a failure
                // message is i = 1, j = 3.
                const double x = left - padX + (right - left + 2 * padX) * i / 6.0;
                const double y = bottom - padY + (top - bottom + 2 * padY) * j / 6.0;
                const TerrainSpace::TerrainTriangle* t = surface.findTriangleAt(x, y);
                saved.grid.push_back(t != nullptr ? t->heightAt(x, y) : std::nan(""));
            }
        }
    });
    return saved;
}

} // namespace

// The first saved file is the baseline: its surface is checked against the points, then the second
// save is compared with it sample by sample.
TEST(TerrainReopenRoad, TheSurfacePassesThroughThePointsAndIsTheSameAfterReopening)
{
    road::RoadSession session("road-terrain-reopen");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    const std::optional<road::TerrainSite> site = road::startWithTerrainPerimeter(session, failure);
    ASSERT_TRUE(site.has_value()) << failure;
    const std::string* frame = &site->frame;
    const int row = site->row;
    const int left = site->left;
    const int right = site->right;
    const int cx = (left + right) / 2;
    // Sides at 200 and 1000 give cx 600 and dx 200: the points go at x 400 and 800, the second 100
    // pixels higher on the screen.
    const int dx = (right - left) / 4;

    const int spots[2][2] = {{cx - dx, row}, {cx + dx, row - dx / 2}};
    const char* heights[2] = {"1500", "0"};
    for (int i = 0; i < 2; ++i) {
        // The pointer is parked at the same spot before both pictures, so that it does not count
        // as a difference. The first picture is taken anew for each point, which keeps the earlier
        // point out of the count.
        session.moveMouse(cx, 5);
        session.settle();
        const auto before = session.screenshot();
        ASSERT_TRUE(road::placeElevationPoint(session, spots[i][0], spots[i][1], failure, heights[i])) << failure;
        session.moveMouse(cx, 5);
        session.settle();
        const auto after = session.screenshot();
        ASSERT_TRUE(before.has_value() && after.has_value());
        EXPECT_GT(road::differingPixels(*before, *after, spots[i][0] - 30, spots[i][1] - 30, spots[i][0] + 30,
                                        spots[i][1] + 30),
                  12)
            << "elevation point " << i << " is not drawn where it was clicked";
        after->savePng(road::artifactFolder() / ("terrain-reopen-point" + std::to_string(i) + ".png"));
    }

    session.chooseMenu({"alt+r", "b"});
    const auto end = std::chrono::steady_clock::now() + 30s;
    // This wait gives the build time to open its window; otherwise the loop could find no window
    // and end before the build has begun.
    session.settle(1000ms);
    while (!road::otherWindows(session).empty() && std::chrono::steady_clock::now() < end) {
        session.settle(500ms);
    }
    EXPECT_EQ(road::otherWindows(session), "");

    const std::filesystem::path saved = session.folder() / "plans" / "terrain-reopen.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << "the plan was not saved";
    std::string why;
    const SavedTerrain first = readTerrain(saved, why);
    ASSERT_EQ(why, "");
    // This stops the test on a wrong count, because the checks below index both points.
    ASSERT_EQ(first.points.size(), 2u);
    EXPECT_GT(first.triangles, 2);
    // The surface passes through the points and keeps near their heights:
    // no spike over the site.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(first.atPoints[i], first.elevations[i], 0.5) << "the surface misses elevation point " << i;
    }
    const double highestPoint = std::max(first.elevations[0], first.elevations[1]);
    // Without a real slope, a flat surface would meet the nearness checks above. The check relies
    // on the list keeping the order in which the points were placed.
    EXPECT_GT(first.elevations[0], first.elevations[1] + 10.0) << "the typed elevations made no slope";
    // The limits scale with the higher point: at 100, the surface may reach 200 and fall to -100.
    EXPECT_LE(first.highest, 2.0 * highestPoint) << "the surface rises far above its points";
    EXPECT_GE(first.lowest, -highestPoint) << "the surface falls far below its points";

    session.stopProgram();
    std::string reopenedFrame;
    const auto reopened = road::openPlanInSelectObjects(session, saved, reopenedFrame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    reopened->savePng(road::artifactFolder() / "terrain-reopen-reopened.png");
    session.chooseMenu({"alt+r", "b"});
    session.settle(2000ms);
    // The question is optional here: it is answered if it comes, and otherwise the test goes
    // straight on to the second save.
    if (const auto question = session.waitForWindow("^Question$", 3s)) {
        session.keys({"Return"});
    }
    session.settle(2000ms);
    // A second name leaves the first save untouched by this one.
    const std::filesystem::path again = session.folder() / "plans" / "terrain-again.plan";
    ASSERT_TRUE(road::saveAs(session, reopenedFrame, again)) << "the plan was not saved again";
    const SavedTerrain second = readTerrain(again, why);
    ASSERT_EQ(why, "");
    EXPECT_EQ(second.triangles, first.triangles);
    // Sizes must agree before the loop, which indexes the second grid by the first one's length.
    ASSERT_EQ(second.grid.size(), first.grid.size());
    for (size_t i = 0; i < first.grid.size(); ++i) {
        // NaN is never near NaN, so places without a surface are matched on their own: a hole must
        // still be a hole.
        if (std::isnan(first.grid[i])) {
            EXPECT_TRUE(std::isnan(second.grid[i])) << "grid point " << i;
        } else {
            // This is far tighter than the 0.5 allowed at the points, since here one surface is
            // compared with itself after a save and reopening.
            EXPECT_NEAR(second.grid[i], first.grid[i], 1e-6) << "grid point " << i;
        }
    }
    EXPECT_TRUE(session.programRunning());
}
