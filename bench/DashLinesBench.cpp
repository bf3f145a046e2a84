// Lines in the DASH style through the window context against cairo's own
// dashes on the same lines.
//
// BM_WindContextDashLines/N: N lines drawn with windContext::drawLine in the
//   plan's DASH style (0.15 on, 0.075 off at 96 dots per inch: 14.4 and 7.2
//   pixels), the pattern anchored to the plan and solid caps at the ends, on
//   the drawing device's pixel buffer.
// BM_CairoDashLines/N: the same N segments stroked by cairo with the dash
//   array {14.4, 7.2} on an RGB24 image surface without antialiasing, one
//   pixel wide.
#include <cairo.h>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "RandomSegments.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/windContext.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"

namespace {

using bench_lines::kHeight;
using bench_lines::kWidth;
using bench_lines::Segment;
using bench_lines::segments;

constexpr uint16_t kDashStyle = 1;

void BM_WindContextDashLines(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<Segment>& lines = segments(count);
    auto bitmap = std::make_shared<host::Bitmap>(kWidth, kHeight);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    TovelView view;
    view.setDocument(&document);
    windContext context(&view, holder);
    for (auto _ : state) {
        drawingContext::layerSelector layer(context, 0, 1, kDashStyle, rgbColor(0, 0, 0));
        for (size_t i = 0; i < count; ++i) {
            context.drawLine(lines[i].from, lines[i].to);
        }
        benchmark::DoNotOptimize(bitmap->pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

void BM_CairoDashLines(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    const std::vector<Segment>& lines = segments(count);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_set_line_width(cr, 1.0);
    const double dashes[] = {14.4, 7.2};
    cairo_set_dash(cr, dashes, 2, 0.0);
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

} // namespace

BENCHMARK(BM_WindContextDashLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoDashLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
