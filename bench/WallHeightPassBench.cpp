// The wall-height pass over a floor of N walls under M roof planes, each wall
// with a pending top over a stretch no top covers, so that every wall asks
// for the roof plane over that stretch.
//
// BM_WallHeightPass/N/M: computeWallHeights over the floor (the walls' raw
// segments put back before every pass).
// BM_RoofPlaneRtree/N/M, its anchor: a Boost.Geometry rtree of the planes'
// boxes, built once, queried at the same N points for the lowest plane
// holding each point. Both report walls per second.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BenchPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BenchBox = bg::model::box<BenchPoint>;

// Walls 120 long in rows 20 apart; planes are squares tiling the same area
// in a grid, each at its own elevation.
struct RoofedFloor {
    Document document;
    plan* floor = nullptr;
    std::vector<Wall*> walls;
    std::vector<BenchBox> boxes;
    std::vector<double> elevations;
    double side = 0.0;

    RoofedFloor(int64_t wallCount, int64_t planeCount)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        const auto perRow = static_cast<int64_t>(std::ceil(std::sqrt(double(wallCount) / 6.0)));
        side = double(perRow) * 130.0;
        for (int64_t i = 0; i < wallCount; ++i) {
            const double x = double(i % perRow) * 130.0;
            const double y = double(i / perRow) * 20.0;
            auto* wall = new Wall();
            wall->setReferenceLine(pvector(Location2(x, y), Location2(x + 120.0, y)));
            floor->getWalls().setAt(static_cast<int32_t>(i), wall);
            wall->setFloor(floor);
            walls.push_back(wall);
        }
        side = std::max(side, double(wallCount / perRow + 1) * 20.0);
        const auto planesPerRow = static_cast<int64_t>(std::ceil(std::sqrt(double(planeCount))));
        const double cell = side / double(planesPerRow);
        for (int64_t j = 0; j < planeCount; ++j) {
            const double x0 = double(j % planesPerRow) * cell - 10.0;
            const double y0 = double(j / planesPerRow) * cell - 10.0;
            const double x1 = x0 + cell;
            const double y1 = y0 + cell;
            auto* roof = new Roof();
            const Location2 p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            for (int k = 0; k < 4; ++k) {
                roof->appendEdge(new Line(pvector(p[k], p[(k + 1) % 4])));
            }
            roof->setClosed(true);
            roof->recalculate();
            const double elevation = 100.0 + double(j % 7);
            roof->setElevation(elevation);
            floor->getPicture().addObject(roof);
            boxes.emplace_back(BenchPoint(x0, y0), BenchPoint(x1, y1));
            elevations.push_back(elevation);
        }
    }
    // Top over [0, 60], bottom, and a pending top over the whole wall.
    void resetSegments()
    {
        for (Wall* wall : walls) {
            WallHeightSegment top(WallHeightSegment::kTop, 96.0, 96.0);
            top.setPosition(1, 60.0);
            top.setSourceType(WallHeightSegment::kSourcePlatform);
            WallHeightSegment bottom(WallHeightSegment::kBase, 0.0, 0.0);
            bottom.setPosition(1, 120.0);
            WallHeightSegment pending(WallHeightSegment::kPendingTop, 90.0, 90.0);
            pending.setPosition(1, 120.0);
            wall->getHeightSegments() = {top, bottom, pending};
        }
    }
};

void BM_WallHeightPass(benchmark::State& state)
{
    RoofedFloor floor(state.range(0), state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        floor.resetSegments();
        state.ResumeTiming();
        computeWallHeights(floor.document, 0, nullptr);
    }
    if (floor.walls.front()->getHeightSegments().size() < 4) {
        state.SkipWithError("no pending top was completed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RoofPlaneRtree(benchmark::State& state)
{
    RoofedFloor floor(state.range(0), state.range(1));
    std::vector<std::pair<BenchBox, size_t>> values;
    for (size_t i = 0; i < floor.boxes.size(); ++i) {
        values.emplace_back(floor.boxes[i], i);
    }
    const bgi::rtree<std::pair<BenchBox, size_t>, bgi::quadratic<16>> tree(values);
    std::vector<BenchPoint> points;
    for (Wall* wall : floor.walls) {
        const Location2 p = wall->getPointAlong(90.0);
        points.emplace_back(p.x, p.y);
    }
    std::vector<std::pair<BenchBox, size_t>> hits;
    for (auto _ : state) {
        size_t found = 0;
        for (const BenchPoint& point : points) {
            hits.clear();
            tree.query(bgi::intersects(point), std::back_inserter(hits));
            double best = 32766.0;
            for (const auto& hit : hits) {
                best = std::min(best, floor.elevations[hit.second]);
            }
            found += best < 32766.0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void wallHeightArguments(benchmark::internal::Benchmark* bench)
{
    for (const auto& [walls, planes] :
         {std::pair<int64_t, int64_t>{1000, 10}, {1000, 100}, {10000, 100}, {10000, 1000}, {100000, 1000}}) {
        bench->Args({walls, planes});
    }
    bench->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_WallHeightPass)->Apply(wallHeightArguments);
BENCHMARK(BM_RoofPlaneRtree)->Apply(wallHeightArguments);

BENCHMARK_MAIN();
