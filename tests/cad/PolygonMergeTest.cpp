// The crossing walk of the polygon merge: outlines of the union, the
// intersection and the difference traced along the edges of two outlines,
// arcs kept as arcs, the marks of the crossings used, pieces of the other
// outline offered to the template's hook, walks that do not close, and the
// checks of the crossing list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/PolygonMerge.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "PolyLineTestSupport.h"

using poly_test::arc;
using poly_test::isConnectedChain;
using poly_test::segment;
using poly_test::square;
using testing_support::ReportWatch;

namespace {

// Every point where an edge of a crosses an edge of b, its mark the sign of
// the cross product of the two travel directions there (first a's edge).
std::vector<mergePoint> crossingsOf(const polyLine& a, const polyLine& b)
{
    std::vector<mergePoint> records;
    for (Line* ea : a.getEdges()) {
        for (Line* eb : b.getEdges()) {
            std::vector<EdgeCrossing> found;
            findEdgeCrossings(ea, eb, found);
            for (const EdgeCrossing& c : found) {
                const Vector2 da = ea->getPointAt(STARTV, c.point);
                const Vector2 db = eb->getPointAt(STARTV, c.point);
                mergePoint record;
                record.x = c.point.x;
                record.y = c.point.y;
                record.position = ea->distanceTo(STARTV, c.point);
                record.plin[0] = ea;
                record.plin[1] = eb;
                record.mark = int16_t(da.dx * db.dy - da.dy * db.dx > 0.0 ? 1 : -1);
                records.push_back(record);
            }
        }
    }
    return records;
}

struct Traced {
    ~Traced()
    {
        for (polyLineS* p : outlines) {
            delete p;
        }
        for (polyLineS* p : holes) {
            delete p;
        }
    }
    std::vector<polyLineS*> outlines;
    std::vector<polyLineS*> holes;
};

// A polyline that counts the edges offered to its hook.
class CountingPoly : public polyLineS {
public:
    polyLine* cloneEmpty() const override { return new polyLineS; }
    void setRoofSurface(Line* edge) override
    {
        ++offered;
        polyLineS::setRoofSurface(edge);
    }
    int offered = 0;
};

} // namespace

// Two 10 × 10 squares overlapping by a 5 × 5 corner: the union, the
// intersection and (with the second reversed) the difference, each one
// closed outline of straight pieces joined end to end, every crossing used.
TEST(PolygonMerge, TwoOverlappingSquaresGiveTheUnionIntersectionAndDifference)
{
    struct Case {
        const char* name;
        int16_t kind;
        bool reverseSecond;
        double area;
        std::size_t edges;
    };
    for (const Case c : {Case{"union", 0, false, 175.0, 8}, Case{"intersection", 1, false, 25.0, 4},
                         Case{"difference", 2, true, 75.0, 6}}) {
        SCOPED_TRACE(c.name);
        auto a = square(0, 0, 10);
        auto b = square(5, 5, 10);
        if (c.reverseSecond) {
            b->reverse();
        }
        std::vector<mergePoint> crossings = crossingsOf(*a, *b);
        ASSERT_EQ(crossings.size(), 2u);
        Traced traced;
        traceMergedOutlines(*a, crossings, false, c.kind, traced.outlines, traced.holes);
        ASSERT_EQ(traced.outlines.size(), 1u);
        EXPECT_TRUE(traced.holes.empty());
        const polyLineS& result = *traced.outlines[0];
        EXPECT_TRUE(result.isClosed());
        EXPECT_NEAR(result.getArea(), c.area, 1e-9);
        EXPECT_EQ(result.getEdges().size(), c.edges);
        EXPECT_TRUE(isConnectedChain(result));
        for (const mergePoint& record : crossings) {
            EXPECT_GE(std::abs(int(record.mark)), 2) << "every crossing is passed once";
        }
        // The inputs are left as they were.
        EXPECT_NEAR(a->getArea(), 100.0, 1e-9);
        EXPECT_EQ(a->getEdges().size(), 4u);
    }
}

// A disc of two arcs over the right side of a square: the traced outlines
// keep arc pieces on the disc's circle, and the intersection closes with
// two edges because one of them is an arc.
TEST(PolygonMerge, ArcsStayArcsOnTheirCircle)
{
    const Location2 centre(10, 5);
    const double r = 3.0;
    const Location2 split(10 + r * std::cos(M_PI / 3), 5 + r * std::sin(M_PI / 3));
    auto disc = std::make_unique<polyLineS>();
    disc->appendEdge(arc(split, {13, 5}, centre, 0));
    disc->appendEdge(arc({13, 5}, split, centre, 0));
    disc->setClosed(true);
    disc->recalculate();
    ASSERT_NEAR(disc->getArea(), M_PI * r * r, 1e-6) << "the disc runs clockwise";

    struct Case {
        const char* name;
        int16_t kind;
        double area;
        std::size_t edges;
    };
    for (const Case c : {Case{"union", 0, 100.0 + M_PI * r * r / 2, 0}, Case{"intersection", 1, M_PI * r * r / 2, 2}}) {
        SCOPED_TRACE(c.name);
        auto a = square(0, 0, 10);
        std::vector<mergePoint> crossings = crossingsOf(*a, *disc);
        ASSERT_EQ(crossings.size(), 2u);
        Traced traced;
        traceMergedOutlines(*a, crossings, false, c.kind, traced.outlines, traced.holes);
        ASSERT_EQ(traced.outlines.size(), 1u);
        const polyLineS& result = *traced.outlines[0];
        EXPECT_NEAR(result.getArea(), c.area, 1e-6);
        if (c.edges != 0) {
            EXPECT_EQ(result.getEdges().size(), c.edges);
        }
        EXPECT_TRUE(isConnectedChain(result));
        int arcs = 0;
        for (const Line* edge : result.getEdges()) {
            if (const auto* piece = dynamic_cast<const cirArc*>(edge)) {
                ++arcs;
                EXPECT_NEAR(piece->getCenter().distanceTo(centre), 0.0, 1e-9);
                EXPECT_NEAR(piece->getArcGeometry().radius, r, 1e-9);
            }
        }
        EXPECT_GE(arcs, 1);
    }
}

// Pieces of edges that do not belong to the template are offered to its
// hook, the template's own pieces are not: the union of two squares takes
// four pieces from the second square.
TEST(PolygonMerge, PiecesOfTheOtherOutlineAreOfferedToTheTemplate)
{
    auto a = poly_test::chain<CountingPoly>({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    auto b = square(5, 5, 10);
    std::vector<mergePoint> crossings = crossingsOf(*a, *b);
    Traced traced;
    traceMergedOutlines(*a, crossings, false, 0, traced.outlines, traced.holes);
    ASSERT_EQ(traced.outlines.size(), 1u);
    EXPECT_EQ(a->offered, 4);
}

// The walk from one crossing: the flag sends it along the other edge (the
// intersection of two squares where the union would be), a piece no longer
// than 0.05 is dropped, and a lone crossing that never leads back fails
// within its step limit with nothing handed out.
TEST(PolygonMerge, OneWalkFollowsItsFlagDropsShortPiecesAndFailsWhenItCannotClose)
{
    {
        SCOPED_TRACE("the flag");
        auto a = square(0, 0, 10);
        auto b = square(5, 5, 10);
        std::vector<mergePoint> crossings = crossingsOf(*a, *b);
        std::unique_ptr<polyLineS> walked(traceMergedOutline(*a, 0, crossings, true, 0));
        ASSERT_NE(walked, nullptr);
        EXPECT_NEAR(walked->getArea(), 25.0, 1e-9);
        EXPECT_EQ(std::abs(int(crossings[1].mark)), 2);
    }
    {
        SCOPED_TRACE("a short piece");
        // The second square's corner lies 0.04 beyond the first square's
        // side: the union's piece along it is dropped.
        auto a = square(0, 0, 10);
        auto b = poly_test::chain<polyLineS>({{5, 5}, {5, 15}, {10.04, 15}, {10.04, 5}}, true);
        std::vector<mergePoint> crossings = crossingsOf(*a, *b);
        ASSERT_EQ(crossings.size(), 2u);
        Traced traced;
        traceMergedOutlines(*a, crossings, false, 0, traced.outlines, traced.holes);
        ASSERT_EQ(traced.outlines.size(), 1u);
        for (const Line* edge : traced.outlines[0]->getEdges()) {
            EXPECT_GT(edge->getLength(), 0.05);
        }
    }
    {
        SCOPED_TRACE("a lone crossing");
        auto a = square(0, 0, 10);
        auto b = square(5, 5, 10);
        std::vector<mergePoint> crossings = crossingsOf(*a, *b);
        crossings.pop_back();
        EXPECT_EQ(traceMergedOutline(*a, 0, crossings, false, 0), nullptr);
        EXPECT_EQ(traceMergedOutline(*a, 5, crossings, false, 0), nullptr) << "no such crossing";
    }
}

// The list is checked before anything is walked: an odd number of records
// is reported as an internal error, a record without both edges fails its
// check; no outline is made and no mark changes.
TEST(PolygonMerge, ABadCrossingListIsRefusedBeforeAnyWalk)
{
    struct Case {
        const char* name;
        int drop;        // record removed (-1: none)
        int clearEdge;   // edge of record 0 cleared (-1: none)
        const char* report;
    };
    for (const Case c : {Case{"odd count", 1, -1, "314000891"}, Case{"first edge missing", -1, 0, "plin[0] != NULL"},
                         Case{"second edge missing", -1, 1, "plin[1] != NULL"}}) {
        SCOPED_TRACE(c.name);
        auto a = square(0, 0, 10);
        auto b = square(5, 5, 10);
        std::vector<mergePoint> crossings = crossingsOf(*a, *b);
        if (c.drop >= 0) {
            crossings.erase(crossings.begin() + c.drop);
        }
        if (c.clearEdge >= 0) {
            crossings[0].plin[c.clearEdge] = nullptr;
        }
        ReportWatch watch(true);
        Traced traced;
        traceMergedOutlines(*a, crossings, false, 0, traced.outlines, traced.holes);
        EXPECT_EQ(watch.count(c.report), 1);
        EXPECT_TRUE(traced.outlines.empty());
        EXPECT_TRUE(traced.holes.empty());
        for (const mergePoint& record : crossings) {
            EXPECT_EQ(std::abs(int(record.mark)), 1);
        }
    }
}

// Two edge ends are one vertex when they are the same end of one edge or
// neighbouring ends of two edges; never inside an edge. Two records are one
// crossing when their marks agree in sign and their ends meet pairwise or
// crosswise.
TEST(PolygonMerge, EdgeEndsMeetAtSharedVerticesAndRecordsAtTheSamePlaceAreOneCrossing)
{
    auto a = square(0, 0, 10);
    auto b = square(5, 5, 10);
    Line* a0 = &a->getLine(0);
    Line* a1 = &a->getLine(1);
    Line* a2 = &a->getLine(2);
    Line* b0 = &b->getLine(0);
    struct EndCase {
        Line* first;
        int16_t firstEnd;
        Line* second;
        int16_t secondEnd;
        bool meet;
    };
    for (const EndCase c : {EndCase{a0, ENDV, a0, ENDV, true}, EndCase{a0, ENDV, a1, STARTV, true},
                            EndCase{a1, STARTV, a0, ENDV, true}, EndCase{a0, STARTV, a1, STARTV, false},
                            EndCase{a0, ENDV, a2, STARTV, false}, EndCase{a0, kInsideEdge, a0, kInsideEdge, true},
                            EndCase{a0, kInsideEdge, a1, STARTV, false}, EndCase{a0, ENDV, b0, STARTV, false}}) {
        EXPECT_EQ(edgeEndsMeet(c.first, c.firstEnd, c.second, c.secondEnd), c.meet)
            << c.first->getListIndex() << "/" << c.firstEnd << " and " << c.second->getListIndex() << "/"
            << c.secondEnd;
    }

    mergePoint at;
    at.plin[0] = a0;
    at.end[0] = ENDV;
    at.plin[1] = b0;
    at.end[1] = kInsideEdge;
    mergePoint pairwise = at;
    pairwise.plin[0] = a1;
    pairwise.end[0] = STARTV;
    mergePoint crosswise;
    crosswise.plin[0] = b0;
    crosswise.end[0] = kInsideEdge;
    crosswise.plin[1] = a1;
    crosswise.end[1] = STARTV;
    mergePoint otherSign = pairwise;
    otherSign.mark = -1;
    mergePoint elsewhere = at;
    elsewhere.end[0] = STARTV;
    EXPECT_TRUE(isSameCrossing(at, pairwise));
    EXPECT_TRUE(isSameCrossing(at, crosswise));
    EXPECT_FALSE(isSameCrossing(at, otherSign));
    EXPECT_FALSE(isSameCrossing(at, elsewhere));
    mergePoint zero = pairwise;
    zero.mark = 0;
    EXPECT_TRUE(isSameCrossing(at, zero)) << "0 counts as positive";
}
