// The crossings of two closed outlines, beside Boost.Geometry's intersection
// of the same two rings.
//
// The rings are two star rings of N edges, the second turned by half a step
// and grown a little, so that every edge of one crosses edges of the other
// near its ends: both have to find the edge pairs whose bounds meet and
// compute every crossing; ours then reduces them to the alternating list.
//
// BM_FindPolyLineCrossings/N: findPolyLineCrossings of the two stars.
// BM_BoostIntersection/N: boost::geometry::intersection of their rings.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "StarRing.h"
#include "cad/PolylineCrossings.h"
#include "cad/polyLine.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint, true, true>;

// The second star: the first turned by half a vertex step, radii times 1.02.
std::vector<Location2> turnedStar(int64_t n)
{
    std::vector<Location2> points = bench::star(n);
    const double angle = M_PI / double(n);
    const double c = std::cos(angle) * 1.02;
    const double s = std::sin(angle) * 1.02;
    for (Location2& p : points) {
        p = Location2(c * p.x - s * p.y, s * p.x + c * p.y);
    }
    return points;
}

void BM_FindPolyLineCrossings(benchmark::State& state)
{
    const std::vector<Location2> a = bench::star(state.range(0));
    const std::vector<Location2> b = turnedStar(state.range(0));
    polyLineS first;
    first.setFromPoints(a, false, true);
    polyLineS second;
    second.setFromPoints(b, false, true);
    std::vector<mergePoint> crossings;
    for (auto _ : state) {
        findPolyLineCrossings(first, &second, crossings);
        benchmark::DoNotOptimize(crossings.data());
    }
    state.counters["records"] = double(crossings.size());
}

BoostPolygon boostRing(const std::vector<Location2>& points)
{
    BoostPolygon polygon;
    for (const Location2& p : points) {
        polygon.outer().push_back({p.x, p.y});
    }
    polygon.outer().push_back(polygon.outer().front());
    return polygon;
}

void BM_BoostIntersection(benchmark::State& state)
{
    const BoostPolygon a = boostRing(bench::star(state.range(0)));
    const BoostPolygon b = boostRing(turnedStar(state.range(0)));
    std::vector<BoostPoint> points;
    for (auto _ : state) {
        points.clear();
        bg::intersection(a, b, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["records"] = double(points.size());
}

} // namespace

BENCHMARK(BM_FindPolyLineCrossings)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostIntersection)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
