#include "cad/PolyLineSolidBuilder.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <ShapeFix_Shell.hxx>
#include <gp_Pnt.hxx>

#include "cad/Line.h"
#include "cad/polyLine.h"

namespace {

// Corner points closer than this are one vertex.
constexpr double kSameCorner = 1e-9;

std::vector<Location2> cornersOf(const polyLine& polygon)
{
    std::vector<Location2> corners;
    for (int32_t i = 0; i < polygon.numEdges(); ++i) {
        corners.push_back(polygon.getLine(i).getEndPoint(STARTV));
    }
    return corners;
}

// The planar face through a closed chain of edges (null edges left out).
TopoDS_Face planarFace(const std::vector<TopoDS_Edge>& edges)
{
    BRepBuilderAPI_MakeWire wire;
    int count = 0;
    for (const TopoDS_Edge& edge : edges) {
        if (!edge.IsNull()) {
            wire.Add(edge);
            ++count;
        }
    }
    if (count < 3) {
        return {};
    }
    if (!wire.IsDone()) {
        throw Standard_ConstructionError("polygon solid: open wire");
    }
    BRepBuilderAPI_MakeFace face(wire.Wire(), Standard_True);
    if (!face.IsDone()) {
        throw Standard_ConstructionError("polygon solid: no planar face");
    }
    return face.Face();
}

} // namespace

PolyLineSolidBuilder::PolyLineSolidBuilder(const polyLine& polygonA, const polyLine& polygonB,
                                           const Handle(Geom_Surface)& surfaceA,
                                           const Handle(Geom_Surface)& surfaceB)
{
    build(cornersOf(polygonA), cornersOf(polygonB), surfaceA, surfaceB);
}

PolyLineSolidBuilder::PolyLineSolidBuilder(const std::vector<Location2>& polygonA,
                                           const std::vector<Location2>& polygonB,
                                           const Handle(Geom_Surface)& surfaceA,
                                           const Handle(Geom_Surface)& surfaceB)
{
    build(polygonA, polygonB, surfaceA, surfaceB);
}

void PolyLineSolidBuilder::build(const std::vector<Location2>& a, const std::vector<Location2>& b,
                                 const Handle(Geom_Surface)& sa, const Handle(Geom_Surface)& sb)
{
    if (sa.IsNull() || sb.IsNull()) {
        throw Standard_ConstructionError("polygon solid: no surface");
    }
    if (a.size() != b.size()) {
        throw Standard_ConstructionError("polygon solid: polygons of different sizes");
    }
    const size_t n = a.size();
    if (n < 3) {
        return;
    }
    // Corners on both surfaces; a corner that coincides with the one
    // before it shares its vertex, so that the faces close.
    std::vector<gp_Pnt> pa(n);
    std::vector<gp_Pnt> pb(n);
    for (size_t i = 0; i < n; ++i) {
        pa[i] = sa->Value(a[i].x, a[i].y);
        pb[i] = sb->Value(b[i].x, b[i].y);
    }
    auto makeVertices = [n](const std::vector<gp_Pnt>& points) {
        std::vector<TopoDS_Vertex> vertices(n);
        for (size_t i = 0; i < n; ++i) {
            if (i > 0 && points[i].Distance(points[i - 1]) <= kSameCorner) {
                vertices[i] = vertices[i - 1];
            } else if (i + 1 == n && points[i].Distance(points[0]) <= kSameCorner) {
                vertices[i] = vertices[0];
            } else {
                vertices[i] = BRepBuilderAPI_MakeVertex(points[i]);
            }
        }
        return vertices;
    };
    const std::vector<TopoDS_Vertex> va = makeVertices(pa);
    const std::vector<TopoDS_Vertex> vb = makeVertices(pb);
    auto makeEdge = [](const TopoDS_Vertex& from, const TopoDS_Vertex& to) -> TopoDS_Edge {
        if (from.IsSame(to)) {
            return {};
        }
        BRepBuilderAPI_MakeEdge edge(from, to);
        if (!edge.IsDone()) {
            throw Standard_ConstructionError("polygon solid: no edge");
        }
        return edge.Edge();
    };
    std::vector<TopoDS_Edge> ea(n);
    std::vector<TopoDS_Edge> eb(n);
    std::vector<TopoDS_Edge> across(n);
    for (size_t i = 0; i < n; ++i) {
        ea[i] = makeEdge(va[i], va[(i + 1) % n]);
        eb[i] = makeEdge(vb[i], vb[(i + 1) % n]);
        across[i] = makeEdge(va[i], vb[i]);
    }
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    int faces = 0;
    auto addFace = [&](const std::vector<TopoDS_Edge>& edges) {
        int real = 0;
        for (const TopoDS_Edge& edge : edges) {
            real += edge.IsNull() ? 0 : 1;
        }
        if (real < 3) {
            return;
        }
        builder.Add(shell, planarFace(edges));
        ++faces;
    };
    addFace(ea);
    addFace(eb);
    for (size_t i = 0; i < n; ++i) {
        addFace({ea[i], across[(i + 1) % n], eb[i], across[i]});
    }
    if (faces < 4) {
        return;
    }
    // The faces were made in any orientation: the fixer turns them to agree
    // across their shared edges.
    shell.Closed(Standard_True);
    ShapeFix_Shell fixer(shell);
    fixer.FixFaceOrientation(shell);
    shell = fixer.Shell();
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    if (props.Mass() < 0.0) {
        solid.Reverse();
    }
    mShape = solid;
}
