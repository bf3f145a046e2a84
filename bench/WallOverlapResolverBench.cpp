// The overlap resolver on one changed wall in a floor of N walls on a grid
// (WallGrid.h): a wall of 1 thickness drawn across the middle of the wall
// nearest the grid's centre, resolved with candidates from the floor's wall
// index, then taken away again. One item is one wall resolved: the time per
// item should not grow with N.
//
// BM_WallCandidateRtree/N, its anchor: a Boost.Geometry rtree of the same
// wall boxes queried with the same widened box of the changed wall.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "rooms/RoomTrace.h"
#include "wall/Wall.h"
#include "wall/FloorWallIndex.h"
#include "wall/WallOverlapResolver.h"
#include "WallGrid.h"

namespace {

namespace bg = boost::geometry;
using BoxPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<BoxPoint>;

// The reach the resolver widens its query by: twice the largest thickness
// (1) over the sine of 5 degrees.
constexpr double kWiden = 2.0 / 0.0871557;

// The changed wall: 10 long across the middle of the grid wall nearest the
// centre.
pvector changedLine(const std::vector<pvector>& lines)
{
    const pvector& line = lines[lines.size() / 2];
    const Location2 middle = line.getMidPoint();
    return line.getVector().dx != 0.0 ? pvector(Location2(middle.x, middle.y - 5.0), Location2(middle.x, middle.y + 5.0))
                                      : pvector(Location2(middle.x - 5.0, middle.y), Location2(middle.x + 5.0, middle.y));
}

void BM_WallOverlapResolve(benchmark::State& state)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    // The floor's rooms are not found while it is built, nor while the
    // changed wall is joined: the time is the join's.
    const int16_t roomsBefore = gRebuildingRooms;
    gRebuildingRooms = 1;
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    for (const pvector& line : lines) {
        auto* wall = new Wall();
        wall->initFromLine(line, {}, {}, 1.0, &floor, 8);
        // Walls of a document have identities, which the wall index keeps.
        wall->setDocument(document);
    }
    const FloorWallIndex index(floor);
    const pvector changed = changedLine(lines);
    size_t pieces = 0;
    for (auto _ : state) {
        auto* wall = new Wall();
        wall->initFromLine(changed, {}, {}, 1.0, &floor, 8);
        std::vector<Wall*> made;
        {
            const WallOverlapResolver resolver(*wall, &index);
            made = resolver.getPieces();
        }
        pieces += made.size();
        state.PauseTiming();
        for (Wall* piece : made) {
            piece->deleteFromPlan();
        }
        state.ResumeTiming();
    }
    gRebuildingRooms = roomsBefore;
    if (pieces != 2 * size_t(state.iterations())) {
        state.SkipWithError("the changed wall was not split at the crossing");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_WallCandidateRtree(benchmark::State& state)
{
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    std::vector<std::pair<Box, size_t>> boxes;
    boxes.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Location2 a = lines[i].getStart();
        const Location2 b = lines[i].getEndPoint(ENDV);
        boxes.emplace_back(Box(BoxPoint(std::min(a.x, b.x), std::min(a.y, b.y)), BoxPoint(std::max(a.x, b.x), std::max(a.y, b.y))), i);
    }
    const bg::index::rtree<std::pair<Box, size_t>, bg::index::rstar<16>> tree(boxes.begin(), boxes.end());
    const pvector changed = changedLine(lines);
    const Location2 a = changed.getStart();
    const Location2 b = changed.getEndPoint(ENDV);
    const Box query(BoxPoint(std::min(a.x, b.x) - kWiden, std::min(a.y, b.y) - kWiden),
                    BoxPoint(std::max(a.x, b.x) + kWiden, std::max(a.y, b.y) + kWiden));
    std::vector<std::pair<Box, size_t>> found;
    for (auto _ : state) {
        found.clear();
        tree.query(bg::index::intersects(query), std::back_inserter(found));
        // The resolver looks at its candidates in wall-list order.
        std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
        benchmark::DoNotOptimize(found.data());
    }
    if (found.empty()) {
        state.SkipWithError("no candidates");
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_WallOverlapResolve)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_WallCandidateRtree)->Arg(1000)->Arg(10000)->Arg(100000);

BENCHMARK_MAIN();
