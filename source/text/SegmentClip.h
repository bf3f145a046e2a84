#pragma once
// Clipping a segment to a rectangle (Cohen-Sutherland). The rectangle is
// given by two corners (left, top) and (right, bottom), top above or below
// bottom.
#include "foundation/Location2.h"
#include "foundation/TransformTypes.h"

// Shortens the segment to the part inside the box; false when none is left.
bool clipSegmentToRect(double& x1, double& y1, double& x2, double& y2, const DoubleRect& box);
// Both ends lie beyond one side of the box.
bool isTriviallyOutside(double x1, double y1, double x2, double y2, const DoubleRect& box);
// Whether the segment lies inside the rectangle (minimum x, minimum y,
// maximum x, maximum y) or crosses its boundary.
bool segmentMeetsRect(const Location2& a, const Location2& b, const double rect[4]);

// A rectangle as left, top, right, bottom in a frame whose y axis points the
// other way from the points': a point (x, y) lies inside when left <= x <=
// right and top <= y <= bottom. It is normal when right >= left and bottom
// >= top; the functions below take the others too.
struct ClipRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The region code of (x, yNegated) against a normal rectangle, the point's y
// already negated: 1 above the top, else 2 below the bottom; then 4 right
// of it, else 8 left of it; 0 inside, edges included.
int computeOutcode(double x, double yNegated, const ClipRect& rect);
// Clips the segment p-q in place to the rectangle, keeping its direction;
// false, with the points unchanged, when it lies wholly outside.
bool clipSegmentToRect(Location2& p, Location2& q, const ClipRect& rect);
// Whether both ends lie beyond the same side of the rectangle.
bool segmentOutsideRect(const Location2& p, const Location2& q, const ClipRect& rect);
// Whether both diagonals of rectangle a lie beyond a side of rectangle b.
bool rectOutsideRect(const ClipRect& a, const ClipRect& b);
