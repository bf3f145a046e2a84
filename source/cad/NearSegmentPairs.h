#pragma once
// Pairs of straight segments that come within a given distance of each
// other, found by sweeps rather than by comparing every pair: the candidate
// search of the polygon engine's subdivision. The answer may hold a few pairs
// that lie farther apart, never fewer than the pairs within the distance.
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/Location2.h"

namespace polygonEngine {

struct PlainSegment {
    Location2 start;
    Location2 end;
};

// Every pair (i, j), i < j, of segments whose distance is at most `reach`,
// sorted and without repeats (some pairs a little farther apart may be
// among them).
std::vector<std::pair<uint32_t, uint32_t>> findNearSegmentPairs(const std::vector<PlainSegment>& segments, double reach);

} // namespace polygonEngine
