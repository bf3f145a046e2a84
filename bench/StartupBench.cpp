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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

road::RoadSession* gSession = nullptr;
fs::path gPlanFile;

// The first mapped window whose name begins with the given one, searched
// through the whole tree (the window manager puts each client inside its
// frame; the program's frame adds the title of the plan it shows).
Window findMappedWindow(Display* display, Window parent, const std::string& name)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) {
            continue;
        }
        char* text = nullptr;
        if (XFetchName(display, children[i], &text) != 0 && text != nullptr) {
            if (std::string_view(text).substr(0, name.size()) == name) {
                found = children[i];
            }
            XFree(text);
        }
        if (found == 0) {
            found = findMappedWindow(display, children[i], name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Whether the screen, along the column through the middle of the window
// from a quarter of its height to nine tenths, shows a dark pixel.
bool showsDarkPixel(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    const int column = x + attributes.width / 2;
    const int top = y + attributes.height / 4;
    const int bottom = y + attributes.height * 9 / 10;
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    if (column < 0 || column >= screenWidth || top < 0 || bottom > screenHeight || bottom <= top) {
        return false;
    }
    XImage* image = XGetImage(display, root, column, top, 1, static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool dark = false;
    for (int row = 0; row < bottom - top && !dark; ++row) {
        const unsigned long pixel = XGetPixel(image, 0, row);
        const unsigned long red = (pixel & image->red_mask) >> 16;
        const unsigned long green = (pixel & image->green_mask) >> 8;
        const unsigned long blue = pixel & image->blue_mask;
        dark = red < 96 && green < 96 && blue < 96;
    }
    XDestroyImage(image);
    return dark;
}

// Waits until the named window is mapped and shows dark pixels; the
// seconds from the start, or nothing when the time ran out.
std::optional<double> waitForPaintedWindow(Display* display, const std::string& name, Clock::time_point start,
                                           std::chrono::seconds timeout)
{
    while (Clock::now() - start < timeout) {
        const Window window = findMappedWindow(display, DefaultRootWindow(display), name);
        if (window != 0 && showsDarkPixel(display, window)) {
            return std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

// Windows come and go while the tree is searched: a request about one that
// has just gone fails, and the search goes on.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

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

// Waits until no window of the name is mapped any more, so that the next
// start is not seen through the last one.
void waitUntilGone(Display* display, const std::string& name)
{
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && findMappedWindow(display, DefaultRootWindow(display), name) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

DisplayHandle openSessionDisplay(benchmark::State& state)
{
    if (gSession == nullptr || !gSession->ready()) {
        state.SkipWithError(gSession != nullptr ? gSession->failure().c_str() : "no desktop");
        return nullptr;
    }
    DisplayHandle display(XOpenDisplay(gSession->display().c_str()));
    if (display == nullptr) {
        state.SkipWithError("the desktop's X server cannot be opened");
    }
    return display;
}

// Times starts of a client until its window named name has painted; each
// start is ended after it is seen, outside the figure.
void timeStarts(benchmark::State& state, const std::string& name, const std::function<bool()>& start,
                const std::function<void()>& stop)
{
    DisplayHandle display = openSessionDisplay(state);
    if (display == nullptr) {
        return;
    }
    for (auto _ : state) {
        const auto began = Clock::now();
        if (!start()) {
            state.SkipWithError("the client could not be started");
            break;
        }
        const std::optional<double> seconds = waitForPaintedWindow(display.get(), name, began,
                                                                   std::chrono::seconds(60));
        stop();
        waitUntilGone(display.get(), name);
        if (!seconds) {
            state.SkipWithError("the window did not paint within a minute");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

void BM_StartToPlanWindow(benchmark::State& state)
{
    timeStarts(
        state, "Olvaro 9.0", [] { return gSession->startProgram({gPlanFile.string()}); },
        [] { gSession->stopProgram(); });
}

void BM_StartTrivialXClient(benchmark::State& state)
{
    pid_t client = -1;
    timeStarts(
        state, "xlogo",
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
    // Each repetition is one start; seven unless the command line says.
    std::vector<char*> arguments(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i) {
        repetitionsGiven = repetitionsGiven || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    }
    static char defaultRepetitions[] = "--benchmark_repetitions=7";
    if (!repetitionsGiven) {
        arguments.push_back(defaultRepetitions);
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }

    XSetErrorHandler(ignoreXError);
    const bench_support::BenchFolders folders;
    if (folders.root().empty()) {
        return 2;
    }
    road::RoadSession session("bench-start");
    gSession = &session;
    gPlanFile = session.folder() / "Lines.plan";
    writePlanFile(gPlanFile);
    // The first start writes the program's settings in its fresh home. The
    // frame without a plan window must show no dark pixel where the plan's
    // lines appear, or the figure would not tell the plan window's paint.
    if (session.ready() && session.startProgram()) {
        if (DisplayHandle display{XOpenDisplay(session.display().c_str())}) {
            const auto start = Clock::now();
            Window frame = 0;
            while (frame == 0 && Clock::now() - start < std::chrono::seconds(60)) {
                frame = findMappedWindow(display.get(), DefaultRootWindow(display.get()), "Olvaro 9.0");
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const bool darkWithoutPlan = frame == 0 || showsDarkPixel(display.get(), frame);
            session.stopProgram();
            waitUntilGone(display.get(), "Olvaro 9.0");
            if (darkWithoutPlan) {
                std::fprintf(stderr, "the frame without a plan did not show, or showed the signal of a plan\n");
                return 4;
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gSession = nullptr;
    return 0;
}
