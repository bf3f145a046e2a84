// Library symbol meshes built into a floor's 3D model with their faces
// linked across shared edges, beside CGAL's polygon soup to surface mesh
// conversion of the same triangles (which finds the same edge pairs).
//
// The mesh is a grid of squares split into two triangles each; every face
// names its neighbours the way mesh files store them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

struct GridMesh {
    std::vector<Kernel::Point_3> points;
    std::vector<std::vector<std::size_t>> polygons;
    sym3DDxf mesh;
};

// About `faces` triangles: k by k squares of two triangles each.
GridMesh makeGrid(int64_t faces)
{
    const int k = std::max(1, int(std::lround(std::sqrt(double(faces) / 2.0))));
    GridMesh grid;
    auto id = [k](int i, int j) { return std::size_t(j) * std::size_t(k + 1) + std::size_t(i); };
    for (int j = 0; j <= k; ++j) {
        for (int i = 0; i <= k; ++i) {
            grid.points.emplace_back(double(i), double(j), 0.25 * ((i + j) % 3));
        }
    }
    for (int j = 0; j < k; ++j) {
        for (int i = 0; i < k; ++i) {
            grid.polygons.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
            grid.polygons.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    }
    // The stored neighbours: the face across each edge (set up once, as a
    // mesh file holds them).
    std::map<std::pair<std::size_t, std::size_t>, int32_t> faceOfEdge;
    for (std::size_t f = 0; f < grid.polygons.size(); ++f) {
        const auto& p = grid.polygons[f];
        for (std::size_t e = 0; e < 3; ++e) {
            faceOfEdge[{p[e], p[(e + 1) % 3]}] = int32_t(f);
        }
    }
    for (std::size_t f = 0; f < grid.polygons.size(); ++f) {
        const auto& p = grid.polygons[f];
        sym3DFace face;
        face.vertCount = 3;
        face.mEdgeFlags = 7 | sym3DFace::kNeighboursValid;
        for (std::size_t e = 0; e < 3; ++e) {
            const auto& q = grid.points[p[e]];
            face.mVertices[e] = Location3(q.x(), q.y(), q.z());
            const auto across = faceOfEdge.find({p[(e + 1) % 3], p[e]});
            face.mEdgeNeighbours[e] = across != faceOfEdge.end() ? across->second : -1;
        }
        grid.mesh.mFaces.push_back(face);
    }
    return grid;
}

using FacePairs = std::set<std::pair<int32_t, int32_t>>;

FacePairs linkedPairs(plan3D& model)
{
    FacePairs pairs;
    const auto& faces = model.getFaces();
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (int32_t e = 0; e < faces[f]->getVertexCount(); ++e) {
            const int32_t g = faces[f]->getNeighbour(e);
            if (g >= 0) {
                pairs.emplace(std::min(int32_t(f), g), std::max(int32_t(f), g));
            }
        }
    }
    return pairs;
}

FacePairs cgalPairs(const SurfaceMesh& mesh)
{
    FacePairs pairs;
    for (const auto h : mesh.halfedges()) {
        if (mesh.is_border(h) || mesh.is_border(mesh.opposite(h))) {
            continue;
        }
        const int32_t a = int32_t(mesh.face(h).idx());
        const int32_t b = int32_t(mesh.face(mesh.opposite(h)).idx());
        pairs.emplace(std::min(a, b), std::max(a, b));
    }
    return pairs;
}

struct SymbolScene {
    Document document;
    baseSymbol symbol{nullptr};
    SymbolScene() { document.setGenInfo(std::make_unique<genPlanInfo>(&document)); }

    std::unique_ptr<plan3D> build(const sym3DDxf& mesh)
    {
        auto model = std::make_unique<plan3D>(nullptr, document.getGenInfo());
        SymbolMeshRequest request;
        request.target = model.get();
        request.mesh = &mesh;
        request.noStretch = true;
        symbol.buildSymbolMeshFaces(request);
        return model;
    }
};

// The linking alone: the model's faces get the mesh's neighbour entries
// back, then are linked.
void BM_SymbolMeshLinking(benchmark::State& state)
{
    const GridMesh grid = makeGrid(state.range(0));
    SymbolScene scene;
    const std::unique_ptr<plan3D> model = scene.build(grid.mesh);
    {
        // Both find the same pairs of faces (the model keeps the mesh's order).
        SurfaceMesh mesh;
        CGAL::Polygon_mesh_processing::polygon_soup_to_polygon_mesh(grid.points, grid.polygons, mesh);
        if (linkedPairs(*model) != cgalPairs(mesh)) {
            state.SkipWithError("the linked pairs differ from CGAL's");
            return;
        }
    }
    std::vector<std::pair<int32_t, int32_t>> links;
    for (std::size_t f = 0; f < grid.mesh.mFaces.size(); ++f) {
        links.emplace_back(int32_t(f), int32_t(f));
    }
    auto& faces = model->getFaces();
    for (auto _ : state) {
        for (std::size_t f = 0; f < faces.size(); ++f) {
            for (int32_t e = 0; e < 3; ++e) {
                faces[f]->setNeighbour(e, grid.mesh.mFaces[f].mEdgeNeighbours[std::size_t(e)]);
            }
        }
        linkMeshFaceNeighbours(*model, links);
        benchmark::DoNotOptimize(faces.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(grid.polygons.size()));
}

// The whole build: faces made, placed, filed and linked.
void BM_SymbolMeshBuild(benchmark::State& state)
{
    const GridMesh grid = makeGrid(state.range(0));
    SymbolScene scene;
    for (auto _ : state) {
        std::unique_ptr<plan3D> model = scene.build(grid.mesh);
        benchmark::DoNotOptimize(model->getFaces().data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(grid.polygons.size()));
}

void BM_CgalSoupToMesh(benchmark::State& state)
{
    const GridMesh grid = makeGrid(state.range(0));
    for (auto _ : state) {
        SurfaceMesh mesh;
        CGAL::Polygon_mesh_processing::polygon_soup_to_polygon_mesh(grid.points, grid.polygons, mesh);
        benchmark::DoNotOptimize(mesh.number_of_faces());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(grid.polygons.size()));
}

} // namespace

BENCHMARK(BM_SymbolMeshLinking)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbolMeshBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalSoupToMesh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
