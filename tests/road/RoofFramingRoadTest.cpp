// Roof framing as a person gets it: a plan of four walls round a 32 by 24 ft
// house with automatic roof framing on, Build > Roof > Build Roof... and
// Return, then File > Save. The saved floor holds the hip roof's members,
// each linked to its plane: common rafters at the rafter spacing, one ridge
// and four hip members, fascia along the eaves; and the plan shows them.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr double kHouseLength = 384.0; // 32 ft
constexpr double kHouseDepth = 288.0;  // 24 ft

bool writeFramedHousePlan(const fs::path& path)
{
    auto document = road::documentWithFirstFloor();
    road::addFourJoinedWalls(*document, 6.0, 1, kHouseLength, kHouseDepth);
    // Roof planes are framed whenever one is not framed yet, and the floor
    // plan shows the roof framing's layer.
    document->getRoofParms().setFrameUnframedLayers(1);
    frameBox rafter;
    rafter.setKind(frameBox::Kind::isRafter, true);
    LayerID layer;
    rafter.getTypeLayerId(layer);
    document->getFloorPlan(1)->setLayerDisplayed(layer, true);
    return document->saveToFile(path.string(), true) == 0;
}

struct SavedMember {
    int32_t name = 0;
    pvector axis;
    const Roof* plane = nullptr;
    double width = 0.0;
};

struct SavedFraming {
    std::vector<SavedMember> members;
    std::vector<const Roof*> planes;
    double spacing = 0.0;
    int unlinked = 0;
};

SavedFraming readSavedFraming(const fs::path& path, std::string& why)
{
    SavedFraming saved;
    why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.spacing = document.getRoofParms().getFramingSpacing() * gFineIncrement;
        auto& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i)); plane != nullptr && !plane->isContained() && !plane->isSoffit()) {
                saved.planes.push_back(plane);
            }
        }
        for (int32_t i = 0; i < objects.size(); ++i) {
            const auto* member = dynamic_cast<const frameBox*>(objects.getAt(i));
            if (member == nullptr || !member->getKind(frameBox::Kind::isRafter)) {
                continue;
            }
            const Roof* plane = member->getRoofPlaneRef().getObject().get();
            if (std::find(saved.planes.begin(), saved.planes.end(), plane) == saved.planes.end()) {
                ++saved.unlinked;
                plane = nullptr;
            }
            // The pointers stay good only while the document lives: the
            // checks below use them for identity alone.
            saved.members.push_back({member->getTypeNameStringId(), member->getAxis(), plane, member->getWidth()});
        }
    });
    return saved;
}

} // namespace

TEST(RoofFramingRoad, BuildRoofOnAFramedHouseSavesRaftersAtTheSpacingWithRidgeHipsAndFascia)
{
    road::RoadSession session("road-roof-framing");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "framed-house.plan";
    ASSERT_TRUE(writeFramedHousePlan(written));
    {
        std::string why;
        const SavedFraming before = readSavedFraming(written, why);
        ASSERT_EQ(why, "");
        ASSERT_TRUE(before.members.empty()) << "the plan starts without framing";
        ASSERT_TRUE(before.planes.empty());
    }

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;

    // Build > Roof > Build Roof..., Return takes the settings as they are.
    ASSERT_EQ(road::buildRoofWithReturn(session, frame, opened->width / 2), "");
    const auto roofed = session.screenshot();
    ASSERT_TRUE(roofed.has_value());

    // File > Save: the plan is written with its framing.
    road::menu(session, "f", "s");
    session.settle(2000ms);
    road::answerMessages(session, 1000ms);
    session.xdotool({"windowactivate", "--sync", frame});
    session.moveOffWindow();
    session.settle();
    const auto framed = session.screenshot();
    ASSERT_TRUE(framed.has_value());
    EXPECT_TRUE(framed->savePng(road::artifactFolder() / "roof-framing.png"));

    std::string why;
    const SavedFraming saved = readSavedFraming(written, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(saved.planes.size(), 4u) << "a hip roof over the four walls";
    EXPECT_EQ(saved.unlinked, 0) << "every member names a plane of the floor";
    std::map<int32_t, int> byName;
    for (const SavedMember& m : saved.members) {
        ++byName[m.name];
    }
    EXPECT_EQ(byName[6312], 5) << "\"Rafter (ridge)\": the ridge and four hips";
    EXPECT_EQ(byName[6311], 4) << "\"Rafter (fascia)\" along the four eaves";
    EXPECT_GT(byName[6310], 40) << "common rafters";
    ASSERT_DOUBLE_EQ(saved.spacing, 16.0);

    // The ridge runs along the house's long middle; the hips fall to the
    // corners.
    int alongRidge = 0;
    for (const SavedMember& m : saved.members) {
        if (m.name == 6312 && std::fabs(m.axis.getDirection(STARTV).dy) < 1e-9 &&
            std::fabs(m.axis.getStart().y - kHouseDepth / 2.0) < 1e-6) {
            ++alongRidge;
        }
    }
    EXPECT_EQ(alongRidge, 1);

    // On each plane the common rafters stand square to its eave at the
    // spacing: every gap between neighbours is the spacing, but where a
    // side's last rafter closes the run.
    for (const Roof* plane : saved.planes) {
        std::vector<double> at;
        const Vector2 along = plane->getBaseline().getPvector().getDirection(STARTV);
        for (const SavedMember& m : saved.members) {
            if (m.name == 6310 && m.plane == plane) {
                EXPECT_TRUE(m.axis.getDirection(STARTV).isPerpendicularTo(along, 1e-6));
                at.push_back(m.axis.getStart().x * along.dx + m.axis.getStart().y * along.dy);
            }
        }
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }), at.end());
        ASSERT_GE(at.size(), 8u);
        // The plane's eave length over the spacing gives the count.
        const double eave = at.back() - at.front();
        EXPECT_NEAR(double(at.size()), std::floor(eave / saved.spacing) + 2.0, 1.0);
        int atSpacing = 0;
        for (size_t i = 1; i < at.size(); ++i) {
            atSpacing += std::fabs(at[i] - at[i - 1] - saved.spacing) < 1e-6 ? 1 : 0;
        }
        EXPECT_GE(atSpacing, int(at.size()) - 2) << "rafters off the spacing";
    }

    // The plan shows the members from Build Roof on (the framing due is
    // built with the roofs, and the save keeps it): a row across the back
    // plane, between its hips, crosses rafter after rafter, where the roof
    // plane's own lines leave it blank.
    const auto raftersCrossed = [](const road::Screenshot& shot) {
        return road::drawnRuns(shot, shot.width / 2 - 120, shot.height / 2 - 150, 1, 0, 241);
    };
    EXPECT_GE(raftersCrossed(*roofed), 8) << "the members do not show in the plan after Build Roof";
    EXPECT_GE(raftersCrossed(*framed), 8) << "the members do not show in the plan after the save";
}
