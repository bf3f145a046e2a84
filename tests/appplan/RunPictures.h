#pragma once
// What the runs of the real program in this folder compare: pictures pixel
// by pixel, after the toolkit had time to paint.
#include "common/TestSupport.h"
#include "common/WindowPicture.h"

namespace appplan {

inline void settle(int milliseconds)
{
    testing_support::pumpEventsUntil([] { return false; }, milliseconds);
}

// How many pixels differ; -1 for pictures of different sizes.
inline int differingPixels(const testing_support::Picture& a, const testing_support::Picture& b)
{
    if (a.width != b.width || a.height != b.height) {
        return -1;
    }
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
    return count;
}

} // namespace appplan
