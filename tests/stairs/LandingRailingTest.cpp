// A landing's railings: drawn in plan (read off an off-screen bitmap, one
// plan inch a pixel) along the edges no flight opens onto and no wall
// guards, half a baluster in from the outline.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "rooms/roomParam.h"
#include "stairs/RailTops.h"
#include "stairs/StairFlights.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/RailTransition.h"
#include "wall/Wall.h"

namespace {

// On floor 1, a 36-wide flight along y = 60 from x = 20 to 100 opens onto
// edge 0 of a landing from x = 100 to 140 and y = 30 to 90. Balusters 10
// in wide put the rails 5 in inside the outline; the flight shows its
// railing.
struct RailedLanding {
    Document document;
    plan* floor = nullptr;
    stairSection* flight = nullptr;
    landing* platform = nullptr;

    // Bowed: the far side (x = 140) bowed out into a half circle of radius
    // 30 about (140, 60).
    explicit RailedLanding(bool bowed = false)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        floor->setFloorNumber(1);
        floor->getRoomPar().setFloorElevation(0);
        flight = flightThrough({{20, 60}, {100, 60}}).release();
        flight->fields().balusterWidth = 160;
        flight->setRailingByte(uint8_t(flight->getRailingByte() | stairSection::kRailingBit1));
        floor->getPicture().addObject(flight, -1, 0);
        platform = new landing();
        const pvector sides[] = {
            pvector(Location2(100, 30), Location2(100, 90)),
            pvector(Location2(100, 90), Location2(140, 90)),
            pvector(Location2(140, 90), Location2(140, 30)),
            pvector(Location2(140, 30), Location2(100, 30)),
        };
        platform->setOutlineFromSegments(sides, 4);
        if (bowed) {
            platform->deleteAllEdges();
            const double pi = 3.141592653589793;
            for (int k = 0; k < 4; ++k) {
                Line* edge = k == 2 ? new cirArc(Location2(140, 60), 30.0, pi / 2, -pi / 2, true) : new Line;
                if (k != 2) {
                    edge->setPvector(sides[k]);
                }
                platform->appendEdge(edge);
                delete platform->getLine(k).setUtility(new landEdge());
            }
        }
        floor->getPicture().addObject(platform, -1, 0);
        flight->connectEnd(1, platform, 0);
    }
    // A wall 6 thick whose face runs along the landing's edge 1 (y = 90).
    void wallAlongEdge1()
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(Location2(90, 93), Location2(150, 93)));
        wall->setThickness(6.0);
        floor->getWalls().setAt(0, wall);
        platform->getEdgeRecord(1)->wallIndex = 0;
    }
};

int railPaintedIn(landing& platform, int x0, int x1, int y0, int y1)
{
    draw_test::Scene scene(200, 120);
    platform.drawObject(scene.context);
    int n = 0;
    for (const auto& [x, y] : scene.target.painted()) {
        n += x >= x0 && x <= x1 && y >= y0 && y <= y1 ? 1 : 0;
    }
    return n;
}

TEST(LandingRailing, RailsRunInsideTheFreeEdgesAndStopAtTheFlight)
{
    const UnitSystemGuard imperial(false);
    RailedLanding run;
    // The rail along the far edge (x = 140) stands at x = 135.
    EXPECT_GE(railPaintedIn(*run.platform, 133, 137, 40, 80), 60) << "no rail along the far edge";
    // Along the two long sides, at y = 35 and y = 85.
    EXPECT_GE(railPaintedIn(*run.platform, 110, 130, 33, 37), 30);
    EXPECT_GE(railPaintedIn(*run.platform, 110, 130, 83, 87), 30);
    // Along the flight's side of the landing the rail stops where the
    // flight comes in (y = 42 to 78): nothing at x = 105 between.
    EXPECT_GE(railPaintedIn(*run.platform, 103, 107, 36, 40), 4);
    EXPECT_EQ(railPaintedIn(*run.platform, 103, 107, 46, 74), 0) << "a rail across the flight's mouth";
}

TEST(LandingRailing, NoRailWhereTheStairHidesItsRailingHasNoneOrAWallGuardsTheEdge)
{
    const UnitSystemGuard imperial(false);
    {
        RailedLanding run;
        run.flight->setRailingByte(stairSection::kRailingBit0);
        EXPECT_EQ(railPaintedIn(*run.platform, 133, 137, 40, 80), 0) << "drawn with the railing hidden";
    }
    {
        RailedLanding run;
        run.flight->setOptionBit(stairSection::kFlagRailing0, false);
        run.flight->setOptionBit(stairSection::kFlagRailing0 + 1, false);
        EXPECT_EQ(railPaintedIn(*run.platform, 133, 137, 40, 80), 0) << "drawn for a stair without railings";
    }
    {
        RailedLanding run;
        run.wallAlongEdge1();
        // The rail along the wall's edge would stand at y = 85; the others stay.
        EXPECT_EQ(railPaintedIn(*run.platform, 110, 130, 83, 87), 0) << "a rail along the wall";
        EXPECT_GE(railPaintedIn(*run.platform, 110, 130, 33, 37), 30) << "the edge across from the wall lost its rail";
        EXPECT_GE(railPaintedIn(*run.platform, 133, 137, 40, 80), 60);
    }
}


// The level tops of the landing's rails in its floor's 3D model, each as its
// plan outline.
std::vector<std::vector<Location2>> railTopsIn3D(RailedLanding& run)
{
    plan3D model(run.floor, run.document.getGenInfo());
    model.build(nullptr);
    std::vector<std::vector<Location2>> tops;
    for (const auto& face : model.getFaces()) {
        if (face == nullptr || face->mKind != 59 || face->getOwnerObject() != run.platform ||
            face->getUnitNormal().dz < 0.5) {
            continue;
        }
        std::vector<Location2> outline;
        for (const Location3& p : face->getVertices()) {
            outline.emplace_back(p.x, p.y);
        }
        tops.push_back(outline);
    }
    return tops;
}

int topsCovering(const std::vector<std::vector<Location2>>& tops, const Location2& point)
{
    return railTopsCovering(tops, point);
}

TEST(LandingRailing, In3DTheRailsMeetAtEachTurnOnItsMitreWithNeitherAGapNorAnOverlap)
{
    const UnitSystemGuard imperial(false);
    RailedLanding run;
    const double h = run.flight->getHandrailWidth() / 2.0;
    ASSERT_GT(h, 0.1);
    const auto tops = railTopsIn3D(run);
    // The rails run at x = 105 (beside the flight), y = 85, x = 135 and
    // y = 35; each turn's outer and inner corners, and each rail's middle,
    // lie under exactly one rail top.
    const double k = 0.7 * h;
    const struct {
        Location2 point;
        const char* where;
    } cases[] = {
        {{135 + k, 85 + k}, "outer corner, far side to top side"},
        {{135 - k, 85 - k}, "inner corner, far side to top side"},
        {{135 + k, 35 - k}, "outer corner, bottom side to far side"},
        {{135 - k, 35 + k}, "inner corner, bottom side to far side"},
        {{105 - k, 85 + k}, "outer corner beside the flight"},
        {{105 + k, 85 - k}, "inner corner beside the flight"},
        {{105 - k, 35 - k}, "outer corner beside the flight, below"},
        {{120, 85}, "the top side's middle"},
        {{135, 60}, "the far side's middle"},
        {{120, 35}, "the bottom side's middle"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(topsCovering(tops, c.point), 1) << c.where;
    }
    // Beside the flight's mouth there is none.
    EXPECT_EQ(topsCovering(tops, Location2(105, 60)), 0);
}

TEST(LandingRailing, ABuiltSceneDropsTheRailPiecesOfAFlightLeavingTheLandingEvenWhenTheLandingIsCurrent)
{
    const UnitSystemGuard imperial(false);
    RailedLanding run;
    // The landing's faces stand from an earlier build of the model; the
    // flight that leaves it comes afterwards, and only the flights build.
    plan3D model(run.floor, run.document.getGenInfo());
    model.build(nullptr);
    const std::set<Face*> landingFaces = run.platform->getFaces();
    ASSERT_FALSE(landingFaces.empty());
    auto* leaving = flightThrough({{140, 60}, {220, 60}}).release();
    run.floor->getPicture().addObject(leaving, -1, 0);
    leaving->connectEnd(0, run.platform, 2);
    ASSERT_EQ(leaving->getJunctionIndex(0), run.platform->getPictureIndex());
    const Location3 bend[] = {Location3(140, 50, 40), Location3(144, 50, 41)};
    new RailTransition(leaving, 0, 1, bend, 2);
    ASSERT_NE(leaving->getRailTransitions().get(RailTransition::tableIndex(0, 1)), nullptr);
    leaving->fields().railingSide = {5, 7};
    run.flight->setFacesValid(false);
    model.invalidateBuild();
    model.build(nullptr);
    ASSERT_EQ(run.platform->getFaces(), landingFaces) << "the landing was built again";
    EXPECT_EQ(leaving->getRailTransitions().get(RailTransition::tableIndex(0, 1)), nullptr);
    EXPECT_EQ(leaving->fields().railingSide[0], 0);
    EXPECT_EQ(leaving->fields().railingSide[1], 0);
}


TEST(LandingRailing, ACurvedEdgeCarriesItsRailAroundTheCurveJoinedToItsNeighbours)
{
    const UnitSystemGuard imperial(false);
    RailedLanding run(true);
    ASSERT_TRUE(run.platform->getLine(2).isArc());
    const double h = run.flight->getHandrailWidth() / 2.0;
    const auto tops = railTopsIn3D(run);
    // Half a baluster in: the rail runs on radius 25 round (140, 60) and on
    // along y = 85 and y = 35, each point under one rail top.
    const double pi = 3.141592653589793;
    for (const double degrees : {-80.0, -41.0, 4.0, 33.0, 62.0, 85.0}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * pi / 180.0;
        EXPECT_EQ(topsCovering(tops, Location2(140 + 25 * std::cos(a), 60 + 25 * std::sin(a))), 1);
    }
    // Round the curve the chords of 7.5 degrees meet on their mitres: just
    // beside a joint (at 0 and 45 degrees), at the rail's outer and inner
    // edges, one rail top each.
    for (const double joint : {0.0, -45.0}) {
        for (const double out : {0.95 * h, -0.95 * h}) {
            SCOPED_TRACE(joint + out);
            const double a = (joint + 0.05) * pi / 180.0;
            EXPECT_EQ(topsCovering(tops, Location2(140 + (25 + out) * std::cos(a), 60 + (25 + out) * std::sin(a))), 1);
        }
    }
    for (const Location2& p : {Location2(139.7, 85), Location2(140.3, 85), Location2(139.7, 35), Location2(140.3, 35),
                               Location2(120, 85 + 0.8 * h), Location2(120, 35 - 0.8 * h)}) {
        EXPECT_EQ(topsCovering(tops, p), 1) << p.x << ", " << p.y;
    }
    // Drawn in plan too: round the curve at x = 165 (radius 25 about
    // (140, 60)) and at 45 degrees on either side.
    EXPECT_GE(railPaintedIn(*run.platform, 163, 167, 55, 65), 10);
    EXPECT_GE(railPaintedIn(*run.platform, 155, 160, 75, 80), 4);
    EXPECT_GE(railPaintedIn(*run.platform, 155, 160, 40, 45), 4);
    EXPECT_EQ(railPaintedIn(*run.platform, 150, 160, 55, 65), 0) << "drawn inside the curve";
    // Listed by its length: about 35 along each straight side, 78.5 round
    // the curve, and the two short pieces beside the flight, from the
    // corners to where they join the flight's rails (y = 47 and y = 73).
    matList list;
    run.platform->addMaterialListItems(list);
    int32_t rail = 0;
    for (const matRecord& row : list.rows(16)) {
        rail += row.getItemNumber() == 121 ? row.getCount() : 0;
    }
    EXPECT_GE(rail, 35 + 78 + 35 + 23);
    EXPECT_LE(rail, 35 + 79 + 35 + 25);
}

} // namespace
