#pragma once
// Whether two 2D segments cross: the test of the hidden-surface overlap.
#include "foundation/Location2.h"

// True when the segments a0-a1 and b0-b1 meet at a point inside both (their
// ends on opposite sides of the other's line, strictly); touching ends and
// collinear overlaps do not count.
bool segmentsCross(const Location2& a0, const Location2& a1, const Location2& b0, const Location2& b1);
