// The keys a road session sends reach the window with the focus as the
// combination names them, modifiers held while its key goes down, and leave
// no key held behind them.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "road/RoadSession.h"

// Last: its macros (None, Status, Bool) would upset the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;

// A key that went down: what it types with the modifiers then held.
struct Pressed {
    KeySym symbol = NoSymbol;
    // Holds just the Shift, Control and Mod1 bits of the event's state, so a lock key that happens
    // to be on cannot make two presses unequal.
    unsigned modifiers = 0;
    bool operator==(const Pressed&) const = default;
};

// Gives each press as symbol/modifier bits for the failure message: alt+f reads "f/8" and
// ctrl+shift+z reads "Z/5". XKeysymToString returns null for a symbol without a name, hence the
// "?".
std::string describePressed(const std::vector<Pressed>& keys)
{
    std::string text;
    for (const Pressed& key : keys) {
        const char* name = XKeysymToString(key.symbol);
        text += std::string(name != nullptr ? name : "?") + "/" + std::to_string(key.modifiers) + " ";
    }
    return text;
}

// Tells the presses of the modifiers themselves from the key they belong to: ctrl+shift+z sends
// three presses, of which the test compares just the Z.
bool isModifierKey(KeySym symbol)
{
    return symbol == XK_Shift_L || symbol == XK_Shift_R || symbol == XK_Control_L || symbol == XK_Control_R ||
           symbol == XK_Alt_L || symbol == XK_Alt_R || symbol == XK_Meta_L || symbol == XK_Super_L;
}

} // namespace

TEST(RoadSessionInput, KeyCombinationsReachTheFocusedWindowWithTheirModifiersAndLeaveNoKeyHeld)
{
    road::RoadSession session("road-keys");
    ASSERT_TRUE(session.ready()) << session.failure();
    Display* x = XOpenDisplay(session.display().c_str());
    ASSERT_NE(x, nullptr);
    const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 100, 100, 300, 200, 0, 0, 0xFFFFFF);
    // Selected before the window is mapped, so that no focus or key event can come before the test
    // listens for it.
    XSelectInput(x, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask);
    XStoreName(x, window, "Keys");
    XMapWindow(x, window);
    // Xlib buffers requests; without this the window might not exist on the server yet when the
    // session searches for it by name.
    XSync(x, False);
    ASSERT_TRUE(session.waitForWindow("^Keys$", 10s).has_value());
    // The window manager maps it; then the focus goes to it.
    bool focused = false;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!focused && std::chrono::steady_clock::now() < until) {
        // Asked again about every 50 ms until a FocusIn event arrives, since the request alone
        // does not prove that keys will reach this window.
        XSetInputFocus(x, window, RevertToParent, CurrentTime);
        XSync(x, False);
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            focused = focused || event.type == FocusIn;
        }
        if (!focused) {
            std::this_thread::sleep_for(50ms);
        }
    }
    ASSERT_TRUE(focused) << "the test's window never had the focus";

    struct Case {
        std::string combination;
        Pressed expected;
    };
    // The symbols are those after Shift is applied: z with Shift is expected as XK_Z, and Tab with
    // Shift as XK_ISO_Left_Tab.
    const std::vector<Case> cases = {
        {"Return", {XK_Return, 0}},
        {"alt+f", {XK_f, Mod1Mask}},
        {"ctrl+a", {XK_a, ControlMask}},
        {"ctrl+shift+z", {XK_Z, ControlMask | ShiftMask}},
        // A capital letter is typed with Shift.
        {"A", {XK_A, ShiftMask}},
        {"shift+Tab", {XK_ISO_Left_Tab, ShiftMask}},
        {"End", {XK_End, 0}},
        {"F4", {XK_F4, 0}},
        {"space", {XK_space, 0}},
        {"3", {XK_3, 0}},
    };
    std::vector<std::string> sent;
    std::vector<Pressed> expected;
    for (const Case& one : cases) {
        sent.push_back(one.combination);
        expected.push_back(one.expected);
    }
    session.keys(sent);

    std::vector<Pressed> pressed;
    int releases = 0;
    int presses = 0;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (pressed.size() < expected.size() && std::chrono::steady_clock::now() < end) {
        // XNextEvent blocks on an empty queue, which would defeat the deadline, so the queue is
        // checked first.
        if (XPending(x) == 0) {
            std::this_thread::sleep_for(10ms);
            continue;
        }
        XEvent event;
        XNextEvent(x, &event);
        if (event.type != KeyPress && event.type != KeyRelease) {
            continue;
        }
        (event.type == KeyPress ? presses : releases) += 1;
        KeySym symbol = NoSymbol;
        char typed[8];
        // Only the symbol is used; the lookup applies the event's modifiers to the key code, and
        // the typed text is dropped.
        XLookupString(&event.xkey, typed, sizeof typed, &symbol, nullptr);
        if (event.type == KeyPress && !isModifierKey(symbol)) {
            // An event's state is the one just before it, so a modifier shows here only if it went
            // down ahead of the key.
            pressed.push_back({symbol, event.xkey.state & (ShiftMask | ControlMask | Mod1Mask)});
        }
    }
    EXPECT_EQ(pressed, expected) << "pressed: " << describePressed(pressed)
                                 << "\nexpected: " << describePressed(expected);

    // Every key that went down came up again, and none is held now.
    std::this_thread::sleep_for(200ms);
    // The loop above stops at the last expected press, so the releases that follow it are still to
    // be counted.
    while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == KeyPress || event.type == KeyRelease) {
            (event.type == KeyPress ? presses : releases) += 1;
        }
    }
    EXPECT_EQ(presses, releases);
    // One bit for each of the 256 possible key codes, set while that key is down.
    char held[32] = {};
    XQueryKeymap(x, held);
    EXPECT_TRUE(std::all_of(std::begin(held), std::end(held), [](char bits) { return bits == 0; }))
        << "a key is still held";
    XDestroyWindow(x, window);
    XCloseDisplay(x);
}
