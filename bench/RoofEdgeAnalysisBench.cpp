// The roof edge analysis over a document of many roofs.
//
// BM_RoofEdgeAnalysis/N: N roof planes, as hip roofs of four planes each
// (two trapezoids and two triangles over a 360 by 240 house) on a grid; the
// whole analysis runs once: the edge links through the box index, the
// splits, the joins and their totals, the free edges and the fascia
// corners. Its anchor BM_RoofEdgeBoxQuery/N builds a Boost.Geometry R-tree
// of the same edges' 3D boxes (widened by a unit) and queries it with every
// box for the candidate pairs, which is the least any analysis of edge
// pairs must do.
//
// BM_RoofEdgeAnalysisOverWalls/N: the same houses, each on four walls
// under its eaves: the analysis also looks for the walls under the edges.
//
// Each reports the planes ("planes"); the anchor the pairs it found.
#include <iterator>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "HipRoofHouses.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/roofBaseline.h"
#include "roof/roofParms.h"

namespace {

std::unique_ptr<Document> hipRoofs(int64_t count)
{
    return bench_roofs::hipRoofDocument(count, false);
}

void BM_RoofEdgeAnalysis(benchmark::State& state)
{
    std::unique_ptr<Document> document = hipRoofs(state.range(0));
    for (auto _ : state) {
        document->getRoofParms().analyseRoofEdges(false, false);
        benchmark::DoNotOptimize(document->getRoofParms().getEdgeLength(2));
    }
    state.counters["planes"] = double(state.range(0));
}

void BM_RoofEdgeAnalysisOverWalls(benchmark::State& state)
{
    std::unique_ptr<Document> document = bench_roofs::hipRoofDocument(state.range(0), false, true);
    for (auto _ : state) {
        document->getRoofParms().analyseRoofEdges(false, false);
        benchmark::DoNotOptimize(document->getRoofParms().getEdgeLength(2));
    }
    state.counters["planes"] = double(state.range(0));
    state.counters["walls"] = double(document->getFloorPlan(1)->getWalls().size());
}

void BM_RoofEdgeBoxQuery(benchmark::State& state)
{
    namespace bg = boost::geometry;
    namespace bgi = boost::geometry::index;
    using Point = bg::model::point<double, 3, bg::cs::cartesian>;
    using Box = bg::model::box<Point>;
    using Entry = std::pair<Box, size_t>;
    std::unique_ptr<Document> document = hipRoofs(state.range(0));
    std::vector<roof_edges::Segment3> segments;
    picture& objects = document->getFloorPlan(1)->getPicture();
    for (int32_t i = 0; i < objects.getObjectList().size(); ++i) {
        if (auto* plane = dynamic_cast<Roof*>(objects.getObjectList().getAt(i))) {
            for (int32_t e = 0; e < plane->numEdges(); ++e) {
                segments.push_back(roof_edges::edgeSegment3(*plane, e));
            }
        }
    }
    size_t pairs = 0;
    for (auto _ : state) {
        std::vector<Entry> entries;
        entries.reserve(segments.size());
        for (size_t k = 0; k < segments.size(); ++k) {
            const roof_edges::Segment3& s = segments[k];
            const roof_edges::Vec3 e = s.end();
            entries.emplace_back(Box(Point(std::min(s.start[0], e[0]) - 1.0, std::min(s.start[1], e[1]) - 1.0,
                                           std::min(s.start[2], e[2]) - 1.0),
                                     Point(std::max(s.start[0], e[0]) + 1.0, std::max(s.start[1], e[1]) + 1.0,
                                           std::max(s.start[2], e[2]) + 1.0)),
                                 k);
        }
        bgi::rtree<Entry, bgi::rstar<16>> tree(entries.begin(), entries.end());
        pairs = 0;
        std::vector<Entry> hits;
        for (const Entry& entry : entries) {
            hits.clear();
            tree.query(bgi::intersects(entry.first), std::back_inserter(hits));
            pairs += hits.size();
        }
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["planes"] = double(state.range(0));
    state.counters["pairs"] = double(pairs);
}

} // namespace

BENCHMARK(BM_RoofEdgeAnalysis)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoofEdgeAnalysisOverWalls)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoofEdgeBoxQuery)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
