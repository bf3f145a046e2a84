// A gable end as a person makes it with Build Roof: four walls round a
// rectangle, the short wall on the left given "Full Gable Wall" on its
// dialog's Roof page, then Build > Roof > Build Roof... and Return. The
// saved roof is three planes: two long slopes and a hip at the far end,
// none sloping down to the gable wall; the long slopes end in rakes the
// gable overhang outside it. With a shed drawn just outside the gable wall
// the slopes end at the wall instead.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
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
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "road/DoorPlans.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// One saved roof plane: its corners and where its baseline runs.
struct GableEndPlane {
    std::vector<Location2> corners;
    pvector baseline;
};

struct SavedGableEnd {
    std::vector<GableEndPlane> planes;
    // The wall marked Full Gable Wall, and how many there are.
    pvector gableWall;
    double outerFace = 0.0;
    int gableWalls = 0;
    double rake = 0.0;
    bool metric = false;
};

SavedGableEnd readSavedGableEnd(const fs::path& path, std::string& why)
{
    SavedGableEnd house;
    why = road::visitSavedPlan(path, [&house](Document& document, plan& floor) {
        // Read in the plan's own units.
        house.rake = document.getRoofParms().getLength(5) * gFineIncrement;
        house.metric = document.isMetric();
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i); wall != nullptr && (wall->getWallFlags() & 0x2) != 0) {
                ++house.gableWalls;
                house.gableWall = wall->getReferenceLine();
                // The face to the outside: the one farther left.
                const Vector2& d = house.gableWall.getVector();
                house.outerFace = std::numeric_limits<double>::max();
                for (int16_t side = 0; side < 2; ++side) {
                    const double offset = wall->getLayerLineOffset(side, 100, 0);
                    house.outerFace = std::min(house.outerFace, house.gableWall.getStart().x + offset * d.dy);
                }
            }
        }
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit()) {
                continue;
            }
            GableEndPlane saved;
            for (const Line* edge : plane->getEdges()) {
                saved.corners.push_back(edge->getStart());
            }
            saved.baseline = plane->getBaseline().getPvector();
            house.planes.push_back(saved);
        }
    });
    return house;
}

// A new plan with the rectangle of walls, its short wall on the left made
// a gable wall: "" and the rectangle, or the step that failed.
std::string startGableHouse(road::RoadSession& session, std::optional<road::WallRectangle>& walls)
{
    if (!session.ready()) {
        return session.failure();
    }
    std::string failure;
    walls = road::startWithWallRectangle(session, failure);
    if (!walls.has_value()) {
        return "no walls: " + failure;
    }
    return road::setFullGableWall(session, walls->frame, walls->cx - walls->hx + 4, walls->cy, walls->cx,
                                  walls->cy + walls->hy + 150);
}

// The plan saved under the name in the session's plans folder and read
// back; why says what failed.
SavedGableEnd saveAndReadGableEnd(road::RoadSession& session, const std::string& frame, const std::string& name,
                                  std::string& why)
{
    const fs::path saved = session.folder() / "plans" / name;
    fs::create_directories(saved.parent_path());
    if (!road::saveAs(session, frame, saved)) {
        why = "not saved: " + session.windowName(frame);
        return {};
    }
    return readSavedGableEnd(saved, why);
}

} // namespace

TEST(BuildRoofGableRoad, FullGableWallOnOneShortWallGivesTwoSlopesAndAHipWithRakesPastTheGable)
{
    road::RoadSession session("road-build-roof-gable");
    std::optional<road::WallRectangle> walls;
    // The short wall on the left becomes a gable wall.
    ASSERT_EQ(startGableHouse(session, walls), "");
    const auto& [frameName, empty, cx, cy, hx, hy] = *walls;
    const std::string* frame = &frameName;

    // Build > Roof > Build Roof..., and Return takes the settings as they
    // are.
    ASSERT_EQ(road::buildRoofWithReturn(session, *frame, cx), "");
    const auto built = session.screenshot();
    ASSERT_TRUE(built.has_value());
    EXPECT_TRUE(built->savePng(road::artifactFolder() / "build-roof-gable.png"));

    // In the plan the gable end shows: no hips run to the gable wall's
    // corners, both run to the far wall's; the ridge reaches the gable.
    for (const int sy : {-1, 1}) {
        const int y = cy + sy * hy / 2;
        EXPECT_LE(road::darkPixels(*built, cx - hx + hy / 2 - 12, y - 12, cx - hx + hy / 2 + 12, y + 12), 4)
            << "a hip runs to the gable wall";
        EXPECT_GT(road::darkPixels(*built, cx + hx - hy / 2 - 12, y - 12, cx + hx - hy / 2 + 12, y + 12), 4)
            << "no hip at the far wall";
    }
    EXPECT_GT(road::darkPixels(*built, cx - hx + 20, cy - 2, cx - hx + 40, cy + 2), 5) << "no ridge near the gable";

    std::string why;
    const SavedGableEnd house = saveAndReadGableEnd(session, *frame, "gable-end.plan", why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(house.gableWalls, 1) << "the left wall is not a gable wall";
    ASSERT_EQ(house.planes.size(), 3u) << "the roof is not two slopes and a hip";

    // The gable wall runs up or down the plan.
    const pvector& wall = house.gableWall;
    ASSERT_LT(std::fabs(wall.getVector().dx), 1e-9);
    const double outerFace = house.outerFace;
    int slopes = 0;
    int hips = 0;
    for (const GableEndPlane& plane : house.planes) {
        const Vector2& d = plane.baseline.getVector();
        double leftmost = std::numeric_limits<double>::max();
        for (const Location2& p : plane.corners) {
            leftmost = std::min(leftmost, p.x);
        }
        if (std::fabs(d.dy) < 1e-6) {
            // A long slope: it ends in a rake the gable overhang outside
            // the gable wall.
            ++slopes;
            EXPECT_NEAR(leftmost, outerFace - house.rake, 1.0) << "metric " << house.metric << " rake " << house.rake << ", outer face " << outerFace << ", wall " << wall.getStart().x;
        } else {
            // The hip bears on the far short wall, not on the gable wall.
            ++hips;
            EXPECT_LT(std::fabs(d.dx), 1e-6);
            EXPECT_GT(plane.baseline.getStart().x, wall.getStart().x + 100.0) << "a plane slopes down to the gable wall";
        }
    }
    EXPECT_EQ(slopes, 2);
    EXPECT_EQ(hips, 1);
    EXPECT_GT(house.rake, 0.0);

    // A hinged door in the middle of the wall at the bottom of the screen,
    // its menu's "Gable Over Door/Window", and Build Roof again: a small
    // gable roof of two planes stands over the door, outside the wall.
    const int doorX = cx;
    const int doorY = cy + hy;
    session.chooseMenu({"alt+b", "d", "d", "Right", "d"});
    session.settle();
    session.click(doorX, doorY);
    session.settle();
    road::chooseSelectObjects(session);
    session.click(doorX, doorY);
    session.settle();
    ASSERT_TRUE(road::chooseFromObjectMenu(session, doorX, doorY, "Gable Over Door/Window"))
        << "the door's menu shows no Gable Over Door/Window";
    session.keys({"Escape"});
    session.settle();
    ASSERT_EQ(road::buildRoofWithReturn(session, *frame, cx), "");
    const auto gabled = session.screenshot();
    ASSERT_TRUE(gabled.has_value());
    EXPECT_TRUE(gabled->savePng(road::artifactFolder() / "build-roof-door-gable.png"));
    // Below the wall, under the eaves' overhang, the gable's ridge runs out
    // from the door where nothing was drawn before.
    EXPECT_LE(road::darkPixels(*built, doorX - 6, doorY + 18, doorX + 6, doorY + 26), 2)
        << "lines below the door before";
    EXPECT_GT(road::darkPixels(*gabled, doorX - 6, doorY + 18, doorX + 6, doorY + 26), 4)
        << "no gable drawn below the door";

    const SavedGableEnd withGable = saveAndReadGableEnd(session, *frame, "gable-door.plan", why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(withGable.planes.size(), 5u) << "not the house's three planes and the gable's two";
    // The gable's planes lie wholly outside the house, below it on the
    // screen: every plane of the house reaches in to its ridge, and they
    // stay short of that. Each slopes to a side, square to the wall.
    double ridge = std::numeric_limits<double>::max();
    for (const GableEndPlane& plane : house.planes) {
        double highest = -std::numeric_limits<double>::max();
        for (const Location2& p : plane.corners) {
            highest = std::max(highest, p.y);
        }
        ridge = std::min(ridge, highest);
    }
    int outside = 0;
    for (const GableEndPlane& plane : withGable.planes) {
        double highest = -std::numeric_limits<double>::max();
        for (const Location2& p : plane.corners) {
            highest = std::max(highest, p.y);
        }
        if (highest < ridge - 1.0) {
            ++outside;
            EXPECT_LT(std::fabs(plane.baseline.getVector().dx), 1e-6) << "a gable plane does not slope to a side";
        }
    }
    EXPECT_EQ(outside, 2) << "no gable of two planes over the door";

    // Build > Window > Bay Window, a click on the middle of the wall at the
    // top of the screen, and Build Roof again: the bay reaches the ceiling,
    // so the house's slope is carried on down over it in one plane of its
    // own, reaching out past the house's eave.
    const int bayY = cy - hy;
    session.chooseMenu({"alt+b", "n", "b"});
    session.settle();
    session.click(cx, bayY);
    session.settle();
    ASSERT_EQ(road::buildRoofWithReturn(session, *frame, cx), "");
    const auto bayed = session.screenshot();
    ASSERT_TRUE(bayed.has_value());
    EXPECT_TRUE(bayed->savePng(road::artifactFolder() / "build-roof-bay.png"));
    // Past the house's eave above the wall, where nothing was drawn before,
    // the plane's outer eave and its sides.
    EXPECT_LE(road::darkPixels(*gabled, cx - 150, bayY - 112, cx + 150, bayY - 76), 2)
        << "lines past the top eave before";
    EXPECT_GT(road::darkPixels(*bayed, cx - 150, bayY - 112, cx + 150, bayY - 76), 40)
        << "no roof drawn out past the top eave over the bay";
    const SavedGableEnd withBay = saveAndReadGableEnd(session, *frame, "gable-bay.plan", why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(withBay.planes.size(), 6u) << "no plane of its own over the bay";
    double eave = -std::numeric_limits<double>::max();
    for (const GableEndPlane& plane : withGable.planes) {
        for (const Location2& p : plane.corners) {
            eave = std::max(eave, p.y);
        }
    }
    int overBay = 0;
    for (const GableEndPlane& plane : withBay.planes) {
        double highest = -std::numeric_limits<double>::max();
        for (const Location2& p : plane.corners) {
            highest = std::max(highest, p.y);
        }
        if (highest > eave + 6.0) {
            ++overBay;
            EXPECT_LT(std::fabs(plane.baseline.getVector().dy), 1e-6) << "the bay's plane does not slope as the eave";
        }
    }
    EXPECT_EQ(overBay, 1) << "not one plane out past the eave over the bay";
}

// The same house with a small shed standing just outside the gable wall,
// nearer than the gable overhang: the long slopes stop at the gable wall's
// outer face, where the shed's roof would otherwise be in their way.
TEST(BuildRoofGableRoad, AShedInTheGableOverhangKeepsTheSlopesAtTheGableWall)
{
    road::RoadSession session("road-build-roof-gable-shed");
    std::optional<road::WallRectangle> walls;
    ASSERT_EQ(startGableHouse(session, walls), "");
    const auto& [frameName, empty, cx, cy, hx, hy] = *walls;
    const std::string* frame = &frameName;
    // The shed's right wall 30 pixels left of the gable wall; then back to
    // selecting objects through the Edit menu's item itself (its letter is
    // not its own in that menu).
    const int shedRight = cx - hx - 30;
    road::drawStraightWalls(session, road::wallsRound({{shedRight - 100, cy - 40},
                                                       {shedRight, cy - 40},
                                                       {shedRight, cy + 40},
                                                       {shedRight - 100, cy + 40}}));
    session.keys({"Escape"});
    session.settle();
    road::chooseSelectObjects(session);
    session.moveOffWindow();
    session.settle();
    if (const auto shedDrawn = session.screenshot()) {
        shedDrawn->savePng(road::artifactFolder() / "build-roof-gable-shed-walls.png");
    }
    ASSERT_EQ(road::buildRoofWithReturn(session, *frame, cx), "");
    const auto built = session.screenshot();
    ASSERT_TRUE(built.has_value());
    EXPECT_TRUE(built->savePng(road::artifactFolder() / "build-roof-gable-shed.png"));

    std::string why;
    const SavedGableEnd house = saveAndReadGableEnd(session, *frame, "gable-shed.plan", why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(house.gableWalls, 1) << "the left wall is not a gable wall";
    ASSERT_GT(house.rake, 0.0);
    const double wallX = house.gableWall.getStart().x;
    int slopes = 0;
    int shed = 0;
    for (const GableEndPlane& plane : house.planes) {
        double leftmost = std::numeric_limits<double>::max();
        double rightmost = -std::numeric_limits<double>::max();
        for (const Location2& p : plane.corners) {
            leftmost = std::min(leftmost, p.x);
            rightmost = std::max(rightmost, p.x);
        }
        // The shed's planes end short of the house's middle.
        if (rightmost < wallX + 100.0) {
            ++shed;
            continue;
        }
        if (std::fabs(plane.baseline.getVector().dy) < 1e-6) {
            ++slopes;
            EXPECT_NEAR(leftmost, house.outerFace, 1.0) << "rake " << house.rake << ", wall " << wallX;
        }
    }
    EXPECT_EQ(slopes, 2);
    EXPECT_GT(shed, 0) << "the shed has no roof";
}
