/*
 * Tests presses against edit handles, draws the handles and chooses their cursors and colours.
 * Sizes and tolerances are in pixels and are read from the preferences on each call, so drawing
 * and hit testing follow the same handle size. A press goes through covers, which only compares
 * positions, and a hit then sets the cursor and the status text. Drawing works from the same
 * device point, with the plan position used only for the shape that turns with its ray.
 */
#include "edit/editHandle.h"

#include <cmath>
#include <cstdlib>

#include "shell/PrefMgr.h"
#include "draw/drawingContext.h"
#include "host/DrawDevice.h"
#include "shell/StatusText.h"
#include "shell/StringTable.h"
#include "host/WindowCursor.h"

namespace {


constexpr int32_t kCursorSizeNorthSouth = 3;
constexpr int32_t kCursorSizeWestEast = 4;
// In the window, with y down, falling runs from upper left to lower right and rising from lower
// left to upper right.
constexpr int32_t kCursorSizeFalling = 5;
constexpr int32_t kCursorSizeRising = 6;

// Here f is half the base and also the height: f = 8 puts the tip 4 above the centre and the base
// 4 below it, from x - 8 to x + 8. The extra line strokes the left side a second time.
void triangle(host::Device& device, int x, int y, int f)
{
    const host::DevPoint corners[] = {{x, y - f / 2}, {x - f, y + f / 2}, {x + f, y + f / 2}};
    device.polygon(corners, 3);
    device.moveTo(x - 1, y - f / 2 + 1);
    device.lineTo(x - f, y + f / 2);
}

// Here f is the distance from the centre to each corner. Both left sides get a second stroke.
void diamond(host::Device& device, int x, int y, int f)
{
    const host::DevPoint corners[] = {{x, y - f}, {x + f, y}, {x, y + f}, {x - f, y}};
    device.polygon(corners, 4);
    device.moveTo(x - 1, y - f + 1);
    device.lineTo(x - f, y);
    device.lineTo(x, y + f);
}

} // namespace

int getHandleSize()
{
    return getPrefMgr().values().getInt(kPrefSelectHandleSize);
}

// The handle's size is added to the clickable margin: size 4 and margin 3 accept presses up to 7
// pixels away.
int getHandleTolerance()
{
    return getPrefMgr().values().getInt(kPrefEditHandleClickableTolerance) + getHandleSize();
}

bool editHandle::covers(int x, int y) const
{
    if (shape == kHandleShapeCovered) {
        return false;
    }
    if (shape == kHandleShapeWholeWindow) {
        return true;
    }
    // Each axis is compared by itself, so the area is a square and its border counts as inside.
    const double t = getHandleTolerance();
    return std::fabs(devicePoint.x - x) <= t && std::fabs(devicePoint.y - y) <= t;
}

bool editHandle::hitTest(int x, int y) const
{
    if (!covers(x, y)) {
        return false;
    }
    host::setWindowCursor(cursorId);
    // A handle without a prompt (such as the one that takes the whole
    // window) leaves the status bar as it is: the name of a selected object
    // shown there by the same press stays.
    if (promptId > 0) {
        // A prompt number without a string clears the status text, so no older prompt stays there.
        setMainStatusText(hasResourceString(promptId) ? loadResourceString(promptId) : std::string());
    }
    return true;
}

bool editHandle::coincidesWith(const editHandle& other) const
{
    // This is a straight distance, not one per axis: with size 4, handles less than 6 pixels apart
    // coincide.
    return devicePoint.distanceTo(other.devicePoint) < 1.5 * getHandleSize();
}

void editHandle::draw(drawingContext& context) const
{
    host::Device* device = context.getHDC();
    if (hidden || device == nullptr || !context.hasDevice()) {
        return;
    }
    const int x = static_cast<int>(std::lround(devicePoint.x));
    const int y = static_cast<int>(std::lround(devicePoint.y));
    const int s = getHandleSize();
    // Whole-number half: size 5 gives 2.
    const int e = s / 2;
    switch (shape) {
    case 1:
        device->rectangle(x - s, y - s, x + s + 2, y + s + 2);
        break;
    case 2:
        triangle(*device, x, y, 2 * s);
        break;
    case 3:
        diamond(*device, x, y, s + e);
        break;
    case 4:
        device->ellipse(x - e - s + 1, y - e - s + 1, x + s + e, y + s + e);
        break;
    case 5: {
        // Long along the handle's ray as it shows in the window.
        const Location2 start = context.planToDevice(position);
        const Location2 end = context.planToDevice(position + direction * length);
        const double dx = end.x - start.x;
        const double dy = end.y - start.y;
        const double span = std::hypot(dx, dy);
        const double sine = span > 0.0 ? dy / span : 0.0;
        // Below 0.707 the ray lies within about 45 degrees of the horizontal and the bar is wide,
        // otherwise upright: dx 30 and dy 40 give 0.8, so upright. A ray without length in the
        // window counts as horizontal.
        if (std::fabs(sine) < 0.707) {
            device->rectangle(x - s, y - e, x + s + 2, y + e + 2);
        } else {
            device->rectangle(x - e, y - s, x + e + 2, y + s + 2);
        }
        break;
    }
    case 6:
        device->rectangle(x - e, y - e, x + e + 2, y + e + 2);
        break;
    case 7:
        triangle(*device, x, y, s + e);
        break;
    case 8:
        diamond(*device, x, y, s);
        break;
    case 9: {
        const int r = s - e + 1;
        device->ellipse(x - r, y - r, x + r + 1, y + r + 1);
        break;
    }
    // The covered and whole-window shapes end here, before the centre pixel is set.
    default:
        return;
    }
    // Set after the shape, which would otherwise paint over it.
    device->setPixel(x, y, host::makeDeviceColor(0, 0, 0));
}

int32_t cursorForDeviceDirection(const Vector2& direction)
{
    const double length = std::hypot(direction.dx, direction.dy);
    if (length == 0.0) {
        return kCursorSizeNorthSouth;
    }
    const double ux = direction.dx / length;
    const double uy = direction.dy / length;
    // The cosine of 22.5 degrees, about 0.924: a unit component at least this large lies that
    // close to its axis.
    const double limit = std::cos(M_PI / 8.0);
    if (std::fabs(uy) >= limit) {
        return kCursorSizeNorthSouth;
    }
    if (std::fabs(ux) >= limit) {
        return kCursorSizeWestEast;
    }
    // With y down, opposite signs mean up to the right or down to the left: direction (1, -1)
    // gives a product of -0.5 and the rising cursor.
    return ux * uy < 0.0 ? kCursorSizeRising : kCursorSizeFalling;
}

rgbColor getColorPreference(int number)
{
    return getPrefMgr().getColor(number);
}

rgbColor getHandlePenColor()
{
    const rgbColor colour = getColorPreference(kPrefMovingColor);
    return getPrefMgr().getFlag(kPrefUseXorEditFeedback) ? drawingContext::xorFeedbackColor(colour) : colour;
}

rgbColor getHandleFillColor()
{
    const rgbColor colour = getColorPreference(kPrefHandleFillColor);
    return getPrefMgr().getFlag(kPrefUseXorEditFeedback) ? drawingContext::xorFeedbackColor(colour) : colour;
}
