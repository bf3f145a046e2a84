// The paint of a plan window holding N CAD lines, in the real program run in
// this process (File > New Plan, the lines added to its plan, Fill Window).
//
// BM_FullPaint/N: the anchor: the window paints its whole client area into
//   its own pixel buffer (the off-screen surface the screen is copied from):
//   background and every line of the plan, as after any invalidation.
// BM_CachedRepaint/N: the same area painted again from the draw cache (the
//   bitmap kept of the last full paint when "Use Bitmap Draw Cache" is on),
//   as when the plan has not changed since.
// BM_ToolkitRepaint/N: the whole path of a repaint that the toolkit runs:
//   the window invalidated, then the toolkit's paint of it (the full paint
//   and the copy of the buffer to the screen).
//
// Needs a display (run it under Xvfb); the canvas is the plan window of the
// frame at its first size.
#include <benchmark/benchmark.h>

#include "PlanWindowBench.h"
#include "shell/PrefMgr.h"

namespace {

constexpr int kUseBitmapDrawCachePref = 157;

CadWindow* gWindow = nullptr;

// The plan window, opened at the first benchmark and filled to the count.
CadWindow* preparedWindow(benchmark::State& state)
{
    if (bench_support::preparePlanWindow(state, gWindow) == nullptr) {
        return nullptr;
    }
    const WindowRect client = bench_support::clientRect(*gWindow);
    state.counters["width"] = client.width();
    state.counters["height"] = client.height();
    return gWindow;
}

// Keeps the draw cache preference for one benchmark.
class DrawCacheScope {
public:
    explicit DrawCacheScope(bool on) : mWas(getPrefMgr().getFlag(kUseBitmapDrawCachePref))
    {
        getPrefMgr().setFlag(kUseBitmapDrawCachePref, on);
    }
    ~DrawCacheScope() { getPrefMgr().setFlag(kUseBitmapDrawCachePref, mWas); }
    DrawCacheScope(const DrawCacheScope&) = delete;
    DrawCacheScope& operator=(const DrawCacheScope&) = delete;

private:
    bool mWas;
};

void BM_FullPaint(benchmark::State& state)
{
    const DrawCacheScope cache(false);
    CadWindow* window = preparedWindow(state);
    if (window == nullptr) {
        return;
    }
    const WindowRect client = bench_support::clientRect(*window);
    for (auto _ : state) {
        window->invalidate();
        window->paintRect(client);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_CachedRepaint(benchmark::State& state)
{
    const DrawCacheScope cache(true);
    CadWindow* window = preparedWindow(state);
    if (window == nullptr) {
        return;
    }
    const WindowRect client = bench_support::clientRect(*window);
    window->invalidate();
    window->paintRect(client);
    if (!window->hasCachedImage()) {
        state.SkipWithError("the full paint left no cached picture");
        return;
    }
    for (auto _ : state) {
        window->paintRect(client);
    }
    if (!window->hasCachedImage()) {
        state.SkipWithError("the cached picture was dropped while repainting");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_ToolkitRepaint(benchmark::State& state)
{
    const DrawCacheScope cache(false);
    CadWindow* window = preparedWindow(state);
    if (window == nullptr) {
        return;
    }
    for (auto _ : state) {
        bench_support::repaintWholeWindow(*window);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

int main(int argc, char** argv)
{
    // The plan only grows: each count is measured before the next is added.
    for (const int count : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("BM_FullPaint", BM_FullPaint)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_CachedRepaint", BM_CachedRepaint)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ToolkitRepaint", BM_ToolkitRepaint)->Arg(count)->Unit(benchmark::kMillisecond);
    }
    return bench_support::runBenchmarksInProgram(argc, argv);
}
