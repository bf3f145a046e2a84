// A landing drawn in plan, read off an off-screen bitmap (one plan inch a
// pixel): the edge a flight opens onto is broken for the flight's width.
#include <gtest/gtest.h>

#include <memory>

#include "cad/picture.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "stairs/StairFlights.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

namespace {

// A 36-wide flight along y = 60 from x = 20 to x = 100 ending on edge 0 of
// a landing from x = 100 to 140 whose edge 0 runs along x = 100 from
// y = 60 - reach to y = 60 + reach.
struct FlightOntoLanding {
    picture floor;
    stairSection* flight = nullptr;
    landing* platform = nullptr;

    explicit FlightOntoLanding(double reach)
    {
        flight = flightThrough({{20, 60}, {100, 60}}).release();
        floor.addObject(flight, -1, 0);
        platform = new landing();
        const pvector sides[] = {
            pvector(Location2(100, 60 - reach), Location2(100, 60 + reach)),
            pvector(Location2(100, 60 + reach), Location2(140, 60 + reach)),
            pvector(Location2(140, 60 + reach), Location2(140, 60 - reach)),
            pvector(Location2(140, 60 - reach), Location2(100, 60 - reach)),
        };
        platform->setOutlineFromSegments(sides, 4);
        floor.addObject(platform, -1, 0);
        flight->connectEnd(1, platform, 0);
    }
};

// Painted pixels in the column band x0..x1 between rows y0 and y1 of the
// landing drawn alone (outlines only: single-colour mode leaves the fill
// out).
int gapPaintedIn(landing& platform, int x0, int x1, int y0, int y1)
{
    draw_test::Scene scene(200, 120);
    scene.context.setSingleColorMode(true);
    platform.drawObject(scene.context);
    int n = 0;
    for (const auto& [x, y] : scene.target.painted()) {
        n += x >= x0 && x <= x1 && y >= y0 && y <= y1 ? 1 : 0;
    }
    return n;
}

TEST(LandingDrawing, TheEdgeAFlightOpensOntoHasAGapAsWideAsTheFlight)
{
    const UnitSystemGuard imperial(false);
    FlightOntoLanding run(30.0);
    ASSERT_EQ(run.platform->getEdgeRecord(0)->sectionIndex, run.flight->getPictureIndex());
    ASSERT_NE(run.flight->fields().endIndex[1], 0);
    // The flight spans y = 42 to 78: nothing of edge 0 there, its two
    // pieces above and below, and the far edge whole.
    EXPECT_EQ(gapPaintedIn(*run.platform, 99, 101, 44, 76), 0) << "the edge is drawn across the flight";
    EXPECT_GE(gapPaintedIn(*run.platform, 99, 101, 31, 40), 8);
    EXPECT_GE(gapPaintedIn(*run.platform, 99, 101, 80, 89), 8);
    EXPECT_GE(gapPaintedIn(*run.platform, 139, 141, 31, 89), 55);
    // The edge's own bits are back after the drawing.
    EXPECT_EQ(run.platform->getLine(0).getLineFlags() & Line::kLineFlag0, 0);
}

TEST(LandingDrawing, AFlightWhoseEndAsksForNoBreakLeavesTheEdgeWhole)
{
    const UnitSystemGuard imperial(false);
    FlightOntoLanding run(30.0);
    run.flight->fields().endIndex[1] = 0;
    EXPECT_GE(gapPaintedIn(*run.platform, 99, 101, 44, 76), 30);
    // Unlinked, the edge is whole too.
    FlightOntoLanding loose(30.0);
    loose.platform->unlinkEdge(0);
    EXPECT_GE(gapPaintedIn(*loose.platform, 99, 101, 44, 76), 30);
}

TEST(LandingDrawing, AnEdgeNoLongerThanTheGapDrawsNothing)
{
    const UnitSystemGuard imperial(false);
    // Edge 0 runs from y = 44 to 76, inside the flight's 42 to 78; only
    // the side edges' ends touch its column.
    FlightOntoLanding run(16.0);
    EXPECT_EQ(gapPaintedIn(*run.platform, 99, 101, 46, 74), 0);
    EXPECT_GE(gapPaintedIn(*run.platform, 139, 141, 44, 76), 28);
}

} // namespace
