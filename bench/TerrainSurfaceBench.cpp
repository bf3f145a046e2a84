// The terrain's surface: N random points with heights inside a square site,
// two outlines across it forced in as edges, and the refinement of every
// triangle whose longest side is longer than the triangle size (chosen so
// that the refined surface has about 2N triangles).
//
// Anchor: CGAL's Constrained_Delaunay_triangulation_2 of the same points,
// site outline and outline edges, refined by its Delaunay mesher with a
// size bound of the same triangle size (BM_CgalSurface/N). Each figure
// reports the triangles it made (counter "triangles") and points per second.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "TerrainSite.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include "terrain/TerrainSurface.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Delaunay_mesh_vertex_base_2<Kernel>;
using FaceBase = CGAL::Delaunay_mesh_face_base_2<Kernel>;
using Store = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Store, CGAL::Exact_predicates_tag>;
using Criteria = CGAL::Delaunay_mesh_size_criteria_2<Cdt>;

constexpr double kSide = bench::kTerrainSiteSide;

const std::vector<std::vector<Location3>>& outlines()
{
    static const std::vector<std::vector<Location3>> lines = {
        {{1000, 1300, 20}, {8700, 6400, 30}, {3000, 9100, 5}},
        {{500, 8000, 0}, {9500, 2200, 0}},
    };
    return lines;
}

TerrainSpace::TerrainPolygon site()
{
    TerrainSpace::TerrainPolygon square;
    square.getVertices() = {{0, 0, 0}, {kSide, 0, 0}, {kSide, kSide, 0}, {0, kSide, 0}};
    square.setClosed(true);
    return square;
}

void BM_Surface(benchmark::State& state)
{
    const std::vector<Location3> points = bench::terrainSitePoints(state.range(0));
    const double size = bench::terrainSiteTriangleSize(state.range(0));
    int32_t triangles = 0;
    for (auto _ : state) {
        TerrainSpace::TerrainSurface surface(nullptr);
        surface.setTriangleSize(size);
        surface.setPerimeter(site(), true);
        for (const Location3& p : points) {
            surface.addSamplePoint(p);
        }
        for (const auto& line : outlines()) {
            TerrainSpace::TerrainPolygon outline;
            outline.getVertices() = line;
            surface.addPolygon(outline, TerrainSpace::TerrainSurface::kOutlineBreakSide);
        }
        surface.triangulate(false);
        triangles = surface.getTriangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = triangles;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CgalSurface(benchmark::State& state)
{
    const std::vector<Location3> points = bench::terrainSitePoints(state.range(0));
    const double size = bench::terrainSiteTriangleSize(state.range(0));
    int64_t triangles = 0;
    for (auto _ : state) {
        Cdt cdt;
        const Kernel::Point_2 corners[4] = {{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}};
        for (int i = 0; i < 4; ++i) {
            cdt.insert_constraint(corners[i], corners[(i + 1) % 4]);
        }
        std::vector<Kernel::Point_2> sites;
        sites.reserve(points.size());
        for (const Location3& p : points) {
            sites.emplace_back(p.x, p.y);
        }
        cdt.insert(sites.begin(), sites.end());
        for (const auto& line : outlines()) {
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                cdt.insert_constraint(Kernel::Point_2(line[i].x, line[i].y), Kernel::Point_2(line[i + 1].x, line[i + 1].y));
            }
        }
        // The shape bound 0 leaves the angles alone: only the size counts.
        CGAL::refine_Delaunay_mesh_2(cdt, Criteria(0.0, size));
        triangles = int64_t(cdt.number_of_faces());
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = double(triangles);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Surface)->RangeMultiplier(10)->Range(1000, 100000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalSurface)->RangeMultiplier(10)->Range(1000, 100000)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
