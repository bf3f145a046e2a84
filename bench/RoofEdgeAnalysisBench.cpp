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
// Each reports the planes ("planes"); the anchor the pairs it found.
#include <iterator>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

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

constexpr double kHouseWidth = 360.0;
constexpr double kHouseDepth = 240.0;
constexpr double kHouseGap = 120.0;
constexpr double kPitch = 26.565051177077990;

Roof* benchPlane(const std::vector<Location2>& corners, Location2 a, Location2 b)
{
    auto* plane = new Roof();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* edge = new Line(pvector(corners[i], corners[(i + 1) % corners.size()]));
        Roof::setRoofSurface(*edge);
        plane->appendEdge(edge);
    }
    plane->setClosed(true);
    plane->getBaseline().setPvector(pvector(a, b));
    plane->setPitchAngle(kPitch);
    plane->setBaseHeight(100.0);
    plane->recompute();
    return plane;
}

// A document whose first floor holds houses of four hip-roof planes each,
// count planes in all.
std::unique_ptr<Document> hipRoofs(int64_t count)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    picture& objects = document->getFloorPlan(1)->getPicture();
    const int64_t houses = (count + 3) / 4;
    const int64_t perRow = 1 + static_cast<int64_t>(std::sqrt(double(houses)));
    const double h = kHouseDepth / 2.0;
    for (int64_t k = 0; k < houses; ++k) {
        const double x = double(k % perRow) * (kHouseWidth + kHouseGap);
        const double y = double(k / perRow) * (kHouseDepth + kHouseGap);
        const Location2 sw(x, y), se(x + kHouseWidth, y), ne(x + kHouseWidth, y + kHouseDepth), nw(x, y + kHouseDepth);
        const Location2 rw(x + h, y + h), re(x + kHouseWidth - h, y + h);
        objects.addObject(benchPlane({sw, rw, re, se}, se, sw));
        objects.addObject(benchPlane({ne, re, rw, nw}, nw, ne));
        objects.addObject(benchPlane({nw, rw, sw}, sw, nw));
        objects.addObject(benchPlane({se, re, ne}, ne, se));
    }
    return document;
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
BENCHMARK(BM_RoofEdgeBoxQuery)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
