// Plan lines through the window context against a plain cairo loop drawing
// the same lines on an image surface of the same size.
//
// BM_WindContextLines/W/N: N lines of weight W (0: the cosmetic one-pixel
//   pen of our own line stepping; 3: a wide pen through coverage) drawn with
//   windContext::drawLine on the drawing device's pixel buffer, pens pushed
//   by a layer selection as plan objects do.
// BM_CairoLines/W/N: the same N segments stroked by cairo on an RGB24 image
//   surface without antialiasing, line width max(W, 1), round caps.
#include <cairo.h>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "RandomSegments.h"
#include "shell/TovelView.h"
#include "draw/windContext.h"
#include "foundation/Location2.h"
#include "host/DrawDevice.h"

namespace {

using bench_lines::kHeight;
using bench_lines::kWidth;
using bench_lines::Segment;
using bench_lines::segments;

void BM_WindContextLines(benchmark::State& state)
{
    const auto weight = static_cast<uint16_t>(state.range(0));
    const auto count = static_cast<size_t>(state.range(1));
    const std::vector<Segment>& lines = segments(count);
    auto bitmap = std::make_shared<host::Bitmap>(kWidth, kHeight);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    TovelView view;
    windContext context(&view, holder);
    for (auto _ : state) {
        drawingContext::layerSelector layer(context, 0, weight, 0, rgbColor(0, 0, 0));
        for (size_t i = 0; i < count; ++i) {
            context.drawLine(lines[i].from, lines[i].to);
        }
        benchmark::DoNotOptimize(bitmap->pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

void BM_CairoLines(benchmark::State& state)
{
    const auto weight = static_cast<double>(state.range(0));
    const auto count = static_cast<size_t>(state.range(1));
    const std::vector<Segment>& lines = segments(count);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_set_line_width(cr, weight < 1.0 ? 1.0 : weight);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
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

void lineArguments(benchmark::internal::Benchmark* b)
{
    for (const int weight : {0, 3}) {
        for (const int count : {1000, 10000, 100000}) {
            b->Args({weight, count});
        }
    }
}

} // namespace

BENCHMARK(BM_WindContextLines)->Apply(lineArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoLines)->Apply(lineArguments)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
