/*
 * Carries drawings made in a memory bitmap over to a wxWidgets device context. paintWhiteSample()
 * lets a callback draw on a white bitmap and copies all of it, while drawChangedPixels() leaves
 * out pixels that still have the background colour. Empty sizes draw nothing.
 */
#include "dialogs/SampleBitmap.h"

#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "draw/windContext.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"

void drawSampleBitmap(wxDC& dc, const host::Bitmap& bitmap, const wxPoint& topLeft)
{
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return;
    }
    wxImage image(bitmap.width, bitmap.height);
    unsigned char* rgb = image.GetData();
    // wxImage wants three bytes per pixel, red first: 0x00FF8000 becomes 255, 128, 0. The bitmap
    // must hold exactly width times height pixels, since the loop writes without a check.
    for (const uint32_t pixel : bitmap.pixels) {
        *rgb++ = static_cast<unsigned char>(pixel >> 16);
        *rgb++ = static_cast<unsigned char>(pixel >> 8);
        *rgb++ = static_cast<unsigned char>(pixel);
    }
    dc.DrawBitmap(wxBitmap(image), topLeft);
}

bool drawChangedPixels(wxDC& dc, const host::Bitmap& bitmap, const wxPoint& topLeft, uint32_t background)
{
    // A bitmap with no changed pixel answers false and leaves the target untouched.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        std::all_of(bitmap.pixels.begin(), bitmap.pixels.end(), [&](uint32_t pixel) { return pixel == background; })) {
        return false;
    }
    wxImage image(bitmap.width, bitmap.height);
    // The alpha plane must exist before GetAlpha() can return it.
    image.SetAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (const uint32_t pixel : bitmap.pixels) {
        *rgb++ = static_cast<unsigned char>(pixel >> 16);
        *rgb++ = static_cast<unsigned char>(pixel >> 8);
        *rgb++ = static_cast<unsigned char>(pixel);
        *alpha++ = pixel == background ? 0 : 255;
    }
    dc.DrawBitmap(wxBitmap(image), topLeft, true);
    return true;
}

void paintWhiteSample(wxDC& dc, const wxSize& size, TovelView* view,
                      const std::function<void(drawingContext&, const IntRect&)>& draw)
{
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    constexpr uint32_t kWhite = 0x00FFFFFF;
    auto bitmap = std::make_shared<host::Bitmap>(size.x, size.y);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kWhite);
    {
        // The context and its device end with this block, before the pixels are copied.
        windContext context(view, std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap)));
        context.setTransform(devTrans());
        draw(context, IntRect{0, 0, size.x, size.y});
    }
    drawSampleBitmap(dc, *bitmap, wxPoint(0, 0));
}
