#pragma once
// The virtual screen: the rectangle that holds every monitor, in screen pixels.
#include <optional>

namespace host {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The union of all displays while the toolkit runs; without a display, a
// 1280 by 1024 screen at the origin. An override set for a scripted run wins.
ScreenRect getVirtualScreen();

// Installs a fixed virtual screen (none removes it) and returns the previous one.
std::optional<ScreenRect> setVirtualScreenOverride(std::optional<ScreenRect> screen);

} // namespace host
