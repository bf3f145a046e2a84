// A corner board click on a floor of N joined walls (a square grid, every
// grid point a junction), near a junction in the middle of the grid.
//
// BM_FindCornerCandidate/N: the floor's search, which pairs the walls near
// the click (from the floor's wall index) with the walls they meet.
// BM_FindCornerPairwise/N, its anchor: every two walls of the floor's list
// that are connected, the four crossings of their surface lines, keeping the
// nearest. Goal: under 16 ms at 2,000 walls.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "JoinedWallFloor.h"
#include "WallGrid.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/wallCorner.h"

namespace {

struct CornerFloor {
    explicit CornerFloor(int64_t walls)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        const std::vector<pvector> lines = bench_walls::makeJoinedWallLines(walls);
        bench_walls::GridPoints points;
        bench_walls::addJoinedWalls(*floor, lines, points);
        // Just outside the junction nearest the grid's middle.
        const Location2 middle = lines[lines.size() / 2].getStart();
        click = Location2(middle.x + 0.8, middle.y - 0.7);
    }
    Document document;
    plan* floor = nullptr;
    Location2 click;
};

pvector surfaceLine(const Wall& wall, int side)
{
    pvector line = wall.getReferenceLine();
    line.offsetSideways(wall.getMainPart().getLayerBoundaryOffset(side == 0 ? 0 : WallPart::kOutermost));
    return line;
}

void BM_FindCornerCandidate(benchmark::State& state)
{
    CornerFloor scene(state.range(0));
    WallCornerCandidate candidate;
    bool found = false;
    for (auto _ : state) {
        found = findCornerCandidate(*scene.floor, scene.click, candidate);
        benchmark::DoNotOptimize(candidate);
    }
    if (!found) {
        state.SkipWithError("no corner found");
    }
    state.counters["distance"] = candidate.distance;
}

void BM_FindCornerPairwise(benchmark::State& state)
{
    CornerFloor scene(state.range(0));
    auto& walls = scene.floor->getWalls();
    double best = 0.0;
    for (auto _ : state) {
        best = std::numeric_limits<double>::max();
        for (int32_t i = 0; i < walls.size(); ++i) {
            Wall* first = walls.getAt(i);
            for (int32_t j = i + 1; j < walls.size(); ++j) {
                Wall* second = walls.getAt(j);
                if (first == nullptr || second == nullptr || !first->isConnectedTo(*second)) {
                    continue;
                }
                for (const int a : {0, 1}) {
                    for (const int b : {0, 1}) {
                        bool parallel = false;
                        const Location2 crossing = surfaceLine(*first, a).intersect(surfaceLine(*second, b), parallel, 0.01);
                        if (!parallel && crossing.distanceTo(scene.click) < best) {
                            best = crossing.distanceTo(scene.click);
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(best);
    }
    state.counters["distance"] = best;
}

BENCHMARK(BM_FindCornerCandidate)->Arg(100)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindCornerPairwise)->Arg(100)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
