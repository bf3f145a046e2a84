#pragma once
// The record of one mouse event of a plan window, as the edit framework
// keeps it: where the pointer was in the window and which button changed.
#include <cstdint>

// Button kinds of a record.
constexpr int32_t kMouseNoButton = 0;
constexpr int32_t kMouseLeft = 1;
constexpr int32_t kMouseRight = 2;
constexpr int32_t kMouseMiddle = 3;
constexpr int32_t kMouseExtra1 = 4;
constexpr int32_t kMouseExtra2 = 5;

struct mouseEvent {
    // Client coordinates of the window, in pixels.
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = kMouseNoButton;
};
