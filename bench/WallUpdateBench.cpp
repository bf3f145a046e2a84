// One edit of a wall on a floor of N joined walls (bench/WallGrid.h): the end
// of the wall nearest the middle of the grid moves by a unit and back, and
// the wall's change runs (update with the in-plan flag), reaching its
// openings, joined walls, stairs and the rooms of its floor.
//
// BM_WallUpdateLoop/N, its anchor: one plain pass over the same reference
// lines doing the per-wall test of the change (does the wall share the moved
// end point), without the floor, the vertices or the rooms. Both report
// walls per second.
//
// N are the whole grids (2 k (k - 1) walls, k points a side) nearest 10^2,
// 10^3, 2 x 10^3 and 10^4: a grid cut short has ragged ends, and on the one
// cut short near 10^4 the floor found no rooms at all, so that its figure
// held no room rebuild. The rooms counter is the floor's rooms before the
// edits.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "WallGrid.h"

namespace {

struct JoinedFloor {
    explicit JoinedFloor(int64_t count)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        lines = bench_walls::makeJoinedWallLines(count);
        std::map<std::pair<double, double>, WallVertexPtr> points;
        auto vertexAt = [&](const Location2& at) {
            WallVertexPtr& slot = points[{at.x, at.y}];
            if (!slot) {
                slot = std::make_shared<WallVertex>(at);
            }
            return slot;
        };
        // The walls are joined outside the floor (a wall off a floor passes
        // no change on), then put into its list: one room rebuild in all.
        for (const pvector& line : lines) {
            auto* wall = new Wall();
            const Location2 a = line.getStart();
            const Location2 b = line.getEndPoint(ENDV);
            wall->initFromLine(line, vertexAt(a), vertexAt(b), 6.0, nullptr, 8);
            walls.push_back(wall);
        }
        for (size_t i = 0; i < walls.size(); ++i) {
            floor->getWalls().setAt(static_cast<int32_t>(i), walls[i]);
            walls[i]->setPlanIndex(static_cast<int32_t>(i));
            walls[i]->joinPlan(floor);
            walls[i]->setDocument(document);
        }
        floor->setRoomsDirty(1);
        floor->rebuildRooms(1, 1537);
        edited = walls[bench_walls::middleLineIndex(lines)];
    }
    // The walls leave the floor before they go, so that each one deleted does
    // not make the walls left rebuild the floor's rooms. They are the floor's
    // walls as the edits left them: an update joins the edited wall again,
    // which may merge it with the wall it continues.
    ~JoinedFloor()
    {
        std::vector<Wall*> left;
        SparsePtrArray<Wall*>& list = floor->getWalls();
        for (int32_t i = 0; i < list.size(); ++i) {
            if (Wall* wall = list.getAt(i)) {
                left.push_back(wall);
                list.setAt(i, nullptr);
                wall->setPlanIndex(-1);
            }
        }
        for (Wall* wall : left) {
            delete wall;
        }
    }
    JoinedFloor(const JoinedFloor&) = delete;
    JoinedFloor& operator=(const JoinedFloor&) = delete;
    Document document;
    plan* floor = nullptr;
    std::vector<pvector> lines;
    std::vector<Wall*> walls;
    Wall* edited = nullptr;
};

void BM_WallUpdate(benchmark::State& state)
{
    JoinedFloor grid(state.range(0));
    const double rooms = grid.floor->getRooms().countObjects();
    const Location2 end = grid.edited->getEndPoint(1);
    const Vector2 along = grid.edited->getUnitDirection();
    bool out = true;
    for (auto _ : state) {
        // The end's vertex is shared: the vertex itself moves, as a drag of
        // the junction does, and the wall's change runs.
        WallVertex* vertex = grid.edited->getEndVertex(1);
        const Location2 to = out ? Location2(end.x + along.dx, end.y + along.dy) : end;
        vertex->setLocation(to);
        pvector line = grid.edited->getReferenceLine();
        line.setEnds(line.getStart(), to);
        grid.edited->setReferenceLine(line);
        grid.edited->update(Wall::kUpdateInPlan);
        out = !out;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["rooms"] = rooms;
}

void BM_WallUpdateLoop(benchmark::State& state)
{
    const std::vector<pvector> lines = bench_walls::makeJoinedWallLines(state.range(0));
    const pvector& edited = lines[bench_walls::middleLineIndex(lines)];
    const Location2 end = edited.getEndPoint(ENDV);
    int64_t met = 0;
    for (auto _ : state) {
        met = 0;
        for (const pvector& line : lines) {
            const Location2 a = line.getStart();
            const Location2 b = line.getEndPoint(ENDV);
            if ((a.x == end.x && a.y == end.y) || (b.x == end.x && b.y == end.y)) {
                ++met;
            }
        }
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_WallUpdate)->Arg(112)->Arg(1012)->Arg(1984)->Arg(9940)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallUpdateLoop)->Arg(112)->Arg(1012)->Arg(1984)->Arg(9940)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
