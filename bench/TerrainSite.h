#pragma once
// The square site of the terrain benches: its side, N random elevation
// points on it (one seed, so that every bench and run sees the same points)
// and the triangle size that fits them.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/Location3.h"

namespace bench {

constexpr double kTerrainSiteSide = 10000.0;

inline std::vector<Location3> terrainSitePoints(int64_t count)
{
    std::mt19937_64 random(4711);
    std::uniform_real_distribution<double> coordinate(1.0, kTerrainSiteSide - 1.0);
    std::uniform_real_distribution<double> height(0.0, 300.0);
    std::vector<Location3> points;
    points.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        points.emplace_back(coordinate(random), coordinate(random), height(random));
    }
    return points;
}

// A side about 1.5 times the mean spacing of the points.
inline double terrainSiteTriangleSize(int64_t count)
{
    return 1.5 * kTerrainSiteSide / std::sqrt(double(count));
}

} // namespace bench
