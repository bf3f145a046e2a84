// Arcs to straight pieces, and closed polylines split into simple pieces,
// beside OpenCASCADE's mesher on the same face.
//
// BM_ToSegments/N: polyLine::toSegments(7.5, 0, largest) of a closed ring of
//   N edges, every other one an outward arc of the circle of radius 100 (each
//   a few degrees, so one or two pieces), the others its chords' neighbours.
// BM_SplitNotchedRound/N: splitIntoSimplePieces of a round N-gon (radius 100)
//   with four notches cut into it: eight reflex corners, so a few cuts, each
//   searching every corner of the outline.
// BM_SplitStar/N: splitIntoSimplePieces of the star ring of the polyline
//   benches (N/2 reflex corners: N/2 cuts, each searching the whole outline,
//   so quadratic; up to 10^4).
// BM_OcctMeshNotchedRound/N, BM_OcctMeshStar/N: BRepMesh_IncrementalMesh of
//   a planar face with the same outline (building the face is not timed), the
//   peer that also turns an outline into simple pieces (triangles).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <TopoDS_Face.hxx>
#include <benchmark/benchmark.h>

#include "StarRing.h"
#include "cad/ArcGeometry.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"

namespace {

std::vector<Location2> notchedRound(int64_t n)
{
    std::vector<Location2> points;
    points.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const double angle = -2.0 * M_PI * double(i) / double(n);
        // Four notches, each a tenth of a quarter wide, radius 60.
        const double quarter = std::fmod(double(i) * 4.0 / double(n), 1.0);
        const double radius = quarter > 0.45 && quarter < 0.55 ? 60.0 : 100.0;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

std::unique_ptr<polyLineS> ringOf(const std::vector<Location2>& points)
{
    auto poly = std::make_unique<polyLineS>();
    poly->setFromPoints(points, false, true);
    return poly;
}

std::unique_ptr<polyLineS> arcRing(int64_t n)
{
    auto poly = std::make_unique<polyLineS>();
    const Location2 centre(0.0, 0.0);
    auto at = [n](int64_t i) {
        const double angle = -2.0 * M_PI * double(i) / double(n);
        return Location2(100.0 * std::cos(angle), 100.0 * std::sin(angle));
    };
    for (int64_t i = 0; i < n; ++i) {
        const Location2 s = at(i);
        const Location2 e = at((i + 1) % n);
        if (i % 2 == 0) {
            ArcGeometry g;
            g.setFromPoints(s, e, centre, 0);
            auto* arc = new cirArc;
            arc->setArcGeometry(g);
            poly->appendEdge(arc);
        } else {
            poly->appendEdge(new Line(pvector(s, e)));
        }
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

TopoDS_Face faceOf(const std::vector<Location2>& points)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const Location2& p : points) {
        polygon.Add(gp_Pnt(p.x, p.y, 0.0));
    }
    polygon.Close();
    return BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
}

void runSplit(benchmark::State& state, const std::vector<Location2>& points)
{
    const std::unique_ptr<polyLineS> poly = ringOf(points);
    double pieces = 0.0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<polyLineS>> out;
        splitIntoSimplePieces(*poly, out, 0.0);
        pieces = double(out.size());
        state.PauseTiming();
        out.clear();
        state.ResumeTiming();
    }
    state.counters["pieces"] = pieces;
}

void runMesh(benchmark::State& state, const std::vector<Location2>& points)
{
    for (auto _ : state) {
        state.PauseTiming();
        TopoDS_Face face = faceOf(points);
        state.ResumeTiming();
        BRepMesh_IncrementalMesh mesh(face, 1.0);
        benchmark::DoNotOptimize(mesh.IsDone());
        state.PauseTiming();
        BRepTools::Clean(face);
        state.ResumeTiming();
    }
}

void BM_ToSegments(benchmark::State& state)
{
    const std::unique_ptr<polyLineS> poly = arcRing(state.range(0));
    double edges = 0.0;
    for (auto _ : state) {
        std::unique_ptr<polyLineS> straight(poly->toSegments(7.5, 0.0, DBL_MAX));
        edges = double(straight->numEdges());
        state.PauseTiming();
        straight.reset();
        state.ResumeTiming();
    }
    state.counters["edges"] = edges;
}

void BM_SplitNotchedRound(benchmark::State& state)
{
    runSplit(state, notchedRound(state.range(0)));
}

void BM_SplitStar(benchmark::State& state)
{
    runSplit(state, bench::star(state.range(0)));
}

void BM_OcctMeshNotchedRound(benchmark::State& state)
{
    runMesh(state, notchedRound(state.range(0)));
}

void BM_OcctMeshStar(benchmark::State& state)
{
    runMesh(state, bench::star(state.range(0)));
}

} // namespace

BENCHMARK(BM_ToSegments)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitNotchedRound)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctMeshNotchedRound)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitStar)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctMeshStar)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
