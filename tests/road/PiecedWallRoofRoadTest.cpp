// A plan whose house has its south wall in two pieces in line (as breaking
// a wall leaves it) is opened in the real program and given a roof with
// Build > Roof > Build Roof... and Return: the saved plan holds the hip
// roof of four planes that one whole wall would give, not a fifth plane
// where the two pieces meet.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "roof/Roof.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A new plan whose first floor holds walls 6 thick round the centre lines
// of a 360 x 240 rectangle, the south wall broken in two at x = 120;
// whether it was written.
bool writePiecedHousePlan(const fs::path& path)
{
    bool broken = false;
    const bool written = road::writeFourJoinedWallsInNewPlan(
        path.string(), 6.0,
        [&broken](Document& document) {
            plan* floor = document.getFloorPlan(1);
            for (int32_t i = 0; floor != nullptr && i < floor->getWalls().size() && !broken; ++i) {
                Wall* wall = floor->getWalls().getAt(i);
                if (wall != nullptr && std::fabs(wall->getEndPoint(0).y) < 1e-9 &&
                    std::fabs(wall->getEndPoint(1).y) < 1e-9) {
                    broken = wall->splitAtPoint(Location2(120, 0)) != nullptr;
                }
            }
        },
        360.0, 240.0);
    return written && broken;
}

struct SavedPiecedHouse {
    std::string why;
    int walls = 0;
    std::vector<double> pitches;
};

SavedPiecedHouse readSavedPiecedHouse(const fs::path& path)
{
    SavedPiecedHouse saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            saved.walls += floor.getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane != nullptr && !plane->isContained() && !plane->isSoffit() && !plane->isCeilingPlane()) {
                saved.pitches.push_back(plane->getPitchAngle());
            }
        }
    });
    return saved;
}

} // namespace

TEST(PiecedWallRoofRoad, ASouthWallInTwoPiecesGetsTheHipRoofOfOneWall)
{
    road::RoadSession session("road-pieced-wall-roof");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "pieced-house.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(writePiecedHousePlan(start));
    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();

    session.xdotool({"windowactivate", "--sync", frame});
    session.settle(1000ms);
    session.chooseMenu({"alt+b", "r", "b"});
    const auto dialog = session.waitForWindow("^Build Roof$", 15s);
    ASSERT_TRUE(dialog.has_value()) << "no Build Roof dialog; shown:" << road::otherWindows(session);
    session.settle(1500ms);
    // The focus is on OK: Return builds with the settings as they are.
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*dialog, "", 20s)) << "Return left the Build Roof dialog open";
    session.settle();
    road::answerMessages(session, 1500ms);
    const auto roofed = session.screenshot();
    ASSERT_TRUE(roofed.has_value());
    EXPECT_TRUE(roofed->savePng(road::artifactFolder() / "pieced-wall-roof.png"));

    const fs::path saved = session.folder() / "plans" / "pieced-house-roofed.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedPiecedHouse house = readSavedPiecedHouse(saved);
    ASSERT_EQ(house.why, "");
    EXPECT_EQ(house.walls, 5) << "the two pieces of the south wall are still two walls";
    // Four planes at the default 6 in 12. (Reading the plan rebuilds its
    // roofs beside those read, so a plan may hold each plane twice.)
    ASSERT_GE(house.pitches.size(), 4u) << "the house got no roof";
    EXPECT_EQ(house.pitches.size() % 4, 0u) << house.pitches.size() << " planes";
    EXPECT_LE(house.pitches.size(), 8u) << house.pitches.size() << " planes";
    for (const double pitch : house.pitches) {
        EXPECT_NEAR(pitch, 26.565051177, 1e-6);
    }
}
