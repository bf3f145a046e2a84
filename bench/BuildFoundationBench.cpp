// Build Foundation under a first floor of N exterior walls (buildings of
// four joined walls round a square of 120 in): BM_BuildFoundation/N
// builds floor 0 (perimeter walls with footings, short jogs, rooms and their
// heights) and reports the time per wall, which should stay within twice
// its smallest across N from 10^2 to 10^4.
//
// BM_FirstFloorRooms/N, its anchor: the forced room rebuild of the same
// first floor, which the build runs on the new floor twice.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "wall/FoundationBuilder.h"
#include "wall/foundation.h"
#include "JoinedWallFloor.h"

namespace {

// A document whose first floor holds the ring of walls, its rooms found.
std::unique_ptr<Document> makeRing(int64_t walls)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->getGenInfo()->makeDefault(26);
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    plan* floor = document->getFloorPlan(1);
    // Buildings of four walls round a square of 120 in, 240 in apart in
    // rows of 10.
    std::vector<pvector> lines;
    for (int64_t i = 0; i < std::max<int64_t>(walls / 4, 1); ++i) {
        const double x = 240.0 * double(i % 10);
        const double y = 240.0 * double(i / 10);
        const Location2 corners[4] = {{x, y}, {x + 120, y}, {x + 120, y + 120}, {x, y + 120}};
        for (int k = 0; k < 4; ++k) {
            lines.emplace_back(corners[k], corners[(k + 1) % 4]);
        }
    }
    bench_walls::GridPoints points;
    bench_walls::addJoinedWalls(*floor, lines, points);
    floor->rebuildRooms(1, kVersionNewest);
    return document;
}

void BM_BuildFoundation(benchmark::State& state)
{
    const std::unique_ptr<Document> document = makeRing(state.range(0));
    plan* first = document->getFloorPlan(1);
    const foundation settings;
    int32_t walls = 0;
    for (auto _ : state) {
        plan* made = buildFoundationFloor(*first, nullptr, &settings, 0);
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        walls = made != nullptr ? made->getWalls().countObjects() : -1;
        document->removeFloorPlan(0);
        state.ResumeTiming();
    }
    state.counters["perWall"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.counters["foundationWalls"] = walls;
    int32_t rooms = 0;
    for (int32_t i = 0; i < first->getRooms().size(); ++i) {
        rooms += first->getRooms().getAt(i) != nullptr ? 1 : 0;
    }
    state.counters["firstFloorRooms"] = rooms;
}
BENCHMARK(BM_BuildFoundation)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FirstFloorRooms(benchmark::State& state)
{
    const std::unique_ptr<Document> document = makeRing(state.range(0));
    plan* first = document->getFloorPlan(1);
    for (auto _ : state) {
        first->rebuildRooms(1, kVersionNewest);
        benchmark::DoNotOptimize(first->getRooms().size());
    }
    state.counters["perWall"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstFloorRooms)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
