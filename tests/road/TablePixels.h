#pragma once
// Finding a drawn table (a schedule) on a road screenshot by its rules.
#include <vector>

#include "road/RoadPixels.h"
#include "road/ScreenChecks.h"

namespace road {

// The rows of the box in which a drawn stretch covers at least the share of
// the box's width: the table's horizontal rules (rules a pixel apart are
// one).
inline std::vector<int> tableRules(const Screenshot& shot, const Box& box, double share)
{
    std::vector<int> rows;
    const int width = box.right - box.left + 1;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (const auto& [first, last] : drawnStretches(shot, y, box.left, box.right)) {
            if (last - first + 1 >= int(width * share)) {
                if (rows.empty() || rows.back() != y - 1) {
                    rows.push_back(y);
                }
                break;
            }
        }
    }
    return rows;
}

// The widest drawn run of the box's rows (a table's rules are the longest
// horizontal runs of a plan); its width, 0 when nothing is drawn.
inline int widestRun(const Screenshot& shot, const Box& box, Box& run)
{
    int widest = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (const auto& [first, last] : drawnStretches(shot, y, box.left, box.right)) {
            if (last - first + 1 > widest) {
                widest = last - first + 1;
                run = {first, y, last, y};
            }
        }
    }
    return widest;
}

} // namespace road
