// The faces of a 3D molding polyline, beside the sweep engine's faces of the
// same path and profile.
//
// The path is N edges along a gentle curve that also climbs, the molding a
// closed rectangle one wide and two high.
//
// BM_MoldingPolyline3DFaces/N: ExtrusionPolyLine3D::build3DFaces into a
// model (the per-point frames, the cut planes, the sweep, the face
// clean-up).
// BM_EngineSweepFaces/N: the engine alone, its own frame carried along the
// same points and the same profile, building into a model; the faces then
// cleaned up as the object's build does.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/ExtrusionPolyLine3D.h"
#include "cad/Line.h"
#include "shape/Extrusion.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "view3d/plan3D.h"

namespace {

std::vector<Location3> risingCurve(int64_t edges)
{
    std::vector<Location3> path;
    path.reserve(size_t(edges + 1));
    for (int64_t i = 0; i <= edges; ++i) {
        const double t = double(i);
        path.push_back({t, 20.0 * std::sin(t / 200.0), t / 100.0});
    }
    return path;
}

MoldingProfile* rectangleProfile()
{
    polyLine outline;
    const std::vector<Location2> corners{{0, 0}, {0, 2}, {1, 2}, {1, 0}};
    for (size_t i = 0; i < corners.size(); ++i) {
        outline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    outline.setClosed(true);
    outline.recalculate();
    return new MoldingProfile(outline);
}

moldingObject* rectangleMolding()
{
    auto* molding = new moldingObject(nullptr);
    molding->setHeight(2.0);
    molding->setProjection(1.0);
    molding->setElevationReference(1);
    molding->setProfileSource(rectangleProfile());
    return molding;
}

void BM_MoldingPolyline3DFaces(benchmark::State& state)
{
    ExtrusionPolyLine3D object;
    object.setFromPoints(risingCurve(state.range(0)));
    object.getMoldingPart().addMolding(rectangleMolding());
    size_t faces = 0;
    for (auto _ : state) {
        plan3D model(nullptr, nullptr);
        object.build3DFaces(model);
        faces = model.getFaces().size();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = double(faces);
}

void BM_EngineSweepFaces(benchmark::State& state)
{
    std::vector<Location3> path = risingCurve(state.range(0));
    std::unique_ptr<moldingObject> molding(rectangleMolding());
    std::vector<double> buffer(ExtrusionPolyLine3D::kProfileCapacity);
    size_t faces = 0;
    for (auto _ : state) {
        plan3D model(nullptr, nullptr);
        {
            ScopedPlan3DFaceList scope(model);
            Extrusion e;
            e.flipFaces = true;
            e.setProfileFrom(molding->getProfileSource(), molding->getHeight(), molding->getProjection(),
                             molding->getElevation(), false, buffer.data(), int32_t(buffer.size()), 0, false);
            e.l3 = path.data();
            e.pathCount = int32_t(path.size());
            Vector3 out;
            out.dy = -1.0;
            out.length = 1.0;
            out.normalized = 1;
            e.outVectors.assign(2, out);
            e.startCap = true;
            e.endCap = true;
            e.build(&model);
            model.cleanUpFaces(false, -1.0, nullptr, nullptr);
        }
        faces = model.getFaces().size();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = double(faces);
}

} // namespace

BENCHMARK(BM_MoldingPolyline3DFaces)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSweepFaces)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
