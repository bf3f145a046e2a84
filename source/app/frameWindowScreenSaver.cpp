/*
 * Holds the X screen saver off through a private display connection, which is opened at the first
 * suspension and closed to end it, so a second call with the same value changes nothing for the
 * user.
 */
#include "app/frameWindowScreenSaver.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

Display* gSaverDisplay = nullptr;

} // namespace

bool suspendXScreenSaver(bool suspend)
{
    if (!suspend) {
        if (gSaverDisplay != nullptr) {
            // Closing the connection ends its suspension.
            XCloseDisplay(gSaverDisplay);
            gSaverDisplay = nullptr;
        }
        return true;
    }
    if (gSaverDisplay == nullptr) {
        gSaverDisplay = XOpenDisplay(nullptr);
        if (gSaverDisplay == nullptr) {
            return false;
        }
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(gSaverDisplay, &eventBase, &errorBase)) {
        XCloseDisplay(gSaverDisplay);
        gSaverDisplay = nullptr;
        return false;
    }
    XScreenSaverSuspend(gSaverDisplay, True);
    // Xlib buffers requests, and nothing else is sent on this connection to push this one out.
    XFlush(gSaverDisplay);
    return true;
}
