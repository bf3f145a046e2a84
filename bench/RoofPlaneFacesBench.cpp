// The 3D faces of roof planes built from their layers.
//
// BM_RoofPlaneFaces/N: N roof planes, 96 by 60 on a grid, pitched at 30
// degrees, each with its four layer slots and a 20 by 12 hole in its
// middle; every plane builds its faces into its floor's model (the
// covering, the sheathing and the ceiling each a slab on the plane, the
// rafters none). Its anchor BM_RoofLayerPrisms/N makes, for the same
// planes and layers, the face of the outline with its hole on the layer's
// bottom surface, extruded along the plane's normal by the layer's
// thickness with BRepPrimAPI_MakePrism, and meshes it with
// BRepMesh_IncrementalMesh (linear tolerance one unit).
//
// Each reports the faces made ("faces"; the anchor counts its mesh's
// triangles as "triangles" and the prisms' faces as "faces").
#include <memory>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <benchmark/benchmark.h>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/roofBaseline.h"
#include "shell/PrefMgr.h"
#include "view3d/plan3D.h"

namespace {

constexpr double kPlaneWidth = 96.0;
constexpr double kPlaneDepth = 60.0;
constexpr double kGap = 24.0;

Roof* rectanglePlane(double x0, double y0, double w, double d, double pitch, double height)
{
    auto* plane = new Roof();
    const pvector sides[4] = {pvector(Location2(x0, y0), Location2(x0 + w, y0)),
                              pvector(Location2(x0 + w, y0), Location2(x0 + w, y0 - d)),
                              pvector(Location2(x0 + w, y0 - d), Location2(x0, y0 - d)),
                              pvector(Location2(x0, y0 - d), Location2(x0, y0))};
    plane->setFromSegments(sides, 4);
    plane->getBaseline().setFromPoints(Location2(x0, y0), Location2(x0 + w, y0));
    plane->setPitchAngle(pitch);
    plane->setBaseHeight(height);
    plane->recompute();
    return plane;
}

struct RoofFloor {
    explicit RoofFloor(int64_t count)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        const int64_t perRow = 100;
        for (int64_t i = 0; i < count; ++i) {
            const double x = double(i % perRow) * (kPlaneWidth + kGap);
            const double y = -double(i / perRow) * (kPlaneDepth + kGap);
            Roof* plane = rectanglePlane(x, y, kPlaneWidth, kPlaneDepth, 30.0, 96.0);
            Roof* hole = rectanglePlane(x + 38.0, y - 24.0, 20.0, 12.0, 30.0, 96.0);
            plane->addContained(hole, true);
            hole->resetLayers();
            floor->getPicture().addObject(plane);
            plane->setDocument(document);
            planes.push_back(plane);
        }
    }
    Document document;
    plan* floor = nullptr;
    std::vector<Roof*> planes;
};

void BM_RoofPlaneFaces(benchmark::State& state)
{
    const bool layers = getPrefMgr().getFlag(215);
    getPrefMgr().setFlag(215, true);
    RoofFloor roofs(state.range(0));
    int64_t faces = 0;
    for (auto _ : state) {
        plan3D model(roofs.floor, roofs.document.getGenInfo());
        for (Roof* plane : roofs.planes) {
            plane->build3DFaces(model);
        }
        faces = int64_t(model.getFaces().size());
        benchmark::DoNotOptimize(faces);
    }
    getPrefMgr().setFlag(215, layers);
    state.counters["faces"] = double(faces);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The wire through the loop's corners lifted onto the surface.
TopoDS_Wire liftedWire(const polyLineS& loop, const Roof::Surface& surface)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const Line* edge : loop.getEdges()) {
        const Location2 p = edge->getStart();
        polygon.Add(gp_Pnt(p.x, p.y, surface.heightAt(p.x, p.y)));
    }
    polygon.Close();
    return polygon.Wire();
}

void BM_RoofLayerPrisms(benchmark::State& state)
{
    RoofFloor roofs(state.range(0));
    int64_t faces = 0;
    int64_t triangles = 0;
    for (auto _ : state) {
        faces = 0;
        triangles = 0;
        for (Roof* plane : roofs.planes) {
            for (const RoofLayer& layer : plane->getLayers()) {
                if (layer.isStructure()) {
                    continue;
                }
                const Roof::Surface bottom = plane->getSurface(layer.getOffset(false));
                BRepBuilderAPI_MakeFace face(liftedWire(*plane, bottom));
                for (const polyLineS* loop = plane->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                    face.Add(TopoDS::Wire(liftedWire(*loop, bottom).Reversed()));
                }
                const double t = layer.getThickness();
                const gp_Vec along(bottom.normal[0] * t, bottom.normal[1] * t, bottom.normal[2] * t);
                BRepPrimAPI_MakePrism prism(face.Face(), along);
                const TopoDS_Shape& shape = prism.Shape();
                BRepMesh_IncrementalMesh mesh(shape, 1.0);
                for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
                    ++faces;
                    TopLoc_Location where;
                    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(TopoDS::Face(it.Current()), where);
                    if (!triangulation.IsNull()) {
                        triangles += triangulation->NbTriangles();
                    }
                }
            }
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["faces"] = double(faces);
    state.counters["triangles"] = double(triangles);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_RoofPlaneFaces)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoofLayerPrisms)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
