#pragma once
// Whether an outline, read in x and y, is convex: it turns the same way at
// every corner. Edges no longer than leastEdge are left out, a corner where
// the outline runs straight on does not count and one where it turns back
// on itself does. With oneRound the outline must also have three edges at
// least and go round exactly once (a star turns one way at every corner but
// goes round more than once).
#include <vector>

#include "foundation/Location3.h"

bool isConvexTurning(const std::vector<Location3>& points, double leastEdge, bool oneRound);
