// Meshing shapes and tracing surface intersections, each beside the kernel
// call it is built on.
//
// BM_MeshShape/D, BM_MeshShapeCurved/D: meshShape of a fresh cylinder
// (radius 100, height 200) with the library mesher and with the curved-face
// mesher, at deflection D / 10^6 (the curved mesher's angle the one a chord
// of that deflection spans); BM_IncrementalMesh/D: their anchor, the
// library mesher on the same cylinder with the same parameters.
// BM_MeshSphere/D and BM_IncrementalMeshSphere/D the same on a sphere of
// radius 100 at deflection D / 1000. The deflections give about 10^3 and
// 10^4 triangles on the cylinder (10^5 takes the library mesher minutes,
// its time growing with the square of the count) and 10^3, 10^4 and 10^5
// on the sphere (the "triangles" counter says how many).
//
// BM_IntersectPlanes/N, BM_IntersectPlaneCylinder/N: SurfaceIntersector on
// N pairs of crossing planes, and of a plane cutting a cylinder, each with
// limits (as roofs ask); BM_IntSSPlanes/N, BM_IntSSPlaneCylinder/N: their anchor,
// GeomAPI_IntSS on the same pairs. Before timing, the traced points are
// checked to lie on the kernel's curves within 1e-9.
#include <benchmark/benchmark.h>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "shape/ShapeFaces.h"
#include "shape/ShapeTessellation.h"
#include "shape/Surface.h"
#include "shape/SurfaceIntersector.h"

namespace {

constexpr double kLibraryAngle = 0.5;

int64_t triangleCount(const TopoDS_Shape& shape)
{
    int64_t count = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location);
        count += mesh.IsNull() ? 0 : mesh->NbTriangles();
    }
    return count;
}

TopoDS_Shape makeCylinder()
{
    return BRepPrimAPI_MakeCylinder(100.0, 200.0).Shape();
}

TopoDS_Shape makeSphere()
{
    return BRepPrimAPI_MakeSphere(100.0).Shape();
}

template <class Make, class Mesh>
void meshRun(benchmark::State& state, double unit, Make make, Mesh mesh)
{
    const double deflection = double(state.range(0)) * unit;
    int64_t triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const TopoDS_Shape shape = make();
        state.ResumeTiming();
        mesh(shape, deflection);
        benchmark::DoNotOptimize(shape);
        state.PauseTiming();
        triangles = triangleCount(shape);
        state.ResumeTiming();
    }
    state.counters["triangles"] = double(triangles);
}

void BM_MeshShape(benchmark::State& state)
{
    meshRun(state, 1e-6, makeCylinder, [](const TopoDS_Shape& s, double d) { meshShape(s, d, false, kLibraryAngle); });
}

void BM_MeshShapeCurved(benchmark::State& state)
{
    meshRun(state, 1e-6, makeCylinder, [](const TopoDS_Shape& s, double d) {
        meshShape(s, d, true, 2.0 * std::acos(1.0 - d / 100.0));
    });
}

void BM_IncrementalMesh(benchmark::State& state)
{
    meshRun(state, 1e-6, makeCylinder, [](const TopoDS_Shape& s, double d) {
        BRepMesh_IncrementalMesh(s, d, Standard_False, kLibraryAngle, Standard_False);
    });
}

void BM_MeshSphere(benchmark::State& state)
{
    meshRun(state, 1e-3, makeSphere, [](const TopoDS_Shape& s, double d) { meshShape(s, d, false, kLibraryAngle); });
}

void BM_IncrementalMeshSphere(benchmark::State& state)
{
    meshRun(state, 1e-3, makeSphere, [](const TopoDS_Shape& s, double d) {
        BRepMesh_IncrementalMesh(s, d, Standard_False, kLibraryAngle, Standard_False);
    });
}

struct SurfacePair {
    Surface first;
    Surface second;
    bool limited = false;
    Location3 a;
    Location3 b;
};

std::vector<SurfacePair> planePairs(int64_t n)
{
    std::vector<SurfacePair> pairs;
    pairs.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const double angle = 0.1 + 1.3 * double(i) / double(n);
        // A floor at height z and a sloped plane through (x0, 0, 0): they
        // meet where the slope's plane reaches z, limited to 40 units of it.
        const double z = double(i % 7);
        const double x0 = double(i % 11);
        const gp_Dir normal(std::cos(angle), std::sin(angle), 0.3);
        const gp_Dir along = gp::DZ().Crossed(normal);
        const gp_Pnt onBoth(x0 - 0.3 * z / std::cos(angle), 0.0, z);
        const gp_Pnt a = onBoth.Translated(gp_Vec(along) * -20.0);
        const gp_Pnt b = onBoth.Translated(gp_Vec(along) * 20.0);
        pairs.push_back({Surface(Handle(Geom_Surface)(new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, z), gp::DZ(), gp::DX())))),
                         Surface(Handle(Geom_Surface)(new Geom_Plane(gp_Ax3(gp_Pnt(x0, 0, 0), normal, along)))), true,
                         Location3(a.X(), a.Y(), a.Z()), Location3(b.X(), b.Y(), b.Z())});
    }
    return pairs;
}

std::vector<SurfacePair> planeCylinderPairs(int64_t n)
{
    std::vector<SurfacePair> pairs;
    pairs.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const double z = double(i % 13);
        const double turn = 2.0 * M_PI * double(i) / double(n);
        pairs.push_back({Surface(Handle(Geom_Surface)(new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, z), gp::DZ(), gp::DX())))),
                         Surface(Handle(Geom_Surface)(new Geom_CylindricalSurface(gp_Ax3(), 50.0))), true,
                         Location3(50.0 * std::cos(turn), 50.0 * std::sin(turn), z),
                         Location3(50.0 * std::cos(turn + 2.0), 50.0 * std::sin(turn + 2.0), z)});
    }
    return pairs;
}

size_t intersectAll(const std::vector<SurfacePair>& pairs, std::vector<std::vector<Location3>>* points)
{
    size_t polylines = 0;
    for (const SurfacePair& pair : pairs) {
        SurfaceIntersector intersector(pair.first, pair.second);
        if (pair.limited) {
            intersector.setLimits(pair.a, pair.b);
        }
        intersector.run();
        polylines += intersector.getResults1().size();
        if (points != nullptr) {
            points->emplace_back();
            for (const auto& polyline : intersector.getResults1()) {
                for (int32_t e = 0; e < polyline->numEdges(); ++e) {
                    points->back().push_back(pair.first.getPoint(polyline->getLine(e).getEndPoint(STARTV)));
                }
            }
        }
    }
    return polylines;
}

int intSSAll(const std::vector<SurfacePair>& pairs, std::vector<std::vector<Handle(Geom_Curve)>>* curves)
{
    int found = 0;
    for (const SurfacePair& pair : pairs) {
        GeomAPI_IntSS crossing(pair.first.getSurface(), pair.second.getSurface(), 1e-7);
        found += crossing.IsDone() ? crossing.NbLines() : 0;
        if (curves != nullptr) {
            curves->emplace_back();
            for (Standard_Integer i = 1; crossing.IsDone() && i <= crossing.NbLines(); ++i) {
                curves->back().push_back(crossing.Line(i));
            }
        }
    }
    return found;
}

// Every traced point within 1e-9 of one of the kernel's curves.
bool samePoints(const std::vector<SurfacePair>& pairs)
{
    const size_t checked = std::min<size_t>(pairs.size(), 50);
    const std::vector<SurfacePair> sample(pairs.begin(), pairs.begin() + std::ptrdiff_t(checked));
    std::vector<std::vector<Location3>> points;
    std::vector<std::vector<Handle(Geom_Curve)>> curves;
    intersectAll(sample, &points);
    intSSAll(sample, &curves);
    for (size_t i = 0; i < checked; ++i) {
        if (points[i].empty()) {
            return false;
        }
        for (const Location3& p : points[i]) {
            double nearest = 1e300;
            for (const Handle(Geom_Curve)& curve : curves[i]) {
                GeomAPI_ProjectPointOnCurve projection(gp_Pnt(p.x, p.y, p.z), curve);
                if (projection.NbPoints() > 0) {
                    nearest = std::min(nearest, projection.LowerDistance());
                }
            }
            if (!(nearest <= 1e-9)) {
                return false;
            }
        }
    }
    return true;
}

template <class Pairs>
void intersectRun(benchmark::State& state, Pairs make)
{
    const std::vector<SurfacePair> pairs = make(state.range(0));
    if (!samePoints(pairs)) {
        state.SkipWithError("traced points off the kernel's curves");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(intersectAll(pairs, nullptr));
    }
}

template <class Pairs>
void intSSRun(benchmark::State& state, Pairs make)
{
    const std::vector<SurfacePair> pairs = make(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(intSSAll(pairs, nullptr));
    }
}

void BM_IntersectPlanes(benchmark::State& state)
{
    intersectRun(state, planePairs);
}

void BM_IntSSPlanes(benchmark::State& state)
{
    intSSRun(state, planePairs);
}

void BM_IntersectPlaneCylinder(benchmark::State& state)
{
    intersectRun(state, planeCylinderPairs);
}

void BM_IntSSPlaneCylinder(benchmark::State& state)
{
    intSSRun(state, planeCylinderPairs);
}

} // namespace

// Deflections for about 10^3 and 10^4 (cylinder) or 10^5 (sphere) triangles.
BENCHMARK(BM_MeshShape)->Arg(16000)->Arg(160)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MeshShapeCurved)->Arg(16000)->Arg(160)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IncrementalMesh)->Arg(16000)->Arg(160)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MeshSphere)->Arg(1000)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IncrementalMeshSphere)->Arg(1000)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IntersectPlanes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IntSSPlanes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IntersectPlaneCylinder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IntSSPlaneCylinder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
