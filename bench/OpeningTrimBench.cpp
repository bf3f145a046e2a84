// The 3D faces of doors and windows in a wall: their trim alone, and every
// face of each opening as a 3D view asks for them.
//
// BM_OpeningTrim/N: one wall holding N windows 36 wide side by side, 50
//   apart; the trim of both faces of every window (casing, lining, sill,
//   apron) built into a fresh model. The cost per window stays flat as N
//   grows (the complexity fit is linear).
// BM_OpeningFaces/N: N openings, a door and then a window by turns, in
//   walls of ten each; every opening's faces (trim, body, hardware,
//   threshold) built into a fresh model through plan3D::addOpeningFaces.
#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/OpeningTrim3D.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

constexpr double kSpacing = 50.0;
constexpr size_t kOpeningsPerWall = 10;

struct OpeningWalls {
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    std::vector<Wall*> walls;
    std::vector<std::unique_ptr<opening>> openings;

    // count openings, perWall to a wall (0: all in one), doors among them
    // when withDoors.
    OpeningWalls(size_t count, size_t perWall, bool withDoors)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        const size_t inWall = perWall == 0 ? count : perWall;
        for (size_t i = 0; i < count; ++i) {
            if (i % inWall == 0) {
                auto* wall = new Wall();
                const double y = 200.0 * double(walls.size());
                wall->initFromLine(pvector(Location2(0, y), Location2(kSpacing * double(inWall + 1), y)), {}, {}, 6.0,
                                   floor, 8);
                wall->initForPlan(floor, floor);
                floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
                walls.push_back(wall);
            }
            std::unique_ptr<opening> hole;
            if (withDoors && i % 2 == 0) {
                auto shut = std::make_unique<door>(&document);
                shut->setDoorKind(door::kKindHinged);
                shut->setDoorFlags(door::kFlagDrawnClosed);
                shut->setBottomHeight(0);
                shut->setTopHeight(80 * 16);
                hole = std::move(shut);
            } else {
                auto window = std::make_unique<nwindow>(&document);
                window->setBottomHeight(24 * 16);
                window->setTopHeight(84 * 16);
                hole = std::move(window);
            }
            Wall* wall = walls.back();
            hole->setSide(0);
            hole->setWall(wall);
            hole->setPositionAlong(kSpacing * double(i % inWall + 1));
            hole->setWidth(36.0);
            wall->getOpeningList().push_back(hole.get());
            openings.push_back(std::move(hole));
        }
    }
    ~OpeningWalls()
    {
        for (const auto& hole : openings) {
            Wall* wall = hole->getWall();
            wall->getOpeningList().clear();
            hole->setWall(nullptr);
        }
    }
};

void BM_OpeningTrim(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    OpeningWalls walls(count, 0, false);
    size_t faces = 0;
    for (auto _ : state) {
        plan3D model(walls.floor, walls.document.getGenInfo());
        int16_t index = 0;
        for (const auto& hole : walls.openings) {
            opening3d::buildCasing3D(model, *hole, 0, index);
            opening3d::buildCasing3D(model, *hole, 1, index);
            ++index;
        }
        faces = model.getFaces().size();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = double(faces);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OpeningTrim)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

void BM_OpeningFaces(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    OpeningWalls walls(count, kOpeningsPerWall, true);
    size_t faces = 0;
    for (auto _ : state) {
        plan3D model(walls.floor, walls.document.getGenInfo());
        for (const auto& hole : walls.openings) {
            model.addOpeningFaces(*hole, 2, 0);
        }
        faces = model.getFaces().size();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = double(faces);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OpeningFaces)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
