// Cabinet molding runs joined across neighbours, beside a sort-and-sweep
// that pairs the same run ends.
//
// N runs of one crown molding, each the 24-inch front of one wall cabinet,
// stand in rows of ten that touch end to start, the rows 40 apart and fifty
// to a line; they are listed in a shuffled order so that list order helps
// neither (N = 1000, 10000, 100000).
//
// BM_JoinMoldingRuns/N: cabinet::joinMoldingRuns of the N runs (finding the
//   runs that start near each end, joining them edge to edge).
// BM_SortAndSweepRunEnds/N: the run starts sorted by x, each end's partner
//   found by a binary search within half an inch, the chains then counted.
// BM_ReadRunEndsInListOrder/N: no join; the least any join of the runs in
//   list order reads: each run's molding and last edge, and the molding and
//   first edge of the run that continues it (known beforehand). Its growth
//   is what reading the runs from memory costs, list order being no order
//   in space.
// The first two report the runs left ("runs") and fail unless there is one
// per row; the joined runs must also keep the whole length.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "cabinets/cabinet.h"
#include "cad/ExtrusionPolyLine.h"
#include "cad/Line.h"
#include "foundation/Units.h"
#include "shape/moldingObject.h"

namespace {

constexpr int kJoinRowLength = 10;
constexpr int kJoinRowsPerLine = 50;
constexpr double kJoinRunLength = 24.0;

// The front of cabinet i: its row, its place in the row.
pvector runLineOf(int i)
{
    const int row = i / kJoinRowLength;
    const double x = 300.0 * (row % kJoinRowsPerLine) + kJoinRunLength * (i % kJoinRowLength);
    const double y = 40.0 * (row / kJoinRowsPerLine);
    return pvector(Location2(x, y), Location2(x + kJoinRunLength, y));
}

// The one crown molding of every run.
moldingObject crownMolding()
{
    moldingObject crown;
    crown.setHeight(3.0);
    crown.setProjection(2.0);
    return crown;
}

// The run of one crown molding along the front of cabinet i.
std::unique_ptr<ExtrusionPolyLine> runOf(const moldingObject& crown, int i)
{
    auto run = std::make_unique<ExtrusionPolyLine>();
    run->setClosed(false);
    run->addMolding(new moldingObject(crown));
    run->appendEdge(new Line(runLineOf(i)));
    return run;
}

// The cabinets in a fixed shuffled order.
std::vector<int> shuffledOrder(int n)
{
    std::vector<int> order(size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(20270101U);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

void checkJoined(benchmark::State& state, int n, size_t runs, double length)
{
    state.counters["runs"] = double(runs);
    const size_t rows = size_t((n + kJoinRowLength - 1) / kJoinRowLength);
    const double whole = n * kJoinRunLength;
    if (runs != rows || std::fabs(length - whole) > 1e-9 * whole) {
        state.SkipWithError("the joined runs are not one per row of the whole length");
    }
}

void BM_JoinMoldingRuns(benchmark::State& state)
{
    UnitSystemGuard units(false);
    const int n = int(state.range(0));
    const std::vector<int> order = shuffledOrder(n);
    const moldingObject crown = crownMolding();
    size_t left = 0;
    double length = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        cabinet::MoldingRunList runs;
        runs.reserve(size_t(n));
        for (const int i : order) {
            runs.push_back(cabinet::MoldingRun{runOf(crown, i), nullptr, 0});
        }
        state.ResumeTiming();
        cabinet::joinMoldingRuns(runs);
        state.PauseTiming();
        left = 0;
        length = 0.0;
        for (const cabinet::MoldingRun& entry : runs) {
            if (entry.run != nullptr) {
                ++left;
                for (const Line* edge : entry.run->getEdges()) {
                    length += edge->getLength();
                }
            }
        }
        runs.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    checkJoined(state, n, left, length);
}

void BM_SortAndSweepRunEnds(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<int> order = shuffledOrder(n);
    std::vector<pvector> lines;
    lines.reserve(size_t(n));
    for (const int i : order) {
        lines.push_back(runLineOf(i));
    }
    const double join = 0.5;
    size_t left = 0;
    for (auto _ : state) {
        std::vector<size_t> byStart(lines.size(), 0);
        std::iota(byStart.begin(), byStart.end(), size_t(0));
        std::sort(byStart.begin(), byStart.end(),
                  [&](size_t a, size_t b) { return lines[a].getStart().x < lines[b].getStart().x; });
        std::vector<char> continued(lines.size(), 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            const Location2 end = lines[i].getEndPoint(ENDV);
            auto at = std::lower_bound(byStart.begin(), byStart.end(), end.x - join,
                                       [&](size_t k, double x) { return lines[k].getStart().x < x; });
            for (; at != byStart.end() && lines[*at].getStart().x <= end.x + join; ++at) {
                if (*at != i && end.distanceTo(lines[*at].getStart()) <= join) {
                    continued[*at] = 1;
                    break;
                }
            }
        }
        // Each chain starts at a run that no other continues.
        left = size_t(std::count(continued.begin(), continued.end(), char(0)));
        benchmark::DoNotOptimize(left);
    }
    state.SetComplexityN(n);
    checkJoined(state, n, left, n * kJoinRunLength);
}

void BM_ReadRunEndsInListOrder(benchmark::State& state)
{
    UnitSystemGuard units(false);
    const int n = int(state.range(0));
    const std::vector<int> order = shuffledOrder(n);
    const moldingObject crown = crownMolding();
    std::vector<std::unique_ptr<ExtrusionPolyLine>> runs;
    runs.reserve(size_t(n));
    for (const int i : order) {
        runs.push_back(runOf(crown, i));
    }
    // The list place of each cabinet's run, and of the run that continues
    // each run along its row (none at a row's end).
    std::vector<size_t> placeOf(size_t(n), 0);
    for (size_t k = 0; k < order.size(); ++k) {
        placeOf[size_t(order[k])] = k;
    }
    std::vector<size_t> next(size_t(n), SIZE_MAX);
    for (size_t k = 0; k < order.size(); ++k) {
        if ((order[k] + 1) % kJoinRowLength != 0 && order[k] + 1 < n) {
            next[k] = placeOf[size_t(order[k] + 1)];
        }
    }
    size_t met = 0;
    for (auto _ : state) {
        met = 0;
        for (size_t k = 0; k < runs.size(); ++k) {
            if (next[k] == SIZE_MAX) {
                continue;
            }
            ExtrusionPolyLine& run = *runs[k];
            ExtrusionPolyLine& other = *runs[next[k]];
            const Location2 end = run.getLastLine()->getEndPoint(ENDV);
            if (run.getMoldings().getAt(0)->isEqualObject(*other.getMoldings().getAt(0)) &&
                end.distanceTo(other.getFirstLine()->getStart()) <= 0.5) {
                ++met;
            }
        }
        benchmark::DoNotOptimize(met);
    }
    state.SetComplexityN(n);
    if (met != size_t(n - (n + kJoinRowLength - 1) / kJoinRowLength)) {
        state.SkipWithError("not every run met the one that continues it");
    }
}

} // namespace

BENCHMARK(BM_JoinMoldingRuns)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SortAndSweepRunEnds)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

BENCHMARK(BM_ReadRunEndsInListOrder)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
