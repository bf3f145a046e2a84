#pragma once
// Comparing screenshots of a road test.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "road/RoadSession.h"

namespace road {

// Where pictures of a run are kept: the folder named by the environment,
// else the build tree's artifacts folder.
inline std::filesystem::path artifactFolder()
{
    const char* named = std::getenv("OLVARO_ARTIFACTS_DIR");
    std::filesystem::path folder =
        named != nullptr && *named != '\0' ? std::filesystem::path(named) : std::filesystem::path(OLVARO_ROAD_ARTIFACTS);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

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

// The box of the pixels inside the area in which two screenshots differ;
// empty when they do not.
inline Box changedBox(const Screenshot& before, const Screenshot& after, const Box& area)
{
    Box box{area.right + 1, area.bottom + 1, area.left - 1, area.top - 1};
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (before.contains(x, y) && after.contains(x, y) && before.at(x, y) != after.at(x, y)) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

// Whether the pixel is on the screen and drawn (any but white).
inline bool isDrawn(const Screenshot& shot, int x, int y)
{
    return shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// The navy of the opening-label layer, in which doors and windows show
// their size codes beside them.
inline bool isOpeningLabelInk(uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0x000080;
}

// Drawn in any colour but that of the opening labels: the lines of the plan
// where a label may stand over them.
inline bool isLineDrawn(const Screenshot& shot, int x, int y)
{
    return isDrawn(shot, x, y) && !isOpeningLabelInk(shot.at(x, y));
}

// The drawn stretches of a row between two columns (edges included), as
// [first, last] pairs.
inline std::vector<std::pair<int, int>> drawnStretches(const Screenshot& shot, int row, int from, int to)
{
    std::vector<std::pair<int, int>> stretches;
    for (int x = from; x <= to; ++x) {
        if (!isDrawn(shot, x, row)) {
            continue;
        }
        if (!stretches.empty() && stretches.back().second == x - 1) {
            stretches.back().second = x;
        } else {
            stretches.emplace_back(x, x);
        }
    }
    return stretches;
}

// How many separate stretches of drawn pixels (any but white) a line of
// the screen crosses, from (x, y) stepping (dx, dy) for count pixels; the
// pixels off the screen count as not drawn.
// With labelsBlank the ink of opening labels counts as not drawn.
inline int drawnRuns(const Screenshot& shot, int x, int y, int dx, int dy, int count, bool labelsBlank = false)
{
    int runs = 0;
    bool inside = false;
    for (int i = 0; i < count; ++i, x += dx, y += dy) {
        const bool drawn = labelsBlank ? isLineDrawn(shot, x, y) : isDrawn(shot, x, y);
        if (drawn && !inside) {
            ++runs;
        }
        inside = drawn;
    }
    return runs;
}

} // namespace road
