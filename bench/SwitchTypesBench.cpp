// The switch-type automation over a circuit against a plain breadth-first
// walk of the same wiring.
//
// BM_SwitchTypesOfCircuit/N: the circuit of N electrical items wired in a
//   chain with a branch at every tenth item is collected from its first item
//   and its switches (none of them follow their wiring, so no kind changes)
//   are counted and checked, as a wire that is connected does it.
// BM_PlainBreadthFirstWalk/N: a breadth-first walk over the same adjacency
//   lists by index, with a flag per item.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include <benchmark/benchmark.h>

#include "electrical/Electrical.h"

namespace {

// The wiring: item i is wired to i + 1, and every tenth item also to the
// item five before it.
std::vector<std::vector<size_t>> wiringOf(size_t count)
{
    std::vector<std::vector<size_t>> wires(count);
    auto join = [&wires](size_t a, size_t b) {
        wires[a].push_back(b);
        wires[b].push_back(a);
    };
    for (size_t i = 0; i + 1 < count; ++i) {
        join(i, i + 1);
        if (i % 10 == 9 && i >= 5) {
            join(i, i - 5);
        }
    }
    return wires;
}

void BM_SwitchTypesOfCircuit(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<std::vector<size_t>> wires = wiringOf(count);
    // The items side by side, so that an item's place gives its wires as the
    // plain walk's index does.
    std::vector<Electrical> items;
    items.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        items.emplace_back(nullptr);
    }
    Electrical* first = items.data();
    const Electrical::WiredItems wired = [&](Electrical& item, std::vector<Electrical*>& out) {
        for (const size_t other : wires[static_cast<size_t>(&item - first)]) {
            out.push_back(first + other);
        }
    };
    for (auto _ : state) {
        const std::vector<Electrical*> circuit = first->collectCircuit(wired);
        Electrical::updateSwitchTypes(circuit);
        benchmark::DoNotOptimize(circuit.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

void BM_PlainBreadthFirstWalk(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<std::vector<size_t>> wires = wiringOf(count);
    for (auto _ : state) {
        std::vector<bool> seen(count, false);
        std::vector<size_t> order;
        std::deque<size_t> queue{0};
        seen[0] = true;
        while (!queue.empty()) {
            const size_t item = queue.front();
            queue.pop_front();
            order.push_back(item);
            for (const size_t other : wires[item]) {
                if (!seen[other]) {
                    seen[other] = true;
                    queue.push_back(other);
                }
            }
        }
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

} // namespace

BENCHMARK(BM_SwitchTypesOfCircuit)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_PlainBreadthFirstWalk)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK_MAIN();
