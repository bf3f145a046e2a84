#include "dialogs/SampleBitmap.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "host/DrawDevice.h"

void drawSampleBitmap(wxDC& dc, const host::Bitmap& bitmap, const wxPoint& topLeft)
{
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return;
    }
    wxImage image(bitmap.width, bitmap.height);
    unsigned char* rgb = image.GetData();
    for (const uint32_t pixel : bitmap.pixels) {
        *rgb++ = static_cast<unsigned char>(pixel >> 16);
        *rgb++ = static_cast<unsigned char>(pixel >> 8);
        *rgb++ = static_cast<unsigned char>(pixel);
    }
    dc.DrawBitmap(wxBitmap(image), topLeft);
}
