// The points that stand for an edge, corner radii kept by old files turned
// into fillets, and closed polylines split at their narrow places.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "cad/polyLineValidate.h"
#include "cad/polyLineVertex.h"
#include "foundation/Units.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;
using poly_test::square;

namespace {

constexpr double kPolyLineCornersPi = 3.141592653589793;

// An edge counts as an arc when which() returns 40, the same check that guards the getRadius()
// call in the fillet test below.
size_t countArcs(const polyLine& poly)
{
    size_t arcs = 0;
    for (const Line* edge : poly.getEdges()) {
        arcs += edge->which() == 40 ? 1 : 0;
    }
    return arcs;
}

} // namespace

TEST(PolyLineCorners, ArcPointsFollowTheGridAndNeverExceedTheRoom)
{
    struct Case {
        const char* what;
        double from; // degrees, counter-clockwise
        double to;
        int32_t capacity;
        int32_t answer;
    };
    // The expected counts are the two ends plus the multiples of 7.5 degrees strictly between
    // them. From 10 to 100 these run from 15 to 97.5, which is 12, so 14 points. From 0 to 355
    // they run from 7.5 to 352.5, which is 47, so 49 points, one more than the 48 slots.
    const Case cases[] = {
        {"a quarter-ish arc with room", 10, 100, 48, 14},
        {"an arc of 355 degrees needs 49 points in 48 slots", 0, 355, 48, 48},
        {"an arc in five slots", 10, 100, 5, 5},
        {"an arc in two slots", 10, 100, 2, 2},
    };
    for (const Case& c : cases) {
        const cirArc arc(Location2(0, 0), 10.0, c.from * kPolyLineCornersPi / 180, c.to * kPolyLineCornersPi / 180, false);
        // One slot more than the capacity passed to arcPoints, filled with a value off the circle,
        // so that a write past the room shows up.
        std::vector<Location2> points(size_t(c.capacity) + 1, Location2(-999, -999));
        const int32_t answer = arcPoints(arc, points.data(), c.capacity);
        // This has to stop the test on failure, because answer - 1 is used as an index below.
        ASSERT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(points[size_t(c.capacity)].x, -999) << c.what << ": nothing written past the room";
        EXPECT_NEAR(points[0].distanceTo(arc.getStart()), 0.0, 1e-9) << c.what;
        // The end is compared exactly, while the start has a tolerance. It must be the last point
        // even when the slots run out before the grid does.
        EXPECT_EQ(points[size_t(answer - 1)].x, arc.getEndPoint(ENDV).x) << c.what << ": the last point is the end";
        EXPECT_EQ(points[size_t(answer - 1)].y, arc.getEndPoint(ENDV).y) << c.what;
        // The first and last points are skipped because an arc may start or end off the grid, as
        // 10 and 100 degrees do.
        for (int32_t i = 1; i + 1 < answer; ++i) {
            // atan2 gives negative angles past 180 degrees, but a full turn is 48 steps of 7.5, so
            // a grid point still divides to a whole number.
            const double angle = std::atan2(points[size_t(i)].y, points[size_t(i)].x) * 180 / kPolyLineCornersPi;
            const double steps = angle / 7.5;
            EXPECT_NEAR(steps, std::round(steps), 1e-9) << c.what << ": point " << i;
            EXPECT_NEAR(points[size_t(i)].distanceTo(Location2(0, 0)), 10.0, 1e-9) << c.what;
        }
    }
    const Line straight(pvector(Location2(1, 2), Location2(5, 2)));
    Location2 two[2];
    ASSERT_EQ(arcPoints(straight, two, 2), 2);
    EXPECT_EQ(two[0].x, 1);
    EXPECT_EQ(two[1].x, 5);
}

TEST(PolyLineCorners, LegacyCornerValuesBecomeFilletsThatFitTheEdges)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        double size;   // of the square
        int16_t value; // fine units at the corner of edge 1's start
        size_t edges;
        size_t arcs;
        double radius; // of the arc
    };
    // A converted corner adds one edge to the square's four, whether arc or chamfer. 32 / 16 gives
    // radius 2; on sides of 3 the radius stops at 1.5, half the edge.
    const Case cases[] = {
        {"32 sixteenths is an arc of radius 2", 20, 32, 5, 1, 2.0},
        {"short edges shrink it", 3, 32, 5, 1, 1.5},
        {"a negative value is a chamfer", 20, -32, 5, 0, 0.0},
        {"no value changes nothing", 20, 0, 4, 0, 0.0},
    };
    for (const Case& c : cases) {
        auto poly = square(0, 0, c.size);
        // The old corner value travels in the edge's joist spacing, so every edge must read 0
        // there once it has been converted.
        poly->getLine(1).setJoistSpacing(c.value);
        EXPECT_EQ(applyLegacyCorners(*poly), c.value != 0) << c.what;
        EXPECT_EQ(poly->getEdges().size(), c.edges) << c.what;
        EXPECT_EQ(countArcs(*poly), c.arcs) << c.what;
        EXPECT_TRUE(isConnectedChain(*poly)) << c.what;
        for (const Line* edge : poly->getEdges()) {
            EXPECT_EQ(edge->getJoistSpacing(), 0) << c.what;
            if (edge->which() == 40) {
                EXPECT_NEAR(edge->getRadius(), c.radius, 1e-9) << c.what;
            }
        }
    }
}

TEST(PolyLineCorners, OnlyPicturesOfOldFilesGetTheirCornersAndHolesToo)
{
    UnitSystemGuard imperial(false);
    // 1424 is the last version whose corners are converted; 1425 must leave both loops without
    // arcs.
    for (const int32_t version : {1200, 1424, 1425}) {
        picture pict;
        auto outer = square(0, 0, 40);
        auto hole = square(10, 10, 10);
        hole->reverse();
        hole->getLine(2).setJoistSpacing(16);
        outer->getLine(0).setJoistSpacing(32);
        // Both loops are released from their unique_ptr further down, so raw pointers are kept for
        // counting the arcs afterwards.
        polyLineS* holePtr = hole.get();
        ASSERT_TRUE(outer->addContained(hole.release(), true));
        polyLineS* outerPtr = outer.get();
        pict.addObject(outer.release());
        applyLegacyCornersInPicture(pict, version);
        const size_t expected = version <= 1424 ? 1 : 0;
        EXPECT_EQ(countArcs(*outerPtr), expected) << version;
        EXPECT_EQ(countArcs(*holePtr), expected) << version;
    }
}

TEST(PolyLineCorners, SplittingAtNarrowingsCutsACorridorThinnerThanTwiceTheDistance)
{
    // Starting with a null entry shows that the call replaces what the vector held instead of
    // appending to it.
    std::vector<polyLine*> pieces{nullptr};
    auto* plain = square(0, 0, 40).release();
    EXPECT_FALSE(splitAtNarrowings(plain, 2.0, pieces));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], plain);
    EXPECT_NEAR(plain->getArea(), 1600.0, 1e-9) << "the square is left as it was";
    // When nothing is split, the one piece is the polyline passed in, so it is deleted once, here.
    delete plain;

    // Two 20-unit squares joined by a corridor 2 wide, clockwise with y up.
    const auto joined = [] {
        return chain<polyLineS>({{0, 0},
                                 {0, 20},
                                 {20, 20},
                                 {20, 11},
                                 {40, 11},
                                 {40, 20},
                                 {60, 20},
                                 {60, 0},
                                 {40, 0},
                                 {40, 9},
                                 {20, 9},
                                 {20, 0}},
                                true)
            .release();
    };
    polyLineS* corridor = joined();
    ASSERT_GT(corridor->getArea(), 0.0);
    // The corridor runs from y 9 to 11. Taking 2 from both sides needs 4, more than its width of
    // 2, so it closes and its area of 40 belongs to neither piece.
    ASSERT_TRUE(splitAtNarrowings(corridor, 2.0, pieces));
    ASSERT_EQ(pieces.size(), 2u);
    for (polyLine* piece : pieces) {
        EXPECT_NE(piece, corridor);
        // Each 20-unit square shrinks to 16 by 16 and grows back to 400. fabs leaves the direction
        // of the pieces open.
        EXPECT_NEAR(std::fabs(piece->getArea()), 400.0, 1e-6) << "grown back to its square";
        EXPECT_TRUE(isConnectedChain(*piece));
    }
    for (polyLine* piece : pieces) {
        delete piece;
    }

    // A distance of half the corridor's width leaves it whole.
    polyLineS* wide = joined();
    // Taking 0.5 from both sides leaves the corridor 1 wide, so the outline stays in one piece.
    EXPECT_FALSE(splitAtNarrowings(wide, 0.5, pieces));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], wide);
    delete wide;
}
