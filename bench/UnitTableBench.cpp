// Building a unit table: as many names as a large "units.dat" has, a few
// hundred groups of many aliases each (the shape of real unit files, where
// every factor is spelt several ways). The figure is named by the number of
// names added.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/Units.h"

namespace {

void BM_AddUnits(benchmark::State& state)
{
    const int64_t names = state.range(0);
    for (auto _ : state) {
        unitConv table;
        for (int64_t i = 0; i < names; ++i) {
            const double factor = 1.0 + double(i % 300);
            table.addUnit(1, 0, 0, "unit" + std::to_string(i), factor, 1, i % 7 == 0 ? 1 : 0);
        }
        benchmark::DoNotOptimize(table.units().size());
    }
    state.SetComplexityN(names);
}

} // namespace

BENCHMARK(BM_AddUnits)->Arg(2000)->Arg(20000)->Arg(200000)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
