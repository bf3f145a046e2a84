// Crossings of two polylines and the hits of a line on a polyline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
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

// The crossings of a polyline with the closed outline through the corners
// (walked the other way round when reversed).
std::vector<mergePoint> crossingsWithOutline(const polyLine& first, const std::vector<Location2>& corners,
                                             bool reversed)
{
    polyLineS other;
    other.setFromPoints(corners, reversed, true);
    std::vector<mergePoint> crossings;
    findPolyLineCrossings(first, &other, crossings);
    return crossings;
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

TEST(PolylineLineHits, ASegmentsHitsAreTheLineSearchsAnswerOverEveryOutline)
{
    // Outlines of straight edges, each walked both ways: a comb, a slanted
    // pentagon and a box with a square hole. Lines at many angles and
    // offsets, some through corners, along edges or ending inside, give the
    // segment search the same hits as the general search of the same line.
    const std::vector<std::vector<Location2>> shapes{
        {{0, 0}, {0, 30}, {10, 30}, {10, 12}, {14, 12}, {14, 30}, {24, 30}, {24, 12}, {28, 12}, {28, 30}, {40, 30},
         {40, 0}},
        {{0, 0}, {0, 20}, {7, 31}, {33, 27}, {30, 0}},
        {{0, 0}, {0, 40}, {40, 40}, {40, 0}}};
    size_t compared = 0;
    for (size_t shape = 0; shape < shapes.size(); ++shape) {
        for (const bool reversed : {false, true}) {
            std::vector<Location2> corners = shapes[shape];
            if (reversed) {
                std::reverse(corners.begin(), corners.end());
            }
            polyLineS outline;
            outline.setFromPoints(corners, false, true);
            if (shape == 2) {
                auto* hole = new polyLineS();
                hole->setFromPoints({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, false, true);
                hole->setHole(true);
                ASSERT_TRUE(outline.addContained(hole, true));
            }
            for (int angle = 0; angle < 180; angle += 15) {
                const double a = angle * M_PI / 180.0;
                const Vector2 u(std::cos(a), std::sin(a), 1.0);
                for (double offset = -45.0; offset <= 45.0; offset += 1.5) {
                    for (const double reach : {120.0, 30.0}) {
                        const Location2 from(20 - u.dx * reach / 2 + u.dy * offset, 20 - u.dy * reach / 2 - u.dx * offset);
                        const pvector segment(from, Vector2(u.dx, u.dy, reach));
                        std::vector<mergePoint> quick;
                        std::vector<mergePoint> general;
                        const int32_t n = intersectSegmentWithPolyLine(outline, segment, quick, 6, 0.0);
                        const Line line(segment);
                        const int32_t m = intersectLineWithPolyLine(outline, line, general, 6, 0.0);
                        SCOPED_TRACE(::testing::Message() << "shape " << shape << (reversed ? " reversed" : "")
                                                          << " angle " << angle << " offset " << offset
                                                          << " reach " << reach);
                        ASSERT_EQ(n, m);
                        ASSERT_EQ(quick.size(), general.size());
                        for (size_t j = 0; j < quick.size(); ++j) {
                            EXPECT_NEAR(quick[j].position, general[j].position, 1e-9) << j;
                            EXPECT_NEAR(quick[j].x, general[j].x, 1e-9) << j;
                            EXPECT_NEAR(quick[j].y, general[j].y, 1e-9) << j;
                            EXPECT_EQ(quick[j].plin[0], nullptr) << j;
                            EXPECT_EQ(quick[j].plin[1], general[j].plin[1]) << j;
                            EXPECT_EQ(quick[j].end[1], general[j].end[1]) << j;
                            EXPECT_EQ(quick[j].mark, general[j].mark) << j;
                        }
                        compared += quick.size();
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 1000u);
}

TEST(PolylineCrossings, CutLoopRemovesTheTwistBetweenTheTwoEdges)
{
    // A clockwise square whose bottom side makes a counter-clockwise ear
    // below itself: the edge leftwards along the bottom is crossed at
    // (5.5, 0) by the edge coming back up out of the ear. With the bottom
    // side in two pieces, the piece the crossing lies in is left 0.00005
    // long by the cut and goes.
    struct Case {
        double splitAt; // where the bottom side is divided (10: it is not)
        size_t edgesLeft;
        bool swapEdges;
    };
    const Case cases[] = {{10.0, 6, false}, {10.0, 6, true}, {5.50005, 6, false}};
    for (const Case& c : cases) {
        std::vector<Location2> points{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
        if (c.splitAt != 10.0) {
            points.push_back({c.splitAt, 0});
        }
        const size_t bottom = points.size() - 1;
        for (const Location2 p : {Location2(4, 0), Location2(4, -2), Location2(6, -2), Location2(5, 2)}) {
            points.push_back(p);
        }
        polyLineS poly;
        poly.setFromPoints(points, false, true);
        Line* along = &poly.getLine(int32_t(bottom));
        Line* back = &poly.getLine(int32_t(bottom + 3));
        mergePoint crossing;
        crossing.x = 5.5;
        crossing.y = 0.0;
        crossing.plin[0] = c.swapEdges ? back : along;
        crossing.plin[1] = c.swapEdges ? along : back;
        ASSERT_TRUE(crossing.cutLoop()) << c.splitAt;
        EXPECT_EQ(size_t(poly.numEdges()), c.edgesLeft) << c.splitAt;
        EXPECT_NEAR(poly.getSignedArea(), 100.0 - 5.5, 1e-6) << c.splitAt;
        EXPECT_NEAR(back->getEndPoint(STARTV).distanceTo({5.5, 0}), 0.0, 1e-12);
        for (int32_t i = 0; i < poly.numEdges(); ++i) {
            EXPECT_GE(poly.getLine(i).getEndPoint(STARTV).y, 0.0) << c.splitAt << " edge " << i;
        }
    }
}

TEST(PolylineCrossings, CutLoopLeavesEdgesOfTwoPolylines)
{
    auto a = square(0, 0, 2);
    auto b = square(1, 1, 2);
    std::vector<mergePoint> crossings;
    findPolyLineCrossings(*a, b.get(), crossings);
    ASSERT_FALSE(crossings.empty());
    EXPECT_FALSE(crossings[0].cutLoop());
    EXPECT_EQ(a->numEdges(), 4);
    EXPECT_EQ(b->numEdges(), 4);
}

TEST(PolylineLineHits, AnArcEntersAndLeavesAlongItsCircle)
{
    auto box = square(0, 0, 10);
    std::vector<mergePoint> hits;
    // Radius 8 about (5, -5) from 30 to 150 degrees: in through the right
    // side, out through the left.
    const cirArc across({5, -5}, 8.0, M_PI / 6.0, 5.0 * M_PI / 6.0, false);
    const double side = std::acos(5.0 / 8.0);
    ASSERT_EQ(intersectLineWithPolyLine(*box, across, hits, 10, 0.5), 2);
    EXPECT_EQ(hits[0].mark, kCrossingEnters);
    EXPECT_EQ(hits[1].mark, kCrossingLeaves);
    EXPECT_NEAR(hits[0].position, 8.0 * (side - M_PI / 6.0), 1e-9);
    EXPECT_NEAR(hits[1].position, 8.0 * (5.0 * M_PI / 6.0 - side), 1e-9);
    EXPECT_NEAR(hits[0].x, 10.0, 1e-9);
    EXPECT_NEAR(hits[1].x, 0.0, 1e-9);
    EXPECT_EQ(hits[0].plin[0], &across);

    // Radius 3 about (9, 5) from 90 to 340 degrees: it starts inside and
    // its circle behind the start enters through the right side (at 70.5
    // degrees); it leaves there at 289.5 degrees. The entry is held at
    // -tolerance.
    const cirArc out({9, 5}, 3.0, M_PI / 2.0, 340.0 * M_PI / 180.0, false);
    const double crossing = std::acos(1.0 / 3.0);
    ASSERT_EQ(intersectLineWithPolyLine(*box, out, hits, 10, 0.5), 2);
    EXPECT_DOUBLE_EQ(hits[0].position, -0.5);
    EXPECT_NEAR(hits[1].position, 3.0 * (2.0 * M_PI - crossing - M_PI / 2.0), 1e-9);
    EXPECT_NEAR(hits[1].x, 10.0, 1e-9);
    EXPECT_NEAR(Location2(hits[0].x, hits[0].y).distanceTo({9, 5}), 3.0, 1e-9) << "on the circle";
}

TEST(PolylineLineHits, AnArcEndingInsideIsSearchedFurtherAlongItsCircle)
{
    auto box = square(0, 0, 10);
    std::vector<mergePoint> hits;
    // Half circles of radius 3 from 90 to 270 degrees. The second search
    // reaches round the circle by 2/3 of a radius (2.07 of its 3 with the
    // two reaches held to 0.66 of the rest of the circle).
    const double reach = 3.0 * (0.66 * 3.0 * M_PI / 9.0);
    const double length = 3.0 * M_PI;
    // About (8.5, 5) the circle leaves the box at 60 and 300 degrees, which
    // the first search (half a radius round) does not reach and the second
    // does: the hits are there, 30 degrees of the circle beyond each end.
    const cirArc reaching({8.5, 5}, 3.0, M_PI / 2.0, 3.0 * M_PI / 2.0, false);
    ASSERT_EQ(intersectLineWithPolyLine(*box, reaching, hits, 10, 5.0), 2);
    EXPECT_NEAR(hits[0].position, -M_PI / 2.0, 1e-9);
    EXPECT_NEAR(hits[1].position, length + M_PI / 2.0, 1e-9);
    EXPECT_NEAR(hits[0].x, 10.0, 1e-9);
    EXPECT_NE(hits[0].plin[1], nullptr);
    // About (5, 5) the circle stays inside: an entry and an exit are put in
    // half the reach beyond the ends, on the circle, with no edge of the box.
    const cirArc inside({5, 5}, 3.0, M_PI / 2.0, 3.0 * M_PI / 2.0, false);
    ASSERT_EQ(intersectLineWithPolyLine(*box, inside, hits, 10, 5.0), 2);
    EXPECT_EQ(hits[0].mark, kCrossingEnters);
    EXPECT_EQ(hits[1].mark, kCrossingLeaves);
    EXPECT_NEAR(hits[0].position, -reach / 2.0, 1e-9);
    EXPECT_NEAR(hits[1].position, length + reach / 2.0, 1e-9);
    for (const mergePoint& hit : hits) {
        EXPECT_NEAR(Location2(hit.x, hit.y).distanceTo({5, 5}), 3.0, 1e-9);
        EXPECT_EQ(hit.plin[0], &inside);
        EXPECT_EQ(hit.plin[1], nullptr);
    }
    // Clockwise from 270 to 90 degrees the arc runs the same way round: its
    // entry lies behind its start at 270 degrees, right of and below it.
    const cirArc turned({5, 5}, 3.0, 3.0 * M_PI / 2.0, M_PI / 2.0, true);
    ASSERT_EQ(intersectLineWithPolyLine(*box, turned, hits, 10, 5.0), 2);
    EXPECT_NEAR(hits[0].position, -reach / 2.0, 1e-9);
    EXPECT_GT(hits[0].x, 5.0);
    EXPECT_LT(hits[0].y, 2.5);
    // Held to the tolerance like a line's.
    ASSERT_EQ(intersectLineWithPolyLine(*box, inside, hits, 10, 0.5), 2);
    EXPECT_DOUBLE_EQ(hits[0].position, -0.5);
    EXPECT_DOUBLE_EQ(hits[1].position, length + 0.5);
}

TEST(PolylineLineHits, SegmentHitsNameNoEdgeOfTheSearchLine)
{
    auto box = square(0, 0, 10);
    std::vector<mergePoint> hits;
    ASSERT_EQ(intersectSegmentWithPolyLine(*box, pvector(Location2(-4, 5), Location2(14, 5)), hits, 10, 0.5), 2);
    for (const mergePoint& hit : hits) {
        EXPECT_EQ(hit.plin[0], nullptr);
        ASSERT_NE(hit.plin[1], nullptr);
        EXPECT_EQ(hit.plin[1]->getOwnerPolyLine(), box.get());
    }
}

TEST(PolylineCrossings, OneCrossingStaysOnlyForASingleArc)
{
    auto box = square(0, 0, 10);
    std::vector<mergePoint> crossings;
    // From inside across the right side, once.
    polyLine arcOnly;
    arcOnly.appendEdge(new cirArc({11, 5}, 2.0, M_PI / 2.0, 200.0 * M_PI / 180.0, false));
    findPolyLineCrossings(arcOnly, box.get(), crossings);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_NEAR(crossings[0].x, 10.0, 1e-9);
    EXPECT_NEAR(crossings[0].y, 5.0 + 2.0 * std::sin(2.0 * M_PI / 3.0), 1e-9);
    polyLine lineOnly;
    lineOnly.appendEdge(new Line(pvector(Location2(9, 5), Location2(12, 5))));
    findPolyLineCrossings(lineOnly, box.get(), crossings);
    EXPECT_TRUE(crossings.empty());
}

TEST(PolylineLineHits, AnExitPutInAfterAnArcLiesBeyondItsEnd)
{
    // Radius 3 about the origin, the arc leaving a gap of 3 radians at the
    // bottom of its circle (so 0.66 of the rest is 5.94). The box's bottom
    // side crosses the circle 0.45 radians after the arc's end and 0.6
    // radians before its start. The first search (half a radius, 0.5
    // radians, each way) finds only the exit, so an entry is put in and the
    // second search reaches 0.792 radians back and 0.396 on: it finds the
    // entry but not the exit, which is put in a unit after the arc's end,
    // measured like every position from the search arc's longer start.
    const double startAngle = -M_PI / 2.0 + 1.5;
    const double endAngle = startAngle + 2.0 * M_PI - 3.0;
    const cirArc arc({0, 0}, 3.0, startAngle, endAngle, false);
    const Location2 exit(3.0 * std::cos(endAngle + 0.45), 3.0 * std::sin(endAngle + 0.45));
    const Location2 entry(3.0 * std::cos(startAngle - 0.6), 3.0 * std::sin(startAngle - 0.6));
    const double slope = (entry.y - exit.y) / (entry.x - exit.x);
    auto bottomAt = [&](double x) { return exit.y + slope * (x - exit.x); };
    polyLineS box;
    box.setFromPoints({{-10, bottomAt(-10)}, {-10, 10}, {10, 10}, {10, bottomAt(10)}}, false, true);
    std::vector<mergePoint> hits;
    ASSERT_EQ(intersectLineWithPolyLine(box, arc, hits, 10, 5.0), 2);
    EXPECT_EQ(hits[0].mark, kCrossingEnters);
    EXPECT_NEAR(hits[0].position, -1.8, 1e-9);
    EXPECT_NEAR(Location2(hits[0].x, hits[0].y).distanceTo(entry), 0.0, 1e-9);
    EXPECT_EQ(hits[1].mark, kCrossingLeaves);
    EXPECT_NEAR(hits[1].position, arc.getLength() + 1.0, 1e-9);
    EXPECT_EQ(hits[1].plin[1], nullptr);
    const Location2 putIn(3.0 * std::cos(endAngle + 1.0 / 3.0), 3.0 * std::sin(endAngle + 1.0 / 3.0));
    EXPECT_NEAR(Location2(hits[1].x, hits[1].y).distanceTo(putIn), 0.0, 1e-9);
}

TEST(PolylineCrossings, AClosePairAcrossTheFirstCornerLeavesTheListEnteringFirst)
{
    // A spike whose tip is the first point, cut 0.15 from the tip (the first
    // and the last record, 0.009 apart), and a band of the spike further on
    // covered by a lobe of the same polyline.
    auto spike = std::make_unique<polyLineS>();
    spike->setFromPoints({{0, 0}, {100, 3}, {100, -3}}, false, true);
    const std::vector<Location2> corners{{-10, -10}, {-10, 10},  {60, 10},    {60, -10},
                                         {50, -10},  {50, 5},    {0.15, 5},   {0.15, -10}};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "as given");
        const std::vector<mergePoint> crossings = crossingsWithOutline(*spike, corners, reversed);
        // The tip's pair is gone; the band's two entries and two exits stay,
        // entering first and alternating.
        ASSERT_EQ(crossings.size(), 4u);
        for (size_t i = 0; i < crossings.size(); ++i) {
            EXPECT_EQ(crossings[i].mark, i % 2 == 0 ? kCrossingEnters : kCrossingLeaves) << i;
            EXPECT_GE(std::fabs(crossings[i].x - 55.0), 5.0 - 1e-9) << i;
        }
    }
}

TEST(PolylineCrossings, ATouchBetweenTheExitAndTheEntryKeepsTheCrossings)
{
    // A strip that touches the square's first side with one corner at
    // (0, 5), then runs round outside it and covers its upper right part:
    // along the square the touch comes first, then the two crossings.
    auto box = square(0, 0, 10);
    const std::vector<Location2> corners{{0, 5}, {-2, 6}, {-2, 12}, {6, 12}, {6, 6},
                                         {12, 6}, {12, 14}, {-4, 14}, {-4, 4}};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "as given");
        const std::vector<mergePoint> crossings = crossingsWithOutline(*box, corners, reversed);
        ASSERT_EQ(crossings.size(), 2u);
        EXPECT_EQ(crossings[0].mark, kCrossingEnters);
        EXPECT_EQ(crossings[1].mark, kCrossingLeaves);
        for (const mergePoint& c : crossings) {
            const bool top = std::fabs(c.x - 6) < 1e-9 && std::fabs(c.y - 10) < 1e-9;
            const bool right = std::fabs(c.x - 10) < 1e-9 && std::fabs(c.y - 6) < 1e-9;
            EXPECT_TRUE(top || right) << c.x << " " << c.y;
        }
    }
}

TEST(PolylineCrossings, AVertexSideIsPositiveOnTheRightOfTheCorner)
{
    // The sides of the corner at (10,10) of a clockwise square 0..10 (its
    // top edge runs on to the right side going down): the square's inside
    // is on the right of the way it runs, as for every signed distance of
    // the engine; a point on an edge's line is on neither side.
    auto sq = square(0, 0, 10);
    const Line* top = nullptr;
    for (int32_t i = 0; i < sq->numEdges(); ++i) {
        const Line& e = sq->getLine(i);
        if (std::fabs(e.getEndPoint(ENDV).x - 10) < 1e-9 && std::fabs(e.getEndPoint(ENDV).y - 10) < 1e-9) {
            top = &e;
        }
    }
    ASSERT_NE(top, nullptr);
    struct Case {
        Location2 probe;
        int16_t side;
    };
    const Case cases[] = {
        {{5, 5}, 1}, {{9, 9}, 1}, {{15, 15}, -1}, {{5, 12}, -1}, {{12, 5}, -1}, {{5, 10}, 0}, {{10, 5}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vertexSide(c.probe, *top, ENDV), c.side) << c.probe.x << " " << c.probe.y;
        // The same corner seen from the edge after it.
        EXPECT_EQ(vertexSide(c.probe, *top->next(ENDV), STARTV), c.side) << c.probe.x << " " << c.probe.y;
    }
}
