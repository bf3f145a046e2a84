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

// Where a group's flyout opens from its button, by the docking side of the
// button's bar (0 top, 1 bottom, 2 left, 3 right, -1 floating): away from
// the frame's edge, so that it opens over the plan. Answers (x, y).
struct BarScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const BarScreenPoint&) const = default;
};
BarScreenPoint flyoutPosition(int dockingSide, const BarScreenRect& button);
