// Sun shadows merged: N projected outlines (wall shadows of buildings on a
// grid, three overlapping pieces a building) joined into the shadow list as
// the sun angle object joins them.
//
// BM_MergeShadowsAnchor/N, its anchor: the same polygons joined one by one
// into a Boost.Geometry multi-polygon by its union. Both give the same area
// (checked once, within 1e-9 relative, before timing) and report outlines
// per second, so one run gives the ratio.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>

#include "cad/polyLine.h"
#include "cad/sunShadow.h"
#include "foundation/Units.h"

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, true>;
using BgMulti = bg::model::multi_polygon<BgPolygon>;

// The corners of the outlines, counter-clockwise: per building a long
// shadow of its north wall and two of its side walls across it.
std::vector<std::vector<Location2>> makeOutlines(int64_t count)
{
    std::vector<std::vector<Location2>> outlines;
    const int64_t buildings = (count + 2) / 3;
    const int64_t columns = std::max<int64_t>(1, int64_t(std::sqrt(double(buildings))));
    for (int64_t b = 0; b < buildings && int64_t(outlines.size()) < count; ++b) {
        const double x = double(b % columns) * 400.0;
        const double y = double(b / columns) * 400.0;
        const double pieces[3][4] = {{x, y, x + 240, y + 120}, {x + 20, y - 30, x + 60, y + 150},
                                     {x + 180, y - 30, x + 230, y + 150}};
        for (const auto& r : pieces) {
            if (int64_t(outlines.size()) == count) {
                break;
            }
            outlines.push_back({{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}});
        }
    }
    return outlines;
}

double mergeOurs(const std::vector<std::vector<Location2>>& outlines)
{
    std::vector<polyLineS2*> shadows;
    for (const auto& outline : outlines) {
        if (polyLineS2* shadow = sun_shadow::makeOutline(outline)) {
            sun_shadow::merge(shadows, shadow);
        }
    }
    double area = 0.0;
    for (polyLineS2* shadow : shadows) {
        area += std::fabs(shadow->getArea());
        delete shadow;
    }
    return area;
}

double mergeBoost(const std::vector<std::vector<Location2>>& outlines)
{
    BgMulti joined;
    for (const auto& outline : outlines) {
        BgPolygon polygon;
        for (const Location2& p : outline) {
            bg::append(polygon.outer(), BgPoint(p.x, p.y));
        }
        bg::correct(polygon);
        BgMulti next;
        bg::union_(joined, polygon, next);
        joined.swap(next);
    }
    return bg::area(joined);
}

void checkSameArea(int64_t count)
{
    const auto outlines = makeOutlines(count);
    const double ours = mergeOurs(outlines);
    const double theirs = mergeBoost(outlines);
    if (std::fabs(ours - theirs) > 1e-9 * std::fabs(theirs)) {
        std::fprintf(stderr, "areas differ at %lld: %.12g and %.12g\n", static_cast<long long>(count), ours, theirs);
        std::abort();
    }
}

void BM_MergeShadows(benchmark::State& state)
{
    UnitSystemGuard imperial(false);
    checkSameArea(state.range(0));
    const auto outlines = makeOutlines(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(mergeOurs(outlines));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MergeShadowsAnchor(benchmark::State& state)
{
    const auto outlines = makeOutlines(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(mergeBoost(outlines));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_MergeShadows)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeShadowsAnchor)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
