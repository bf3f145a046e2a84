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

#include "LineBenchSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/windContext.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"

namespace {

using bench_lines::kHeight;
using bench_lines::kWidth;

constexpr uint16_t kDashStyle = 1;

void BM_WindContextDashLines(benchmark::State& state)
{
    auto bitmap = std::make_shared<host::Bitmap>(kWidth, kHeight);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    TovelView view;
    view.setDocument(&document);
    windContext context(&view, holder);
    bench_lines::drawThroughContext(state, context, *bitmap, 1, kDashStyle, static_cast<size_t>(state.range(0)));
}

void BM_CairoDashLines(benchmark::State& state)
{
    bench_lines::strokeWithCairo(state, static_cast<size_t>(state.range(0)), [](cairo_t* cr) {
        cairo_set_line_width(cr, 1.0);
        const double dashes[] = {14.4, 7.2};
        cairo_set_dash(cr, dashes, 2, 0.0);
    });
}

} // namespace

BENCHMARK(BM_WindContextDashLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoDashLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
