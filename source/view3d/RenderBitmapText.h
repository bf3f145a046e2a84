#pragma once
// Text over an OpenGL frame in window pixels: laid out with the device's
// font and drawn as one image at each place (the render window's messages).
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host {
class Device;
}

// Left, top, right, bottom in window pixels, the origin at the lower left
// (top above bottom).
struct BitmapTextRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const BitmapTextRect&) const = default;
};

// Where a text of cx x cy pixels is drawn in a viewport of W x H: once,
// centred, or tiled over it in rows; the rectangle it covers goes to rect.
std::vector<std::pair<int32_t, int32_t>> bitmapTextPlaces(int32_t cx, int32_t cy, int32_t width, int32_t height,
                                                          bool tiled, BitmapTextRect& rect);

// Draws the text with the device's font in the colour and opacity, with the
// current context; leaves OpenGL's state as it found it. The empty
// rectangle when the text cannot be measured.
BitmapTextRect drawBitmapText(host::Device& device, const std::string& text, int32_t width, int32_t height,
                              const std::array<float, 3>& colour, float alpha, bool tiled);
