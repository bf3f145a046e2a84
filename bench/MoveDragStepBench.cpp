// One step of a move drag over a selection of lines against a plain cairo
// loop drawing the same lines.
//
// BM_MoveSelectedLines/N: the move behaviour's commit step moving N
//   selected CAD lines by a plan offset (alternately forth and back, so the
//   lines stay where they are), as the release of a drag does.
// BM_CairoDrawLines/N: the same N segments stroked by cairo on an RGB24
//   image surface without antialiasing, width 1.
#include <cairo.h>

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "shell/TovelView.h"
#include "cad/Line.h"
#include "edit/MoveEditBehavior.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "foundation/Location2.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// Short plan lines spread over the window, fixed seed.
std::vector<Line> makeLines(size_t count)
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> x(0.0, kWidth);
    std::uniform_real_distribution<double> y(0.0, kHeight);
    std::uniform_real_distribution<double> step(-60.0, 60.0);
    std::vector<Line> lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Location2 a(x(random), y(random));
        lines.emplace_back(pvector(a, Location2(a.x + step(random), a.y + step(random))));
    }
    return lines;
}

void BM_MoveSelectedLines(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<Line> lines = makeLines(count);
    TovelView view;
    edit* controller = new edit(view);
    for (Line& line : lines) {
        controller->appendEntry(std::make_unique<editEntry>(&line, *controller));
    }
    MoveEditBehavior mover(controller);
    double sign = 1.0;
    for (auto _ : state) {
        mover.moveObjects(Vector2(3.0 * sign, -2.0 * sign));
        sign = -sign;
        benchmark::DoNotOptimize(lines.front().getStart());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    edit::destroy(controller);
}

void BM_CairoDrawLines(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<Line> lines = makeLines(count);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    for (auto _ : state) {
        for (const Line& line : lines) {
            const Location2& a = line.getStart();
            const Location2 b = line.getEndPoint(ENDV);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_MoveSelectedLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoDrawLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
