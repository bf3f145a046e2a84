#include "shape/SurfaceWireBuilder.h"

#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt2d.hxx>

#include <cmath>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "shape/CurvedFaceMesher.h"
#include "shape/Surface.h"

namespace {

constexpr double kWireTolerance = 1e-7;

struct WireCorner {
    gp_Pnt2d uv;
    TopoDS_Vertex vertex;
};

TopoDS_Edge makeWireEdge(BRep_Builder& builder, const Surface& surface, const Line& planEdge,
                         const WireCorner& from, const WireCorner& to, bool degenerate)
{
    TopoDS_Edge edge;
    builder.MakeEdge(edge);
    builder.Add(edge, TopoDS::Vertex(from.vertex.Oriented(TopAbs_FORWARD)));
    builder.Add(edge, TopoDS::Vertex(to.vertex.Oriented(TopAbs_REVERSED)));
    const Handle(Geom_Surface)& geometry = surface.getSurface();
    if (degenerate) {
        builder.Degenerated(edge, Standard_True);
    } else {
        double first = 0.0;
        double last = 0.0;
        const Handle(Geom2d_Curve) curve = surface.makePCurve(planEdge, first, last);
        builder.UpdateEdge(edge, curve, geometry, TopLoc_Location(), kWireTolerance);
        builder.Range(edge, first, last);
        buildEdgeCurve3d(edge, geometry);
    }
    BRep_Tool::SetUVPoints(edge, geometry, TopLoc_Location(), from.uv, to.uv);
    return edge;
}

} // namespace

SurfaceWireBuilder::SurfaceWireBuilder(const polyLine& loop, const Surface& surface)
    : mPolyline(&loop), mSurface(&surface)
{
    std::vector<const Line*> planEdges;
    for (int32_t i = 0; i < loop.numEdges(); ++i) {
        if (!loop.isEdgeSlotEmpty(i)) {
            planEdges.push_back(&loop.getLine(i));
        }
    }
    const size_t n = planEdges.size();
    mDegenerate.assign(n, false);
    std::vector<WireCorner> corners(n);
    for (size_t i = 0; i < n; ++i) {
        const Location2 start = planEdges[i]->getEndPoint(STARTV);
        const Location2 uv = surface.toParameters(start);
        const Location3 point = surface.getPoint(start);
        corners[i].uv = gp_Pnt2d(uv.x, uv.y);
        mBuilder.MakeVertex(corners[i].vertex, gp_Pnt(point.x, point.y, point.z), kWireTolerance);
    }
    for (size_t i = 0; i < n; ++i) {
        mDegenerate[i] = corners[i].uv.Distance(corners[(i + 1) % n].uv) <= kWireTolerance;
    }
    // The start of a degenerate edge takes the parameters and the vertex of
    // the next corner that begins an edge of some length.
    if (n >= 2) {
        for (size_t i = 0; i < n; ++i) {
            if (!mDegenerate[i]) {
                continue;
            }
            for (size_t k = 1; k < n; ++k) {
                const size_t j = (i + k) % n;
                if (!mDegenerate[j]) {
                    corners[i] = corners[j];
                    break;
                }
            }
        }
    }
    mBuilder.MakeWire(mWire);
    mEdges.assign(n, TopoDS_Edge());
    for (size_t o = n; o-- > 0;) {
        mEdges[o] =
            makeWireEdge(mBuilder, surface, *planEdges[o], corners[(o + 1) % n], corners[o], mDegenerate[o]);
        if (!mDegenerate[o]) {
            mBuilder.Add(mWire, mEdges[o]);
        }
    }
}
