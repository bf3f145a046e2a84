#pragma once
// Pairs of straight segments that come within a given distance of each
// other, found by sweeps rather than by comparing every pair: the candidate
// search of the polygon engine's subdivision. The answer may hold a few pairs
// that lie farther apart, never fewer than the pairs within the distance.
#include <cstddef>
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
// among them). Should the sweeps report far more pairs than the segments
// can plausibly have (more than `reportLimit`, 0: 64 a segment and at least
// a million), the answer is every pair of segments whose boxes, grown by a
// little over the reach, overlap.
std::vector<std::pair<uint32_t, uint32_t>> findNearSegmentPairs(const std::vector<PlainSegment>& segments, double reach,
                                                                std::size_t reportLimit = 0);

} // namespace polygonEngine
