#pragma once
// Samples that dialogs draw with the program's own drawing device, shown in
// the toolkit's windows.
class wxDC;
class wxPoint;

namespace host {
class Bitmap;
}

// Paints the device bitmap into the toolkit's context with its top-left
// corner at the point.
void drawSampleBitmap(wxDC& dc, const host::Bitmap& bitmap, const wxPoint& topLeft);
