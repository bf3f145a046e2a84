// Crossings of two polylines and the hits of a line on a polyline.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolylineCrossings.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "foundation/pvector.h"

namespace {

std::unique_ptr<polyLineS> square(double x, double y, double size)
{
    auto poly = std::make_unique<polyLineS>();
    // Clockwise with y up: the engine's outline orientation.
    poly->setFromPoints({{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}}, false, true);
    return poly;
}

mergePoint record(double position, int16_t kind, Line* edge)
{
    mergePoint r;
    r.position = position;
    r.x = position;
    r.mark = kind;
    r.plin[0] = edge;
    return r;
}

} // namespace

TEST(PolylineCrossings, OverlappingSquaresGiveAlternatingPair)
{
    auto a = square(0, 0, 2);
    auto b = square(1, 1, 2);
    std::vector<mergePoint> crossings;
    findPolyLineCrossings(*a, b.get(), crossings);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_EQ(crossings[0].mark, kCrossingEnters);
    EXPECT_EQ(crossings[1].mark, kCrossingLeaves);
    for (const mergePoint& c : crossings) {
        const bool atOneTwo = std::fabs(c.x - 1) < 1e-9 && std::fabs(c.y - 2) < 1e-9;
        const bool atTwoOne = std::fabs(c.x - 2) < 1e-9 && std::fabs(c.y - 1) < 1e-9;
        EXPECT_TRUE(atOneTwo || atTwoOne) << c.x << " " << c.y;
        EXPECT_EQ(c.plin[0]->getOwnerPolyLine(), a.get());
        EXPECT_EQ(c.plin[1]->getOwnerPolyLine(), b.get());
    }
    // Squares apart, and squares touching at a corner: nothing.
    auto apart = square(5, 5, 1);
    findPolyLineCrossings(*a, apart.get(), crossings);
    EXPECT_TRUE(crossings.empty());
    auto corner = square(2, 2, 1);
    findPolyLineCrossings(*a, corner.get(), crossings);
    EXPECT_TRUE(crossings.empty());
}

TEST(PolylineCrossings, MissingSecondPolylineIsAFailedCheck)
{
    testing_support::ReportWatch watch;
    auto a = square(0, 0, 2);
    std::vector<mergePoint> crossings(3);
    findPolyLineCrossings(*a, nullptr, crossings);
    EXPECT_TRUE(crossings.empty());
    EXPECT_GE(watch.count("rS2 != NULL"), 1);
}

TEST(PolylineCrossings, CloseRecordsOfOppositeSignsGoPositiveFirstAndTheOrderEnds)
{
    Line edge(pvector(Location2(0, 0), Location2(10, 0)));
    Line other(pvector(Location2(0, 1), Location2(10, 1)));
    // A -1 at 1.0 and a +1 at 1.00005 on one edge: the +1 goes first.
    std::vector<mergePoint> list{record(1.0, kCrossingLeaves, &edge), record(1.00005, kCrossingEnters, &edge)};
    orderCrossingsAlongEdges(list);
    EXPECT_EQ(list[0].mark, kCrossingEnters);
    EXPECT_EQ(list[1].mark, kCrossingLeaves);
    // Given the other way round it stays.
    orderCrossingsAlongEdges(list);
    EXPECT_EQ(list[0].mark, kCrossingEnters);
    // Further apart, and same signs, go by position.
    std::vector<mergePoint> apart{record(3.0, kCrossingEnters, &edge), record(2.0, kCrossingLeaves, &edge),
                                  record(2.00001, kCrossingLeaves, &edge), record(0.5, kCrossingEnters, &other)};
    orderCrossingsAlongEdges(apart);
    EXPECT_EQ(apart[0].position, 2.0);
    EXPECT_EQ(apart[1].position, 2.00001);
    EXPECT_EQ(apart[2].position, 3.0);
    EXPECT_EQ(apart[3].position, 0.5) << "records of another edge stay where they are";
    // A record of another edge between two of one edge keeps them apart:
    // records only change places with neighbours of their own edge.
    std::vector<mergePoint> split{record(3.0, kCrossingEnters, &edge), record(0.5, kCrossingEnters, &other),
                                  record(1.0, kCrossingLeaves, &edge)};
    orderCrossingsAlongEdges(split);
    EXPECT_EQ(split[0].position, 3.0);
    EXPECT_EQ(split[1].position, 0.5);
    EXPECT_EQ(split[2].position, 1.0);
    // A long run given backwards comes out by position, close opposite
    // records within it positive first.
    std::vector<mergePoint> backwards;
    for (int k = 12; k > 0; --k) {
        backwards.push_back(record(double(k), k % 2 == 0 ? kCrossingLeaves : kCrossingEnters, &edge));
    }
    backwards.push_back(record(6.00005, kCrossingEnters, &edge));
    orderCrossingsAlongEdges(backwards);
    for (size_t i = 1; i < backwards.size(); ++i) {
        EXPECT_LT(backwards[i - 1].position, backwards[i].position + 0.0001) << i;
    }
    EXPECT_EQ(backwards[5].position, 6.00005);
    EXPECT_EQ(backwards[6].position, 6.0);
}

TEST(PolylineLineHits, SegmentInsideHitsAtTheExtendedEnds)
{
    auto box = square(0, 0, 10);
    std::vector<mergePoint> hits;
    const pvector inside(Location2(2, 5), Location2(6, 5));
    ASSERT_EQ(intersectSegmentWithPolyLine(*box, inside, hits, 10, 0.5), 2);
    EXPECT_EQ(hits[0].mark, kCrossingEnters);
    EXPECT_EQ(hits[1].mark, kCrossingLeaves);
    EXPECT_DOUBLE_EQ(hits[0].position, -0.5);
    EXPECT_DOUBLE_EQ(hits[1].position, 4.5);
    EXPECT_DOUBLE_EQ(hits[0].x, 1.5);
    EXPECT_DOUBLE_EQ(hits[1].x, 6.5);
    EXPECT_EQ(intersectSegmentWithPolyLine(*box, inside, hits, 1, 0.5), 1);
    EXPECT_EQ(hits.size(), 1u);

    // Through the box: the hits at its sides, measured from the line's start.
    const pvector through(Location2(-4, 5), Location2(14, 5));
    ASSERT_EQ(intersectSegmentWithPolyLine(*box, through, hits, 10, 0.5), 2);
    EXPECT_NEAR(hits[0].position, 4.0, 1e-9);
    EXPECT_NEAR(hits[1].position, 14.0, 1e-9);

    // Missing it from outside: none.
    const pvector miss(Location2(-4, 15), Location2(14, 15));
    EXPECT_EQ(intersectSegmentWithPolyLine(*box, miss, hits, 10, 0.5), 0);
    EXPECT_TRUE(hits.empty());
}
