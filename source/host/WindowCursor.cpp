#include "host/WindowCursor.h"

namespace host {

namespace {

int gCursor = 0;

} // namespace

void setWindowCursor(int index)
{
    if (index >= 0 && index < kCursorTableSize) {
        gCursor = index;
    }
}

int getWindowCursor()
{
    return gCursor;
}

} // namespace host
