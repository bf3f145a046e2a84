#pragma once
// Which keys and mouse buttons are down, as the program's windows saw them in
// their key and mouse events. Behaviours ask it for the live state of the
// modifier and tool keys.
namespace host {

enum class Key {
    Control,
    Alt,
    Shift,
    Z,
    X,
    C,
    F,
    Slash,
    Period,
    Comma,
    LeftButton,
    RightButton,
    MiddleButton,
    ExtraButton1,
    ExtraButton2,
    Count
};

bool isKeyDown(Key key);
void setKeyDown(Key key, bool down);
// All keys up.
void releaseAllKeys();

// A key event of a window: the key code (a WXK_ code or a character) pressed
// or released. Codes of keys that are not tracked are ignored.
void noteKeyEvent(int keyCode, bool down);
// A mouse button event of a window: button 1..5 (left, middle, right, first
// and second extra button, as wx numbers them) pressed or released.
void noteMouseButton(int wxButton, bool down);

} // namespace host
