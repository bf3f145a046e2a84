#pragma once
// The axis-aligned box of the band of a half-width on both sides of a
// segment (the band does not reach past the segment's ends). A segment of
// no length has no sides: its box is the square of the half-width about the
// point.
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"

// The box tracks x and y only.
BoundingBox bandBox(const Location2& start, const Location2& end, double halfWidth);
