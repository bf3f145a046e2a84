#include "images/ImageOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

void makeColorTransparent(wxImage& image, const rgbColor& colour, int32_t tolerance)
{
    if (!image.IsOk()) {
        return;
    }
    unsigned char* rgb = image.GetData();
    const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
    for (size_t i = 0; i < count; ++i, rgb += 3) {
        const int difference = std::abs(rgb[0] - colour.red) + std::abs(rgb[1] - colour.green) +
                               std::abs(rgb[2] - colour.blue);
        if (difference <= tolerance) {
            rgb[0] = colour.red;
            rgb[1] = colour.green;
            rgb[2] = colour.blue;
        }
    }
    image.SetMaskColour(colour.red, colour.green, colour.blue);
}

void paintMaskPixels(wxImage& image, const rgbColor& colour)
{
    if (!image.IsOk() || !image.HasMask()) {
        return;
    }
    const unsigned char r = image.GetMaskRed();
    const unsigned char g = image.GetMaskGreen();
    const unsigned char b = image.GetMaskBlue();
    image.Replace(r, g, b, colour.red, colour.green, colour.blue);
    image.SetMask(false);
}

wxImage cutImageRect(const wxImage& image, const wxRect& rect)
{
    const wxRect inside = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    if (!image.IsOk() || inside.IsEmpty()) {
        return wxImage();
    }
    return image.GetSubImage(inside);
}

void drawImageScaled(wxDC& dc, const wxImage& image, const wxPoint& at, double scale)
{
    if (!image.IsOk() || scale <= 0.0) {
        return;
    }
    const int width = std::max(1, int(std::lround(image.GetWidth() * scale)));
    const int height = std::max(1, int(std::lround(image.GetHeight() * scale)));
    const wxImage scaled = width == image.GetWidth() && height == image.GetHeight()
                               ? image
                               : image.Scale(width, height, wxIMAGE_QUALITY_NEAREST);
    dc.DrawBitmap(wxBitmap(scaled), at, scaled.HasMask());
}
