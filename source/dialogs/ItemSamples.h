#pragma once
// Samples that dialog items show: an arrow end of a type, as the arrow lists
// draw their entries, and a fill pattern's swatch, as the fill pages show the
// fill they will give. Each is drawn with the program's drawing code on an
// off-screen bitmap, then copied onto the item.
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

// The swatch of the fill pattern (an index of the fill pages: 0 none, 1
// solid, 2 to 7 the hatches; -1 and 65535 white) on a bitmap of the size, in
// the colour at the pattern size (the spacing in fine units times the fine
// unit, at least 2) turned by the angle in degrees, as the fill pages show
// the fill they will give.
std::shared_ptr<host::Bitmap> renderFillSample(TovelView* view, int32_t pattern, const rgbColor& colour,
                                               double spacing, int16_t angleDegrees, int32_t width, int32_t height);
