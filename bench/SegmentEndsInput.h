#pragma once
// The input that the line-end benchmarks share: loose straight segments that
// form open chains over a plan, given in shuffled order, with ends that touch
// their neighbours' ends to within a small fraction of the join tolerance.
// The generator uses the raw 64-bit Mersenne Twister only, so the same count
// gives the same segments with every standard library.
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "foundation/Location3.h"

namespace bench {

struct Segment {
    Location3 start;
    Location3 end;
};

inline double unitRandom(std::mt19937_64& generator)
{
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

// endCount / 2 segments in chains of up to 24, each step 12 to 120 units long
// in a random direction, every chain starting at a random place in a square
// whose side grows with the square root of the count (about one end per 400
// square units). Each start is moved off the previous segment's end by at most
// 1e-6 in x and y.
inline std::vector<Segment> makeChainedSegments(int64_t endCount, uint64_t seed = 20240611)
{
    std::mt19937_64 generator(seed);
    const int64_t segmentCount = endCount / 2;
    const double side = 20.0 * std::sqrt(static_cast<double>(endCount));
    std::vector<Segment> segments;
    segments.reserve(static_cast<std::size_t>(segmentCount));
    while (static_cast<int64_t>(segments.size()) < segmentCount) {
        Location3 at(unitRandom(generator) * side, unitRandom(generator) * side, 0.0);
        const int64_t links = 1 + static_cast<int64_t>(generator() % 24);
        for (int64_t k = 0; k < links && static_cast<int64_t>(segments.size()) < segmentCount; ++k) {
            const double angle = 6.283185307179586 * unitRandom(generator);
            const double step = 12.0 + 108.0 * unitRandom(generator);
            const Location3 start(at.x + (unitRandom(generator) - 0.5) * 2e-6,
                                  at.y + (unitRandom(generator) - 0.5) * 2e-6, 0.0);
            const Location3 end(at.x + step * std::cos(angle), at.y + step * std::sin(angle), 0.0);
            segments.push_back({start, end});
            at = end;
        }
    }
    // Loose lines come in no particular order.
    for (std::size_t i = segments.size(); i > 1; --i) {
        std::swap(segments[i - 1], segments[static_cast<std::size_t>(generator() % i)]);
    }
    return segments;
}

} // namespace bench
