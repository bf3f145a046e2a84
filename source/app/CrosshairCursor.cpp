#include "app/CrosshairCursor.h"

#include <algorithm>

#include "host/DrawDevice.h"
#include "host/WindowCursor.h"
#include "shell/PrefMgr.h"

namespace {

// "Cross Hair Color".
constexpr int kCrossHairColourPref = 95;
constexpr host::DeviceColor kWhite = 0xFFFFFF;

} // namespace

void CrosshairCursor::setEnabled(bool on)
{
    enabled = on;
    if (!on) {
        host::setWindowCursor(host::getWindowCursor());
    }
}

int32_t CrosshairCursor::armLength(int32_t clientWidth, int32_t clientHeight) const
{
    int32_t length = sizePercent == 100 ? std::max(clientWidth, clientHeight) : sizePercent * clientWidth / 200;
    if (length <= gap) {
        length = gap + 1;
    }
    return length;
}

void CrosshairCursor::draw(host::Device* device, int32_t x, int32_t y, int32_t clientWidth,
                           int32_t clientHeight) const
{
    if (device == nullptr || !enabled || sizePercent <= 0) {
        return;
    }
    const int32_t d = armLength(clientWidth, clientHeight);
    host::DeviceColor colour = static_cast<host::DeviceColor>(getPrefMgr().getInt(kCrossHairColourPref)) & 0xFFFFFFu;
    // A white cross-hair would vanish on the white plan.
    if (colour == kWhite) {
        colour = 0;
    }
    host::Pen* pen = host::createPen(host::PenStyle::Solid, 1, colour);
    host::DeviceObject* previous = device->select(pen);
    device->moveTo(x - gap, y);
    device->lineTo(x - d, y);
    device->moveTo(x + gap, y);
    device->lineTo(x + d, y);
    device->moveTo(x, y + gap);
    device->lineTo(x, y + d);
    device->moveTo(x, y - gap);
    device->lineTo(x, y - d);
    device->select(previous);
    host::deleteObject(pen);
}
