/*
 * Prepares a drawing context for one polygon fill and undoes the preparation afterwards. The fill
 * functions leave early for pattern 0; otherwise they build a FillSelector on the stack and call
 * the context's fillPolygon while it lives. The selector settles the colour first, then selects a
 * brush or a pen and, for line patterns, changes the line scale, which its destructor puts back
 * with them.
 */
#include "foundation/Filling.h"

#include <cmath>

#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/fillStyle.h"
#include "model/layerSpec.h"

// At most one of the two is set during a fill. The header just declares this type, so
// FillSelector's destructor has to be defined in this file, where the type is complete.
class FillSelectorObjects {
public:
    std::unique_ptr<drawingContext::brushSelector> brush;
    std::unique_ptr<drawingContext::penSelector> pen;
};

namespace {

constexpr int16_t kFillingSolidPattern = 1;

// The colour a context without colour output shows.
rgbColor colourForOutput(const drawingContext& context, rgbColor colour, int16_t pattern)
{
    if (context.isPrintInColor()) {
        return colour;
    }
    // Tested before the pattern, so solid and line fills alike become grey here; the pattern
    // matters just for black and white output.
    if (context.isColorOffGrayscale()) {
        colour.toGrey();
    } else if (pattern == kFillingSolidPattern) {
        colour.toBlackOrWhite();
    } else {
        colour.toBlackUnlessWhite();
    }
    return colour;
}

// The background flag wins over a by-layer colour, and that over the stored one. Without a current
// layer the context's own colour is taken.
rgbColor styleColour(const drawingContext& context, const fillStyle& style)
{
    const bool background = (style.getFlags() & fillStyle::kBackgroundColor) != 0;
    if (background) {
        // Output without colour fills with white where the screen shows the
        // plan's background.
        return context.isPrintInColor() ? context.getBackgroundColor() : rgbColor(255, 255, 255);
    }
    if (style.getStoredColor().isByLayer()) {
        const auto layer = context.getCurrentLayerSpec();
        return layer != nullptr ? layer->getColor() : context.getColor();
    }
    return style.getStoredColor().colour;
}

} // namespace

FillSelector::FillSelector(drawingContext& context, const rgbColor& colour, int16_t pattern, int16_t factor)
    : mContext(context), mColour(colour), mSavedScale(context.getLineScale()),
      mObjects(std::make_unique<FillSelectorObjects>())
{
    select(pattern, factor);
}

FillSelector::FillSelector(drawingContext& context, const fillStyle& style)
    : mContext(context), mColour(styleColour(context, style)), mSavedScale(context.getLineScale()),
      mObjects(std::make_unique<FillSelectorObjects>())
{
    select(style.getPattern(), style.getFourth());
}

void FillSelector::select(int16_t pattern, int16_t factor)
{
    // Comes before the test for pattern 0, so getColour answers the output colour even when
    // nothing is selected.
    mColour = colourForOutput(mContext, mColour, pattern);
    if (pattern == 0) {
        return;
    }
    if (pattern == kFillingSolidPattern) {
        mObjects->brush = std::make_unique<drawingContext::brushSelector>(mContext, mColour);
        return;
    }
    const genPlanInfo* defaults = mContext.getGenInfo();
    const bool unitPens = defaults != nullptr && defaults->hasDisplayOption(genPlanInfo::kOptionUnitPens);
    const int16_t lineFactor = unitPens ? int16_t(1) : factor;
    mContext.setLineScale(lineFactor);
    int32_t width = 1;
    if (mContext.isPrinting()) {
        // The device width of a unit pen times the factor, rounded: 2.4 with factor 3 gives 7.2,
        // so 7. When not printing, the width stays 1 whatever the factor.
        width = static_cast<int32_t>(std::lround(mContext.getDevicePenWidth(1) * double(lineFactor)));
    }
    mObjects->pen = std::make_unique<drawingContext::penSelector>(mContext, host::PenStyle::Solid, width, mColour);
}

FillSelector::~FillSelector()
{
    mContext.setLineScale(mSavedScale);
    // Pen and brush go back in the reverse order of their selection.
    mObjects->pen.reset();
    mObjects->brush.reset();
}

void fillPolygonWithFillStyle(drawingContext& context, const std::vector<Location2>& points, const fillStyle& style)
{
    if (style.getPattern() == 0) {
        return;
    }
    // Has to be a named object: an unnamed temporary would put pen and brush back before
    // fillPolygon runs.
    const FillSelector selector(context, style);
    context.fillPolygon(points, style.getPattern(), double(style.getSpacing()) * gFineIncrement,
                        double(style.getAngle()), selector.getColour(), 0.0, 0.0,
                        uint32_t(style.getFlags() & fillStyle::kFlag0));
}

void fillPolygonFromArray(drawingContext& context, const Location2* points, int count, const fillStyle& style)
{
    const std::vector<Location2> copy(points, points + (count > 0 ? count : 0));
    fillPolygonWithFillStyle(context, copy, style);
}

void fillPolygonWithPattern(drawingContext& context, const Location2* points, int count, int16_t pattern,
                            FillSettings settings)
{
    if (pattern == 0) {
        return;
    }
    // A count of zero or less gives an empty vector instead of a range that ends before it starts.
    const std::vector<Location2> copy(points, points + (count > 0 ? count : 0));
    const rgbColor fill = settings.colour;
    const rgbColor pen = (settings.flags & FillSettings::kKeepPenColour) != 0 ? rgbColor(0, 0, 0) : fill;
    const FillSelector selector(context, pen, pattern, int16_t(settings.lineFactor));
    context.fillPolygon(copy, pattern, settings.scale, settings.angle, fill, 0.0, 0.0, uint32_t(settings.flags));
}
