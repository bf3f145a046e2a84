#pragma once
// Samples that dialogs draw with the program's own drawing device, shown in
// the toolkit's windows.
#include <cstdint>
#include <functional>

class TovelView;
class drawingContext;
class wxDC;
class wxPoint;
class wxSize;
struct IntRect;

namespace host {
class Bitmap;
}

// Paints the device bitmap into the toolkit's context with its top-left
// corner at the point.
void drawSampleBitmap(wxDC& dc, const host::Bitmap& bitmap, const wxPoint& topLeft);

// Paints only the pixels of the bitmap that differ from the background
// pixel (0x00RRGGBB); false, and nothing painted, when none does.
bool drawChangedPixels(wxDC& dc, const host::Bitmap& bitmap, const wxPoint& topLeft, uint32_t background);

// Paints a white field of the size: the drawing is made on the program's
// own device in pixels of a context over the view, then shown at the
// context's origin.
void paintWhiteSample(wxDC& dc, const wxSize& size, TovelView* view,
                      const std::function<void(drawingContext&, const IntRect&)>& draw);
