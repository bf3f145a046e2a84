// A wing with lower walls before a house: in a plan whose roof defaults have
// "Auto Rebuild Roofs", four walls round a 30 by 20 ft house and three more
// round a 10 by 20 ft wing before the middle of its front are drawn with the
// wall tool. The wing's room, opened with a double click, gets a ceiling
// height of 84 in on the General page: its roof then rises against the
// house's until it reaches the house's wall tops and goes on into the
// house's roof, meeting it in two valleys. The plan saved with File > Save
// As... holds planes at 6 in 12 of which no corner of the wing's stands
// above the house's roof, the wing's ridge ending on the house's front
// plane, and four over the house (its front one plane round the valleys);
// the plan drew the valleys where the saved planes meet and no line up the
// house's front from the wing's ridge.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofPlans.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/ScreenMap.h"
#include "roof/Roof.h"
#include "rooms/room.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr double kWingHouseLength = 360.0;
constexpr double kWingHouseWidth = 240.0;
// The wing's walls, under the house's front wall (y = -240).
constexpr double kWingLeft = 120.0;
constexpr double kWingRight = 240.0;
constexpr double kWingBottom = -480.0;
// The marker lines' box (its top and left side).
constexpr double kWingMarkLeft = -60.0;
constexpr double kWingMarkRight = 420.0;
constexpr double kWingMarkBottom = -540.0;
constexpr double kWingMarkTop = 60.0;
constexpr const char* kWingRoomSheet = "^Room Specification$";

struct SavedWingRoof {
    int walls = 0;
    double houseCeiling = 0.0;
    double wingCeiling = 0.0;
    std::vector<double> pitches;
    // The corners of the planes over the wing (those starting lower) that
    // stand above a house plane over them, described.
    std::vector<std::string> above;
    // The wing's highest corner and whether it lies on a house plane.
    Location3 wingTop{0, 0, -1e9};
    bool topOnHouse = false;
    // The house planes' lowest base height, and the wing planes' corners
    // (the valleys' lower ends among them).
    double houseBase = 1e9;
    std::vector<Location3> wingCorners;
    int housePlanes = 0;
};

SavedWingRoof readSavedWingRoof(const fs::path& path, std::string& why)
{
    SavedWingRoof saved;
    why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        saved.walls = floor.getWalls().countObjects();
        for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
            room* r = floor.getRooms().getAt(i);
            if (r == nullptr || r->getRoomType() == RoomType::kExterior) {
                continue;
            }
            if (r->contains(Location2(kWingHouseLength / 2.0, -kWingHouseWidth / 2.0))) {
                saved.houseCeiling = r->getCeilingElevation();
            } else if (r->contains(Location2((kWingLeft + kWingRight) / 2.0, (kWingBottom - kWingHouseWidth) / 2.0))) {
                saved.wingCeiling = r->getCeilingElevation();
            }
        }
        std::vector<Roof*> planes;
        double lowest = 1e9;
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit() || plane->isCeilingPlane()) {
                continue;
            }
            planes.push_back(plane);
            saved.pitches.push_back(plane->getPitchAngle());
            lowest = std::min(lowest, plane->getBaseHeight());
        }
        std::vector<Roof*> wing;
        std::vector<Roof*> house;
        for (Roof* plane : planes) {
            (plane->getBaseHeight() < lowest + 1.0 ? wing : house).push_back(plane);
        }
        saved.housePlanes = int(house.size());
        for (Roof* plane : house) {
            saved.houseBase = std::min(saved.houseBase, plane->getBaseHeight());
        }
        for (Roof* plane : wing) {
            for (const Line* edge : plane->getEdges()) {
                const Location2 p = edge->getStart();
                const double z = plane->getHeightAt(p.x, p.y, Roof::kReferenceSurface);
                saved.wingCorners.emplace_back(p.x, p.y, z);
                // The ridge's end nearest the house.
                if (z > saved.wingTop.z + 1e-6 || (z > saved.wingTop.z - 1e-6 && p.y > saved.wingTop.y)) {
                    saved.wingTop = Location3(p.x, p.y, z);
                }
                for (Roof* over : house) {
                    if (over->isInside(p) && z > over->getHeightAt(p.x, p.y, Roof::kReferenceSurface) + 1e-3) {
                        saved.above.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + " at " +
                                              std::to_string(z));
                    }
                }
            }
        }
        for (Roof* over : house) {
            const Location2 top(saved.wingTop.x, saved.wingTop.y);
            saved.topOnHouse =
                saved.topOnHouse || std::fabs(over->getHeightAt(top.x, top.y, Roof::kReferenceSurface) - saved.wingTop.z) <
                                        1e-3;
        }
    });
    return saved;
}

} // namespace

TEST(WingRoofRoad, AWingWithALowerCeilingRunsItsRoofIntoTheHousesInTwoValleys)
{
    road::RoadSession session("road-wing-roof");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "wing-template.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(road::writeAutomaticRoofPlanWithMarkers(start, kWingMarkLeft, kWingMarkRight, kWingMarkBottom,
                                                        kWingMarkTop));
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
    map.scale = (kWingMarkRight - kWingMarkLeft) / double(marker.right - marker.left + 1);
    map.originX = marker.left - kWingMarkLeft / map.scale;
    map.originY = marker.top + kWingMarkTop / map.scale;
    const auto pixel = [&map](double x, double y) { return std::pair<int, int>(map.x(x), map.y(y)); };
    std::vector<road::WallDrag> drags =
        road::wallsRound({pixel(0, 0), pixel(kWingHouseLength, 0), pixel(kWingHouseLength, -kWingHouseWidth),
                          pixel(0, -kWingHouseWidth)});
    // The wing's three walls from the house's front wall and back to it.
    const std::vector<std::pair<int, int>> wing{pixel(kWingLeft, -kWingHouseWidth), pixel(kWingLeft, kWingBottom),
                                                pixel(kWingRight, kWingBottom), pixel(kWingRight, -kWingHouseWidth)};
    for (size_t i = 0; i + 1 < wing.size(); ++i) {
        drags.push_back({wing[i].first, wing[i].second, wing[i + 1].first, wing[i + 1].second});
    }
    road::drawStraightWalls(session, drags);
    // Edit > Select Objects, from the menu's end.
    for (const char* key : {"alt+e", "End", "Up", "Up", "Up", "Return"}) {
        session.keys({key});
        session.settle(1000ms);
    }
    session.moveOffWindow();
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(road::artifactFolder() / "wing-walls.png"));

    // The wing's room: "Ceiling Height (B)" typed, OK. The double click
    // goes beside the wing's label, clear of the lines of its roof.
    const int cx = map.x(kWingLeft + 30.0);
    const int cy = map.y((kWingBottom - kWingHouseWidth) / 2.0 + 30.0);
    const auto dialog = road::doubleClickFor(session, cx, cy, kWingRoomSheet);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no room dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto page = road::dialogShowing(session, {"General", "Ceiling Height (B)", "OK"});
    ASSERT_TRUE(page.has_value());
    ASSERT_TRUE(road::typeIntoLabelledField(session, *page, "Ceiling Height (B)", "Floor Above Height (E)", "84"));
    session.keys({"Tab"});
    session.settle(500ms);
    const auto typed = session.screenshotWithMenus();
    if (typed) {
        typed->savePng(road::artifactFolder() / "wing-ceiling.png");
    }
    ASSERT_TRUE(road::clickShownText(session, *page, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, kWingRoomSheet)) << "OK did not close the dialog";
    session.moveOffWindow();
    session.keys({"Escape"});
    session.settle(2000ms);
    const auto roofed = session.screenshot();
    ASSERT_TRUE(roofed.has_value());
    EXPECT_TRUE(roofed->savePng(road::artifactFolder() / "wing-roofed.png"));

    const fs::path saved = session.folder() / "plans" / "wing.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    std::string why;
    const SavedWingRoof roof = readSavedWingRoof(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_GE(roof.walls, 7) << "the wall tool did not draw the seven walls";
    ASSERT_GT(roof.houseCeiling, 0.0);
    ASSERT_LT(roof.wingCeiling, roof.houseCeiling - 12.0) << "the wing's ceiling was not lowered";
    ASSERT_GE(roof.pitches.size(), 7u);
    for (const double pitch : roof.pitches) {
        EXPECT_NEAR(pitch, 26.565051177, 1e-6);
    }
    for (const std::string& corner : roof.above) {
        ADD_FAILURE() << "the wing's roof stands above the house's at " << corner;
    }
    // The wing's ridge runs in over the house's front wall (its outer face
    // at -243) and ends on the house's roof.
    EXPECT_GT(roof.wingTop.y, -kWingHouseWidth - 3.0 + 1.0) << roof.wingTop.x << "," << roof.wingTop.y;
    EXPECT_TRUE(roof.topOnHouse) << roof.wingTop.x << "," << roof.wingTop.y << "," << roof.wingTop.z;
    // The plan draws the two valleys: from the house's eave, where the
    // wing's slopes end under it (18 out from the outer face of the house's
    // front wall and, at 6 in 12, 9 under its wall tops), up to the ridge's
    // end (the wing's corners at that height lie there and along the eave,
    // the nearer the wing the valley's end).
    const double eave = roof.houseBase - 9.0;
    std::vector<Location3> ends;
    for (const Location3& p : roof.wingCorners) {
        if (std::fabs(p.z - eave) > 0.01) {
            continue;
        }
        auto same = std::find_if(ends.begin(), ends.end(), [&p](const Location3& e) { return std::fabs(e.x - p.x) < 1.0; });
        if (same == ends.end()) {
            ends.push_back(p);
        } else if (p.y < same->y) {
            *same = p;
        }
    }
    std::string corners;
    for (const Location3& p : roof.wingCorners) {
        corners += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")";
    }
    ASSERT_EQ(ends.size(), 2u) << "the wing's corners at the house's eave (" << eave << "):" << corners;
    int valleys = 0;
    for (const Location3& end : ends) {
        // Within a wall's thickness: the walls stand where the grid snapped them.
        EXPECT_NEAR(end.y, -kWingHouseWidth - 3.0 - 18.0, 6.0);
        const Location2 top(roof.wingTop.x, roof.wingTop.y);
        const Location2 from(end.x, end.y);
        // The middle half of the valley, clear of the lines at its ends.
        const Location2 a(from.x + (top.x - from.x) * 0.25, from.y + (top.y - from.y) * 0.25);
        const Location2 b(from.x + (top.x - from.x) * 0.75, from.y + (top.y - from.y) * 0.75);
        EXPECT_GT(road::darkShareAlong(*roofed, map, a, b), 0.5) << "no valley from " << end.x << "," << end.y;
        ++valleys;
    }
    EXPECT_EQ(valleys, 2);
    // The house keeps the four planes of its hip roof: its front is one
    // plane round the valleys, with no line up the slope from the wing's
    // ridge end to the house's ridge (the middle half of that stretch).
    EXPECT_EQ(roof.housePlanes, 4);
    const double ridge = -kWingHouseWidth / 2.0;
    const Location2 lower(roof.wingTop.x, roof.wingTop.y + (ridge - roof.wingTop.y) * 0.25);
    const Location2 upper(roof.wingTop.x, roof.wingTop.y + (ridge - roof.wingTop.y) * 0.75);
    EXPECT_LT(road::darkShareAlong(*roofed, map, lower, upper), 0.2) << "a line up the house's front plane";
}
