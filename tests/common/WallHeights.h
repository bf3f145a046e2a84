#pragma once
// A wall's own bottom and top for tests that build walls without a plan's
// rebuild to give them their heights.
#include <utility>

#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace testing_support {

// The same bottom and top all along the wall.
inline void setWallHeights(Wall& wall, double bottom, double top)
{
    wall.getHeightSegments().clear();
    for (const auto& [kind, height] : {std::pair{1, top}, std::pair{2, bottom}}) {
        WallHeightSegment segment(kind, height, height);
        segment.setPosition(0, 0.0);
        segment.setPosition(1, wall.getLength());
        wall.getHeightSegments().push_back(segment);
    }
}

} // namespace testing_support
