// Area, orientation, lengths, points along, inside tests and the cleaning of
// redundant edges.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/polyLine.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;
using poly_test::segment;

// Checks what a polyline reports about its shape (signed area, length, points along it, centre,
// fill, points inside) and how it drops redundant edges. Most tests build an outline from corner
// points with chain, call one method and compare with a result worked out by hand; the arc
// outlines are put together edge by edge. Two rules run through the tests: a clockwise outline has
// a positive area, and methods that change the outline return true only when they changed
// something. Several tests ask, edit and ask again, so that a value kept from before the edit
// would show.
TEST(PolyLineArea, CounterClockwiseSquareIsNegativeAndIsTurned)
{
    auto square = chain({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    EXPECT_DOUBLE_EQ(square->getArea(), -1.0);
    EXPECT_DOUBLE_EQ(square->getSignedArea(), -1.0);
    EXPECT_TRUE(square->fixOrientation());
    EXPECT_DOUBLE_EQ(square->getSignedArea(), 1.0);
    EXPECT_DOUBLE_EQ(square->getArea(), 1.0);
    EXPECT_TRUE(isConnectedChain(*square));
    EXPECT_TRUE(square->isClosed());
    EXPECT_FALSE(square->fixOrientation()) << "already clockwise";

    // Up, right, down is clockwise, so the 3 by 2 rectangle gives +6 with no turning.
    auto clockwise = chain({{0, 0}, {0, 2}, {3, 2}, {3, 0}}, true);
    EXPECT_DOUBLE_EQ(clockwise->getArea(), 6.0);
}

TEST(PolyLineArea, CacheFollowsEdits)
{
    auto poly = chain({{0, 0}, {0, 1}, {1, 1}}, false);
    // Asked for before the edit, so that a cached value exists and has to be dropped when the edge
    // is added.
    const double open = poly->getSignedArea();
    poly->appendEdge(segment({1, 1}, {0, 0}));
    poly->setClosed(true);
    EXPECT_NE(poly->getSignedArea(), open);
    // The triangle (0, 0) (0, 1) (1, 1) runs clockwise, hence +0.5.
    EXPECT_DOUBLE_EQ(poly->getSignedArea(), 0.5);
}

TEST(PolyLineLength, TotalAndPointsAlong)
{
    auto poly = chain({{0, 0}, {3, 0}, {3, 4}}, false);
    EXPECT_DOUBLE_EQ(poly->sumEdges(), 7.0);
    EXPECT_DOUBLE_EQ(poly->getPerimeter(), 7.0);

    struct Case {
        double t;
        Location2 point;
        int edge;
    };
    // A distance that falls on a corner belongs to the edge that starts there: 3.0 names edge 1.
    // Past the end the last edge is extended: 9.0 is 6 beyond the corner, which gives (3, 6).
    const Case cases[] = {{0.0, {0, 0}, 0}, {1.5, {1.5, 0}, 0}, {3.0, {3, 0}, 1}, {5.0, {3, 2}, 1}, {9.0, {3, 6}, 1}};
    for (const Case& c : cases) {
        Location2 p;
        Line* edge = nullptr;
        poly->pointAtDistance(p, c.t, edge);
        EXPECT_NEAR(p.x, c.point.x, 1e-12) << c.t;
        EXPECT_NEAR(p.y, c.point.y, 1e-12) << c.t;
        EXPECT_EQ(edge, &poly->getLine(c.edge)) << c.t;
    }
    polyLine empty;
    Location2 p(5, 5);
    // The point and the edge are preset to other values, so the checks below show that an empty
    // polyline overwrites both.
    Line* edge = &poly->getLine(0);
    empty.pointAtDistance(p, 2.0, edge);
    EXPECT_EQ(p, Location2(0, 0));
    EXPECT_EQ(edge, nullptr);
}

// The ray runs up from the point, and an odd number of crossings means inside. From (0, 0) it
// leaves through the corner (0, 1), where two edges meet but only one crossing may count. From (0,
// -2) it goes in at one corner and out at the other, which makes two.
TEST(PolyLineInside, VerticesOnTheRayCountOnceWhereTheOutlineCrosses)
{
    auto diamond = chain({{0, -1}, {1, 0}, {0, 1}, {-1, 0}}, true);
    EXPECT_TRUE(diamond->isInside({0, 0}));
    EXPECT_FALSE(diamond->isInside({0, -2})) << "the ray touches two vertices";
    EXPECT_FALSE(diamond->isInside({0, 2}));
    EXPECT_TRUE(diamond->isInside({0.5, 0.0}));
    EXPECT_FALSE(diamond->isInside({1.5, 0.0}));
    // Just inside the left corner: the ray crosses the outline only 0.01 above the point.
    EXPECT_TRUE(diamond->isInside({-0.99, 0.0}));
}

TEST(PolyLineInside, AFinelyDividedCircleHoldsItsCentre)
{
    // Vertices every half degree keep one on the ray after turns by 19 and by
    // 41 degrees; with 719 sides they do not.
    for (const int sides : {719, 720, 1440}) {
        std::vector<Location2> points;
        for (int i = 0; i < sides; ++i) {
            // Evaluated from the left, so the division is done in floating point and not on the
            // integers i and sides.
            const double a = 2.0 * M_PI * i / sides;
            points.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a));
        }
        auto circle = chain(points, true);
        EXPECT_TRUE(circle->isInside({0, 0})) << sides;
        // The sides lie at most about 0.0005 inside the true circle, so points 1 unit within or
        // beyond the radius have a clear answer for each number of sides.
        EXPECT_TRUE(circle->isInside({0, 49})) << sides;
        EXPECT_FALSE(circle->isInside({0, 51})) << sides;
        EXPECT_FALSE(circle->isInside({0, -51})) << sides;
    }
}

// Outlines whose arc edge keeps angles past a half turn (as an arc built from
// its angles or read from a file may): the ray from many points meets the
// arc's circle only outside the arc, or meets the arc where its angle wraps.
TEST(PolyLineInside, ArcEdgesCountOnlyCrossingsOnTheArc)
{
    // In or out tells whether the arc bulges into the enclosed land or away from it; Ccw or Cw is
    // the direction in which the arc is run.
    enum Outline { bulgingInCcw, bulgingOutCcw, bulgingOutCw, bulgingInCw };
    // A quarter-circle stretch from 225 to 270 degrees, counter-clockwise,
    // about (100, 99.5): from (29.29, 28.79) down to (100, -0.5).
    const auto lowArc = [] {
        return new cirArc(Location2(100, 99.5), 100.0, 5.0 * M_PI / 4.0, 3.0 * M_PI / 2.0, false);
    };
    // The left half of the circle of radius 10 about the origin, clockwise
    // from its bottom to its top, its angles a whole turn up.
    const auto leftHalf = [] { return new cirArc(Location2(0, 0), 10.0, 3.5 * M_PI, 2.5 * M_PI, true); };
    // Makes a new outline for each call: the arc first, then straight edges from the arc's end
    // back to its start.
    const auto build = [&](Outline which) {
        auto poly = std::make_unique<polyLine>();
        const auto through = [&poly](const std::vector<Location2>& p) {
            for (size_t i = 0; i + 1 < p.size(); ++i) {
                poly->appendEdge(segment(p[i], p[i + 1]));
            }
        };
        Line* arc = which == bulgingInCcw || which == bulgingOutCcw ? lowArc() : leftHalf();
        // The ends are read from the arc and not typed in, so that the straight edges meet it
        // exactly in spite of the rounding in its angles.
        const Location2 s = arc->getStart();
        const Location2 e = arc->getEndPoint(ENDV);
        poly->appendEdge(arc);
        switch (which) {
        case bulgingInCcw: // the land below and left of the arc
            through({e, {e.x, -50}, {-20, -50}, {-20, s.y}, s});
            break;
        case bulgingOutCcw: // the land on the circle's side of the arc
            through({e, {160, e.y}, {160, 60}, {s.x, 60}, s});
            break;
        case bulgingOutCw: // the half disc
            // The closing edge lies on x = 0, so the ray from (0, -20) runs along it and also
            // through both ends of the arc.
            through({e, s});
            break;
        case bulgingInCw: // a rectangle with the half disc taken out
            through({e, {-20, 10}, {-20, -10}, s});
            break;
        }
        poly->setClosed(true);
        poly->recalculate();
        return poly;
    };
    // The x of the arc's start, about 29.29, worked out in full so that the ray passes through
    // that vertex and not beside it.
    const double startX = 100.0 - 100.0 * std::sqrt(0.5);
    struct Case {
        Outline outline;
        Location2 p;
        bool inside;
        const char* what;
    };
    // At x = 62 the arc lies at y = 7.0 and its chord at about 15.2, so (62, 10) is above the arc
    // and outside, though a test against the chord would call it inside. At x = 1 the circle is
    // met at about 85.4 and 113.6, both off the arc; only the edge at y = 28.79 counts, so (1, 0)
    // is inside.
    const Case cases[] = {
        {bulgingInCcw, {1, 0}, true, "the ray meets the circle only before the arc's start"},
        {bulgingInCcw, {1, -10}, true, "the same, further down"},
        {bulgingInCcw, {1, 40}, false, "above the outline, the ray meeting the circle off the arc"},
        {bulgingInCcw, {50, -10}, true, "under the arc's bulge"},
        {bulgingInCcw, {62, 10}, false, "between the arc and its chord"},
        {bulgingInCcw, {120, 0}, false, "beyond the outline"},
        {bulgingInCcw, {startX, 0}, true, "the ray through the arc's start"},
        {bulgingInCcw, {100, 10}, false, "the ray through the arc's end"},
        {bulgingOutCcw, {1, 0}, false, "left of the outline, the ray meeting the circle before the arc"},
        {bulgingOutCcw, {10, 50}, false, "the same, higher up"},
        {bulgingOutCcw, {50, 15}, true, "between the arc and its chord"},
        {bulgingOutCcw, {50, 5}, false, "under the arc's bulge"},
        {bulgingOutCcw, {150, -10}, false, "below the outline, the ray meeting the circle beyond the arc"},
        {bulgingOutCcw, {100, 30}, true, "the ray through the arc's end"},
        {bulgingOutCcw, {100, -10}, false, "under the arc's end"},
        {bulgingOutCw, {-5, -20}, false, "below the half disc, the ray crossing the arc twice"},
        {bulgingOutCw, {-9, -20}, false, "the same, near the bulge"},
        {bulgingOutCw, {-5, 0}, true, "inside the half disc"},
        {bulgingOutCw, {5, -20}, false, "right of it, the ray meeting the circle off the arc"},
        {bulgingOutCw, {0, -20}, false, "the ray through both of the arc's ends"},
        {bulgingInCw, {-5, -9.5}, true, "under the arc's bulge"},
        {bulgingInCw, {-5, 0}, false, "inside the half disc taken out"},
        {bulgingInCw, {-15, 0}, true, "left of the arc"},
        {bulgingInCw, {-5, 9.5}, true, "over the arc"},
        {bulgingInCw, {0, -15}, false, "the ray through the arc's ends"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build(c.outline)->isInside(c.p), c.inside)
            << c.what << " (outline " << c.outline << ", " << c.p.x << ", " << c.p.y << ")";
    }
}

// isInside looks at the outline alone, while isInsideRegion also takes the holes out: (5, 5) lies
// in the outline but not in the region.
TEST(PolyLineInside, HolesAreOutsideTheRegion)
{
    auto outer = chain<polyLineS>({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    auto hole = chain<polyLineS>({{4, 4}, {4, 6}, {6, 6}, {6, 4}}, true);
    // Taken before release(), which empties the unique_ptr; the hole is asked about again at the
    // end.
    polyLineS* holePtr = hole.get();
    ASSERT_TRUE(outer->addContained(hole.release(), true));

    struct Case {
        Location2 p;
        bool inOutline;
        bool inRegion;
    };
    // From (4, 2) the ray runs along the hole's left edge, and (6, 8) lies above the hole in line
    // with its right edge; neither may be taken for a point in the hole.
    const Case cases[] = {
        {{5, 5}, true, false},  {{2, 2}, true, true},   {{12, 5}, false, false},
        {{4, 2}, true, true},   {{6, 8}, true, true},   {{5, 4.5}, true, false},
        {{-1, 5}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outer->isInside(c.p), c.inOutline) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(outer->isInsideRegion(c.p), c.inRegion) << c.p.x << ", " << c.p.y;
    }
    EXPECT_TRUE(holePtr->isInsideRegion({5, 5})) << "a hole's own region is its outline";
}

TEST(PolyLineLength, EdgesMarkedOutOfThePerimeterCountAsNoLength)
{
    auto poly = chain({{0, 0}, {3, 0}, {3, 4}, {0, 4}}, true);
    EXPECT_DOUBLE_EQ(poly->getPerimeter(), 14.0);
    // Edge 1 is the side from (3, 0) to (3, 4), so the perimeter falls from 14 to 10.
    poly->getLine(1).setLineFlags(Line::kLineFlag0);
    EXPECT_DOUBLE_EQ(poly->getPerimeter(), 10.0);
    EXPECT_DOUBLE_EQ(poly->sumEdges(), 14.0) << "the plain sum counts every edge";
    // Other line marks leave an edge in.
    poly->getLine(1).setLineFlags(Line::kNoMerge);
    // Back at 14, which also shows that setLineFlags replaces the earlier mark and does not add to
    // it.
    EXPECT_DOUBLE_EQ(poly->getPerimeter(), 14.0);
}

TEST(PolyLineRedundantEdges, CollinearNeighboursAreMerged)
{
    // A square whose bottom side is cut into three pieces.
    auto square = chain({{0, 0}, {0, 4}, {4, 4}, {4, 0}, {3, 0}, {1, 0}}, true);
    ASSERT_EQ(square->numEdges(), 6);
    const double area = square->getArea();
    // The pieces (4, 0) to (3, 0), (3, 0) to (1, 0) and the closing (1, 0) to (0, 0) become one
    // edge, so six edges become four. The merge must also work for the closing edge, at the end of
    // the list.
    EXPECT_TRUE(square->removeRedundantEdges(1e-6, 1e-9, 0.0));
    EXPECT_EQ(square->numEdges(), 4);
    EXPECT_DOUBLE_EQ(square->getArea(), area);
    EXPECT_TRUE(isConnectedChain(*square));
    // A line that turns back over its neighbour folds into the longer one,
    // which keeps the far end of the shorter.
    auto spike = chain({{0, 0}, {4, 0}, {2, 0}}, false);
    // The edges of length 4 and 2 become a single one from (0, 0) to (2, 0), so a merge may
    // shorten an open polyline: here from 6 to 2.
    EXPECT_TRUE(spike->removeRedundantEdges(1e-6, 1e-9, 0.0));
    ASSERT_EQ(spike->numEdges(), 1);
    EXPECT_EQ(spike->getLine(0).getStart(), Location2(0, 0));
    EXPECT_EQ(spike->getLine(0).getEndPoint(ENDV), Location2(2, 0));
    // Lines that turn are left alone.
    auto bend = chain({{0, 0}, {4, 0}, {4, 2}}, false);
    // False means that nothing was changed.
    EXPECT_FALSE(bend->removeRedundantEdges(1e-6, 1e-9, 0.0));
    EXPECT_EQ(bend->numEdges(), 2);
}

TEST(PolyLineRedundantEdges, ShortEdgesAreRemovedAndTheGapClosed)
{
    // The closing edge from (0.0005, 0.0005) to (0, 0) is about 0.0007 long, under the minimum of
    // 0.01 passed below.
    auto square = chain({{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0.0005, 0.0005}}, true);
    ASSERT_EQ(square->numEdges(), 5);
    EXPECT_TRUE(square->removeRedundantEdges(0.01, 1e-9, 0.0));
    EXPECT_EQ(square->numEdges(), 4);
    EXPECT_TRUE(isConnectedChain(*square));
    // The tolerance leaves open which end of the removed edge becomes the corner: with (0.0005,
    // 0.0005) the area is 15.998, with (0, 0) it is 16.
    EXPECT_NEAR(square->getArea(), 16.0, 0.01);
    // Edges of the minimum length stay.
    auto kept = chain({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true);
    // The limit is strict: a length of exactly 4.0 is not below the minimum of 4.0.
    EXPECT_FALSE(kept->removeRedundantEdges(4.0, 1e-9, 0.0));
    EXPECT_EQ(kept->numEdges(), 4);
}

// The midpoints (0, 1), (1, 2), (2, 1) and (1, 0), each with weight 2, give x = 2 * (0 + 1 + 2 +
// 1) / 8 = 1. Without edges the total weight is 0, and the origin is returned.
TEST(PolyLineCentre, LengthWeightedMidpoints)
{
    auto square = chain({{0, 0}, {0, 2}, {2, 2}, {2, 0}}, true);
    const Location2 centre = square->getPosition();
    EXPECT_DOUBLE_EQ(centre.x, 1.0);
    EXPECT_DOUBLE_EQ(centre.y, 1.0);
    EXPECT_EQ(polyLine().getPosition(), Location2(0, 0));
}

// A pattern other than 0 fills, negative numbers included; with pattern 0 the box flags decide,
// and showing the outline alone is no fill.
TEST(PolyLineFill, AFillPatternALoopPatternOrDiagonalsMakeItFilled)
{
    struct Case {
        int16_t pattern;
        uint8_t boxFlags;
        bool filled;
    };
    const Case cases[] = {
        {0, BoxInterface::kBoxShowOutline, false},
        {0, 0, false},
        {3, BoxInterface::kBoxShowOutline, true},
        {0, BoxInterface::kBoxLoopPattern, true},
        {0, BoxInterface::kBoxDiagonals | BoxInterface::kBoxShowOutline, true},
        {-1, 0, true},
    };
    for (const Case& c : cases) {
        polyLine poly;
        poly.setFillStyleNumber(c.pattern);
        poly.setBoxFlags(c.boxFlags);
        // Converted to int because a uint8_t would be printed as a character.
        EXPECT_EQ(poly.isFilled(), c.filled) << c.pattern << " " << int(c.boxFlags);
    }
    EXPECT_FALSE(polyLine().isFilled()) << "a new polyline has no fill";
}
