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

// A bar docked at a side of the frame (0 top, 1 bottom, 2 left, 3 right) as
// the frame shows it: its screen rectangle, its row and the offset along the
// row at which it stands.
struct DockedBar {
    BarScreenRect rect;
    int side = 0;
    int row = 0;
    int offset = 0;
};

// Where a new bar joins the docked bars.
struct DockedPlace {
    int side = 0;
    int row = 0;
    int offset = 0;
    bool operator==(const DockedPlace&) const = default;
};

// The docked row a new bar dropped at the screen point joins: that of the
// first bar whose rectangle meets the 24 x 24 box round the point, else of
// the first bar whose row (its rectangle stretched along the whole row)
// holds the point. The new bar stands in that row at the point's distance
// along the row from the row's start (never before it). False when no
// docked bar is there: the new bar floats.
bool findDockedPlace(const std::vector<DockedBar>& bars, int x, int y, DockedPlace& place);
