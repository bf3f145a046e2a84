// Projecting and collecting the faces of a 3D view, beside Eigen 3.4
// transforming the same vertices with the same 4x4 matrix (the anchor).
// Figures: ViewProject/N (N faces of 4 vertices projected together, as a
// collection does), ViewProjectEach/N (the same, one call a face),
// EigenProject/N,
// EigenProjectPlaneBounds/N (the anchor also taking each face's unit
// normal and bounds of its images, the rest of a projection's work),
// ViewCollect/N (a whole collection of N faces, half facing the viewer,
// some outside the requested rectangle), and FaceProjectLarge/V
// (one face of V vertices by the threaded loop) against
// FaceProjectLargeSerial/V (the same face by the one-pass code of smaller
// faces), which places the vertex count from which the projection loop is
// spread over threads.
#include <algorithm>
#include <array>
#include <cfloat>
#include <memory>
#include <vector>

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/devTrans3.h"
#include "view3d/Face.h"
#include "view3d/FaceProjectionKernel.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

devTrans3 benchView()
{
    devTrans3 view(800.0, 600.0);
    view.placeCamera(Location3(0, 0, 0), 5000.0, 30.0, 60.0);
    view.setGeneration(1);
    return view;
}

// The view's point transform as an Eigen matrix.
Eigen::Matrix4d eigenMatrix(const devTrans3& view)
{
    Eigen::Matrix4d m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m(r, c) = view.getComposite().get(r, c);
        }
    }
    return m;
}

std::vector<std::unique_ptr<Face>> makeFaces(int64_t count)
{
    std::vector<std::unique_ptr<Face>> faces;
    faces.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        const double x = double(i % 1000);
        const double y = double(i / 1000);
        auto face = std::make_unique<Face>(4);
        face->getVertices() = {Location3(x, y, 0), Location3(x + 1, y, 0), Location3(x + 1, y + 1, 0.5),
                               Location3(x, y + 1, 0.5)};
        face->resizeEdgeData();
        faces.push_back(std::move(face));
    }
    return faces;
}

// The faces projected together, as a collection projects them.
void ViewProject(benchmark::State& state)
{
    const devTrans3 view = benchView();
    auto faces = makeFaces(state.range(0));
    std::vector<Face*> list;
    list.reserve(faces.size());
    for (auto& face : faces) {
        list.push_back(face.get());
    }
    for (auto _ : state) {
        projectFacesParallel(list.data(), list.size(), view, view.getComposite());
        benchmark::DoNotOptimize(faces.back()->getProjectedMaxX());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}

// The faces projected one call each.
void ViewProjectEach(benchmark::State& state)
{
    const devTrans3 view = benchView();
    auto faces = makeFaces(state.range(0));
    for (auto _ : state) {
        for (auto& face : faces) {
            face->projectParallel(view, view.getComposite());
        }
        benchmark::DoNotOptimize(faces.back()->getProjectedMaxX());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}

void EigenProject(benchmark::State& state)
{
    const devTrans3 view = benchView();
    auto faces = makeFaces(state.range(0));
    const Eigen::Matrix4d m = eigenMatrix(view);
    std::vector<Eigen::Vector3d> out(size_t(state.range(0)) * 4);
    for (auto _ : state) {
        size_t k = 0;
        for (auto& face : faces) {
            for (const Location3& p : face->getVertices()) {
                const Eigen::Vector4d h = m * Eigen::Vector4d(p.x, p.y, p.z, 1.0);
                out[k++] = h.head<3>() / h.w();
            }
        }
        benchmark::DoNotOptimize(out.back());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}

// The anchor doing a projection's whole work: each face's images, then the
// unit Newell normal and the bounds of those images, written per face.
void EigenProjectPlaneBounds(benchmark::State& state)
{
    const devTrans3 view = benchView();
    auto faces = makeFaces(state.range(0));
    const Eigen::Matrix4d m = eigenMatrix(view);
    std::vector<Eigen::Vector3d> out(size_t(state.range(0)) * 4);
    std::vector<Eigen::Vector3d> normals(size_t(state.range(0)));
    std::vector<Eigen::Vector3d> lows(size_t(state.range(0)));
    std::vector<Eigen::Vector3d> highs(size_t(state.range(0)));
    for (auto _ : state) {
        size_t k = 0;
        for (size_t f = 0; f < faces.size(); ++f) {
            const size_t first = k;
            Eigen::Vector3d lo = Eigen::Vector3d::Constant(DBL_MAX);
            Eigen::Vector3d hi = Eigen::Vector3d::Constant(-DBL_MAX);
            for (const Location3& p : faces[f]->getVertices()) {
                const Eigen::Vector4d h = m * Eigen::Vector4d(p.x, p.y, p.z, 1.0);
                out[k] = h.head<3>() / h.w();
                lo = lo.cwiseMin(out[k]);
                hi = hi.cwiseMax(out[k]);
                ++k;
            }
            Eigen::Vector3d n = Eigen::Vector3d::Zero();
            for (size_t i = first; i < k; ++i) {
                const Eigen::Vector3d& a = out[i];
                const Eigen::Vector3d& b = out[i + 1 == k ? first : i + 1];
                n += Eigen::Vector3d((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                                     (a.x() - b.x()) * (a.y() + b.y()));
            }
            normals[f] = n.normalized();
            lows[f] = lo;
            highs[f] = hi;
        }
        benchmark::DoNotOptimize(out.back());
        benchmark::DoNotOptimize(normals.back());
        benchmark::DoNotOptimize(highs.back());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}

// A collection of N faces as a view meets them: every other face is wound
// the other way, so that half face the viewer and half away (as the sides
// of a closed model do), and the requested rectangle leaves out the fifth
// of the scene furthest right, so that some faces lie outside it. The
// faces that face the viewer inside the rectangle go through the filters
// and onto the list; the share collected is counted.
void ViewCollect(benchmark::State& state)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floorPlan = *document.getFloorPlan(1);
    viewScene scene(&document, &floorPlan, 2, false, false);
    plan3D& model = *floorPlan.getPlan3D();
    // One transform, placed anew each round (its own construction is no
    // part of a collection).
    devTrans3 view = benchView();
    double lowX = DBL_MAX;
    double highX = -DBL_MAX;
    int64_t index = 0;
    for (auto& face : makeFaces(state.range(0))) {
        std::vector<Location3>& vertices = face->getVertices();
        if (index++ % 2 == 1) {
            std::reverse(vertices.begin(), vertices.end());
        }
        for (const Location3& vertex : vertices) {
            const double x = view.getComposite().transformPoint(vertex).x;
            lowX = std::min(lowX, x);
            highX = std::max(highX, x);
        }
        model.addPolygonFace(vertices.data(), nullptr, 4, false, -1, 51, 0, nullptr, false);
    }
    const std::array<double, 4> window = {-1e9, -1e9, lowX + 0.8 * (highX - lowX), 1e9};
    int step = 0;
    size_t collected = 0;
    for (auto _ : state) {
        // A new transform each round: every face is projected again.
        view.placeCamera(Location3(0, 0, 0), 5000.0 + (step++ % 2), 30.0, 60.0);
        scene.setConv3D(view);
        scene.collectFaces(nullptr, scene.getFaces(), window);
        collected = scene.getFaces().size();
        benchmark::DoNotOptimize(collected);
    }
    state.counters["collected"] = double(collected) / double(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

Face makeLargeFace(int64_t vertices)
{
    Face face(static_cast<int32_t>(vertices));
    for (int64_t i = 0; i < vertices; ++i) {
        face.getVertices()[size_t(i)] = Location3(double(i), double(i % 7), 0.0);
    }
    face.resizeEdgeData();
    return face;
}

// One large face by the loop spread over threads, and by the one-pass code
// a face below the threaded size takes, at every size: where the first
// becomes the faster places the threaded size.
void FaceProjectLarge(benchmark::State& state)
{
    const devTrans3 view = benchView();
    Face face = makeLargeFace(state.range(0));
    for (auto _ : state) {
        projectFaceThreaded(face, view, view.getComposite());
        benchmark::DoNotOptimize(face.getProjectedMaxX());
    }
}

void FaceProjectLargeSerial(benchmark::State& state)
{
    const devTrans3 view = benchView();
    Face face = makeLargeFace(state.range(0));
    for (auto _ : state) {
        projectFaceInOnePass(face, view, view.getComposite());
        benchmark::DoNotOptimize(face.getProjectedMaxX());
    }
}

} // namespace

BENCHMARK(ViewProject)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewProjectEach)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(EigenProject)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(EigenProjectPlaneBounds)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewCollect)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FaceProjectLarge)->RangeMultiplier(4)->Range(64, 1 << 20);
BENCHMARK(FaceProjectLargeSerial)->RangeMultiplier(4)->Range(64, 1 << 20);
BENCHMARK_MAIN();
