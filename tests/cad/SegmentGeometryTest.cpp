// The segment geometry of the polygon engine: start directions, boxes of
// arcs, parameters near the ends, exact crossings and the failures of the
// degenerate cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "EngineFailure.h"
#include "cad/DCELException.h"
#include "cad/Line.h"
#include "cad/SegmentGeometry.h"
#include "cad/cirArc.h"

namespace segmentGeometryTest {

using namespace polygonEngine;

SegmentGeometry arc(const Location2& from, const Location2& to, double curvature, const Location2& centre)
{
    SegmentGeometry g(from, to);
    g.curvature = curvature;
    g.centre = centre;
    return g;
}


TEST(SegmentGeometry, StartAnglesLieInMinusPiToPi)
{
    SegmentGeometry right({0, 0}, {1, 0});
    EXPECT_EQ(right.getAngleRadAtStart(false), 0.0);
    SegmentGeometry left({1, 0}, {0, 0});
    EXPECT_EQ(left.getAngleRadAtStart(false), -M_PI);
    SegmentGeometry rising({0, 0}, {5, 1e-9});
    EXPECT_EQ(rising.getAngleRadAtStart(true), 0.0);
    // Counter-clockwise about the origin from (1, 0): straight up.
    SegmentGeometry quarter = arc({1, 0}, {0, 1}, 1.0, {0, 0});
    EXPECT_DOUBLE_EQ(quarter.getAngleRadAtStart(false), M_PI / 2.0);
    SegmentGeometry point({2, 2}, {2, 2});
    EXPECT_EQ(engineFailureOf([&] { point.getAngleRadAtStart(false); }),
              "SegmentGeometry::getAngleRadAtStart() - unexpected 0-length vector.");
}

TEST(SegmentGeometry, ArcBoxesReachTheAxisPointsTheyPass)
{
    SegmentGeometry quarter = arc({1, 0}, {0, 1}, 1.0, {0, 0});
    const SegmentBox& a = quarter.getBoundingBox();
    EXPECT_EQ(a.left, 0.0);
    EXPECT_EQ(a.bottom, 0.0);
    EXPECT_EQ(a.right, 1.0);
    EXPECT_EQ(a.top, 1.0);
    SegmentGeometry threeQuarters = arc({1, 0}, {0, 1}, -1.0, {0, 0});
    const SegmentBox& b = threeQuarters.getBoundingBox();
    EXPECT_EQ(b.left, -1.0);
    EXPECT_EQ(b.bottom, -1.0);
    EXPECT_EQ(b.right, 1.0);
    EXPECT_EQ(b.top, 1.0);
}

TEST(SegmentGeometry, ParametersSnapToTheEnds)
{
    SegmentGeometry line({0, 0}, {10, 0});
    EXPECT_EQ(line.getParameterAtLoc({0.0001, 0}), 0.0);
    EXPECT_EQ(line.getParameterAtLoc({9.9999, 0.0001}), 1.0);
    EXPECT_DOUBLE_EQ(line.getParameterAtLoc({2.5, 3}), 0.25);
    SegmentGeometry half = arc({1, 0}, {-1, 0}, 1.0, {0, 0});
    EXPECT_DOUBLE_EQ(half.getParameterAtLoc({0, 1}), 0.5);
    EXPECT_EQ(engineFailureOf([&] { line.getArcAngleToPoint({1, 1}); }),
              "SegmentGeometry::getArcAngleToPoint() - segment is not an arc.");
    SegmentGeometry tiny({0, 0}, {0.0001, 0});
    EXPECT_EQ(engineFailureOf([&] { tiny.getParameterAtLoc({0.0001, 0.01}); }),
              "SegmentGeometry::getParameterAtLoc() - Line segment is 0-length");
}

TEST(SegmentGeometry, IntersectionsOfLinesAndArcs)
{
    struct Case {
        SegmentGeometry a;
        SegmentGeometry b;
        std::vector<Location2> expected;
    };
    const Case cases[] = {
        // Collinear overlap: the ends found on the other segment, exactly.
        {SegmentGeometry({0, 0}, {2, 0}), SegmentGeometry({1, 0}, {3, 0}), {{2, 0}, {1, 0}}},
        // Vertical and horizontal: no rounding.
        {SegmentGeometry({0.1, 0}, {0.1, 1}), SegmentGeometry({0, 0.3}, {1, 0.3}), {{0.1, 0.3}}},
        // Shared end within the tolerance: this segment's point.
        {SegmentGeometry({0, 0}, {1, 1}), SegmentGeometry({1.0001, 1}, {2, 0}), {{1, 1}}},
        {SegmentGeometry({0, 0}, {1, 1}), SegmentGeometry({3, 0}, {4, 1}), {}},
        // A line through a half circle's top region: two points.
        {SegmentGeometry({-2, 0.6}, {2, 0.6}), arc({1, 0}, {-1, 0}, 1.0, {0, 0}), {{0.8, 0.6}, {-0.8, 0.6}}},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        Case c = cases[n];
        const PointPair found = c.a.intersect(c.b);
        ASSERT_EQ(found.size(), int(c.expected.size())) << n;
        for (int k = 0; k < found.size(); ++k) {
            EXPECT_NEAR(found[k].x, c.expected[std::size_t(k)].x, 1e-12) << n;
            EXPECT_NEAR(found[k].y, c.expected[std::size_t(k)].y, 1e-12) << n;
        }
    }
    SegmentGeometry v({0.1, 0}, {0.1, 1});
    SegmentGeometry h({0, 0.3}, {1, 0.3});
    const PointPair exact = v.intersect(h);
    EXPECT_EQ(exact[0].x, 0.1);
    EXPECT_EQ(exact[0].y, 0.3);
}

// Two ends lie clearly on one side of a line when both are farther from it
// than twice the point tolerance, on the same side. The offsets span the
// answers that the line's offsets alone settle and those that need its
// length (a line along neither axis).
TEST(SegmentGeometry, EndsLieClearlyOnOneSideBeyondTwiceTheTolerance)
{
    const Location2 p(1.0, 2.0);
    const Location2 q(4.0, 6.0);
    // Unit normal of the line (length 5), to its left.
    const double nx = -0.8;
    const double ny = 0.6;
    const auto offPoint = [&](double along, double tolerances) {
        const double d = tolerances * kPointTolerance;
        return Location2(p.x + 3.0 * along + nx * d, p.y + 4.0 * along + ny * d);
    };
    struct Case {
        double a;
        double b;
        bool expected;
    };
    const Case cases[] = {
        {3.0, 3.0, true},     {-3.0, -3.0, true},   {2.01, 2.01, true},  {-2.01, -2.5, true},
        {1.99, 1.99, false},  {1.5, 3.0, false},    {2.01, 1.99, false}, {3.0, -3.0, false},
        {-2.01, 2.01, false}, {0.0, 3.0, false},    {1000.0, 1000.0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clearlyOneSide(p, q, offPoint(0.25, c.a), offPoint(1.5, c.b)), c.expected) << c.a << " " << c.b;
        // Which way the line runs does not matter.
        EXPECT_EQ(clearlyOneSide(q, p, offPoint(0.25, c.a), offPoint(1.5, c.b)), c.expected) << c.a << " " << c.b;
    }
    // A line of no length has no sides.
    EXPECT_FALSE(clearlyOneSide(p, p, Location2(10.0, 0.0), Location2(10.0, 1.0)));
}

TEST(SegmentGeometry, PointsFartherThanALimitFromASegmentAsTheirDistanceSays)
{
    // Points at distances about the limit (within a few units in the last
    // place, and a few percent either side) off segments of every slope,
    // beside them and beyond their ends: the answer is always the one the
    // distance itself gives.
    std::mt19937_64 random(64);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double limits[] = {8.0 * kPointTolerance, 1e-3, 1.0, 250.0, 1e-120, 1e-160, 3e-162, 0.0};
    const double scales[] = {1.0 - 0.03, 1.0 - 0.015, 1.0 - 0.005, 1.0 - 4e-16, 1.0 - 2e-16, 1.0,
                             1.0 + 2e-16, 1.0 + 4e-16, 1.0 + 0.005, 1.0 + 0.015, 1.0 + 0.03};
    int farther = 0;
    int nearer = 0;
    for (const double limit : limits) {
        // Segments some thousand limits long, so that the offsets are not
        // lost in the coordinates' rounding.
        const double span = limit > 0.0 ? 1e4 * limit : 100.0;
        for (int n = 0; n < 4000; ++n) {
            const Location2 a(span * unit(random), span * unit(random));
            const Location2 b(a.x + 0.1 * span * unit(random), a.y + 0.1 * span * unit(random));
            const double t = 1.4 * unit(random);
            const Location2 along(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
            const double angle = M_PI * unit(random);
            for (const double scale : scales) {
                const double d = limit * scale;
                const Location2 p(along.x + d * std::cos(angle), along.y + d * std::sin(angle));
                const Location2 foot = footOnSegment(p, a, b);
                const bool expected = std::hypot(p.x - foot.x, p.y - foot.y) > limit;
                ASSERT_EQ(liesFartherFromSegment(p, a, b, limit), expected)
                    << limit << " " << scale << " " << p.x << " " << p.y;
                (expected ? farther : nearer) += 1;
            }
        }
    }
    // Both answers were met many times.
    EXPECT_GT(farther, 50000);
    EXPECT_GT(nearer, 50000);
}

TEST(SegmentGeometry, TangentsAndSweepLines)
{
    // Tangent within the discriminant tolerance: one point.
    SegmentGeometry tangent({-2, 1.00000001}, {2, 1.00000001});
    const PointPair touch = lineCircleIntersection(tangent, tangent.end, {0, 0}, 1.0);
    ASSERT_EQ(touch.size(), 1);
    EXPECT_NEAR(touch[0].x, 0.0, 1e-9);
    SegmentGeometry line({0, 0}, {4, 8});
    const PointPair first = line.getIntersectionsWithSweepLine(2.0);
    ASSERT_EQ(first.size(), 1);
    EXPECT_DOUBLE_EQ(first[0].x, 1.0);
    // The same y again answers the cached point even after the geometry was
    // moved by hand (the cache is what answers).
    line.end = Location2(8, 8);
    EXPECT_DOUBLE_EQ(line.getIntersectionsWithSweepLine(2.0)[0].x, 1.0);
    SegmentGeometry below({0, 0}, {1, 1});
    EXPECT_EQ(engineFailureOf([&] { below.getIntersectionsWithSweepLine(5.0); }),
              "getIntersectionsWithSweepLine() - No intersections found.");
    SegmentGeometry point({1, 1}, {1.00001, 1});
    EXPECT_EQ(engineFailureOf([&] { lineCircleIntersection(point, point.end, {0, 0}, 1.0); }),
              "lineCircleIntersection() - Line endpoints are coincident.");
}

// A straight segment meets the sweep line where it meets the horizontal
// segment through the height that reaches a quarter of its width past its
// ends (10 past them when it is narrower than four point tolerances): the
// same points, bit for bit, or the same failure. Heights clearly inside the
// segment, at and near its ends, segments steep, flat, vertical and
// horizontal, short and long, near the origin and far from it.
TEST(SegmentGeometry, SweepLinePointsOfStraightSegmentsAreThoseOfTheHorizontalSegment)
{
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double scales[] = {1e-3, 1.0, 100.0, 1e6, 2e9};
    const double widths[] = {0.0, 1e-5, 3e-4, 6e-4, 0.01, 1.0, 10.0};
    int compared = 0;
    int inside = 0;
    for (int round = 0; round < 20000; ++round) {
        const double scale = scales[round % 5];
        const Location2 s(scale * (unit(random) - 0.5) * 4.0, scale * (unit(random) - 0.5) * 4.0);
        const double width = round % 3 == 0 ? widths[round % 7] * (unit(random) < 0.5 ? -1.0 : 1.0)
                                            : scale * (unit(random) - 0.5);
        const double height = round % 11 == 0 ? 0.0 : round % 5 == 1 ? 1e-4 * (unit(random) - 0.5)
                                                                      : scale * (unit(random) - 0.5);
        const Location2 e(s.x + width, s.y + height);
        if (isSamePoint(s, e, kPointTolerance)) {
            continue;
        }
        const double low = std::min(s.y, e.y);
        const double high = std::max(s.y, e.y);
        const double nudges[] = {0.0, kPointTolerance, -kPointTolerance, 2e-4, -2e-4, 1e-12, -1e-12};
        double y = 0.0;
        switch (round % 4) {
        case 0:
            y = low + (high - low) * unit(random);
            break;
        case 1:
            y = low + nudges[round % 7];
            break;
        case 2:
            y = high + nudges[(round / 4) % 7];
            break;
        default:
            y = std::nextafter(round % 8 == 3 ? low : high, round % 16 < 8 ? -1e300 : 1e300);
            break;
        }
        const double lo = std::min(s.x, e.x);
        const double hi = std::max(s.x, e.x);
        double margin = (hi - lo) / 4.0;
        if (margin < kPointTolerance) {
            margin = 10.0;
        }
        SegmentGeometry along(s, e);
        SegmentGeometry line({lo - margin, y}, {hi + margin, y});
        const PointPair expected = along.intersect(line);
        SegmentGeometry swept(s, e);
        if (expected.empty()) {
            EXPECT_EQ(engineFailureOf([&] { swept.getIntersectionsWithSweepLine(y); }),
                      "getIntersectionsWithSweepLine() - No intersections found.");
            continue;
        }
        const PointPair found = swept.getIntersectionsWithSweepLine(y);
        ASSERT_EQ(found.size(), expected.size()) << round;
        for (int k = 0; k < found.size(); ++k) {
            EXPECT_EQ(std::bit_cast<uint64_t>(found[k].x), std::bit_cast<uint64_t>(expected[k].x)) << round;
            EXPECT_EQ(std::bit_cast<uint64_t>(found[k].y), std::bit_cast<uint64_t>(expected[k].y)) << round;
        }
        ++compared;
        if (y > low + kPointTolerance && y < high - kPointTolerance) {
            ++inside;
        }
    }
    EXPECT_GT(compared, 12000);
    EXPECT_GT(inside, 3000);
}

TEST(SegmentGeometry, CirclesMeetTouchOrMiss)
{
    EXPECT_EQ(circleCircleIntersection({0, 0}, 1, {1, 0}, 1).size(), 2);
    EXPECT_EQ(circleCircleIntersection({0, 0}, 1, {2, 0}, 1).size(), 1);
    EXPECT_EQ(circleCircleIntersection({0, 0}, 1, {3, 0}, 1).size(), 0);
    EXPECT_EQ(circleCircleIntersection({0, 0}, 3, {0.5, 0}, 1).size(), 0);
    EXPECT_EQ(circleCircleIntersection({0, 0}, 1, {0, 0}, 1).size(), 0);
    const PointPair both = circleCircleIntersection({0, 0}, 1, {1, 0}, 1);
    EXPECT_NEAR(both[0].x, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(both[0].y), std::sqrt(0.75), 1e-12);
}

TEST(SegmentGeometry, StartDirectionOrderBreaksTiesByCurvatureAndEnds)
{
    // A straight edge and an arc leaving in the same direction: the smaller
    // signed curvature first.
    SegmentGeometry straight({0, 0}, {1, 0});
    SegmentGeometry curlingLeft = arc({0, 0}, {1, 1}, 1.0, {0, 1});
    EXPECT_TRUE(compareStartDirections(straight, curlingLeft, false));
    EXPECT_FALSE(compareStartDirections(curlingLeft, straight, false));
    // Two straight edges in one direction: by their ends.
    SegmentGeometry shortOne({0, 0}, {1, 0});
    SegmentGeometry longOne({0, 0}, {2, 0});
    EXPECT_TRUE(compareStartDirections(shortOne, longOne, false));
    EXPECT_FALSE(compareStartDirections(longOne, shortOne, false));
    SegmentGeometry up({0, 0}, {0, 1});
    SegmentGeometry down({0, 0}, {0, -1});
    EXPECT_TRUE(compareStartDirections(down, up, false));
}

// The order of start directions as the angles alone give it: the form the
// key-based shortcut must agree with in every case.
bool orderByAnglesOnly(SegmentGeometry a, SegmentGeometry b, bool clampUpward)
{
    a.clearCaches();
    b.clearCaches();
    const double alpha = a.getAngleRadAtStart(clampUpward);
    const double beta = b.getAngleRadAtStart(clampUpward);
    const double gap = std::fabs(a.curvature - b.curvature);
    double e = kTinyTolerance;
    if (a.curvature == 0.0 && b.curvature == 0.0) {
        e = kTinyTolerance;
    } else if (a.curvature == 0.0 || b.curvature == 0.0) {
        e = std::fabs(a.curvature == 0.0 ? b.curvature : a.curvature) * kPointTolerance / 2.0;
    } else if (gap >= kTinyTolerance) {
        e = gap * kPointTolerance / 2.0;
    }
    if (std::fabs(alpha - beta) < e) {
        if (gap < kTinyTolerance) {
            return isLexLess(a.end, b.end, kPointTolerance);
        }
        return a.curvature < b.curvature;
    }
    return alpha < beta;
}

// Directions round the circle, the axes, directions a hair either side of
// -x (where the angle wraps from pi to -pi) and pairs closer than the
// angle tolerance.
std::vector<std::pair<double, double>> testDirections()
{
    std::vector<std::pair<double, double>> d = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {-1, -0.0}, {-1, 1e-17},
                                                {-1, -1e-17}, {-1, 3e-16}, {-1, -3e-16}, {-1, 1e-13}, {-1, -1e-13},
                                                {-1, 1e-10}, {-1, -1e-10}, {1, 1e-300}, {1, -1e-300}};
    for (int k = 0; k < 48; ++k) {
        const double angle = -M_PI + 2.0 * M_PI * double(k) / 48.0 + 0.01;
        d.push_back({7.0 * std::cos(angle), 7.0 * std::sin(angle)});
        for (double step : {0.5 * kTinyTolerance, 3.0 * kTinyTolerance, 2e-12, 4e-12}) {
            d.push_back({7.0 * std::cos(angle + step), 7.0 * std::sin(angle + step)});
        }
    }
    return d;
}

TEST(SegmentGeometry, DirectionKeysKeepTheAnglesOrderAndChangeNoFasterThanThem)
{
    const auto directions = testDirections();
    for (const auto& [ax, ay] : directions) {
        const double ka = pseudoAngleOf(ax, ay);
        double alpha = std::atan2(ay, ax);
        if (alpha >= M_PI) {
            alpha -= 2.0 * M_PI;
        }
        ASSERT_GE(ka, -2.0);
        ASSERT_LT(ka, 2.0);
        for (const auto& [bx, by] : directions) {
            const double kb = pseudoAngleOf(bx, by);
            double beta = std::atan2(by, bx);
            if (beta >= M_PI) {
                beta -= 2.0 * M_PI;
            }
            // Within a hair of -x the rounded angle may wrap where the key
            // does not: the comparison takes the angles there.
            if (std::fabs(ka) > 2.0 - 1e-9 || std::fabs(kb) > 2.0 - 1e-9) {
                continue;
            }
            const bool slower = std::fabs(ka - kb) <= std::fabs(alpha - beta) + 1e-15;
            const bool sameOrder = std::fabs(alpha - beta) <= 1e-14 || (ka < kb) == (alpha < beta);
            if (!slower || !sameOrder) {
                ADD_FAILURE() << ax << "," << ay << " vs " << bx << "," << by << ": keys " << ka << ", " << kb;
            }
        }
    }
}

TEST(SegmentGeometry, StartDirectionOrderIsTheOrderOfTheAngles)
{
    std::vector<SegmentGeometry> segments;
    for (const auto& [dx, dy] : testDirections()) {
        segments.emplace_back(Location2(0, 0), Location2(dx, dy));
    }
    // Arcs leaving along +x, +y and -x (centre to the left or right), and
    // straight edges a little more and a little less than an arc's angle
    // tolerance away from them.
    const double e = kPointTolerance / 2.0;
    for (double turn : {0.0, M_PI / 2.0, M_PI}) {
        const double c = std::cos(turn);
        const double s = std::sin(turn);
        segments.push_back(arc({0, 0}, {c - s, s + c}, 1.0, {-s, c}));
        segments.push_back(arc({0, 0}, {c + s, s - c}, -1.0, {s, -c}));
        segments.push_back(arc({0, 0}, {2.0 * (c - s), 2.0 * (s + c)}, 0.5, {-2.0 * s, 2.0 * c}));
        for (double off : {-2.0 * e, -0.5 * e, 0.5 * e, 2.0 * e}) {
            segments.emplace_back(Location2(0, 0), Location2(std::cos(turn + off), std::sin(turn + off)));
        }
    }
    for (bool clampUpward : {false, true}) {
        for (const SegmentGeometry& a : segments) {
            for (const SegmentGeometry& b : segments) {
                SegmentGeometry x = a;
                SegmentGeometry y = b;
                x.clearCaches();
                y.clearCaches();
                if (clampUpward && ((x.curvature == 0.0 && x.end.x == 0.0 && x.end.y > 0.0) ||
                                    (y.curvature == 0.0 && y.end.x == 0.0 && y.end.y > 0.0))) {
                    continue; // straight up flattens to no direction
                }
                if (compareStartDirections(x, y, clampUpward) != orderByAnglesOnly(a, b, clampUpward)) {
                    ADD_FAILURE() << a.end.x << "," << a.end.y << " k " << a.curvature << " vs " << b.end.x << ","
                                  << b.end.y << " k " << b.curvature << (clampUpward ? " clamped" : "");
                }
            }
        }
    }
}

TEST(SegmentGeometry, CadObjectsCarryTheTemplatesProperties)
{
    SegmentGeometry straight({1, 2}, {4, 6});
    Line model(pvector(Location2(0, 0), Location2(1, 0)));
    model.setLineFlags(Line::kLineFlag2);
    std::unique_ptr<Line> made(straight.createLine(&model));
    EXPECT_FALSE(made->isArc());
    EXPECT_EQ(made->getLineFlags(), Line::kLineFlag2);
    EXPECT_EQ(made->getStart(), Location2(1, 2));
    EXPECT_NEAR(made->getLength(), 5.0, 1e-12);

    SegmentGeometry quarter = arc({1, 0}, {0, 1}, 1.0, {0, 0});
    EXPECT_EQ(engineFailureOf([&] { delete quarter.createLine(&model); }),
              "DCELHalfEdge::createLine() - expected attribute Line to be an arc.");
    cirArc arcModel({0, 0}, 1.0, 0.0, 1.0, false);
    arcModel.setLineFlags(Line::kLineFlag1);
    std::unique_ptr<Line> curved(quarter.createLine(&arcModel));
    ASSERT_TRUE(curved->isArc());
    EXPECT_EQ(curved->getLineFlags(), Line::kLineFlag1);
    EXPECT_NEAR(curved->getLength(), M_PI / 2.0, 1e-12);
    EXPECT_FALSE(static_cast<cirArc&>(*curved).isClockwise());
}

} // namespace segmentGeometryTest
