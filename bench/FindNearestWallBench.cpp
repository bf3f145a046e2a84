// The floor's nearest-wall query over N walls on a square grid, asked at a
// point in the middle of the grid beside one wall.
//
// BM_FindNearestWallLoop/N, its anchor: the same reference lines in a plain
// vector, the same perpendicular distance and pick test, keeping the nearest,
// without the floor's list, the state flags or the end classification. Both
// report walls per second, so one run gives the ratio.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"
#include "WallGrid.h"

namespace {

constexpr double kPick = 5.5;

// A point 2 off the middle of the wall nearest the grid's centre.
Location2 queryPoint(const std::vector<pvector>& lines)
{
    const pvector& line = lines[lines.size() / 2];
    const Location2 middle = line.getMidPoint();
    return line.getVector().dx != 0.0 ? Location2(middle.x, middle.y + 2.0) : Location2(middle.x + 2.0, middle.y);
}

void BM_FindNearestWall(benchmark::State& state)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.getGenInfo()->setPickDistance(kPick);
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* wall = new Wall();
        wall->setReferenceLine(lines[i]);
        wall->setThickness(1.0);
        floor.getWalls().setAt(static_cast<int32_t>(i), wall);
    }
    const Location2 point = queryPoint(lines);
    Wall* found = nullptr;
    for (auto _ : state) {
        found = floor.findNearestWall(point, {}, false);
        benchmark::DoNotOptimize(found);
    }
    if (found == nullptr) {
        state.SkipWithError("no wall found");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FindNearestWallLoop(benchmark::State& state)
{
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    const Location2 point = queryPoint(lines);
    const pvector* found = nullptr;
    for (auto _ : state) {
        double best = 32766.0;
        found = nullptr;
        for (const pvector& line : lines) {
            const Vector2& along = line.getVector();
            const Location2& start = line.getStart();
            const double d = std::fabs(along.dx * (point.y - start.y) - along.dy * (point.x - start.x));
            if ((d < kPick || d <= 0.5) && d < best) {
                best = d;
                found = &line;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FindNearestWall)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNearestWallLoop)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
