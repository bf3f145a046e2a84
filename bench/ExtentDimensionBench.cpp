// The extent line of one selected wall, refreshed as the selection shows it,
// on floors of N walls (the grid of WallGrid.h: walls 12 long in 20-unit
// cells, alternately along x and y), the wall in the grid's middle.
//
// BM_ExtentRefresh/N: the walls that bound the selected one on either side,
//   the line across it from one to the other with the points of what it
//   crosses, its marks reduced to the wall's and its neighbours'.
// BM_ExtentRtree/N, its anchor: a Boost.Geometry R*-tree over the same wall
//   lines (built once, outside the timing) asked for the nearest wall
//   parallel to the selected one on either side, then for the lines crossing
//   the segment between them, sorted along it. Both count the marks and
//   walls found ("marks", "walls").
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "WallGrid.h"
#include "WallGridFloor.h"
#include "dimensions/ExtentDimensions.h"
#include "dimensions/dimenLine.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"

namespace {

namespace bgi = boost::geometry::index;

// How far the selected wall's line looks along it (as the edit asks).
constexpr double kExtentBenchOffset = 48.0;

void BM_ExtentRefresh(benchmark::State& state)
{
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    bench_walls::WallGridFloor grid(lines);
    TovelView view;
    view.setDocument(&grid.document);
    view.setBasePlanPtr(grid.floor);
    view.setViewType(1);
    view.setPickTolerance(0.5);
    Wall& selected = *grid.walls[bench_walls::middleLineIndex(lines)];
    const pvector& reference = selected.getPVector();
    const Location2 anchor = reference.getMidPoint();
    const Vector2 direction(reference.getVector().dx, reference.getVector().dy, 1.0);
    const ExtentDimensions::OptionWords options = view.getDisplayOptions();
    size_t marks = 0;
    for (auto _ : state) {
        std::vector<dimenLine*> made;
        ExtentDimensions::createExtentDimension(view, anchor, direction, selected, made,
                                                kExtentBenchOffset * gRoundUnitsPerInch, options);
        marks = made.empty() ? 0 : made.front()->getMarks().size();
        for (dimenLine* line : made) {
            delete line;
        }
        benchmark::DoNotOptimize(marks);
    }
    state.counters["marks"] = static_cast<double>(marks);
}

void BM_ExtentRtree(benchmark::State& state)
{
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    const bench_walls::WallLineTree tree = bench_walls::makeWallLineTree(lines);
    const size_t selected = bench_walls::middleLineIndex(lines);
    const pvector& reference = lines[selected];
    const Location2 p = reference.getMidPoint();
    const Vector2& u = reference.getVector();
    // The nearest wall parallel to the selected one on one side of it.
    const auto nearestOnSide = [&](double sign) {
        std::vector<bench_walls::TreeValue> found;
        tree.query(bgi::satisfies([&](const bench_walls::TreeValue& v) {
                       const pvector& line = lines[v.second];
                       const Location2 w = line.getStart();
                       const double t = (p.y - w.y) * u.dx - (p.x - w.x) * u.dy;
                       const double at = line.distanceAlong(STARTV, p);
                       return v.second != selected && line.getVector().isParallelTo(u, 0.0001) && sign * t > 0.0 &&
                              at >= -12.0 && at <= line.getLength() + 12.0;
                   }) && bgi::nearest(bench_walls::TreePoint(p.x, p.y), 1),
                   std::back_inserter(found));
        return found.empty() ? p : lines[found.front().second].getStart();
    };
    size_t walls = 0;
    for (auto _ : state) {
        const Location2 low = nearestOnSide(-1.0);
        const Location2 high = nearestOnSide(1.0);
        // The segment across between them, a little past both.
        const Vector2 n(-u.dy, u.dx, 1.0);
        const double from = (low.x - p.x) * n.dx + (low.y - p.y) * n.dy;
        const double to = (high.x - p.x) * n.dx + (high.y - p.y) * n.dy;
        const double first = std::min(from, to) - 1.0;
        const double last = std::max(from, to) + 1.0;
        const Location2 s(p.x + n.dx * first, p.y + n.dy * first);
        const Location2 e(p.x + n.dx * last, p.y + n.dy * last);
        const std::vector<bench_walls::TreeValue> found = bench_walls::crossingLinesAlong(tree, lines, s, e);
        walls = found.size();
        benchmark::DoNotOptimize(walls);
    }
    state.counters["walls"] = static_cast<double>(walls);
}

BENCHMARK(BM_ExtentRefresh)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtentRtree)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
