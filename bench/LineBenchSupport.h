#pragma once
// What the line benchmarks share: the lines of a plan window (mostly short,
// a few across the window, from a fixed seed), drawn through a window
// context or stroked by cairo.
#include <cairo.h>

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "draw/windContext.h"
#include "foundation/Location2.h"
#include "host/DrawDevice.h"

namespace bench_lines {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

struct Segment {
    Location2 from;
    Location2 to;
};

inline const std::vector<Segment>& segments(size_t count)
{
    static std::vector<Segment> all;
    if (all.size() < count) {
        std::mt19937 random(20261217);
        std::uniform_real_distribution<double> x(0.0, kWidth);
        std::uniform_real_distribution<double> y(0.0, kHeight);
        std::uniform_real_distribution<double> step(-60.0, 60.0);
        std::uniform_int_distribution<int> longOne(0, 19);
        all.clear();
        for (size_t i = 0; i < count; ++i) {
            const Location2 a(x(random), y(random));
            const Location2 b = longOne(random) == 0 ? Location2(x(random), y(random))
                                                     : Location2(a.x + step(random), a.y + step(random));
            all.push_back({a, b});
        }
    }
    return all;
}

// The first count lines drawn with drawLine in a layer selection of the
// weight and line style, once per iteration.
inline void drawThroughContext(benchmark::State& state, windContext& context, const host::Bitmap& bitmap,
                               uint16_t weight, uint16_t style, size_t count)
{
    const std::vector<Segment>& lines = segments(count);
    for (auto _ : state) {
        drawingContext::layerSelector layer(context, 0, weight, style, rgbColor(0, 0, 0));
        for (size_t i = 0; i < count; ++i) {
            context.drawLine(lines[i].from, lines[i].to);
        }
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

// The first count lines stroked one by one by cairo on an RGB24 image
// surface without antialiasing, once per iteration; setup sets the pen.
template <class Setup>
void strokeWithCairo(benchmark::State& state, size_t count, Setup setup)
{
    const std::vector<Segment>& lines = segments(count);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    setup(cr);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            cairo_move_to(cr, lines[i].from.x + 0.5, lines[i].from.y + 0.5);
            cairo_line_to(cr, lines[i].to.x + 0.5, lines[i].to.y + 0.5);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace bench_lines
