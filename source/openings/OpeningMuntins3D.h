#pragma once
// The muntin bars a window or door pane takes from the pattern the user
// drew for it: the pattern block's lines, polylines and arcs are the centre
// lines of flat bars, fitted into the pane's glass, each bar cut square at a
// free end, along the glass where it ends on it, mitred where a polyline
// turns and trimmed to the near side of a bar it meets.
#include <array>
#include <cstdint>

#include "foundation/Location2.h"

class opening;
class plan3D;

namespace opening3d {

struct GlassPane;

// One bar in the pattern's plane: its corners (the left edge's start, the
// right edge's start, the right edge's end, the left edge's end) and
// whether each end is free (bit 0 the start, bit 1 the end), a free end
// showing its end edge.
struct MuntinBar {
    std::array<Location2, 4> corners{};
    uint32_t freeEnds = 0;
};

// The bars of the opening's pattern for the pane (its index in the window's
// pane order, 0 to 9), the pane's bottom line running along (alongX,
// alongY): two faces each, half a nominal inch either side of the glass.
// The first build scales the pattern by its ratios and then keeps the
// ratios of pane to pattern, so that the pattern follows the pane. Answers
// 1 once built, 0 when there is nothing to build (no pattern for the pane,
// no block) or the pane has 100 or more points (reported).
int32_t buildMuntins3D(plan3D& model, opening& hole, double alongX, double alongY, int32_t paneIndex,
                       const GlassPane& pane);

} // namespace opening3d
