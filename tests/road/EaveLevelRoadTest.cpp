// Eaves of two pitches as a person makes them with Build Roof: four walls
// round a rectangle, one long wall given a steeper lower pitch on its
// dialog's Roof page, then Build > Roof > Build Roof... and Return. In the
// saved roof the steep plane starts outside that wall, so that the eaves of
// every plane, overhang and all, end at one fascia height.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

struct SavedEavePlane {
    double pitch = 0.0;
    double fascia = 0.0;
    double baselineY = 0.0;
    bool alongX = false;
};

struct SavedEaves {
    std::vector<SavedEavePlane> planes;
    int pitchedWalls = 0;
    double pitchedWallY = 0.0;
    double pitchedOuterFace = 0.0;
};

SavedEaves readSavedEaves(const fs::path& path, std::string& why)
{
    SavedEaves house;
    why = road::visitSavedPlan(path, [&house](Document&, plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr || wall->getDialogLowerPitch() <= 0) {
                continue;
            }
            ++house.pitchedWalls;
            const pvector& line = wall->getReferenceLine();
            house.pitchedWallY = line.getStart().y;
            // The face away from the house's middle.
            house.pitchedOuterFace = line.getStart().y;
            for (int16_t side = 0; side < 2; ++side) {
                const double y = line.getStart().y - wall->getLayerLineOffset(side, 100, 0) * line.getVector().dx;
                house.pitchedOuterFace = std::fabs(y) > std::fabs(house.pitchedOuterFace) ? y : house.pitchedOuterFace;
            }
        }
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit()) {
                continue;
            }
            SavedEavePlane saved;
            saved.pitch = plane->getPitchAngle();
            saved.fascia = std::numeric_limits<double>::max();
            for (const Line* edge : plane->getEdges()) {
                saved.fascia = std::min(saved.fascia, plane->getSurfaceHeightAt(edge->getStart(), 1, -1));
            }
            const pvector baseline = plane->getBaseline().getPvector();
            saved.alongX = std::fabs(baseline.getVector().dy) < 1e-6;
            saved.baselineY = baseline.getStart().y;
            house.planes.push_back(saved);
        }
    });
    return house;
}

} // namespace

TEST(EaveLevelRoad, AWallOfASteeperPitchGivesAPlaneWhoseFasciaMeetsTheOthers)
{
    road::RoadSession session("road-eave-level");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    const auto walls = road::startWithWallRectangle(session, failure);
    ASSERT_TRUE(walls.has_value()) << failure;
    const auto& [frameName, empty, cx, cy, hx, hy] = *walls;
    const std::string* frame = &frameName;

    // The long wall at the bottom of the screen takes a steep lower pitch:
    // the new plan is metric, where the page gives the rise per 1000 of run.
    ASSERT_EQ(road::setFullGableWall(session, *frame, cx, cy + hy - 4, cx, cy + hy + 150, "1000"), "");
    ASSERT_EQ(road::buildRoofWithReturn(session, *frame, cx), "");
    const auto built = session.screenshot();
    ASSERT_TRUE(built.has_value());
    EXPECT_TRUE(built->savePng(road::artifactFolder() / "eave-level.png"));

    const fs::path saved = session.folder() / "plans" / "eave-level.plan";
    fs::create_directories(saved.parent_path());
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    std::string why;
    const SavedEaves house = readSavedEaves(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(house.pitchedWalls, 1) << "no wall took the lower pitch";
    ASSERT_EQ(house.planes.size(), 4u) << "the roof is not a hip roof of four planes";
    double steepest = 0.0;
    double gentlest = 90.0;
    for (const SavedEavePlane& plane : house.planes) {
        steepest = std::max(steepest, plane.pitch);
        gentlest = std::min(gentlest, plane.pitch);
    }
    ASSERT_GT(steepest, gentlest + 1.0) << "no plane took the wall's pitch";
    EXPECT_NEAR(steepest, 45.0, 0.5);
    for (const SavedEavePlane& plane : house.planes) {
        EXPECT_NEAR(plane.fascia, house.planes.front().fascia, 0.01) << "pitch " << plane.pitch;
        if (plane.pitch == steepest) {
            // The steep plane starts beyond the wall's outer face.
            ASSERT_TRUE(plane.alongX) << "the steep plane's baseline runs across the plan";
            EXPECT_GT(std::fabs(plane.baselineY - house.pitchedWallY),
                      std::fabs(house.pitchedOuterFace - house.pitchedWallY) + 1.0);
        }
    }
}
