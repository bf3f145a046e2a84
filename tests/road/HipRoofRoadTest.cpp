// A hip roof over a house of a given size: a plan whose roof defaults have
// "Auto Rebuild Roofs" is opened with File > Open Plan..., and four walls
// round a 30 by 20 ft rectangle are drawn with the wall tool. The plan then
// shows the outlines of four roof planes whose hips meet the two ends of one
// ridge along the middle; the plan saved with File > Save As... holds those
// four planes at the default pitch of 6 in 12 (26.565 degrees), their ridge
// the 10 ft the long sides outrun the short ones.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofPlans.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/ScreenMap.h"
#include "roof/Roof.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr double kHipFoot = 12.0;
constexpr double kHipLength = 30.0 * kHipFoot;
constexpr double kHipWidth = 20.0 * kHipFoot;
// The box whose top and left side the plan's two marker lines draw: the
// test finds the screen's scale and the plan's place by them.
constexpr double kHipMarkLeft = -60.0;
constexpr double kHipMarkRight = 420.0;
constexpr double kHipMarkBottom = -300.0;
constexpr double kHipMarkTop = 60.0;

struct SavedHipRoof {
    int walls = 0;
    double wallMinX = 1e9, wallMaxX = -1e9, wallMinY = 1e9, wallMaxY = -1e9;
    std::vector<double> pitches;
    // The plane edges whose two ends stand at the roof's top.
    std::vector<std::pair<Location2, Location2>> topEdges;
};

SavedHipRoof readSavedHipRoof(const fs::path& path, std::string& why)
{
    SavedHipRoof saved;
    why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                ++saved.walls;
                for (int end = 0; end < 2; ++end) {
                    const Location2 p = wall->getEndPoint(end);
                    saved.wallMinX = std::min(saved.wallMinX, p.x);
                    saved.wallMaxX = std::max(saved.wallMaxX, p.x);
                    saved.wallMinY = std::min(saved.wallMinY, p.y);
                    saved.wallMaxY = std::max(saved.wallMaxY, p.y);
                }
            }
        }
        std::vector<Roof*> planes;
        double top = -1e9;
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit() || plane->isCeilingPlane()) {
                continue;
            }
            planes.push_back(plane);
            saved.pitches.push_back(plane->getPitchAngle());
            for (const Line* edge : plane->getEdges()) {
                top = std::max(top, plane->getHeightAt(edge->getStart().x, edge->getStart().y, Roof::kTopOfCovering));
            }
        }
        for (Roof* plane : planes) {
            for (const Line* edge : plane->getEdges()) {
                const Location2 a = edge->getStart();
                const Location2 b = edge->getEndPoint(ENDV);
                if (a.distanceTo(b) > 1.0 &&
                    std::fabs(plane->getHeightAt(a.x, a.y, Roof::kTopOfCovering) - top) < 1e-6 &&
                    std::fabs(plane->getHeightAt(b.x, b.y, Roof::kTopOfCovering) - top) < 1e-6) {
                    saved.topEdges.emplace_back(a, b);
                }
            }
        }
    });
    return saved;
}

} // namespace

TEST(HipRoofRoad, FourWallsRoundThirtyByTwentyFeetGetFourPlanesAtSixInTwelveUnderOneRidge)
{
    road::RoadSession session("road-hip-roof");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "hip-template.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(road::writeAutomaticRoofPlanWithMarkers(start, kHipMarkLeft, kHipMarkRight, kHipMarkBottom, kHipMarkTop));
    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    // The plan opens fitted to its lines; Window > Zoom Out leaves room
    // round them.
    road::menu(session, "w", "o");
    session.moveOffWindow();
    session.settle();
    const auto opened = session.screenshot();
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "hip-roof-opened.png"));

    // The marker lines' box gives the scale and the place of the plan.
    const road::Box marker = road::drawnBox(*opened);
    ASSERT_FALSE(marker.empty()) << "the marker lines are not drawn";
    road::ScreenMap map;
    map.scale = (kHipMarkRight - kHipMarkLeft) / double(marker.right - marker.left + 1);
    const double down = (kHipMarkTop - kHipMarkBottom) / double(marker.bottom - marker.top + 1);
    ASSERT_NEAR(down, map.scale, 0.03 * map.scale) << "the marker lines are not drawn as written";
    map.originX = marker.left - kHipMarkLeft / map.scale;
    map.originY = marker.top + kHipMarkTop / map.scale;

    // Four walls round [0, 30 ft] x [-20 ft, 0].
    const std::vector<Location2> corners{{0, 0}, {kHipLength, 0}, {kHipLength, -kHipWidth}, {0, -kHipWidth}};
    std::vector<std::pair<int, int>> pixels;
    for (const Location2& p : corners) {
        pixels.emplace_back(map.x(p.x), map.y(p.y));
    }
    road::drawStraightWalls(session, road::wallsRound(pixels));
    session.moveMouse(map.x(kHipLength / 2), 5);
    session.chooseMenu({"alt+e", "s", "Return"});
    session.moveOffWindow();
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(road::artifactFolder() / "hip-roof-plan.png"));

    const fs::path saved = session.folder() / "plans" / "hip-roof.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    std::string why;
    const SavedHipRoof roof = readSavedHipRoof(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(roof.walls, 4) << "the wall tool did not draw four walls";
    // The walls stand round the rectangle drawn, to within their thickness
    // and the grid's snap.
    EXPECT_NEAR(roof.wallMaxX - roof.wallMinX, kHipLength, 8.0);
    EXPECT_NEAR(roof.wallMaxY - roof.wallMinY, kHipWidth, 8.0);

    // Four planes at 6 in 12. (Reading the plan rebuilds its roofs beside
    // those read, so a plan may hold each plane twice.)
    ASSERT_GE(roof.pitches.size(), 4u) << "the walls got no hip roof";
    EXPECT_EQ(roof.pitches.size() % 4, 0u);
    for (const double pitch : roof.pitches) {
        EXPECT_NEAR(pitch, 26.565051177, 1e-6);
    }
    // One ridge along the middle, 10 ft long: the long sides' run past the
    // short ones, whatever the overhang.
    ASSERT_FALSE(roof.topEdges.empty()) << "no ridge";
    const auto& [ra, rb] = roof.topEdges.front();
    for (const auto& [a, b] : roof.topEdges) {
        EXPECT_NEAR(a.distanceTo(b), 10.0 * kHipFoot, 4.0);
        EXPECT_NEAR(std::min(a.x, b.x), std::min(ra.x, rb.x), 1e-6) << "more than one ridge";
        EXPECT_NEAR(a.y, b.y, 1e-6) << "the ridge does not run along the house";
    }
    const Location2 left = ra.x < rb.x ? ra : rb;
    const Location2 right = ra.x < rb.x ? rb : ra;
    EXPECT_NEAR(left.y, (roof.wallMinY + roof.wallMaxY) / 2.0, 2.0);

    // On the screen: the ridge drawn where it was saved, the four hips from
    // its ends toward the corners, and nothing along the middle past its
    // ends.
    EXPECT_GT(road::drawnShareAlong(*drawn, map, left, right), 0.33) << "no ridge drawn";
    for (const Location2& end : {left, right}) {
        const double sx = end.x == left.x ? -1.0 : 1.0;
        for (const double sy : {-1.0, 1.0}) {
            // Most of the way from the ridge's end to the wall corner.
            const double run = 0.8 * (kHipWidth / 2.0);
            const Location2 toward(end.x + sx * run, end.y + sy * run);
            EXPECT_GT(road::drawnShareAlong(*drawn, map, end, toward), 0.33)
                << "no hip drawn from " << end.x << ", " << end.y << " toward " << sx << ", " << sy;
        }
        const Location2 past(end.x + sx * 0.6 * (kHipWidth / 2.0), end.y);
        const Location2 near(end.x + sx * 0.1 * (kHipWidth / 2.0), end.y);
        EXPECT_EQ(road::drawnShareAlong(*drawn, map, near, past), 0.0) << "a line runs on past the ridge's end";
    }
}
