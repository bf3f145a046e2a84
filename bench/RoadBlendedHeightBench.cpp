// Road heights on a built terrain: the height a road gives a point with the
// roads its ends are joined into blended in (getBlendedHeightAt), asked at
// N points spread along a chain of R roads, each road's far end joined into
// the side of the next (a staircase of straight roads across the site).
// Each figure asks every point once per iteration; "points" counts them.
//
// Anchor: the road's own height at the same points (BM_OwnHeight/N/R): the
// ground at the nearest centre-line point plus the surface offset, without
// the roads joined to it.
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "TerrainSite.h"

#include "cad/Line.h"
#include "dialogs/progressDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "terrain/Road.h"
#include "terrain/RoadJoint.h"
#include "terrain/Terrain.h"

namespace {

using TerrainSpace::Road;
using TerrainSpace::Terrain;

// The staircase's step and the roads' width.
constexpr double kStep = 300.0;
constexpr double kWidth = 100.0;
constexpr int64_t kGroundPoints = 400;

struct RoadChain {
    Document document;
    plan* floor = nullptr;
    Terrain terrain;
    std::vector<Road*> roads;
    std::vector<std::pair<const Road*, Location2>> points;
    bool ready = false;

    RoadChain(int64_t pointCount, int64_t roadCount)
    {
        floor = bench::prepareTerrainSite(document, terrain, kGroundPoints);
        // Pairs of a road along x and one along y, from 500 in.
        for (int64_t k = 0; k < roadCount; ++k) {
            const double c = 500.0 + kStep * double(k / 2);
            const bool alongX = k % 2 == 0;
            const Location2 from = alongX ? Location2(c - kWidth, c) : Location2(c + kStep, c - kWidth);
            const Location2 to = alongX ? Location2(c + kStep, c) : Location2(c + kStep, c + kStep);
            auto* road = new Road(nullptr, false, false, false);
            road->setWidth(kWidth);
            road->getCentreLine().appendEdge(new Line(pvector(from, to)));
            road->rebuildEdges();
            floor->addObject(road);
            roads.push_back(road);
        }
        for (size_t k = 0; k + 1 < roads.size(); ++k) {
            if (!TerrainSpace::snapEndToSide(*roads[k], 1, *roads[k + 1])) {
                return;
            }
        }
        progressDlg dialog(nullptr, -1, 0);
        if (!terrain.buildWith(&dialog)) {
            return;
        }
        // Spread along each road in turn, anywhere across its width.
        std::mt19937_64 random(4711);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int64_t i = 0; i < pointCount; ++i) {
            const Road* road = roads[size_t(i % roadCount)];
            const Line& centre = road->getCentreLine().getLine(0);
            const Location2 a = centre.getStart();
            const Location2 b = centre.getEndPoint(ENDV);
            const double t = unit(random);
            const double across = (unit(random) - 0.5) * kWidth;
            const bool alongX = std::fabs(b.x - a.x) > std::fabs(b.y - a.y);
            points.emplace_back(road, Location2(a.x + (b.x - a.x) * t + (alongX ? 0.0 : across),
                                                a.y + (b.y - a.y) * t + (alongX ? across : 0.0)));
        }
        ready = true;
    }
};

template <bool Blended>
void heights(benchmark::State& state)
{
    RoadChain chain(state.range(0), state.range(1));
    if (!chain.ready) {
        state.SkipWithError("the road chain could not be joined and built");
        return;
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (const auto& [road, point] : chain.points) {
            sum += Blended ? road->getBlendedHeightAt(point, road) : road->getOwnHeightAt(point);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["points"] = double(chain.points.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(chain.points.size()));
}

void BM_BlendedHeight(benchmark::State& state)
{
    heights<true>(state);
}

void BM_OwnHeight(benchmark::State& state)
{
    heights<false>(state);
}

void chainSizes(benchmark::internal::Benchmark* bench)
{
    for (const int64_t points : {1000, 10000, 100000}) {
        for (const int64_t roads : {2, 10, 50}) {
            bench->Args({points, roads});
        }
    }
}

BENCHMARK(BM_BlendedHeight)->Apply(chainSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnHeight)->Apply(chainSizes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
