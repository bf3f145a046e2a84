#pragma once
// What the benchmarks of the plan window share: the program run in this
// process with private user folders (its own start-up, frame and menus), a
// plan window opened through File > New Plan, and a plan filled with lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <wx/debug.h>
#include <wx/event.h>
#include <wx/window.h>

#include "BenchFolders.h"
#include "shell/AppPaths.h"
#include "app/CadWindow.h"
#include "shell/TovelView.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "cad/Line.h"
#include "common/TestSupport.h"
#include "document/basePlan.h"
#include "edit/EditInfo.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Location2.h"

namespace bench_support {

// The plan extent the lines fill, in plan units.
constexpr double kPlanWidth = 1200.0;
constexpr double kPlanHeight = 900.0;

// A command of the main frame's menus, as a menu choice sends it.
inline void chooseCommand(int command)
{
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(gFrameWindow);
    gFrameWindow->GetEventHandler()->ProcessEvent(event);
}

// File > New Plan: the new plan window once it is in its starting mode, or
// null.
inline CadWindow* openNewPlan()
{
    // A frame as large as a person keeps it on a screen of 1280 x 1024.
    gFrameWindow->SetSize(0, 0, 1280, 1000);
    testing_support::pumpEventsUntil([] { return false; }, 200);
    chooseCommand(101);
    testing_support::pumpEventsUntil([] { return !getChildWindows().empty(); }, 5000);
    auto* window = getChildWindows().empty() ? nullptr : dynamic_cast<CadWindow*>(getChildWindows().back());
    if (window == nullptr) {
        return nullptr;
    }
    testing_support::pumpEventsUntil([window] { return window->getEditInfo()->getMode() == 359; }, 5000);
    // The toolkit sizes the new child in steps after it shows.
    testing_support::pumpEventsUntil([] { return false; }, 300);
    return window;
}

// Short plan lines spread over the plan extent (fixed seed), with a long
// one now and then, added to the window's plan until it holds count of them.
inline void fillWithLines(CadWindow& window, size_t count)
{
    static size_t added = 0;
    static std::mt19937 random(20261217);
    std::uniform_real_distribution<double> x(0.0, kPlanWidth);
    std::uniform_real_distribution<double> y(0.0, kPlanHeight);
    std::uniform_real_distribution<double> step(-40.0, 40.0);
    std::uniform_int_distribution<int> longOne(0, 19);
    basePlan* sheet = window.getViewPtr()->getBasePlanPtr();
    for (; added < count; ++added) {
        const Location2 a(x(random), y(random));
        const Location2 b = longOne(random) == 0 ? Location2(x(random), y(random))
                                                 : Location2(a.x + step(random), a.y + step(random));
        sheet->addObject(new Line(pvector(a, b)));
    }
}

// Fill Window, then the picture it asked for.
inline void fillWindow(CadWindow& window)
{
    window.windowProc(wm::kCommand, 404, 0);
    window.invalidate();
    if (wxWindow* canvas = window.getCanvas()) {
        canvas->Update();
    }
    testing_support::pumpEventsUntil([] { return false; }, 200);
}

// The benchmark's plan window: opened through File > New Plan at the first
// call (kept in window, opened run on it then), filled to the state's count
// of lines and fitted. Null, the benchmark skipped, when no window opened.
inline CadWindow* preparePlanWindow(benchmark::State& state, CadWindow*& window,
                                    const std::function<void(CadWindow&)>& opened = nullptr)
{
    if (window == nullptr) {
        window = openNewPlan();
        if (window != nullptr && opened) {
            opened(*window);
        }
    }
    if (window == nullptr) {
        state.SkipWithError("File > New Plan opened no plan window");
        return nullptr;
    }
    fillWithLines(*window, static_cast<size_t>(state.range(0)));
    fillWindow(*window);
    return window;
}

// The whole window invalidated and repainted by the toolkit at once: the
// full paint of the plan and the copy of the picture to the screen.
inline void repaintWholeWindow(CadWindow& window)
{
    window.invalidate();
    window.getCanvas()->Update();
}

// The window's whole client area.
inline WindowRect clientRect(const mdiWindow& window)
{
    int32_t width = 0;
    int32_t height = 0;
    window.getClientSize(width, height);
    return WindowRect{0, 0, width, height};
}

// Runs the registered benchmarks inside the program's main loop, the
// program started in this process with user folders of its own.
inline int runBenchmarksInProgram(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const BenchFolders folders;
    if (folders.root().empty()) {
        return 2;
    }
    setenv("XDG_DATA_HOME", (folders.root() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folders.root() / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folders.root() / "cache").c_str(), 1);
    setenv("HOME", (folders.root() / "home").c_str(), 1);
    setProgramFolder(OLVARO_SOURCE_DATA_DIR);
    // A message box would wait for a person who is not there; so would the
    // toolkit's box for a failed assertion of its own.
    MessageModeGuard logOnly(kModeLogOnly);
    const wxAssertHandler_t previousAssert =
        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& condition,
                              const wxString& message) {
            std::fprintf(stderr, "%s(%d): assertion \"%s\" failed: %s\n", file.utf8_str().data(), line,
                         condition.utf8_str().data(), message.utf8_str().data());
        });
    const testing_support::ProgramRun run =
        testing_support::runProgramInProcess([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    wxSetAssertHandler(previousAssert);
    return run.scriptRan ? 0 : 3;
}

} // namespace bench_support
