// Cleaning closed outlines of redundant edges, beside Boost.Geometry's
// simplify of the same rings.
//
// Two rings of N edges: a star (every other vertex pulled in) with nothing to
// merge, and a star of N/2 vertices whose every side is cut in two collinear
// pieces, so that half the edges merge away. Each run cleans a fresh copy;
// making the copy is not timed.
//
// BM_RemoveRedundantEdgesClean/N: polyLine::removeRedundantEdges(0.0001,
//   1e-9, 0) of the star.
// BM_BoostSimplifyClean/N: boost::geometry::simplify of the star's ring with
//   a distance of 1e-9.
// BM_RemoveRedundantEdgesSplit/N, BM_BoostSimplifySplit/N: the same for the
//   ring with cut sides (every cut point is dropped by both).
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include "StarRing.h"
#include "cad/polyLine.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostRing = bg::model::ring<BoostPoint, true, true>;

using bench::star;

// A star of n / 2 vertices with a point in the middle of every side.
std::vector<Location2> splitStar(int64_t n)
{
    const std::vector<Location2> corners = star(n / 2);
    std::vector<Location2> points;
    points.reserve(size_t(n));
    for (size_t i = 0; i < corners.size(); ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % corners.size()];
        points.push_back(a);
        points.push_back({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0});
    }
    return points;
}

BoostRing ringOf(const std::vector<Location2>& points)
{
    BoostRing ring;
    for (const Location2& p : points) {
        ring.push_back({p.x, p.y});
    }
    ring.push_back(ring.front());
    return ring;
}

void runPolyLine(benchmark::State& state, const std::vector<Location2>& points)
{
    int64_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto poly = std::make_unique<polyLine>(int32_t(points.size()));
        poly->setFromPoints(points, false, true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(poly->removeRedundantEdges(0.0001, 1e-9, 0.0));
        state.PauseTiming();
        left = poly->numEdges();
        poly.reset();
        state.ResumeTiming();
    }
    state.counters["edges_left"] = double(left);
}

void runBoost(benchmark::State& state, const std::vector<Location2>& points)
{
    const BoostRing ring = ringOf(points);
    int64_t left = 0;
    for (auto _ : state) {
        BoostRing out;
        bg::simplify(ring, out, 1e-9);
        left = int64_t(out.size()) - 1;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["edges_left"] = double(left);
}

void BM_RemoveRedundantEdgesClean(benchmark::State& state)
{
    runPolyLine(state, star(state.range(0)));
}

void BM_BoostSimplifyClean(benchmark::State& state)
{
    runBoost(state, star(state.range(0)));
}

void BM_RemoveRedundantEdgesSplit(benchmark::State& state)
{
    runPolyLine(state, splitStar(state.range(0)));
}

void BM_BoostSimplifySplit(benchmark::State& state)
{
    runBoost(state, splitStar(state.range(0)));
}

} // namespace

// Both merging (each merge takes an edge out of the slot list, renumbering
// the edges after it) and the simplify of these rings grow about with the
// square of N: the cut ring stops at 10^5 and the simplify of the star, which
// takes minutes at 10^6, at 10^5.
BENCHMARK(BM_RemoveRedundantEdgesClean)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostSimplifyClean)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveRedundantEdgesSplit)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostSimplifySplit)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
