// Sweeping a profile along a path, beside a plain loop that writes the same
// quads.
//
// The profile is a closed ring of 20 points, the path N points along a
// gentle curve; both compute each segment's mitred ring of points and the
// side quads between the rings.
//
// BM_ExtrusionEdges/N: Extrusion::build without a model (the frames, the
// mitres and the edges) followed by the quads read from its edges.
// BM_PlainQuads/N: a loop that carries the frame along the path, mitres it
// and writes the same quads into a vector.
// BM_MoldingPolyLineFaces/N: the faces of a molding polyline of N - 1 edges
// along the same path with one rectangular molding, built into a 3D model.
// BM_BoxSweepFaces/N: its anchor, Extrusion::build of the same rectangle
// along the same path into a 3D model.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/ExtrusionPolyLine.h"
#include "shape/Extrusion.h"
#include "shape/moldingObject.h"
#include "view3d/plan3D.h"

namespace {

std::vector<double> ringProfile()
{
    std::vector<double> profile;
    for (int i = 0; i <= 20; ++i) {
        const double a = 2.0 * M_PI * double(i % 20) / 20.0;
        profile.push_back(std::cos(a));
        profile.push_back(std::sin(a) + 2.0);
    }
    return profile;
}

std::vector<Location3> curvedPath(int64_t n)
{
    std::vector<Location3> path;
    path.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const double t = double(i);
        path.push_back({t, 20.0 * std::sin(t / 200.0), 0.0});
    }
    return path;
}

struct Quad {
    Location3 corners[4];
};

// The sweep along the path with the profile's points, its side facing -y.
void setUpSweep(Extrusion& e, std::vector<Location3>& path, const double* profile, int32_t coordinates)
{
    e.l3 = path.data();
    e.pathCount = int32_t(path.size());
    Vector3 out;
    out.dy = -1.0;
    out.length = 1.0;
    out.normalized = 1;
    e.outVectors.assign(2, out);
    e.setProfile(profile, coordinates, coordinates, false);
}

void BM_ExtrusionEdges(benchmark::State& state)
{
    const std::vector<double> profile = ringProfile();
    std::vector<Location3> path = curvedPath(state.range(0));
    std::vector<Quad> quads;
    for (auto _ : state) {
        Extrusion e;
        setUpSweep(e, path, profile.data(), 42);
        e.boxProfile.clear();
        e.build(nullptr);
        quads.clear();
        const int32_t ring = e.getTotalCount() / 2;
        for (size_t s = 0; s < e.edgeRings.size(); ++s) {
            const pvector3* row = e.edgeRings[s];
            for (int32_t k = 1; k < ring; ++k) {
                quads.push_back({{row[k - 1].getEndPoint(STARTV), row[k].getEndPoint(STARTV),
                                  row[k].getEndPoint(ENDV), row[k - 1].getEndPoint(ENDV)}});
            }
        }
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["quads"] = double(quads.size());
}

void BM_PlainQuads(benchmark::State& state)
{
    const std::vector<double> profile = ringProfile();
    const std::vector<Location3> path = curvedPath(state.range(0));
    const int32_t ring = 21;
    std::vector<Quad> quads;
    std::vector<Location3> start(ring);
    std::vector<Location3> end(ring);
    for (auto _ : state) {
        quads.clear();
        Location3 up{0, 0, 1};
        for (size_t f = 1; f < path.size(); ++f) {
            const Location3 d = path[f].difference(path[f - 1]).normalized();
            const Location3 out = d.cross(up).normalized();
            const Location3 next =
                f + 1 < path.size() ? path[f + 1].difference(path[f]).normalized() : d;
            const Location3 mitre = (d + next).normalized();
            for (int32_t k = 0; k < ring; ++k) {
                const Location3 offset = out.scaled(profile[2 * k]) + up.scaled(profile[2 * k + 1]);
                const Location3 from = path[f - 1] + offset;
                const double t = mitre.dot(path[f].difference(from)) / mitre.dot(d);
                if (f == 1) {
                    start[size_t(k)] = from;
                }
                end[size_t(k)] = from + d.scaled(t);
            }
            for (int32_t k = 1; k < ring; ++k) {
                quads.push_back({{start[size_t(k - 1)], start[size_t(k)], end[size_t(k)], end[size_t(k - 1)]}});
            }
            std::swap(start, end);
        }
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["quads"] = double(quads.size());
}

// The rectangle a molding 2 out and 3 high sweeps.
constexpr double kBoxProfile[10] = {0.0, 0.0, 2.0, 0.0, 2.0, 3.0, 0.0, 3.0, 0.0, 0.0};

void BM_MoldingPolyLineFaces(benchmark::State& state)
{
    const std::vector<Location3> path = curvedPath(state.range(0));
    ExtrusionPolyLine poly;
    for (size_t i = 1; i < path.size(); ++i) {
        poly.appendEdge(new Line(pvector(Location2(path[i - 1].x, path[i - 1].y), Location2(path[i].x, path[i].y))));
    }
    auto* molding = new moldingObject(nullptr);
    molding->setProjection(2.0);
    molding->setHeight(3.0);
    molding->setElevation(3.0);
    poly.addMolding(molding);
    size_t faces = 0;
    for (auto _ : state) {
        plan3D model(nullptr, nullptr);
        poly.build3DFaces(model);
        faces = model.getFaces().size();
        poly.clearFaces();
    }
    state.counters["faces"] = double(faces);
}

void BM_BoxSweepFaces(benchmark::State& state)
{
    std::vector<Location3> path = curvedPath(state.range(0));
    size_t faces = 0;
    for (auto _ : state) {
        plan3D model(nullptr, nullptr);
        Extrusion e;
        setUpSweep(e, path, kBoxProfile, 10);
        e.startCap = true;
        e.endCap = true;
        e.faceType = 66;
        e.build(&model);
        faces = model.getFaces().size();
    }
    state.counters["faces"] = double(faces);
}

} // namespace

BENCHMARK(BM_MoldingPolyLineFaces)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxSweepFaces)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtrusionEdges)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQuads)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
