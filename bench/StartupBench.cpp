// Start-up of the real program to a plan window that has painted, timed as a
// whole process from its start, against a trivial X client started and seen
// the same way on the same desktop.
//
// BM_StartToPlanWindow: the program started with a plan file as its
//   argument on a private desktop (its own X server and window manager, the
//   program's home in the session's folder): the time from the start of the
//   process until its frame "Olvaro 9.0" is mapped and its client area shows
//   the plan's lines, that is until the plan window has painted its first
//   picture and the main loop is taking input. The program is then ended,
//   outside the figure. The first run (which writes the program's settings)
//   is a warm-up; each repetition is one start.
// BM_StartTrivialXClient: the anchor: xlogo started on the same desktop, the
//   time until its window "xlogo" is mapped and shows its logo.
//
// Both are watched the same way: every couple of milliseconds the window
// tree is searched for the window's name and a column of the screen through
// the middle of the window is read back for dark pixels, which neither
// window shows before it paints (the frame's empty client area is grey, the
// plan window's background and xlogo's are white).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFolders.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "road/RoadSession.h"
#include "WindowWatch.h"

namespace fs = std::filesystem;

using namespace bench_watch;

namespace {

road::RoadSession* gSession = nullptr;
fs::path gPlanFile;

// A plan whose first floor holds two long parallel lines: fitted to the
// window, both cross its middle column.
void writePlanFile(const fs::path& path)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(1000, 0))));
    document.getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 600), Location2(1000, 600))));
    document.saveToFile(path.string(), true);
}

void BM_StartToPlanWindow(benchmark::State& state)
{
    timeStarts(
        state, gSession, "Olvaro 9.0", [] { return gSession->startProgram({gPlanFile.string()}); },
        [] { gSession->stopProgram(); });
}

void BM_StartTrivialXClient(benchmark::State& state)
{
    pid_t client = -1;
    timeStarts(
        state, gSession, "xlogo",
        [&client] {
            client = gSession->startClient({"xlogo"});
            return client > 0;
        },
        [&client] { gSession->stopClient(client); });
}

BENCHMARK(BM_StartToPlanWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartTrivialXClient)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runStartBenchmarks(argc, argv, "bench-start", 7, WatchedArea{}, gSession, [](road::RoadSession& session) {
        gPlanFile = session.folder() / "Lines.plan";
        writePlanFile(gPlanFile);
        return true;
    });
}
