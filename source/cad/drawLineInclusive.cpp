#include "cad/drawLineInclusive.h"

#include <cstdlib>

#include "host/DrawDevice.h"

void drawLineInclusive(host::Device& device, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // One step further along the major axis, so that the end pixel is the
    // last one painted.
    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    int32_t ex = x2;
    int32_t ey = y2;
    if (std::abs(dx) >= std::abs(dy)) {
        ex += dx >= 0 ? 1 : -1;
        if (dx != 0) {
            ey = y1 + int32_t((int64_t(dy) * (ex - x1) + (dx > 0 ? dx / 2 : -(-dx / 2))) / dx);
        }
    } else {
        ey += dy >= 0 ? 1 : -1;
        ex = x1 + int32_t((int64_t(dx) * (ey - y1) + (dy > 0 ? dy / 2 : -(-dy / 2))) / dy);
    }
    const host::DevPoint saved = device.moveTo(x1, y1);
    device.lineTo(ex, ey);
    device.moveTo(saved.x, saved.y);
}
