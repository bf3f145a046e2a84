#pragma once
// How many rail tops, each a plan outline, lie over a point: the stair and
// landing rail tests count them to see rails meet with neither a gap nor
// an overlap.
#include <vector>

#include "foundation/Location2.h"

inline int railTopsCovering(const std::vector<std::vector<Location2>>& tops, const Location2& point)
{
    int covering = 0;
    for (const auto& outline : tops) {
        bool inside = false;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const Location2& a = outline[i];
            const Location2& b = outline[j];
            if ((a.y > point.y) != (b.y > point.y) &&
                point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        covering += inside ? 1 : 0;
    }
    return covering;
}
