// Looking for the place where a closed outline crosses itself, beside
// Boost.Geometry's self-intersection test of the same ring.
//
// The ring is the star of N edges, which never crosses itself, so both have
// to look at every pair of edges whose bounds meet.
//
// BM_FindSelfIntersection/N: polyLine::findSelfIntersection of the star.
// BM_BoostSelfIntersects/N: boost::geometry::intersects of the star's ring.
#include <cstdint>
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

void BM_FindSelfIntersection(benchmark::State& state)
{
    const std::vector<Location2> points = bench::star(state.range(0));
    polyLine poly(int32_t(points.size()));
    poly.setFromPoints(points, false, true);
    bool crossed = false;
    for (auto _ : state) {
        const polyLine::Crossing crossing = poly.findSelfIntersection();
        crossed = crossing.edgeA != nullptr;
        benchmark::DoNotOptimize(crossing.edgeA);
    }
    state.counters["crossed"] = crossed ? 1.0 : 0.0;
}

void BM_BoostSelfIntersects(benchmark::State& state)
{
    BoostRing ring;
    for (const Location2& p : bench::star(state.range(0))) {
        ring.push_back({p.x, p.y});
    }
    ring.push_back(ring.front());
    bool crossed = false;
    for (auto _ : state) {
        crossed = bg::intersects(ring);
        benchmark::DoNotOptimize(crossed);
    }
    state.counters["crossed"] = crossed ? 1.0 : 0.0;
}

} // namespace

BENCHMARK(BM_FindSelfIntersection)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostSelfIntersects)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
