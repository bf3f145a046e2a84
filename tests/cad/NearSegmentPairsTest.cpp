// The sweep search for segments that come near each other, against the
// distance of every pair: no pair within the reach is missed, and no pair
// much farther apart is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cad/NearSegmentPairs.h"
#include "cad/SegmentGeometry.h"

namespace nearSegmentPairsTest {

using polygonEngine::PlainSegment;

double pointToSegment(const Location2& p, const Location2& a, const Location2& b)
{
    const long double dx = (long double)b.x - a.x;
    const long double dy = (long double)b.y - a.y;
    const long double squared = dx * dx + dy * dy;
    long double t = squared > 0 ? (((long double)p.x - a.x) * dx + ((long double)p.y - a.y) * dy) / squared : 0;
    t = std::clamp(t, (long double)0, (long double)1);
    const long double ex = (long double)p.x - (a.x + t * dx);
    const long double ey = (long double)p.y - (a.y + t * dy);
    return double(std::sqrt(ex * ex + ey * ey));
}

int side(const Location2& a, const Location2& b, const Location2& p)
{
    const long double cross =
        ((long double)b.x - a.x) * ((long double)p.y - a.y) - ((long double)b.y - a.y) * ((long double)p.x - a.x);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

double segmentDistance(const PlainSegment& s, const PlainSegment& t)
{
    if (side(s.start, s.end, t.start) * side(s.start, s.end, t.end) < 0 &&
        side(t.start, t.end, s.start) * side(t.start, t.end, s.end) < 0) {
        return 0.0;
    }
    return std::min({pointToSegment(s.start, t.start, t.end), pointToSegment(s.end, t.start, t.end),
                     pointToSegment(t.start, s.start, s.end), pointToSegment(t.end, s.start, s.end)});
}

// Every pair within the reach is found; every pair found lies within a
// little over twice the reach.
void expectNearPairs(const std::string& name, const std::vector<PlainSegment>& segments, double reach,
                     std::size_t reportLimit = 0)
{
    const auto found = polygonEngine::findNearSegmentPairs(segments, reach, reportLimit);
    ASSERT_TRUE(std::is_sorted(found.begin(), found.end())) << name;
    ASSERT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << name;
    const std::set<std::pair<uint32_t, uint32_t>> given(found.begin(), found.end());
    int missed = 0;
    int near = 0;
    for (uint32_t i = 0; i < segments.size(); ++i) {
        for (uint32_t j = i + 1; j < segments.size(); ++j) {
            const double d = segmentDistance(segments[i], segments[j]);
            const bool isGiven = given.count({i, j}) != 0;
            if (d <= reach) {
                ++near;
                if (!isGiven && missed++ < 5) {
                    ADD_FAILURE() << name << ": missed " << i << "," << j << " at " << d;
                }
            } else if (isGiven && reportLimit == 0) {
                EXPECT_LE(d, 2.1 * reach) << name << ": " << i << "," << j;
            }
        }
    }
    EXPECT_EQ(missed, 0) << name << " (" << near << " near pairs)";
}

std::vector<PlainSegment> ring(const std::vector<Location2>& corners)
{
    std::vector<PlainSegment> out;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        out.push_back({corners[k], corners[(k + 1) % corners.size()]});
    }
    return out;
}

std::vector<Location2> star(int n, double outer, double inner, double turn)
{
    std::vector<Location2> corners;
    for (int k = 0; k < n; ++k) {
        const double angle = -2.0 * M_PI * k / n + turn;
        const double radius = k % 2 == 0 ? outer : inner;
        corners.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return corners;
}

void append(std::vector<PlainSegment>& to, const std::vector<PlainSegment>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

TEST(NearSegmentPairs, NoPairWithinTheReachIsMissed)
{
    const double reach = 20.0 * polygonEngine::kPointTolerance;
    const double t = polygonEngine::kPointTolerance;
    std::vector<std::pair<std::string, std::vector<PlainSegment>>> cases;

    std::vector<PlainSegment> stars = ring(star(400, 100, 90, 0.123));
    append(stars, ring(star(400, 100, 90, 0.123 + M_PI / 400)));
    cases.push_back({"star rings", stars});

    std::vector<PlainSegment> same = ring(star(60, 20, 18, 0.3));
    append(same, ring(star(60, 20, 18, 0.3)));
    cases.push_back({"a star ring on itself", same});

    // Horizontal and vertical bars crossing inside each other, with no end
    // near another bar: only the crossings make them near.
    std::vector<PlainSegment> grid;
    for (int k = 0; k < 12; ++k) {
        grid.push_back({{-1.0, double(k)}, {12.0, double(k)}});
        grid.push_back({{double(k) + 0.5, -1.0}, {double(k) + 0.5, 12.0}});
    }
    cases.push_back({"a grid of horizontal and vertical bars", grid});

    // Many segments through one point, and along one line.
    std::vector<PlainSegment> fan;
    for (int k = 0; k < 40; ++k) {
        const double angle = M_PI * k / 40.0;
        fan.push_back({{5.0 - 4.0 * std::cos(angle), 5.0 - 4.0 * std::sin(angle)},
                       {5.0 + 3.0 * std::cos(angle), 5.0 + 3.0 * std::sin(angle)}});
        fan.push_back({{double(k) * 0.25, 1.0}, {double(k) * 0.25 + 0.5, 1.0}});
        fan.push_back({{8.0, double(k) * 0.2}, {8.0, double(k) * 0.2 + 0.3}});
    }
    cases.push_back({"a fan through one point and overlapping runs on lines", fan});

    // Nearly collinear segments, ends just off edges and just short of each
    // other, gaps around the reach, nearly horizontal and nearly vertical.
    std::vector<PlainSegment> close;
    for (int k = 0; k < 20; ++k) {
        const double gap = reach * (0.5 + 0.05 * k);
        const double y = 3.0 * k;
        close.push_back({{0.0, y}, {10.0, y + 1e-9 * k}});
        close.push_back({{2.0, y + gap}, {12.0, y + gap + 3e-7}});
        close.push_back({{10.0 + gap * 0.7, y + gap * 0.7}, {11.0, y + 2.0}});
        close.push_back({{5.0, y - gap}, {5.0 + 1e-8, y - 2.0}});
        close.push_back({{20.0, y}, {30.0, y + t}});
        close.push_back({{30.0 + gap * 0.6, y + t + gap * 0.6}, {40.0, y + 0.5}});
        close.push_back({{50.0 + 1e-7 * k, y - 1.0}, {50.0, y + 1.0}});
        close.push_back({{50.0 + gap, y + 1.0 + gap * 0.9}, {50.0 + gap, y + 1.5}});
        close.push_back({{60.0, y}, {60.0, y}});
        close.push_back({{60.0 + gap * 0.9, y - gap * 0.4}, {70.0, y + 3.0}});
    }
    cases.push_back({"near-collinear, touching and almost touching", close});

    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0.0, 10.0);
    std::uniform_real_distribution<double> nudge(-2.0 * reach, 2.0 * reach);
    std::vector<PlainSegment> scattered;
    for (int k = 0; k < 300; ++k) {
        const Location2 a(coordinate(random), coordinate(random));
        const Location2 b(a.x + coordinate(random) / 5.0, a.y + (coordinate(random) - 5.0) / 5.0);
        scattered.push_back({a, b});
        // A copy nudged by about the reach.
        if (k % 3 == 0) {
            scattered.push_back({{a.x + nudge(random), a.y + nudge(random)}, {b.x + nudge(random), b.y + nudge(random)}});
        }
    }
    cases.push_back({"scattered short segments and nudged copies", scattered});

    // Ends on a coarse lattice: many segments cross at one point, overlap
    // along one line or end on another segment; and lines through a few
    // common points, turned by hairs, so crossings crowd together.
    std::uniform_int_distribution<int> lattice(0, 6);
    std::vector<PlainSegment> snapped;
    for (int k = 0; k < 250; ++k) {
        snapped.push_back({{double(lattice(random)), double(lattice(random))}, {double(lattice(random)), double(lattice(random))}});
    }
    cases.push_back({"ends on a lattice", snapped});
    std::uniform_real_distribution<double> hair(-1e-9, 1e-9);
    std::vector<PlainSegment> crowded;
    for (int k = 0; k < 200; ++k) {
        const Location2 through = k % 2 == 0 ? Location2(3.0, 3.0) : Location2(3.0 + reach, 3.0 - 0.5 * reach);
        const double angle = M_PI * double(k % 50) / 50.0 + hair(random);
        const double a = 1.0 + coordinate(random) / 5.0;
        const double b = 1.0 + coordinate(random) / 5.0;
        crowded.push_back({{through.x - a * std::cos(angle), through.y - a * std::sin(angle)},
                           {through.x + b * std::cos(angle), through.y + b * std::sin(angle)}});
    }
    cases.push_back({"crossings crowded round two points", crowded});

    for (const auto& [name, segments] : cases) {
        expectNearPairs(name, segments, reach);
    }
}

TEST(NearSegmentPairs, FewSegmentsAndFarApart)
{
    const double reach = 0.01;
    EXPECT_TRUE(polygonEngine::findNearSegmentPairs({}, reach).empty());
    EXPECT_TRUE(polygonEngine::findNearSegmentPairs({{{0, 0}, {1, 1}}}, reach).empty());
    EXPECT_TRUE(polygonEngine::findNearSegmentPairs({{{0, 0}, {1, 1}}, {{0, 1}, {1, 2}}}, reach).empty());
    const auto crossing = polygonEngine::findNearSegmentPairs({{{0, 0}, {1, 1}}, {{3, 3}, {4, 4}}, {{0, 1}, {1, 0}}}, reach);
    ASSERT_EQ(crossing.size(), 1u);
    EXPECT_EQ(crossing[0], (std::pair<uint32_t, uint32_t>(0, 2)));
}

TEST(NearSegmentPairs, CrossingsCrowdedRoundAFewPointsAreAllFound)
{
    // Segments through three points a reach apart, at a few directions each
    // turned by hairs from 1e-3 down to 1e-12 radians, some nearly along the
    // sweep lines: their places along a sweep line are ill-conditioned and
    // their crossings crowd together.
    const double reach = 20.0 * polygonEngine::kPointTolerance;
    for (int seed = 0; seed < 60; ++seed) {
        std::mt19937 random(100 + seed);
        std::uniform_real_distribution<double> coordinate(0.0, 10.0);
        const double h = std::pow(10.0, -3.0 - (seed % 10));
        std::uniform_real_distribution<double> hair(-h, h);
        std::vector<PlainSegment> crowded;
        const int turns = 4 + seed % 7;
        for (int k = 0; k < 120; ++k) {
            const Location2 through = k % 3 == 0   ? Location2(3.0, 3.0)
                                      : k % 3 == 1 ? Location2(3.0 + reach, 3.0 - 0.5 * reach)
                                                   : Location2(3.0 - 0.3 * reach, 3.0 + 0.9 * reach);
            const double angle = M_PI * double(k % turns) / double(turns) + (seed % 2 ? M_PI / 2 : 0.0) + hair(random);
            const double a = 0.1 + coordinate(random) / 5.0;
            const double b = 0.1 + coordinate(random) / 5.0;
            crowded.push_back({{through.x - a * std::cos(angle), through.y - a * std::sin(angle)},
                               {through.x + b * std::cos(angle), through.y + b * std::sin(angle)}});
        }
        expectNearPairs("stress " + std::to_string(seed), crowded, reach);
    }
}

TEST(NearSegmentPairs, SweepsThatReportTooMuchGiveWayToOverlappingBoxes)
{
    // Past the report limit the answer is every pair of grown boxes that
    // overlap: still no near pair missed, and more pairs than the sweeps
    // give.
    const double reach = 20.0 * polygonEngine::kPointTolerance;
    std::vector<PlainSegment> stars = ring(star(200, 100, 90, 0.123));
    append(stars, ring(star(200, 100, 90, 0.123 + M_PI / 200)));
    expectNearPairs("star rings, limit 10", stars, reach, 10);
    const std::size_t swept = polygonEngine::findNearSegmentPairs(stars, reach).size();
    const std::size_t boxed = polygonEngine::findNearSegmentPairs(stars, reach, 10).size();
    EXPECT_GT(boxed, swept);
}

} // namespace nearSegmentPairsTest
