// Roof returns as a person meets them: a plan of four walls round a 32 by
// 24 ft rectangle whose two short walls are Full Gable Walls asking for
// roof returns, opened; Build > Roof > Build Roof... taken with Return;
// File > Save. The plan saved holds the two slopes of the gable roof and a
// return at each of the four gable corners, each with its soffit, at the
// eave's height and along its rake.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "roof/RoofReturns.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct SavedReturns {
    int32_t slopes = 0;
    int32_t returns = 0;
    int32_t returnsWithSoffit = 0;
    // The lowest height of the slopes' outlines (their eaves).
    double eave = 1e300;
    // Each return's baseline height and baseline length.
    std::vector<double> returnHeights;
    std::vector<double> returnLengths;
};

SavedReturns readSavedReturns(const fs::path& path, std::string& why)
{
    SavedReturns saved;
    why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit()) {
                continue;
            }
            if ((plane->getRoofFlags() & roof_returns::kReturnPlane) != 0) {
                ++saved.returns;
                saved.returnsWithSoffit += plane->getSoffit(0) != nullptr ? 1 : 0;
                saved.returnHeights.push_back(plane->getBaseHeight());
                saved.returnLengths.push_back(plane->getBaseline().getPvector().getLength());
                continue;
            }
            ++saved.slopes;
            for (const Line* edge : plane->getEdges()) {
                const Location2 p = edge->getStart();
                saved.eave = std::min(saved.eave, plane->getSurfaceHeightAt(p, Roof::kReferenceSurface, -1));
            }
        }
    });
    return saved;
}

} // namespace

TEST(RoofReturnsRoad, GableWallsAskingForReturnsGetOneAtEachGableCorner)
{
    road::RoadSession session("road-roof-returns");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "returns.plan";
    fs::create_directories(start.parent_path());
    // 32 by 24 ft of wall centre lines; the two short walls are gable walls
    // that ask for returns.
    const auto gables = [](Document& document) {
        plan* floor = document.getFloorPlan(1);
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            Wall* wall = floor->getWalls().getAt(i);
            if (wall != nullptr && std::fabs(wall->getDirection().dx) < 1e-9) {
                wall->setWallFlags(wall->getWallFlags() | 0x2);
                wall->setRoofReturnByte(0, 1);
            }
        }
    };
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(start.string(), 6.0, gables, 384.0, 288.0));
    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    const auto plan = session.screenshot();
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(road::buildRoofWithReturn(session, frame, plan->width / 2), "");
    road::answerMessages(session, 1500ms);
    const auto built = session.screenshot();
    ASSERT_TRUE(built.has_value());
    EXPECT_TRUE(built->savePng(road::artifactFolder() / "roof-returns.png"));

    // File > Save.
    ASSERT_TRUE(road::saveAgain(session, frame, start)) << "File > Save wrote nothing";
    std::string why;
    const SavedReturns saved = readSavedReturns(start, why);
    ASSERT_EQ(why, "");
    EXPECT_EQ(saved.slopes, 2) << "no gable roof over the walls";
    ASSERT_EQ(saved.returns, 4) << "not one return at each gable corner";
    EXPECT_EQ(saved.returnsWithSoffit, 4);
    for (size_t i = 0; i < saved.returnHeights.size(); ++i) {
        SCOPED_TRACE(i);
        // At the eave's height, as long as the walls' return length (36 in).
        EXPECT_NEAR(saved.returnHeights[i], saved.eave, 1e-6);
        EXPECT_NEAR(saved.returnLengths[i], 36.0, 1e-6);
    }
}
