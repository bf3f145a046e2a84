#pragma once
// The measures of one font per unit of text size, so that a text's width in
// plan units is a sum of table entries times its size, with no device.
#include <string>
#include <vector>

#include "foundation/Location2.h"

class fontObj;

class FontMetrics {
public:
    FontMetrics() = default;

    // Measures the font: the size scale from its face (the capital letters'
    // height, or with the legacy-size flag the cell-to-ascent ratio), then
    // the widths and glyph boxes of the 256 8-bit codes.
    void build(const fontObj& font);
    // The A, B and C widths of each code, and the width that stands for a
    // code without an entry (codes beyond the vectors).
    void setWidths(std::vector<double> lead, std::vector<double> glyph, std::vector<double> trail,
                   double averageCharWidth);

    // A + B + C of an 8-bit code (taken modulo 256), or the average width
    // for a code without all three entries.
    double charWidth(int code) const;
    // A and C of a code; 0 without an entry.
    double leadingBearing(int code) const;
    double trailingBearing(int code) const;
    // The width of a byte string in plan units at a size (its absolute
    // value): the first character's lead bearing and the last one's trail
    // bearing are left out.
    double textWidth(const std::string& text, double size) const;
    // The em height of the device font per unit of text size.
    double heightScale() const { return mHeightScale; }
    // The height of the font's ascent for a text of a size.
    double ascentFor(double size) const { return mAscent * size * mHeightScale; }
    double averageCharWidth() const { return mAverageCharWidth; }
    double getAscent() const { return mAscent; }
    double getCellHeight() const { return mCellHeight; }
    double getAverageTop() const { return mAverageTop; }
    double getAverageBottom() const { return mAverageBottom; }

    // The two long edges of a text's box (top edge, then bottom edge: four
    // points) for a text on a baseline; anchor 1 moves the start a size and
    // anchor 3 half a size to the right of the baseline, alignment 1 centres
    // and 2 right-aligns the text on the start.
    void labelBoxLines(const std::string& text, const Location2& start, const Location2& direction, double size,
                       int alignment, int anchor, std::vector<Location2>& out) const;

private:
    static double entry(const std::vector<double>& values, unsigned code, bool& present);

    std::vector<double> mLeadBearing;
    std::vector<double> mGlyphWidth;
    std::vector<double> mTrailBearing;
    std::vector<double> mGlyphTop;
    double mAverageTop = 0.0;
    std::vector<double> mGlyphBottom;
    double mAverageBottom = 0.0;
    double mHeightScale = 1.0;
    double mAverageCharWidth = 0.0;
    double mAscent = 0.0;
    double mCellHeight = 0.0;
};
