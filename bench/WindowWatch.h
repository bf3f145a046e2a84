#pragma once
// Watching a client of a private desktop from outside its process: its
// window found by name in the window tree, and the screen read back for the
// first dark pixels it paints. The benchmarks that time the real program as
// a whole process, from its start until its window shows what it drew.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFolders.h"
#include "road/RoadSession.h"

namespace bench_watch {

using Clock = std::chrono::steady_clock;

// The first mapped window whose name begins with the given one, searched
// through the whole tree (the window manager puts each client inside its
// frame; the program's frame adds the title of the plan it shows).
inline Window findMappedWindow(Display* display, Window parent, const std::string& name)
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

// A part of a window as fractions of its width and height, edges included.
struct WatchedArea {
    double left = 0.5;
    double top = 0.25;
    double right = 0.5;
    double bottom = 0.9;
};

// Whether the screen shows a dark pixel inside the area of the window (by
// default the column through its middle from a quarter of its height to
// nine tenths).
inline bool showsDarkPixel(Display* display, Window window, const WatchedArea& area = {})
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
    const int left = x + static_cast<int>(attributes.width * area.left);
    const int right = x + static_cast<int>(attributes.width * area.right);
    const int top = y + static_cast<int>(attributes.height * area.top);
    const int bottom = y + static_cast<int>(attributes.height * area.bottom);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    if (left < 0 || right >= screenWidth || top < 0 || bottom > screenHeight || bottom <= top || right < left) {
        return false;
    }
    const int width = right - left + 1;
    const int height = bottom - top;
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool dark = false;
    for (int row = 0; row < height && !dark; ++row) {
        for (int column = 0; column < width && !dark; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const unsigned long red = (pixel & image->red_mask) >> 16;
            const unsigned long green = (pixel & image->green_mask) >> 8;
            const unsigned long blue = pixel & image->blue_mask;
            dark = red < 96 && green < 96 && blue < 96;
        }
    }
    XDestroyImage(image);
    return dark;
}

// Waits until the named window is mapped and shows dark pixels in the area; the
// seconds from the start, or nothing when the time ran out.
inline std::optional<double> waitForPaintedWindow(Display* display, const std::string& name,
                                                  Clock::time_point start, std::chrono::seconds timeout,
                                                  const WatchedArea& area = {})
{
    while (Clock::now() - start < timeout) {
        const Window window = findMappedWindow(display, DefaultRootWindow(display), name);
        if (window != 0 && showsDarkPixel(display, window, area)) {
            return std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

// Windows come and go while the tree is searched: a request about one that
// has just gone fails, and the search goes on.
inline int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// Waits until no window of the name is mapped any more, so that the next
// start is not seen through the last one.
inline void waitUntilGone(Display* display, const std::string& name)
{
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && findMappedWindow(display, DefaultRootWindow(display), name) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

inline DisplayHandle openSessionDisplay(benchmark::State& state, road::RoadSession* session)
{
    if (session == nullptr || !session->ready()) {
        state.SkipWithError(session != nullptr ? session->failure().c_str() : "no desktop");
        return nullptr;
    }
    DisplayHandle display(XOpenDisplay(session->display().c_str()));
    if (display == nullptr) {
        state.SkipWithError("the desktop's X server cannot be opened");
    }
    return display;
}

// Times starts of a client until its window named name has painted in the
// area; each start is ended after it is seen, outside the figure.
inline void timeStarts(benchmark::State& state, road::RoadSession* session, const std::string& name,
                       const std::function<bool()>& start, const std::function<void()>& stop,
                       const WatchedArea& area = {})
{
    DisplayHandle display = openSessionDisplay(state, session);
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
                                                                   std::chrono::seconds(60), area);
        stop();
        waitUntilGone(display.get(), name);
        if (!seconds) {
            state.SkipWithError("the window did not paint within a minute");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}


// The main of a benchmark that starts clients on a private desktop: each
// repetition is one start (the default count unless the command line gives
// one); prepare writes what the starts need into the session's folder
// (false: the run ends). The first start of the program writes its settings
// in its fresh home; the frame without a plan window must show no dark pixel
// in the area, or the figures would not tell the plan window's paint.
inline int runStartBenchmarks(int argc, char** argv, const std::string& sessionName, int defaultRepetitions,
                              const WatchedArea& area, road::RoadSession*& session,
                              const std::function<bool(road::RoadSession&)>& prepare)
{
    std::vector<std::string> texts(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i) {
        repetitionsGiven = repetitionsGiven || texts[size_t(i)].rfind("--benchmark_repetitions", 0) == 0;
    }
    if (!repetitionsGiven) {
        texts.push_back("--benchmark_repetitions=" + std::to_string(defaultRepetitions));
    }
    std::vector<char*> arguments;
    for (std::string& text : texts) {
        arguments.push_back(text.data());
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
    road::RoadSession desktop(sessionName);
    session = &desktop;
    if (!prepare(desktop)) {
        session = nullptr;
        return 5;
    }
    if (desktop.ready() && desktop.startProgram()) {
        if (DisplayHandle display{XOpenDisplay(desktop.display().c_str())}) {
            const auto start = Clock::now();
            Window frame = 0;
            while (frame == 0 && Clock::now() - start < std::chrono::seconds(60)) {
                frame = findMappedWindow(display.get(), DefaultRootWindow(display.get()), "Olvaro 9.0");
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const bool darkWithoutPlan = frame == 0 || showsDarkPixel(display.get(), frame, area);
            desktop.stopProgram();
            waitUntilGone(display.get(), "Olvaro 9.0");
            if (darkWithoutPlan) {
                std::fprintf(stderr, "the frame without a plan did not show, or showed the signal of a plan\n");
                session = nullptr;
                return 4;
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session = nullptr;
    return 0;
}

} // namespace bench_watch
