// The all-floor room rebuild on three floors of N walls each, joined end to
// end on a square grid (WallGrid.h): BM_AllFloorRooms/N runs the platform
// rebuild's pair of passes, by floor height (201) and then by ceiling
// height (200), each of which also rebuilds every floor's rooms.
//
// BM_AllFloorRoomsAfterEdit/N: the same after every floor was marked
// changed, so that the first pass cannot reuse the floors' last rebuild.
//
// BM_FloorRoomRebuild/N, its anchor: the forced room rebuild of the same
// three floors. The goal is the pair of passes within three times the
// anchor. On these settled floors the forced rebuild traces no loop: it
// looks along every wall side for a stretch no room covers and finds none.
// Each pass rebuilds every floor too, by the shorter way the passes take
// for a floor unchanged since their last rebuild of it (no search of the
// wall sides), so most of what the pair adds to the anchor is the tracing
// and grouping of the super rooms.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "JoinedWallFloor.h"
#include "WallGrid.h"

namespace {

constexpr int32_t kFloors = 3;
constexpr int32_t kVersion = 1537;

// Three floors of the same grid of joined walls, their rooms found.
std::unique_ptr<Document> makeThreeFloors(int64_t walls)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    const std::vector<pvector> lines = bench_walls::makeJoinedWallLines(walls);
    for (int32_t n = 1; n <= kFloors; ++n) {
        document->setFloorPlan(n, std::make_unique<plan>(document.get()));
        plan* floor = document->getFloorPlan(n);
        // The walls join without finding rooms; the floor finds them once.
        bench_walls::GridPoints points;
        bench_walls::addJoinedWalls(*floor, lines, points);
        floor->rebuildRooms(1, kVersion);
    }
    return document;
}

// A digest of what the passes leave: the super rooms in list order (type,
// heights, and each link's wall slot, side and end points) and each floor's
// rooms (slot, type and link count), folded to 32 bits so that a counter
// shows it exactly: a change that speeds the passes up must leave it as it
// was.
double superRoomDigest(Document& document)
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    auto mixPoint = [&mix](const WallVertex* vertex) {
        mix(vertex != nullptr ? uint64_t(std::llround(vertex->getLocation().x * 64.0)) : 7u);
        mix(vertex != nullptr ? uint64_t(std::llround(vertex->getLocation().y * 64.0)) : 7u);
    };
    SparsePtrArray<room*>& supers = document.getSuperRoomList();
    for (int32_t i = 0; i < supers.size(); ++i) {
        const room* r = supers.getAt(i);
        if (r == nullptr) {
            continue;
        }
        mix(uint64_t(uint16_t(r->getRoomType())));
        if (const roomParam* par = r->getRoomPar()) {
            mix(uint64_t(uint32_t(par->getFloorHeight())));
            mix(uint64_t(uint32_t(par->getCeilingHeight())));
        }
        plan* floor = r->getFloorPlanPtr();
        for (const auto& link : r->getWallSides()) {
            mix(floor != nullptr ? uint64_t(uint32_t(floor->getWalls().indexOf(link->wall))) : 0u);
            mix(uint64_t(uint16_t(link->side)));
            mixPoint(link->startVertex);
            mixPoint(link->endVertex);
        }
    }
    for (int32_t n = 1; n <= kFloors; ++n) {
        SparsePtrArray<room*>& rooms = document.getFloorPlan(n)->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            if (const room* r = rooms.getAt(i)) {
                mix(uint64_t(uint32_t(i)) << 32 | uint64_t(uint16_t(r->getRoomType())) << 16 |
                    uint64_t(r->getWallSides().size()));
            }
        }
    }
    return double(uint32_t(hash ^ (hash >> 32)));
}

void BM_AllFloorRooms(benchmark::State& state)
{
    const std::unique_ptr<Document> document = makeThreeFloors(state.range(0));
    for (auto _ : state) {
        document->clearSuperRooms();
        document->rebuildAllFloorRooms(201);
        document->rebuildAllFloorRooms(200);
        benchmark::DoNotOptimize(document->getSuperRoomList().size());
    }
    state.counters["superRooms"] = double(document->getSuperRoomList().countObjects());
    state.counters["rooms"] = double(document->getFloorPlan(1)->getRooms().countObjects());
    state.counters["digest"] = superRoomDigest(*document);
}

// The same pair of passes after an edit of every floor (each floor marked
// dirty): the first pass rebuilds every floor's rooms, the second finds
// them as the first left them.
void BM_AllFloorRoomsAfterEdit(benchmark::State& state)
{
    const std::unique_ptr<Document> document = makeThreeFloors(state.range(0));
    for (auto _ : state) {
        for (int32_t n = 1; n <= kFloors; ++n) {
            document->getFloorPlan(n)->setRoomsDirty(1);
        }
        document->clearSuperRooms();
        document->rebuildAllFloorRooms(201);
        document->rebuildAllFloorRooms(200);
        benchmark::DoNotOptimize(document->getSuperRoomList().size());
    }
    state.counters["superRooms"] = double(document->getSuperRoomList().countObjects());
    state.counters["digest"] = superRoomDigest(*document);
}

// The same pair of passes after a user's edit of one floor that leaves its
// walls as they are: one room of the middle floor has its ceiling raised or
// lowered again before each pair. The two floors left alone are passed as
// their last passes of each kind left them; the middle one is traced again.
void BM_AllFloorRoomsAfterOneFloorEdit(benchmark::State& state)
{
    const std::unique_ptr<Document> document = makeThreeFloors(state.range(0));
    SparsePtrArray<room*>& rooms = document->getFloorPlan(2)->getRooms();
    room* edited = nullptr;
    for (int32_t i = 0; i < rooms.size() && edited == nullptr; ++i) {
        room* r = rooms.getAt(i);
        edited = r != nullptr && r->getRoomType() != RoomType::kExterior ? r : nullptr;
    }
    if (edited == nullptr) {
        state.SkipWithError("no room on the middle floor");
        return;
    }
    roomParam& par = *edited->getRoomPar();
    const int32_t original = par.getCeilingHeight();
    const int32_t raised = 120 * gStepsPerInch;
    auto pair = [&document] {
        document->clearSuperRooms();
        document->rebuildAllFloorRooms(201);
        document->rebuildAllFloorRooms(200);
    };
    for (auto _ : state) {
        par.setCeilingHeight(par.getCeilingHeight() == raised ? original : raised);
        pair();
        benchmark::DoNotOptimize(document->getSuperRoomList().size());
    }
    // The digest of the house as it was drawn, whatever the count of edits.
    par.setCeilingHeight(original);
    pair();
    state.counters["superRooms"] = double(document->getSuperRoomList().countObjects());
    state.counters["digest"] = superRoomDigest(*document);
}

void BM_FloorRoomRebuild(benchmark::State& state)
{
    const std::unique_ptr<Document> document = makeThreeFloors(state.range(0));
    for (auto _ : state) {
        for (int32_t n = 1; n <= kFloors; ++n) {
            document->getFloorPlan(n)->rebuildRooms(1, kVersion);
        }
        benchmark::DoNotOptimize(document->getFloorPlan(1)->getRooms().size());
    }
    state.counters["rooms"] = double(document->getFloorPlan(1)->getRooms().countObjects());
}

// Whole grids of 8, 23 and 71 points a side (about 10^2, 10^3 and 10^4
// walls): a grid cut short leaves walls hanging off its outline, and the
// outer loop round 10^4 of those has more sides than a traced room may have,
// so the floor's tracing stops and finds almost no rooms.
void wholeGrids(benchmark::internal::Benchmark* bench)
{
    for (const int64_t side : {8, 23, 71}) {
        bench->Arg(2 * side * (side - 1));
    }
}

BENCHMARK(BM_AllFloorRooms)->Apply(wholeGrids)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllFloorRoomsAfterEdit)->Apply(wholeGrids)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllFloorRoomsAfterOneFloorEdit)->Apply(wholeGrids)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorRoomRebuild)->Apply(wholeGrids)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
