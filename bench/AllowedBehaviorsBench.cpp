// The allowed-behaviour pass over a selection of lines against a plain
// intersection of the same sets.
//
// BM_AllowedBehaviorsOfSelection/N: one visitor per selected CAD line, each
//   line's set intersected with the running set, as the edit does when it
//   fills its behaviour stack for N selected lines.
// BM_SetIntersection/N: std::set_intersection of N copies of the set a line
//   of a multiple selection offers, one after the other.
#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include <benchmark/benchmark.h>

#include "shell/TovelView.h"
#include "cad/Line.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"

namespace {

std::vector<Line> makeLines(size_t count)
{
    std::vector<Line> lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Location2 start(static_cast<double>(i % 1000), static_cast<double>(i / 1000));
        lines.emplace_back(pvector(start, Location2(start.x + 0.5, start.y + 0.25)));
    }
    return lines;
}

void BM_AllowedBehaviorsOfSelection(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<Line> lines = makeLines(count);
    TovelView view;
    edit* controller = new edit(view);
    for (Line& line : lines) {
        controller->appendEntry(std::make_unique<editEntry>(&line, *controller));
    }
    controller->updateEntryCount();
    for (auto _ : state) {
        std::set<int32_t> allowed = collectAllowedBehaviors(*controller);
        benchmark::DoNotOptimize(allowed);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    edit::destroy(controller);
}

void BM_SetIntersection(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    const std::set<int32_t> lineSet{1, 8, 15, 45, 58, 128, 129, 130, 135, 152};
    const std::vector<std::set<int32_t>> sets(count, lineSet);
    for (auto _ : state) {
        std::set<int32_t> running = sets.front();
        for (size_t i = 1; i < sets.size(); ++i) {
            std::set<int32_t> both;
            std::set_intersection(running.begin(), running.end(), sets[i].begin(), sets[i].end(),
                                  std::inserter(both, both.end()));
            running.swap(both);
        }
        benchmark::DoNotOptimize(running);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

BENCHMARK(BM_AllowedBehaviorsOfSelection)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetIntersection)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
