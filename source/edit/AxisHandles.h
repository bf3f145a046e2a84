#pragma once
// The handle kinds of an object's axes: one for each direction of the x, y
// and z axes, and none. drawSelected highlights the axis of one of them.
#include <cstdint>

constexpr int16_t kNoAxisHandle = -1;
constexpr int16_t kAxisHandlePlusX = 0;
constexpr int16_t kAxisHandleMinusX = 1;
constexpr int16_t kAxisHandlePlusY = 2;
constexpr int16_t kAxisHandleMinusY = 3;
constexpr int16_t kAxisHandlePlusZ = 4;
constexpr int16_t kAxisHandleMinusZ = 5;

inline bool isAxisHandle(int16_t handle)
{
    return handle >= kAxisHandlePlusX && handle <= kAxisHandleMinusZ;
}

// The axis (0 x, 1 y, 2 z) of an axis handle.
inline int axisOfHandle(int16_t handle)
{
    return handle / 2;
}
