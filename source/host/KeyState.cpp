/*
 * Keeps one down flag per Key and updates it from window events. noteKeyEvent() and
 * noteMouseButton() translate the toolkit's codes and pass through setKeyDown(); isKeyDown() only
 * reads the flags. A release that no window reports leaves its flag set until releaseAllKeys()
 * clears them.
 */
#include "host/KeyState.h"

#include <array>
#include <cctype>

#include <wx/defs.h>
#include <wx/mousestate.h>

namespace host {

namespace {

// Indexed by the Key value; Key::Count is the size and therefore no valid index, which isKeyDown()
// and setKeyDown() both check.
std::array<bool, static_cast<size_t>(Key::Count)> gDown{};

bool keyOfCode(int code, Key& key)
{
    switch (code) {
    case WXK_CONTROL:
        key = Key::Control;
        return true;
    case WXK_ALT:
        key = Key::Alt;
        return true;
    case WXK_SHIFT:
        key = Key::Shift;
        return true;
    case '/':
    case WXK_NUMPAD_DIVIDE:
        key = Key::Slash;
        return true;
    case '.':
        key = Key::Period;
        return true;
    case ',':
        key = Key::Comma;
        return true;
    default:
        break;
    }
    // Only ASCII goes on to toupper(), which folds the case, so 'z' and 'Z' are the same key.
    // Other codes would be cut to one byte by the cast and could match a letter by accident.
    if (code < 0 || code > 0x7F) {
        return false;
    }
    switch (std::toupper(static_cast<unsigned char>(code))) {
    case 'Z':
        key = Key::Z;
        return true;
    case 'X':
        key = Key::X;
        return true;
    case 'C':
        key = Key::C;
        return true;
    case 'F':
        key = Key::F;
        return true;
    default:
        return false;
    }
}

} // namespace

bool isKeyDown(Key key)
{
    return key != Key::Count && gDown[static_cast<size_t>(key)];
}

void setKeyDown(Key key, bool down)
{
    if (key != Key::Count) {
        gDown[static_cast<size_t>(key)] = down;
    }
}

void releaseAllKeys()
{
    gDown.fill(false);
}

void noteKeyEvent(int keyCode, bool down)
{
    Key key = Key::Count;
    if (keyOfCode(keyCode, key)) {
        setKeyDown(key, down);
    }
}

void noteMouseButton(int wxButton, bool down)
{
    switch (wxButton) {
    case wxMOUSE_BTN_LEFT:
        setKeyDown(Key::LeftButton, down);
        break;
    case wxMOUSE_BTN_MIDDLE:
        setKeyDown(Key::MiddleButton, down);
        break;
    case wxMOUSE_BTN_RIGHT:
        setKeyDown(Key::RightButton, down);
        break;
    case wxMOUSE_BTN_AUX1:
        setKeyDown(Key::ExtraButton1, down);
        break;
    case wxMOUSE_BTN_AUX2:
        setKeyDown(Key::ExtraButton2, down);
        break;
    default:
        break;
    }
}

} // namespace host
