/*
 * Grows one box over the band's four corners, found by shifting both segment ends along the normal
 * to either side.
 */
#include "cad/bandBox.h"

#include <cmath>

BoundingBox bandBox(const Location2& start, const Location2& end, double halfWidth)
{
    BoundingBox box(0);
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double length = std::hypot(dx, dy);
    // The normal below divides by the length, so zero would give NaN.
    if (length == 0.0) {
        box.extendXY(Location2(start.x - halfWidth, start.y - halfWidth));
        box.extendXY(Location2(start.x + halfWidth, start.y + halfWidth));
        return box;
    }
    // Across the segment, the half-width long.
    const double nx = -dy / length * halfWidth;
    const double ny = dx / length * halfWidth;
    // From (0, 0) to (10, 0) with half-width 2, the shift is (0, 2): x spans 0 to 10, y -2 to 2.
    for (const Location2& p : {start, end}) {
        box.extendXY(Location2(p.x + nx, p.y + ny));
        box.extendXY(Location2(p.x - nx, p.y - ny));
    }
    return box;
}
