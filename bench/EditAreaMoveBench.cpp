// Moving an edit area over a floor of many walls, beside copying the whole
// document.
//
// BM_EditAreaMove/N: N walls 6 thick in rows of 100; an area over a block
//   of about a hundred of them, its outline cutting the walls at its sides,
//   is moved 48 along the rows and back, each move carried out on what lies
//   inside (walls split at the outline, moved, joined again; the rooms of
//   the floor found again).
// BM_DocumentClone/N: the anchor: the same document copied whole, as the
//   Edit Area tool copies it when an area is drawn.
// The goal: a move within 3 times the anchor.
//
// Each figure runs a fixed number of times, so that a whole process of one
// figure can be timed beside the process of its anchor:
//   farm-bench --vs "bench_EditAreaMoveBench --benchmark_filter=BM_DocumentClone/10000/"
//     -- bench_EditAreaMoveBench --benchmark_filter=BM_EditAreaMove/10000/
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditAreaPolyline.h"
#include "edit/edit.h"
#include "foundation/pvector.h"
#include "rooms/RoomTrace.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

std::unique_ptr<Document> newAreaBenchDocument()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    return document;
}

// N walls 6 thick, each on its own, in rows of 100, 150 apart along a row
// and 50 between rows.
void addAreaBenchWalls(Document& document, int64_t count)
{
    plan& floor = *document.getFloorPlan(1);
    const int16_t before = gRebuildingRooms;
    gRebuildingRooms = 1;
    for (int64_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i % 100) * 150.0;
        const double y = static_cast<double>(i / 100) * 50.0;
        const pvector line(Location2(x, y), Location2(x + 120.0, y));
        auto* wall = new Wall;
        wall->setReferenceLine(line);
        wall->setThickness(6.0);
        wall->getVertices() = {std::make_shared<WallVertex>(line.getStart()),
                               std::make_shared<WallVertex>(line.getEndPoint(ENDV))};
        for (const WallVertexPtr& vertex : wall->getVertices()) {
            vertex->addWall(wall, false);
        }
        wall->moveToPlan(&floor, nullptr);
        wall->setDocument(document);
    }
    gRebuildingRooms = before;
}

void BM_EditAreaMove(benchmark::State& state)
{
    std::unique_ptr<Document> document = newAreaBenchDocument();
    addAreaBenchWalls(*document, state.range(0));
    plan* floor = document->getFloorPlan(1);
    // The rooms stand before the first move, as in a plan that was opened.
    floor->rebuildRooms(1, Document::kCurrentFileVersion);
    TovelView view;
    view.setDocument(document.get());
    view.setBasePlanPtr(floor);
    view.setViewType(1);
    edit* controller = new edit(view);
    auto made = std::make_unique<EditAreaPolyline>();
    // Ten walls along and ten rows up, cutting the walls at both sides.
    made->setFromPoints({{60, -10}, {1560, -10}, {1560, 490}, {60, 490}}, false, true);
    made->initForPlan(floor, nullptr);
    made->setSourceFloor(1);
    EditAreaPolyline* area = made.get();
    controller->setObject(made.release());
    double step = 48.0;
    for (auto _ : state) {
        area->move(Location3(step, 0, 0));
        area->editEnded(*controller);
        step = -step;
    }
    edit::destroy(controller);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DocumentClone(benchmark::State& state)
{
    std::unique_ptr<Document> document = newAreaBenchDocument();
    addAreaBenchWalls(*document, state.range(0));
    for (auto _ : state) {
        std::unique_ptr<Document> copy = document->duplicate(true);
        if (copy == nullptr) {
            state.SkipWithError("the copy failed");
        }
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_EditAreaMove)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentClone)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
