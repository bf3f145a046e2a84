#include "common/TestSupport.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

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

bool holdDisplay()
{
    static Display* held = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (held == nullptr) {
        held = XOpenDisplay(nullptr);
        if (held == nullptr) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return true;
}

} // namespace testing_support
