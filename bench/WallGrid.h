#pragma once
// Reference lines of N walls on a square grid, for the wall benchmarks.
#include <cmath>
#include <cstdint>
#include <algorithm>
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

// The lines of n walls that meet end to end on a square grid of 20-unit
// cells: rows of walls along x, then columns along y, each wall from one
// grid point to the next, so that every grid point is a junction.
inline std::vector<pvector> makeJoinedWallLines(int64_t count)
{
    // k points a side give 2 k (k - 1) walls.
    int64_t k = 2;
    while (2 * k * (k - 1) < count) {
        ++k;
    }
    std::vector<pvector> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int64_t row = 0; row < k && int64_t(lines.size()) < count; ++row) {
        for (int64_t col = 0; col + 1 < k && int64_t(lines.size()) < count; ++col) {
            const double y = 20.0 * double(row);
            lines.emplace_back(Location2(20.0 * double(col), y), Location2(20.0 * double(col + 1), y));
        }
    }
    for (int64_t col = 0; col < k && int64_t(lines.size()) < count; ++col) {
        for (int64_t row = 0; row + 1 < k && int64_t(lines.size()) < count; ++row) {
            const double x = 20.0 * double(col);
            lines.emplace_back(Location2(x, 20.0 * double(row)), Location2(x, 20.0 * double(row + 1)));
        }
    }
    return lines;
}

// The index of the line whose middle lies nearest the middle of all the
// lines, so that an edit there has the grid all round it.
inline size_t middleLineIndex(const std::vector<pvector>& lines)
{
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Location2 m = lines[i].getMidPoint();
        minX = i == 0 ? m.x : std::min(minX, m.x);
        minY = i == 0 ? m.y : std::min(minY, m.y);
        maxX = i == 0 ? m.x : std::max(maxX, m.x);
        maxY = i == 0 ? m.y : std::max(maxY, m.y);
    }
    const Location2 centre((minX + maxX) / 2.0, (minY + maxY) / 2.0);
    size_t best = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].getMidPoint().distanceTo(centre) < lines[best].getMidPoint().distanceTo(centre)) {
            best = i;
        }
    }
    return best;
}

} // namespace bench_walls
