// The platform rebuild's wall heights from platforms and its roof cut on a
// floor of N walls: a grid of square rooms 120 wide, their walls one a cell
// side, a floor platform per room (out to the far faces of its walls) and a roof plane (a strip over a row of
// ten rooms, its eave cutting into them) per ten rooms.
//
// BM_WallHeightsFromPlatforms/N: Document::setWallHeightsFromPlatforms over
// the floor (the walls' segments emptied before every pass).
// BM_CutAllPlatformsByRoofs/N: Document::cutAllPlatformsByRoofs (the
// platforms made again before every pass).
// BM_PlatformBoxRtree/N, their anchor: a Boost.Geometry rtree of the
// platforms' boxes, built once, queried with every wall's box for the
// platforms it meets. All report walls per second.
// BM_WallCellPairs/N: the pairs step of Document::setWallHeightsFromPlatforms
// alone, beside that anchor: the walls' grid built from their bounds (as the
// pass builds it at every pass) and asked, for every platform's bounds, for
// the walls whose bounds meet it. Both count the pairs they find.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "platform/WallCells.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "wall/Wall.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using CutPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using CutBox = bg::model::box<CutPoint>;

constexpr double kCell = 120.0;

struct RoomGrid {
    Document document;
    plan* floor = nullptr;
    std::vector<Wall*> walls;
    int64_t side = 0;

    explicit RoomGrid(int64_t wallCount)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(0, std::make_unique<plan>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        // A grid of side x side rooms has 2 side (side + 1) walls.
        side = std::max<int64_t>(1, int64_t(std::sqrt(double(wallCount) / 2.0)));
        int32_t slot = 0;
        const auto addWall = [this, &slot](Location2 a, Location2 b) {
            auto* wall = new Wall();
            wall->setReferenceLine(pvector(a, b));
            wall->setThickness(6.0);
            floor->getWalls().setAt(slot++, wall);
            wall->setFloor(floor);
            walls.push_back(wall);
        };
        for (int64_t r = 0; r <= side; ++r) {
            for (int64_t c = 0; c < side; ++c) {
                addWall({double(c) * kCell, double(r) * kCell}, {double(c + 1) * kCell, double(r) * kCell});
                addWall({double(r) * kCell, double(c) * kCell}, {double(r) * kCell, double(c + 1) * kCell});
            }
        }
        // A plane per ten rooms along each row: its eave 10 in inside the
        // rooms' south sides, at the platforms' level, rising north.
        for (int64_t r = 0; r < side; ++r) {
            for (int64_t c = 0; c < side; c += 10) {
                const double x0 = double(c) * kCell;
                const double x1 = double(std::min(c + 10, side)) * kCell;
                const double y0 = double(r) * kCell - 10.0;
                auto* roof = new Roof();
                const Location2 p[] = {{x1, y0}, {x0, y0}, {x0, y0 + kCell}, {x1, y0 + kCell}};
                for (int k = 0; k < 4; ++k) {
                    roof->appendEdge(new Line(pvector(p[k], p[(k + 1) % 4])));
                }
                roof->setClosed(true);
                roof->recalculate();
                roof->setElevation(80.0);
                roof->setPitch(std::atan(1.0));
                floor->getPicture().addObject(roof);
                roof->setDocument(document);
            }
        }
    }
    void makePlatforms()
    {
        SparsePtrArray<platForm*>& list = floor->getPlatforms();
        for (int32_t i = 0; i < list.size(); ++i) {
            if (platForm* p = list.getAt(i)) {
                floor->removePlatform(p);
                delete p;
            }
        }
        for (int64_t r = 0; r < side; ++r) {
            for (int64_t c = 0; c < side; ++c) {
                auto* platform = new platForm();
                // Out to the far faces of the walls around the room.
                const double x0 = double(c) * kCell - 3.0;
                const double y0 = double(r) * kCell - 3.0;
                const double x1 = x0 + kCell + 6.0;
                const double y1 = y0 + kCell + 6.0;
                const Location2 p[] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
                for (int k = 0; k < 4; ++k) {
                    platform->appendEdge(new Line(pvector(p[k], p[(k + 1) % 4])));
                }
                platform->recalculate();
                platform->setPlatKind(platForm::kFloor);
                platform->setElevation(100.0);
                platform->setThicknessSteps(192);
                platform->setFloorNo(1);
                platform->setRoomNo2(0);
                floor->addPlatform(platform, -1);
            }
        }
    }
};

void BM_WallHeightsFromPlatforms(benchmark::State& state)
{
    RoomGrid grid(state.range(0));
    grid.makePlatforms();
    for (auto _ : state) {
        state.PauseTiming();
        for (Wall* wall : grid.walls) {
            wall->getHeightSegments().clear();
        }
        state.ResumeTiming();
        grid.document.setWallHeightsFromPlatforms();
    }
    if (grid.walls[1]->getHeightSegments().empty()) {
        state.SkipWithError("no wall took a height from a platform");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(grid.walls.size()));
}

void BM_CutAllPlatformsByRoofs(benchmark::State& state)
{
    RoomGrid grid(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        grid.makePlatforms();
        state.ResumeTiming();
        grid.document.cutAllPlatformsByRoofs();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(grid.walls.size()));
}

void BM_PlatformBoxRtree(benchmark::State& state)
{
    RoomGrid grid(state.range(0));
    grid.makePlatforms();
    std::vector<std::pair<CutBox, size_t>> values;
    SparsePtrArray<platForm*>& list = grid.floor->getPlatforms();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (platForm* p = list.getAt(i)) {
            double left = 0.0;
            double top = 0.0;
            double right = 0.0;
            double bottom = 0.0;
            p->getBox2D(left, top, right, bottom);
            values.emplace_back(CutBox(CutPoint(std::min(left, right), std::min(top, bottom)),
                                       CutPoint(std::max(left, right), std::max(top, bottom))),
                                size_t(i));
        }
    }
    const bgi::rtree<std::pair<CutBox, size_t>, bgi::quadratic<16>> tree(values);
    std::vector<CutBox> wallBoxes;
    for (Wall* wall : grid.walls) {
        const Location2 a = wall->getReferenceLine().getEndPoint(STARTV);
        const Location2 b = wall->getReferenceLine().getEndPoint(ENDV);
        wallBoxes.emplace_back(CutPoint(std::min(a.x, b.x) - 3.0, std::min(a.y, b.y) - 3.0),
                               CutPoint(std::max(a.x, b.x) + 3.0, std::max(a.y, b.y) + 3.0));
    }
    std::vector<std::pair<CutBox, size_t>> hits;
    size_t pairs = 0;
    for (auto _ : state) {
        pairs = 0;
        for (const CutBox& box : wallBoxes) {
            hits.clear();
            tree.query(bgi::intersects(box), std::back_inserter(hits));
            pairs += hits.size();
        }
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = double(pairs);
    state.SetItemsProcessed(state.iterations() * int64_t(grid.walls.size()));
}

void BM_WallCellPairs(benchmark::State& state)
{
    RoomGrid grid(state.range(0));
    grid.makePlatforms();
    std::vector<std::vector<IntRect>> wallBounds;
    std::vector<std::vector<IntRect>> platformBounds;
    grid.document.collectObjectBounds(wallBounds, platformBounds);
    const std::vector<IntRect>& walls = wallBounds[1];
    const std::vector<IntRect>& platforms = platformBounds[1];
    const auto meet = [](const IntRect& a, const IntRect& b) {
        return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
    };
    std::vector<int32_t> near;
    size_t pairs = 0;
    for (auto _ : state) {
        WallCells cells(walls);
        pairs = 0;
        for (const IntRect& platform : platforms) {
            cells.candidates(platform, near);
            for (const int32_t w : near) {
                pairs += meet(walls[size_t(w)], platform) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = double(pairs);
    state.SetItemsProcessed(state.iterations() * int64_t(grid.walls.size()));
}

void roomGridArguments(benchmark::internal::Benchmark* bench)
{
    for (const int64_t walls : {100, 1000, 10000}) {
        bench->Arg(walls);
    }
    bench->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_WallHeightsFromPlatforms)->Apply(roomGridArguments);
BENCHMARK(BM_CutAllPlatformsByRoofs)->Apply(roomGridArguments);
BENCHMARK(BM_PlatformBoxRtree)->Apply(roomGridArguments);
BENCHMARK(BM_WallCellPairs)->Apply(roomGridArguments);

BENCHMARK_MAIN();
