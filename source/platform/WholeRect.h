#pragma once
// The whole-unit rectangle round a box of plan coordinates, as the platform
// and wall passes compare boxes.
#include "foundation/TransformTypes.h"

// Whole-unit rectangles around the bounds (left, top, right, bottom with y
// growing downward, as on a plan view at one unit a pixel), one unit wider on
// every side. Coordinates of a damaged plan beyond a billion units (or not a
// number) are held at a billion, so the rectangle is always representable.
IntRect wholeRect(double left, double top, double right, double bottom);
