#pragma once
// A grab handle of an edit behaviour: where it sits in the window and on the
// plan, the side or axis it belongs to, its prompt, its cursor and its shape.
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/rgbColor.h"

class drawingContext;

// Shapes with a meaning of their own besides the drawn ones.
constexpr int32_t kHandleShapeRectangle = 1;
// Coincides with an earlier handle: neither drawn nor hit.
constexpr int32_t kHandleShapeCovered = 10;
// Takes the whole window: hit anywhere, never drawn.
constexpr int32_t kHandleShapeWholeWindow = 11;

constexpr int32_t kDefaultHandleCursor = 42;

class editHandle {
public:
    editHandle() = default;
    virtual ~editHandle() = default;
    editHandle(const editHandle&) = default;
    editHandle& operator=(const editHandle&) = default;

    // Whether a press at the device point grabs the handle. A hit shows the
    // handle's cursor and prompt.
    bool hitTest(int x, int y) const;
    // Whether the press point lies on the handle, without showing anything.
    bool covers(int x, int y) const;
    // Whether the two handles lie so close in the window that only the first
    // can be grabbed.
    bool coincidesWith(const editHandle& other) const;
    // Draws the handle's shape with the context's pen and brush, and its
    // centre pixel in black; nothing for a hidden handle or a context
    // without a device.
    void draw(drawingContext& context) const;

    Location2 devicePoint;
    Location2 position;
    Vector2 direction;
    double length = 0.0;
    int16_t promptId = 0;
    int32_t cursorId = kDefaultHandleCursor;
    int32_t shape = kHandleShapeRectangle;
    bool hidden = false;
};

// The handle size in pixels ("Select Handle Size").
int getHandleSize();
// How far from a handle's centre, in pixels on each axis, a press still
// grabs it.
int getHandleTolerance();

// The cursor of a handle that moves along a direction as it looks in the
// window (device units, y down): north-south within 22.5 degrees of the
// vertical, west-east within 22.5 degrees of the horizontal, else a diagonal.
int32_t cursorForDeviceDirection(const Vector2& direction);

// The pen and fill colours of handles: "Moving Color" and "Handle Fill
// Color", both complemented for XOR edit feedback.
rgbColor getHandlePenColor();
rgbColor getHandleFillColor();
// A colour from a colour preference (0x00BBGGRR).
rgbColor getColorPreference(int number);
