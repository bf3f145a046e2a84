// Roof planes as a person first meets them: in a plan whose roofs rebuild
// by themselves, four walls drawn with Build > Wall > Straight Wall round a
// rectangle get a hip roof. The plan window shows the four planes' outlines,
// their hips and the ridge inside the walls; a click on a plane selects it;
// 3D > Create Camera View > Full Overview shows the roof over the walls, in
// a colour of its own with the fascia under the eaves, the picture as tall
// as walls and roof together.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "host/SettingsStore.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoofPlans.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The overview looks along this heading, down by this pitch (degrees).
constexpr double kRoofOverviewHeading = 120.0;
constexpr double kRoofOverviewPitch = 30.0;

struct SavedRoofedHouse {
    std::vector<road::WallBody> walls;
    // The planes' outlines, each as its sorted plan corners.
    std::set<std::vector<std::pair<double, double>>> outlines;
    // The floor and ceiling platforms, as slabs.
    std::vector<road::WallBody> slabs;
    // Every corner of every roof plane on the top of its covering, and the
    // middle of each plane's corners there.
    std::vector<Location3> roofCorners;
    std::vector<Location3> roofMiddles;
    // The middle of every eave, half the eave fascia's depth below the top
    // of the covering.
    std::vector<Location3> eaveMiddles;
    size_t planes = 0;
};

SavedRoofedHouse readSavedRoofedHouse(const fs::path& path, std::string& why)
{
    SavedRoofedHouse house;
    why = road::visitSavedFirstFloor(path, [&house](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                bool failed = false;
                const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
                house.walls.push_back({wall->getEndPoint(0), wall->getEndPoint(1), wall->getThickness(),
                                       wall->getHeightAt(middle, 2, 2, failed), wall->getHeightAt(middle, 1, 2, failed)});
            }
        }
        house.slabs = road::platformSlabBodies(floor);
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit()) {
                continue;
            }
            ++house.planes;
            std::vector<std::pair<double, double>> outline;
            double mx = 0.0, my = 0.0;
            for (const Line* edge : plane->getEdges()) {
                mx += edge->getStart().x / plane->numEdges();
                my += edge->getStart().y / plane->numEdges();
                const Location2 p = edge->getStart();
                outline.emplace_back(std::round(p.x * 1000.0) / 1000.0, std::round(p.y * 1000.0) / 1000.0);
                // The eaves reach out past the walls: the roof's underside
                // there shows below its top.
                house.roofCorners.emplace_back(p.x, p.y, plane->getHeightAt(p.x, p.y, Roof::kTopOfCovering));
                house.roofCorners.emplace_back(p.x, p.y, plane->getHeightAt(p.x, p.y, Roof::kBottomOfCeiling));
            }
            std::sort(outline.begin(), outline.end());
            if (house.outlines.insert(outline).second) {
                // Half-way from the corners' middle to the highest corner:
                // the middle of a plane with its overhang lies near the
                // walls, where the ceiling under the roof shows through.
                Location2 top = plane->getEdges().front()->getStart();
                for (const Line* edge : plane->getEdges()) {
                    const Location2 p = edge->getStart();
                    if (plane->getHeightAt(p.x, p.y, Roof::kTopOfCovering) >
                        plane->getHeightAt(top.x, top.y, Roof::kTopOfCovering)) {
                        top = p;
                    }
                }
                mx = (mx + top.x) / 2.0;
                my = (my + top.y) / 2.0;
                house.roofMiddles.emplace_back(mx, my, plane->getHeightAt(mx, my, Roof::kTopOfCovering));
                double lowest = 1e30;
                for (const Line* edge : plane->getEdges()) {
                    lowest = std::min(lowest, plane->getHeightAt(edge->getStart().x, edge->getStart().y, Roof::kTopOfCovering));
                }
                for (const Line* edge : plane->getEdges()) {
                    const Location2 a = edge->getStart();
                    const Location2 b = edge->getEndPoint(ENDV);
                    const double za = plane->getHeightAt(a.x, a.y, Roof::kTopOfCovering);
                    const double zb = plane->getHeightAt(b.x, b.y, Roof::kTopOfCovering);
                    if (edge->getLength() > 1.0 && std::fabs(za - lowest) < 0.01 && std::fabs(zb - lowest) < 0.01) {
                        house.eaveMiddles.emplace_back((a.x + b.x) / 2, (a.y + b.y) / 2,
                                                       lowest - plane->getFramingSize(6, true) / 2.0);
                    }
                }
            }
        }
    });
    return house;
}

// Drawn pixels (lines of any colour on the white plan) in the box.
int darkRoofLinePixels(const road::Screenshot& shot, int left, int top, int right, int bottom)
{
    int dark = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const uint32_t p = shot.at(x, y);
            const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
            dark += r + g + b < 600 ? 1 : 0;
        }
    }
    return dark;
}

int changedRoofPixels(const road::Screenshot& a, const road::Screenshot& b, int left, int top, int right, int bottom)
{
    int changed = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            changed += a.at(x, y) != b.at(x, y) ? 1 : 0;
        }
    }
    return changed;
}

} // namespace

namespace {

// Sets "New Roof 3D 2" in the settings the program will read: roof planes
// build their 3D faces from their layers, or with the older builder.
bool setRoofLayersIn3D(const road::RoadSession& session, bool on)
{
    const fs::path folder = session.folder() / "home" / ".config" / "Olvaro";
    std::error_code ec;
    fs::create_directories(folder, ec);
    host::SettingsStore store((folder / "settings.sqlite").string());
    const host::StoredValue value{host::StoredKind::binary, {uint8_t(on ? 1 : 0), 0, 0, 0}};
    return store.isOpen() && store.set(PrefMgr::kKeyPath, "New Roof 3D 2", value);
}

// The whole road, with the roof's 3D faces built by the layers or by the
// older builder.
void roofPlanesRoad(const char* name, bool layers)
{
    road::RoadSession session(name);
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(setRoofLayersIn3D(session, layers));
    const fs::path start = session.folder() / "plans" / "roofs.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(road::writeAutomaticRoofPlan(start));
    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    road::menu(session, "w", "f");
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->savePng(road::artifactFolder() / "roof-planes-empty.png"));

    // Four walls round a rectangle 400 by 240 pixels about the middle.
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int hx = 200;
    const int hy = 120;
    road::drawWallRectangle(session, cx, cy, hx, hy);
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(road::artifactFolder() / "roof-planes-plan.png"));

    const fs::path saved = session.folder() / "plans" / "roofs-drawn.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    std::string why;
    const SavedRoofedHouse house = readSavedRoofedHouse(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(house.walls.size(), 4u) << "the wall tool did not draw four walls";
    // Four planes of their own outlines. (Reading the plan back rebuilds
    // its roofs, and the planes read stay beside the new ones: the same
    // outlines twice, so the planes are counted by their outlines.)
    EXPECT_EQ(house.outlines.size(), 4u) << "the walls got no hip roof";
    EXPECT_GE(house.planes, 4u);

    // Inside the walls: the ridge along the middle and the four hips
    // running to the corners (dashed), lines where the plan had none before.
    const int inner = 20;
    EXPECT_EQ(darkRoofLinePixels(*empty, cx - hx + inner, cy - hy + inner, cx + hx - inner, cy + hy - inner), 0);
    EXPECT_GT(darkRoofLinePixels(*drawn, cx - 40, cy - 2, cx + 40, cy + 2), 30) << "no ridge along the middle";
    EXPECT_EQ(darkRoofLinePixels(*drawn, cx - 40, cy - 30, cx + 40, cy - 10), 0) << "lines off the ridge";
    for (const int sx : {-1, 1}) {
        for (const int sy : {-1, 1}) {
            // Half-way from the ridge's end to the corner.
            const int x = cx + sx * (hx - hy / 2);
            const int y = cy + sy * hy / 2;
            EXPECT_GT(darkRoofLinePixels(*drawn, x - 12, y - 12, x + 12, y + 12), 4) << "no hip at " << sx << "," << sy;
        }
    }

    // A click on the front left hip selects one of the two planes along it:
    // that plane's area shows the selection, the plane across the ridge
    // does not.
    session.click(cx - hx + hy / 2, cy + hy / 2);
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "roof-planes-selected.png"));
    // Inside the front plane, the left plane and the back plane, off their
    // lines.
    const auto changedAround = [&](int x, int y) { return changedRoofPixels(*drawn, *selected, x - 8, y - 8, x + 8, y + 8); };
    const int front = changedAround(cx, cy + hy / 2 + 20);
    const int left = changedAround(cx - hx + 40, cy);
    const int back = changedAround(cx, cy - hy / 2 - 20);
    EXPECT_GT(std::max(front, left), 200) << "the click selected no plane there";
    EXPECT_EQ(std::min(front, left), 0) << "more than one plane shows selected";
    EXPECT_EQ(back, 0) << "the plane across the ridge shows selected";
    session.keys({"Escape"});
    session.settle();

    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "roofs-drawn: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(frame);
    session.moveOffWindow();
    session.settle();
    const auto houseInside = [](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    };
    const auto inside = session.screenshotWhen([&](const road::Screenshot& s) { return houseInside(s); });
    const auto seen = inside.has_value() ? inside : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / (std::string(name) + "-overview.png")));
    ASSERT_TRUE(inside.has_value()) << "the house does not lie inside the window";

    // The picture is the walls, the platforms and the roof seen from the
    // overview's side: the hull of all their corners, fitted to the house's
    // box, keeps its shape, and no house shows outside it.
    const road::Box picture = road::skyBox(*inside);
    const road::Box shownHouse = road::nonSkyBox(*inside, picture);
    std::vector<road::WallBody> bodies = house.walls;
    bodies.insert(bodies.end(), house.slabs.begin(), house.slabs.end());
    for (const Location3& corner : house.roofCorners) {
        // A body of no length has no corners: each roof corner is a speck.
        bodies.push_back({Location2(corner.x, corner.y), Location2(corner.x + 0.01, corner.y), 0.01, corner.z, corner.z});
    }
    const road::OutlineComparison compared =
        road::compareWithOutline(*inside, picture, shownHouse, bodies, kRoofOverviewHeading, kRoofOverviewPitch, 4.0);
    EXPECT_EQ(compared.houseOutside, 0) << "the house where nothing of it projects";
    EXPECT_NEAR(compared.aspectRatio, 1.0, 0.03) << "the picture is not the house's parallel projection";
    // Over the middle of each plane the roof shows in a colour of its own:
    // bluer than the walls' faces and the platforms, which are all warmer
    // than grey.
    const road::FittedOutline fitted(shownHouse, bodies, kRoofOverviewHeading, kRoofOverviewPitch);
    ASSERT_TRUE(fitted.valid());
    ASSERT_EQ(house.roofMiddles.size(), 4u);
    const auto blueness = [](uint32_t pixel) { return int(pixel & 255) - int(pixel >> 16 & 255); };
    for (const Location3& middle : house.roofMiddles) {
        int px = 0;
        int py = 0;
        double depth = 0.0;
        fitted.place(middle.x, middle.y, middle.z, px, py, depth);
        ASSERT_GT(depth, 4.0) << "a plane's middle outside the picture";
        int roofLike = 0;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const uint32_t pixel = inside->at(px + dx, py + dy);
                roofLike += !road::isSky(pixel) && blueness(pixel) > 10 ? 1 : 0;
            }
        }
        EXPECT_GE(roofLike, 40) << "no roof over " << middle.x << ", " << middle.y << " at " << px << ", " << py;
    }
    // Both builders give the eaves their fascia: under the front eave's
    // edge (the one lowest in the picture) a band of the fascia's neutral
    // grey, neither sky nor roof nor wall.
    ASSERT_EQ(house.eaveMiddles.size(), 4u) << "not an eave to each plane";
    int frontX = 0;
    int frontY = -1;
    for (const Location3& eave : house.eaveMiddles) {
        int px = 0;
        int py = 0;
        double depth = 0.0;
        fitted.place(eave.x, eave.y, eave.z, px, py, depth);
        if (py > frontY) {
            frontX = px;
            frontY = py;
        }
    }
    int neutral = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const uint32_t pixel = inside->at(frontX + dx, frontY + dy);
            const int r = int(pixel >> 16 & 255), g = int(pixel >> 8 & 255), b = int(pixel & 255);
            neutral += !road::isSky(pixel) && std::abs(r - b) < 12 && std::abs(r - g) < 12 ? 1 : 0;
        }
    }
    EXPECT_GE(neutral, 15) << "no fascia under the front eave at " << frontX << ", " << frontY;
    // The walls' faces: below the house's middle, a warm colour.
    int warm = 0;
    int sampled = 0;
    for (int x = shownHouse.left + 20; x < shownHouse.right - 20; x += 7) {
        const uint32_t pixel = inside->at(x, shownHouse.bottom - (shownHouse.bottom - shownHouse.top) / 4);
        if (!road::isSky(pixel)) {
            ++sampled;
            warm += blueness(pixel) < 0 ? 1 : 0;
        }
    }
    EXPECT_GT(sampled, 20);
    EXPECT_GT(warm, sampled * 9 / 10) << "the walls show in the roof's colour";
}

} // namespace

TEST(RoofPlanesRoad, FourDrawnWallsGetAHipRoofShownInPlanSelectedByAClickAndSeenInTheOverview)
{
    roofPlanesRoad("road-roof-planes", true);
}

// With "New Roof 3D 2" off the older builder makes the roof's faces: the
// overview shows the roof over the walls all the same.
TEST(RoofPlanesRoad, WithTheOlderRoofBuilderTheOverviewShowsTheRoofOverTheWallsToo)
{
    roofPlanesRoad("road-roof-planes-older", false);
}
