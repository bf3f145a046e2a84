// A landing's railings: drawn in plan (read off an off-screen bitmap, one
// plan inch a pixel) along the edges no flight opens onto and no wall
// guards, half a baluster in from the outline.
#include <gtest/gtest.h>

#include <memory>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "rooms/roomParam.h"
#include "stairs/StairFlights.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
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

    RailedLanding()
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

} // namespace
