// Cleanup and repair of polylines: short edges, chamfers, collinear pieces,
// spikes, gaps, stale no-merge marks and thin spikes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLineRepair.h"
#include "foundation/Units.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;

namespace {

// The start points of the edges in chain order.
std::vector<Location2> verticesInPolyLineRepair(const polyLine& poly)
{
    // The end of the last edge is not among the points. For a closed outline it repeats the first
    // point; for an open chain the tests check it separately through getLastLine.
    std::vector<Location2> points;
    for (Line* edge : poly.getEdges()) {
        points.push_back(edge->getStart());
    }
    return points;
}

void expectVertices(const polyLine& poly, const std::vector<Location2>& expected, double tolerance)
{
    const std::vector<Location2> actual = verticesInPolyLineRepair(poly);
    // Guards the indexing below. A failed ASSERT leaves only this helper, not the test that called
    // it, so the test's later checks still run.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "vertex " << i;
    }
}

// A polyline of the segments as they are, gaps kept.
std::unique_ptr<polyLine> ofSegments(const std::vector<std::pair<Location2, Location2>>& segments, bool closed)
{
    // Nothing is joined or checked here, so gaps and zero-length edges reach the tested method
    // just as they are listed. The edges are made on the heap and handed to the polyline.
    auto poly = std::make_unique<polyLine>();
    for (const auto& [from, to] : segments) {
        poly->appendEdge(new Line(pvector(from, to)));
    }
    poly->setClosed(closed);
    return poly;
}

// A chain through the points, closed back to the first when asked.
std::unique_ptr<polyLine> throughPoints(const std::vector<Location2>& points, bool closed)
{
    std::vector<std::pair<Location2, Location2>> segments;
    // Written as i + 1 < size because the size is unsigned: size - 1 would wrap round for an empty
    // list. N points give N - 1 segments, and one more when closed, which needs at least one
    // point.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        segments.emplace_back(points[i], points[i + 1]);
    }
    if (closed) {
        segments.emplace_back(points.back(), points.front());
    }
    return ofSegments(segments, closed);
}

// Sets the length unit of editing tolerances while it lives.
class UnitScale {
public:
    // Saves the global before changing it; the initializer runs ahead of the body, so the old
    // value is what is kept.
    explicit UnitScale(double scale) : mSaved(gRoundUnitsPerInch) { gRoundUnitsPerInch = scale; }
    // Restores the global on every way out of the scope, also when an ASSERT returns early, so
    // later tests see the scale they expect.
    ~UnitScale() { gRoundUnitsPerInch = mSaved; }
    // A copy would put the saved value back a second time, at a moment when the scale may have
    // been changed again.
    UnitScale(const UnitScale&) = delete;
    UnitScale& operator=(const UnitScale&) = delete;

private:
    double mSaved;
};

} // namespace

// --- Short edges ------------------------------------------------------------------------

TEST(PolyLineShortEdges, ShortEndEdgeOfAnOpenPolylineGoes)
{
    // The first edge is 0.5 long, under the limit of 1, and goes; the others are 5 and 4.5 long
    // and stay. The start moves to (0.5,0) and no other point is touched, hence the tolerance of
    // 0.
    auto open = chain({{0, 0}, {0.5, 0}, {0.5, 5}, {5, 5}}, false);
    EXPECT_TRUE(open->removeShortEdges(1, 0, 0, false));
    expectVertices(*open, {{0.5, 0}, {0.5, 5}}, 0.0);
    EXPECT_EQ(open->getLastLine()->getEndPoint(ENDV), Location2(5, 5));
    EXPECT_TRUE(isConnectedChain(*open));
    // An edge of the same length inside the chain is no end edge.
    auto inner = chain({{0, 0}, {0, 5}, {0.5, 5}, {0.5, 10}}, false);
    EXPECT_FALSE(inner->removeShortEdges(0.1, 0, 0, false));
    EXPECT_EQ(inner->numEdges(), 3);
}

TEST(PolyLineShortEdges, ClosedPolylineCollapsesTheEdgeBetweenNeighboursThatMeet)
{
    // The 0.5 x 0.5 corner cut survives the end-edge pass and is collapsed
    // into the corner its neighbours meet at.
    auto closed = chain({{0, 0}, {10, 0}, {10, 10}, {0.5, 10}, {0, 9.5}}, true);
    // The cut from (0.5,10) to (0,9.5) is about 0.707 long, under the limit of 1. Its neighbours
    // run along y = 10 and x = 0, so both are extended to (0,10).
    EXPECT_TRUE(closed->removeShortEdges(1, 0, 0, false));
    expectVertices(*closed, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1e-12);
    EXPECT_TRUE(isConnectedChain(*closed));
    // The outline runs counter-clockwise, which gives a negative area here, so only the size is
    // compared. Restoring the corner makes the square whole again.
    EXPECT_NEAR(std::fabs(closed->getArea()), 100.0, 1e-9);
}

TEST(PolyLineShortEdges, ChamferIsRemovedAndTheCornerRestored)
{
    struct Case {
        double chamfer;
        double minLength;
        bool removed;
    };
    // The limit applies to the length of the cut, not to its legs: legs of 0.01 and 0.05 give cuts
    // of about 0.014 and 0.071, under 0.1, while legs of 0.5 give 0.707 and the cut stays.
    const Case cases[] = {{0.01, 0.1, true}, {0.05, 0.1, true}, {0.5, 0.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chamfer);
        auto rect = chain({{0, 0}, {20, 0}, {20, 10 - c.chamfer}, {20 - c.chamfer, 10}, {0, 10}}, true);
        EXPECT_EQ(rect->removeShortEdges(c.minLength, 0, 0, true), c.removed);
        if (c.removed) {
            expectVertices(*rect, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, 1e-12);
        } else {
            EXPECT_EQ(rect->numEdges(), 5);
        }
        EXPECT_TRUE(isConnectedChain(*rect));
    }
}

TEST(PolyLineShortEdges, NeverEmptiesAPolylineUnlessAllowed)
{
    struct Case {
        bool closed;
        bool allowEmpty;
        int edgesLeft;
    };
    // The single edge has length zero and is short by any limit, so only allowEmpty, the last
    // argument, decides whether it may go. Being closed makes no difference.
    const Case cases[] = {{false, false, 1}, {false, true, 0}, {true, false, 1}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "closed " << c.closed << " allowEmpty " << c.allowEmpty);
        auto poly = std::make_unique<polyLine>();
        poly->appendEdge(new Line(pvector(Location2(3, 3), Location2(3, 3))));
        poly->setClosed(c.closed);
        poly->removeShortEdges(1, 0, 0, c.allowEmpty);
        EXPECT_EQ(int(poly->getEdges().size()), c.edgesLeft);
    }
    // Two zero-length edges: one is left.
    auto pair = chain({{1, 1}, {1, 1}, {1, 1}}, false);
    // Both edges qualify for removal, but the last one left is protected, so the pass has to count
    // down as it removes and not judge each edge by itself.
    pair->removeShortEdges(1, 0, 0, false);
    EXPECT_EQ(pair->getEdges().size(), 1u);
}

TEST(PolyLineShortEdges, MarkedEdgesStay)
{
    auto open = chain({{0, 0}, {0.5, 0}, {0.5, 5}}, false);
    // The edge is 0.5 long at the end of an open chain and would go under the limit of 1; the mark
    // alone keeps it.
    open->getLine(0).setLineFlags(Line::kLineFlag2);
    EXPECT_FALSE(open->removeShortEdges(1, 0, 0, false));
    EXPECT_EQ(open->numEdges(), 2);
}

TEST(PolyLineShortEdges, CollapseRefusesWhenANeighbourWouldBecomeTooShort)
{
    // The neighbours of the cut corner meet at (1.5, 0), 1.5 from the start
    // of the edge before.
    struct Case {
        double minLength;
        bool collapsed;
    };
    // Collapsing edge 1 stretches the edge before it from 1 to 1.5. A limit of 1.6 refuses that,
    // while 1.5 accepts it, so a neighbour exactly as long as the limit is long enough.
    const Case cases[] = {{1.6, false}, {1.5, true}, {0.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minLength);
        auto corner = chain({{0, 0}, {1, 0}, {1.5, 0.5}, {1.5, 10}, {0, 10}}, true);
        EXPECT_EQ(corner->collapseEdge(&corner->getLine(1), c.minLength, false), c.collapsed);
        if (c.collapsed) {
            expectVertices(*corner, {{0, 0}, {1.5, 0}, {1.5, 10}, {0, 10}}, 1e-12);
        } else {
            EXPECT_EQ(corner->numEdges(), 5);
        }
        EXPECT_TRUE(isConnectedChain(*corner));
    }
    // Parallel neighbours never meet.
    auto u = chain({{0, 0}, {0, 9}, {1, 9}, {1, 0}}, true);
    // Edge 1 joins the sides x = 0 and x = 1. They are parallel, so there is no corner to collapse
    // into and the outline must stay as it was.
    EXPECT_FALSE(u->collapseEdge(&u->getLine(1), 0.1, false));
    EXPECT_EQ(u->numEdges(), 4);
    // An edge of another polyline is not collapsed.
    EXPECT_FALSE(u->collapseEdge(&chain({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true)->getLine(1), 0.1, false));
}

// --- Redundant edges, merges and spikes --------------------------------------------------

TEST(PolyLineRedundantEdges, CollinearPiecesMergeUnlessMarkedNoMerge)
{
    for (const bool noMerge : {false, true}) {
        SCOPED_TRACE(noMerge);
        auto square = chain({{0, 0}, {0, 9}, {9, 9}, {9, 0}, {6, 0}, {3, 0}}, true);
        if (noMerge) {
            // Edge 4 is the middle one of the three pieces on the bottom, from (6,0) to (3,0).
            // Both joints on that side involve it, so one mark stops both merges and all 6 edges
            // stay; without it the three become one and 4 are left.
            square->getLine(4).setLineFlags(Line::kNoMerge);
        }
        EXPECT_EQ(square->removeRedundantEdges(0.001, 0.0001, 0), !noMerge);
        EXPECT_EQ(square->numEdges(), noMerge ? 6 : 4);
        EXPECT_TRUE(isConnectedChain(*square));
        EXPECT_NEAR(std::fabs(square->getArea()), 81.0, 1e-9);
    }
}

// Several merges in one sweep, each keeping the longer piece: the edges that
// stay, their order, their ends and their slots are those of merging one
// joint at a time with the list renumbered after each.
TEST(PolyLineRedundantEdges, SeveralMergesInOneSweepKeepTheirSlots)
{
    // The lengths are 4 and 8 on the left, 6, 2 and 4 on the top, 12 on the right, 9 and 3 on the
    // bottom. The longer piece of each pair survives, so edge 2 grows from 6 to 8 and then to 12.
    auto square = chain({{0, 0}, {0, 4}, {0, 12}, {6, 12}, {8, 12}, {12, 12}, {12, 0}, {3, 0}}, true);
    // A copy of the list, kept to tell afterwards which edges survived. Some of the pointers then
    // belong to edges that have gone, so they may be compared but not followed.
    const std::vector<Line*> before = square->getEdges();
    ASSERT_EQ(before.size(), 8u);
    EXPECT_TRUE(square->removeRedundantEdges(0.001, 0.0001, 0));
    // The later, longer piece stays on the left side; the earlier, longer
    // piece on the top and the bottom, the bottom's reaching round to the
    // first edge.
    const std::vector<Line*> kept = {before[1], before[2], before[5], before[6]};
    ASSERT_EQ(square->getEdges(), kept);
    ASSERT_EQ(square->numEdges(), 4);
    EXPECT_EQ(square->getFirstFreeEdge(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(square->getLine(i).getListIndex(), i);
    }
    // The outline still starts at (0,0), though its first edge now is the one that began at (0,4):
    // the survivor took over the start of the edge it swallowed.
    expectVertices(*square, {{0, 0}, {0, 12}, {12, 12}, {12, 0}}, 1e-12);
    EXPECT_TRUE(isConnectedChain(*square));

    // A merge across the end of the list, into the last edge, keeps the
    // later edges numbered from nought.
    auto rotated = chain({{3, 0}, {0, 0}, {0, 4}, {0, 12}, {12, 12}, {12, 0}}, true);
    const std::vector<Line*> edges = rotated->getEdges();
    EXPECT_TRUE(rotated->removeRedundantEdges(0.001, 0.0001, 0));
    const std::vector<Line*> after = rotated->getEdges();
    ASSERT_FALSE(after.empty());
    // Edge 0 is looked up by its address only; it has been merged away and must not be followed.
    EXPECT_EQ(std::find(after.begin(), after.end(), edges[0]), after.end());
    EXPECT_EQ(after.back(), edges[5]);
    EXPECT_EQ(rotated->getFirstFreeEdge(), rotated->numEdges());
    for (int32_t i = 0; i < rotated->numEdges(); ++i) {
        EXPECT_EQ(rotated->getLine(i).getListIndex(), i);
    }
    EXPECT_TRUE(isConnectedChain(*rotated));
    EXPECT_NEAR(std::fabs(rotated->getArea()), 144.0, 1e-9);
}

TEST(PolyLineRedundantEdges, ZeroWidthSpikeGoes)
{
    auto spiked = chain({{0, 0}, {0, 10}, {5, 10}, {5, 15}, {5, 10}, {10, 10}, {10, 0}}, true);
    // Two things have to happen in one call: the run up to (5,15) and back goes, and then the two
    // halves of the top, (0,10)-(5,10) and (5,10)-(10,10), lie in line and merge. That takes 7
    // edges down to 4, and (5,10) disappears too.
    EXPECT_TRUE(spiked->removeRedundantEdges(0.001, 0.0001, 0));
    expectVertices(*spiked, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1e-12);
    EXPECT_TRUE(isConnectedChain(*spiked));
}

TEST(PolyLineSpike, LongerReturnIsCutBackToTheEdgeBefore)
{
    auto poly = chain({{0, 0}, {0, 10}, {5, 10}, {5, 15}, {5, 5}, {10, 5}, {10, 0}}, true);
    // The edge passed is the run out, up from (5,10) to (5,15). The edge after it returns 10, down
    // to (5,5), so 5 of it remain beyond the fold and the two become one edge from (5,10) to
    // (5,5).
    EXPECT_EQ(removeSpike(&poly->getLine(2), 0.0001), 1);
    expectVertices(*poly, {{0, 0}, {0, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 0}}, 1e-12);
    EXPECT_TRUE(isConnectedChain(*poly));
    // The outline is the 10 by 10 square without its upper right quarter, 100 - 25 = 75.
    EXPECT_NEAR(std::fabs(poly->getArea()), 75.0, 1e-9);
}

TEST(PolyLineSpike, NoSpikeNoChange)
{
    struct Case {
        bool closed;
        std::vector<Location2> points;
    };
    // Each case breaks one condition of the cut. With an equal run out and back nothing would be
    // left over, so removeSpike declines, although removeRedundantEdges clears the same shape. The
    // open case has the points of the cut spike, so only its being open keeps it.
    const std::vector<Case> cases = {
        // Equal run out and back.
        {true, {{0, 0}, {0, 10}, {5, 10}, {5, 15}, {5, 10}, {10, 10}, {10, 0}}},
        // A turn, no fold.
        {true, {{0, 0}, {0, 10}, {5, 10}, {5, 15}, {10, 15}, {10, 0}}},
        // An open polyline.
        {false, {{0, 0}, {0, 10}, {5, 10}, {5, 15}, {5, 5}, {10, 5}}},
    };
    for (const Case& c : cases) {
        auto poly = throughPoints(c.points, c.closed);
        const size_t before = poly->getEdges().size();
        EXPECT_EQ(removeSpike(&poly->getLine(2), 0.0001), 0);
        EXPECT_EQ(poly->getEdges().size(), before);
    }
    EXPECT_EQ(removeSpike(nullptr, 0.0001), 0);
}

TEST(PolyLineMerge, LongerEdgeSurvivesAndTakesTheFarEnd)
{
    auto poly = chain({{0, 0}, {0, 10}, {2, 10}, {10, 10}, {10, 0}}, true);
    Line* shortPiece = &poly->getLine(1);
    Line* longPiece = &poly->getLine(2);
    // The second argument is taken by reference and set to null after a merge, so a copy is passed
    // and longPiece stays usable for the comparison.
    Line* q = longPiece;
    Line* kept = mergeEdges(shortPiece, q);
    EXPECT_EQ(kept, longPiece);
    EXPECT_EQ(q, nullptr);
    // The survivor is the second edge, 8 long against 2. It keeps its own end and takes its start
    // from the edge that went.
    EXPECT_EQ(kept->getStart(), Location2(0, 10));
    EXPECT_EQ(kept->getEndPoint(ENDV), Location2(10, 10));
    EXPECT_EQ(poly->numEdges(), 4);
    EXPECT_TRUE(isConnectedChain(*poly));
    // Edges of different polylines are not merged.
    auto other = chain({{0, 0}, {5, 0}}, false);
    Line* foreign = &other->getLine(0);
    // A refusal hands back the first edge and leaves the second pointer alone, so a caller tells a
    // merge from a refusal by whether that pointer became null, not by the result.
    EXPECT_EQ(mergeEdges(kept, foreign), kept);
    EXPECT_NE(foreign, nullptr);
    EXPECT_EQ(mergeEdges(nullptr, foreign), nullptr);
}

// --- Gaps -------------------------------------------------------------------------------------

TEST(PolyLineGaps, NearlyMeetingEdgesMeetAtTheirCorner)
{
    auto square = ofSegments({{{0, 0}, {9.5, 0}}, {{10, 0.5}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}}, true);
    // The ends (9.5,0) and (10,0.5) are about 0.707 apart, far more than the tolerance of 0.01.
    // The edges lie on y = 0 and x = 10, so both are extended to (10,0) and no edge is added.
    EXPECT_EQ(square->closeGaps(false, 0.01, false), 1);
    expectVertices(*square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1e-12);
    EXPECT_TRUE(isConnectedChain(*square));
    EXPECT_EQ(square->closeGaps(false, 0.01, false), 0) << "nothing left to close";
}

TEST(PolyLineGaps, ParallelEdgesGetAConnectingLine)
{
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark);
        auto poly = ofSegments(
            {{{0, 0}, {5, 0}}, {{5, 0.5}, {10, 0.5}}, {{10, 0.5}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}},
            true);
        // The edges at the gap lie on y = 0 and y = 0.5 and never cross, so the gap is bridged by
        // a new edge from (5,0) to (5,0.5). It takes slot 1 and moves the later ones up, 5 edges
        // becoming 6.
        EXPECT_EQ(poly->closeGaps(false, 0.01, mark), 1);
        ASSERT_EQ(poly->numEdges(), 6);
        const Line& link = poly->getLine(1);
        EXPECT_EQ(link.getStart(), Location2(5, 0));
        EXPECT_EQ(link.getEndPoint(ENDV), Location2(5, 0.5));
        // The last argument of closeGaps decides whether the added line carries the flag, so that
        // added lines can be told from drawn ones.
        EXPECT_EQ((link.getFlags() & CADObject::kFlagA6) != 0, mark);
        EXPECT_TRUE(isConnectedChain(*poly));
    }
}

// A staircase of parallel steps, each half a unit above the one before,
// closed by three edges that meet: every joint between two steps gets a
// connecting line in the same sweep, put in just before the later step, and
// every edge ends in the slot it has in that order, whichever edge the list
// starts with (the first step, the second, so that the joint round the end of
// the list is one of them, or the closing edges, so that most joints come
// late in the list).
TEST(PolyLineGaps, EveryParallelJointOfOneSweepGetsItsLineInOrder)
{
    constexpr int kSteps = 40;
    std::vector<std::pair<Location2, Location2>> cycle;
    for (int k = 0; k < kSteps; ++k) {
        // Step k runs from (2k, 0.5k) to (2k + 2, 0.5k). The next one starts at the same x but
        // half a unit higher, so each joint is a gap between parallel edges.
        cycle.push_back({{2.0 * k, 0.5 * k}, {2.0 * k + 2.0, 0.5 * k}});
    }
    // The height of the last step, 0.5 * 39 = 19.5, so that the closing edge starts exactly where
    // that step ends and only the joints between steps are open.
    const double top = 0.5 * (kSteps - 1);
    cycle.push_back({{2.0 * kSteps, top}, {2.0 * kSteps, -5.0}});
    cycle.push_back({{2.0 * kSteps, -5.0}, {0.0, -5.0}});
    cycle.push_back({{0.0, -5.0}, {0.0, 0.0}});
    for (const size_t first : {size_t(0), size_t(1), size_t(kSteps)}) {
        SCOPED_TRACE(first);
        // Turns the cycle so that the chosen edge comes first in the list; the shape stays the
        // same and only the slots differ.
        std::vector<std::pair<Location2, Location2>> segments(cycle.begin() + long(first), cycle.end());
        segments.insert(segments.end(), cycle.begin(), cycle.begin() + long(first));
        auto poly = ofSegments(segments, true);
        const std::vector<Line*> original = poly->getEdges();
        // The result is 1 although 39 gaps are closed: it says that something was closed and does
        // not count the gaps.
        EXPECT_EQ(poly->closeGaps(false, 0.01, false), 1);
        const std::vector<Line*> after = poly->getEdges();
        // 40 steps and 3 closing edges make 43, and the 39 joints between steps add one line each,
        // so 82 edges are expected.
        ASSERT_EQ(after.size(), cycle.size() + kSteps - 1);
        EXPECT_EQ(poly->numEdges(), int32_t(after.size()));
        EXPECT_EQ(poly->getFirstFreeEdge(), poly->numEdges());
        size_t at = 0;
        for (size_t j = 0; j < original.size(); ++j) {
            // Maps the slot in the turned list back to the place in the cycle. With first = 40,
            // for example, slot 3 is (40 + 3) % 43 = 0, the first step.
            const size_t step = (first + j) % cycle.size();
            // Steps 1 to 39 have another step before them and so a new line in front. Step 0 and
            // the closing edges follow an edge they already touch. With first = 1 the first edge
            // of the list is step 1, so its line belongs in slot 0, ahead of everything.
            if (step >= 1 && step < size_t(kSteps)) {
                ASSERT_LT(at, after.size());
                const Line& link = *after[at];
                // The line must be a new edge; finding one of the original edges in this slot
                // would mean that the order is wrong.
                EXPECT_EQ(std::find(original.begin(), original.end(), &link), original.end()) << "slot " << at;
                EXPECT_EQ(link.getStart(), cycle[step - 1].second) << "slot " << at;
                EXPECT_EQ(link.getEndPoint(ENDV), cycle[step].first) << "slot " << at;
                ++at;
            }
            ASSERT_LT(at, after.size());
            EXPECT_EQ(after[at], original[j]) << "slot " << at;
            ++at;
        }
        for (int32_t i = 0; i < poly->numEdges(); ++i) {
            EXPECT_EQ(poly->getLine(i).getListIndex(), i);
            EXPECT_EQ(poly->getLine(i).getOwnerPolyLine(), poly.get());
        }
        EXPECT_TRUE(isConnectedChain(*poly));
    }
}

TEST(PolyLineGaps, ArcEndSlidesRoundItsCircleToTheCrossing)
{
    // The upper half circle of radius 5 ends at (5, 0); the line after it
    // starts 0.05 lower and runs on to the right, so the two meet where the
    // circle crosses y = -0.05, just past the arc's end.
    polyLine poly;
    // The arc runs clockwise over the top, from (-5,0) at angle pi to (5,0) at angle 0.
    poly.appendEdge(new cirArc(Location2(0, 0), 5.0, 3.141592653589793, 0.0, true));
    poly.appendEdge(new Line(pvector(Location2(5, -0.05), Location2(10, -0.05))));
    poly.setClosed(false);
    poly.recalculate();
    EXPECT_EQ(poly.closeGaps(false, 0.01, false), 1);
    ASSERT_EQ(poly.numEdges(), 2) << "met, no connecting line";
    const auto* arc = dynamic_cast<const cirArc*>(&poly.getLine(0));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->getRadius(), 5.0, 1e-9) << "the arc keeps its circle";
    EXPECT_NEAR(arc->getCenter().distanceTo(Location2(0, 0)), 0.0, 1e-9);
    // The point where x * x + 0.05 * 0.05 = 25, so x is about 4.99975. The line has to be extended
    // slightly to the left and the arc slightly past its old end.
    const Location2 corner(std::sqrt(25.0 - 0.0025), -0.05);
    EXPECT_NEAR(arc->getEndPoint(ENDV).distanceTo(corner), 0.0, 1e-9);
    // Only the end at the gap may slide; moving the other one would turn or reshape the arc.
    EXPECT_NEAR(arc->getStart().distanceTo(Location2(-5, 0)), 0.0, 1e-9);
    EXPECT_TRUE(isConnectedChain(poly));
}

TEST(PolyLineGaps, GapsWithinTheScaledToleranceStay)
{
    struct Case {
        double unit;
        double gap;
        int16_t closed;
    };
    // The tolerance of 0.01 is multiplied by the unit. At 1.0 a gap of 0.02 is over the limit and
    // is closed; at 2.5 the limit is 0.025, so 0.02 stays and 0.03 is closed.
    const Case cases[] = {{1.0, 0.02, 1}, {2.5, 0.02, 0}, {2.5, 0.03, 1}, {1.0, 0.005, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "unit " << c.unit << " gap " << c.gap);
        // Declared inside the loop so that each case starts from the original scale and not from
        // the one before it.
        UnitScale unit(c.unit);
        auto open = ofSegments({{{0, 0}, {5, 0}}, {{5, c.gap}, {5, 5}}}, false);
        EXPECT_EQ(open->closeGaps(false, 0.01, false), c.closed);
        // A gap that is tolerated is still there: the edges are left where they were, so the chain
        // does not count as connected.
        EXPECT_EQ(isConnectedChain(*open), c.closed == 1);
    }
}

// --- No-merge marks -------------------------------------------------------------------------

TEST(PolyLineNoMerge, StaleMarksAreCleared)
{
    struct Case {
        std::vector<Location2> points;
        bool kept;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {5, 0}, {10, 0}, {10, 5}}, true},          // runs on straight
        {{{0, 0}, {5, 0}, {5, 5}, {10, 5}}, false},          // turns at both ends
        {{{0, 0}, {5, 0}, {5, 1e-8}, {10, 1e-8}}, true},     // on past a tiny step
        {{{0, 0}, {5, 0}, {5, 0.001}, {10, 0.001}}, false},  // a step that counts
    };
    for (const Case& c : cases) {
        // The y of the third point is different in every case, so it is enough to name the one
        // that fails.
        SCOPED_TRACE(c.points[2].y);
        auto poly = throughPoints(c.points, false);
        poly->getLine(0).setLineFlags(Line::kNoMerge);
        poly->clearStaleNoMerge();
        EXPECT_EQ((poly->getLine(0).getLineFlags() & Line::kNoMerge) != 0, c.kept);
    }
    // A marked neighbour keeps the mark too.
    auto marked = chain({{0, 0}, {5, 0}, {5, 5}}, false);
    marked->getLine(0).setLineFlags(Line::kNoMerge);
    // The chain turns at (5,0) like the second case above, where the mark is cleared, so it is the
    // neighbour's own mark that keeps it here.
    marked->getLine(1).setLineFlags(Line::kLineFlag1);
    marked->clearStaleNoMerge();
    EXPECT_NE(marked->getLine(0).getLineFlags() & Line::kNoMerge, 0);
}

// --- Update -------------------------------------------------------------------------------------

TEST(PolyLineUpdate, DropsZeroLengthEdgesAndClosesGapsThenSetsTheBox)
{
    // The zero-length edge sits right at the gap. Only when it has gone do the edges on y = 0 and
    // x = 10 become neighbours that can meet at (10,0), so the order of the two steps matters.
    auto poly = ofSegments(
        {{{0, 0}, {8, 0}}, {{8, 0}, {8, 0}}, {{10, 2}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}}, true);
    poly->getLine(4).setLineFlags(Line::kNoMerge);
    EXPECT_EQ(poly->update(0), 0);
    expectVertices(*poly, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1e-12);
    EXPECT_TRUE(isConnectedChain(*poly));
    // This is the edge marked as number 4 above; dropping the zero-length edge moved it to slot 3.
    // It turns a right angle into the first edge, so its mark has no purpose left.
    EXPECT_EQ(poly->getLine(3).getLineFlags() & Line::kNoMerge, 0) << "no straight continuation";
    // The box axis starts in the middle of the first edge, (5,0), and runs 10 across the outline,
    // which is 10 wide.
    EXPECT_EQ(poly->getBox().getStart(), Location2(5, 0));
    EXPECT_DOUBLE_EQ(poly->getBox().getLength(), 10.0);
    EXPECT_DOUBLE_EQ(poly->getWidth(), 10.0);
}

// --- Thin spikes --------------------------------------------------------------------------------

TEST(PolyLineThinSpikes, ThinPolygonAnswersMinusOne)
{
    auto thin = chain({{0, 0}, {10, 0}, {10, 0.1}, {0, 0.1}}, true);
    Location2 tips[10];
    // The whole polygon is 0.1 thick, under the width of 1, so cutting would leave nothing; -1
    // sets this apart from 0, which means that no tip was left.
    EXPECT_EQ(thin->removeThinSpikes(1.0, tips, 0), -1);
    auto wide = chain({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true);
    EXPECT_EQ(wide->removeThinSpikes(1.0, tips, 0), 0);
    EXPECT_EQ(wide->numEdges(), 4);
}

TEST(PolyLineThinSpikes, SpikeIsCutOffAndLongOnesLeaveATip)
{
    struct Case {
        double height;
        int16_t tips;
    };
    // The spike is 0.05 wide, well under the width of 0.5, so both are cut off. Only the height
    // differs: 10 is cut without a trace, 30 also hands back a point.
    const Case cases[] = {{10, 0}, {30, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const double top = 10 + c.height;
        auto poly = chain({{0, 0}, {0, 10}, {5, 10}, {5, top}, {5.05, top}, {5.05, 10}, {10, 10}, {10, 0}}, true);
        Location2 tips[10];
        EXPECT_EQ(poly->removeThinSpikes(0.5, tips, 0), c.tips);
        EXPECT_TRUE(isConnectedChain(*poly));
        // The area is that of the plain 10 by 10 square, so the cut must neither leave a stump nor
        // take a bite out of the top.
        EXPECT_NEAR(std::fabs(poly->getArea()), 100.0, 1e-9);
        for (const Location2& p : verticesInPolyLineRepair(*poly)) {
            EXPECT_LE(p.y, 10.0 + 1e-12);
        }
        if (c.tips == 1) {
            // The tip lies on the side of the spike that leads back down, halfway up: for a height
            // of 30 that is (5.05, 25).
            EXPECT_NEAR(tips[0].x, 5.05, 1e-12);
            EXPECT_NEAR(tips[0].y, 10 + c.height / 2, 1e-12);
        }
    }
}

// --- Short neighbours, knots, gaps with lines, crossing loops ------------------------------

TEST(PolyLineShortNeighbours, EdgeSwallowsAShortNeighbourWithinTheTolerance)
{
    struct Case {
        double tolerance;
        bool absorbed;
    };
    // The short edge from (10,0) to (10.05,0.05) is about 0.071 long, between the two tolerances.
    // When it goes, the edges beside it are extended along their own lines, y = 0 and x = 10.05,
    // to meet at (10.05,0).
    const Case cases[] = {{0.1, true}, {0.01, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        auto poly = chain({{0, 0}, {10, 0}, {10.05, 0.05}, {10.05, 10}}, false);
        EXPECT_EQ(poly->absorbShortNeighbours(c.tolerance), c.absorbed);
        if (c.absorbed) {
            expectVertices(*poly, {{0, 0}, {10.05, 0}}, 1e-12);
            EXPECT_EQ(poly->getLastLine()->getEndPoint(ENDV), Location2(10.05, 10));
        } else {
            EXPECT_EQ(poly->numEdges(), 3);
        }
        EXPECT_TRUE(isConnectedChain(*poly));
    }
    // A marked neighbour stays.
    auto marked = chain({{0, 0}, {10, 0}, {10.05, 0.05}, {10.05, 10}}, false);
    marked->getLine(1).setLineFlags(Line::kLineFlag1);
    EXPECT_FALSE(marked->absorbShortNeighbours(0.1));
}

TEST(PolyLineKnot, ShortestEdgeGoesWhereItsNeighboursCross)
{
    auto knotted = chain({{0, 0}, {10.1, 0}, {10.1, -0.1}, {10, 10}, {0, 10}}, true);
    // Edge 1, 0.1 long, drops below y = 0, and the edge after it comes back up through the first
    // edge. Removing it lets the two neighbours end where they cross.
    EXPECT_TRUE(knotted->removeKnotEdge());
    ASSERT_EQ(knotted->numEdges(), 4);
    EXPECT_TRUE(isConnectedChain(*knotted));
    const Location2 corner = knotted->getLine(1).getStart();
    EXPECT_NEAR(corner.y, 0.0, 1e-12);
    // The edge from (10.1,-0.1) to (10,10) rises 10.1 while moving 0.1 to the left. It reaches y =
    // 0 after 0.1 of that rise, so x is about 10.09901.
    EXPECT_NEAR(corner.x, 10.1 - 0.1 * 0.1 / 10.1, 1e-12);
    // A plain square has no knot.
    auto square = chain({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    EXPECT_FALSE(square->removeKnotEdge());
}

TEST(PolyLineGapsWithLines, EveryGapGetsALine)
{
    auto poly = ofSegments({{{0, 0}, {5, 0}}, {{5, 1}, {5, 5}}, {{5, 5}, {0, 5}}, {{0, 4.5}, {0, 0.1}}}, true);
    poly->closeGapsWithLines();
    // Three gaps, at (5,0)-(5,1), (0,5)-(0,4.5) and (0,0.1)-(0,0), make 4 edges into 7. Unlike
    // closeGaps, this adds a line even where the edges could be extended to a common corner, as at
    // (5,0).
    EXPECT_EQ(poly->numEdges(), 7);
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(PolyLineCrossingLoops, FigureEightKeepsOneLoop)
{
    auto eight = chain({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true);
    eight->cutCrossingLoops();
    // The first and third edges cross at (5,5). The part between the crossings, through (10,10)
    // and (10,0), is cut out, and the part with the first vertex stays. Both halves have an area
    // of 25, so size does not decide between them.
    expectVertices(*eight, {{0, 0}, {5, 5}, {0, 10}}, 1e-12);
    EXPECT_TRUE(isConnectedChain(*eight));
    EXPECT_NEAR(std::fabs(eight->getArea()), 25.0, 1e-9);
    // A simple outline is left alone.
    auto square = chain({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    square->cutCrossingLoops();
    EXPECT_EQ(square->numEdges(), 4);
}

TEST(PolyLineUpdate, PolylinesWithHolesAndHeightsAreCleanedToo)
{
    for (const bool heights : {false, true}) {
        SCOPED_TRACE(heights);
        std::unique_ptr<polyLineS> poly;
        if (heights) {
            poly = std::make_unique<polyLineS2>();
        } else {
            poly = std::make_unique<polyLineS>();
        }
        const std::vector<std::pair<Location2, Location2>> segments = {
            {{0, 0}, {0, 5}}, {{0, 5}, {0, 5}}, {{0, 5}, {5, 5}}, {{5, 5}, {5, 0}}, {{5, 0}, {0, 0}}};
        for (const auto& [from, to] : segments) {
            poly->appendEdge(new Line(pvector(from, to)));
        }
        poly->setClosed(true);
        // Called through the base pointer, so that the cleaning is shown to reach the derived
        // classes: the zero-length second edge must go, leaving 4 edges.
        poly->update(0);
        expectVertices(*poly, {{0, 0}, {0, 5}, {5, 5}, {5, 0}}, 0.0);
        EXPECT_DOUBLE_EQ(poly->getWidth(), 5.0);
    }
}

// --- Jogs and turned-round neighbours ----------------------------------------------------------

TEST(PolyLineRemoveJogs, ANotchIsBridgedOrCutOffByTheOuterEdge)
{
    struct Case {
        const char* what;
        std::unique_ptr<polyLine> poly;
        std::vector<Location2> expected;
    };
    // The notch is 1 wide, within the limit of 2, and goes down into an outline that lies below
    // its top side. In the second case the edge before it falls by 0.5 per unit, so carried on to
    // x = 9 it arrives at y = -0.5, on the far side of the notch.
    Case cases[] = {
        // The sides of the notch are joined straight across its mouth.
        {"straight across",
         chain({{0, 0}, {8, 0}, {8, -1}, {9, -1}, {9, 0}, {20, 0}, {20, -10}, {0, -10}}, true),
         {{0, 0}, {8, 0}, {9, 0}, {20, 0}, {20, -10}, {0, -10}}},
        // The outer edge before the notch reaches across to its far side.
        {"outer edge across",
         chain({{0, 4}, {8, 0}, {8, -1}, {9, -1}, {9, 0}, {20, 0}, {20, -10}, {0, -10}}, true),
         {{0, 4}, {9, -0.5}, {9, 0}, {20, 0}, {20, -10}, {0, -10}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.poly->removeJogs(2.0));
        const std::vector<Location2> points = verticesInPolyLineRepair(*c.poly);
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-9) << i;
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-9) << i;
        }
        EXPECT_TRUE(c.poly->isClosed());
        EXPECT_TRUE(isConnectedChain(*c.poly));
    }
}

TEST(PolyLineRemoveJogs, WhatIsNoJogStays)
{
    struct Case {
        const char* what;
        std::unique_ptr<polyLine> poly;
        double maxLength;
    };
    // Each outline differs from the notch that is bridged in one respect: a limit of 0.5 for a
    // width of 1, the opposite direction, seven edges, or an open end. The open one has nine
    // points and so still eight edges, which makes its being open the only reason to refuse.
    Case cases[] = {
        {"notch wider than the limit",
         chain({{0, 0}, {8, 0}, {8, -1}, {9, -1}, {9, 0}, {20, 0}, {20, -10}, {0, -10}}, true), 0.5},
        {"a bump the other way round",
         chain({{0, 0}, {8, 0}, {8, 1}, {9, 1}, {9, 0}, {20, 0}, {20, -10}, {0, -10}}, true), 2.0},
        {"fewer than eight edges", chain({{0, 0}, {8, 0}, {8, -1}, {9, -1}, {9, 0}, {20, 0}, {20, -10}}, true), 2.0},
        {"an open outline",
         chain({{0, 0}, {8, 0}, {8, -1}, {9, -1}, {9, 0}, {20, 0}, {20, -10}, {0, -10}, {0, -5}}, false), 2.0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Location2> before = verticesInPolyLineRepair(*c.poly);
        EXPECT_FALSE(c.poly->removeJogs(c.maxLength));
        // Compared exactly and without a tolerance, because a refusal must not move any point.
        EXPECT_EQ(verticesInPolyLineRepair(*c.poly), before);
    }
}

namespace {

// A segment from the point whose stored length is negative: it runs from
// the point against its direction.
pvector turnedRound(const Location2& start, double dx, double dy, double length)
{
    // The direction is expected to have length 1. From (10,0) with direction (1,0) and 0.05 the
    // segment ends at (9.95,0).
    Vector2 along(dx, dy, 1.0);
    along.length = -length; // as stored, not turned round to a positive length
    return pvector(start, along);
}

} // namespace

TEST(PolyLineFixReversedEdges, TheEdgeMeetsTheFirstEdgeBeyondATurnedNeighbour)
{
    // Edge 1 stores its 0.05 back from (10, 0) as a negative length.
    auto poly = chain({{0, 0}, {10, 0}, {9.95, 0}, {9.95, -10}, {0, -10}}, true);
    // The edge keeps the ends it had from the chain; only the way they are stored changes, from
    // pointing left with a positive length to pointing right with a negative one.
    poly->getLine(1).setPvector(turnedRound({10, 0}, 1, 0, 0.05));
    ASSERT_LT(poly->getLine(1).getLength(), 0.0);
    int32_t index = 0;
    // The edge after the turned one starts at (9.95,0), which lies on the first edge. The first
    // edge is cut back to that point and the turned edge goes, leaving 4 of 5. The index still
    // names the same edge afterwards.
    EXPECT_EQ(poly->fixReversedEdges(index, false), 1);
    EXPECT_EQ(index, 0);
    const std::vector<Location2> expected{{0, 0}, {9.95, 0}, {9.95, -10}, {0, -10}};
    const std::vector<Location2> points = verticesInPolyLineRepair(*poly);
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(PolyLineFixReversedEdges, ATurnedNeighbourThatMeetsNothingKeepsItsPlaceAndMayGetAPositiveLength)
{
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        // The edges beyond run along the edge and then away: nothing meets
        // its end, and three directions are passed.
        auto poly = chain({{0, 0}, {10, 0}, {9.95, 0}, {20, 0}, {20, -10}, {0, -10}}, true);
        poly->getLine(1).setPvector(turnedRound({10, 0}, 1, 0, 0.05));
        ASSERT_LT(poly->getLine(1).getLength(), 0.0);
        int32_t index = 0;
        EXPECT_EQ(poly->fixReversedEdges(index, flip), -1);
        EXPECT_EQ(poly->numEdges(), 6);
        const Line& turned = poly->getLine(1);
        // With flip the length becomes positive, and the checks of both ends show that the
        // direction has to be reversed along with it; changing the sign alone would move the end
        // from 9.95 to 10.05.
        EXPECT_EQ(turned.getLength() > 0.0, flip);
        EXPECT_NEAR(std::fabs(turned.getLength()), 0.05, 1e-12);
        EXPECT_NEAR(turned.getEndPoint(ENDV).x, 9.95, 1e-12) << "the segment is the same";
        EXPECT_EQ(turned.getStart(), Location2(10, 0));
    }
    // Nothing turned round; too few edges.
    auto square = chain({{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true);
    int32_t index = 2;
    EXPECT_EQ(square->fixReversedEdges(index, true), -1);
    EXPECT_EQ(square->numEdges(), 4);
    auto pair = chain({{0, 0}, {5, 0}, {5, 5}}, false);
    index = 0;
    // Two edges are too few to have a neighbour and one beyond it; that gets its own answer, -2,
    // apart from the -1 for nothing fixed.
    EXPECT_EQ(pair->fixReversedEdges(index, true), -2);
}

TEST(PolyLineEdgeCrossings, OnlyPointsOnBothEdgesAreCrossings)
{
    // The upper half circle of radius 5 about the origin.
    const cirArc upper(Location2(0, 0), 5.0, 3.141592653589793, 0.0, true);
    // The first edge is owned by the case, the second only pointed to. Those pointers go to the
    // arc and the line declared before the table, which therefore outlive it.
    struct Case {
        const char* what;
        std::unique_ptr<Line> a;
        const Line* b;
        std::vector<Location2> expected;
    };
    Line across(pvector(Location2(-10, 3), Location2(10, 3)));
    Line below(pvector(Location2(-10, -3), Location2(10, -3)));
    // At y = 3 the circle is crossed where x * x = 25 - 9, at -4 and 4. At y = -3 the full circle
    // would have the same two, but they lie on the half that the arc doesn't cover. The short
    // diagonal stops at (2,2), before the crossing at (3,3), while a touch at an end does count.
    Case cases[] = {
        {"two segments crossing", std::make_unique<Line>(pvector(Location2(0, 0), Location2(4, 4))),
         &across, {{3, 3}}},
        {"their lines cross beyond one of them", std::make_unique<Line>(pvector(Location2(0, 0), Location2(2, 2))),
         &across, {}},
        {"touching at an end", std::make_unique<Line>(pvector(Location2(5, 3), Location2(5, 8))), &across, {{5, 3}}},
        {"a line across the arc twice", std::make_unique<Line>(pvector(Location2(-10, 3), Location2(10, 3))), &upper,
         {{-4, 3}, {4, 3}}},
        {"a line across the arc's missing half", std::make_unique<Line>(below), &upper, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case, so that the size check counts only the crossings of this pair.
        std::vector<EdgeCrossing> crossings;
        findEdgeCrossings(c.a.get(), c.b, crossings);
        ASSERT_EQ(crossings.size(), c.expected.size());
        std::vector<Location2> points;
        for (const EdgeCrossing& crossing : crossings) {
            points.push_back(crossing.point);
        }
        // Sorted by x because the order in which crossings are found is not part of what is
        // tested; the expected points are listed from left to right.
        std::sort(points.begin(), points.end(), [](const Location2& p, const Location2& q) { return p.x < q.x; });
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-9) << i;
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-9) << i;
        }
    }
}
