// Polyline generation from loose lines: the lines of the shared segment input
// are joined where their ends meet (tolerance 0.0001) and turned into
// independent polylines, open chains kept. Making the lines is not timed. The
// figure is named by the number of segment ends.
//
// BM_GeneratePolylinesSweep/N, its anchor: the ends sorted by x and swept over
// the tolerance window on one thread, the pairs chained into groups of
// segments by a union-find. Both report ends per second, so one run gives the
// ratio. Each figure runs for at least two seconds, so that it is the mean of
// runs after the first, which also maps fresh memory for its arrays.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "SegmentEndsInput.h"
#include "SegmentEndsSweep.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/GeneratePolylineEngine.h"

namespace {

void BM_GeneratePolylines(benchmark::State& state)
{
    const std::vector<bench::Segment> segments = bench::makeChainedSegments(state.range(0));
    int64_t polylines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Line*> lines;
        lines.reserve(segments.size());
        for (const bench::Segment& segment : segments) {
            lines.push_back(new Line(pvector(Location2(segment.start.x, segment.start.y),
                                             Location2(segment.end.x, segment.end.y))));
        }
        state.ResumeTiming();
        std::vector<std::shared_ptr<polyLineS>> result = generatePolylines(lines, false, false, false);
        polylines = static_cast<int64_t>(result.size());
        benchmark::DoNotOptimize(result.data());
        state.PauseTiming();
        result.clear();
        state.ResumeTiming();
    }
    state.counters["polylines"] = static_cast<double>(polylines);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size() * 2));
}

void BM_GeneratePolylinesSweep(benchmark::State& state)
{
    const std::vector<bench::Segment> segments = bench::makeChainedSegments(state.range(0));
    int64_t groups = 0;
    for (auto _ : state) {
        bench::SegmentGroups chains(segments.size());
        bench::sweepSegmentEnds(segments, GeneratePolylineEngine::kLineEndTolerance,
                                [&chains](const bench::SegmentEnd& a, const bench::SegmentEnd& b) {
                                    chains.join(a.segment, b.segment);
                                });
        groups = static_cast<int64_t>(chains.groupCount());
        benchmark::DoNotOptimize(groups);
    }
    state.counters["polylines"] = static_cast<double>(groups);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size() * 2));
}

} // namespace

BENCHMARK(BM_GeneratePolylines)->Apply(bench::lineEndRuns);
BENCHMARK(BM_GeneratePolylinesSweep)->Apply(bench::lineEndRuns);

BENCHMARK_MAIN();
