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
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "WallGrid.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using DragBenchPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using DragBenchSegment = bg::model::segment<DragBenchPoint>;
using DragBenchValue = std::pair<DragBenchSegment, size_t>;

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
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* wall = new Wall();
        wall->setReferenceLine(lines[i]);
        wall->setThickness(1.0);
        floor.getWalls().setAt(static_cast<int32_t>(i), wall);
        wall->attachToPlan(&floor);
        wall->setDocument(document);
    }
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
    std::vector<DragBenchValue> values;
    values.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Location2 a = lines[i].getStart();
        const Location2 b = lines[i].getEndPoint(ENDV);
        values.emplace_back(DragBenchSegment(DragBenchPoint(a.x, a.y), DragBenchPoint(b.x, b.y)), i);
    }
    const bgi::rtree<DragBenchValue, bgi::rstar<16>> tree(values.begin(), values.end());
    const pvector segment = draggedSegment(state.range(0));
    const Location2 s = segment.getStart();
    const Location2 e = segment.getEndPoint(ENDV);
    const DragBenchSegment query(DragBenchPoint(s.x, s.y), DragBenchPoint(e.x, e.y));
    size_t walls = 0;
    for (auto _ : state) {
        std::vector<DragBenchValue> found;
        tree.query(bgi::intersects(query), std::back_inserter(found));
        std::sort(found.begin(), found.end(), [&](const DragBenchValue& a, const DragBenchValue& b) {
            return segment.distanceAlong(STARTV, lines[a.second].getStart()) <
                   segment.distanceAlong(STARTV, lines[b.second].getStart());
        });
        walls = found.size();
        benchmark::DoNotOptimize(walls);
    }
    state.counters["walls"] = static_cast<double>(walls);
}

BENCHMARK(BM_DimensionDragStep)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DimensionDragRtree)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
