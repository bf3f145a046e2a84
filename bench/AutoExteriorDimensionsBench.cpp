// Auto Exterior Dimensions on a floor of N walls: the houses of HouseGrid.h
// (five walls and one exterior outline each), every run replacing the
// floor's automatic lines as the command does (the old lines removed, the
// rooms rebuilt, each outline dimensioned, the new lines merged and
// cleaned). The time per wall ("perWall") should grow no faster than log n.
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "HouseGrid.h"
#include "dimensions/AutoExteriorDimensionsBehavior.h"
#include "dimensions/dimenLine.h"
#include "edit/edit.h"
#include "shell/TovelView.h"

namespace {

void BM_AutoExteriorDimensions(benchmark::State& state)
{
    const int houses = static_cast<int>(state.range(0) / bench_houses::kWallsPerHouse);
    const std::unique_ptr<Document> document = bench_houses::makeHouseGrid(houses);
    plan& floor = *document->getFloorPlan(1);
    TovelView view;
    view.setDocument(document.get());
    view.setBasePlanPtr(&floor);
    view.setViewType(1);
    edit* controller = new edit(view);
    controller->setMode(AutoExteriorDimensionsBehavior::kCommandId);
    size_t lines = 0;
    for (auto _ : state) {
        AutoExteriorDimensionsBehavior command(*controller);
        command.dimensionFloor();
        lines = floor.getDimensionList().size();
        benchmark::DoNotOptimize(lines);
    }
    edit::destroy(controller);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["perWall"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

BENCHMARK(BM_AutoExteriorDimensions)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
