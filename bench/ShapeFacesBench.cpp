// The scene faces of a meshed sphere, with the links between neighbouring
// triangles, beside the kernel's mesher alone on the same sphere: the faces
// should cost at most as much again as the mesh, and the memory they take
// on the way should grow with the triangles, not with their square.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <TopoDS_Shape.hxx>

#include <benchmark/benchmark.h>

#include "shape/ShapeFaces.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// The bytes the program holds through operator new, and their peak.
std::atomic<int64_t> gLiveBytes{0};
std::atomic<int64_t> gPeakBytes{0};

void noteAllocated(int64_t bytes)
{
    const int64_t live = gLiveBytes.fetch_add(bytes) + bytes;
    int64_t peak = gPeakBytes.load();
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
    }
}

constexpr double kRadius = 100.0;
// The half radian the library mesher is given by the faces' builder.
constexpr double kAngle = 0.5;

// Deflections that give the sphere about 10^3, 10^4, 10^5 and 10^6 triangles.
double deflectionFor(int64_t triangles)
{
    // The triangle count of a sphere's mesh grows as 1 / deflection.
    return 12.0 * kRadius / static_cast<double>(triangles);
}

void BM_AddShapeFaces(benchmark::State& state)
{
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(kRadius).Shape();
    const double deflection = deflectionFor(state.range(0));
    size_t faces = 0;
    int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BRepTools::Clean(sphere);
        auto model = std::make_unique<plan3D>(nullptr, nullptr);
        std::vector<Face*> made;
        const int64_t before = gLiveBytes.load();
        gPeakBytes.store(before);
        state.ResumeTiming();
        addShapeFaces(sphere, *model, made, deflection, false, kAngle);
        state.PauseTiming();
        faces = made.size();
        peak = gPeakBytes.load() - before;
        model.reset();
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(faces);
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["bytes_per_triangle"] = faces != 0 ? static_cast<double>(peak) / double(faces) : 0.0;
}

void BM_LibraryMeshAlone(benchmark::State& state)
{
    const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(kRadius).Shape();
    const double deflection = deflectionFor(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BRepTools::Clean(sphere);
        state.ResumeTiming();
        BRepMesh_IncrementalMesh mesh(sphere, deflection, Standard_False, kAngle, Standard_False);
        benchmark::DoNotOptimize(mesh.IsDone());
    }
}

} // namespace

// Counting every allocation of the process: the faces, the neighbour map and
// the vectors of the build all come through here.
void* operator new(std::size_t size)
{
    void* block = std::malloc(size + sizeof(std::max_align_t));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    noteAllocated(static_cast<int64_t>(size));
    return static_cast<char*>(block) + sizeof(std::max_align_t);
}

void operator delete(void* pointer) noexcept
{
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
    gLiveBytes.fetch_sub(static_cast<int64_t>(*static_cast<std::size_t*>(block)));
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

BENCHMARK(BM_AddShapeFaces)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryMeshAlone)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
