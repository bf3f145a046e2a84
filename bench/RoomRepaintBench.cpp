// A repaint of every room of a floor plus 100 hit tests, on floors of N
// rooms laid out as a square grid of 10 ft cells of walls that share their
// vertices.
//
// BM_RoomRepaint/N: each room's display outlines (kept between repaints, as
// the plan window keeps them) drawn into an off-screen window context, then
// 100 points each looked up among the floor's rooms (the floor's room hit
// test, which measures the rooms whose boxes reach the point).
// BM_CairoFillAnchor/N, its anchor: the same outlines as plain polygons,
// filled with cairo on an image surface of the same size, and the same 100
// points tested against each polygon with a plain even-odd test. Both
// report rooms per second.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/windContext.h"
#include "host/DrawDevice.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr double kCell = 120.0;
constexpr int kSurface = 1024;

// A floor of n by n cells.
struct RoomGrid {
    explicit RoomGrid(int n)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        std::map<std::pair<int, int>, WallVertexPtr> vertices;
        auto vertexAt = [&](int i, int j) {
            WallVertexPtr& v = vertices[{i, j}];
            if (!v) {
                v = std::make_shared<WallVertex>(Location2(i * kCell, j * kCell));
            }
            return v;
        };
        Wall* last = nullptr;
        auto wall = [&](int i0, int j0, int i1, int j1) {
            auto* made = new Wall;
            made->setReferenceLine(pvector(Location2(i0 * kCell, j0 * kCell), Location2(i1 * kCell, j1 * kCell)));
            made->setThickness(6.0);
            made->getVertices() = {vertexAt(i0, j0), vertexAt(i1, j1)};
            for (const WallVertexPtr& vertex : made->getVertices()) {
                vertex->addWall(made, false);
            }
            made->moveToPlan(floor, nullptr);
            last = made;
        };
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i < n; ++i) {
                wall(i, j, i + 1, j);
            }
        }
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; j < n; ++j) {
                wall(i, j, i, j + 1);
            }
        }
        last->update();
        extent = n * kCell;
        for (int32_t k = 0; k < floor->getRooms().size(); ++k) {
            if (room* r = floor->getRooms().getAt(k)) {
                rooms.push_back(r);
            }
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<double> along(0.0, extent);
        for (int k = 0; k < 100; ++k) {
            points.emplace_back(along(random), along(random));
        }
    }
    Document document;
    plan* floor = nullptr;
    double extent = 0.0;
    std::vector<room*> rooms;
    std::vector<Location2> points;
};

// The floors are traced once per size: the benchmark runs each figure
// several times.
RoomGrid& gridOf(int64_t rooms)
{
    // Kept to the end of the process: the floors outlive the benchmarks and
    // are never torn down after the program's own singletons.
    static auto* grids = new std::map<int64_t, std::unique_ptr<RoomGrid>>;
    std::unique_ptr<RoomGrid>& grid = (*grids)[rooms];
    if (!grid) {
        grid = std::make_unique<RoomGrid>(int(std::lround(std::sqrt(double(rooms)))));
    }
    return *grid;
}

void BM_RoomRepaint(benchmark::State& state)
{
    RoomGrid& grid = gridOf(state.range(0));
    TovelView view;
    view.setDocument(&grid.document);
    auto bitmap = std::make_shared<host::Bitmap>(kSurface, kSurface);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    windContext context(&view, holder);
    context.setVisibleRect({0.0, 0.0, double(kSurface), double(kSurface)});
    const std::shared_ptr<layerSet> layers = view.getLayerSet();
    int hitCount = 0;
    // The rooms hit, point by point in the order found: what is picked.
    uint32_t hitDigest = 0;
    for (auto _ : state) {
        for (room* r : grid.rooms) {
            std::vector<std::shared_ptr<polyLineS>> outlines;
            r->getDisplayOutlines(outlines, 0.0);
            for (const std::shared_ptr<polyLineS>& outline : outlines) {
                outline->drawObject(context);
            }
        }
        hitCount = 0;
        hitDigest = 0;
        for (const Location2& p : grid.points) {
            FindInfo info(1.0);
            info.mPoint = p;
            info.mLayerSet = layers.get();
            grid.floor->findInRooms(info);
            hitCount += int(info.getResults().size());
            for (const FindInfoResult& hit : info.getResults()) {
                const auto* r = static_cast<const room*>(hit.mObject);
                hitDigest = hitDigest * 31u + uint32_t(r->getSequence()) + 1u;
            }
        }
        benchmark::DoNotOptimize(hitCount);
    }
    state.counters["rooms"] = double(grid.rooms.size());
    state.counters["hits"] = double(hitCount);
    state.counters["hitDigest"] = double(hitDigest);
    state.SetItemsProcessed(state.iterations() * int64_t(grid.rooms.size()));
}

bool insidePolygon(const std::vector<Location2>& corners, const Location2& p)
{
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Location2& a = corners[i];
        const Location2& b = corners[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

void BM_CairoFillAnchor(benchmark::State& state)
{
    RoomGrid& grid = gridOf(state.range(0));
    std::vector<std::vector<Location2>> polygons;
    for (room* r : grid.rooms) {
        // The outer loop is hit only along its walls: it has no polygon of
        // its own to fill or to test here.
        if (r->getRoomType() == RoomType::kExterior) {
            continue;
        }
        std::vector<std::shared_ptr<polyLineS>> outlines;
        r->getDisplayOutlines(outlines, 0.0);
        for (const std::shared_ptr<polyLineS>& outline : outlines) {
            polygons.emplace_back();
            outline->getVertices(polygons.back());
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSurface, kSurface);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const double scale = double(kSurface) / std::max(grid.extent, 1.0);
    int hitCount = 0;
    for (auto _ : state) {
        for (const std::vector<Location2>& corners : polygons) {
            for (size_t k = 0; k < corners.size(); ++k) {
                const double x = corners[k].x * scale;
                const double y = corners[k].y * scale;
                if (k == 0) {
                    cairo_move_to(cr, x, y);
                } else {
                    cairo_line_to(cr, x, y);
                }
            }
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        hitCount = 0;
        for (const Location2& p : grid.points) {
            for (const std::vector<Location2>& corners : polygons) {
                hitCount += insidePolygon(corners, p) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hitCount);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.counters["rooms"] = double(grid.rooms.size());
    state.counters["hits"] = double(hitCount);
    state.SetItemsProcessed(state.iterations() * int64_t(grid.rooms.size()));
}

BENCHMARK(BM_RoomRepaint)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoFillAnchor)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
