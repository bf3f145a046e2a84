// The 3D faces of electrical items on walls against the same boxes built as
// plain faces.
//
// BM_ElectricalWallFaces/N: N outlets, ten to a wall and 8 units apart (so
//   they pair into gangs), each asked for its faces into a fresh model as a
//   3D view asks: the gang of its wall is found, the item built at its slot
//   with its symbol's box mesh of twelve triangles.
// BM_PlainBoxFaces/N: the same twelve triangles moved to each item's place
//   by a precomputed offset and added to a fresh model as faces.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

constexpr size_t kItemsPerWall = 10;

// The triangles of a box 2 wide, 1 deep and 4 high.
std::vector<std::vector<Location3>> boxTriangles()
{
    const Location3 c[8] = {{-1, 0, 0}, {1, 0, 0}, {1, -1, 0}, {-1, -1, 0},
                            {-1, 0, 4}, {1, 0, 4}, {1, -1, 4}, {-1, -1, 4}};
    const int quads[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<std::vector<Location3>> out;
    for (const auto& q : quads) {
        out.push_back({c[q[0]], c[q[1]], c[q[2]]});
        out.push_back({c[q[0]], c[q[2]], c[q[3]]});
    }
    return out;
}

struct WallItems {
    Document document;
    plan* floor = nullptr;
    std::vector<Electrical*> items;
    explicit WallItems(size_t count)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        baseSymbol symbol(nullptr);
        symbol.setSymbolFlags(0x10 | 0x40);
        symbol.setDimension(0, 2.0);
        symbol.setDimension(1, 1.0);
        symbol.setDimension(2, 4.0);
        auto mesh = std::make_unique<sym3DDxf>();
        for (const auto& triangle : boxTriangles()) {
            sym3DFace face;
            face.vertCount = 3;
            for (int i = 0; i < 3; ++i) {
                face.mVertices[i] = triangle[size_t(i)];
            }
            mesh->mFaces.push_back(face);
        }
        symbol.setGeometry3D(std::move(mesh));
        const size_t walls = (count + kItemsPerWall - 1) / kItemsPerWall;
        for (size_t w = 0; w < walls; ++w) {
            auto* wall = new Wall;
            const double y = 200.0 * double(w);
            wall->setReferenceLine(pvector(Location2(0, y), Location2(100, y)));
            wall->setThickness(6.0);
            wall->setFloor(floor);
            wall->getVertices() = {floor->makeWallVertex({0, y}), floor->makeWallVertex({100, y})};
            floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
            for (size_t i = 0; i < kItemsPerWall && items.size() < count; ++i) {
                items.push_back(new Electrical(&symbol, wall, 10.0 + 8.0 * double(i), 0, floor, Electrical::skNONE));
            }
        }
    }
};

void BM_ElectricalWallFaces(benchmark::State& state)
{
    UnitSystemGuard imperial(false);
    const auto count = static_cast<size_t>(state.range(0));
    WallItems scene(count);
    for (auto _ : state) {
        plan3D model(nullptr, scene.document.getGenInfo());
        for (Electrical* item : scene.items) {
            item->build3DFaces(model);
        }
        benchmark::DoNotOptimize(model.getFaces().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

void BM_PlainBoxFaces(benchmark::State& state)
{
    UnitSystemGuard imperial(false);
    const auto count = static_cast<size_t>(state.range(0));
    WallItems scene(count);
    const std::vector<std::vector<Location3>> triangles = boxTriangles();
    std::vector<Location3> places;
    for (const Electrical* item : scene.items) {
        const Location2 at = item->getPlacementFrame().anchor;
        places.emplace_back(at.x, at.y, 1.0);
    }
    for (auto _ : state) {
        plan3D model(nullptr, scene.document.getGenInfo());
        for (const Location3& place : places) {
            for (const auto& triangle : triangles) {
                auto face = std::make_unique<Face>(3);
                std::vector<Location3>& vertices = face->getVertices();
                for (size_t i = 0; i < 3; ++i) {
                    vertices[i] = Location3(triangle[i].x + place.x, triangle[i].y + place.y, triangle[i].z + place.z);
                }
                model.addFace(std::move(face));
            }
        }
        benchmark::DoNotOptimize(model.getFaces().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

} // namespace

BENCHMARK(BM_ElectricalWallFaces)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBoxFaces)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
