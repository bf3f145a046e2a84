// Layer line and surface offsets of N typed walls on one floor, each wall
// asked for its main layer's side-0 face, its side-1 outer surface and its
// side-1 surface.
//
// BM_WallLayerOffsetsLoop/N, its anchor: the same wall types' offset tables
// and the walls' type indexes, own thicknesses and centre offsets in plain
// arrays, with the same arithmetic and the same checks: an untyped wall takes
// its own thickness, a negative index the type seen from the other side, an
// index beyond the table another type (none here); then the table line by side and
// level, minus half the type's thickness, plus the centre offset. Both report
// walls per second.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "wall/Wall.h"

namespace {

// Offset tables of the types 1 to 3 (type 0 is the default).
const std::vector<std::vector<double>> kTables{{0.0, 1.0, 5.0, 6.5}, {0.0, 0.5, 4.0, 4.5, 5.0}, {0.0, 8.0}};
const std::vector<int> kMains{1, 1, 0};

std::shared_ptr<WallType> makeType(size_t i)
{
    auto type = std::make_shared<WallType>("Bench");
    type->clearLines();
    for (const double offset : kTables[i]) {
        WallTypeLayer line;
        line.wloOffset = offset;
        type->addLine(line);
    }
    type->setMain(kMains[i]);
    return type;
}

int16_t typeOf(int64_t i)
{
    return static_cast<int16_t>(1 + i % 3);
}

double centreOf(int64_t i)
{
    return static_cast<double>(i % 7) * 0.25;
}

void BM_WallLayerOffsets(benchmark::State& state)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    info.clearWallTypes();
    info.addWallType(std::make_shared<WallType>());
    for (size_t i = 0; i < kTables.size(); ++i) {
        info.addWallType(makeType(i));
    }
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    std::vector<Wall*> walls;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* wall = new Wall();
        wall->setReferenceLine(pvector(Location2(0.0, double(i)), Location2(100.0, double(i))));
        wall->setWallTypeIndex(typeOf(i));
        wall->getMainPart().setCentreOffset(centreOf(i));
        wall->setPlan(&floor);
        floor.getWalls().setAt(static_cast<int32_t>(i), wall);
        walls.push_back(wall);
    }
    double sum = 0.0;
    for (auto _ : state) {
        sum = 0.0;
        for (const Wall* wall : walls) {
            sum += wall->getLayerLineOffset(0, 0, 1) + wall->getLayerLineOffset(1, 100, 1) + wall->getSurfaceOffset(1, 1);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The anchor's form of one wall's three offsets.
double anchorOffsets(int16_t index, double own, double centre)
{
    if (index == 0) {
        const double half = own / 2.0;
        return (centre - half) + (centre + half) + (centre + half);
    }
    const size_t at = index < 0 ? size_t(-int32_t(index)) : size_t(index);
    const size_t type = at - 1 < kTables.size() ? at - 1 : 0;
    const std::vector<double>& table = kTables[type];
    const int32_t main = kMains[type];
    const int32_t last = static_cast<int32_t>(table.size()) - 1;
    const double half = table.back() / 2.0;
    const bool mirrored = index < 0;
    const int32_t faceLine = mirrored ? std::min(main + 1, last) : std::max(main, 0);
    const int32_t outerLine = mirrored ? std::max(main - 100, 0) : std::min(main + 101, last);
    const double face = table[size_t(faceLine)] - half;
    const double outer = table[size_t(outerLine)] - half;
    return ((mirrored ? -face : face) + centre) + ((mirrored ? -outer : outer) + centre) + (centre + half);
}

void BM_WallLayerOffsetsLoop(benchmark::State& state)
{
    std::vector<int16_t> types;
    std::vector<double> owns;
    std::vector<double> centres;
    for (int64_t i = 0; i < state.range(0); ++i) {
        types.push_back(typeOf(i));
        owns.push_back(0.0);
        centres.push_back(centreOf(i));
    }
    double sum = 0.0;
    for (auto _ : state) {
        sum = 0.0;
        for (size_t i = 0; i < types.size(); ++i) {
            sum += anchorOffsets(types[i], owns[i], centres[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_WallLayerOffsets)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(BM_WallLayerOffsetsLoop)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK_MAIN();
