#pragma once
// Where a plan's points lie on the screen of a road test.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/Location2.h"
#include "road/RoadSession.h"

namespace road {

// The plan is not turned: a scale (plan units per pixel) and an offset each
// way, y down on the screen.
struct ScreenMap {
    double scale = 1;
    double originX = 0;
    double originY = 0;
    int x(double planX) const { return static_cast<int>(std::lround(originX + planX / scale)); }
    int y(double planY) const { return static_cast<int>(std::lround(originY - planY / scale)); }
    double pixels(double planLength) const { return planLength / scale; }
};

// The map of a plan drawn fitted to its box: the plan's box (minimum and
// maximum x and y) on the drawing's box on the screen, the scale taken
// across; down is the scale the drawing's height gives.
inline ScreenMap mapOntoDrawnBox(const Box& drawn, double minX, double maxX, double minY, double maxY, double& down)
{
    ScreenMap map;
    map.scale = (maxX - minX) / double(drawn.right - drawn.left + 1);
    down = (maxY - minY) / double(drawn.bottom - drawn.top + 1);
    map.originX = drawn.left - minX / map.scale;
    map.originY = drawn.top + maxY / map.scale;
    return map;
}

// Of the pixels along the plan segment (its ends left out), the share with
// a drawn (not white) pixel within one pixel.
inline double drawnShareAlong(const Screenshot& shot, const ScreenMap& map, const Location2& a, const Location2& b)
{
    const int steps = std::max(4, static_cast<int>(map.pixels(a.distanceTo(b))));
    int drawn = 0;
    int seen = 0;
    for (int i = 2; i <= steps - 2; ++i) {
        const double t = double(i) / steps;
        const int x = map.x(a.x + (b.x - a.x) * t);
        const int y = map.y(a.y + (b.y - a.y) * t);
        bool any = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                any = any || (shot.contains(x + dx, y + dy) && (shot.at(x + dx, y + dy) & 0xFFFFFF) != 0xFFFFFF);
            }
        }
        drawn += any ? 1 : 0;
        ++seen;
    }
    return seen > 0 ? double(drawn) / seen : 0.0;
}

// Of the pixels along the plan segment, its ends counted, the share with a
// dark or coloured pixel within one pixel: the light grey that marks a
// selected room does not count.
inline double darkShareAlong(const Screenshot& shot, const ScreenMap& map, const Location2& a, const Location2& b)
{
    const int steps = std::max(4, static_cast<int>(map.pixels(a.distanceTo(b))));
    int drawn = 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const int x = map.x(a.x + (b.x - a.x) * t);
        const int y = map.y(a.y + (b.y - a.y) * t);
        bool any = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (shot.contains(x + dx, y + dy)) {
                    const uint32_t p = shot.at(x + dx, y + dy);
                    any = any || ((p >> 16) & 0xFF) < 0xA0 || (p & 0xFF) < 0xA0;
                }
            }
        }
        drawn += any ? 1 : 0;
    }
    return double(drawn) / (steps + 1);
}

} // namespace road
