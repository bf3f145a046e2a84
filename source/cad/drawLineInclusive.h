#pragma once
// A device line that also paints its end pixel (swatch borders).
#include <cstdint>

namespace host {
class Device;
}

void drawLineInclusive(host::Device& device, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
