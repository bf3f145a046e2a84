// Rich text through the program's rich-edit control against a bare pango
// layout of the same plain text, on the same image surface.
//
// BM_RichTextControl/N: an RTF text of N characters (words in three
//   formats, paragraphs of about 400 characters) read by the control's RTF
//   reader, laid out (its extent) and drawn (from the same layout).
// BM_PangoPlain/N: the same characters as one pango layout per paragraph,
//   measured and shown with pango_cairo_show_layout.
// BM_RichTextBoxes/N and BM_PangoBoxes/N: N boxes of 200 characters drawn
//   by the control (already read) against their pango layouts.
// BM_RichTextEachCharacter/N: every character of the N-character text
//   made bold and back one by one, then written to RTF and read again (the
//   round trip a format change takes); the time per character should stay
//   flat as N grows.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "host/RichEditControl.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 1024;

// Paragraphs of words, every third bold and every fifth in red.
std::string rtfOf(size_t characters, std::vector<std::string>& paragraphs)
{
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red200\\green0\\blue0;}\\pard\\fs20 ";
    std::string paragraph;
    size_t written = 0;
    for (size_t word = 0; written < characters; ++word) {
        const std::string text = "word" + std::to_string(word % 97) + " ";
        if (word % 3 == 0) {
            rtf += "{\\b " + text + "}";
        } else if (word % 5 == 0) {
            rtf += "{\\cf1 " + text + "}";
        } else {
            rtf += text;
        }
        paragraph += text;
        written += text.size();
        if (paragraph.size() > 400) {
            rtf += "\\par ";
            paragraphs.push_back(paragraph);
            paragraph.clear();
        }
    }
    paragraphs.push_back(paragraph);
    return rtf + "\\par}";
}

struct Surface {
    Surface()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)), cr(cairo_create(surface))
    {
    }
    ~Surface()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

void BM_RichTextControl(benchmark::State& state)
{
    std::vector<std::string> paragraphs;
    const std::string rtf = rtfOf(size_t(state.range(0)), paragraphs);
    // Two texts in turn, one word apart, so that every pass lays its text
    // out afresh rather than drawing the layout kept from the last.
    std::string other = rtf;
    other.replace(other.find("word1 "), 6, "wore1 ");
    Surface target;
    host::RichEditControl control;
    bool first = true;
    for (auto _ : state) {
        first = !first;
        if (!control.setRtf(first ? rtf : other)) {
            state.SkipWithError("the RTF was refused");
            return;
        }
        benchmark::DoNotOptimize(control.getExtent(10.0));
        control.renderTo(target.cr, 96.0, 10.0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_PangoPlain(benchmark::State& state)
{
    std::vector<std::string> paragraphs;
    rtfOf(size_t(state.range(0)), paragraphs);
    Surface target;
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 10");
    for (auto _ : state) {
        double y = 0.0;
        for (const std::string& text : paragraphs) {
            PangoLayout* layout = pango_cairo_create_layout(target.cr);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_width(layout, 960 * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_text(layout, text.c_str(), int(text.size()));
            int w = 0;
            int h = 0;
            pango_layout_get_pixel_size(layout, &w, &h);
            cairo_move_to(target.cr, 0.0, y);
            pango_cairo_show_layout(target.cr, layout);
            y += h;
            g_object_unref(layout);
        }
    }
    pango_font_description_free(font);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_RichTextBoxes(benchmark::State& state)
{
    std::vector<std::string> paragraphs;
    const std::string rtf = rtfOf(200, paragraphs);
    Surface target;
    host::RichEditControl control;
    control.setRtf(rtf);
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) {
            cairo_save(target.cr);
            cairo_translate(target.cr, double(i % 8) * 120.0, double(i / 8 % 8) * 120.0);
            control.renderTo(target.cr, 96.0, 1.2);
            cairo_restore(target.cr);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_PangoBoxes(benchmark::State& state)
{
    std::vector<std::string> paragraphs;
    rtfOf(200, paragraphs);
    Surface target;
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 10");
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) {
            PangoLayout* layout = pango_cairo_create_layout(target.cr);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_width(layout, 115 * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_text(layout, paragraphs.front().c_str(), int(paragraphs.front().size()));
            cairo_move_to(target.cr, double(i % 8) * 120.0, double(i / 8 % 8) * 120.0);
            pango_cairo_show_layout(target.cr, layout);
            g_object_unref(layout);
        }
    }
    pango_font_description_free(font);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_RichTextEachCharacter(benchmark::State& state)
{
    std::vector<std::string> paragraphs;
    const std::string rtf = rtfOf(size_t(state.range(0)), paragraphs);
    host::RichEditControl control;
    if (!control.setRtf(rtf)) {
        state.SkipWithError("the RTF was refused");
        return;
    }
    const int64_t last = control.characterCount() - 1;
    bool bold = true;
    for (auto _ : state) {
        control.modifyEachCharacter({0, last}, [bold](host::RichCharFormat& f) { f.bold = bold; });
        bold = !bold;
        if (!control.setRtf(control.getRtf())) {
            state.SkipWithError("the written RTF was refused");
            return;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_RichTextControl)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoPlain)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichTextEachCharacter)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichTextBoxes)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoBoxes)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
