#include "host/BusyCursor.h"

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace host {

namespace {

Display* gOwnDisplay = nullptr;
XErrorHandler gPreviousHandler = nullptr;

// Windows can vanish between finding them and setting their cursor; errors
// on our own connection are expected and ignored, others go to the handler
// the toolkit installed.
int ignoreOwnErrors(Display* display, XErrorEvent* error)
{
    if (display == gOwnDisplay) {
        return 0;
    }
    return gPreviousHandler != nullptr ? gPreviousHandler(display, error) : 0;
}

constexpr size_t kMaxWindows = 4096;

std::vector<Window> childrenOf(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
        result.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return result;
}

bool belongsToThisProcess(Display* display, Window window, Atom pidAtom)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr && format == 32 && items == 1) {
        ours = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == getpid();
    }
    if (data != nullptr) {
        XFree(data);
    }
    return ours;
}

// The mapped top-level windows of this process: children of the root, or
// of a window manager's frames one level below.
std::vector<Window> programWindows(Display* display)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    std::vector<Window> found;
    if (pidAtom == None) {
        return found;
    }
    const auto consider = [&](Window window) {
        XWindowAttributes attributes{};
        if (belongsToThisProcess(display, window, pidAtom) && XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found.push_back(window);
            return true;
        }
        return false;
    };
    for (const Window top : childrenOf(display, DefaultRootWindow(display))) {
        if (!consider(top)) {
            for (const Window inner : childrenOf(display, top)) {
                consider(inner);
            }
        }
    }
    return found;
}

void reapplyCursors(wxWindow& window)
{
    const wxCursor cursor = window.GetCursor();
    if (cursor.IsOk()) {
        window.SetCursor(wxNullCursor);
        window.SetCursor(cursor);
    }
    for (wxWindow* child : window.GetChildren()) {
        reapplyCursors(*child);
    }
}

} // namespace

BusyCursor::~BusyCursor()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mDisplay != nullptr) {
        auto* display = static_cast<Display*>(mDisplay);
        XFreeCursor(display, mWatch);
        XCloseDisplay(display);
        gOwnDisplay = nullptr;
    }
}

bool BusyCursor::open()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mTried) {
        mTried = true;
        if (Display* display = XOpenDisplay(nullptr)) {
            mDisplay = display;
            gOwnDisplay = display;
            gPreviousHandler = XSetErrorHandler(ignoreOwnErrors);
            mWatch = XCreateFontCursor(display, XC_watch);
        }
    }
    return mDisplay != nullptr;
}

bool BusyCursor::hasProgramWindow()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mDisplay != nullptr && !programWindows(static_cast<Display*>(mDisplay)).empty();
}

void BusyCursor::show()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mDisplay == nullptr) {
        return;
    }
    auto* display = static_cast<Display*>(mDisplay);
    std::vector<Window> pending = programWindows(display);
    while (!pending.empty() && mChanged.size() < kMaxWindows) {
        const Window window = pending.back();
        pending.pop_back();
        XDefineCursor(display, window, mWatch);
        mChanged.push_back(window);
        for (const Window child : childrenOf(display, window)) {
            pending.push_back(child);
        }
    }
    XFlush(display);
}

void BusyCursor::restore()
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mDisplay != nullptr && !mChanged.empty()) {
            auto* display = static_cast<Display*>(mDisplay);
            for (const Window window : mChanged) {
                XUndefineCursor(display, window);
            }
            mChanged.clear();
            XSync(display, False);
        }
    }
    for (wxWindow* window : wxTopLevelWindows) {
        reapplyCursors(*window);
    }
}

void postToGuiThread(std::function<void()> function)
{
    if (wxTheApp != nullptr) {
        wxTheApp->CallAfter(std::move(function));
    }
}

} // namespace host
