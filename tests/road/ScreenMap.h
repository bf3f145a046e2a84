#pragma once
// Where a plan's points lie on the screen of a road test.
#include <cmath>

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

} // namespace road
