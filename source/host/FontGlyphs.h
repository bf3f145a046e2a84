#pragma once
// The glyph boxes of a font, per unit of em height: how far each 8-bit
// character's ink reaches above and below the baseline, and the measures
// of the whole font that text sizing needs.
#include <array>

struct _cairo_font_options;

namespace host {

struct FontDesc;

// Aliased, unhinted text: what the plan's pixels are drawn with.
_cairo_font_options* plainFontOptions();

struct GlyphExtents {
    // Top and bottom of each character's ink, as coordinates above the
    // baseline (a bottom below it is negative); false where a character
    // has no ink to measure.
    std::array<double, 256> top{};
    std::array<double, 256> bottom{};
    std::array<bool, 256> measured{};
    double ascent = 0.0;
    double descent = 0.0;
    double internalLeading = 0.0;
    // The font's average character width (the advance of "x").
    double averageCharWidth = 0.0;
};

GlyphExtents measureGlyphExtents(const FontDesc& font);

} // namespace host
