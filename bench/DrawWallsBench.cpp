// The floor's wall drawing pass over N walls laid out on a square grid, with
// a window that shows about a hundredth of them: every wall pays the layer
// test and the segment test, the visible ones draw and the first 1000 are
// numbered.
//
// BM_DrawWallsLoop/N, its anchor: the same reference lines in a plain vector,
// the same segment test and the same numbering, without the floor's lists or
// the layer test. Both report walls per second, so one run gives the ratio.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/SheetExtents.h"
#include "document/plan.h"
#include "draw/windContext.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "WallGrid.h"

namespace {

using bench_walls::makeWallLines;

constexpr int32_t kCapacity = 1000;

// The window over the middle tenth of the grid in each direction.
VisibleRect middleWindow(int64_t count)
{
    const double extent = 20.0 * std::ceil(std::sqrt(static_cast<double>(count)));
    return VisibleRect{extent * 0.45, extent * 0.55, extent * 0.45, extent * 0.55, 0.0};
}

void BM_DrawWalls(benchmark::State& state)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    const std::vector<pvector> lines = makeWallLines(state.range(0));
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* wall = new Wall();
        wall->setReferenceLine(lines[i]);
        floor.getWalls().setAt(static_cast<int32_t>(i), wall);
    }
    TovelView view;
    view.setDocument(&document);
    windContext context(&view);
    const VisibleRect area = middleWindow(state.range(0));
    std::vector<int32_t> numbers(kCapacity);
    int32_t stored = 0;
    for (auto _ : state) {
        stored = floor.drawWalls(context, area, numbers.data(), kCapacity);
        benchmark::DoNotOptimize(stored);
    }
    state.counters["numbered"] = static_cast<double>(stored);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DrawWallsLoop(benchmark::State& state)
{
    const std::vector<pvector> lines = makeWallLines(state.range(0));
    TovelView view;
    windContext context(&view);
    const VisibleRect area = middleWindow(state.range(0));
    std::vector<int32_t> numbers(kCapacity);
    int32_t stored = 0;
    for (auto _ : state) {
        int32_t count = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (segmentMayReachRect(lines[i], area, context) && count < kCapacity) {
                numbers[static_cast<size_t>(count++)] = static_cast<int32_t>(i);
            }
        }
        stored = count;
        benchmark::DoNotOptimize(stored);
    }
    state.counters["numbered"] = static_cast<double>(stored);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_DrawWalls)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWallsLoop)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
