// The boolean operations of closed polylines: a table of operations and what
// they give, the classes and settings of the results, arcs kept as arcs,
// and the retries and failure reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BowedArc.h"
#include "cad/DCELException.h"
#include "cad/DoublyConnectedEdgeList.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "host/DebugOutput.h"
#include "model/fillStyle.h"
#include "shell/PrefMgr.h"

namespace polyLineBooleanTest {

// Builds a closed polygon of straight edges in the class asked for. The corners are given once
// each, without repeating the first; recalculate comes last, when all edges and the closed flag
// are in place.
template <class Poly = polyLineS>
std::shared_ptr<Poly> polygon(const std::vector<Location2>& corners)
{
    auto poly = std::make_shared<Poly>();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        // The remainder joins the last corner to the first: with four corners, k = 3 gives (3 + 1)
        // % 4 = 0.
        poly->appendEdge(new Line(pvector(corners[k], corners[(k + 1) % corners.size()])));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// Clockwise with y up (positive signed area).
std::vector<Location2> box(double x0, double y0, double x1, double y1)
{
    // This goes up the left side, along the top and down the right. The direction depends on x0 <
    // x1 and y0 < y1; swapping one pair turns the loop round and makes its area negative.
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

std::shared_ptr<polyLineS> square(double x0, double y0, double x1, double y1)
{
    return polygon(box(x0, y0, x1, y1));
}

// Changes the outline passed in and returns the same pointer, so calls can be nested in a table.
// The hole is copied, so the caller's own stays as it is. Holes made with square() run the same
// way round as their outline.
std::shared_ptr<polyLineS> withHole(std::shared_ptr<polyLineS> outline, const std::shared_ptr<polyLineS>& hole)
{
    outline->addContained(new polyLineS(*hole, true, true), true);
    return outline;
}

// The outline counts too: a square with one hole gives 2.
int loopCount(const polyLineS& poly)
{
    int n = 0;
    for (const polyLineS* loop = &poly; loop != nullptr; loop = loop->getNextLoop()) {
        ++n;
    }
    return n;
}

// Holes of a result run against their outline and have negative area, so a plain sum takes them
// off: a 10 x 10 square with a 3 x 3 hole gives 100 - 9 = 91. Inputs whose holes run the same way
// as the outline would give the wrong sum.
double netArea(const PolyLineSPtrList& results)
{
    double sum = 0.0;
    for (const auto& result : results) {
        for (polyLineS* loop = result.get(); loop != nullptr; loop = loop->getNextLoop()) {
            sum += loop->getSignedArea();
        }
    }
    return sum;
}

// Takes the start of each edge, which in a closed loop gives each vertex once. Sorting makes two
// results comparable whatever edge their loops start at and whatever order the loops come in.
std::vector<Location2> sortedVertices(const PolyLineSPtrList& results)
{
    std::vector<Location2> points;
    for (const auto& result : results) {
        for (const polyLineS* loop = result.get(); loop != nullptr; loop = loop->getNextLoop()) {
            for (const Line* edge : loop->getEdges()) {
                points.push_back(edge->getStart());
            }
        }
    }
    // Values of x within 1e-6 count as equal, so that rounding can't reorder points of one column:
    // (5, 10) and (5 + 1e-12, 5) are still sorted by y. Columns that differ must lie clearly
    // further apart than that.
    std::sort(points.begin(), points.end(), [](const Location2& a, const Location2& b) {
        return std::fabs(a.x - b.x) > 1e-6 ? a.x < b.x : a.y < b.y;
    });
    return points;
}

enum class Op { intersect, unite, subtract, intersectSubtract };

// Intersect and unite work on first alone and ignore second, so their table rows leave it empty.
// Subtract takes just the first entry of first, or null when there is none, and takes away
// everything in second.
bool run(Op op, const PolyLineSPtrList& first, const PolyLineSPtrList& second, PolyLineSPtrList& results)
{
    switch (op) {
    case Op::intersect:
        return intersectPolyLines(first, results);
    case Op::unite:
        return unitePolyLines(first, results);
    case Op::subtract:
        // What is left for the default is intersectSubtract: the common part of first, less
        // second.
        return subtractPolyLines(first.empty() ? nullptr : first[0], second, results);
    default:
        return intersectAndSubtractPolyLines(first, second, results);
    }
}

// The attempt hook outlives a test, and the tests here install lambdas that refer to their local
// variables. Clearing it in TearDown also covers tests that an ASSERT ends early, so no later
// operation calls into variables that are gone.
class PolyLineBoolean : public testing::Test {
protected:
    void TearDown() override { setPolyOpAttemptHook(nullptr); }
};


TEST_F(PolyLineBoolean, OperationTable)
{
    // Area is the net area over all results, and holes is the number of holes in all results
    // together.
    struct Case {
        const char* name;
        Op op;
        PolyLineSPtrList first;
        PolyLineSPtrList second;
        std::size_t results;
        double area;
        int holes;
    };
    // Some areas worked out: the overlapping union is 100 + 100 - 25 = 175. The ring of rectangles
    // is 10 x 10 less a 6 x 6 middle, 64. Cutting the band takes 20 x 2 from 200. With the island,
    // 100 - (36 - 4) = 68 comes as two results, a frame of 64 with a hole and the island of 4. The
    // common part less a corner is 25 - 4 = 21.
    const std::vector<Case> cases = {
        {"squares sharing an edge", Op::intersect, {square(0, 0, 10, 10), square(10, 0, 20, 10)}, {}, 0, 0.0, 0},
        {"squares sharing a corner", Op::intersect, {square(0, 0, 10, 10), square(10, 10, 20, 20)}, {}, 0, 0.0, 0},
        {"squares apart", Op::intersect, {square(0, 0, 10, 10), square(11, 0, 20, 10)}, {}, 0, 0.0, 0},
        {"crossing squares", Op::intersect, {square(0, 0, 10, 10), square(5, 5, 15, 15)}, {}, 1, 25.0, 0},
        {"one input", Op::intersect, {square(0, 0, 10, 10)}, {}, 1, 100.0, 0},
        {"holed square and a larger one", Op::intersect,
         {withHole(square(0, 0, 10, 10), square(3, 3, 6, 6)), square(-5, -5, 20, 20)}, {}, 1, 91.0, 1},
        {"disjoint union", Op::unite, {square(0, 0, 10, 10), square(20, 0, 30, 10)}, {}, 2, 200.0, 0},
        {"overlapping union", Op::unite, {square(0, 0, 10, 10), square(5, 5, 15, 15)}, {}, 1, 175.0, 0},
        {"union over a shared edge", Op::unite, {square(0, 0, 10, 10), square(10, 0, 20, 10)}, {}, 1, 200.0, 0},
        {"ring of rectangles", Op::unite,
         {square(0, 0, 10, 2), square(8, 0, 10, 10), square(0, 8, 10, 10), square(0, 0, 2, 10)}, {}, 1, 64.0, 1},
        {"square minus an inner one", Op::subtract, {square(0, 0, 10, 10)}, {square(3, 3, 6, 6)}, 1, 91.0, 1},
        {"square minus a covering one", Op::subtract, {square(2, 2, 8, 8)}, {square(0, 0, 10, 10)}, 0, 0.0, 0},
        {"square minus nothing", Op::subtract, {square(0, 0, 10, 10)}, {}, 1, 100.0, 0},
        {"corner cut", Op::subtract, {square(0, 0, 10, 10)}, {square(5, 5, 15, 15)}, 1, 75.0, 0},
        {"band cuts in two", Op::subtract, {square(0, 0, 20, 10)}, {square(-1, 4, 21, 6)}, 2, 160.0, 0},
        {"a hole's island", Op::subtract, {square(0, 0, 10, 10)}, {withHole(square(2, 2, 8, 8), square(4, 4, 6, 6))},
         2, 68.0, 1},
        {"common part covered", Op::intersectSubtract, {square(0, 0, 10, 10), square(5, 5, 15, 15)},
         {square(4, 4, 11, 11)}, 0, 0.0, 0},
        {"common part less a corner", Op::intersectSubtract, {square(0, 0, 10, 10), square(5, 5, 15, 15)},
         {square(8, 8, 20, 20)}, 1, 21.0, 0},
    };
    for (const Case& c : cases) {
        PolyLineSPtrList results;
        // An empty result is still a success: squares that share just an edge or a corner must
        // return true with nothing in the list.
        ASSERT_TRUE(run(c.op, c.first, c.second, results)) << c.name;
        ASSERT_EQ(results.size(), c.results) << c.name;
        EXPECT_NEAR(netArea(results), c.area, 1e-9) << c.name;
        int holes = 0;
        for (const auto& result : results) {
            // Outlines must be positive and holes negative; the net area checked above relies on
            // it.
            EXPECT_GT(result->getSignedArea(), 0.0) << c.name;
            // The first loop is the outline, so the walk over the holes starts at the second.
            for (polyLineS* hole = result->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
                ++holes;
                EXPECT_LT(hole->getSignedArea(), 0.0) << c.name;
                EXPECT_TRUE(hole->getFill() == fillStyle()) << c.name;
                EXPECT_TRUE(hole->isHole()) << c.name;
            }
        }
        EXPECT_EQ(holes, c.holes) << c.name;
    }
}

// A cut gives from one overlay what the intersection and the difference give
// on their own: the same pieces, corners and areas on each side.
TEST_F(PolyLineBoolean, ACutGivesBothSidesAsIntersectionAndDifference)
{
    struct Case {
        const char* name;
        std::shared_ptr<polyLineS> piece;
        std::shared_ptr<polyLineS> cover;
        // The number of separate outlines expected in the cover and outside it; holes are not
        // counted here.
        std::size_t inside;
        std::size_t outside;
    };
    // Two rows need a closer look. With the island, the cover is a frame from 2 to 8 with a 2 x 2
    // opening, so the outside has two pieces, the border and the island. In the last row the
    // cover's side at x = 5 runs through the hole from 4 to 6, so each side gets a notch of 1 x 2
    // instead of a hole, and an area of 48.
    const std::vector<Case> cases = {
        {"crossing squares", square(0, 0, 10, 10), square(5, 5, 15, 15), 1, 1},
        {"band cuts in two", square(0, 0, 20, 10), square(-1, 4, 21, 6), 1, 2},
        {"inner square", square(0, 0, 10, 10), square(3, 3, 6, 6), 1, 1},
        {"covering square", square(2, 2, 8, 8), square(0, 0, 10, 10), 1, 0},
        {"sharing an edge", square(0, 0, 10, 10), square(10, 0, 20, 10), 0, 1},
        {"apart", square(0, 0, 10, 10), square(11, 0, 20, 10), 0, 1},
        {"a hole's island", square(0, 0, 10, 10), withHole(square(2, 2, 8, 8), square(4, 4, 6, 6)), 1, 2},
        {"holed piece under a half", withHole(square(0, 0, 10, 10), square(4, 4, 6, 6)), square(5, -1, 11, 11), 1, 1},
    };
    for (const Case& c : cases) {
        PolyLineSPtrList inside;
        PolyLineSPtrList outside;
        ASSERT_TRUE(cutPolyLine(c.piece, c.cover, inside, outside)) << c.name;
        // The same inputs go through the two separate operations, whose results serve as the
        // measure for the cut.
        PolyLineSPtrList common;
        PolyLineSPtrList rest;
        ASSERT_TRUE(intersectPolyLines({c.piece, c.cover}, common)) << c.name;
        ASSERT_TRUE(subtractPolyLines(c.piece, {c.cover}, rest)) << c.name;
        EXPECT_EQ(inside.size(), c.inside) << c.name;
        EXPECT_EQ(outside.size(), c.outside) << c.name;
        // Pairs the inside with the intersection and the outside with the difference; pointers
        // save copying the lists.
        for (const auto& [cut, alone] : {std::pair{&inside, &common}, std::pair{&outside, &rest}}) {
            ASSERT_EQ(cut->size(), alone->size()) << c.name;
            EXPECT_NEAR(netArea(*cut), netArea(*alone), 1e-9) << c.name;
            const auto a = sortedVertices(*cut);
            const auto b = sortedVertices(*alone);
            ASSERT_EQ(a.size(), b.size()) << c.name;
            for (std::size_t k = 0; k < a.size(); ++k) {
                EXPECT_NEAR(a[k].x, b[k].x, 1e-12) << c.name;
                EXPECT_NEAR(a[k].y, b[k].y, 1e-12) << c.name;
            }
            // Compared position by position, so a holed piece must also stand at the same place in
            // both lists.
            for (std::size_t k = 0; k < cut->size(); ++k) {
                EXPECT_EQ(loopCount(*(*cut)[k]), loopCount(*(*alone)[k])) << c.name;
            }
        }
    }
    // Four failed attempts leave neither side.
    int runs = 0;
    // Throws at every attempt, so each retry is used up and the count shows how many there were.
    setPolyOpAttemptHook([&runs](int32_t, const PolyLineSPtrList&) {
        ++runs;
        throw DCELException("made to fail");
    });
    // The failure may be reported as debug text; an empty sink keeps it out of the test's output
    // until the earlier sink is put back after the call.
    const auto previous = host::setDebugOutputSink([](const std::string&) {});
    // Both lists start with a square in them, so finding them empty shows that the failed call
    // cleared them.
    PolyLineSPtrList inside{square(0, 0, 1, 1)};
    PolyLineSPtrList outside{square(0, 0, 1, 1)};
    EXPECT_FALSE(cutPolyLine(square(0, 0, 10, 10), square(5, 5, 15, 15), inside, outside));
    host::setDebugOutputSink(previous);
    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(inside.empty());
    EXPECT_TRUE(outside.empty());
}

TEST_F(PolyLineBoolean, TheLensOfCrossingSquaresHasTheOverlapsCorners)
{
    PolyLineSPtrList results;
    ASSERT_TRUE(intersectPolyLines({square(0, 0, 10, 10), square(5, 5, 15, 15)}, results));
    ASSERT_EQ(results.size(), 1u);
    const std::vector<Location2> corners = sortedVertices(results);
    // Listed in the order sortedVertices gives, by x and then by y, since the two are compared
    // index by index.
    const std::vector<Location2> expected{{5, 5}, {5, 10}, {10, 5}, {10, 10}};
    ASSERT_EQ(corners.size(), expected.size());
    for (std::size_t k = 0; k < corners.size(); ++k) {
        EXPECT_NEAR(corners[k].x, expected[k].x, 1e-12);
        EXPECT_NEAR(corners[k].y, expected[k].y, 1e-12);
    }
}

TEST_F(PolyLineBoolean, DisjointUnionGivesCopiesInInputOrder)
{
    const auto a = square(0, 0, 10, 10);
    // The second square is smaller, so the areas 100 and 25 tell which result came from which
    // input.
    const auto b = square(20, 0, 25, 5);
    PolyLineSPtrList results;
    ASSERT_TRUE(unitePolyLines({a, b}, results));
    ASSERT_EQ(results.size(), 2u);
    // The result is a new object even where nothing was cut, so changing it can't alter the input.
    EXPECT_NE(results[0], a);
    EXPECT_NEAR(results[0]->getSignedArea(), 100.0, 1e-12);
    EXPECT_NEAR(results[1]->getSignedArea(), 25.0, 1e-12);
}

TEST_F(PolyLineBoolean, ResultsKeepTheInputsClassSettingsAndEdges)
{
    auto a = polygon<polyLineS2>(box(0, 0, 10, 10));
    a->setElevation(42.0);
    a->setPolyType(3);
    // Marks the sides of a alone, so that edges of the result can be traced back to it.
    for (Line* edge : a->getEdges()) {
        edge->setLineFlags(Line::kLineFlag2);
    }
    auto b = polygon<polyLineS2>(box(5, 5, 15, 15));
    b->setElevation(7.0);
    PolyLineSPtrList results;
    ASSERT_TRUE(unitePolyLines({a, b}, results));
    ASSERT_EQ(results.size(), 1u);
    // The lists hold base class pointers; the cast shows that the result was made in the inputs'
    // derived class, without which the elevation would be lost.
    auto* united = dynamic_cast<polyLineS2*>(results[0].get());
    ASSERT_NE(united, nullptr);
    // Edges of both: the first input's settings.
    EXPECT_EQ(united->getElevation(), 42.0);
    int flagged = 0;
    for (const Line* edge : united->getEdges()) {
        flagged += edge->getLineFlags() == Line::kLineFlag2 ? 1 : 0;
    }
    // The left and bottom sides of a stay whole, the top is cut to x from 0 to 5 and the right
    // side to y from 0 to 5. That makes four pieces, each with the flag of its side.
    EXPECT_EQ(flagged, 4); // the pieces of a's sides

    // A result made of one input's edges alone takes that input's settings.
    auto cover = polygon<polyLineS2>(box(-20, -20, 40, 40));
    cover->setElevation(1.0);
    // The list still holds the union; the size of 1 checked next shows that the operation replaces
    // its content and doesn't add to it.
    ASSERT_TRUE(intersectPolyLines({cover, b}, results));
    ASSERT_EQ(results.size(), 1u);
    auto* inner = dynamic_cast<polyLineS2*>(results[0].get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getElevation(), 7.0);
    // Mixed edges: the first input's.
    ASSERT_TRUE(subtractPolyLines(b, {square(0, 0, 10, 16)}, results));
    ASSERT_EQ(results.size(), 1u);
    auto* rest = dynamic_cast<polyLineS2*>(results[0].get());
    ASSERT_NE(rest, nullptr);
    // What is left of b is x from 10 to 15 and y from 5 to 15, an area of 5 x 10 = 50. Its left
    // side comes from the plain square taken away, which has no elevation to give.
    EXPECT_EQ(rest->getElevation(), 7.0);
    EXPECT_NEAR(rest->getSignedArea(), 50.0, 1e-9);
}

// Every result edge is taken in as its loop's own appendEdge takes an edge:
// owned by the loop, in slot order, on the layer the loop gives its edges.
TEST_F(PolyLineBoolean, ResultEdgesBelongToTheirLoopsAsAppendedEdgesDo)
{
    auto a = polygon<polyLineS2>(box(0, 0, 10, 10));
    // The two inputs lie on different layers, so an edge that kept the layer of the input it came
    // from can be told from one that took its loop's.
    a->setLayerId(LayerID(7));
    auto b = square(5, 5, 15, 15);
    b->setLayerId(LayerID(3));
    auto ring = withHole(square(-20, -20, 40, 40), square(2, 2, 8, 8));
    PolyLineSPtrList results;
    for (Op op : {Op::intersect, Op::unite, Op::subtract}) {
        // Subtract gets a alone. The other two build their list in the call below from a and the
        // entry of second, so each operation meets b once and the holed square once.
        const PolyLineSPtrList first = op == Op::subtract ? PolyLineSPtrList{a} : PolyLineSPtrList{a, b};
        for (const PolyLineSPtrList& second : {PolyLineSPtrList{b}, PolyLineSPtrList{ring}}) {
            ASSERT_TRUE(run(op, op == Op::subtract ? first : PolyLineSPtrList{first[0], second[0]}, second, results));
            ASSERT_FALSE(results.empty());
            for (const auto& result : results) {
                for (polyLineS* loop = result.get(); loop != nullptr; loop = loop->getNextLoop()) {
                    // The expected layer is found by experiment: an empty clone of the loop is
                    // given a fresh edge, and the layer that edge ends up with is the measure.
                    // This holds whichever input the loop took its settings from, so no layer
                    // number is written down here.
                    std::unique_ptr<polyLine> probe(loop->cloneEmpty());
                    ASSERT_NE(probe, nullptr);
                    auto* appended = new Line(pvector(Location2(0, 0), Location2(1, 0)));
                    probe->appendEdge(appended);
                    LayerID expected;
                    appended->getLayerId(expected);
                    const std::vector<Line*> edges = loop->getEdges();
                    // The count and the list must agree before the positions below mean anything.
                    ASSERT_EQ(int32_t(edges.size()), loop->numEdges());
                    for (std::size_t k = 0; k < edges.size(); ++k) {
                        // The owner is the loop the edge is in; for an edge of a hole that is the
                        // hole and not the outline.
                        EXPECT_EQ(edges[k]->getOwnerPolyLine(), loop) << int(op) << " edge " << k;
                        EXPECT_EQ(edges[k]->getListIndex(), int32_t(k)) << int(op) << " edge " << k;
                        LayerID layer;
                        edges[k]->getLayerId(layer);
                        EXPECT_EQ(layer.value(), expected.value()) << int(op) << " edge " << k;
                    }
                }
            }
        }
    }
}

TEST_F(PolyLineBoolean, ArcsStayArcs)
{
    // A disc of radius 5 about the origin cut by the half plane x >= 0.
    auto disc = std::make_shared<polyLineS>();
    // A single edge makes the full circle, run clockwise from angle 2 pi to 0, so it starts and
    // ends at (5, 0).
    disc->appendEdge(new cirArc({0, 0}, 5.0, 2.0 * M_PI, 0.0, true));
    disc->setClosed(true);
    disc->recalculate();
    PolyLineSPtrList results;
    ASSERT_TRUE(intersectPolyLines({disc, square(0, -10, 10, 10)}, results));
    ASSERT_EQ(results.size(), 1u);
    // Half of the disc's area, 25 pi / 2. A polygon in place of the arc would miss this by far
    // more than 1e-9.
    EXPECT_NEAR(netArea(results), M_PI * 25.0 / 2.0, 1e-9);
    int arcs = 0;
    for (const Line* edge : results[0]->getEdges()) {
        arcs += edge->isArc() ? 1 : 0;
    }
    // The circle's own start point (5, 0) lies in the middle of the half that is kept. Still one
    // arc is expected, from (0, 5) to (0, -5), which with the straight side makes two edges.
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(results[0]->getEdges().size(), 2u);

    // A circular hole wholly inside a square comes back whole.
    auto holed = square(-10, -10, 10, 10);
    auto hole = std::make_shared<polyLineS>();
    // This circle runs the other way from the disc above, from 0 to 2 pi, as the negative area
    // expected of the hole below shows.
    hole->appendEdge(new cirArc({0, 0}, 5.0, 0.0, 2.0 * M_PI, false));
    hole->setClosed(true);
    holed->addContained(new polyLineS(*hole, true, true), true);
    ASSERT_TRUE(intersectPolyLines({holed, square(-20, -20, 20, 20)}, results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(netArea(results), 400.0 - M_PI * 25.0, 1e-9);
    ASSERT_EQ(loopCount(*results[0]), 2);
    EXPECT_NEAR(results[0]->getNextLoop()->getSignedArea(), -M_PI * 25.0, 1e-9);
}

// The covering square lies wholly outside the outline, so the shape itself doesn't change and the
// result shows just how the hole was understood.
TEST_F(PolyLineBoolean, AClockwiseHoleOfAClockwiseOutlineStaysAHole)
{
    // Both loops clockwise: the hole is taken as a hole all the same.
    auto outline = square(0, 0, 10, 10);
    outline->addContained(new polyLineS(*square(2, 2, 8, 8), true, true), true);
    PolyLineSPtrList results;
    ASSERT_TRUE(intersectPolyLines({outline, square(-1, -1, 11, 11)}, results));
    ASSERT_EQ(results.size(), 1u);
    // The outline gives 100 and the hole 36. The sum is 64 only if the hole comes back running the
    // other way; a loop still clockwise would make it 136.
    EXPECT_NEAR(netArea(results), 64.0, 1e-9);
    EXPECT_EQ(loopCount(*results[0]), 2);
}

TEST_F(PolyLineBoolean, ObjectOperationsAndTheirChecks)
{
    const auto a = square(0, 0, 10, 10);
    const auto b = square(5, 5, 15, 15);
    PolyLineSPtrList results;
    try {
        // Operation 3 subtracts from exactly one polyline, so two in the first list must be
        // refused. The line after the call is reached only if nothing was thrown, and another type
        // of exception would not be caught here.
        doPolyLineOp({a.get(), b.get()}, {b.get()}, 3, results);
        ADD_FAILURE() << "no exception";
    } catch (const DCELException& e) {
        EXPECT_STREQ(e.what(), "doPolyLineOp() - expected exactly one polyline to subtract from.");
    }
    try {
        // 5 is not an operation this function carries out; it must be refused with its own
        // message, even though the list itself holds one valid polyline.
        doPolyLineOp({a.get()}, {}, 5, results);
        ADD_FAILURE() << "no exception";
    } catch (const DCELException& e) {
        EXPECT_STREQ(e.what(), "doPolyLineOp() - can't use this function to perform the requested operation.");
    }
    std::vector<polyLineS> values;
    // This variant gives the results as values instead of shared pointers.
    ASSERT_TRUE(intersectObjectsToValues({a.get(), b.get()}, values));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0].getSignedArea(), 25.0, 1e-9);
    EXPECT_TRUE(objectsOverlap(a.get(), b.get()));
    // A shared edge has no area and is no overlap. The temporary square lives until the end of the
    // whole expression, so the raw pointer stays valid during the call.
    EXPECT_FALSE(objectsOverlap(a.get(), square(10, 0, 20, 10).get()));
    ASSERT_TRUE(subtractTwoObjects(a.get(), b.get(), results));
    EXPECT_NEAR(netArea(results), 75.0, 1e-9);
    results.clear();
    ASSERT_TRUE(uniteTwoObjects(a.get(), square(30, 0, 31, 1).get(), results));
    EXPECT_EQ(results.size(), 2u);
    // The bounds need a clear gap: 0.001 is enough to be disjoint, 0.00005 counts as touching. A
    // single object has nothing to be apart from and gives false.
    EXPECT_TRUE(boundsAreDisjoint({a.get(), square(10.001, 0, 20, 10).get()}));
    EXPECT_FALSE(boundsAreDisjoint({a.get(), square(10.00005, 0, 20, 10).get()}));
    EXPECT_FALSE(boundsAreDisjoint({a.get()}));

    // Boxes apart: no edge list is built (its counters stay as they are).
    DCEL::resetIdCounters();
    { DCEL scratch({square(0, 0, 1, 1)}); }
    // Read after a scratch list has been built, so the counters are in use. Building another list
    // for the two squares, which lie 1 apart, would move them and show in the comparison with
    // after.
    int32_t before[4];
    DCEL::peekIdCounters(before);
    results.clear();
    ASSERT_TRUE(intersectTwoObjects(a.get(), square(11, 0, 20, 10).get(), results));
    EXPECT_TRUE(results.empty());
    int32_t after[4];
    DCEL::peekIdCounters(after);
    EXPECT_TRUE(std::equal(before, before + 4, after));
}

TEST_F(PolyLineBoolean, AFailedAttemptRunsAgainRotated)
{
    const PolyLineSPtrList inputs{square(0, 0, 10, 10), withHole(square(4, 4, 16, 12), square(6, 6, 8, 8))};
    PolyLineSPtrList plain;
    // Run before the hook is installed, so this is the undisturbed result the rotated one is
    // measured against.
    ASSERT_TRUE(subtractPolyLines(inputs[0], {inputs[1]}, plain));
    std::vector<int32_t> attempts;
    std::vector<Location2> seen;
    // The hook is called at the end of an attempt, with its number and the results written so far.
    // Throwing makes the attempt fail; returning lets it stand. It sees the vertices before they
    // are turned back, which is why they are copied here.
    setPolyOpAttemptHook([&attempts, &seen](int32_t attempt, const PolyLineSPtrList& written) {
        attempts.push_back(attempt);
        if (attempt == 0) {
            throw DCELException("made to fail");
        }
        seen = sortedVertices(written);
    });
    PolyLineSPtrList rotated;
    ASSERT_TRUE(subtractPolyLines(inputs[0], {inputs[1]}, rotated));
    // One failure and one success: no third attempt follows once an attempt has gone through.
    EXPECT_EQ(attempts, (std::vector<int32_t>{0, 1}));
    // The second attempt worked on the input turned by 19 degrees: its
    // corner (0, 0) stays, (10, 0) lies turned.
    const double c = std::cos(19.0 * M_PI / 180.0);
    const double s = std::sin(19.0 * M_PI / 180.0);
    // The corner (10, 0) of the first square is untouched by the subtraction, so it must appear in
    // the result. Turned by 19 degrees it lies at about (9.455, 3.256).
    const bool turnedCorner = std::any_of(seen.begin(), seen.end(), [c, s](const Location2& p) {
        return std::fabs(p.x - 10.0 * c) < 1e-9 && std::fabs(p.y - 10.0 * s) < 1e-9;
    });
    EXPECT_TRUE(turnedCorner);
    ASSERT_EQ(rotated.size(), plain.size());
    EXPECT_NEAR(netArea(rotated), netArea(plain), 1e-9);
    const auto a = sortedVertices(plain);
    const auto b = sortedVertices(rotated);
    ASSERT_EQ(a.size(), b.size());
    // The final result is turned back and must match the plain one. The tolerance is 1e-9, as
    // turning there and back adds rounding.
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a[k].x, b[k].x, 1e-9);
        EXPECT_NEAR(a[k].y, b[k].y, 1e-9);
    }
}

TEST_F(PolyLineBoolean, FourFailuresAreReportedAndLeaveNothing)
{
    std::vector<std::string> sent;
    // Collects the messages instead of printing them; the sink refers to sent, so it must be
    // replaced before this test returns.
    const auto previous = host::setDebugOutputSink([&sent](const std::string& text) { sent.push_back(text); });
    int runs = 0;
    setPolyOpAttemptHook([&runs](int32_t, const PolyLineSPtrList&) {
        ++runs;
        throw DCELException("the last check");
    });
    const PolyLineSPtrList inputs{square(0, 0, 10, 10), square(5, 5, 15, 15)};
    // The preference decides only whether the failure is shown. The return value, the empty list
    // and the number of attempts must be the same both ways.
    for (const bool shown : {true, false}) {
        testing_support::FlagPreferenceGuard internal(kPrefDisplayInternalErrors, shown);
        sent.clear();
        runs = 0;
        // Starts with a square in the list, so that an untouched list can't pass for a cleared
        // one.
        PolyLineSPtrList results{square(0, 0, 1, 1)};
        // The failing attempts had written their results before they threw;
        // none of them is left.
        EXPECT_FALSE(intersectPolyLines(inputs, results));
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(runs, 4);
        if (shown) {
            // The four failures give one message, not one each. It carries the text of the
            // exception and is compared whole, spaces and line breaks included.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], "PolyLine Operation Exception\n\nAn error has occurred while performing polyline "
                               "operations.The operation won't be completed, but you may be able to continue.\n\n"
                               "Description: the last check\n");
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
    host::setDebugOutputSink(previous);
}

TEST_F(PolyLineBoolean, ManyArcsCrossingAtSmallAnglesUnite)
{
    // Two rings of 2000 arcs bowed outwards between points of a circle, the
    // second turned half a step: vertices closer than the point tolerance
    // are unified, so arcs are split off their circles, and arc pieces meet
    // at crossings.
    const auto ring = [](double turn) {
        auto poly = std::make_shared<polyLineS>();
        const int n = 2000;
        for (int i = 0; i < n; ++i) {
            // The angle falls as i grows, which makes the ring clockwise like the other outlines.
            // The end of arc i uses the same formula as the start of arc i + 1, so neighbours
            // share their point, and the last arc comes back to the first point up to rounding.
            const double a0 = -2.0 * M_PI * i / n + 0.123 + turn;
            const double a1 = -2.0 * M_PI * (i + 1) / n + 0.123 + turn;
            const Location2 a(100.0 * std::cos(a0), 100.0 * std::sin(a0));
            const Location2 b(100.0 * std::cos(a1), 100.0 * std::sin(a1));
            poly->appendEdge(cadTest::bowedArc(a, b));
        }
        poly->setClosed(true);
        poly->recalculate();
        return poly;
    };
    const auto a = ring(0.0);
    // One step is 2 pi / 2000, so this is half of it. On a circle of radius 100 the points of a
    // ring are about 0.314 apart, and those of the second ring fall about 0.157 from their
    // neighbours in the first.
    const auto b = ring(M_PI / 2000.0);
    PolyLineSPtrList results;
    ASSERT_TRUE(unitePolyLines({a, b}, results));
    ASSERT_EQ(results.size(), 1u);
    // A single loop: slivers between the rings would show up as holes or as further results.
    EXPECT_EQ(loopCount(*results[0]), 1);
    // No exact area is known here, so it is bounded: the union must be larger than one ring and
    // smaller than both together, and the intersection further down smaller than one.
    EXPECT_GT(results[0]->getSignedArea(), a->getSignedArea());
    EXPECT_LT(results[0]->getSignedArea(), a->getSignedArea() + b->getSignedArea());
    ASSERT_TRUE(intersectPolyLines({a, b}, results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_LT(results[0]->getSignedArea(), a->getSignedArea());
}

// The clean-up by -1 and +2: strips and notches under 2 wide go, the rest
// keeps its outline.
TEST(PolyLineCleanUp, StripsAndNotchesUnderTwoGoAndTheRestKeepsItsOutline)
{
    const auto tab = [](double width) {
        // A 100 x 50 body with a tab 20 long on its top side.
        return polygon({{0, 0}, {0, 50}, {40, 50}, {40, 70}, {40 + width, 70}, {40 + width, 50}, {100, 50}, {100, 0}});
    };
    // Going in by 1 takes 2 from a width: the 1.5 tab and the 1 wide neck vanish, while the 3 wide
    // tab keeps 1 to grow back from. Openings widen by 2 first and then lose 4 when the outline
    // grows by 2: the notch goes 1, 3, closed, and the hole 1.5, 3.5, closed.
    struct Case {
        const char* name;
        std::shared_ptr<polyLineS> input;
        size_t outlines;
        double area;
        int loops;
    } cases[] = {
        {"plain box", square(0, 0, 100, 50), 1, 100.0 * 50.0, 1},
        {"narrow tab", tab(1.5), 1, 100.0 * 50.0, 1},
        {"wide tab", tab(3.0), 1, 100.0 * 50.0 + 3.0 * 20.0, 1},
        {"box with hole", withHole(square(0, 0, 100, 100), square(30, 30, 70, 70)), 1, 100.0 * 100.0 - 40.0 * 40.0,
         2},
        // Two boxes joined by a 1 wide neck come apart.
        {"neck", polygon({{0, 0}, {0, 40}, {40, 40}, {40, 20.5}, {60, 20.5}, {60, 40}, {100, 40}, {100, 0},
                          {60, 0}, {60, 19.5}, {40, 19.5}, {40, 0}}),
         2, 2.0 * 40.0 * 40.0, 1},
        // A notch 1 wide and 20 deep in the top side closes.
        {"notch", polygon({{0, 0}, {0, 50}, {40, 50}, {40, 30}, {41, 30}, {41, 50}, {100, 50}, {100, 0}}), 1,
         100.0 * 50.0, 1},
        // A hole 1.5 wide closes.
        {"narrow hole", withHole(square(0, 0, 100, 100), square(30, 30, 31.5, 70)), 1, 100.0 * 100.0, 1},
    };
    for (const Case& c : cases) {
        PolyLineSPtrList results;
        ASSERT_TRUE(c.input->cleanUp(-1.0, 2.0, results)) << c.name;
        ASSERT_EQ(results.size(), c.outlines) << c.name;
        EXPECT_NEAR(netArea(results), c.area, 1e-6) << c.name;
        // Looks at the first result only, which is there because every row expects at least one
        // outline.
        EXPECT_EQ(loopCount(*results[0]), c.loops) << c.name;
    }
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    PolyLineSPtrList results;
    ASSERT_TRUE(tab(1.5)->cleanUp(-1.0, 2.0, results));
    ASSERT_EQ(results.size(), 1u);
    results[0]->getBox2D(left, top, right, bottom);
    // The smaller and larger value are picked here, so the check doesn't depend on which way up or
    // round the box is reported. A top of 50 instead of 70 shows that the tab is gone and the body
    // has kept its size.
    EXPECT_NEAR(std::min(left, right), 0.0, 1e-9);
    EXPECT_NEAR(std::max(left, right), 100.0, 1e-9);
    EXPECT_NEAR(std::min(top, bottom), 0.0, 1e-9);
    EXPECT_NEAR(std::max(top, bottom), 50.0, 1e-9);
}

// A rectangle comes back as it was, whichever way it runs and however it is
// turned: the same area, positive, the same corners, each side keeping the
// records of the side it came from; one too narrow for the first offset
// leaves nothing.
TEST(PolyLineCleanUp, ARectangleComesBackWithItsCornersAndItsSidesRecords)
{
    const auto turned = [](double w, double h, double angle, bool reversed, bool pointOnSide) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // Turns a point of the upright rectangle by the angle and then shifts it by (10, 20), so
        // the corner (0, 0) always lands on (10, 20).
        const auto at = [&](double x, double y) { return Location2(10.0 + x * c - y * s, 20.0 + x * s + y * c); };
        std::vector<Location2> corners = {at(0, 0), at(0, h), at(w, h), at(w, 0)};
        if (pointOnSide) {
            // Goes in between the corners (0, h) and (w, h), on the straight line joining them.
            // That side then consists of two edges with different tags.
            corners.insert(corners.begin() + 2, at(0.3 * w, h));
        }
        if (reversed) {
            std::reverse(corners.begin(), corners.end());
        }
        auto poly = polygon(corners);
        // Tagged after the corners have been reversed, so the tags follow the polygon's own edges,
        // 100 for the first, 101 for the next.
        for (int32_t i = 0; i < poly->numEdges(); ++i) {
            poly->getLine(i).setTag(100 + i);
        }
        return poly;
    };
    // The last two rows lie either side of the limit: going in by 1 from both sides leaves 0.5 of
    // a width of 2.5, and nothing of 2.0.
    struct Case {
        const char* name;
        std::shared_ptr<polyLineS> input;
        size_t outlines;
    } cases[] = {
        {"square", turned(20, 20, 0.0, false, false), 1},
        {"turned", turned(40, 10, 0.5236, false, false), 1},
        {"other way round", turned(40, 10, 1.1, true, false), 1},
        {"point on a side", turned(30, 12, 0.0, false, true), 1},
        {"just wide enough", turned(50, 2.5, 0.2, false, false), 1},
        {"two wide", turned(50, 2.0, 0.0, false, false), 0},
    };
    for (const Case& c : cases) {
        PolyLineSPtrList results;
        ASSERT_TRUE(c.input->cleanUp(-1.0, 2.0, results)) << c.name;
        ASSERT_EQ(results.size(), c.outlines) << c.name;
        // With nothing left there is no first result to look at.
        if (c.outlines == 0) {
            continue;
        }
        polyLineS& result = *results[0];
        EXPECT_EQ(loopCount(result), 1) << c.name;
        // The reversed input has a negative area, while the result is always an outline with a
        // positive one, hence the absolute value.
        EXPECT_NEAR(result.getSignedArea(), std::fabs(c.input->getSignedArea()), 1e-6) << c.name;
        for (const Line* edge : result.getEdges()) {
            // The side of the input the edge lies along gives its tag.
            bool found = false;
            for (const Line* side : c.input->getEdges()) {
                // The copy has just the geometry of the side. Both ends of the edge must lie on
                // its line and the tags must agree. Where a side was split in two, both halves lie
                // on one line, so an edge that covers them may carry either tag.
                const Line along(side->getPvector());
                if (std::fabs(along.sideOf(edge->getStart())) < 1e-6 &&
                    std::fabs(along.sideOf(edge->getEndPoint(ENDV))) < 1e-6 && edge->getTag() == side->getTag()) {
                    found = true;
                }
            }
            EXPECT_TRUE(found) << c.name << " edge tag " << edge->getTag();
        }
        std::vector<Location2> corners;
        for (const Line* edge : c.input->getEdges()) {
            corners.push_back(edge->getStart());
        }
        for (const Line* edge : result.getEdges()) {
            const Location2 p = edge->getStart();
            // Checked one way only: each corner of the result must be one of the input's, but the
            // extra point on a straight side may disappear.
            EXPECT_TRUE(std::any_of(corners.begin(), corners.end(),
                                    [&p](const Location2& q) { return p.distanceTo(q) < 1e-6; }))
                << c.name << " " << p.x << "," << p.y;
        }
    }
}

// The half disc of radius r round the origin above the x axis, with its
// positive (clockwise) signed area.
std::shared_ptr<polyLineS> halfDisc(double r)
{
    auto disc = std::make_shared<polyLineS>();
    // Runs over the top from (-r, 0) to (r, 0); the straight edge then leads back along the
    // diameter and closes the loop.
    disc->appendEdge(new cirArc({0, 0}, r, M_PI, 0.0, true));
    disc->appendEdge(new Line(pvector(Location2(r, 0), Location2(-r, 0))));
    disc->setClosed(true);
    disc->recalculate();
    // The clean-up test needs a positive outline. The second recalculate brings the stored values
    // in line with the reversed edges.
    if (disc->getSignedArea() < 0.0) {
        disc->reverse();
        disc->recalculate();
    }
    return disc;
}

// The circle of radius r round the origin as two half turns, clockwise
// when the outline is, else counterclockwise.
std::shared_ptr<polyLineS> circle(double r, bool outline)
{
    auto loop = std::make_shared<polyLineS>();
    // For an outline the first half runs over the top from (-r, 0) to (r, 0) and the second back
    // underneath; for a hole it starts at (r, 0) and goes the other way. The end of one half is
    // the start of the other.
    loop->appendEdge(new cirArc({0, 0}, r, outline ? M_PI : 0.0, outline ? 0.0 : M_PI, outline));
    loop->appendEdge(new cirArc({0, 0}, r, outline ? 2.0 * M_PI : M_PI, outline ? M_PI : 2.0 * M_PI, outline));
    loop->setClosed(true);
    loop->recalculate();
    return loop;
}

// The disc of radius r round the origin, with a round hole of radius h
// when h is above 0.
std::shared_ptr<polyLineS> disc(double r, double h = 0.0)
{
    auto outline = circle(r, true);
    if (h > 0.0) {
        // The hole is added to the outline in place, so the returned pointer isn't needed.
        withHole(outline, circle(h, false));
    }
    return outline;
}

// Round edges keep their circles through the clean-up: a ring wider than 2
// comes back as it was, with its area (to the polygon engine's grid), and
// a narrower one goes; a half
// disc keeps its arc on its circle (its corners, where the arc meets the
// diameter, are redrawn within a fiftieth of its area), and one under 2
// across leaves nothing. Each circle of the input is found among the
// result's round edges, and every round edge lies on one of them.
TEST(PolyLineCleanUp, RoundEdgesStayOnTheirCircles)
{
    struct Case {
        const char* name;
        std::shared_ptr<polyLineS> input;
        size_t outlines;
        int loops;
        double area;
        // An absolute difference in area, passed straight to EXPECT_NEAR, and not a fraction of
        // the area. The half disc gets the widest one, 0.02 on an area of about 3927.
        double within;
        // The radii the result's round edges must have; empty where nothing is to be left, and
        // then both searches at the end have nothing to check.
        std::vector<double> radii;
    } cases[] = {
        {"ring 20 wide", disc(50.0, 30.0), 1, 2, M_PI * (50.0 * 50.0 - 30.0 * 30.0), 1e-3, {50.0, 30.0}},
        {"ring 3 wide", disc(50.0, 47.0), 1, 2, M_PI * (50.0 * 50.0 - 47.0 * 47.0), 1e-3, {50.0, 47.0}},
        {"disc", disc(50.0), 1, 1, M_PI * 50.0 * 50.0, 1e-3, {50.0}},
        {"ring 1.5 wide", disc(50.0, 48.5), 0, 0, 0.0, 1e-6, {}},
        {"half disc", halfDisc(50.0), 1, 1, M_PI * 50.0 * 50.0 / 2.0, 0.02, {50.0}},
        {"small half disc", halfDisc(0.9), 0, 0, 0.0, 1e-6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolyLineSPtrList results;
        // Makes sure the helpers built an outline of positive area before the clean-up itself is
        // judged.
        ASSERT_GT(c.input->getSignedArea(), 0.0);
        ASSERT_TRUE(c.input->cleanUp(-1.0, 2.0, results));
        ASSERT_EQ(results.size(), c.outlines);
        EXPECT_NEAR(netArea(results), c.area, c.within);
        std::vector<double> found;
        for (const auto& result : results) {
            EXPECT_EQ(loopCount(*result), c.loops);
            for (const polyLineS* loop = result.get(); loop != nullptr; loop = loop->getNextLoop()) {
                for (const Line* edge : loop->getEdges()) {
                    // The diameter of the half disc is straight and has no radius to check. The
                    // isArc test also has to come before the cast below.
                    if (edge == nullptr || !edge->isArc()) {
                        continue;
                    }
                    const auto& arc = static_cast<const cirArc&>(*edge);
                    EXPECT_NEAR(arc.getCenter().distanceTo({0, 0}), 0.0, 1e-5);
                    found.push_back(arc.getRadius());
                }
            }
        }
        // Both directions are needed. This one catches an arc on a circle of the wrong radius; the
        // next catches a circle that came back as straight edges or not at all.
        for (const double r : found) {
            EXPECT_TRUE(std::any_of(c.radii.begin(), c.radii.end(), [r](double q) { return std::fabs(q - r) < 1e-5; }))
                << r;
        }
        for (const double r : c.radii) {
            EXPECT_TRUE(std::any_of(found.begin(), found.end(), [r](double q) { return std::fabs(q - r) < 1e-5; }))
                << r;
        }
    }
}

TEST(PolyLineCleanUp, AnOpenPolylineIsRefusedAndAStripUnderTwoLeavesNothing)
{
    PolyLineSPtrList results;
    // The polygon is built closed and then opened by its flag alone; its four edges still meet, so
    // the refusal rests on the flag and not on a gap.
    auto open = polygon(box(0, 0, 10, 10));
    open->setClosed(false);
    EXPECT_FALSE(open->cleanUp(-1.0, 2.0, results));
    EXPECT_TRUE(results.empty());
    // Returns true with an empty list, unlike the open polyline above: the clean-up worked, but a
    // height of 1.8 can't outlast losing 1 on each side.
    ASSERT_TRUE(square(0, 0, 100, 1.8)->cleanUp(-1.0, 2.0, results));
    EXPECT_TRUE(results.empty());
}

} // namespace polyLineBooleanTest
