// Lines other code asks of curved walls: offset arcs, where two walls' side
// lines cross, and how far a curved wall leaves a straight wall clear.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr double kPi = 3.141592653589793;

Wall straightWall(Location2 a, Location2 b)
{
    Wall wall;
    wall.setReferenceLine(pvector(a, b));
    wall.createEndVertices(false);
    wall.setThickness(6.0);
    return wall;
}

// A curved wall on the circle about the centre, from angle a0 to a1,
// counter-clockwise unless clockwise.
std::unique_ptr<Wall> curvedWall(Location2 centre, double radius, double a0, double a1, bool clockwise)
{
    auto wall = std::make_unique<Wall>();
    wall->setReferenceLine(cirArc(centre, radius, a0, a1, clockwise));
    wall->createEndVertices(false);
    wall->setThickness(6.0);
    return wall;
}

// The point of the arc halfway between its two angles.
Location2 midOf(const cirArc& arc)
{
    const ArcGeometry& g = arc.getArcGeometry();
    const double a = (g.angle[0] + g.angle[1]) / 2.0;
    return Location2(g.center.x + g.radius * std::cos(a), g.center.y + g.radius * std::sin(a));
}

TEST(CurvedWallLines, OffsetArcsMoveTowardSideOneAndEndRaysLeaveTheEnds)
{
    UnitSystemGuard units(false);
    for (const bool clockwise : {false, true}) {
        auto wall = curvedWall(Location2(0, 0), 50.0, clockwise ? kPi / 2 : 0.0, clockwise ? 0.0 : kPi / 2,
                               clockwise);
        std::unique_ptr<cirArc> arc(wall->makeOffsetArc(2.0));
        ASSERT_NE(arc, nullptr);
        // Toward side 1, where the wall's right normal points.
        const Location2 wallMid = midOf(dynamic_cast<const cirArc&>(wall->getRefLine()));
        const Vector2 right = wall->getRightNormalAt(wallMid);
        const Location2 mid = midOf(*arc);
        EXPECT_NEAR(mid.x, wallMid.x + 2.0 * right.dx, 1e-9) << clockwise;
        EXPECT_NEAR(mid.y, wallMid.y + 2.0 * right.dy, 1e-9) << clockwise;
        EXPECT_NEAR(arc->getRadius(), clockwise ? 48.0 : 52.0, 1e-9) << clockwise;
        // Into a given arc, which is answered.
        cirArc given;
        EXPECT_EQ(wall->makeOffsetArc(-1.0, &given), &given);
        EXPECT_NEAR(given.getRadius(), clockwise ? 51.0 : 49.0, 1e-9) << clockwise;
    }
    Wall straight = straightWall(Location2(0, 0), Location2(100, 0));
    EXPECT_EQ(straight.makeOffsetArc(2.0), nullptr);
    const pvector ray = straight.getEndRay(1);
    EXPECT_EQ(ray.getStart(), Location2(100, 0));
    EXPECT_NEAR(std::fabs(ray.getDirection(STARTV).dx), 1.0, 1e-12);
}

TEST(CurvedWallLines, SideLinesCrossWithinBothWallsExtentsAndTheNearerIsPicked)
{
    UnitSystemGuard units(false);
    // Walls outside a plan take the default wall type's offsets (and say so).
    testing_support::ReportWatch quiet;
    Wall a = straightWall(Location2(0, 0), Location2(100, 0));
    Wall b = straightWall(Location2(50, -50), Location2(50, 50));
    for (const int32_t code : {-10, 1, -2, 10}) {
        std::array<Location2, 2> points{};
        ASSERT_EQ(a.getSideLineCrossings(b, points, 0.0, code), 1) << code;
        if (code == 10) {
            // Not taken back: where the two side lines themselves cross.
            const double x = 50.0 + b.getOffsetForSideCode(code) * b.getRightNormal().dx;
            const double y = a.getOffsetForSideCode(code) * a.getRightNormal().dy;
            EXPECT_NEAR(points[0].x, x, 1e-9);
            EXPECT_NEAR(points[0].y, y, 1e-9);
        } else {
            // Taken back onto the reference lines.
            EXPECT_NEAR(points[0].x, 50.0, 1e-9) << code;
            EXPECT_NEAR(points[0].y, 0.0, 1e-9) << code;
        }
    }
    // Beyond one wall's end: only within the tolerance (in unit scale).
    Wall far = straightWall(Location2(150, -50), Location2(150, 50));
    std::array<Location2, 2> points{};
    EXPECT_EQ(a.getSideLineCrossings(far, points, 0.0, -10), 0);
    EXPECT_EQ(a.getSideLineCrossings(far, points, 60.0, -10), 1);
    {
        UnitSystemGuard metric(true);
        EXPECT_EQ(a.getSideLineCrossings(far, points, 30.0, -10), 1); // 75 in metric
    }
    Location2 nearest;
    EXPECT_FALSE(a.getNearestSideLineCrossing(far, Location2(0, 0), 0.0, -10, nearest));
    EXPECT_EQ(nearest, Location2(0, 0));

    // A curved wall over a straight one crosses it twice: the one nearer the
    // reference point is taken.
    auto arc = curvedWall(Location2(50, 0), 30.0, kPi, 0.0, true);
    Wall line = straightWall(Location2(0, 10), Location2(100, 10));
    const double dx = std::sqrt(900.0 - 100.0);
    ASSERT_EQ(line.getSideLineCrossings(*arc, points, 0.0, -10), 2);
    ASSERT_TRUE(line.getNearestSideLineCrossing(*arc, Location2(0, 10), 0.0, -10, nearest));
    EXPECT_NEAR(nearest.x, 50.0 - dx, 1e-6);
    ASSERT_TRUE(line.getNearestSideLineCrossing(*arc, Location2(100, 10), 0.0, -10, nearest));
    EXPECT_NEAR(nearest.x, 50.0 + dx, 1e-6);
    // Where the side lines cross, taken back along each wall's tangent
    // there (the arc's turns with it) onto the reference lines: on the
    // straight wall's line, a tenth of a unit from the arc (its tangent
    // stands in for it); on copies of the walls the same, the walls
    // themselves untouched.
    for (const int32_t code : {1, -2}) {
        SCOPED_TRACE(code);
        ASSERT_NE(line.getOffsetForSideCode(code), 0.0);
        for (const double side : {-1.0, 1.0}) {
            const Location2 reference(50.0 + side * 50.0, 10.0);
            ASSERT_TRUE(line.getNearestSideLineCrossing(*arc, reference, 0.0, code, nearest));
            EXPECT_NEAR(nearest.x, 50.0 + side * dx, 0.25);
            EXPECT_NEAR(nearest.y, 10.0, 1e-9);
            Location2 onCopies;
            ASSERT_TRUE(line.getNearestSideLineCrossingOfCopies(*arc, reference, 0.0, code, onCopies));
            EXPECT_EQ(onCopies, nearest);
        }
    }
    EXPECT_FALSE(a.getNearestSideLineCrossingOfCopies(far, Location2(0, 0), 0.0, -10, nearest));
    EXPECT_EQ(a.getVertices().size(), 2u);
    EXPECT_TRUE(a.getVertices().front()->getWalls() == std::vector<Wall*>{&a});
}

TEST(CurvedWallLines, ALineAcrossACurvedWallCountsOnlyCrossingsOnTheWall)
{
    UnitSystemGuard units(false);
    // The lower half of the circle of radius 30 about (50, 50).
    auto arc = curvedWall(Location2(50, 50), 30.0, kPi, 2.0 * kPi, false);
    std::array<double, 2> extents{-32766.0, 32766.0};
    // Up from (50, 0): the circle is met at 20 (on the wall) and 80 (not).
    EXPECT_EQ(arc->getArcCrossingsAlong(pvector(Location2(50, 0), Vector2(0.0, 1.0, 1.0)), extents, 1e-7), 2);
    EXPECT_NEAR(extents[1], 20.0, 1e-9);
    EXPECT_EQ(extents[0], -32766.0);
    // Down from (50, 100): behind the start nothing; the crossing at 80
    // along the line is the wall's.
    extents = {-32766.0, 32766.0};
    arc->getArcCrossingsAlong(pvector(Location2(50, 100), Vector2(0.0, -1.0, 1.0)), extents, 1e-7);
    EXPECT_NEAR(extents[1], 80.0, 1e-9);
    // From inside the circle upward: the wall lies behind.
    extents = {-32766.0, 32766.0};
    EXPECT_EQ(arc->getArcCrossingsAlong(pvector(Location2(50, 40), Vector2(0.0, 1.0, 1.0)), extents, 1e-7), 3);
    EXPECT_NEAR(extents[0], -20.0, 1e-9);
    // A line through an end of the wall answers that end.
    extents = {-32766.0, 32766.0};
    EXPECT_EQ(arc->getArcCrossingsAlong(pvector(Location2(0, 50), Vector2(1.0, 0.0, 1.0)), extents, 1e-6), 0);
    EXPECT_NEAR(extents[1], 20.0, 1e-9);
    // Missing the circle.
    extents = {-32766.0, 32766.0};
    EXPECT_EQ(arc->getArcCrossingsAlong(pvector(Location2(0, 0), Vector2(1.0, 0.0, 1.0)), extents, 1e-7), 3);
    EXPECT_EQ(extents[1], 32766.0);
}

TEST(CurvedWallLines, ACurvedWallLeavesAStraightWallClearUpToItsArc)
{
    UnitSystemGuard units(false);
    auto arc = curvedWall(Location2(50, 50), 30.0, kPi, 2.0 * kPi, false);
    // The straight wall both ways round, so that the arc lies on its side 0
    // and on its side 1.
    for (const bool reversed : {false, true}) {
        Wall straight = reversed ? straightWall(Location2(100, 0), Location2(0, 0))
                                 : straightWall(Location2(0, 0), Location2(100, 0));
        std::array<double, 2> extents{};
        std::array<int16_t, 2> codes{};
        arc->getCurvedWallClearances(straight, extents, codes);
        // The arc's lowest point, 20 above the straight wall, on its side
        // toward the arc; the other side stays open.
        const bool upIsSideOne = straight.getRightNormal().dy > 0.0;
        EXPECT_EQ(upIsSideOne, reversed);
        const size_t toward = upIsSideOne ? 1 : 0;
        EXPECT_NEAR(extents[toward], upIsSideOne ? 20.0 : -20.0, 1e-9) << reversed;
        EXPECT_EQ(codes[toward], 2) << reversed;
        EXPECT_EQ(std::fabs(extents[1 - toward]), 32766.0) << reversed;
        EXPECT_EQ(codes[1 - toward], 3) << reversed;

        // A straight wall whose end lies under the arc: the line across
        // that end bounds the clearance, and names the end.
        Wall shorter = reversed ? straightWall(Location2(35, 0), Location2(0, 0))
                                : straightWall(Location2(0, 0), Location2(35, 0));
        arc->getCurvedWallClearances(shorter, extents, codes);
        const double under = 50.0 - std::sqrt(900.0 - 15.0 * 15.0);
        EXPECT_NEAR(extents[toward], upIsSideOne ? under : -under, 1e-9) << reversed;
        EXPECT_EQ(codes[toward], reversed ? 0 : 1) << reversed;
        // A straight wall is no curved wall: nothing is clear of it.
        straight.getCurvedWallClearances(shorter, extents, codes);
        EXPECT_EQ(codes[0], 3);
        EXPECT_EQ(codes[1], 3);
    }
}

// Whether a wall is curved is kept beside its line, so every way of giving a
// wall another line must leave the answer that of the line it now has: each
// route is taken from a wall of the other kind where the route can change
// the kind, and from a wall of the same kind where it keeps it.
TEST(CurvedWallLines, AWallIsCurvedExactlyWhenItsLineIsAnArcHoweverTheLineWasReplaced)
{
    UnitSystemGuard units(false);
    const cirArc arc(Location2(0, 0), 50.0, 0.0, kPi / 2, false);
    const Line straight(pvector(Location2(0, 0), Location2(100, 0)));
    auto made = [&](bool curved) {
        auto wall = std::make_unique<Wall>();
        wall->setReferenceLine(curved ? static_cast<const Line&>(arc) : straight);
        wall->createEndVertices(false);
        wall->setThickness(6.0);
        return wall;
    };
    struct Route {
        const char* name;
        std::function<std::unique_ptr<Wall>(bool curved)> give;
    };
    const std::vector<Route> routes = {
        {"setReferenceLine",
         [&](bool curved) {
             auto wall = made(!curved);
             wall->setReferenceLine(curved ? static_cast<const Line&>(arc) : straight);
             return wall;
         }},
        {"assign",
         [&](bool curved) {
             auto wall = made(!curved);
             wall->assign(*made(curved));
             return wall;
         }},
        {"copy", [&](bool curved) { return std::make_unique<Wall>(*made(curved)); }},
        {"clone",
         [&](bool curved) { return std::unique_ptr<Wall>(static_cast<Wall*>(made(curved)->clone())); }},
        {"a new chord",
         [&](bool curved) {
             auto wall = made(curved);
             wall->setReferenceLine(pvector(Location2(0, 0), Location2(30, 40)));
             return wall;
         }},
        {"flip",
         [&](bool curved) {
             auto wall = made(curved);
             wall->flip();
             return wall;
         }},
        {"moveEndTo",
         [&](bool curved) {
             auto wall = made(curved);
             const Location2 end = wall->getEndPoint(1);
             wall->moveEndTo(1, Location2(end.x * 0.9, end.y * 0.9));
             return wall;
         }},
    };
    for (const Route& route : routes) {
        for (const bool curved : {false, true}) {
            const std::unique_ptr<Wall> wall = route.give(curved);
            const bool isArc = dynamic_cast<const cirArc*>(&wall->getRefLine()) != nullptr;
            EXPECT_EQ(isArc, curved) << route.name;
            EXPECT_EQ(wall->isCurved(), isArc) << route.name << (curved ? " to an arc" : " to a straight line");
            // Asked through the base class too.
            EXPECT_EQ(static_cast<const lobject&>(*wall).isCurved(), isArc) << route.name;
        }
    }
}

} // namespace
