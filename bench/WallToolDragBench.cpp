// One drag step of the wall tool on a floor of N walls (bench/WallGrid.h): a
// new wall dragged from the middle of the grid so that its end lies beside
// the walls there, each step moving the end by a little and running the
// tool's update (the line, bumping onto walls just overshot, snapping to the
// ends of walls reached, and the test for a wall drawn across another).
//
// BM_WallToolDragStep/N: the step asking the floor's kept wall index for the
//   walls near the moving end.
// BM_WallToolDragStepScan/N, its anchor: the same step passing over every
//   wall of the floor for each of those passes. Both report steps per
//   second; the first should stay flat as N grows.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "WallGrid.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/CreateWallBehavior.h"
#include "edit/edit.h"
#include "edit/mouseEvent.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

void runDragSteps(benchmark::State& state, bool useIndex)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.getGenInfo()->setPickDistance(2.0);
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    floor.createRoomParams();
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* wall = new Wall();
        wall->setReferenceLine(lines[i]);
        wall->setThickness(1.0);
        wall->createEndVertices(false);
        wall->setFloor(&floor);
        wall->setPlanIndex(static_cast<int32_t>(i));
        // Walls of a document have identities, which the wall index keeps.
        wall->setDocument(document);
        floor.getWalls().setAt(static_cast<int32_t>(i), wall);
    }
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(&floor);
    edit* owner = new edit(view);
    edit& controller = *owner;
    controller.setMode(360);
    auto tool = std::make_unique<CreateWallBehavior>(controller, true);
    tool->setEdit(&controller);
    tool->setUsesWallIndex(useIndex);
    CreateWallBehavior& wallTool = *tool;
    controller.pushBehavior(std::move(tool));
    // The middle of the grid: the wall there starts at (x, y).
    const pvector& middle = lines[lines.size() / 2];
    const Location2 from(middle.getStart().x - 30.0, middle.getStart().y + 6.0);
    const Location2 device = controller.toDevicePoint(from);
    controller.buttonDown(mouseEvent{static_cast<int>(device.x), static_cast<int>(device.y), kMouseLeft});
    controller.mouseMoved(Location2(device.x + 200.0, device.y));
    Wall copy(*static_cast<Wall*>(controller.getObject()));
    double offset = 0.0;
    for (auto _ : state) {
        // The end moves to and fro beside the wall in the middle.
        offset = offset > 0.5 ? 0.0 : offset + 0.125;
        controller.setPlanPoint(Location2(middle.getStart().x - 0.4 + offset, from.y));
        benchmark::DoNotOptimize(wallTool.mouseDrag(&copy));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["walls"] = static_cast<double>(lines.size());
    controller.clearBehaviors();
    edit::destroy(owner);
}

void BM_WallToolDragStep(benchmark::State& state)
{
    runDragSteps(state, true);
}

void BM_WallToolDragStepScan(benchmark::State& state)
{
    runDragSteps(state, false);
}

BENCHMARK(BM_WallToolDragStep)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallToolDragStepScan)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
