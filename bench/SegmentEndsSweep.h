#pragma once
// The plain way to find the touching ends of the shared segment input, the
// yardstick of the line-end engines: both ends of every segment are listed,
// sorted once by x, and each end is compared with the ends after it whose x
// lies within the tolerance, on one thread. Chaining the pairs with a
// union-find gives the groups of segments that polyline generation joins.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

#include "SegmentEndsInput.h"

namespace bench {

// The sizes and timing every line-end benchmark and its yardstick run with:
// 10^4 to 10^6 segments, each figure the mean of runs over two seconds, so
// that the first run's touching of fresh memory does not decide it.
inline void lineEndRuns(benchmark::internal::Benchmark* run)
{
    run->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}

struct SegmentEnd {
    double x = 0.0;
    double y = 0.0;
    int32_t segment = -1;
};

// Lists both ends of every segment, sorts them by x and hands every pair
// nearer than the tolerance to onPair(first, second).
template <class OnPair>
void sweepSegmentEnds(const std::vector<Segment>& segments, double tolerance, OnPair&& onPair)
{
    std::vector<SegmentEnd> ends(segments.size() * 2);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        ends[2 * i] = {segments[i].start.x, segments[i].start.y, index};
        ends[2 * i + 1] = {segments[i].end.x, segments[i].end.y, index};
    }
    std::sort(ends.begin(), ends.end(), [](const SegmentEnd& a, const SegmentEnd& b) { return a.x < b.x; });
    const std::size_t count = ends.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count && ends[j].x - ends[i].x < tolerance; ++j) {
            if (std::hypot(ends[j].x - ends[i].x, ends[j].y - ends[i].y) < tolerance) {
                onPair(ends[i], ends[j]);
            }
        }
    }
}

// Groups of segments joined by pairs, with path halving.
class SegmentGroups {
public:
    explicit SegmentGroups(std::size_t segmentCount) : mParent(segmentCount), mGroups(segmentCount)
    {
        std::iota(mParent.begin(), mParent.end(), 0);
    }

    void join(int32_t a, int32_t b)
    {
        const int32_t ra = root(a);
        const int32_t rb = root(b);
        if (ra != rb) {
            mParent[static_cast<std::size_t>(std::max(ra, rb))] = std::min(ra, rb);
            --mGroups;
        }
    }
    std::size_t groupCount() const { return mGroups; }

private:
    int32_t root(int32_t at)
    {
        while (mParent[static_cast<std::size_t>(at)] != at) {
            int32_t& parent = mParent[static_cast<std::size_t>(at)];
            parent = mParent[static_cast<std::size_t>(parent)];
            at = parent;
        }
        return at;
    }

    std::vector<int32_t> mParent;
    std::size_t mGroups;
};

} // namespace bench
