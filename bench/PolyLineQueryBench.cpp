// Inside tests, signed areas and line crossings of closed polylines, beside
// the same questions asked of the same rings through Boost.Geometry.
//
// The outline is a star of N edges (every other vertex pulled in), so that
// a line through it crosses many edges and the inside test meets a ring
// that is not convex.
//
// BM_PolyLineIsInside/N: polyLine::isInside of a point near the centre.
// BM_BoostWithin/N: boost::geometry::within of the same point and ring.
// BM_PolyLineArea/N: polyLine::getArea.
// BM_BoostArea/N: boost::geometry::area of the ring.
// BM_PolyLineLineCrossings/N: cadObjectIntersection of a line across the
//   polyline (at most 30 points, as every caller gets them).
// BM_BoostLineCrossings/N: boost::geometry::intersection of the line's
//   segment with the ring's outline (every point).
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "cad/CadIntersection.h"
#include "StarRing.h"
#include "cad/polyLine.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostRing = bg::model::polygon<BoostPoint, true, true>;
using BoostLine = bg::model::linestring<BoostPoint>;

using bench::star;

std::unique_ptr<polyLine> polylineOf(int64_t n)
{
    auto poly = std::make_unique<polyLine>(int32_t(n));
    poly->setFromPoints(star(n), false, true);
    return poly;
}

BoostRing ringOf(int64_t n)
{
    BoostRing ring;
    for (const Location2& p : star(n)) {
        ring.outer().push_back({p.x, p.y});
    }
    ring.outer().push_back(ring.outer().front());
    return ring;
}

const Location2 kProbe(0.37, 0.21);
const Line kCrossing(pvector(Location2(-120.0, 0.7), Location2(120.0, 0.9)));

void BM_PolyLineIsInside(benchmark::State& state)
{
    auto poly = polylineOf(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(poly->isInside(kProbe));
    }
}

void BM_BoostWithin(benchmark::State& state)
{
    const BoostRing ring = ringOf(state.range(0));
    const BoostPoint probe(kProbe.x, kProbe.y);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bg::within(probe, ring));
    }
}

void BM_PolyLineArea(benchmark::State& state)
{
    auto poly = polylineOf(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(poly->getArea());
    }
}

void BM_BoostArea(benchmark::State& state)
{
    const BoostRing ring = ringOf(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bg::area(ring));
    }
}

void BM_PolyLineLineCrossings(benchmark::State& state)
{
    auto poly = polylineOf(state.range(0));
    Location2 points[kMostIntersections];
    for (auto _ : state) {
        benchmark::DoNotOptimize(cadObjectIntersection(kCrossing, *poly, points, kMostIntersections));
    }
}

void BM_BoostLineCrossings(benchmark::State& state)
{
    const BoostRing ring = ringOf(state.range(0));
    BoostLine outline(ring.outer().begin(), ring.outer().end());
    BoostLine line;
    line.push_back({kCrossing.getStart().x, kCrossing.getStart().y});
    line.push_back({kCrossing.getEndPoint(ENDV).x, kCrossing.getEndPoint(ENDV).y});
    for (auto _ : state) {
        std::vector<BoostPoint> points;
        bg::intersection(line, outline, points);
        benchmark::DoNotOptimize(points.data());
    }
}

} // namespace

BENCHMARK(BM_PolyLineIsInside)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostWithin)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolyLineArea)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostArea)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolyLineLineCrossings)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostLineCrossings)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
