// A pick of a plan window holding N CAD lines, in the real program run in
// this process (File > New Plan, the lines added to its plan, Fill Window):
// the query a click or a pointer move makes, at points spread over the
// window, up to the ten best candidates.
//
// BM_PlanPick/N: the anchor: "Use Space Partitioning" off, the plan measures
//   every one of its objects.
// BM_IndexPick/N: the same picks through the plan's spatial index (built
//   before the timing starts), which measures only the objects near the point.
//   Its counter "differing" is the number of the 1024 points at which its best
//   object is not the plan's (0 when the index finds what the plan finds).
//
// Needs a display (run it under Xvfb). Compare with SpatialIndexBench, which
// times the index alone over boxes.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "PlanWindowBench.h"
#include "model/FindInfo.h"
#include "model/SpacePartitionManager.h"
#include "shell/PrefMgr.h"

namespace {

CadWindow* gWindow = nullptr;

// Device points over the client area (fixed seed).
std::vector<Location2> pickPoints(const CadWindow& window)
{
    const WindowRect client = bench_support::clientRect(window);
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> x(client.left, client.right - 1);
    std::uniform_int_distribution<int> y(client.top, client.bottom - 1);
    std::vector<Location2> points;
    for (int i = 0; i < 1024; ++i) {
        points.emplace_back(x(random), y(random));
    }
    return points;
}

void runPicks(benchmark::State& state, bool partitioned)
{
    CadWindow* window = bench_support::preparePlanWindow(state, gWindow);
    if (window == nullptr) {
        return;
    }
    const bool was = getPrefMgr().getFlag(kPrefUseSpacePartitioning);
    getPrefMgr().setFlag(kPrefUseSpacePartitioning, partitioned);
    window->clearSpatialIndexes();
    basePlan* plan = window->getViewPtr()->getBasePlanPtr();
    if (partitioned && window->getSpatialIndex(plan) == nullptr) {
        state.SkipWithError("the plan has no spatial index");
        getPrefMgr().setFlag(kPrefUseSpacePartitioning, was);
        return;
    }
    const std::vector<Location2> points = pickPoints(*window);
    TovelView& view = *window->getViewPtr();
    if (partitioned) {
        // The index must find what the plan finds: the same best object at
        // every point.
        int64_t differing = 0;
        for (const Location2& point : points) {
            lobject* best[2] = {nullptr, nullptr};
            for (const bool on : {false, true}) {
                getPrefMgr().setFlag(kPrefUseSpacePartitioning, on);
                FindInfo query(view);
                FindInfoResult result(nullptr);
                window->setUpPickQuery(point, 359, false, query, result);
                best[on ? 1 : 0] = result.mObject;
            }
            differing += best[0] != best[1] ? 1 : 0;
        }
        state.counters["differing"] = double(differing);
    }
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state) {
        FindInfo query(view);
        FindInfoResult result(nullptr);
        found += window->setUpPickQuery(points[next++ % points.size()], 359, false, query, result) ? 1 : 0;
    }
    state.counters["found"] = double(found) / double(state.iterations());
    getPrefMgr().setFlag(kPrefUseSpacePartitioning, was);
}

void BM_PlanPick(benchmark::State& state)
{
    runPicks(state, false);
}

void BM_IndexPick(benchmark::State& state)
{
    runPicks(state, true);
}

} // namespace

int main(int argc, char** argv)
{
    // The plan only grows: each count is measured before the next is added.
    for (const int count : {10000, 100000}) {
        benchmark::RegisterBenchmark("BM_PlanPick", BM_PlanPick)->Arg(count)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_IndexPick", BM_IndexPick)->Arg(count)->Unit(benchmark::kMicrosecond);
    }
    return bench_support::runBenchmarksInProgram(argc, argv);
}
