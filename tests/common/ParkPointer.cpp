#include "common/TestSupport.h"

#include <X11/Xlib.h>

namespace testing_support {

void parkPointer()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    const int screen = DefaultScreen(display);
    XWarpPointer(display, None, RootWindow(display, screen), 0, 0, 0, 0, DisplayWidth(display, screen) - 1,
                 DisplayHeight(display, screen) - 1);
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace testing_support
