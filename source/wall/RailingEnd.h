#pragma once
// What stands at one end of a railing: the wall met there, the end code, and
// where exactly the railing stops.
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class Wall;

struct RailingEnd {
    // End codes: 0 a newel of its own (free end, a lower railing, an open
    // end at a beam or an invisible wall), 1 the newel shared with the level
    // railing that continues this one, 3 that railing carries it, 5 an end
    // post against a wall or a higher railing, 6 a run ending at an opening.
    static constexpr int16_t kFreeEnd = 0;
    static constexpr int16_t kSharedNewel = 1;
    static constexpr int16_t kNewelOfOther = 3;
    static constexpr int16_t kEndPost = 5;
    static constexpr int16_t kOpeningEnd = 6;
    // Flags: the railing stops against a wall met at a steep angle; the
    // railing that continues it differs in its post to an overhead beam.
    static constexpr int16_t kSteepStop = 2;
    static constexpr int16_t kBeamPostsDiffer = 4;

    // The wall met, not owned; null for none.
    Wall* wall = nullptr;
    // Which end of that wall is at the shared vertex: 0, 1, or 2 (the vertex
    // lies along it).
    int16_t wallEnd = 0;
    int16_t code = 0;
    Location2 point;
    // The way the end face looks, with a length; zero when not set.
    Vector2 endNormal;
    int16_t flags = 0;
};
