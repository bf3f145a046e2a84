// The model-facing merge: both algorithms, subtraction with its guard, list
// union and untangling.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/DCELException.h"
#include "cad/PolygonMerge.h"
#include "cad/PolygonMergeWalk.h"
#include "cad/PolylineCrossings.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "roof/polylineGaps.h"

namespace {

constexpr int kPrefOldBooleans = 178;

std::unique_ptr<polyLineS> box(double x0, double y0, double x1, double y1)
{
    auto poly = std::make_unique<polyLineS>();
    poly->setFromPoints({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, false, true);
    return poly;
}

double areaOf(const std::vector<polyLine*>& results)
{
    double sum = 0.0;
    for (const polyLine* p : results) {
        sum += p->getArea();
    }
    return sum;
}

void release(std::vector<polyLine*>& list)
{
    for (polyLine* p : list) {
        delete p;
    }
    list.clear();
}

class PolygonMergeWalk : public testing::Test {
protected:
    void TearDown() override
    {
        setPolyOpAttemptHook(nullptr);
        setTracedLoopsHook(nullptr);
    }
};

} // namespace

TEST_F(PolygonMergeWalk, NullSecondLeavesTheResults)
{
    for (const bool old : {false, true}) {
        testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, old);
        auto a = box(0, 0, 10, 10);
        auto kept = box(20, 20, 21, 21);
        std::vector<polyLine*> results{kept.get()};
        for (const int16_t kind : {0, 1, 2}) {
            mergePolyLines(a.get(), nullptr, results, kind);
        }
        ASSERT_EQ(results.size(), 1u) << old;
        EXPECT_EQ(results[0], kept.get());
        EXPECT_FALSE(subtractPolyLine(*a, nullptr, results, 0.0));
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(PolygonMergeWalk, CornerCutAwayByEitherAlgorithm)
{
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "crossing walk" : "ring operations");
        testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, old);
        auto a = box(0, 0, 10, 10);
        auto corner = box(6, 6, 14, 14);
        std::vector<polyLine*> results;
        EXPECT_FALSE(subtractPolyLine(*a, corner.get(), results, 0.0));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NEAR(areaOf(results), 100.0 - 16.0, 1e-9);
        release(results);
        // A minimum above the area left drops it.
        EXPECT_FALSE(subtractPolyLine(*a, corner.get(), results, 84.5));
        EXPECT_TRUE(results.empty());
        // Union and intersection of the same two.
        mergePolyLines(a.get(), corner.get(), results, 0);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NEAR(areaOf(results), 100.0 + 64.0 - 16.0, 1e-9);
        release(results);
        mergePolyLines(a.get(), corner.get(), results, 1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NEAR(areaOf(results), 16.0, 1e-9);
        release(results);
    }
}

TEST_F(PolygonMergeWalk, WalkWithoutCrossingsDecidesByContainment)
{
    testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, true);
    auto outer = box(0, 0, 10, 10);
    auto inner = box(2, 2, 4, 4);
    auto apart = box(20, 0, 22, 2);
    std::vector<polyLine*> results;
    mergePolyLines(outer.get(), inner.get(), results, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(areaOf(results), 100.0, 1e-9) << "the union is the outer square";
    release(results);
    mergePolyLines(outer.get(), inner.get(), results, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(areaOf(results), 4.0, 1e-9) << "the intersection is the inner one";
    release(results);
    mergePolyLines(outer.get(), apart.get(), results, 1);
    EXPECT_TRUE(results.empty()) << "apart: no intersection";
    // The walk unites only what meets or nests: two squares apart give
    // nothing, where the ring operations keep both.
    mergePolyLines(outer.get(), apart.get(), results, 0);
    EXPECT_TRUE(results.empty());
    {
        testing_support::FlagPreferenceGuard rings(kPrefOldBooleans, false);
        mergePolyLines(outer.get(), apart.get(), results, 0);
        EXPECT_EQ(results.size(), 2u);
        release(results);
    }
    // A square inside the other leaves a hole in the difference.
    EXPECT_FALSE(subtractPolyLine(*outer, inner.get(), results, 0.0));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_NE(results[0]->getNextLoop(), nullptr);
    EXPECT_NEAR(results[0]->getArea() + results[0]->getNextLoop()->getArea(), 96.0, 1e-9);
    release(results);
}

TEST_F(PolygonMergeWalk, FarTooSmallDifferenceGivesBackTheFirst)
{
    auto a = box(0, 0, 10, 10);
    auto b = box(6, 6, 14, 14);
    // A difference of 84 leaves more than half of 100 - 64: plausible.
    std::vector<polyLine*> results;
    results.push_back(box(0, 0, 10, 8.4).release());
    EXPECT_FALSE(isPlausibleDifference(*a, *b, results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0]->getArea(), 84.0, 1e-9);
    release(results);
    // 20 is still more than half of 36.
    results.push_back(box(0, 0, 10, 2).release());
    EXPECT_FALSE(isPlausibleDifference(*a, *b, results));
    ASSERT_EQ(results.size(), 1u);
    release(results);
    // A sliver of 1 is far too small: one copy of the first instead.
    results.push_back(box(0, 0, 1, 1).release());
    results.push_back(box(2, 2, 3, 3).release());
    EXPECT_TRUE(isPlausibleDifference(*a, *b, results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0]->getArea(), 100.0, 1e-9);
    EXPECT_NE(results[0], a.get());
    release(results);
    // No result at all is left alone.
    EXPECT_FALSE(isPlausibleDifference(*a, *b, results));
    EXPECT_TRUE(results.empty());
}

TEST_F(PolygonMergeWalk, OddCrossingListIsReportedAndWalked)
{
    auto a = box(0, 0, 10, 10);
    auto b = box(5, 5, 15, 15);
    std::vector<mergePoint> crossings;
    findLoopCrossings(*a, *b, crossings);
    ASSERT_EQ(crossings.size(), 2u);
    crossings.pop_back();
    testing_support::ReportWatch watch(true);
    std::vector<polyLineS*> outlines;
    std::vector<polyLineS*> holes;
    traceMergedOutlines(*a, crossings, false, 0, outlines, holes, true);
    EXPECT_EQ(watch.count("314000891"), 1);
    EXPECT_GE(std::abs(int(crossings[0].mark)), 2) << "the crossing was walked";
    for (polyLineS* p : outlines) {
        delete p;
    }
    for (polyLineS* p : holes) {
        delete p;
    }
}

TEST_F(PolygonMergeWalk, ListUnionKeepsItsPolylinesWhenTheUnionFails)
{
    std::vector<polyLine*> list{box(0, 0, 10, 10).release(), box(5, 5, 15, 15).release()};
    const polyLine* first = list[0];
    const polyLine* second = list[1];
    setPolyOpAttemptHook([](int32_t, const PolyLineSPtrList&) { throw DCELException("made to fail"); });
    unitePolyLineList(list);
    setPolyOpAttemptHook(nullptr);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], second);
    EXPECT_NEAR(list[0]->getArea(), 100.0, 1e-9);
    // Working, the two become their union.
    unitePolyLineList(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0]->getArea(), 175.0, 1e-9);
    release(list);
    // The crossing walk does the same.
    testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, true);
    list = {box(0, 0, 10, 10).release(), box(5, 5, 15, 15).release(), box(30, 0, 31, 1).release()};
    unitePolyLineList(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(areaOf(list), 176.0, 1e-9);
    release(list);
}

TEST_F(PolygonMergeWalk, IntersectThenSubtractLists)
{
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "crossing walk" : "ring operations");
        testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, old);
        const PolyLineSPtrList first{std::shared_ptr<polyLineS>(box(0, 0, 10, 10)),
                                     std::shared_ptr<polyLineS>(box(5, 0, 15, 10))};
        const PolyLineSPtrList second{std::shared_ptr<polyLineS>(box(8, 8, 20, 20))};
        PolyLineSPtrList results;
        intersectAndSubtractLists(first, second, results);
        double area = 0.0;
        for (const auto& r : results) {
            area += r->getArea();
        }
        EXPECT_NEAR(area, 50.0 - 4.0, 1e-9);
    }
}

TEST_F(PolygonMergeWalk, GapsBetweenEdgesAreJoined)
{
    auto poly = box(0, 0, 10, 10);
    // Pull the end of the first edge short of the corner.
    Line& edge = poly->getLine(0);
    edge.moveEndTo(ENDV, Location2(0, 9.9999));
    EXPECT_TRUE(joinEdgeGaps(*poly));
    EXPECT_EQ(poly->getLine(0).getEndPoint(ENDV).y, 10.0);
    EXPECT_FALSE(joinEdgeGaps(*poly)) << "nothing left to join";

    // An arc side (about (8, 5), from (10, 10) round to (10, 0)) whose start
    // was pulled back along its circle: it moves back along the circle, the
    // top side on along its line, to where the two meet.
    auto curved = box(0, 0, 10, 10);
    const double radius = std::sqrt(29.0);
    const double a = std::atan2(5.0, 2.0);
    curved->curveEdge(2, cirArc(Location2(8, 5), radius, a, -a, true).getArcGeometry());
    ASSERT_TRUE(curved->getLine(2).isArc());
    ASSERT_NEAR(curved->getLine(2).getStart().distanceTo(Location2(10, 10)), 0.0, 1e-9);
    curved->getLine(2).moveEndTo(STARTV, Location2(8 + radius * std::cos(a - 0.001), 5 + radius * std::sin(a - 0.001)));
    curved->getLine(1).moveEndTo(ENDV, Location2(9.998, 10));
    ASSERT_GT(curved->getLine(2).getStart().distanceTo(Location2(10, 10)), 1e-4);
    EXPECT_TRUE(joinEdgeGaps(*curved));
    EXPECT_NEAR(curved->getLine(1).getEndPoint(ENDV).distanceTo(Location2(10, 10)), 0.0, 1e-9);
    EXPECT_NEAR(curved->getLine(2).getStart().distanceTo(Location2(10, 10)), 0.0, 1e-9);
    EXPECT_NEAR(curved->getLine(2).getRadius(), radius, 1e-12) << "the arc stays on its circle";
    EXPECT_NEAR(curved->getLine(2).getEndPoint(ENDV).distanceTo(Location2(10, 0)), 0.0, 1e-9);
}

TEST_F(PolygonMergeWalk, EdgesTooShortToMergeAreCleanedFromCopies)
{
    // The left side of the first square has a step of 5e-9 in it; the
    // results of either algorithm have no edge that short, and the caller's
    // square keeps its edges.
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "crossing walk" : "ring operations");
        testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, old);
        auto stepped = std::make_unique<polyLineS>();
        stepped->setFromPoints({{0, 0}, {0, 5}, {0, 5 + 5e-9}, {0, 10}, {10, 10}, {10, 0}}, false, true);
        auto other = box(5, 5, 15, 15);
        // The walk's difference through subtractPolyLine, which hands it the
        // second outline turned round.
        for (const int16_t kind : {0, 1, 2}) {
            std::vector<polyLine*> results;
            if (kind == 2 && old) {
                subtractPolyLine(*stepped, other.get(), results, 0.0);
            } else {
                mergePolyLines(stepped.get(), other.get(), results, kind);
            }
            ASSERT_EQ(results.size(), 1u) << kind;
            const double expected[] = {175.0, 25.0, 75.0};
            EXPECT_NEAR(results[0]->getArea(), expected[kind], 1e-6) << kind;
            for (const Line* edge : results[0]->getEdges()) {
                EXPECT_GE(edge->getLength(), 1e-8) << kind;
            }
            release(results);
        }
        EXPECT_EQ(stepped->numEdges(), 6);
    }
    // A plain closed polyline is cleaned the same way.
    polyLine plain;
    plain.setFromPoints({{0, 0}, {0, 5}, {0, 5 + 5e-9}, {0, 10}, {10, 10}, {10, 0}}, false, true);
    auto other = box(5, 5, 15, 15);
    std::vector<polyLine*> results;
    mergePolyLines(&plain, other.get(), results, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0]->getArea(), 175.0, 1e-6);
    for (const Line* edge : results[0]->getEdges()) {
        EXPECT_GE(edge->getLength(), 1e-8);
    }
    release(results);
    EXPECT_EQ(plain.numEdges(), 6);
}

namespace {

std::unique_ptr<polyLineS> through(std::initializer_list<Location2> points)
{
    auto poly = std::make_unique<polyLineS>();
    poly->setFromPoints(std::vector<Location2>(points), false, true);
    return poly;
}

} // namespace

TEST_F(PolygonMergeWalk, TidyingMergesEdgesSplitsNecksAndUncrossesEntries)
{
    // A square with a side in two pieces, an empty entry, two squares joined
    // by a corridor 1 wide and 10 long, and a bow tie.
    std::vector<polyLine*> list{
        through({{0, 0}, {0, 4}, {0, 10}, {10, 10}, {10, 0}}).release(),
        nullptr,
        through({{0, 0}, {0, 10}, {10, 10}, {10, 5.5}, {20, 5.5}, {20, 10}, {30, 10}, {30, 0}, {20, 0}, {20, 4.5},
                 {10, 4.5}, {10, 0}})
            .release(),
        through({{0, 0}, {0, 100}, {100, 40}, {100, 60}}).release(),
    };
    tidyPolyLineList(list, 1.0, 2.0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->numEdges(), 4) << "the two pieces of the side are one edge";
    EXPECT_NEAR(list[0]->getArea(), 100.0, 1e-9);
    // The dumbbell's squares: one in its place, one appended.
    EXPECT_NEAR(list[1]->getArea(), 100.0, 1e-9);
    EXPECT_EQ(list[1]->numEdges(), 4);
    EXPECT_NEAR(list[3]->getArea(), 100.0, 1e-9);
    // The bow tie keeps its outline lobe, the triangle left of its crossing.
    EXPECT_NEAR(list[2]->getArea(), 12500.0 / 3.0, 1e-6);
    EXPECT_EQ(list[2]->numEdges(), 3);
    for (const polyLine* entry : list) {
        EXPECT_FALSE(entry->hasSelfIntersection());
    }
    release(list);
}

TEST_F(PolygonMergeWalk, SubtractAndTidyCutsTheCorridorLeftByTheDifference)
{
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "crossing walk" : "ring operations");
        testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, old);
        // A strip notched from below; the difference notches it from above
        // too, leaving two squares joined by a corridor 1 wide.
        auto notched = through({{0, 0}, {0, 10}, {30, 10}, {30, 0}, {20, 0}, {20, 4.5}, {10, 4.5}, {10, 0}});
        auto cut = box(10, 5.5, 20, 12);
        std::vector<polyLine*> results;
        EXPECT_FALSE(subtractPolyLineAndTidy(*notched, cut.get(), results, 1.0, 2.0, 0.0));
        ASSERT_EQ(results.size(), 2u);
        EXPECT_NEAR(areaOf(results), 200.0, 1e-6);
        release(results);
        // Without the neck search the difference is one piece.
        EXPECT_FALSE(subtractPolyLine(*notched, cut.get(), results, 0.0));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NEAR(areaOf(results), 210.0, 1e-6);
        release(results);
    }
}

TEST_F(PolygonMergeWalk, DifferenceTakesTheSecondAsCallersHandItUnderEitherAlgorithm)
{
    // First minus second, the second as an outline running the same way as
    // the first (the way every caller of the difference holds it): sharing
    // edges, crossing through, cutting across the middle into two pieces,
    // and over a corner.
    struct Case {
        const char* name;
        double second[4];
        double area;
        size_t pieces;
    };
    const Case cases[] = {
        {"shared edges", {200, 0, 300, 100}, 20000.0, 1},
        {"crossing through the end", {200, -50, 400, 150}, 20000.0, 1},
        {"across the middle", {100, -50, 200, 150}, 20000.0, 2},
        {"over a corner", {250, 50, 400, 150}, 27500.0, 1},
    };
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "crossing walk" : "ring operations");
        testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, old);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto first = box(0, 0, 300, 100);
            auto second = box(c.second[0], c.second[1], c.second[2], c.second[3]);
            ASSERT_GT(second->getArea(), 0.0);
            std::vector<polyLine*> results;
            mergePolyLines(first.get(), second.get(), results, 2);
            EXPECT_EQ(results.size(), c.pieces);
            EXPECT_NEAR(areaOf(results), c.area, 1e-6);
            release(results);
            EXPECT_NEAR(second->getArea(), (c.second[2] - c.second[0]) * (c.second[3] - c.second[1]), 1e-9);
        }
    }
}

TEST_F(PolygonMergeWalk, DifferenceKeepsWhatLiesInTheSecondsHole)
{
    // A band across the first with a window in it: what of the first shows
    // through the window stays.
    testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, true);
    auto first = box(0, 0, 300, 100);
    auto second = box(100, -50, 200, 150);
    auto window = box(120, 20, 180, 80);
    window->reverse();
    ASSERT_TRUE(second->addContained(window.release(), true));
    std::vector<polyLine*> results;
    mergePolyLines(first.get(), second.get(), results, 2);
    EXPECT_EQ(results.size(), 3u);
    EXPECT_NEAR(areaOf(results), 20000.0 + 3600.0, 1e-6);
    release(results);
}

TEST_F(PolygonMergeWalk, ListUnionThatAnswersTwoLoopsEndsWithTheInternalError)
{
    // Every union the walk traces answers a second, far loop: that is no
    // union. The list keeps its polylines, the internal error is reported,
    // and the scan ends (taking the pieces and scanning again never did).
    testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, true);
    setTracedLoopsHook([](int16_t kind, std::vector<polyLineS*>& outlines) {
        if (kind == 0) {
            outlines.push_back(box(100, 100, 101, 101).release());
        }
    });
    std::vector<polyLine*> list{box(0, 0, 10, 10).release(), box(5, 5, 15, 15).release()};
    const polyLine* first = list[0];
    const polyLine* second = list[1];
    testing_support::ReportWatch watch(true);
    unitePolyLineList(list);
    EXPECT_GE(watch.count("314002883"), 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], second);
    EXPECT_NEAR(list[0]->getArea(), 100.0, 1e-9);
    release(list);
}

TEST_F(PolygonMergeWalk, SquaresThatMeetAlongTheirEdgesCombineAlikeUnderEitherAlgorithm)
{
    // Outlines that meet along a whole edge, part of one, at a corner, or
    // from inside along an edge. The first square is 0..100 both ways. Where
    // the two algorithms differ it is by design: the walk unites nothing that
    // only meets at a corner, the ring operations keep it as one pinched loop.
    struct Answer {
        double area;
        size_t pieces;
    };
    struct Case {
        const char* name;
        double second[4];
        Answer rings[3]; // union, intersection, difference
        Answer walk[3];
    };
    const Case cases[] = {
        {"a whole edge", {100, 0, 200, 100}, {{20000.0, 1}, {0.0, 0}, {10000.0, 1}},
         {{20000.0, 1}, {0.0, 0}, {10000.0, 1}}},
        {"part of an edge", {100, 50, 200, 150}, {{20000.0, 1}, {0.0, 0}, {10000.0, 1}},
         {{20000.0, 1}, {0.0, 0}, {10000.0, 1}}},
        {"the whole edge and more", {100, -50, 200, 150}, {{30000.0, 1}, {0.0, 0}, {10000.0, 1}},
         {{30000.0, 1}, {0.0, 0}, {10000.0, 1}}},
        {"the whole edge from one corner on", {100, 0, 200, 150}, {{25000.0, 1}, {0.0, 0}, {10000.0, 1}},
         {{25000.0, 1}, {0.0, 0}, {10000.0, 1}}},
        {"overlapping along two edges", {50, 0, 200, 100}, {{20000.0, 1}, {5000.0, 1}, {5000.0, 1}},
         {{20000.0, 1}, {5000.0, 1}, {5000.0, 1}}},
        {"a corner", {100, 100, 200, 200}, {{20000.0, 1}, {0.0, 0}, {10000.0, 1}},
         {{0.0, 0}, {0.0, 0}, {10000.0, 1}}},
        {"inside along an edge", {0, 25, 50, 75}, {{10000.0, 1}, {2500.0, 1}, {7500.0, 1}},
         {{10000.0, 1}, {2500.0, 1}, {7500.0, 1}}},
    };
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "crossing walk" : "ring operations");
        testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, old);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (const int16_t kind : {0, 1, 2}) {
                SCOPED_TRACE(kind == 0 ? "union" : kind == 1 ? "intersection" : "difference");
                const Answer& want = old ? c.walk[kind] : c.rings[kind];
                auto first = box(0, 0, 100, 100);
                auto second = box(c.second[0], c.second[1], c.second[2], c.second[3]);
                std::vector<polyLine*> results;
                mergePolyLines(first.get(), second.get(), results, kind);
                EXPECT_EQ(results.size(), want.pieces);
                EXPECT_NEAR(areaOf(results), want.area, 1e-6);
                for (const polyLine* p : results) {
                    EXPECT_GT(p->getArea(), 0.0);
                }
                release(results);
            }
        }
    }
}

TEST_F(PolygonMergeWalk, OutlinesThatCrossAtCornersCombineUnderEitherAlgorithm)
{
    // Crossings at a corner of both outlines: the square's right edge runs
    // along the other's edge and its bottom edge goes on inside the other,
    // which it leaves at (40,0), the two overlapping in the triangle (40,0)
    // (100,0) (40,50); and a diagonal through the square's corner (100,100)
    // with a corner of its own there, overlapping in (50,50) (100,100)
    // (100,50).
    struct Case {
        const char* name;
        std::vector<Location2> corners;
        double overlap;
    };
    const Case cases[] = {
        {"along an edge and on inside", {{100, 0}, {100, 100}, {200, 100}, {200, -50}, {40, -50}, {40, 50}},
         0.5 * 60.0 * 50.0},
        {"a diagonal through the corner", {{50, 50}, {100, 100}, {150, 150}, {150, 50}}, 0.5 * 50.0 * 50.0},
    };
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "crossing walk" : "ring operations");
        testing_support::FlagPreferenceGuard guard(kPrefOldBooleans, old);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto first = box(0, 0, 100, 100);
            auto second = std::make_unique<polyLineS>();
            second->setFromPoints(c.corners, false, true);
            ASSERT_GT(second->getArea(), 0.0);
            const double expected[3] = {first->getArea() + second->getArea() - c.overlap, c.overlap,
                                        first->getArea() - c.overlap};
            for (const int16_t kind : {0, 1, 2}) {
                SCOPED_TRACE(kind == 0 ? "union" : kind == 1 ? "intersection" : "difference");
                std::vector<polyLine*> results;
                mergePolyLines(first.get(), second.get(), results, kind);
                EXPECT_EQ(results.size(), 1u);
                EXPECT_NEAR(areaOf(results), expected[kind], 1e-6);
                release(results);
            }
        }
    }
}
