// Parallel offsets of closed outlines, beside Boost.Geometry's buffer of the
// same rings.
//
// Two rings of N edges: a round one (a regular N-gon of radius 100, offset
// outwards by 1) and the star of the other polyline benches (every other
// vertex pulled in, so that every joint is a sharp turn; offset outwards by
// 1e-6, small enough for no spike to reach its neighbour). Each run offsets a
// fresh copy; making the copy is not timed.
//
// BM_OffsetAllEdgesRound/N, BM_OffsetAllEdgesStar/N:
//   polyLine::offsetAllEdges(d, false, false): every edge moved to its left,
//   then every joint re-joined.
// BM_BoostBufferRound/N, BM_BoostBufferStar/N: boost::geometry::buffer of the
//   ring as a polygon with the same distance, straight sides and mitred
//   joins (the joints an offset polyline has).
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include "StarRing.h"
#include "cad/polyLine.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint, true, true>;
using BoostMultiPolygon = bg::model::multi_polygon<BoostPolygon>;

constexpr double kRoundDistance = 1.0;
constexpr double kStarDistance = 1e-6;

// A regular n-gon of radius 100 round the origin, clockwise.
std::vector<Location2> round(int64_t n)
{
    std::vector<Location2> points;
    points.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const double angle = -2.0 * M_PI * double(i) / double(n);
        points.push_back({100.0 * std::cos(angle), 100.0 * std::sin(angle)});
    }
    return points;
}

BoostPolygon polygonOf(const std::vector<Location2>& points)
{
    BoostPolygon polygon;
    auto& ring = polygon.outer();
    ring.reserve(points.size() + 1);
    for (const Location2& p : points) {
        ring.push_back({p.x, p.y});
    }
    ring.push_back(ring.front());
    return polygon;
}

void runPolyLine(benchmark::State& state, const std::vector<Location2>& points, double distance)
{
    double area = 0.0;
    double edges = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto poly = std::make_unique<polyLine>(int32_t(points.size()));
        poly->setFromPoints(points, false, true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(poly->offsetAllEdges(distance, false, false));
        state.PauseTiming();
        area = poly->getArea();
        edges = double(poly->getEdges().size());
        poly.reset();
        state.ResumeTiming();
    }
    state.counters["area"] = area;
    state.counters["edges"] = edges;
}

void runBoost(benchmark::State& state, const std::vector<Location2>& points, double distance)
{
    const BoostPolygon polygon = polygonOf(points);
    const bg::strategy::buffer::distance_symmetric<double> by(distance);
    const bg::strategy::buffer::side_straight side;
    const bg::strategy::buffer::join_miter join;
    const bg::strategy::buffer::end_flat end;
    const bg::strategy::buffer::point_square point;
    double area = 0.0;
    double edges = 0.0;
    for (auto _ : state) {
        BoostMultiPolygon out;
        bg::buffer(polygon, out, by, side, join, end, point);
        area = bg::area(out);
        edges = double(bg::num_points(out)) - double(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["area"] = area;
    state.counters["edges"] = edges;
}

void BM_OffsetAllEdgesRound(benchmark::State& state)
{
    runPolyLine(state, round(state.range(0)), kRoundDistance);
}

void BM_BoostBufferRound(benchmark::State& state)
{
    runBoost(state, round(state.range(0)), kRoundDistance);
}

void BM_OffsetAllEdgesStar(benchmark::State& state)
{
    runPolyLine(state, bench::star(state.range(0)), kStarDistance);
}

void BM_BoostBufferStar(benchmark::State& state)
{
    runBoost(state, bench::star(state.range(0)), kStarDistance);
}

} // namespace

// From about 10^5 edges the round ring turns by less at each joint than the
// edge crossing tells from parallel: every join fails, and the gap closing
// puts a connecting edge into each joint, each insertion shifting the slots
// after it, so the offset grows with the square of N (over a minute at
// 10^5); the round ring stops at 10^4. Boost's buffer of the star (every
// joint a sharp spike) grows about with the square of N as well and stops at
// 10^4 (0.3 s there).
BENCHMARK(BM_OffsetAllEdgesRound)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostBufferRound)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffsetAllEdgesStar)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostBufferStar)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
