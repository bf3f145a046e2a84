#pragma once
// The star ring of the polyline benches: n vertices round the origin, every
// other one pulled in (radius 100 and 90), clockwise.
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"

namespace bench {

inline std::vector<Location2> star(int64_t n)
{
    std::vector<Location2> points;
    points.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const double angle = -2.0 * M_PI * double(i) / double(n) + 0.123;
        const double radius = i % 2 == 0 ? 100.0 : 90.0;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

} // namespace bench
