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

// Key-state bits of a record's wParam.
constexpr uint32_t kMouseKeyLeft = 0x01;
constexpr uint32_t kMouseKeyRight = 0x02;
constexpr uint32_t kMouseKeyShift = 0x04;
constexpr uint32_t kMouseKeyControl = 0x08;
constexpr uint32_t kMouseKeyMiddle = 0x10;
constexpr uint32_t kMouseKeyExtra1 = 0x20;
constexpr uint32_t kMouseKeyExtra2 = 0x40;

struct mouseEvent {
    // Client coordinates of the window, in pixels.
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = kMouseNoButton;

    // The key-state bits and the packed client point the record was made of.
    uint32_t wParam = 0;
    int32_t lParam = 0;
    // The pointer in screen coordinates when the record was made.
    int32_t screenX = 0;
    int32_t screenY = 0;
    bool control = false;
    bool leftButton = false;
    bool middleButton = false;
    bool rightButton = false;
    bool shift = false;
    bool xButton1 = false;
    bool xButton2 = false;

    // A record of key-state bits and a point packed as two signed 16-bit
    // words (x low, y high), for the button number.
    static mouseEvent fromMessage(uint32_t keyState, int32_t packedPoint, int32_t buttonNumber)
    {
        mouseEvent event;
        event.wParam = keyState;
        event.lParam = packedPoint;
        event.x = static_cast<int16_t>(static_cast<uint32_t>(packedPoint) & 0xFFFFu);
        event.y = static_cast<int16_t>((static_cast<uint32_t>(packedPoint) >> 16) & 0xFFFFu);
        event.control = (keyState & kMouseKeyControl) != 0;
        event.leftButton = (keyState & kMouseKeyLeft) != 0;
        event.middleButton = (keyState & kMouseKeyMiddle) != 0;
        event.rightButton = (keyState & kMouseKeyRight) != 0;
        event.shift = (keyState & kMouseKeyShift) != 0;
        event.xButton1 = (keyState & kMouseKeyExtra1) != 0;
        event.xButton2 = (keyState & kMouseKeyExtra2) != 0;
        event.button = buttonNumber;
        return event;
    }
    void clear() { *this = mouseEvent{}; }
    int32_t getButton() const { return button; }
};

// Two client coordinates packed as a record's lParam.
constexpr int32_t packMousePoint(int32_t x, int32_t y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
