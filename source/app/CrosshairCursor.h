#pragma once
// The cross-hair a plan window shows at the pointer: four thin arms around
// the point with a small gap at the centre, drawn by the window's edit
// overlay while the pointer is over the window.
#include <cstdint>

namespace host {
class Device;
}

struct CrosshairCursor {
    // Half the empty space at the centre, in pixels.
    int32_t gap = 1;
    // The arm length: 100 reaches across the whole window, other values are
    // a percentage of half the window's width.
    int32_t sizePercent = 100;
    bool enabled = false;

    // Switching it off lets the window utilities show their cursor again.
    void setEnabled(bool on);
    // The arms at the client point of a window of the client size, with a
    // one-pixel pen in the colour of "Cross Hair Color" (white draws black);
    // nothing while it is off, its size is not positive or there is no
    // device.
    void draw(host::Device* device, int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight) const;
    // The arm length in a window of the client size.
    int32_t armLength(int32_t clientWidth, int32_t clientHeight) const;
};
