// The rooms' share of calculating a plan's materials list.
//
// BM_CalculateRooms/N: matList::calculate of a floor of N rooms: the houses
//   of HouseGrid (two rooms each, the exterior room round them) with a
//   cabinet in each room. The rooms count their wallboard, trim, floor and
//   ceiling layers, the exterior room the envelope of every house by compass
//   direction, and each cabinet one row of its own.
// BM_RoomRows/N: the rooms' step of that calculation alone: every room of
//   the floor (found by one calculation before) adds its rows to a list,
//   the floor's cabinets looked up by place as the calculation does.
// BM_AddRoomRecords/N: the anchor, matList::addRecord of the same rows, one
//   call per row as each room gives it, with its count, into a fresh list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "HouseGrid.h"
#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "materials/MatMgr.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "rooms/RoomCabinetLookup.h"
#include "rooms/room.h"
#include "shell/AppPaths.h"

namespace {

constexpr int32_t kCabinetCategory = 15;
constexpr int kCabinetKinds = 50;

matRecord cabinetRow(int64_t n)
{
    matRecord row;
    row.setItemNumber(static_cast<int32_t>(n % kCabinetKinds));
    row.setDescription("Base cabinet " + std::to_string(n % kCabinetKinds));
    return row;
}

// A cabinet against a room's wall that counts itself as one row.
class RowCabinet : public cabinet {
public:
    RowCabinet(int64_t n, const Location2& back) : mRow(cabinetRow(n))
    {
        setDepthLine(pvector(back, Location2(back.x, back.y + 24.0)));
    }
    void addMaterialListItems(matList& list) override
    {
        int32_t io = 0;
        list.addRecord(mRow, kCabinetCategory, io, 1, false, false, false);
    }
    lobject* clone() const override { return new RowCabinet(*this); }

private:
    matRecord mRow;
};

// The houses of rooms / 2 with a cabinet against the bottom wall of each of
// their two rooms.
std::unique_ptr<Document> roomsWithCabinets(int64_t rooms)
{
    const int houses = static_cast<int>(rooms / bench_houses::kRoomsPerHouse);
    std::unique_ptr<Document> document = bench_houses::makeHouseGrid(houses);
    // The framing hardware table the floor's general rows read.
    document->getGenInfo()->ensureWallFrameSpec();
    plan& floor = *document->getFloorPlan(1);
    const int side = static_cast<int>(std::ceil(std::sqrt(double(houses))));
    for (int i = 0; i < houses; ++i) {
        const Location2 corner = bench_houses::houseCorner(i, side);
        for (int half = 0; half < 2; ++half) {
            const double x = corner.x + bench_houses::kHouseWidth * (0.25 + 0.5 * half);
            floor.addCabinet(new RowCabinet(2 * i + half, Location2(x, corner.y + 6.0)));
        }
    }
    return document;
}

struct CountedRow {
    matRecord row;
    int32_t category = 0;
    int32_t count = 0;
};

void BM_CalculateRooms(benchmark::State& state)
{
    setProgramFolder(locateProgramDataFolder());
    const std::unique_ptr<Document> document = roomsWithCabinets(state.range(0));
    plan* floor = document->getFloorPlan(1);
    size_t rows = 0;
    for (auto _ : state) {
        matList list(matColumnSet::reportDefaults(), document.get(), false);
        list.calculate(nullptr, floor, nullptr, false);
        rows = list.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor's rooms after one calculation has found them.
std::vector<room*> roomsOf(plan& floor)
{
    std::vector<room*> rooms;
    for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
        if (room* each = floor.getRooms().getAt(i); each != nullptr) {
            rooms.push_back(each);
        }
    }
    return rooms;
}

void BM_RoomRows(benchmark::State& state)
{
    setProgramFolder(locateProgramDataFolder());
    const std::unique_ptr<Document> document = roomsWithCabinets(state.range(0));
    plan* floor = document->getFloorPlan(1);
    {
        matList first(matColumnSet::reportDefaults(), document.get(), false);
        first.calculate(nullptr, floor, nullptr, false);
    }
    const std::vector<room*> rooms = roomsOf(*floor);
    for (auto _ : state) {
        matList list(matColumnSet::reportDefaults(), document.get(), false);
        list.setCollectedPlan(floor);
        MatMgr::openDataFile();
        {
            // As the calculation counts the floor's rooms: with its
            // cabinets looked up by where they stand.
            const RoomCabinetLookup cabinetsByPlace(*floor);
            for (room* each : rooms) {
                each->addMaterialListItems(list);
            }
        }
        MatMgr::closeDataFile();
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["rooms"] = static_cast<double>(rooms.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AddRoomRecords(benchmark::State& state)
{
    setProgramFolder(locateProgramDataFolder());
    std::vector<CountedRow> rows;
    {
        const std::unique_ptr<Document> document = roomsWithCabinets(state.range(0));
        plan* floor = document->getFloorPlan(1);
        matList first(matColumnSet::reportDefaults(), document.get(), false);
        first.calculate(nullptr, floor, nullptr, false);
        for (room* each : roomsOf(*floor)) {
            matList own(matColumnSet::reportDefaults(), document.get(), false);
            own.setCollectedPlan(floor);
            each->addMaterialListItems(own);
            for (int32_t category = 0; category < kMatCategoryCount; ++category) {
                for (const matRecord& row : own.rows(category)) {
                    CountedRow kept{row, category, row.getCount()};
                    kept.row.setCount(0);
                    rows.push_back(kept);
                }
            }
        }
    }
    for (auto _ : state) {
        matList list(matColumnSet::reportDefaults(), nullptr, false);
        for (const CountedRow& each : rows) {
            int32_t io = 0;
            list.addRecord(each.row, each.category, io, each.count, false, false, false);
        }
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_CalculateRooms)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomRows)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRoomRecords)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
