#pragma once
// A grab handle of an edit behaviour: where it sits in the window and on the
// plan, the side or axis it belongs to, its prompt, its cursor and its shape.
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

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
