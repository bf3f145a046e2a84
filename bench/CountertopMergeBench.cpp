// The countertops of a plan's cabinets merged into one top per run, beside
// Clipper uniting the same outlines.
//
// N base-cabinet countertops of 24 x 25 (a 24-inch cabinet with its 1-inch
// overhang at the front) stand in runs of ten that touch side to side, the
// runs in rows 40 apart (N = 1000, 10000, 100000); all have the same
// elevation, thickness and fill, so they form one group.
//
// BM_MergeCountertops/N: mergeCountertops of the N tops (the plan's
//   countertop pass: grouping by settings, then the union of each group).
// BM_ClipperUniteCountertops/N: Clipper's union of the same outlines.
// Both report the merged pieces ("pieces") and their total area ("area");
// each fails unless it gives one piece per run and the area of the tops,
// to 1e-9 relative.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include "ClipperPath.h"

#include "cabinets/CounterTop.h"
#include "cad/Line.h"
#include "document/PlanCounterTops.h"
#include "foundation/Units.h"

namespace {

constexpr double kMergeClipperScale = 1048576.0;
constexpr int kMergeRunLength = 10;
constexpr int kMergeRunsPerRow = 50;

// The corners of top i, in the turn the cabinet outlines have (positive
// signed area).
std::vector<Location2> topCorners(int i)
{
    const int run = i / kMergeRunLength;
    const double x = 300.0 * (run % kMergeRunsPerRow) + 24.0 * (i % kMergeRunLength);
    const double y = 40.0 * (run / kMergeRunsPerRow);
    return {{x, y}, {x, y + 25.0}, {x + 24.0, y + 25.0}, {x + 24.0, y}};
}

std::unique_ptr<CounterTop> topOf(const std::vector<Location2>& corners)
{
    auto top = std::make_unique<CounterTop>();
    for (size_t k = 0; k < corners.size(); ++k) {
        top->appendEdge(new Line(pvector(corners[k], corners[(k + 1) % corners.size()])));
    }
    top->setClosed(true);
    top->recalculate();
    if (top->getSignedArea() < 0.0) {
        top->reverse();
    }
    top->setElevation(36.0);
    top->setThickness(1.5);
    return top;
}

void checkMerged(benchmark::State& state, int n, size_t pieces, double area)
{
    state.counters["pieces"] = double(pieces);
    state.counters["area"] = area;
    const double whole = n * 24.0 * 25.0;
    const size_t runs = size_t((n + kMergeRunLength - 1) / kMergeRunLength);
    if (pieces != runs || std::fabs(area - whole) > 1e-9 * whole) {
        state.SkipWithError("the merged tops are not one piece per run of the tops' area");
    }
}

void BM_MergeCountertops(benchmark::State& state)
{
    UnitSystemGuard units(false);
    const int n = int(state.range(0));
    size_t pieces = 0;
    double area = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<CounterTop>> tops;
        tops.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            tops.push_back(topOf(topCorners(i)));
        }
        state.ResumeTiming();
        mergeCountertops(tops);
        state.PauseTiming();
        pieces = tops.size();
        area = 0.0;
        for (const std::unique_ptr<CounterTop>& top : tops) {
            area += std::fabs(top->getSignedArea());
        }
        tops.clear();
        state.ResumeTiming();
    }
    checkMerged(state, n, pieces, area);
}

void BM_ClipperUniteCountertops(benchmark::State& state)
{
    const int n = int(state.range(0));
    ClipperLib::Paths paths;
    for (int i = 0; i < n; ++i) {
        paths.push_back(clipperPath(topCorners(i), kMergeClipperScale));
    }
    size_t pieces = 0;
    double area = 0.0;
    for (auto _ : state) {
        ClipperLib::Clipper unite;
        unite.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::Paths merged;
        unite.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        state.PauseTiming();
        pieces = merged.size();
        area = 0.0;
        for (const ClipperLib::Path& path : merged) {
            area += std::fabs(ClipperLib::Area(path));
        }
        area /= kMergeClipperScale * kMergeClipperScale;
        state.ResumeTiming();
    }
    checkMerged(state, n, pieces, area);
}

} // namespace

BENCHMARK(BM_MergeCountertops)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperUniteCountertops)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
