#pragma once
// A wall of the tests standing level: its base at 0 and its top at the
// height, along the whole length.
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

inline void setLevelWallHeights(Wall& wall, double length, double height)
{
    for (const int32_t kind : {WallHeightSegment::kBase, WallHeightSegment::kTop}) {
        const double h = kind == WallHeightSegment::kTop ? height : 0.0;
        WallHeightSegment segment(kind, h, h);
        segment.setPosition(0, 0.0);
        segment.setPosition(1, length);
        wall.getHeightSegments().push_back(segment);
    }
}
