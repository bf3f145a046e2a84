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
