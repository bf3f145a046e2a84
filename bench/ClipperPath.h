#pragma once
// A closed polygon as a Clipper path, its coordinates scaled to integers.
#include <cmath>
#include <vector>

#include <clipper.hpp>

#include "foundation/Location2.h"

inline ClipperLib::Path clipperPath(const std::vector<Location2>& points, double scale)
{
    ClipperLib::Path path;
    for (const Location2& p : points) {
        path.emplace_back(ClipperLib::cInt(std::llround(p.x * scale)), ClipperLib::cInt(std::llround(p.y * scale)));
    }
    return path;
}
