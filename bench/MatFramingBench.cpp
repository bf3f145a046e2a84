// Calculating the materials list of a framed floor.
//
// BM_CalculateFraming/N: matList::calculate of one floor holding N framing
//   members (joists, rafters, sill plates and posts of 40 lengths) with
//   fastening rows from the hardware table; the rows merge into a few
//   hundred.
// BM_AddFramingRecords/N: the anchor, matList::addRecord of the same rows
//   (one row and two fastening rows per member) straight into a list.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "materials/MatMgr.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "platform/frameBox.h"
#include "shell/AppPaths.h"
#include "wall/wallFrameSpec.h"

namespace {

// A member's number n alone decides its kind, depth and length, so each run of a given size builds
// the same floor. The first benchmark puts such members into the floor's picture and times the
// whole calculation; the anchor derives similar rows from the same n and adds them directly. Both
// report N members per pass, not rows, so their rates compare member by member.
constexpr int kLengths = 40;

// Kinds cycle with period four. Remainder 2 sets two kinds on one member, floor and sill plate,
// and remainder 3 falls to the default. The anchor's category test relies on remainder 1 being the
// rafter, so the two must change together.
void setKindsOf(frameBox& member, int64_t n)
{
    switch (n % 4) {
    case 0: member.setKind(frameBox::Kind::isFloor, true); break;
    case 1: member.setKind(frameBox::Kind::isRafter, true); break;
    case 2:
        member.setKind(frameBox::Kind::isFloor, true);
        member.setKind(frameBox::Kind::isSillPlate, true);
        break;
    default: member.setKind(frameBox::Kind::isCeiling, true); break;
    }
}

// Gives 96 to 330 in steps of 6; n = 39 yields 330 and n = 40 starts again at 96.
double lengthOf(int64_t n)
{
    return 96.0 + static_cast<double>(n % kLengths) * 6.0;
}

void BM_CalculateFraming(benchmark::State& state)
{
    setProgramFolder(locateProgramDataFolder());
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.getGenInfo()->ensureWallFrameSpec();
    // All three hardware classes get the same entry. This must follow ensureWallFrameSpec, since
    // the entries are written into the spec it provides.
    for (int hardwareClass : {0, 1, 2}) {
        document.getGenInfo()->getWallFrameSpec()->setHardwareEntry(hardwareClass, {2, 1, 4, 2, 0, 0, 0, 0});
    }
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(0);
    for (int64_t n = 0; n < state.range(0); ++n) {
        auto* member = new frameBox();
        setKindsOf(*member, n);
        member->setWidth(1.5);
        // Every third member is deeper. The anchor uses the same n % 3 test to choose between 10
        // and 8 in its size text.
        member->setDepth(n % 3 == 0 ? 9.25 : 7.25);
        member->setAxis(pvector(Location2(0.0, static_cast<double>(n) * 16.0), Location2(lengthOf(n), 0.0)));
        floor->getPicture().addObject(member);
    }
    for (auto _ : state) {
        matList list(matColumnSet::reportDefaults(), &document, false);
        list.calculate(nullptr, floor, nullptr, false);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AddFramingRecords(benchmark::State& state)
{
    setProgramFolder(locateProgramDataFolder());
    for (auto _ : state) {
        matList list(matColumnSet::reportDefaults(), nullptr, false);
        for (int64_t n = 0; n < state.range(0); ++n) {
            const int32_t category = n % 4 == 1 ? 9 : 5;
            // The records and their texts are built inside the timed loop, so this anchor's time
            // includes string formatting as well as addRecord.
            matRecord row;
            row.setItemNumber(static_cast<int32_t>(n % 4));
            row.setDescription("Floor joist - lumber");
            // Integer division drops half feet: n = 0 gives 96 / 12 = 8, and n = 1 gives 102 / 12,
            // also 8. Neighbouring lengths can therefore share a size text.
            row.setSizeText("2x" + std::to_string(n % 3 == 0 ? 10 : 8) + " x " + std::to_string(static_cast<int>(lengthOf(n)) / 12) + "'");
            // One variable serves the member's row and both fastening rows, so whatever addRecord
            // leaves in it reaches the next call; it returns to zero only with the next member.
            int32_t ioCount = 0;
            list.addRecord(row, category, ioCount, 1, false, false, false);
            for (int32_t item : {21, 22}) {
                matRecord fastening;
                fastening.setItemNumber(item);
                fastening.setDescription(item == 21 ? "Joist hangers" : "Framing nails");
                list.addRecord(fastening, category, ioCount, 2, false, false, false);
            }
        }
        benchmark::DoNotOptimize(list.rowCount());
    }
    // Counts members, although each one makes three addRecord calls: N = 1000 means 3000 calls per
    // pass.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_CalculateFraming)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddFramingRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
