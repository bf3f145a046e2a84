// A roof line across a hip roof's end as a person meets it: a plan of four
// walls round a 30 by 20 ft house, with a Gable/Roof line drawn across the
// house 5 ft in from the east wall, from the outer face of one long wall to
// the other's. File > Open, Build > Roof > Build Roof... and Return, File >
// Save: the saved roof stops at the line, with a plane bearing on it
// instead of the hip over the east wall, and the plan shows the roof's hips
// at the line and none where the east wall's hips would run.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "openings/bayWindow.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenMap.h"
#include "road/WallPlans.h"
#include "roof/Roof.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLineX = 300.0;

// The saved roof: its planes' edges and baselines, and the box of their
// corners.
struct SavedRoofLineHouse {
    std::string why;
    std::vector<std::pair<Location2, Location2>> edges;
    std::vector<pvector> baselines;
    double minX = 1e9;
    double maxX = -1e9;
    double minY = 1e9;
    double maxY = -1e9;
    int roofLines = 0;
    // The planes wholly out past the front wall's outer face (y = -3): the
    // edges of each.
    std::vector<std::vector<std::pair<Location2, Location2>>> outFront;
};

SavedRoofLineHouse readSavedRoofLineHouse(const fs::path& path)
{
    SavedRoofLineHouse saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            lobject* object = objects.getAt(i);
            if (auto* line = dynamic_cast<Line*>(object); line != nullptr && line->isGableLine()) {
                ++saved.roofLines;
            }
            auto* plane = dynamic_cast<Roof*>(object);
            if (plane == nullptr || plane->isContained() || plane->isSoffit()) {
                continue;
            }
            saved.baselines.push_back(plane->getBaseline().getPvector());
            std::vector<std::pair<Location2, Location2>> own;
            bool outFront = true;
            for (const Line* edge : plane->getEdges()) {
                const pvector& p = edge->getPvector();
                own.emplace_back(p.getStart(), p.getEndPoint(ENDV));
                outFront = outFront && p.getStart().y < -2.0;
            }
            if (outFront && !own.empty()) {
                saved.outFront.push_back(std::move(own));
            }
            for (const Line* edge : plane->getEdges()) {
                const pvector& p = edge->getPvector();
                saved.edges.emplace_back(p.getStart(), p.getEndPoint(ENDV));
                saved.minX = std::min(saved.minX, p.getStart().x);
                saved.maxX = std::max(saved.maxX, p.getStart().x);
                saved.minY = std::min(saved.minY, p.getStart().y);
                saved.maxY = std::max(saved.maxY, p.getStart().y);
            }
        }
    });
    return saved;
}

// Whether the edge is one of the list's (either way round, within half a
// unit).
bool hasEdge(const std::vector<std::pair<Location2, Location2>>& edges, const std::pair<Location2, Location2>& e)
{
    return std::any_of(edges.begin(), edges.end(), [&e](const auto& f) {
        return (f.first.distanceTo(e.first) < 0.5 && f.second.distanceTo(e.second) < 0.5) ||
               (f.first.distanceTo(e.second) < 0.5 && f.second.distanceTo(e.first) < 0.5);
    });
}

// The plan's place on the screen from the drawing's box, that of the saved
// roof and the walls' outer faces (-3 to 363 by -3 to 243).
road::ScreenMap screenMapOf(const road::Box& drawn, const SavedRoofLineHouse& saved)
{
    const double minX = std::min(saved.minX, -3.0);
    const double maxX = std::max(saved.maxX, 363.0);
    const double maxY = std::max(saved.maxY, 243.0);
    road::ScreenMap map;
    map.scale = (maxX - minX) / double(drawn.right - drawn.left + 1);
    map.originX = drawn.left - minX / map.scale;
    map.originY = drawn.top + maxY / map.scale;
    return map;
}

} // namespace

TEST(GableRoofLineRoad, ARoofLineAcrossTheHipEndEndsTheRoofAtTheLine)
{
    road::RoadSession session("road-gable-roof-line");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path written = session.folder() / "plans" / "roof-line-house.plan";
    fs::create_directories(written.parent_path());
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(
        written.string(), 6.0,
        [](Document& document) {
            plan* floor = document.getFloorPlan(1);
            auto* line = new Line(pvector(Location2(kLineX, 243.0), Location2(kLineX, -3.0)));
            line->setFlags(uint8_t(line->getFlags() | CADObject::kGableLine));
            floor->getPicture().addObject(line, -1, 1);
            line->setDocument(document);
        },
        360.0, 240.0));
    const SavedRoofLineHouse before = readSavedRoofLineHouse(written);
    ASSERT_EQ(before.why, "");
    ASSERT_EQ(before.baselines.size(), 0u) << "the plan starts without a roof";
    ASSERT_EQ(before.roofLines, 1);

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "roof-line-before.png"));

    // Build > Roof > Build Roof..., Return; then File > Save.
    const auto shown =
        road::buildRoofAndSave(session, frame, opened->width / 2, written, "roof-line-after.png", failure);
    ASSERT_TRUE(shown.has_value()) << failure;

    // The saved roof stops at the line: four planes, one bearing on it, and
    // none reaching past it by more than the eave overhang.
    const SavedRoofLineHouse saved = readSavedRoofLineHouse(written);
    ASSERT_EQ(saved.why, "");
    EXPECT_EQ(saved.roofLines, 1) << "the line drawn in the plan went";
    ASSERT_EQ(saved.baselines.size(), 4u);
    int onLine = 0;
    double east = -1e9;
    for (const pvector& b : saved.baselines) {
        east = std::max({east, b.getStart().x, b.getEndPoint(ENDV).x});
        onLine += std::fabs(b.getStart().x - kLineX) < 1e-6 && std::fabs(b.getEndPoint(ENDV).x - kLineX) < 1e-6 ? 1 : 0;
    }
    EXPECT_EQ(onLine, 1) << "no plane bears on the line";
    EXPECT_NEAR(east, kLineX, 1e-6) << "a plane bears east of the line";
    // Past the line the roof reaches out by its eave overhang only, as it
    // does past the west wall's outer face (at -3).
    const double overhang = -3.0 - saved.minX;
    ASSERT_GT(overhang, 1.0);
    EXPECT_NEAR(saved.maxX, kLineX + overhang, 0.5) << "the roof does not end at the line";

    // The drawing's box on the screen is that of the roof and the walls'
    // outer faces (the east wall now stands out past the roof).
    const road::Box drawn = road::drawnBox(*shown);
    ASSERT_FALSE(drawn.empty());
    const road::ScreenMap map = screenMapOf(drawn, saved);
    // Every edge of the roof is drawn (dashed: about three pixels in four).
    for (const auto& e : saved.edges) {
        EXPECT_GT(road::drawnShareAlong(*shown, map, e.first, e.second), 0.5)
            << "a new roof edge from " << e.first.x << "," << e.first.y << " to " << e.second.x << "," << e.second.y
            << " is not drawn";
    }
    // The hips a roof over the whole house would have at the east wall,
    // from the eave corners past it to the ridge's end half the house's
    // depth in: not drawn.
    const Location2 ridgeEnd(363.0 - 123.0, 120.0);
    for (const double y : {-3.0 - overhang, 243.0 + overhang}) {
        const Location2 eaveCorner(363.0 + overhang, y);
        EXPECT_LT(road::drawnShareAlong(*shown, map, eaveCorner, ridgeEnd), 0.2)
            << "a hip runs to the east wall's corner at y = " << y;
        // The hip at the line is drawn, as the saved roof has it.
        const Location2 lineCorner(kLineX + overhang, y);
        const Location2 lineRidgeEnd(kLineX - 123.0, 120.0);
        EXPECT_TRUE(hasEdge(saved.edges, {lineCorner, lineRidgeEnd})) << "no hip from the line's corner at y = " << y;
    }
}

// The same house with a bay window (50 wide, its top at 80, under the
// ceiling) in its front wall at x = 284, its outline reaching past the line
// (to x = 309) and so past the end of the front wall's roof edge. Build Roof
// and File > Save: the roof still stops at the line, and the bay has a
// small roof of three planes of its own out past the wall's face, drawn in
// the plan.
TEST(GableRoofLineRoad, ABayReachingPastTheRoofLineGetsASmallRoofOfItsOwn)
{
    road::RoadSession session("road-gable-roof-line-bay");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path written = session.folder() / "plans" / "roof-line-bay.plan";
    fs::create_directories(written.parent_path());
    std::string placed = "no front wall";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(
        written.string(), 6.0,
        [&placed](Document& document) {
            plan* floor = document.getFloorPlan(1);
            auto* line = new Line(pvector(Location2(kLineX, 243.0), Location2(kLineX, -3.0)));
            line->setFlags(uint8_t(line->getFlags() | CADObject::kGableLine));
            floor->getPicture().addObject(line, -1, 1);
            line->setDocument(document);
            for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
                Wall* wall = floor->getWalls().getAt(i);
                if (wall == nullptr || std::fabs(wall->getReferenceLine().getStart().y) > 1e-6 ||
                    std::fabs(wall->getReferenceLine().getEndPoint(ENDV).y) > 1e-6) {
                    continue;
                }
                std::unique_ptr<opening> made(
                    wall->createOpening(Location2(kLineX - 16.0, 0.0), 0, 342, nullptr, nullptr, false));
                auto* bay = dynamic_cast<bayWindow*>(made.get());
                if (bay == nullptr) {
                    placed = "no bay made";
                    return;
                }
                wall->addOpening(made.release(), 0, true);
                wall->update(Wall::kUpdateInPlan);
                bay->setTopHeight(80 * 16);
                bay->updateWallHeights();
                const Location2 front = bay->getSideWall(bayWindow::CENTRAL)->getEndPoint(0);
                placed = front.y < -3.0 ? "" : "the bay stands inside";
            }
        },
        360.0, 240.0));
    ASSERT_EQ(placed, "");

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    // Build > Roof > Build Roof..., Return; then File > Save.
    const auto shown = road::buildRoofAndSave(session, frame, opened->width / 2, written, "roof-line-bay.png", failure);
    ASSERT_TRUE(shown.has_value()) << failure;

    const SavedRoofLineHouse saved = readSavedRoofLineHouse(written);
    ASSERT_EQ(saved.why, "");
    ASSERT_EQ(saved.outFront.size(), 3u) << "no small roof of its own over the bay";
    ASSERT_EQ(saved.baselines.size(), 7u);
    const road::Box drawn = road::drawnBox(*shown);
    ASSERT_FALSE(drawn.empty());
    const road::ScreenMap map = screenMapOf(drawn, saved);
    double east = -1e9;
    for (const auto& plane : saved.outFront) {
        for (const auto& e : plane) {
            east = std::max({east, e.first.x, e.second.x});
            EXPECT_GT(road::drawnShareAlong(*shown, map, e.first, e.second), 0.5)
                << "an edge of the bay's roof from " << e.first.x << "," << e.first.y << " to " << e.second.x << ","
                << e.second.y << " is not drawn";
        }
    }
    EXPECT_GT(east, kLineX + 9.0) << "the bay's roof does not reach past the line";
}
