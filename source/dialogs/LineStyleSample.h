#pragma once
// Samples of a plan's line styles, as the line style lists of dialogs show
// their entries.
#include <cstdint>
#include <memory>

class TovelView;
class wxDC;
class wxRect;

namespace host {
class Bitmap;
}

// A white bitmap of the size with the line style of the index (in the
// view's plan's table) drawn across its middle in black; white alone when
// the view has no plan defaults or no styles.
std::shared_ptr<host::Bitmap> renderLineStyleSample(TovelView* view, int32_t index, int32_t width, int32_t height);

// Paints the sample of the style of the list entry (entry number = line
// style index) into the entry's rectangle, inset so that a selected entry's
// highlight stays visible around it.
void drawLineStyleItem(TovelView* view, int32_t index, wxDC& dc, const wxRect& rect);
