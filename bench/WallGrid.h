#pragma once
// Reference lines of N walls on a square grid, for the wall benchmarks.
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/pvector.h"

namespace bench_walls {

// Walls 12 long on a grid of 20 by 20 cells, alternately along x and y.
inline std::vector<pvector> makeWallLines(int64_t count)
{
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<pvector> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const double x = 20.0 * static_cast<double>(i % side);
        const double y = 20.0 * static_cast<double>(i / side);
        const Location2 start(x, y);
        lines.emplace_back(start, (i % 2) == 0 ? Location2(x + 12.0, y) : Location2(x, y + 12.0));
    }
    return lines;
}

} // namespace bench_walls
