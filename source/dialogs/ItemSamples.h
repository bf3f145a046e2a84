#pragma once
// Samples that dialog items show: an arrow end of a type, as the arrow lists
// draw their entries, and a fill pattern, as the fill pages show the fill
// they will give. Each is drawn with the plan drawing code on an off-screen
// bitmap, then copied onto the item.
#include <cstdint>
#include <memory>

#include "foundation/rgbColor.h"

class TovelView;
class wxDC;
class wxPoint;
class wxRect;

namespace host {
class Bitmap;
}

// A white bitmap of the size with a horizontal arrow across its middle, the
// head of the type at the right end, size pixels long, in the colour.
std::shared_ptr<host::Bitmap> renderArrowSample(int16_t type, int32_t size, const rgbColor& colour, int32_t width,
                                                int32_t height);

// Paints the arrow sample of the type into a list entry's rectangle, inset so
// that a selected entry's highlight stays visible around it. Without a view
// the check "view != NULL" fails and nothing is drawn.
void drawArrowSampleItem(TovelView* view, int16_t type, int32_t size, const rgbColor& colour, wxDC& dc,
                         const wxRect& rect);

// A white bitmap of the size filled with the pattern (an index of the fill
// pages: 0 none, 1 solid, 2 to 7 the hatches) in the colour. One inch of the spacing is one pixel, so that a sample shows the
// pattern's lines apart; the angle is in whole degrees. Hatches need the
// view's document (its patterns); without one the sample stays white.
std::shared_ptr<host::Bitmap> renderFillSample(TovelView* view, int16_t pattern, const rgbColor& colour,
                                               double spacingInches, int16_t angleDegrees, int32_t width,
                                               int32_t height);

