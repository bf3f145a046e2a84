// Opening a plan of 2,000 walls (400 houses, bench/HouseGrid.h, saved into
// the run's folder through the program's writer) in the real program, timed
// as a whole process from its start on a private desktop (its own X server
// and window manager, the program's home in the session's folder) until its
// frame "Olvaro 9.0" is mapped and the middle of it shows the plan's walls:
// the plan read, its window opened and its first full paint on the screen
// (the paint is double-buffered, so the first dark pixels are the whole
// picture). The program is then ended, outside the figure; each repetition
// is one start, after a first start that writes the program's settings.
//
// BM_OpenHousePlan: the program started with the plan of houses.
// BM_OpenLinesPlan: the start-up floor beside it: the program started the
//   same way with a plan of two long lines, watched the same way.
// The anchor of the figure, the same plan's full repaint in its window, is
// BM_HouseFullPaint of HousePlanBench (the program run in that process).
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFolders.h"
#include "HouseGrid.h"
#include "WindowWatch.h"
#include "cad/Line.h"
#include "road/RoadSession.h"

namespace fs = std::filesystem;

using namespace bench_watch;

namespace {

constexpr int kHouses = 400;
// The middle of the frame, inside its plan window: the houses' grid leaves
// gaps where a single column or row could fall.
constexpr WatchedArea kMiddle{0.3, 0.3, 0.7, 0.7};

road::RoadSession* gSession = nullptr;
fs::path gHousePlan;
fs::path gLinesPlan;

void writeLinesPlan(const fs::path& path)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    for (const double y : {0.0, 300.0, 600.0}) {
        document.getFloorPlan(1)->addObject(new Line(pvector(Location2(0, y), Location2(1000, y))));
    }
    document.saveToFile(path.string(), true);
}

void timePlanStarts(benchmark::State& state, const fs::path& file)
{
    timeStarts(
        state, gSession, "Olvaro 9.0", [&file] { return gSession->startProgram({file.string()}); },
        [] { gSession->stopProgram(); }, kMiddle);
}

void BM_OpenHousePlan(benchmark::State& state)
{
    timePlanStarts(state, gHousePlan);
    state.counters["walls"] = kHouses * bench_houses::kWallsPerHouse;
}

void BM_OpenLinesPlan(benchmark::State& state)
{
    timePlanStarts(state, gLinesPlan);
}

BENCHMARK(BM_OpenHousePlan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLinesPlan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runStartBenchmarks(argc, argv, "bench-house-open", 5, kMiddle, gSession, [](road::RoadSession& session) {
        const bench_houses::HousePlanFile houses = bench_houses::writeHousePlan(session.folder(), kHouses);
        if (!houses.failure.empty()) {
            std::fprintf(stderr, "%s\n", houses.failure.c_str());
            return false;
        }
        gHousePlan = houses.path;
        gLinesPlan = session.folder() / "Lines.plan";
        writeLinesPlan(gLinesPlan);
        return true;
    });
}
