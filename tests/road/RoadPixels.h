#pragma once
// Comparing screenshots of a road test.
#include "road/RoadSession.h"

namespace road {

// The pixels inside the box (edges included) in which two screenshots differ.
inline int differingPixels(const Screenshot& a, const Screenshot& b, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (a.contains(x, y) && b.contains(x, y) && a.at(x, y) != b.at(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace road
