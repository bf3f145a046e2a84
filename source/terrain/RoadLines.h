#pragma once
// Straight lines of road outlines, taken as infinite lines: moved sideways
// and crossed, for the curb line and rounded corners.
#include <cmath>

#include "foundation/pvector.h"

namespace TerrainSpace {

// The line moved the distance to its left (negative: to its right), its
// direction and length unchanged.
inline pvector movedLeftOf(const pvector& line, double distance)
{
    const Vector2& d = line.getVector();
    return pvector(Location2(line.getStart().x - d.dy * distance, line.getStart().y + d.dx * distance), d);
}

// Where the two infinite lines cross; false when they run parallel.
inline bool infiniteLinesCross(const pvector& a, const pvector& b, Location2& at)
{
    const Vector2& da = a.getVector();
    const Vector2& db = b.getVector();
    const double cross = da.dx * db.dy - da.dy * db.dx;
    if (std::fabs(cross) < 1e-12) {
        return false;
    }
    const double t = ((b.getStart().x - a.getStart().x) * db.dy - (b.getStart().y - a.getStart().y) * db.dx) / cross;
    at = Location2(a.getStart().x + da.dx * t, a.getStart().y + da.dy * t);
    return true;
}

} // namespace TerrainSpace
