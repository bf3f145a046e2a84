// Soffits and gutters as a person meets them: four walls round a 24 by 32
// ft rectangle, Build > Roof > Build Roof... taken with Return. The plan
// saved holds each roof plane with its soffits under the eaves and one
// closed gutter round the four eaves, at the eaves' height; the Full
// Overview shows the roofed house.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Gutter.h"
#include "roof/Roof.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct SavedSoffits {
    int32_t planes = 0;
    // Planes without a soffit, soffits not named as soffits.
    int32_t planesWithoutSoffit = 0;
    int32_t misnamed = 0;
    std::vector<int32_t> soffitNames;
    double soffitArea = 0.0;
    int32_t gutters = 0;
    int32_t closedGutters = 0;
    int32_t gutterEdges = 0;
    double gutterElevation = 0.0;
    // The planes' heights on their reference surface at the middle of their
    // eaves.
    std::vector<double> eaveHeights;
};

SavedSoffits readSavedSoffits(const fs::path& path, std::string& why)
{
    SavedSoffits saved;
    why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* gutter = dynamic_cast<Gutter*>(objects.getAt(i))) {
                ++saved.gutters;
                saved.closedGutters += gutter->isClosed() ? 1 : 0;
                saved.gutterEdges = gutter->numEdges();
                saved.gutterElevation = gutter->getElevation();
            }
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit()) {
                continue;
            }
            ++saved.planes;
            if (plane->getSoffit(0) == nullptr) {
                ++saved.planesWithoutSoffit;
            }
            for (int32_t slot = 0; slot < Roof::kSoffitSlots; ++slot) {
                Roof* soffit = plane->getSoffit(slot);
                if (soffit == nullptr) {
                    continue;
                }
                saved.soffitNames.push_back(soffit->getTypeNameStringId());
                saved.soffitArea += std::fabs(soffit->getArea());
            }
            const Line* eave = plane->findEaveOrRidgeEdge(false);
            if (eave != nullptr) {
                const Location2 mid = eave->getPvector().getMidPoint();
                saved.eaveHeights.push_back(plane->getSurfaceHeightAt(mid, Roof::kReferenceSurface, -1));
            }
        }
    });
    return saved;
}

} // namespace

TEST(SoffitsRoad, ABuiltHipRoofHasSoffitsUnderItsEavesAndOneGutterRoundThem)
{
    road::RoadSession session("road-soffits");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "soffits.plan";
    fs::create_directories(start.parent_path());
    // 32 by 24 ft of wall centre lines.
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(start.string(), 6.0, {}, 384.0, 288.0));
    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    const auto plan = session.screenshot();
    ASSERT_TRUE(plan.has_value());
    const std::string built = road::buildRoofWithReturn(session, frame, plan->width / 2);
    ASSERT_EQ(built, "");
    road::answerMessages(session, 1500ms);

    // File > Save.
    ASSERT_TRUE(road::saveAgain(session, frame, start)) << "File > Save wrote nothing";
    std::string why;
    const SavedSoffits saved = readSavedSoffits(start, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(saved.planes, 4) << "no hip roof over the walls";
    EXPECT_EQ(saved.planesWithoutSoffit, 0) << "a plane without its soffit";
    ASSERT_EQ(saved.soffitNames.size(), 4u);
    // Each named "Soffit (under eave) polyline".
    for (const int32_t name : saved.soffitNames) {
        EXPECT_EQ(name, 6300);
    }
    // The overhang all round: the planes' outline (the walls' outer faces,
    // 390 x 294, out by the 18 in overhang) less the walls' outline.
    const double outer = (390.0 + 36.0) * (294.0 + 36.0);
    EXPECT_NEAR(saved.soffitArea, outer - 390.0 * 294.0, 1.0);
    // One closed gutter, the four eave gutters joined at the corners, at
    // the eaves' height.
    EXPECT_EQ(saved.gutters, 1);
    EXPECT_EQ(saved.closedGutters, 1);
    EXPECT_EQ(saved.gutterEdges, 4);
    ASSERT_EQ(saved.eaveHeights.size(), 4u);
    for (const double h : saved.eaveHeights) {
        EXPECT_NEAR(saved.gutterElevation, h, 1e-6);
    }

    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "soffits: Orthographic Full Overview";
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
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "soffits-overview.png"));
    ASSERT_TRUE(inside.has_value()) << "the house does not lie inside the window";
}
