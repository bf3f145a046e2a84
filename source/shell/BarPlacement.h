#pragma once
// Where a floating bar's window may stay once the user lets go of it: on a
// monitor. Only numbers: the frame hands in the window's and the monitors'
// rectangles and moves the window.
#include <vector>

struct BarScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const BarScreenRect&) const = default;
};

// The window as it may stay: unchanged when its four corners and its centre
// each lie on some monitor; else moved (not resized) onto the monitor that
// holds its centre, or the nearest one, as far as needed to lie inside it
// (its top left corner on the monitor when it is larger). Unchanged without
// monitors.
BarScreenRect keepBarOnScreen(const BarScreenRect& window, const std::vector<BarScreenRect>& monitors);
