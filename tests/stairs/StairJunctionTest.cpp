// A landing made between two stair sections at a clicked point: the
// refusals and their messages, the end corrections of each kind of turn, the
// landing's outline and its links, and sections left as they were whenever
// no landing is made.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "foundation/Units.h"
#include "stairs/StairFlights.h"
#include "stairs/StairJunction.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"

namespace {

// One scene per case: flights go into the picture, and join clicks between them with that same
// picture and document. A null from join means no landing was made, so a refusal is checked
// through the null together with the reports counted around it.
struct JunctionFloor {
    Document document;
    picture floor;

    // A flight through the points, 36 wide, one edge per stretch.
    stairSection* flight(std::vector<Location2> points)
    {
        // The smart pointer gives up the section here and the picture receives it, so the pointer
        // returned is a plain handle for moving or inspecting the flight.
        stairSection* section = flightThrough(points).release();
        floor.addObject(section, -1, 0);
        return section;
    }
    landing* join(const Location2& at) { return makeJunctionAt(kDrawStairsMode, at, floor, &document); }
};

// The tolerance of 1e-9 applies to each coordinate separately, not to the distance between the
// points.
void expectNear(const Location2& got, double x, double y)
{
    EXPECT_NEAR(got.x, x, 1e-9);
    EXPECT_NEAR(got.y, y, 1e-9);
}

TEST(StairJunction, RefusalsAreToldWithTheirMessagesAndMakeNothing)
{
    const UnitSystemGuard imperial(false);
    {
        JunctionFloor empty;
        const testing_support::ReportWatch watch;
        EXPECT_EQ(empty.join({0, 0}), nullptr);
        EXPECT_EQ(watch.countCode(272017001), 1);
    }
    {
        JunctionFloor one;
        one.flight({{0, 0}, {100, 0}});
        const testing_support::ReportWatch watch;
        // A single flight near the click is refused silently, unlike an empty floor, which
        // reports.
        EXPECT_EQ(one.join({110, 0}), nullptr);
        EXPECT_TRUE(watch.added().empty());
    }
    {
        JunctionFloor starts;
        // Drawn from x = 100 back to 0, this flight starts at the end nearer the click. The other
        // starts at 136, so two starts face each other and no lower end meets an upper one.
        starts.flight({{100, 0}, {0, 0}});
        starts.flight({{136, 0}, {236, 0}});
        const testing_support::ReportWatch watch;
        EXPECT_EQ(starts.join({118, 0}), nullptr);
        EXPECT_EQ(watch.countCode(272017002), 1);
    }
    {
        JunctionFloor upDown;
        upDown.flight({{0, 0}, {100, 0}});
        // The geometry is one that joins elsewhere in these tests; only the differing direction
        // brings the refusal.
        upDown.flight({{136, 0}, {236, 0}})->fields().direction = 1;
        const testing_support::ReportWatch watch;
        EXPECT_EQ(upDown.join({118, 0}), nullptr);
        EXPECT_EQ(watch.countCode(272017005), 1);
    }
}

TEST(StairJunction, AClickInsideALandingOrBehindTheEndMakesNothing)
{
    const UnitSystemGuard imperial(false);
    JunctionFloor f;
    f.flight({{0, 0}, {100, 0}});
    f.flight({{136, 0}, {236, 0}});
    // The lower flight ends at x = 100, so a click at 99.9 lies just behind that end. The refusal
    // must leave both flights free, because the next join uses them again.
    EXPECT_EQ(f.join({99.9, 0}), nullptr);
    landing* made = f.join({118, 0});
    ASSERT_NE(made, nullptr);
    const testing_support::ReportWatch watch;
    EXPECT_EQ(f.join({118, 0}), nullptr);
    EXPECT_TRUE(watch.added().empty());

    // Two free flights, the click inside a landing that joins nothing.
    JunctionFloor g;
    // Both ends are still free here, so the null cannot come from flights that are already linked,
    // as it could in the scene above.
    g.flight({{0, 0}, {100, 0}});
    g.flight({{136, 0}, {236, 0}});
    auto* lone = new landing();
    // A triangle whose slanted side runs from (126, 5) to (110, -5). At x = 114 that side is at y
    // = -2.5, so the click at (114, 0) falls inside.
    const pvector sides[] = {pvector(Location2(110, -5), Location2(110, 5)), pvector(Location2(110, 5), Location2(126, 5)),
                             pvector(Location2(126, 5), Location2(110, -5))};
    lone->setOutlineFromSegments(sides, 3);
    g.floor.addObject(lone, -1, 0);
    const testing_support::ReportWatch quiet;
    EXPECT_EQ(g.join({114, 0}), nullptr);
    EXPECT_TRUE(quiet.added().empty());
    // Two flights and the lone landing: nothing was added.
    EXPECT_EQ(g.floor.getObjectList().size(), 3);
}

TEST(StairJunction, CollinearFreeFlightsOffsetSidewaysMeetHalfWayAndAFixedOneStays)
{
    const UnitSystemGuard imperial(false);
    {
        JunctionFloor f;
        stairSection* below = f.flight({{0, 0}, {100, 0}});
        stairSection* above = f.flight({{136, 6}, {236, 6}});
        landing* made = f.join({118, 3});
        ASSERT_NE(made, nullptr);
        // The axes lie at y = 0 and y = 6 and both flights can move, so each shifts by 3 to y = 3.
        // With a width of 36 the landing then spans y = 3 - 18 = -15 to 3 + 18 = 21.
        expectNear(below->getEndPoint(ENDV), 100, 3);
        expectNear(above->getEndPoint(STARTV), 136, 3);
        ASSERT_EQ(made->numEdges(), 4);
        expectNear(made->getLine(0).getStart(), 100, -15);
        expectNear(made->getLine(0).getEndPoint(ENDV), 100, 21);
        expectNear(made->getLine(2).getStart(), 136, 21);
        EXPECT_EQ(below->getJunctionIndex(1), made->getPictureIndex());
        EXPECT_EQ(above->getJunctionIndex(0), made->getPictureIndex());
        // Links are held on both sides: each flight stores the landing's picture index at its end,
        // and the landing's edge record stores the flight's. Edge 0 lies on the lower cap and edge
        // 2 on the upper.
        EXPECT_EQ(made->getEdgeRecord(0)->sectionIndex, below->getPictureIndex());
        EXPECT_EQ(made->getEdgeRecord(2)->sectionIndex, above->getPictureIndex());
        EXPECT_EQ(made->getOrder(), 1);
        EXPECT_EQ(above->fields().sorder, 2);
    }
    {
        JunctionFloor f;
        stairSection* below = f.flight({{0, 0}, {100, 0}});
        // The extra point gives this flight two stretches, which keeps it in place, so the lower
        // flight takes the whole offset of 6.
        stairSection* above = f.flight({{136, 6}, {186, 6}, {236, 6}});
        ASSERT_NE(f.join({118, 3}), nullptr);
        expectNear(below->getEndPoint(ENDV), 100, 6);
        expectNear(above->getEndPoint(STARTV), 136, 6);
    }
}

TEST(StairJunction, ASixtyDegreeTurnGivesEachFlightAFurtherAllowanceAndARightAngleNone)
{
    const UnitSystemGuard imperial(false);
    const double pi = std::acos(-1.0);
    struct Case {
        double degrees;
        double allowance;
        int32_t edges;
    };
    // At 60 degrees the allowance is 6 / (2 cos 30), about 3.464, and the outline gains a fifth
    // edge; at 90 degrees the flights stay put.
    const Case cases[] = {{60.0, 6.0 / (2.0 * std::cos(pi / 6.0)), 5}, {90.0, 0.0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        JunctionFloor f;
        const double a = c.degrees * pi / 180.0;
        const Vector2 v1(std::cos(a), std::sin(a), 1.0);
        // The inner corners (on side 0, the left) meet at (100, 18).
        const Location2 p1(100 + 18 * v1.dy, 18 - 18 * v1.dx);
        stairSection* below = f.flight({{0, 0}, {100, 0}});
        stairSection* above = f.flight({p1, Location2(p1.x + 100 * v1.dx, p1.y + 100 * v1.dy)});
        const Location2 click(103, 8);
        landing* made = f.join(click);
        ASSERT_NE(made, nullptr);
        // One edge and a free far end: each flight moves back by the amount.
        expectNear(below->getEndPoint(ENDV), 100 - c.allowance, 0);
        // Moving back means forward along the upper flight's own direction, away from the landing:
        // at 60 degrees its start goes to about (117.32, 12).
        expectNear(above->getEndPoint(STARTV), p1.x + c.allowance * v1.dx, p1.y + c.allowance * v1.dy);
        EXPECT_EQ(made->numEdges(), c.edges);
        EXPECT_EQ(below->getJunctionIndex(1), made->getPictureIndex());
        EXPECT_EQ(above->getJunctionIndex(0), made->getPictureIndex());
    }
}

TEST(StairJunction, AFlightLeftTooShortIsToldAndBothStayExactlyAsTheyWere)
{
    const UnitSystemGuard imperial(false);
    JunctionFloor f;
    // Only 4 long, while the turn is a right angle with its inner corners meeting at (100, 18), so
    // the length of this flight is what stops the join.
    stairSection* below = f.flight({{96, 0}, {100, 0}});
    stairSection* above = f.flight({{118, 18}, {118, 118}});
    const testing_support::ReportWatch watch;
    EXPECT_EQ(f.join({109, 9}), nullptr);
    EXPECT_EQ(watch.countCode(272017008), 1);
    // All four end points are compared, since a refusal must not leave one flight corrected and
    // the other not.
    expectNear(below->getEndPoint(STARTV), 96, 0);
    expectNear(below->getEndPoint(ENDV), 100, 0);
    expectNear(above->getEndPoint(STARTV), 118, 18);
    expectNear(above->getEndPoint(ENDV), 118, 118);
    EXPECT_EQ(below->getJunctionIndex(1), -1);
    EXPECT_EQ(f.floor.getObjectList().size(), 2);
}

TEST(StairJunction, AJoinPastOrderTwelveMakesNothing)
{
    const UnitSystemGuard imperial(false);
    JunctionFloor f;
    stairSection* below = f.flight({{0, 0}, {100, 0}});
    f.flight({{136, 0}, {236, 0}});
    // The landing takes the order after the lower flight and the upper flight the one after that.
    // From 11 the upper flight would get 13 and is refused; from 10 it gets 12, the last order
    // allowed.
    below->fields().sorder = 11;
    below->fields().lastOrder = 11;
    EXPECT_EQ(f.join({118, 0}), nullptr);
    below->fields().sorder = 10;
    below->fields().lastOrder = 10;
    EXPECT_NE(f.join({118, 0}), nullptr);
}

} // namespace
