// Plain texts wrapped to their box against pango wrapping the same text in
// the same face, size and width (PANGO_WRAP_WORD_CHAR).
//
// BM_TextObjWrap/N/kind: a text of N characters in a box 60 units wide,
//   size 10, wrapped into lines (textObj::wrapText); kind 0 is words of
//   three to nine letters, kind 1 one unbroken run that is cut into pieces.
// BM_PangoWrap/N/kind: the same text in one pango layout of the same width,
//   its lines counted.
#include <pango/pangocairo.h>

#include <string>

#include <benchmark/benchmark.h>

#include "host/FontFaces.h"
#include "text/textObj.h"

namespace {

constexpr double kBoxWidth = 60.0;
constexpr double kTextSize = 10.0;

std::string textOf(size_t characters, bool words)
{
    std::string text;
    text.reserve(characters + 10);
    for (size_t i = 0; text.size() < characters; ++i) {
        if (words) {
            text.append(3 + (i * 5) % 7, char('a' + i % 26));
            text += ' ';
        } else {
            text += char('a' + (i * 7) % 26);
        }
    }
    text.resize(characters);
    return text;
}

void BM_TextObjWrap(benchmark::State& state)
{
    const std::string text = textOf(size_t(state.range(0)), state.range(1) == 0);
    textObj box(nullptr);
    box.setTextSize(kTextSize);
    box.setMargins(0.0, 0.0, 0.0, 0.0);
    box.setWidth(kBoxWidth);
    box.setText(text);
    size_t lines = 0;
    for (auto _ : state) {
        lines = box.wrapText().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_PangoWrap(benchmark::State& state)
{
    const std::string text = textOf(size_t(state.range(0)), state.range(1) == 0);
    PangoFontMap* fonts = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(fonts);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, host::substituteFontFace("Arial").c_str());
    pango_font_description_set_absolute_size(font, kTextSize * PANGO_SCALE);
    int lines = 0;
    for (auto _ : state) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, int(kBoxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, text.c_str(), int(text.size()));
        lines = pango_layout_get_line_count(layout);
        benchmark::DoNotOptimize(lines);
        g_object_unref(layout);
    }
    pango_font_description_free(font);
    g_object_unref(context);
    state.counters["lines"] = double(lines);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_TextObjWrap)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoWrap)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
