// The whole platform rebuild on three floors of a square grid of joined walls
// (WallGrid.h) with a roof plane over every ten rooms: BM_PlatformRebuild/N
// runs Document::makeAllPlats, N the rooms of a floor.
//
// BM_FloorRoomRebuildAnchor/N, its anchor: the room rebuild of the same
// three floors after a change to every room (each made stale, as a changed
// wall leaves the rooms along it), so that every room's loop is traced and
// matched again; a rebuild of rooms that are all current finds nothing to
// do. The goals: the rebuild within three times the anchor, and its time
// per room flat within two times from 10^2 to 10^3 rooms.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "JoinedWallFloor.h"
#include "WallGrid.h"

namespace {

constexpr int32_t kRebuildFloors = 3;
constexpr int32_t kRebuildVersion = 1537;
constexpr double kCell = 20.0;

// A flat-topped plane over the cells [col, col + count) of a grid row, on
// the top floor, its outline with its interior on the right.
void addRoofOverCells(plan& top, int64_t row, int64_t col, int64_t count)
{
    auto roof = std::make_unique<Roof>();
    const double x0 = kCell * double(col);
    const double x1 = kCell * double(col + count);
    const double y0 = kCell * double(row);
    const double y1 = kCell * double(row + 1);
    const Location2 corners[] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (int i = 0; i < 4; ++i) {
        roof->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    roof->setClosed(true);
    roof->recalculate();
    roof->setPitch(0.3);
    roof->setElevation(400.0);
    top.getPicture().addObject(roof.release());
}

// Three floors of the same grid, side points a side ((side - 1)^2 rooms a
// floor), their rooms found, and a roof plane over every ten rooms.
std::unique_ptr<Document> makeRoofedFloors(int64_t side)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    const std::vector<pvector> lines = bench_walls::makeJoinedWallLines(2 * side * (side - 1));
    for (int32_t n = 1; n <= kRebuildFloors; ++n) {
        document->setFloorPlan(n, std::make_unique<plan>(document.get()));
        plan* floor = document->getFloorPlan(n);
        bench_walls::GridPoints points;
        bench_walls::addJoinedWalls(*floor, lines, points);
        floor->rebuildRooms(1, kRebuildVersion);
    }
    plan& top = *document->getFloorPlan(kRebuildFloors);
    for (int64_t row = 0; row + 1 < side; ++row) {
        for (int64_t col = 0; col + 1 < side; col += 10) {
            addRoofOverCells(top, row, col, std::min<int64_t>(10, side - 1 - col));
        }
    }
    return document;
}

// Every room of the floor stale, as a change to its walls leaves it.
void invalidateRooms(plan& floor)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (room* r = rooms.getAt(i)) {
            r->invalidate();
        }
    }
}

void BM_PlatformRebuild(benchmark::State& state)
{
    const std::unique_ptr<Document> document = makeRoofedFloors(state.range(0));
    for (auto _ : state) {
        document->makeAllPlats();
        benchmark::DoNotOptimize(document->getFloorPlan(1)->getPlatforms().size());
    }
    state.counters["rooms"] = double(document->getFloorPlan(1)->getRooms().countObjects());
    state.counters["platforms"] = double(document->getFloorPlan(2)->getPlatforms().countObjects());
    state.counters["floors"] = double(document->getFloorCount());
}

void BM_FloorRoomRebuildAnchor(benchmark::State& state)
{
    const std::unique_ptr<Document> document = makeRoofedFloors(state.range(0));
    for (auto _ : state) {
        for (int32_t n = 1; n <= kRebuildFloors; ++n) {
            invalidateRooms(*document->getFloorPlan(n));
            document->getFloorPlan(n)->rebuildRooms(1, kRebuildVersion);
        }
        benchmark::DoNotOptimize(document->getFloorPlan(1)->getRooms().size());
    }
    state.counters["rooms"] = double(document->getFloorPlan(1)->getRooms().countObjects());
}

// 11, 18 and 33 points a side: 100, 289 and 1,024 rooms a floor.
void roomGrids(benchmark::internal::Benchmark* bench)
{
    for (const int64_t side : {11, 18, 33}) {
        bench->Arg(side);
    }
}

BENCHMARK(BM_PlatformRebuild)->Apply(roomGrids)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorRoomRebuildAnchor)->Apply(roomGrids)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
