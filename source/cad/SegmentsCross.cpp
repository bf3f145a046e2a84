/*
 * Compares the signs of four cross products, each placing one segment's end against the other's
 * line.
 */
#include "cad/SegmentsCross.h"

namespace {

// Positive when b lies left of the direction from o to a: (0,0), (1,0), (0,1) gives 1.
double crossSide(const Location2& o, const Location2& a, const Location2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

bool segmentsCross(const Location2& a0, const Location2& a1, const Location2& b0, const Location2& b1)
{
    const double d1 = crossSide(b0, b1, a0);
    const double d2 = crossSide(b0, b1, a1);
    const double d3 = crossSide(a0, a1, b0);
    const double d4 = crossSide(a0, a1, b1);
    return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}
