#include "text/FontMetrics.h"

#include <cmath>

#include "host/DrawDevice.h"
#include "host/FontGlyphs.h"
#include "text/fontObj.h"

namespace {

// The reference font the face is measured in: weight from the bold flag,
// italic from its flag.
host::FontDesc referenceFont(const fontObj& font)
{
    host::FontDesc desc;
    desc.height = -1000;
    desc.weight = font.isBold() ? host::kFontWeightBold : host::kFontWeightNormal;
    desc.italic = font.isItalic() ? 1 : 0;
    desc.strikeOut = font.hasStyle(fontObj::kFontStrikeout) ? 1 : 0;
    desc.charSet = font.getCharSet();
    desc.quality = 3;
    desc.setFace(font.getFaceName());
    return desc;
}

} // namespace

void FontMetrics::build(const fontObj& font)
{
    const host::FontDesc desc = referenceFont(font);
    const host::FontMetricsRecord record = host::measureFont(desc);
    const host::GlyphExtents glyphs = host::measureGlyphExtents(desc);
    const double cell = glyphs.ascent + glyphs.descent;
    if (font.hasStyle(fontObj::kFontLegacySize)) {
        mHeightScale = glyphs.ascent > 0.0 ? cell / glyphs.ascent : 1.0;
    } else if (glyphs.measured['A'] && glyphs.top['A'] > 0.0) {
        mHeightScale = 1.0 / glyphs.top['A'];
    } else {
        const double capital = glyphs.ascent - glyphs.internalLeading;
        mHeightScale = capital > 0.0 ? 1.0 / capital : 1.0;
    }
    mAscent = glyphs.ascent;
    mCellHeight = cell;
    // The record is per em; one unit of text size is mHeightScale em.
    const double k = mHeightScale;
    std::vector<double> lead;
    std::vector<double> glyph;
    std::vector<double> trail;
    mGlyphTop.clear();
    mGlyphBottom.clear();
    double topSum = 0.0;
    double bottomSum = 0.0;
    for (size_t c = 0; c < 256; ++c) {
        const double a = record.leftBearing[c];
        const double cc = record.rightBearing[c];
        lead.push_back(a * k);
        glyph.push_back(std::fabs(record.advance[c] - a - cc) * k);
        trail.push_back(cc * k);
        // A code without ink keeps the font's ascent as its top and its
        // descent (a distance) as its bottom.
        const double top = glyphs.measured[c] ? glyphs.top[c] * k : glyphs.ascent * k;
        const double bottom = glyphs.measured[c] ? glyphs.bottom[c] * k : glyphs.descent * k;
        mGlyphTop.push_back(top);
        mGlyphBottom.push_back(bottom);
        topSum += top;
        bottomSum += bottom;
    }
    mAverageTop = topSum / 256.0;
    mAverageBottom = bottomSum / 256.0;
    setWidths(std::move(lead), std::move(glyph), std::move(trail), glyphs.averageCharWidth * k);
}

void FontMetrics::setWidths(std::vector<double> lead, std::vector<double> glyph, std::vector<double> trail,
                            double averageCharWidth)
{
    mLeadBearing = std::move(lead);
    mGlyphWidth = std::move(glyph);
    mTrailBearing = std::move(trail);
    mAverageCharWidth = averageCharWidth;
}

double FontMetrics::entry(const std::vector<double>& values, unsigned code, bool& present)
{
    present = code < values.size();
    return present ? values[code] : 0.0;
}

double FontMetrics::charWidth(int code) const
{
    const unsigned c = unsigned(code) & 0xFFu;
    bool a = false;
    bool b = false;
    bool cc = false;
    const double sum = entry(mLeadBearing, c, a) + entry(mGlyphWidth, c, b) + entry(mTrailBearing, c, cc);
    return a && b && cc ? sum : mAverageCharWidth;
}

double FontMetrics::leadingBearing(int code) const
{
    bool present = false;
    return entry(mLeadBearing, unsigned(code) & 0xFFu, present);
}

double FontMetrics::trailingBearing(int code) const
{
    bool present = false;
    return entry(mTrailBearing, unsigned(code) & 0xFFu, present);
}

double FontMetrics::textWidth(const std::string& text, double size) const
{
    double width = 0.0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned c = static_cast<unsigned char>(text[i]);
        bool present = false;
        if (i == 0) {
            const double b = entry(mGlyphWidth, c, present);
            width += present ? b : mAverageCharWidth;
            width += entry(mTrailBearing, c, present);
        } else if (i + 1 == n) {
            width += entry(mLeadBearing, c, present);
            const double b = entry(mGlyphWidth, c, present);
            width += present ? b : mAverageCharWidth;
        } else {
            width += charWidth(int(c));
        }
    }
    return width * std::fabs(size);
}

void FontMetrics::labelBoxLines(const std::string& text, const Location2& start, const Location2& direction,
                                double size, int alignment, int anchor, std::vector<Location2>& out) const
{
    const double w = textWidth(text, size);
    const double a = size * mAscent * mHeightScale;
    const double d = size * mCellHeight * mHeightScale - a;
    Location2 dir = direction;
    // The right-hand normal of the direction.
    const Location2 right(dir.y, -dir.x);
    Location2 from = start;
    if (anchor == 1) {
        from = Location2(from.x + right.x * size, from.y + right.y * size);
    } else if (anchor == 3) {
        from = Location2(from.x + right.x * size / 2.0, from.y + right.y * size / 2.0);
    }
    double length = w;
    if (length < 0.0) {
        length = -length;
        dir = Location2(-dir.x, -dir.y);
    }
    if (alignment == 1) {
        from = Location2(from.x - dir.x * length / 2.0, from.y - dir.y * length / 2.0);
    } else if (alignment == 2) {
        from = Location2(from.x - dir.x * length, from.y - dir.y * length);
    }
    const Location2 to(from.x + dir.x * length, from.y + dir.y * length);
    const Location2 left(-dir.y, dir.x);
    const Location2 up(left.x * a, left.y * a);
    const Location2 down(dir.y * d, -dir.x * d);
    out.emplace_back(from.x + up.x, from.y + up.y);
    out.emplace_back(to.x + up.x, to.y + up.y);
    out.emplace_back(from.x + down.x, from.y + down.y);
    out.emplace_back(to.x + down.x, to.y + down.y);
}
