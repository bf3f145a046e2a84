// Roof plane lookup at many plan points over a floor of many hip roofs
// (HipRoofHouses.h), the points spread at random over the houses' grid and
// the gaps between them:
//
// BM_FindRoofPlane/P/N: Document::findRoofPlane for the lowest roof plane
// above each of P points over N planes, while a RoofPlaneIndexScope keeps
// the planes' grid, as the roof passes ask.
//
// Its anchor BM_RtreeRoofPlane/P/N: a Boost.Geometry rtree of the planes'
// boxes (built once, as the scope's grid is), an `intersects` query at each
// point, a `within` test of the point in each candidate's outline, and the
// lowest of those by the same surface height.
//
// The set-up checks that both give the same plane at every point. The goal
// is the lookup within three times the anchor.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "roof/RoofPlanes.h"
#include "HipRoofHouses.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using LookupPoint = bg::model::d2::point_xy<double>;
using LookupBox = bg::model::box<LookupPoint>;
using LookupRing = bg::model::polygon<LookupPoint, false>;
using LookupValue = std::pair<LookupBox, size_t>;

struct LookupFloor {
    std::unique_ptr<Document> document;
    std::vector<Roof*> planes;
    std::vector<LookupRing> outlines;
    std::vector<Location2> points;
};

// The floor of the planes and the points asked about, the same for both
// sides.
LookupFloor makeLookupFloor(int64_t points, int64_t planes)
{
    LookupFloor made;
    made.document = bench_roofs::hipRoofDocument(planes, false);
    picture& objects = made.document->getFloorPlan(1)->getPicture();
    double maxX = 0.0;
    double maxY = 0.0;
    for (int32_t i = 0; i < objects.getObjectList().size(); ++i) {
        auto* plane = dynamic_cast<Roof*>(objects.getObjectList().getAt(i));
        if (plane == nullptr) {
            continue;
        }
        made.planes.push_back(plane);
        LookupRing ring;
        for (const Line* edge : plane->getEdges()) {
            const Location2 p = edge->getStart();
            ring.outer().emplace_back(p.x, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        bg::correct(ring);
        made.outlines.push_back(std::move(ring));
    }
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<double> across(-bench_roofs::kHouseGap / 2.0, maxX + bench_roofs::kHouseGap / 2.0);
    std::uniform_real_distribution<double> along(-bench_roofs::kHouseGap / 2.0, maxY + bench_roofs::kHouseGap / 2.0);
    for (int64_t i = 0; i < points; ++i) {
        made.points.emplace_back(across(random), along(random));
    }
    return made;
}

bgi::rtree<LookupValue, bgi::quadratic<16>> makeLookupTree(const LookupFloor& floor)
{
    std::vector<LookupValue> boxes;
    for (size_t i = 0; i < floor.outlines.size(); ++i) {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const LookupPoint& p : floor.outlines[i].outer()) {
            x0 = std::min(x0, p.x());
            y0 = std::min(y0, p.y());
            x1 = std::max(x1, p.x());
            y1 = std::max(y1, p.y());
        }
        boxes.emplace_back(LookupBox(LookupPoint(x0, y0), LookupPoint(x1, y1)), i);
    }
    return bgi::rtree<LookupValue, bgi::quadratic<16>>(boxes.begin(), boxes.end());
}

// The lowest plane above the point by the tree: the earlier plane on equal
// heights, as the lookup keeps.
Roof* treeLookup(const LookupFloor& floor, const bgi::rtree<LookupValue, bgi::quadratic<16>>& tree,
                 const Location2& at, std::vector<LookupValue>& hits)
{
    hits.clear();
    const LookupPoint p(at.x, at.y);
    tree.query(bgi::intersects(p), std::back_inserter(hits));
    std::sort(hits.begin(), hits.end(), [](const LookupValue& a, const LookupValue& b) { return a.second < b.second; });
    Roof* best = nullptr;
    double height = 32766.0;
    for (const LookupValue& hit : hits) {
        if (!bg::within(p, floor.outlines[hit.second])) {
            continue;
        }
        Roof* plane = floor.planes[hit.second];
        const double here = plane->getSurfaceHeightAt(at, 2, -1);
        if (here > 0.0 && here < height) {
            best = plane;
            height = here;
        }
    }
    return best;
}

// Both sides give the same plane at every point, and some points find one.
void checkSameLookups(LookupFloor& floor, const bgi::rtree<LookupValue, bgi::quadratic<16>>& tree)
{
    RoofPlaneIndexScope scope(*floor.document);
    std::vector<LookupValue> hits;
    int64_t found = 0;
    for (const Location2& at : floor.points) {
        double height = 0.0;
        Roof* ours = floor.document->findRoofPlane(at, nullptr, Document::kRoofPlanes, height, nullptr, 0.0);
        Roof* theirs = treeLookup(floor, tree, at, hits);
        if (ours != theirs) {
            std::fprintf(stderr, "the lookups differ at %.6f, %.6f\n", at.x, at.y);
            std::abort();
        }
        found += ours != nullptr ? 1 : 0;
    }
    if (found == 0 || found == int64_t(floor.points.size())) {
        std::fprintf(stderr, "the points do not fall both on and off the planes\n");
        std::abort();
    }
}

void BM_FindRoofPlane(benchmark::State& state)
{
    LookupFloor floor = makeLookupFloor(state.range(0), state.range(1));
    checkSameLookups(floor, makeLookupTree(floor));
    RoofPlaneIndexScope scope(*floor.document);
    for (auto _ : state) {
        int64_t found = 0;
        for (const Location2& at : floor.points) {
            double height = 0.0;
            found += floor.document->findRoofPlane(at, nullptr, Document::kRoofPlanes, height, nullptr, 0.0) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RtreeRoofPlane(benchmark::State& state)
{
    LookupFloor floor = makeLookupFloor(state.range(0), state.range(1));
    const auto tree = makeLookupTree(floor);
    checkSameLookups(floor, tree);
    std::vector<LookupValue> hits;
    for (auto _ : state) {
        int64_t found = 0;
        for (const Location2& at : floor.points) {
            found += treeLookup(floor, tree, at, hits) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void lookupSizes(benchmark::internal::Benchmark* b)
{
    for (const int64_t planes : {1000, 10000}) {
        for (const int64_t points : {10000, 100000, 1000000}) {
            b->Args({points, planes});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_FindRoofPlane)->Apply(lookupSizes);
BENCHMARK(BM_RtreeRoofPlane)->Apply(lookupSizes);

BENCHMARK_MAIN();
