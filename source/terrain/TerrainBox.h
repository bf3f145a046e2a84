#pragma once
// The axis-aligned box of the terrain geometry and its halving, on which the
// terrain's point and triangle trees are built.
#include <cstdint>

#include "foundation/Location3.h"

namespace TerrainSpace {

struct TerrainBox {
    double xFrom = 0.0;
    double xTo = 0.0;
    double yFrom = 0.0;
    double yTo = 0.0;
    double zFrom = 0.0;
    double zTo = 0.0;
    // A word stored with the box (0 for boxes computed from polygons).
    uint32_t word = 0;

    // Halves the box at the middle of its longer side (the y side only when
    // strictly longer) into the lower half and the upper half, and gives the
    // dividing line as two points. The upper half of an x split keeps only
    // the lower y bound (its y range collapses onto it), and so do the later
    // splits of that half: the stored interpolator weights depend on the
    // trees this shape of split produces.
    void split(TerrainBox& lower, TerrainBox& upper, Location3& lineStart, Location3& lineEnd) const
    {
        lower = *this;
        upper = *this;
        if (yTo - yFrom > xTo - xFrom) {
            const double middle = (yFrom + yTo) / 2.0;
            lower.yTo = middle;
            upper.yFrom = middle;
            lineStart = Location3(xFrom, middle, zFrom);
            lineEnd = Location3(xTo, middle, zFrom);
        } else {
            const double middle = (xFrom + xTo) / 2.0;
            lower.xTo = middle;
            upper.xFrom = middle;
            upper.yTo = yFrom;
            lineStart = Location3(middle, yFrom, zFrom);
            lineEnd = Location3(middle, yTo, zFrom);
        }
    }
};

} // namespace TerrainSpace
