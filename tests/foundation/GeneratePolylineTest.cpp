// Joining loose lines into polylines: which lines join (alike and touching),
// closing loops, any order and direction of a rectangle's sides, closing and
// dropping open chains, and the preference of the start-start join.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/GeneratePolylineEngine.h"

namespace {

Line* makeLine(double x0, double y0, double x1, double y1)
{
    return new Line(pvector(Location2(x0, y0), Location2(x1, y1)));
}

bool near(const Location2& a, const Location2& b, double within = 1e-9)
{
    return std::hypot(a.x - b.x, a.y - b.y) <= within;
}

// Each edge ends where the next one starts (the last wraps to the first on a
// closed polyline).
void expectConnected(const polyLine& poly)
{
    const std::vector<Line*> edges = poly.getEdges();
    const std::size_t count = edges.size();
    const std::size_t links = poly.isClosed() ? count : count - 1;
    for (std::size_t k = 0; k < links; ++k) {
        EXPECT_TRUE(near(edges[k]->getEndPoint(ENDV), edges[(k + 1) % count]->getEndPoint(STARTV), 1e-4))
            << "edge " << k;
    }
}

struct AttributeCase {
    std::string name;
    std::function<void(Line&)> change;
};

class GeneratePolylineAttributes : public testing::TestWithParam<AttributeCase> {};

} // namespace

TEST_P(GeneratePolylineAttributes, LinesThatLookDifferentStaySeparate)
{
    std::vector<Line*> lines{makeLine(0, 0, 10, 0), makeLine(10.00005, 0, 10, 10)};
    GetParam().change(*lines[1]);
    const auto result = generatePolylines(lines, false, false, false);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0]->numEdges(), 1);
    EXPECT_EQ(result[1]->numEdges(), 1);
    EXPECT_FALSE(result[0]->isClosed());
}

INSTANTIATE_TEST_SUITE_P(
    Differences, GeneratePolylineAttributes,
    testing::Values(AttributeCase{"weight", [](Line& l) { l.setLineWeight(3); }},
                    AttributeCase{"layer", [](Line& l) { l.setLayerId(LayerID(5)); }},
                    AttributeCase{"colour", [](Line& l) { l.setByLayerColor(byLayerColor(rgbColor(255, 0, 0), false)); }},
                    AttributeCase{"colourByLayerFlag",
                                  [](Line& l) {
                                      // Same channels, only the by-layer choice differs.
                                      l.setByLayerColor(byLayerColor(l.getColor(), !l.isColorByLayer()));
                                  }},
                    AttributeCase{"style", [](Line& l) { l.setLineStyle(2); }}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return info.param.name; });

TEST(GeneratePolyline, AlikeLinesWithinTheToleranceJoin)
{
    std::vector<Line*> lines{makeLine(0, 0, 10, 0), makeLine(10.00005, 0, 10, 10)};
    const auto result = generatePolylines(lines, false, false, false);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]->numEdges(), 2);
    EXPECT_FALSE(result[0]->isClosed());
    expectConnected(*result[0]);
}

TEST(GeneratePolyline, EndsFartherThanTheToleranceDoNotJoin)
{
    std::vector<Line*> lines{makeLine(0, 0, 10, 0), makeLine(10.0002, 0, 10, 10)};
    const auto result = generatePolylines(lines, false, false, false);
    EXPECT_EQ(result.size(), 2u);
}

TEST(GeneratePolyline, TwoLinesTouchingAtBothEndsCloseALoop)
{
    // Every combination of directions of the two lines.
    const std::array<std::array<double, 8>, 4> cases{{
        {0, 0, 10, 5, 10, 5, 0, 0},
        {0, 0, 10, 5, 0, 0, 10, 5},
        {10, 5, 0, 0, 10, 5, 0, 0},
        {10, 5, 0, 0, 0, 0, 10, 5},
    }};
    for (const auto& c : cases) {
        std::vector<Line*> lines{makeLine(c[0], c[1], c[2], c[3]), makeLine(c[4], c[5], c[6], c[7])};
        const auto result = generatePolylines(lines, false, false, false);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_TRUE(result[0]->isClosed());
        EXPECT_EQ(result[0]->numEdges(), 2);
        expectConnected(*result[0]);
    }
}

TEST(GeneratePolyline, RectangleSidesInAnyOrderAndDirectionGiveOneOrientedLoop)
{
    // Sides of a 10 x 4 rectangle, each from one corner to the next.
    const std::array<std::array<double, 4>, 4> sides{{{0, 0, 10, 0}, {10, 0, 10, 4}, {10, 4, 0, 4}, {0, 4, 0, 0}}};
    std::array<int, 4> order{0, 1, 2, 3};
    int cases = 0;
    do {
        for (int flips = 0; flips < 16; ++flips) {
            std::vector<Line*> lines;
            for (int k = 0; k < 4; ++k) {
                const auto& s = sides[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
                // Tiny offsets keep the ends inside the tolerance, not equal.
                const double e = 1e-5 * k;
                lines.push_back(((flips >> k) & 1) != 0 ? makeLine(s[2] + e, s[3], s[0], s[1] - e)
                                                        : makeLine(s[0], s[1] - e, s[2] + e, s[3]));
            }
            const auto result = generatePolylines(lines, true, true, true);
            ASSERT_EQ(result.size(), 1u) << "case " << cases;
            polyLineS& loop = *result[0];
            EXPECT_TRUE(loop.isClosed());
            EXPECT_EQ(loop.numEdges(), 4);
            EXPECT_GT(loop.getSignedArea(), 0.0);
            EXPECT_NEAR(std::fabs(loop.getSignedArea()), 40.0, 1e-3);
            expectConnected(loop);
            ++cases;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(cases, 24 * 16);
}

TEST(GeneratePolyline, ClosedOnlyClosesAnOpenChainAndDeletesALoneLine)
{
    std::vector<Line*> lines{makeLine(0, 0, 10, 0), makeLine(10, 0, 10, 10), makeLine(50, 50, 60, 50)};
    const auto result = generatePolylines(lines, true, true, false);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(result.size(), 1u);
    polyLineS& loop = *result[0];
    EXPECT_TRUE(loop.isClosed());
    ASSERT_EQ(loop.numEdges(), 3);
    expectConnected(loop);
    EXPECT_NEAR(loop.getSignedArea(), 50.0, 1e-9);
    // The closing line runs across the gap between (10, 10) and (0, 0).
    bool closingFound = false;
    for (Line* edge : loop.getEdges()) {
        closingFound = closingFound || std::fabs(edge->getLength() - std::sqrt(200.0)) < 1e-9;
    }
    EXPECT_TRUE(closingFound);
}

TEST(GeneratePolyline, ClosedOnlyWithoutCloseOpenDropsOpenChains)
{
    std::vector<Line*> lines{makeLine(0, 0, 10, 0), makeLine(10, 0, 10, 10)};
    EXPECT_TRUE(generatePolylines(lines, false, true, false).empty());
    EXPECT_TRUE(lines.empty());
}

TEST(GeneratePolyline, WithoutClosedOnlyALoneLineIsAPolylineOfItsOwn)
{
    std::vector<Line*> lines{nullptr, makeLine(0, 0, 10, 0), nullptr};
    const auto result = generatePolylines(lines, true, false, false);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]->numEdges(), 1);
    EXPECT_FALSE(result[0]->isClosed());
    EXPECT_TRUE(near(result[0]->getFirstLine()->getEndPoint(ENDV), Location2(10, 0)));
}

TEST(GeneratePolyline, CleanMergesCollinearSides)
{
    // A square whose bottom side comes in two collinear halves.
    std::vector<Line*> lines{makeLine(0, 0, 5, 0), makeLine(5, 0, 10, 0), makeLine(10, 0, 10, 10),
                             makeLine(10, 10, 0, 10), makeLine(0, 10, 0, 0)};
    auto cleaned = generatePolylines(lines, false, true, true);
    ASSERT_EQ(cleaned.size(), 1u);
    EXPECT_EQ(cleaned[0]->numEdges(), 4);
    std::vector<Line*> again{makeLine(0, 0, 5, 0), makeLine(5, 0, 10, 0), makeLine(10, 0, 10, 10),
                             makeLine(10, 10, 0, 10), makeLine(0, 10, 0, 0)};
    auto kept = generatePolylines(again, false, true, false);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->numEdges(), 5);
}

TEST(GeneratePolyline, StartToStartIsPreferred)
{
    // Both ends of the short line lie within the tolerance of the long line's
    // start; the join takes the short line's start.
    const Location2 shortStart(0.00002, 0);
    const Location2 shortEnd(0.00004, 0.00001);
    for (int order = 0; order < 2; ++order) {
        Line* longLine = makeLine(0, 0, 10, 0);
        Line* shortLine = new Line(pvector(shortStart, shortEnd));
        std::vector<Line*> lines = order == 0 ? std::vector<Line*>{longLine, shortLine}
                                              : std::vector<Line*>{shortLine, longLine};
        const auto result = generatePolylines(lines, false, false, false);
        ASSERT_EQ(result.size(), 1u);
        ASSERT_EQ(result[0]->numEdges(), 2);
        const Location2 a = result[0]->getLine(0).getEndPoint(ENDV);
        const Location2 b = result[0]->getLine(1).getEndPoint(STARTV);
        const bool startToStart = (near(a, Location2(0, 0)) && near(b, shortStart)) ||
                                  (near(b, Location2(0, 0)) && near(a, shortStart));
        EXPECT_TRUE(startToStart) << "order " << order;
    }
}

TEST(GeneratePolylineEngine, DrivenDirectlyWithItsOwnTolerance)
{
    // The retaining-wall code drives the engine itself with a tighter tolerance.
    std::vector<Line*> lines{makeLine(0, 0, 10, 0), makeLine(10.00005, 0, 10, 10)};
    {
        GeneratePolylineEngine engine(lines, 0.000001);
        engine.addLineEnds();
        ASSERT_EQ(engine.getRecords().size(), 4u);
        EXPECT_EQ(engine.getRecords()[3].index, 1);
        EXPECT_TRUE(engine.run());
    }
    EXPECT_EQ(lines[0]->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(lines[1]->getOwnerPolyLine(), nullptr);
    for (Line* line : lines) {
        delete line;
    }
}

TEST(GeneratePolylines, EndsJoinExactlyWhenTheirDistanceIsBelowTheTolerance)
{
    // Offsets from a shared corner within a few units in the last place of
    // the tolerance, on both sides of it, along an axis and on a slant: two
    // lines join exactly when the distance of their ends, as std::hypot
    // gives it, is below the tolerance.
    const double tolerance = GeneratePolylineEngine::kLineEndTolerance;
    std::vector<std::array<double, 2>> offsets;
    for (const std::array<double, 2> direction : {std::array<double, 2>{1.0, 0.0}, {0.6, 0.8}, {0.28, 0.96}}) {
        double length = tolerance;
        for (int step = 0; step < 4; ++step) {
            length = std::nextafter(length, 0.0);
        }
        for (int step = 0; step < 9; ++step) {
            offsets.push_back({direction[0] * length, direction[1] * length});
            length = std::nextafter(length, 1.0);
        }
    }
    int joined = 0;
    int apart = 0;
    for (const auto& [dx, dy] : offsets) {
        for (const double base : {0.0, 3.0}) {
            const Location2 corner(base, base);
            const Location2 moved(corner.x + dx, corner.y + dy);
            std::vector<Line*> lines{new Line(pvector(Location2(base - 10.0, base), corner)),
                                     new Line(pvector(moved, Location2(base, base + 10.0)))};
            const bool expected = std::hypot(corner.x - moved.x, corner.y - moved.y) < tolerance;
            const auto result = generatePolylines(lines, false, false, false);
            ASSERT_EQ(result.size(), expected ? 1u : 2u) << dx << " " << dy << " at " << base;
            (expected ? joined : apart) += 1;
        }
    }
    // The cases fall on both sides.
    EXPECT_GT(joined, 5);
    EXPECT_GT(apart, 5);
}

TEST(GeneratePolylines, TheBoxIsTheOneItsEdgesGiveInOrderSignedZerosIncluded)
{
    // Two lines whose lowest points are +0 and -0: a box taken from the
    // edges in another order than the polyline's own would keep the other
    // zero. A copy of the polyline computes its box from its edges in order.
    int cases = 0;
    for (const bool listReversed : {false, true}) {
        for (const double zero : {0.0, -0.0}) {
            SCOPED_TRACE(testing::Message() << "reversed " << listReversed << " first zero " << zero);
            std::vector<Line*> lines{makeLine(0, zero, 10, 5), makeLine(10, 5, 20, -zero)};
            if (listReversed) {
                std::swap(lines[0], lines[1]);
            }
            const auto result = generatePolylines(lines, false, false, false);
            ASSERT_EQ(result.size(), 1u);
            ASSERT_EQ(result[0]->numEdges(), 2);
            const polyLineS again(*result[0]);
            double box[2][4];
            result[0]->getBox2D(box[0][0], box[0][1], box[0][2], box[0][3]);
            again.getBox2D(box[1][0], box[1][1], box[1][2], box[1][3]);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(box[0][k], box[1][k]) << k;
                EXPECT_EQ(std::signbit(box[0][k]), std::signbit(box[1][k])) << k;
            }
            ++cases;
        }
    }
    EXPECT_EQ(cases, 4);
}
