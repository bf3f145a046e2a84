#pragma once
// Where a wall's reference line runs through the area a materials list is
// calculated for, so that the wall is counted only in its pieces inside.
#include <utility>
#include <vector>

class Wall;
class polyLineS;

// False when the wall's reference line does not meet the closed area at all.
// Otherwise the distances along the line (from its start) where it crosses
// the area's outline, in order, and whether the line starts inside; no
// distances when the whole line lies inside.
bool clipWallToArea(const Wall& wall, const polyLineS& area, std::vector<double>& crossings, bool& startsInside);

// The stretches of the wall to gather: the crossings taken in pairs, with 0
// put in front when the line starts inside and the wall's length appended
// (an unpaired last position is dropped).
std::vector<std::pair<double, double>> wallRangesInside(const std::vector<double>& crossings, bool startsInside,
                                                        double length);
