#include "shell/BarPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool holdsPoint(const BarScreenRect& area, int x, int y)
{
    return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

bool onSomeMonitor(const std::vector<BarScreenRect>& monitors, int x, int y)
{
    return std::any_of(monitors.begin(), monitors.end(),
                       [&](const BarScreenRect& monitor) { return holdsPoint(monitor, x, y); });
}

// How far the point lies from the area, 0 inside it.
double distanceTo(const BarScreenRect& area, int x, int y)
{
    const double dx = std::max({area.x - x, 0, x - (area.x + area.width - 1)});
    const double dy = std::max({area.y - y, 0, y - (area.y + area.height - 1)});
    return std::hypot(dx, dy);
}

int fitInto(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength) {
        return areaStart;
    }
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

BarScreenRect keepBarOnScreen(const BarScreenRect& window, const std::vector<BarScreenRect>& monitors)
{
    if (monitors.empty()) {
        return window;
    }
    const int right = window.x + std::max(window.width, 1) - 1;
    const int bottom = window.y + std::max(window.height, 1) - 1;
    const int centreX = window.x + window.width / 2;
    const int centreY = window.y + window.height / 2;
    if (onSomeMonitor(monitors, window.x, window.y) && onSomeMonitor(monitors, right, window.y) &&
        onSomeMonitor(monitors, window.x, bottom) && onSomeMonitor(monitors, right, bottom) &&
        onSomeMonitor(monitors, centreX, centreY)) {
        return window;
    }
    const BarScreenRect* nearest = &monitors.front();
    double best = std::numeric_limits<double>::max();
    for (const BarScreenRect& monitor : monitors) {
        const double distance = distanceTo(monitor, centreX, centreY);
        if (distance < best) {
            best = distance;
            nearest = &monitor;
        }
    }
    BarScreenRect kept = window;
    kept.x = fitInto(window.x, window.width, nearest->x, nearest->width);
    kept.y = fitInto(window.y, window.height, nearest->y, nearest->height);
    return kept;
}

BarScreenPoint flyoutPosition(int dockingSide, const BarScreenRect& button)
{
    switch (dockingSide) {
    case 1: // bottom
    case 3: // right
        return {button.x, button.y};
    case 2: // left
        return {button.x + button.width, button.y};
    default: // top, floating
        return {button.x, button.y + button.height};
    }
}

namespace {

bool isAlongRows(int side)
{
    return side == 0 || side == 1;
}

// The point's place along the bar's row, from the row's start.
DockedPlace placeBeside(const DockedBar& bar, int x, int y)
{
    const int along = isAlongRows(bar.side) ? x - bar.rect.x : y - bar.rect.y;
    return {bar.side, bar.row, std::max(0, bar.offset + along)};
}

} // namespace

bool findDockedPlace(const std::vector<DockedBar>& bars, int x, int y, DockedPlace& place)
{
    constexpr int kHalfBox = 12;
    for (const DockedBar& bar : bars) {
        const BarScreenRect& r = bar.rect;
        if (x + kHalfBox > r.x && x - kHalfBox < r.x + r.width && y + kHalfBox > r.y &&
            y - kHalfBox < r.y + r.height) {
            place = placeBeside(bar, x, y);
            return true;
        }
    }
    for (const DockedBar& bar : bars) {
        const BarScreenRect& r = bar.rect;
        const bool inRow = isAlongRows(bar.side) ? y >= r.y && y < r.y + r.height : x >= r.x && x < r.x + r.width;
        if (inRow) {
            place = placeBeside(bar, x, y);
            return true;
        }
    }
    return false;
}
