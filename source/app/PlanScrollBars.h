#pragma once
// The arithmetic of the scroll bars of plan windows. A bar does not measure
// pixels: it runs from 0 to kScrollRange and its thumb keeps between
// kThumbFirst and kThumbLast, placed by where the window stands within the
// plan's extent together with one window's size on either side of it.
#include <cstdint>
#include <optional>

// One axis of a plan window in device coordinates: the window shows 0 to
// size, the plan's objects cover min to max.
struct ScrollAxis {
    double min = 0.0;
    double max = 0.0;
    double size = 0.0;
};

inline constexpr int kScrollRange = 1000;
inline constexpr int kThumbFirst = 100;
inline constexpr int kThumbLast = 900;

// The thumb of the axis; nullopt when the extent and the window together
// have no length.
std::optional<int> scrollThumbPosition(const ScrollAxis& axis);

// Where the window's start goes (device coordinates) for a scroll code: a
// step (amount, or a fiftieth of the window when amount is 0) or a page
// (nine tenths of the window) back or forward, or the thumb's position. A
// step or page back is refused while the whole plan lies beyond the
// window's far edge, forward while it lies before its start; so are the
// codes that do not scroll. nullopt for a refused scroll.
std::optional<double> scrollTargetStart(const ScrollAxis& axis, uint32_t code, int32_t position, double amount);
