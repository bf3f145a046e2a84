#include "cad/PolyLineSolidBuilder.h"

#include <algorithm>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <TopExp_Explorer.hxx>
#include <BRep_Builder.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <ShapeFix_Face.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>
#include <gp_Pnt.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepFill.hxx>
#include <BRepLib_MakeSolid.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Plane.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp.hxx>
#include <gp_Lin.hxx>
#include <gp_Vec2d.hxx>
#include <TopLoc_Location.hxx>
#include <Geom_Line.hxx>
#include <ElSLib.hxx>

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

} // namespace

PolyLineSolidBuilder::PolyLineSolidBuilder(const polyLine& polygonA, const polyLine& polygonB,
                                           const Handle(Geom_Surface)& surfaceA,
                                           const Handle(Geom_Surface)& surfaceB)
{
    build({cornersOf(polygonA)}, {cornersOf(polygonB)}, surfaceA, surfaceB);
}

PolyLineSolidBuilder::PolyLineSolidBuilder(const std::vector<Location2>& polygonA,
                                           const std::vector<Location2>& polygonB,
                                           const Handle(Geom_Surface)& surfaceA,
                                           const Handle(Geom_Surface)& surfaceB)
{
    build({polygonA}, {polygonB}, surfaceA, surfaceB);
}

PolyLineSolidBuilder::PolyLineSolidBuilder(const std::vector<std::vector<Location2>>& loopsA,
                                           const std::vector<std::vector<Location2>>& loopsB,
                                           const Handle(Geom_Surface)& surfaceA,
                                           const Handle(Geom_Surface)& surfaceB)
{
    build(loopsA, loopsB, surfaceA, surfaceB);
}

namespace {

// The corners of one loop on a surface, as vertices and edges; a corner
// that coincides with the one before it shares its vertex, so that the
// faces close, and the edge between them is null.
struct SurfaceLoop {
    std::vector<TopoDS_Vertex> vertices;
    std::vector<TopoDS_Edge> edges;
    // The vertices' points.
    std::vector<gp_Pnt> points;
};

// The straight edge from one vertex to another, run from 0 at the first to
// its length at the second: the edge the kernel's edge maker gives for two
// vertices, made without its search of the curve for their parameters,
// which the line through them already knows.
TopoDS_Edge solidEdgeBetween(const TopoDS_Vertex& from, const TopoDS_Vertex& to)
{
    if (from.IsSame(to)) {
        return {};
    }
    const gp_Pnt p = BRep_Tool::Pnt(from);
    const gp_Pnt q = BRep_Tool::Pnt(to);
    const double length = p.Distance(q);
    if (!(length > gp::Resolution())) {
        throw Standard_ConstructionError("polygon solid: no edge");
    }
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge, new Geom_Line(gp_Lin(p, gp_Dir(gp_Vec(p, q)))), Precision::Confusion());
    builder.Add(edge, from.Oriented(TopAbs_FORWARD));
    builder.Add(edge, to.Oriented(TopAbs_REVERSED));
    builder.Range(edge, 0.0, length);
    return edge;
}

// The vertices of a loop's corners on a surface, the edges left empty.
SurfaceLoop loopVerticesOnSurface(const std::vector<Location2>& corners, const Handle(Geom_Surface)& surface)
{
    const size_t n = corners.size();
    SurfaceLoop loop;
    std::vector<gp_Pnt> points(n);
    for (size_t i = 0; i < n; ++i) {
        points[i] = surface->Value(corners[i].x, corners[i].y);
    }
    loop.vertices.resize(n);
    loop.points.resize(n);
    BRep_Builder builder;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && points[i].Distance(points[i - 1]) <= kSameCorner) {
            loop.vertices[i] = loop.vertices[i - 1];
            loop.points[i] = loop.points[i - 1];
        } else if (i + 1 == n && points[i].Distance(points[0]) <= kSameCorner) {
            loop.vertices[i] = loop.vertices[0];
            loop.points[i] = loop.points[0];
        } else {
            builder.MakeVertex(loop.vertices[i], points[i], Precision::Confusion());
            loop.points[i] = points[i];
        }
    }
    loop.edges.resize(n);
    return loop;
}

SurfaceLoop loopOnSurface(const std::vector<Location2>& corners, const Handle(Geom_Surface)& surface)
{
    const size_t n = corners.size();
    SurfaceLoop loop = loopVerticesOnSurface(corners, surface);
    for (size_t i = 0; i < n; ++i) {
        loop.edges[i] = solidEdgeBetween(loop.vertices[i], loop.vertices[(i + 1) % n]);
    }
    return loop;
}

TopoDS_Wire wireOf(const std::vector<TopoDS_Edge>& edges)
{
    BRepBuilderAPI_MakeWire wire;
    for (const TopoDS_Edge& edge : edges) {
        if (!edge.IsNull()) {
            wire.Add(edge);
        }
    }
    if (!wire.IsDone()) {
        throw Standard_ConstructionError("polygon solid: open wire");
    }
    return wire.Wire();
}

int realEdges(const std::vector<TopoDS_Edge>& edges)
{
    int count = 0;
    for (const TopoDS_Edge& edge : edges) {
        count += edge.IsNull() ? 0 : 1;
    }
    return count;
}

// The corners of a wire in the order it runs.
std::vector<gp_Pnt> cornersOfWire(const TopoDS_Wire& wire)
{
    std::vector<gp_Pnt> corners;
    for (BRepTools_WireExplorer it(wire); it.More(); it.Next()) {
        corners.push_back(BRep_Tool::Pnt(it.CurrentVertex()));
    }
    return corners;
}

// One edge of a face's loop as the loop runs it, and the point it starts
// from there; a null edge (a corner repeated) is passed over.
struct ChainedEdge {
    const TopoDS_Edge& edge;
    bool reversed;
    const gp_Pnt& start;
};

// The wire of edges that each start where the one before ends, each turned
// as given, and its corners in the order it runs. The loops here are made in
// order on shared vertices, so the wire needs none of the kernel's search
// for how its edges connect.
TopoDS_Wire chainedWire(const std::vector<ChainedEdge>& chain, std::vector<gp_Pnt>& corners)
{
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    corners.clear();
    for (const ChainedEdge& link : chain) {
        if (link.edge.IsNull()) {
            continue;
        }
        builder.Add(wire, link.reversed ? TopoDS_Shape(link.edge.Reversed()) : TopoDS_Shape(link.edge));
        corners.push_back(link.start);
    }
    if (corners.empty()) {
        throw Standard_ConstructionError("polygon solid: open wire");
    }
    wire.Closed(Standard_True);
    return wire;
}

// Newell's sum over a closed loop: twice its area along the normal about
// which it runs counter-clockwise.
gp_Vec loopAreaVector(const std::vector<gp_Pnt>& corners)
{
    gp_Vec sum(0.0, 0.0, 0.0);
    for (size_t i = 0; i < corners.size(); ++i) {
        const gp_Pnt& p = corners[i];
        const gp_Pnt& q = corners[(i + 1) % corners.size()];
        sum += gp_Vec((p.Y() - q.Y()) * (p.Z() + q.Z()), (p.Z() - q.Z()) * (p.X() + q.X()),
                      (p.X() - q.X()) * (p.Y() + q.Y()));
    }
    return sum;
}

// A wire and its corners in the order it runs.
struct CorneredWire {
    TopoDS_Wire wire;
    std::vector<gp_Pnt> corners;
};

// The planar face of an outer wire with its holes made on the plane the
// corners give, each wire turned to run as a face's loops run (the outer
// one counter-clockwise about the plane's normal, holes against it): no
// search for a plane and no test of which side bounds the face, which cost
// far more than the face. The face looks along the plane's normal. Null
// when a corner lies off that plane by more than the kernel's tolerance, or
// the outer loop has no area.
TopoDS_Face faceOnCornersPlane(const CorneredWire& outer, const std::vector<CorneredWire>& holes)
{
    const std::vector<gp_Pnt>& corners = outer.corners;
    const gp_Vec area = loopAreaVector(corners);
    // Written so that a corner that is no number fails every test.
    if (corners.size() < 3 || !(area.Magnitude() > Precision::Confusion())) {
        return {};
    }
    const gp_Pln plane(corners.front(), gp_Dir(area));
    auto onPlane = [&plane](const std::vector<gp_Pnt>& points) {
        for (const gp_Pnt& point : points) {
            if (!(plane.Distance(point) <= Precision::Confusion())) {
                return false;
            }
        }
        return true;
    };
    if (!onPlane(corners)) {
        return {};
    }
    BRepBuilderAPI_MakeFace face(plane, outer.wire, Standard_False);
    if (!face.IsDone()) {
        return {};
    }
    const gp_Vec normal(plane.Axis().Direction());
    for (const CorneredWire& hole : holes) {
        if (!onPlane(hole.corners)) {
            return {};
        }
        TopoDS_Wire turned = hole.wire;
        if (loopAreaVector(hole.corners).Dot(normal) > 0.0) {
            turned.Reverse();
        }
        face.Add(turned);
    }
    return face.Face();
}

// The planar face of a wire, as the kernel finds its plane and side.
TopoDS_Face faceOfWire(const TopoDS_Wire& outer, const std::vector<CorneredWire>& holes)
{
    BRepBuilderAPI_MakeFace face(outer, Standard_True);
    if (!face.IsDone()) {
        throw Standard_ConstructionError("polygon solid: no planar face");
    }
    for (const CorneredWire& hole : holes) {
        face.Add(hole.wire);
    }
    if (holes.empty()) {
        return face.Face();
    }
    // Holes must run against the outer loop.
    ShapeFix_Face fixer(face.Face());
    fixer.FixOrientation();
    return fixer.Face();
}

// Every edge keeps its curve in the face's plane: what measures or meshes
// the solid later does not project each edge again. A straight edge's curve
// there is the line through its plane parameters, run at the edge's own
// parameters (the plane's parameters measure length as space does); any
// other edge is projected by the kernel.
void keepEdgeCurvesInPlane(const TopoDS_Face& face)
{
    TopLoc_Location faceLocation;
    const Handle(Geom_Plane) surface = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, faceLocation));
    BRep_Builder builder;
    for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
        TopLoc_Location location;
        double first = 0.0;
        double last = 0.0;
        const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(BRep_Tool::Curve(edge, location, first, last));
        if (!surface.IsNull() && faceLocation.IsIdentity() && !line.IsNull() && location.IsIdentity()) {
            const gp_Ax3& frame = surface->Position();
            const gp_Lin& lin = line->Lin();
            const gp_Vec along(lin.Direction());
            const gp_Vec2d inPlane(along.Dot(gp_Vec(frame.XDirection())), along.Dot(gp_Vec(frame.YDirection())));
            // An edge that leaves the plane would run at other parameters
            // there; the kernel's projection handles it.
            if (std::abs(inPlane.Magnitude() - 1.0) <= 1e-9) {
                double u = 0.0;
                double v = 0.0;
                ElSLib::Parameters(surface->Pln(), lin.Location(), u, v);
                builder.UpdateEdge(edge, new Geom2d_Line(gp_Pnt2d(u, v), gp_Dir2d(inPlane)), face,
                                   BRep_Tool::Tolerance(edge));
                continue;
            }
        }
        BRepLib::BuildPCurveForEdgeOnPlane(edge, face);
    }
}

// The way a planar face looks, its orientation taken into account.
gp_Vec planarFaceNormal(const TopoDS_Face& face)
{
    BRepAdaptor_Surface surface(face, Standard_False);
    if (surface.GetType() != GeomAbs_Plane) {
        throw Standard_ConstructionError("polygon solid: a face that is not planar");
    }
    gp_Vec normal(surface.Plane().Axis().Direction());
    if (face.Orientation() == TopAbs_REVERSED) {
        normal.Reverse();
    }
    return normal;
}

// A planar face and the way it looks.
struct LookingFace {
    TopoDS_Face face;
    gp_Vec normal;
};

// The planar face of an outer wire with its holes, on the plane of its
// corners or, failing that, the kernel's.
LookingFace planarFace(const CorneredWire& outer, const std::vector<CorneredWire>& holes)
{
    LookingFace made;
    made.face = faceOnCornersPlane(outer, holes);
    if (!made.face.IsNull()) {
        made.normal = loopAreaVector(outer.corners).Normalized();
    } else {
        made.face = faceOfWire(outer.wire, holes);
        made.normal = planarFaceNormal(made.face);
    }
    keepEdgeCurvesInPlane(made.face);
    return made;
}

// The corners of a loop's edges in the order the loop runs them.
CorneredWire wireOfLoop(const SurfaceLoop& loop)
{
    std::vector<ChainedEdge> chain;
    chain.reserve(loop.edges.size());
    for (size_t i = 0; i < loop.edges.size(); ++i) {
        chain.push_back({loop.edges[i], false, loop.points[i]});
    }
    CorneredWire made;
    made.wire = chainedWire(chain, made.corners);
    return made;
}

// The planar face of an outer loop with its holes.
LookingFace planarFaceWithHoles(const std::vector<SurfaceLoop>& loops)
{
    std::vector<CorneredWire> holes;
    for (size_t i = 1; i < loops.size(); ++i) {
        if (realEdges(loops[i].edges) >= 3) {
            holes.push_back(wireOfLoop(loops[i]));
        }
    }
    return planarFace(wireOfLoop(loops.front()), holes);
}

// The face turned, when needed, so that it looks along outward.
TopoDS_Face facingOutward(const LookingFace& made, const gp_Vec& outward)
{
    TopoDS_Face face = made.face;
    if (made.normal.Dot(outward) < 0.0) {
        face.Reverse();
    }
    return face;
}

} // namespace

double doubledLoopArea(const std::vector<Location2>& loop)
{
    double sum = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Location2& p = loop[i];
        const Location2& q = loop[(i + 1) % loop.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

namespace {

// --- Polygons on curved surfaces ------------------------------------------------
// A polygon edge given in a curved surface's parameters is the curve that
// runs straight in those parameters: along a cylinder's axis a line, round
// it an arc, otherwise a helix.

bool isPlaneSurface(const Handle(Geom_Surface)& surface)
{
    return surface->IsKind(STANDARD_TYPE(Geom_Plane));
}

TopoDS_Edge curvedEdgeBetween(const Handle(Geom_Surface)& surface, const Location2& p, const Location2& q,
                              const TopoDS_Vertex& from, const TopoDS_Vertex& to)
{
    if (from.IsSame(to)) {
        return {};
    }
    const gp_Pnt2d a(p.x, p.y);
    const gp_Pnt2d b(q.x, q.y);
    const double length = a.Distance(b);
    if (!(length > 0.0)) {
        throw Standard_ConstructionError("polygon solid: an edge of no length on a curved surface");
    }
    const Handle(Geom2d_Line) line = new Geom2d_Line(a, gp_Dir2d(b.X() - a.X(), b.Y() - a.Y()));
    BRepBuilderAPI_MakeEdge edge(line, surface, from, to, 0.0, length);
    if (!edge.IsDone()) {
        throw Standard_ConstructionError("polygon solid: no edge on a curved surface");
    }
    TopoDS_Edge made = edge.Edge();
    BRepLib::BuildCurves3d(made);
    return made;
}

// The corners of a loop on a curved surface, as vertices and edges running
// straight in the surface's parameters.
SurfaceLoop curvedLoopOnSurface(const std::vector<Location2>& corners, const Handle(Geom_Surface)& surface)
{
    SurfaceLoop loop = loopVerticesOnSurface(corners, surface);
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        loop.edges[i] = curvedEdgeBetween(surface, corners[i], corners[(i + 1) % n], loop.vertices[i],
                                          loop.vertices[(i + 1) % n]);
    }
    return loop;
}

// The face of the loops (outer one first) on the curved surface, looking the
// way the surface's normal (du x dv) does: the outer wire runs
// counter-clockwise in the parameters, the holes clockwise.
TopoDS_Face curvedFaceOfLoops(const std::vector<SurfaceLoop>& loops,
                              const std::vector<std::vector<Location2>>& parameters,
                              const Handle(Geom_Surface)& surface)
{
    auto wireRunning = [&](size_t k, bool counterClockwise) {
        TopoDS_Wire wire = wireOf(loops[k].edges);
        if ((doubledLoopArea(parameters[k]) > 0.0) != counterClockwise) {
            wire.Reverse();
        }
        return wire;
    };
    BRepBuilderAPI_MakeFace face(surface, wireRunning(0, true), Standard_False);
    if (!face.IsDone()) {
        throw Standard_ConstructionError("polygon solid: no face on a curved surface");
    }
    for (size_t k = 1; k < loops.size(); ++k) {
        if (realEdges(loops[k].edges) >= 3) {
            face.Add(wireRunning(k, false));
        }
    }
    return face.Face();
}

// The side face between an edge on one surface and the matching edge on the
// other: planar where the two lie in one plane, else the ruled face between
// them. Null when neither edge is there.
TopoDS_Face curvedSideFace(const TopoDS_Edge& onA, const TopoDS_Edge& onB, const TopoDS_Edge& acrossFirst,
                           const TopoDS_Edge& acrossLast)
{
    if (onA.IsNull() && onB.IsNull()) {
        return {};
    }
    if (onA.IsNull() || onB.IsNull()) {
        CorneredWire side;
        side.wire = wireOf({onA, acrossLast, onB, acrossFirst});
        side.corners = cornersOfWire(side.wire);
        return planarFace(side, {}).face;
    }
    return BRepFill::Face(onA, onB);
}

} // namespace

void PolyLineSolidBuilder::buildOnCurvedSurfaces(const std::vector<std::vector<Location2>>& a,
                                                 const std::vector<std::vector<Location2>>& b,
                                                 const Handle(Geom_Surface)& sa, const Handle(Geom_Surface)& sb)
{
    std::vector<SurfaceLoop> loopsA;
    std::vector<SurfaceLoop> loopsB;
    for (size_t k = 0; k < a.size(); ++k) {
        loopsA.push_back(curvedLoopOnSurface(a[k], sa));
        loopsB.push_back(curvedLoopOnSurface(b[k], sb));
    }
    if (realEdges(loopsA.front().edges) < 3 || realEdges(loopsB.front().edges) < 3) {
        return;
    }
    // The faces share the edges on the two surfaces; the side faces each
    // make their own edges across, which sewing joins.
    const double size = std::max(1.0, sa->Value(a.front().front().x, a.front().front().y).Distance(gp::Origin()));
    BRepBuilderAPI_Sewing sewing(1e-6 * size);
    sewing.Add(curvedFaceOfLoops(loopsA, a, sa));
    sewing.Add(curvedFaceOfLoops(loopsB, b, sb));
    for (size_t k = 0; k < a.size(); ++k) {
        const SurfaceLoop& la = loopsA[k];
        const SurfaceLoop& lb = loopsB[k];
        const size_t n = la.vertices.size();
        std::vector<TopoDS_Edge> across(n);
        for (size_t i = 0; i < n; ++i) {
            across[i] = solidEdgeBetween(la.vertices[i], lb.vertices[i]);
        }
        for (size_t i = 0; i < n; ++i) {
            const TopoDS_Face side = curvedSideFace(la.edges[i], lb.edges[i], across[i], across[(i + 1) % n]);
            if (!side.IsNull()) {
                sewing.Add(side);
            }
        }
    }
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    TopExp_Explorer shells(sewn, TopAbs_SHELL);
    if (!shells.More()) {
        throw Standard_ConstructionError("polygon solid: the faces on curved surfaces do not close");
    }
    const TopoDS_Shell shell = TopoDS::Shell(shells.Current());
    if (!BRep_Tool::IsClosed(shell)) {
        throw Standard_ConstructionError("polygon solid: the faces on curved surfaces do not close");
    }
    BRepLib_MakeSolid solid(shell);
    if (!solid.IsDone()) {
        throw Standard_ConstructionError("polygon solid: no solid on curved surfaces");
    }
    TopoDS_Solid made = solid.Solid();
    BRepLib::OrientClosedSolid(made);
    mShape = made;
}

void PolyLineSolidBuilder::build(const std::vector<std::vector<Location2>>& a,
                                 const std::vector<std::vector<Location2>>& b, const Handle(Geom_Surface)& sa,
                                 const Handle(Geom_Surface)& sb)
{
    if (sa.IsNull() || sb.IsNull()) {
        throw Standard_ConstructionError("polygon solid: no surface");
    }
    if (a.size() != b.size() || a.empty()) {
        throw Standard_ConstructionError("polygon solid: loops do not match");
    }
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].size() != b[k].size()) {
            throw Standard_ConstructionError("polygon solid: polygons of different sizes");
        }
    }
    if (a.front().size() < 3) {
        return;
    }
    if (!isPlaneSurface(sa) || !isPlaneSurface(sb)) {
        buildOnCurvedSurfaces(a, b, sa, sb);
        return;
    }
    std::vector<SurfaceLoop> loopsA;
    std::vector<SurfaceLoop> loopsB;
    for (size_t k = 0; k < a.size(); ++k) {
        loopsA.push_back(loopOnSurface(a[k], sa));
        loopsB.push_back(loopOnSurface(b[k], sb));
    }
    if (realEdges(loopsA.front().edges) < 3 || realEdges(loopsB.front().edges) < 3) {
        return;
    }
    // Every face is turned to look out of the solid as it is made: the two
    // polygon faces away from the other surface, each side face away from
    // the material, which lies on the right of an outer loop's edges when
    // it runs clockwise and on the left of a hole's.
    const gp_Pnt onA = sa->Value(a.front().front().x, a.front().front().y);
    const gp_Pnt onB = sb->Value(b.front().front().x, b.front().front().y);
    const gp_Vec fromBToA(onB, onA);
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, facingOutward(planarFaceWithHoles(loopsA), fromBToA));
    builder.Add(shell, facingOutward(planarFaceWithHoles(loopsB), fromBToA.Reversed()));
    int faces = 2;
    for (size_t k = 0; k < a.size(); ++k) {
        const SurfaceLoop& la = loopsA[k];
        const SurfaceLoop& lb = loopsB[k];
        const size_t n = la.vertices.size();
        const bool clockwise = doubledLoopArea(a[k]) < 0.0;
        // The material's side: +1 on the right of the edges, -1 on the left.
        const double materialRight = (k == 0) == clockwise ? 1.0 : -1.0;
        // A corner repeated on both surfaces shares the edge across of the
        // corner it repeats, so that the side faces on either side of it
        // meet on one edge and the shell closes.
        std::vector<TopoDS_Edge> across(n);
        for (size_t i = 0; i < n; ++i) {
            const size_t first = i + 1 == n && la.vertices[i].IsSame(la.vertices[0]) &&
                                         lb.vertices[i].IsSame(lb.vertices[0])
                                     ? 0
                                     : i;
            if (first == 0 && i != 0) {
                across[i] = across[0];
            } else if (i > 0 && la.vertices[i].IsSame(la.vertices[i - 1]) && lb.vertices[i].IsSame(lb.vertices[i - 1])) {
                across[i] = across[i - 1];
            } else {
                across[i] = solidEdgeBetween(la.vertices[i], lb.vertices[i]);
            }
        }
        for (size_t i = 0; i < n; ++i) {
            const size_t next = (i + 1) % n;
            const std::vector<TopoDS_Edge> side{la.edges[i], across[next], lb.edges[i], across[i]};
            if (realEdges(side) < 3) {
                continue;
            }
            // Round the side: along A, across to B, back along B, across
            // to A.
            CorneredWire wire;
            wire.wire = chainedWire({{la.edges[i], false, la.points[i]},
                                     {across[next], false, la.points[next]},
                                     {lb.edges[i], true, lb.points[next]},
                                     {across[i], true, lb.points[i]}},
                                    wire.corners);
            const LookingFace face = planarFace(wire, {});
            // Outward in the surface's parameters is the edge's left normal
            // when the material lies on its right.
            // An edge that has shrunk to a point on A is taken on B.
            const bool onB = la.edges[i].IsNull();
            const Location2& p = onB ? b[k][i] : a[k][i];
            const Location2& q = onB ? b[k][(i + 1) % n] : a[k][(i + 1) % n];
            const double mu = -(q.y - p.y) * materialRight;
            const double mv = (q.x - p.x) * materialRight;
            gp_Pnt at;
            gp_Vec du;
            gp_Vec dv;
            (onB ? sb : sa)->D1((p.x + q.x) / 2.0, (p.y + q.y) / 2.0, at, du, dv);
            builder.Add(shell, facingOutward(face, du * mu + dv * mv));
            ++faces;
        }
    }
    if (faces < 4) {
        return;
    }
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    // Every face already looks out of the solid, so the solid needs no
    // turning (measuring its volume to find out cost as much again as
    // building it).
    builder.Add(solid, shell);
    mShape = solid;
}

TopoDS_Face makePlanarFaceOnSurface(const std::vector<std::vector<Location2>>& loops,
                                    const Handle(Geom_Surface)& surface)
{
    if (surface.IsNull()) {
        throw Standard_ConstructionError("polygon face: no surface");
    }
    if (loops.empty() || loops.front().size() < 3) {
        return {};
    }
    const bool plane = isPlaneSurface(surface);
    std::vector<SurfaceLoop> onSurface;
    for (const std::vector<Location2>& loop : loops) {
        onSurface.push_back(plane ? loopOnSurface(loop, surface) : curvedLoopOnSurface(loop, surface));
    }
    if (realEdges(onSurface.front().edges) < 3) {
        return {};
    }
    if (!plane) {
        return curvedFaceOfLoops(onSurface, loops, surface);
    }
    gp_Pnt at;
    gp_Vec du;
    gp_Vec dv;
    const Location2& first = loops.front().front();
    surface->D1(first.x, first.y, at, du, dv);
    return facingOutward(planarFaceWithHoles(onSurface), du.Crossed(dv));
}
