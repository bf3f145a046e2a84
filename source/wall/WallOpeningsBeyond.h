#pragma once
// The openings that reach beyond their wall's heights: above its top (for
// the framing of the floor above) or below its bottom (for the floor below).
#include <vector>

class Wall;
class opening;
class plan;

// Appends every opening of the wall whose top lies above the wall's top at
// its place (above set), or whose bottom lies below the wall's bottom there
// (above clear). A wall height that comes from the rooms, not from the
// wall's own heights, does not count.
void collectOpeningsBeyondHeights(const Wall& wall, std::vector<opening*>& out, bool above);
// The same for every wall of the floor's list, in list order.
void collectOpeningsBeyondHeights(plan& floor, std::vector<opening*>& out, bool above);
