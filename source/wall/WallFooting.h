#pragma once
// The footings of a floor's foundation walls while a 3D view is built: the
// bottoms of two foundation walls that meet at a corner with different
// bottoms step for the time of the build, and are put back afterwards.
#include <vector>

#include "wall/WallHeightSegment.h"

class Wall;
class WallVertex;
class plan;

// A wall's height profile as it was before the corner steps.
struct SavedWallHeights {
    Wall* wall = nullptr;
    std::vector<WallHeightSegment> segments;
};

// True for a footing bottom segment (kind 16).
bool isFootingSegment(const WallHeightSegment& segment);

// Saves the height profile of every foundation wall of the plan into saved
// and steps the bottoms at the corners where two foundation walls' bottoms
// differ by 2 in or more (the lower wall's bottom is carried to the corner).
void addFoundationCornerSteps(plan& floor, std::vector<SavedWallHeights>& saved);
// Puts each saved profile back on its wall.
void restoreWallHeights(std::vector<SavedWallHeights>& saved);

// The wall's bottom 6 in from the vertex into the wall (the lower of that
// and the bottom 12 in before it when the vertex lies inside the wall);
// fromRoom tells that the height came from a room.
double getBottomNearCorner(const Wall& wall, const WallVertex& vertex, bool& fromRoom);
