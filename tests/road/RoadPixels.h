#pragma once
// Comparing screenshots of a road test.
#include <cstdlib>
#include <filesystem>
#include <system_error>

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

} // namespace road
