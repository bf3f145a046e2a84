// A roof round an open court: in a plan whose roof defaults have "Auto
// Rebuild Roofs", four walls round a 40 by 30 ft rectangle and four more
// round a 160 by 120 in court in its middle are drawn with the wall tool;
// one hip roof then covers everything, its ridge across the court. The
// court's room, opened with a double click, has "Roof Over This Room"
// cleared on its Structure page: the ring round the court closes in ridges
// of its own along its sides, and the plan saved with File > Save As... holds eight planes at 6 in 12, four
// sloping up from the outer walls and four from the court's walls, none of
// them over the court.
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
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/ScreenMap.h"
#include "roof/Roof.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr double kCourtHouseLength = 480.0;
constexpr double kCourtHouseWidth = 360.0;
// The court's walls, centred in the house.
constexpr double kCourtLeft = 160.0;
constexpr double kCourtRight = 320.0;
constexpr double kCourtTop = -120.0;
constexpr double kCourtBottom = -240.0;
// The marker lines' box (its top and left side).
constexpr double kCourtMarkLeft = -60.0;
constexpr double kCourtMarkRight = 540.0;
constexpr double kCourtMarkBottom = -420.0;
constexpr double kCourtMarkTop = 60.0;
constexpr const char* kCourtRoomSheet = "^Room Specification$";

struct SavedCourtRoof {
    int walls = 0;
    std::vector<double> pitches;
    int overCourt = 0;
};

SavedCourtRoof readSavedCourtRoof(const fs::path& path, std::string& why)
{
    SavedCourtRoof saved;
    const Location2 court((kCourtLeft + kCourtRight) / 2.0, (kCourtTop + kCourtBottom) / 2.0);
    why = road::visitSavedFirstFloor(path, [&saved, &court](plan& floor) {
        saved.walls = floor.getWalls().countObjects();
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit() || plane->isCeilingPlane()) {
                continue;
            }
            saved.pitches.push_back(plane->getPitchAngle());
            saved.overCourt += plane->isInside(court) ? 1 : 0;
        }
    });
    return saved;
}

// The most drawn of the vertical segments within reach of x, from y0 to y1
// (the walls drawn by hand stand where the grid snapped them).
double courtDrawnNear(const road::Screenshot& shot, const road::ScreenMap& map, double x, double y0, double y1,
                      double reach)
{
    double most = 0.0;
    for (double dx = -reach; dx <= reach; dx += 0.5) {
        most = std::max(most, road::darkShareAlong(shot, map, Location2(x + dx, y0), Location2(x + dx, y1)));
    }
    return most;
}

} // namespace

TEST(CourtyardRoofRoad, ACourtWhoseRoomHasNoRoofIsLeftOpenWithEightPlanesRoundIt)
{
    road::RoadSession session("road-courtyard-roof");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "court-template.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(road::writeAutomaticRoofPlanWithMarkers(start, kCourtMarkLeft, kCourtMarkRight, kCourtMarkBottom,
                                                        kCourtMarkTop));
    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    road::menu(session, "w", "o");
    session.moveOffWindow();
    session.settle();
    const auto opened = session.screenshot();
    ASSERT_TRUE(opened.has_value());
    const road::Box marker = road::drawnBox(*opened);
    ASSERT_FALSE(marker.empty()) << "the marker lines are not drawn";
    road::ScreenMap map;
    map.scale = (kCourtMarkRight - kCourtMarkLeft) / double(marker.right - marker.left + 1);
    map.originX = marker.left - kCourtMarkLeft / map.scale;
    map.originY = marker.top + kCourtMarkTop / map.scale;
    const auto pixelsOf = [&map](const std::vector<Location2>& corners) {
        std::vector<std::pair<int, int>> pixels;
        for (const Location2& p : corners) {
            pixels.emplace_back(map.x(p.x), map.y(p.y));
        }
        return pixels;
    };
    road::drawStraightWalls(session, road::wallsRound(pixelsOf({{0, 0},
                                                                {kCourtHouseLength, 0},
                                                                {kCourtHouseLength, -kCourtHouseWidth},
                                                                {0, -kCourtHouseWidth}})));
    road::drawStraightWalls(session, road::wallsRound(pixelsOf({{kCourtLeft, kCourtTop},
                                                                {kCourtRight, kCourtTop},
                                                                {kCourtRight, kCourtBottom},
                                                                {kCourtLeft, kCourtBottom}})));
    // Edit > Select Objects, from the menu's end.
    for (const char* key : {"alt+e", "End", "Up", "Up", "Up", "Return"}) {
        session.keys({key});
        session.settle(1000ms);
    }
    session.moveOffWindow();
    session.settle();
    const auto roofed = session.screenshot();
    ASSERT_TRUE(roofed.has_value());
    EXPECT_TRUE(roofed->savePng(road::artifactFolder() / "courtyard-roofed.png"));
    // The hip roof's ridge runs along the middle, across the court, drawn
    // dashed: looked for in the court between the eaves that will run round
    // it.
    const double middle = (kCourtTop + kCourtBottom) / 2.0;
    const Location2 ridgeA(kCourtLeft + 30.0, middle);
    const Location2 ridgeB(kCourtLeft + 50.0, middle);
    ASSERT_GT(road::darkShareAlong(*roofed, map, ridgeA, ridgeB), 0.5) << "no ridge across the court";
    // Where the ring's side will have its own ridge, half way between the
    // outer eave (18 in out from the outer face at -3) and the court's
    // eave (18 in into the court from its face at 163), the hip roof
    // draws nothing.
    const double sideRidge = 0.5 * ((-3.0 - 18.0) + (kCourtLeft + 3.0 + 18.0));
    EXPECT_LT(courtDrawnNear(*roofed, map, sideRidge, middle + 30.0, middle - 30.0, 10.0), 0.1)
        << "a line where the ring's ridge will be";

    // The court's room: Structure, "Roof Over This Room" cleared, OK. The
    // double click goes below the court's label.
    const int cx = map.x((kCourtLeft + kCourtRight) / 2.0);
    const int cy = map.y(middle - 30.0);
    const auto dialog = road::doubleClickFor(session, cx, cy, kCourtRoomSheet);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no room dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto page = road::dialogShowing(session, {"General", "Structure"});
    ASSERT_TRUE(page.has_value());
    ASSERT_TRUE(road::clickShownText(session, *page, "Structure"));
    page = road::dialogShowing(session, {"Deck", "OK"});
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->savePng(road::artifactFolder() / "courtyard-structure.png"));
    // The page opens with the focus on "Roof Over This Room", ticked (its
    // focus frame hides its label from the text search): the space bar
    // clears it.
    session.keys({"space"});
    session.settle(500ms);
    const auto cleared = session.screenshotWithMenus();
    if (cleared) {
        cleared->savePng(road::artifactFolder() / "courtyard-cleared.png");
    }
    ASSERT_TRUE(road::clickShownText(session, *page, "OK"));
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow(kCourtRoomSheet, 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow(kCourtRoomSheet, 200ms).has_value()) << "OK did not close the dialog";
    session.moveOffWindow();
    session.keys({"Escape"});
    session.settle(2000ms);
    const auto open = session.screenshot();
    ASSERT_TRUE(open.has_value());
    EXPECT_TRUE(open->savePng(road::artifactFolder() / "courtyard-open.png"));
    // The ring's side closes in a ridge of its own, drawn dashed.
    EXPECT_GT(courtDrawnNear(*open, map, sideRidge, middle + 30.0, middle - 30.0, 10.0), 0.5)
        << "no ridge along the ring's side";

    const fs::path saved = session.folder() / "plans" / "courtyard.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    std::string why;
    const SavedCourtRoof roof = readSavedCourtRoof(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(roof.walls, 8) << "the wall tool did not draw eight walls";
    // Eight planes (a plan read back may hold each twice), none over the
    // court.
    ASSERT_GE(roof.pitches.size(), 8u) << "the court did not open";
    EXPECT_EQ(roof.pitches.size() % 8, 0u);
    for (const double pitch : roof.pitches) {
        EXPECT_NEAR(pitch, 26.565051177, 1e-6);
    }
    EXPECT_EQ(roof.overCourt, 0);
}
