#include "cad/drawLineInclusive.h"

#include "host/DrawDevice.h"

void drawLineInclusive(host::Device& device, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const host::DevPoint saved = device.moveTo(x1, y1);
    device.lineTo(x2, y2);
    device.moveTo(saved.x, saved.y);
    // The line leaves its end pixel out; it gets the pen's colour.
    const auto* pen = static_cast<const host::Pen*>(device.current(host::ObjectKind::Pen));
    if (pen != nullptr && pen->style != host::PenStyle::Null) {
        device.setPixel(x2, y2, pen->colour);
    }
}

void drawLineExclusive(host::Device& device, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // A line of no length would paint nothing: it still shows as its pixel.
    if (x1 == x2 && y1 == y2) {
        drawLineInclusive(device, x1, y1, x2, y2);
        return;
    }
    const host::DevPoint saved = device.moveTo(x1, y1);
    device.lineTo(x2, y2);
    device.moveTo(saved.x, saved.y);
}
