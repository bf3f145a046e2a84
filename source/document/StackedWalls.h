#pragma once
// Walls stacked over two floors, framed as one tall wall for the time of the
// document's wall framing pass: the lower wall takes over the upper wall's
// tops over the stretch they share, and the upper wall gets a platform
// opening there so that it is not framed twice.
#include <cstdint>
#include <list>
#include <vector>

#include "wall/WallHeightSegment.h"

class Wall;
class opening;

struct StackedWallLink {
    Wall* upperWall = nullptr;
    Wall* lowerWall = nullptr;
    // The shared stretch, as distances along the upper wall.
    double start = 0.0;
    double end = 0.0;
    // The lower wall's height segments before the pass changed them; empty
    // until then.
    std::vector<WallHeightSegment> savedSegments;
    // The platform opening put into the upper wall over the stretch (the
    // upper wall owns it while it is there); null for none.
    opening* platformOpening = nullptr;
    // The lower wall's floor; kEndOfLinks marks the entry after the last.
    int16_t floor = kEndOfLinks;
    // The upper wall's openings inside the stretch.
    std::list<opening*> openings;

    static constexpr int16_t kEndOfLinks = -1;
};

// At most this many links, and one entry more for the end mark.
constexpr int32_t kStackedWallLinkCapacity = 100;
