#pragma once
// Samples that dialogs draw with the program's own drawing device, shown in
// the toolkit's windows.
#include <cstdint>

class wxDC;
class wxPoint;

namespace host {
class Bitmap;
}

// Paints the device bitmap into the toolkit's context with its top-left
// corner at the point.
void drawSampleBitmap(wxDC& dc, const host::Bitmap& bitmap, const wxPoint& topLeft);

// Paints only the pixels of the bitmap that differ from the background
// pixel (0x00RRGGBB); false, and nothing painted, when none does.
bool drawChangedPixels(wxDC& dc, const host::Bitmap& bitmap, const wxPoint& topLeft, uint32_t background);
