#pragma once
// Reading stairs off a screenshot: the drawn (not white) pixels and the runs
// of them along a row.
#include <vector>

#include "road/RoadSession.h"

namespace road {

inline bool isStairPixelDrawn(const Screenshot& shot, int x, int y)
{
    return shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// The middles of the runs of drawn pixels along a row, from one column to
// another.
inline std::vector<int> drawnRunsAlongRow(const Screenshot& shot, int row, int from, int to)
{
    std::vector<int> runs;
    int start = -1;
    for (int x = from; x <= to + 1; ++x) {
        const bool drawn = x <= to && isStairPixelDrawn(shot, x, row);
        if (drawn && start < 0) {
            start = x;
        } else if (!drawn && start >= 0) {
            runs.push_back((start + x - 1) / 2);
            start = -1;
        }
    }
    return runs;
}

} // namespace road
