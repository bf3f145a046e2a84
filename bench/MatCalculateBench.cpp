// Calculating a plan's materials list.
//
// BM_Calculate/N: matList::calculate of one floor holding N objects, each
//   counting a brick material over its area; the materials are 200 different
//   ones, so that the rows merge into 200.
// BM_AddSurfaceRows/N: the anchor, matList::addSurfaceRow of the same N rows
//   straight into a list while the data file is held open.
// BM_CalculateWalls/N: matList::calculate of one floor holding N walls, each
//   with one opening that counts itself as one of 200 kinds of unit.
// BM_AddWallRecords/N: the anchor, matList::addRecord of the same N rows.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "model/lobject.h"
#include "openings/opening.h"
#include "shell/AppPaths.h"
#include "wall/Wall.h"

namespace {

// Two small fixture classes, one a plain object and one an opening, answer the calculation's
// request for rows by putting a single prepared row into the list handed to them. The anchors feed
// rows from the same helpers straight into a list, so the gap between a benchmark and its anchor
// is the cost of walking the plan. Fixtures are built before the timed loop, and every pass starts
// from an empty list. Item counts are passes times N, which makes the rates of a pair comparable.
constexpr int32_t kMasonry = 4;
constexpr int32_t kDoors = 14;
constexpr int kMaterials = 200;

// Built once on first use and never changed afterwards. Callers keep pointers to the elements, so
// the vector must not grow or be rebuilt while a plan or list still uses them.
const std::vector<matDesc>& sampleMaterials()
{
    static const std::vector<matDesc> materials = [] {
        std::vector<matDesc> made(kMaterials);
        for (int n = 0; n < kMaterials; ++n) {
            made[static_cast<size_t>(n)].setName("Brick " + std::to_string(n));
            made[static_cast<size_t>(n)].setNumber(static_cast<int16_t>(n));
            made[static_cast<size_t>(n)].setMaterialType(1);
            // Lengths run from 96 to 159 and then wrap: material 64 has length 96 again, like
            // material 0. The name and number are what keep all 200 distinct.
            made[static_cast<size_t>(n)].setUnitLength(static_cast<int16_t>(96 + n % 64));
            made[static_cast<size_t>(n)].setUnitHeight(36);
            made[static_cast<size_t>(n)].setJoint(6);
        }
        return made;
    }();
    return materials;
}

// The plan settings with the framing hardware table the floor rows read.
void withSettings(Document& document)
{
    // The settings object has to be in the document first, because the next line reaches it
    // through getGenInfo.
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.getGenInfo()->ensureWallFrameSpec();
}

// Areas run from 1000 to 1960 in steps of 10. Since 97 and 200 share no factor, a material meets
// the same area again only after 19400 rows; row 200 returns to material 0, but 200 % 97 is 6, so
// its area is 1060 instead of 1000.
double areaOf(int64_t n)
{
    return 1000.0 + static_cast<double>(n % 97) * 10.0;
}

// Holds a borrowed pointer to its material, and a clone shares that pointer, so the sample
// materials must outlive every face.
class BrickFace : public lobject {
public:
    BrickFace(const matDesc* material, double area) : mMaterial(material), mArea(area) {}
    void addMaterialListItems(matList& list) override
    {
        list.addSurfaceRow(kMasonry, 30, mMaterial, mArea, 0.0, 0.0, "");
    }
    lobject* clone() const override { return new BrickFace(*this); }

private:
    const matDesc* mMaterial;
    double mArea;
};

void BM_Calculate(benchmark::State& state)
{
    setProgramFolder(locateProgramDataFolder());
    Document document;
    withSettings(document);
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    const std::vector<matDesc>& materials = sampleMaterials();
    for (int64_t n = 0; n < state.range(0); ++n) {
        floor->getAnnotationList().push_back(new BrickFace(&materials[static_cast<size_t>(n % kMaterials)], areaOf(n)));
    }
    for (auto _ : state) {
        // A new list per pass keeps rows of one pass from merging into those of the last. Its
        // construction and destruction are therefore part of the measured time.
        matList list(matColumnSet::reportDefaults(), &document, false);
        list.calculate(nullptr, floor, nullptr, false);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AddSurfaceRows(benchmark::State& state)
{
    setProgramFolder(locateProgramDataFolder());
    const std::vector<matDesc>& materials = sampleMaterials();
    for (auto _ : state) {
        // Opened before the first row and closed after the last, once per pass, so the timing
        // includes one open and one close however many rows there are.
        MatMgr::openDataFile();
        matList list(matColumnSet::reportDefaults(), nullptr, false);
        for (int64_t n = 0; n < state.range(0); ++n) {
            list.addSurfaceRow(kMasonry, 30, &materials[static_cast<size_t>(n % kMaterials)], areaOf(n), 0.0, 0.0, "");
        }
        MatMgr::closeDataFile();
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Rows whose n differs by a multiple of 200 are identical: 0, 200 and 400 all give item 0, "Unit
// 0". With N = 1000 each kind occurs five times.
matRecord unitRow(int64_t n)
{
    matRecord row;
    row.setItemNumber(static_cast<int32_t>(n % kMaterials));
    row.setDescription("Unit " + std::to_string(n % kMaterials));
    return row;
}

// An opening that counts itself as one unit.
class CountedOpening : public opening {
public:
    // The record is made here, once, so the timed calculation does not pay for building its text.
    explicit CountedOpening(int64_t n) : mRow(unitRow(n)) { setPositionAlong(18.0); }
    int16_t getRecordType() const override { return 12; }
    void addMaterialListItems(matList& list) override
    {
        // Starts at zero for each call and is dropped afterwards, just as in the anchor's loop, so
        // no value carries over from one opening to the next.
        int32_t io = 0;
        list.addRecord(mRow, kDoors, io, 1, false, false, false);
    }
    lobject* clone() const override { return new CountedOpening(*this); }

private:
    matRecord mRow;
};

void BM_CalculateWalls(benchmark::State& state)
{
    setProgramFolder(locateProgramDataFolder());
    Document document;
    withSettings(document);
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(0);
    // Owns the openings; the walls get only raw pointers to them. It is declared after the
    // document and so is destroyed before it.
    std::vector<std::unique_ptr<CountedOpening>> openings;
    for (int64_t n = 0; n < state.range(0); ++n) {
        auto* wall = new Wall;
        // Walls are parallel, 144 long and 48 apart, so none touches or crosses another: wall 0
        // lies at y = 0, wall 1 at 48, wall 2 at 96.
        const double y = 48.0 * static_cast<double>(n);
        wall->setReferenceLine(pvector(Location2(0.0, y), Location2(144.0, y)));
        openings.push_back(std::make_unique<CountedOpening>(n));
        wall->getOpeningList().push_back(openings.back().get());
        floor->getWalls().setAt(static_cast<int32_t>(n), wall);
    }
    for (auto _ : state) {
        matList list(matColumnSet::reportDefaults(), &document, false);
        list.calculate(nullptr, floor, nullptr, false);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The openings die before the document at the end of this function. Emptying each wall's list
    // first leaves no wall holding pointers to destroyed openings.
    auto walls = floor->getWalls().objects();
    while (Wall* wall = walls.next()) {
        wall->getOpeningList().clear();
    }
}

void BM_AddWallRecords(benchmark::State& state)
{
    // Rows are prepared ahead of the loop because the openings also hold theirs ready; building
    // the texts inside it would burden the anchor alone.
    std::vector<matRecord> rows;
    for (int64_t n = 0; n < state.range(0); ++n) {
        rows.push_back(unitRow(n));
    }
    for (auto _ : state) {
        matList list(matColumnSet::reportDefaults(), nullptr, false);
        for (const matRecord& row : rows) {
            int32_t io = 0;
            list.addRecord(row, kDoors, io, 1, false, false, false);
        }
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Each Arg becomes state.range(0), the N of the run. The unit changes only how times are printed.
BENCHMARK(BM_CalculateWalls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWallRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSurfaceRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
