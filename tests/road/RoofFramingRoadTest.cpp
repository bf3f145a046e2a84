// Roof framing as a person gets it: a plan of four walls round a 32 by 24 ft
// house with automatic roof framing on, Build > Roof > Build Roof... and
// Return, then File > Save. The saved floor holds the hip roof's members,
// each linked to its plane: common rafters at the rafter spacing, one ridge
// and four hip members, fascia along the eaves; and the plan shows them.
// Then Build > Roof > Skylight and a drag in the front plane, Build Roof...
// and Return again, and File > Save: the skylight is framed round with two
// trimmers each side and two headers below and above it, no common rafter
// runs through it, and the plan shows it clear.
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
    bool trimmer = false;
    bool header = false;
};

// A hole of a plane: its box and the plane it is in.
struct SavedHole {
    const Roof* plane = nullptr;
    bool skylight = false;
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
};

struct SavedFraming {
    std::vector<SavedMember> members;
    std::vector<const Roof*> planes;
    std::vector<SavedHole> holes;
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
                for (polyLineS* loop = plane->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                    const auto* hole = dynamic_cast<const Roof*>(loop);
                    SavedHole box{plane, hole != nullptr && hole->isSkylight()};
                    for (int32_t e = 0; hole != nullptr && e < hole->numEdges(); ++e) {
                        const Location2 p = hole->getLine(e).getEndPoint(STARTV);
                        box.minX = std::min(box.minX, p.x);
                        box.maxX = std::max(box.maxX, p.x);
                        box.minY = std::min(box.minY, p.y);
                        box.maxY = std::max(box.maxY, p.y);
                    }
                    saved.holes.push_back(box);
                }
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
            saved.members.push_back({member->getTypeNameStringId(), member->getAxis(), plane, member->getWidth(),
                                     member->getKind(frameBox::Kind::isTrimmer),
                                     member->getKind(frameBox::Kind::isHeader)});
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

    // Build > Roof > Skylight, and a drag of about 4 by 2 feet in the front
    // plane between its hips, across its common rafters.
    const int skyX = framed->width / 2;
    const int skyY = framed->height / 2 + 150;
    const auto acrossSkylight = [&](const road::Screenshot& shot) {
        return road::drawnRuns(shot, skyX - 28, skyY, 1, 0, 57);
    };
    ASSERT_GE(acrossSkylight(*framed), 2) << "the skylight's place shows common rafters before";
    session.xdotool({"windowactivate", "--sync", frame});
    session.settle(1000ms);
    session.chooseMenu({"alt+b", "r", "s"});
    session.settle(1000ms);
    session.drag(skyX - 38, skyY - 19, skyX + 38, skyY + 19, 12);
    session.settle();
    road::answerMessages(session, 1000ms);

    // The roof built again frames the skylight.
    ASSERT_EQ(road::buildRoofWithReturn(session, frame, opened->width / 2), "");
    ASSERT_TRUE(road::saveAgain(session, frame, written));
    session.xdotool({"windowactivate", "--sync", frame});
    session.moveOffWindow();
    session.settle();
    const auto skylit = session.screenshot();
    ASSERT_TRUE(skylit.has_value());
    EXPECT_TRUE(skylit->savePng(road::artifactFolder() / "roof-framing-skylight.png"));

    const SavedFraming again = readSavedFraming(written, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(again.planes.size(), 4u);
    std::vector<SavedHole> skylights;
    for (const SavedHole& hole : again.holes) {
        if (hole.skylight) {
            skylights.push_back(hole);
        }
    }
    ASSERT_EQ(skylights.size(), 1u) << "the drag made no skylight, or the rebuild lost it";
    const SavedHole& sky = skylights.front();
    std::vector<double> trimmerXs;
    std::vector<double> headerYs;
    int through = 0;
    for (const SavedMember& m : again.members) {
        if (m.plane != sky.plane) {
            continue;
        }
        const Location2 a = m.axis.getStart();
        const Location2 b = m.axis.getEndPoint(ENDV);
        if (m.trimmer) {
            EXPECT_NEAR(a.x, b.x, 1e-6) << "a trimmer runs up the slope";
            trimmerXs.push_back(a.x);
        } else if (m.header) {
            EXPECT_EQ(m.name, 6314) << "a header is a \"Rafter (header)\"";
            EXPECT_NEAR(a.y, b.y, 1e-6) << "a header runs along the eave";
            EXPECT_NEAR(std::min(a.x, b.x), sky.minX, 1e-6);
            EXPECT_NEAR(std::max(a.x, b.x), sky.maxX, 1e-6);
            headerYs.push_back(a.y);
        } else if (m.name == 6310 && a.x > sky.minX && a.x < sky.maxX &&
                   std::min(a.y, b.y) < sky.maxY && std::max(a.y, b.y) > sky.minY) {
            ++through;
        }
    }
    EXPECT_EQ(through, 0) << "common rafters run through the skylight";
    ASSERT_EQ(trimmerXs.size(), 4u) << "two trimmers each side of the skylight";
    ASSERT_EQ(headerYs.size(), 4u) << "two headers below and above the skylight";
    std::sort(trimmerXs.begin(), trimmerXs.end());
    std::sort(headerYs.begin(), headerYs.end());
    double w = 0.0;
    for (const SavedMember& m : again.members) {
        if (m.trimmer || m.header) {
            w = w > 0.0 ? w : m.width;
            EXPECT_DOUBLE_EQ(m.width, w) << "trimmers and headers are rafters";
        }
    }
    ASSERT_GT(w, 0.0);
    // Flush with the opening: half a member and one and a half members out
    // from each side.
    EXPECT_NEAR(trimmerXs[0], sky.minX - 1.5 * w, 1e-6);
    EXPECT_NEAR(trimmerXs[1], sky.minX - 0.5 * w, 1e-6);
    EXPECT_NEAR(trimmerXs[2], sky.maxX + 0.5 * w, 1e-6);
    EXPECT_NEAR(trimmerXs[3], sky.maxX + 1.5 * w, 1e-6);
    EXPECT_LT(headerYs[1], sky.minY);
    EXPECT_GT(headerYs[2], sky.maxY);
    // The plan shows the skylight clear of rafters inside.
    EXPECT_EQ(acrossSkylight(*skylit), 0) << "rafters still show through the skylight";
}
