#pragma once
// Where two infinite lines cross, each given by a point and a direction.
#include <cmath>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

// The crossing of the line through p along u with the line through q along
// v, in at; false, and at untouched, when the cross product of the two
// directions is below tolerance (for unit directions: the sine of the angle
// between them), which callers choose by how near parallel they still trust.
inline bool crossLinesAlong(const Location2& p, const Vector2& u, const Location2& q, const Vector2& v, double tolerance,
                            Location2& at)
{
    const double cross = u.dx * v.dy - u.dy * v.dx;
    if (std::fabs(cross) < tolerance) {
        return false;
    }
    const double t = ((q.x - p.x) * v.dy - (q.y - p.y) * v.dx) / cross;
    at = Location2(p.x + u.dx * t, p.y + u.dy * t);
    return true;
}
