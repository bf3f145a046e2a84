#pragma once
// Polygon fills with the pen and brush their patterns use, selected for one
// fill and put back afterwards.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

class drawingContext;
class fillStyle;

// The fill settings passed to fillPolygonWithPattern.
struct FillSettings {
    static constexpr int32_t kKeepPenColour = 0x4; // the pattern's lines in black
    rgbColor colour;
    double scale = 1.0;
    double angle = 0.0;
    int32_t flags = 0;
    int32_t lineFactor = 1;
};

// Selects what one fill draws with: a solid brush of the colour for the solid
// pattern, a pen of the colour for the lines of the other patterns (pattern 0
// selects nothing). On a context without colour the colour is made grey,
// black or white first. The context's pattern-line scale becomes the line
// factor for the fill (1 while the document asks for one-unit pens) and is
// put back afterwards with the previous pen and brush.
class FillSelector {
public:
    FillSelector(drawingContext& context, const rgbColor& colour, int16_t pattern, int16_t factor);
    // The fill style's colour (the background's when it asks for it, the
    // current layer's when it is by layer), pattern and line factor.
    FillSelector(drawingContext& context, const fillStyle& style);
    ~FillSelector();
    FillSelector(const FillSelector&) = delete;
    FillSelector& operator=(const FillSelector&) = delete;

    const rgbColor& getColour() const { return mColour; }

private:
    void select(int16_t pattern, int16_t factor);

    drawingContext& mContext;
    rgbColor mColour;
    double mSavedScale;
    std::unique_ptr<class FillSelectorObjects> mObjects;
};

// Nothing for a style of pattern 0; else the fill with the style's pattern,
// spacing (in fine units), angle and flag bit 0, under a FillSelector.
void fillPolygonWithFillStyle(drawingContext& context, const std::vector<Location2>& points, const fillStyle& style);
void fillPolygonFromArray(drawingContext& context, const Location2* points, int count, const fillStyle& style);
// Nothing for pattern 0; else the fill in the settings' colour, its lines in
// that colour too unless the settings keep the pen's colour (then black).
void fillPolygonWithPattern(drawingContext& context, const Location2* points, int count, int16_t pattern,
                            FillSettings settings);
