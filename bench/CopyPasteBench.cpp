// Copy and paste of walls through the clipboard, beside the plan writer and
// reader on the same document in memory.
//
// BM_CopyPasteWalls/N: N walls of a floor selected and copied (the payload
//   document built and written to the clipboard, held in memory here), then
//   pasted at a click into an empty plan of another document.
// BM_WriteReadDocument/N: the anchor: the source document written with the
//   plan writer into memory and read back whole, as a plan file's bytes are.
// The goal: the copy and paste within 1.5 times the anchor.
//
// Each figure runs a fixed number of times, so that a whole process of one
// figure can be timed beside the process of its anchor:
//   farm-bench --vs "bench_CopyPasteBench --benchmark_filter=BM_WriteReadDocument/10000/"
//     -- bench_CopyPasteBench --benchmark_filter=BM_CopyPasteWalls/10000/
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyManager.h"
#include "edit/edit.h"
#include "foundation/pvector.h"
#include "rooms/RoomTrace.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

std::unique_ptr<Document> newDocument()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    return document;
}

// N walls 6 thick, each on its own, in rows of 100.
std::vector<lobject*> addWalls(plan& floor, int64_t count)
{
    std::vector<lobject*> walls;
    walls.reserve(static_cast<size_t>(count));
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
        walls.push_back(wall);
    }
    gRebuildingRooms = before;
    return walls;
}

void BM_CopyPasteWalls(benchmark::State& state)
{
    ClipboardAccess::getInstance().setBackend(std::make_unique<MemoryClipboard>());
    std::unique_ptr<Document> source = newDocument();
    const std::vector<lobject*> walls = addWalls(*source->getFloorPlan(1), state.range(0));
    TovelView view;
    view.setBasePlanPtr(source->getFloorPlan(1));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Document> target = newDocument();
        state.ResumeTiming();
        {
            edit* controller = new edit(view);
            controller->selectObjects(walls);
            if (!CopyManager::getInstance().copy(*controller)) {
                state.SkipWithError("the copy failed");
            }
            edit::destroy(controller);
        }
        pasteInfo info;
        info.destPlan = target->getFloorPlan(1);
        info.clickPoint = Location2(500.0, 500.0);
        std::vector<lobject*> pasted;
        const int16_t before = gRebuildingRooms;
        gRebuildingRooms = 1;
        if (!CopyManager::getInstance().paste(info, pasted) || pasted.size() != walls.size()) {
            state.SkipWithError("the paste failed");
        }
        gRebuildingRooms = before;
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteReadDocument(benchmark::State& state)
{
    std::unique_ptr<Document> source = newDocument();
    addWalls(*source->getFloorPlan(1), state.range(0));
    for (auto _ : state) {
        memoryBufferIOStream stream(Document::kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
        if (source->writeToStream(stream) != 0) {
            state.SkipWithError("the write failed");
        }
        stream.seek(0);
        auto copy = std::make_unique<Document>();
        if (!copy->readFromStreamComplete(stream)) {
            state.SkipWithError("the read failed");
        }
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_CopyPasteWalls)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReadDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
