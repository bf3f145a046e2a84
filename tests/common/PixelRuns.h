#pragma once
// The painted runs of one row of an off-screen bitmap, for pixel tests of
// dashed lines and samples.
#include <cstdint>
#include <utility>
#include <vector>

#include "host/DrawDevice.h"

namespace testing_support {

// Start and length of each stretch of the row whose pixels are not the
// background (0x00RRGGBB).
inline std::vector<std::pair<int32_t, int32_t>> paintedRuns(const host::Bitmap& bitmap, int32_t y,
                                                            uint32_t background = 0x00FFFFFF)
{
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (int32_t x = 0; x < bitmap.width; ++x) {
        if (bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(x)] == background) {
            continue;
        }
        if (!runs.empty() && runs.back().first + runs.back().second == x) {
            ++runs.back().second;
        } else {
            runs.emplace_back(x, 1);
        }
    }
    return runs;
}

} // namespace testing_support
