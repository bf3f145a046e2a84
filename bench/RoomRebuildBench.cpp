// The room rebuild of one floor of N walls joined end to end on a square grid
// (WallGrid.h), every grid cell a room:
//
// BM_WallMoveRooms/N: one grid point moves a little and back, each move
// updating a wall as the wall tool does; the rooms around it go stale and
// the floor's rooms are rebuilt. Its anchor BM_FullRoomRebuild/N is the
// rebuild of the same floor with every room stale. The goals: a moved wall
// under 16 ms at 2,000 walls, and at 10^4 walls within twice its figure at
// 10^2.
//
// BM_TraceAllLoops/N: the loops of the floor traced from nothing (rooms
// made, linked and measured). Its anchor BM_CgalArrangementFaces/N: CGAL's
// arrangement of the same centre-line segments (Epick, segments that meet
// only at their ends) with every bounded face's area. Each side's timing
// covers making and measuring; the rooms and the arrangement are taken
// apart with the clock stopped. The set-up checks that
// both find the same loops with the same areas (1e-9 relative). The goal is
// the trace within twice the arrangement.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "rooms/RoomTrace.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "JoinedWallFloor.h"
#include "WallGrid.h"

namespace {

constexpr int32_t kVersion = 1537;

struct GridFloor {
    std::unique_ptr<Document> document;
    plan* floor = nullptr;
    bench_walls::GridPoints points;
};

// A floor of the grid's walls, joined where they meet, its rooms found once.
std::unique_ptr<GridFloor> makeGridFloor(int64_t walls, bool findRooms)
{
    auto made = std::make_unique<GridFloor>();
    made->document = std::make_unique<Document>();
    made->document->setGenInfo(std::make_unique<genPlanInfo>(made->document.get()));
    made->document->setFloorPlan(1, std::make_unique<plan>(made->document.get()));
    made->floor = made->document->getFloorPlan(1);
    bench_walls::addJoinedWalls(*made->floor, bench_walls::makeJoinedWallLines(walls), made->points);
    if (findRooms) {
        made->floor->rebuildRooms(1, kVersion);
    }
    return made;
}

// Moves a grid point with the walls at it, then updates one of them.
void movePoint(const WallVertexPtr& point, const Location2& to)
{
    point->setLocation(to);
    for (Wall* each : point->getWalls()) {
        each->setReferenceLine(
            pvector(each->getVertices().front()->getLocation(), each->getVertices().back()->getLocation()));
    }
    point->getWalls().front()->update();
}

void BM_WallMoveRooms(benchmark::State& state)
{
    const std::unique_ptr<GridFloor> grid = makeGridFloor(state.range(0), true);
    // A point in the middle of the grid, so that four rooms meet there.
    int64_t k = 2;
    while (2 * k * (k - 1) < state.range(0)) {
        ++k;
    }
    const double middle = 20.0 * double(k / 2);
    const WallVertexPtr point = grid->points.at({middle, middle});
    const Location2 home = point->getLocation();
    bool out = false;
    for (auto _ : state) {
        out = !out;
        movePoint(point, out ? Location2(home.x + 1.5, home.y + 1.0) : home);
    }
    state.counters["rooms"] = double(grid->floor->getRooms().countObjects());
}

void BM_FullRoomRebuild(benchmark::State& state)
{
    const std::unique_ptr<GridFloor> grid = makeGridFloor(state.range(0), true);
    SparsePtrArray<room*>& rooms = grid->floor->getRooms();
    for (auto _ : state) {
        for (int32_t i = 0; i < rooms.size(); ++i) {
            if (room* r = rooms.getAt(i)) {
                r->invalidate();
            }
        }
        grid->floor->rebuildRooms(1, kVersion);
    }
    state.counters["rooms"] = double(rooms.countObjects());
}

// The traced loops' areas, largest first (the outer loop's negative area by
// its size), of a floor without rooms; the floor is left without rooms.
std::vector<double> traceLoops(plan& floor, int32_t& count)
{
    bool changed = false;
    floor.traceAllLoops(nullptr, changed);
    std::vector<double> areas;
    SparsePtrArray<room*>& rooms = floor.getRooms();
    count = 0;
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (room* r = rooms.getAt(i)) {
            areas.push_back(r->loopArea());
            ++count;
        }
    }
    return areas;
}

void dropRooms(plan& floor)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (room* r = rooms.getAt(i)) {
            delete r;
        }
    }
}

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<Kernel>;
using Arrangement = CGAL::Arrangement_2<Traits>;

// The bounded faces' areas of the arrangement of the segments, built in the
// given arrangement (empty to begin with).
std::vector<double> arrangementAreas(const std::vector<pvector>& lines, Arrangement& arrangement)
{
    std::vector<Traits::X_monotone_curve_2> segments;
    segments.reserve(lines.size());
    for (const pvector& line : lines) {
        const Location2 a = line.getStart();
        const Location2 b = line.getEndPoint(ENDV);
        segments.emplace_back(Kernel::Point_2(a.x, a.y), Kernel::Point_2(b.x, b.y));
    }
    CGAL::insert_non_intersecting_curves(arrangement, segments.begin(), segments.end());
    std::vector<double> areas;
    for (auto face = arrangement.faces_begin(); face != arrangement.faces_end(); ++face) {
        if (face->is_unbounded()) {
            continue;
        }
        double twice = 0.0;
        auto edge = face->outer_ccb();
        const auto first = edge;
        do {
            const auto& p = edge->source()->point();
            const auto& q = edge->target()->point();
            twice += p.x() * q.y() - q.x() * p.y();
        } while (++edge != first);
        areas.push_back(twice / 2.0);
    }
    return areas;
}

// Whether the traced rooms are the arrangement's faces: one room per face
// with its area, and one outer loop as large as all of them.
void checkSameLoops(int64_t walls)
{
    const std::unique_ptr<GridFloor> grid = makeGridFloor(walls, false);
    int32_t count = 0;
    std::vector<double> traced = traceLoops(*grid->floor, count);
    Arrangement arrangement;
    std::vector<double> faces = arrangementAreas(bench_walls::makeJoinedWallLines(walls), arrangement);
    std::vector<double> inner;
    double outer = 0.0;
    for (double a : traced) {
        if (a < 0.0) {
            outer += a;
        } else {
            inner.push_back(a);
        }
    }
    std::sort(inner.begin(), inner.end());
    std::sort(faces.begin(), faces.end());
    double total = 0.0;
    bool same = inner.size() == faces.size();
    for (size_t i = 0; same && i < faces.size(); ++i) {
        same = std::fabs(inner[i] - faces[i]) <= 1e-9 * std::fabs(faces[i]);
        total += faces[i];
    }
    same = same && std::fabs(-outer - total) <= 1e-9 * total;
    if (!same) {
        std::fprintf(stderr, "the traced loops of %lld walls are not the arrangement's faces (%zu rooms, %zu faces)\n",
                     static_cast<long long>(walls), inner.size(), faces.size());
        std::abort();
    }
    dropRooms(*grid->floor);
}

void BM_TraceAllLoops(benchmark::State& state)
{
    checkSameLoops(state.range(0));
    const std::unique_ptr<GridFloor> grid = makeGridFloor(state.range(0), false);
    int32_t count = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(traceLoops(*grid->floor, count));
        state.PauseTiming();
        dropRooms(*grid->floor);
        state.ResumeTiming();
    }
    state.counters["loops"] = double(count);
}

void BM_CgalArrangementFaces(benchmark::State& state)
{
    const std::vector<pvector> lines = bench_walls::makeJoinedWallLines(state.range(0));
    size_t faces = 0;
    for (auto _ : state) {
        // Made and measured, then taken apart untimed, as the trace's rooms
        // are.
        auto arrangement = std::make_unique<Arrangement>();
        std::vector<double> areas = arrangementAreas(lines, *arrangement);
        faces = areas.size();
        benchmark::DoNotOptimize(areas);
        state.PauseTiming();
        arrangement.reset();
        state.ResumeTiming();
    }
    state.counters["loops"] = double(faces + 1);
}

// Whole grids of k points a side, 2 k (k - 1) walls: about 10^2, 2,000 and
// 10^4 walls.
void gridSizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(112)->Arg(1984)->Arg(9940)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_WallMoveRooms)->Apply(gridSizes);
BENCHMARK(BM_FullRoomRebuild)->Apply(gridSizes);
BENCHMARK(BM_TraceAllLoops)->Apply(gridSizes);
BENCHMARK(BM_CgalArrangementFaces)->Apply(gridSizes);

} // namespace

BENCHMARK_MAIN();
