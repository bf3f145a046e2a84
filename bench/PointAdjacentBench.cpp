// Point adjacency over the ends of loose segments: the records of both ends of
// every segment are filled, keyed, sorted and swept with the join tolerance
// of loose lines (0.0001). The figure is named by the number of ends.
//
// BM_PointAdjacencySweep/N, its anchor: the same ends sorted by x and swept
// over the tolerance window on one thread, the same pairs counted. Both
// report ends per second, so one run gives the ratio. Each figure runs for at
// least two seconds, so that it is the mean of runs after the first: the
// first run of a process also maps fresh memory for its arrays, which the
// later runs of an editing session reuse.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "SegmentEndsInput.h"
#include "SegmentEndsSweep.h"
#include "foundation/PointAdjacentEngine.h"

namespace {

class PairCounter : public PointAdjacentEngine {
public:
    explicit PairCounter(double withTolerance) : PointAdjacentEngine(false) { tolerance = withTolerance; }
    void handlePair(int32_t, int32_t, const int32_t*) override { ++pairs; }
    int64_t pairs = 0;
};

void BM_PointAdjacency(benchmark::State& state)
{
    const std::vector<bench::Segment> segments = bench::makeChainedSegments(state.range(0));
    int64_t pairs = 0;
    for (auto _ : state) {
        PairCounter engine(0.0001);
        AdjacentPointRecords& records = engine.getRecords();
        records.resize(segments.size() * 2);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const auto index = static_cast<int32_t>(i);
            records[2 * i].set(segments[i].start, index, 0);
            records[2 * i + 1].set(segments[i].end, index, 0);
        }
        engine.run();
        pairs = engine.pairs;
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size() * 2));
}

void BM_PointAdjacencySweep(benchmark::State& state)
{
    const std::vector<bench::Segment> segments = bench::makeChainedSegments(state.range(0));
    int64_t pairs = 0;
    for (auto _ : state) {
        int64_t found = 0;
        bench::sweepSegmentEnds(segments, 0.0001,
                                [&found](const bench::SegmentEnd&, const bench::SegmentEnd&) { ++found; });
        pairs = found;
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size() * 2));
}

} // namespace

BENCHMARK(BM_PointAdjacency)->Apply(bench::lineEndRuns);
BENCHMARK(BM_PointAdjacencySweep)->Apply(bench::lineEndRuns);

BENCHMARK_MAIN();
