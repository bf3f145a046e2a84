// One drag step of the Manual Dimension tool across 10 walls, on floors of
// N walls (the grid of WallGrid.h: walls 12 long in 20-unit cells,
// alternately along x and y), the dragged segment crossing ten of the walls
// along y in the grid's middle row.
//
// BM_DimensionDragStep/N: the line the tool would build for that segment:
//   the candidate points of the objects of the floor, then its marks.
// BM_DimensionDragRtree/N, its anchor: a Boost.Geometry R*-tree over the
//   same wall lines (built once, outside the timing) asked for the lines
//   crossing the segment, then sorted along it. Both count the walls found
//   ("walls"), which must agree.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "WallGrid.h"
#include "WallGridFloor.h"
#include "dimensions/dimenLine.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"

namespace {

// The segment across ten walls along y in the middle row of the grid.
pvector draggedSegment(int64_t count)
{
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double y = 20.0 * static_cast<double>((side / 2)) + 6.0;
    const double x0 = 20.0 * static_cast<double>(side / 2 - 10) - 4.0;
    return pvector(Location2(x0, y), Location2(x0 + 20.0 * 20.0, y));
}

void BM_DimensionDragStep(benchmark::State& state)
{
    bench_walls::WallGridFloor grid(bench_walls::makeWallLines(state.range(0)));
    Document& document = grid.document;
    plan& floor = *grid.floor;
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(&floor);
    view.setPickTolerance(0.5);
    const pvector segment = draggedSegment(state.range(0));
    size_t walls = 0;
    for (auto _ : state) {
        dimenLine line(&document, nullptr);
        line.setPlan(&floor);
        line.setDimensionKind(dimenLine::kDimenManual);
        line.setBaseSegment(segment);
        line.collectPoints(view);
        line.marksFromPoints(view, 4.0);
        walls = line.getMarks().size();
        benchmark::DoNotOptimize(walls);
    }
    state.counters["walls"] = static_cast<double>(walls);
}

void BM_DimensionDragRtree(benchmark::State& state)
{
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    const bench_walls::WallLineTree tree = bench_walls::makeWallLineTree(lines);
    const pvector segment = draggedSegment(state.range(0));
    const Location2 s = segment.getStart();
    const Location2 e = segment.getEndPoint(ENDV);
    size_t walls = 0;
    for (auto _ : state) {
        const std::vector<bench_walls::TreeValue> found = bench_walls::crossingLinesAlong(tree, lines, s, e);
        walls = found.size();
        benchmark::DoNotOptimize(walls);
    }
    state.counters["walls"] = static_cast<double>(walls);
}

BENCHMARK(BM_DimensionDragStep)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DimensionDragRtree)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
