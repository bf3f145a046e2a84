#pragma once
// A plan window's picture as pixels: its own buffer (what its last paint
// left) and what its canvas shows on the screen.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

#include "app/mdiWindow.h"
#include "host/DrawDevice.h"

namespace testing_support {

// Pixels as 0x00RRGGBB, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Of the points at tenths along a segment (ends left out), how many have a
// pixel other than the background within two pixels.
inline int markedAlong(const Picture& picture, double ax, double ay, double bx, double by, uint32_t background)
{
    int count = 0;
    for (int i = 1; i <= 9; ++i) {
        const int cx = static_cast<int>(std::lround(ax + (bx - ax) * i / 10.0));
        const int cy = static_cast<int>(std::lround(ay + (by - ay) * i / 10.0));
        bool marked = false;
        for (int dy = -2; dy <= 2 && !marked; ++dy) {
            for (int dx = -2; dx <= 2 && !marked; ++dx) {
                const int x = cx + dx;
                const int y = cy + dy;
                marked = x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
                         picture.at(x, y) != background;
            }
        }
        count += marked ? 1 : 0;
    }
    return count;
}

// What the canvas shows on the screen.
inline Picture screenOf(wxWindow& canvas)
{
    Picture picture;
    const wxSize size = canvas.GetClientSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC memory(bitmap);
        wxClientDC screen(&canvas);
        memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (uint32_t& pixel : picture.pixels) {
        pixel = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
        rgb += 3;
    }
    return picture;
}

// The window's own full picture (its pixel buffer).
inline Picture bufferOf(const mdiWindow& window)
{
    Picture picture;
    std::unique_ptr<host::Device> device = host::getWindowDevice(window.getBufferKey());
    if (device != nullptr) {
        picture.width = device->target().width;
        picture.height = device->target().height;
        for (const uint32_t pixel : device->target().pixels) {
            picture.pixels.push_back(pixel & 0xFFFFFFu);
        }
    }
    return picture;
}

} // namespace testing_support
