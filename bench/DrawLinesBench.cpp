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

#include "LineBenchSupport.h"
#include "shell/TovelView.h"
#include "draw/windContext.h"
#include "foundation/Location2.h"
#include "host/DrawDevice.h"

namespace {

using bench_lines::kHeight;
using bench_lines::kWidth;

void BM_WindContextLines(benchmark::State& state)
{
    auto bitmap = std::make_shared<host::Bitmap>(kWidth, kHeight);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    TovelView view;
    windContext context(&view, holder);
    bench_lines::drawThroughContext(state, context, *bitmap, static_cast<uint16_t>(state.range(0)), 0,
                                    static_cast<size_t>(state.range(1)));
}

void BM_CairoLines(benchmark::State& state)
{
    const auto weight = static_cast<double>(state.range(0));
    bench_lines::strokeWithCairo(state, static_cast<size_t>(state.range(1)), [&](cairo_t* cr) {
        cairo_set_line_width(cr, weight < 1.0 ? 1.0 : weight);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    });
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
