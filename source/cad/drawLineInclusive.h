#pragma once
// Device lines that paint their end pixel (swatch borders), or leave it out
// (lines that meet the next one there).
#include <cstdint>

namespace host {
class Device;
}

void drawLineInclusive(host::Device& device, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The device's own line, which leaves the end pixel out; a line from a point
// to itself paints that pixel, as drawLineInclusive does.
void drawLineExclusive(host::Device& device, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
