#pragma once
// The doors and windows along a roof edge that carry a gable over them:
// where the roof edge is split for each, and the small gable roof that
// stands over it.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class opening;
class plan;

// One opening's stretch of a roof edge, as distances along the edge from
// its start, and the outline of its small gable roof: corners in roof
// order (the roof rises to the right of each side), the last side running
// back along the edge over the opening; empty for none.
struct OpeningGableRange {
    double from = 0.0;
    double to = 0.0;
    const opening* hole = nullptr;
    uint32_t options = 0;
    std::vector<Location2> gable;
    // A bay or bow window's: its small roof slopes down on every side but
    // the wall's, and bears on its small walls, which stand this much over
    // the unit's top.
    bool hipped = false;
    double rise = 0.0;
    // A full gable's bump: the points the roof edge runs round instead of
    // along the stretch, from its start to its end (a bay or bow window as
    // tall as the room, the roof's slope carried on down over it).
    std::vector<Location2> bump;
};

// The option bit of a range whose whole stretch rises as a gable in the
// roof edge itself (the stretch then needs the bump of a bay in front of
// it to carry its slope on down).
constexpr uint32_t kOpeningFullGable = 0x1;
// The most ranges one roof edge gets.
constexpr size_t kMostOpeningGables = 20;

// The openings of the floor's walls whose gable marker lies along the edge
// on its outer side (the left of the edge, the roof rising to its right),
// within two feet of it: each gives the stretch its marker covers, an
// overlap shorter than 6 in giving none, and a stretch that ends less than
// 6 in from an end of the edge running on to that end. Neighbours whose
// markers overlap share the overlap at its middle. The gable roof over a
// stretch reaches out from the edge by half the stretch's length. In order
// along the edge, at most kMostOpeningGables.
// A bay or bow window standing out of a wall whose outer face the edge
// follows gives the stretch between its small walls' outer faces: one
// under the ceiling a small roof over its outline, one as tall as the room
// a full gable whose bump is that outline. A unit reaching past the edge's
// ends, or one overlapping another range, gives none.
std::vector<OpeningGableRange> getOpeningGableRanges(const pvector& edge, plan& floor);
