#include "shape/PolylineSolidBuilder.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <ElSLib.hxx>
#include <GeomFill_Generator.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <StdFail_NotDone.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "cad/polyLine.h"
#include "shape/Surface.h"
#include "shape/SurfaceWireBuilder.h"

namespace {

constexpr double kLoftTolerance = 1e-7;
constexpr double kLoftPi = 3.141592653589793;

auto unwrappedCurve(const Handle(Geom_Curve)& curve) -> Handle(Geom_Curve)
{
    if (const auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve)) {
        return trimmed->BasisCurve();
    }
    return curve;
}

// The straight degree-1 curve over [0, 1] between two points.
auto straightSpline(const gp_Pnt& a, const gp_Pnt& b) -> Handle(Geom_Curve)
{
    TColgp_Array1OfPnt poles(1, 2);
    poles.SetValue(1, a);
    poles.SetValue(2, b);
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    TColStd_Array1OfInteger multiplicities(1, 2);
    multiplicities.SetValue(1, 2);
    multiplicities.SetValue(2, 2);
    return new Geom_BSplineCurve(poles, knots, multiplicities, 1);
}

// A section of a ruled side: the edge's curve over its range, or for a
// degenerate edge the straight piece between its vertices.
auto sectionCurve(BRep_Builder& builder, const TopoDS_Edge& edge) -> Handle(Geom_Curve)
{
    if (BRep_Tool::Degenerated(edge)) {
        builder.Range(edge, 0.0, 1.0);
        return straightSpline(BRep_Tool::Pnt(TopExp::FirstVertex(edge)), BRep_Tool::Pnt(TopExp::LastVertex(edge)));
    }
    double first = 0.0;
    double last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    return new Geom_TrimmedCurve(curve, first, last, Standard_True);
}

gp_Pnt2d planeParameters(const gp_Pln& plane, const gp_Pnt& point)
{
    double u = 0.0;
    double v = 0.0;
    ElSLib::Parameters(plane, point, u, v);
    return {u, v};
}

// Gives the edge its parameter curve on the side face: a circle on a
// plane, else the straight piece from uvA to uvB.
void addSideCurve(BRep_Builder& builder, const TopoDS_Edge& edge, const TopoDS_Face& face, const gp_Pnt2d& uvA,
                  const gp_Pnt2d& uvB, bool circular)
{
    if (BRep_Tool::Degenerated(edge)) {
        return;
    }
    double first = 0.0;
    double last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (circular) {
        const Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(unwrappedCurve(curve));
        const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface);
        if (circle.IsNull() || plane.IsNull()) {
            throw StdFail_NotDone("Unexpected curve.");
        }
        const bool sense = circle->Axis().Direction().IsEqual(plane->Axis().Direction(), 1e-12);
        const gp_Pnt2d c = planeParameters(plane->Pln(), circle->Location());
        gp_Pnt p;
        gp_Vec d1u;
        gp_Vec d1v;
        plane->D1(c.X(), c.Y(), p, d1u, d1v);
        const gp_Vec x(circle->XAxis().Direction());
        const Handle(Geom2d_Circle) onFace = new Geom2d_Circle(
            gp_Ax2d(c, gp_Dir2d(x.Dot(gp_Vec(gp_Dir(d1u))), x.Dot(gp_Vec(gp_Dir(d1v))))), circle->Radius(), sense);
        builder.UpdateEdge(edge, onFace, face, kLoftTolerance);
        builder.Range(edge, face, first, last);
    } else {
        const Handle(Geom2d_Line) onFace = new Geom2d_Line(uvA, gp_Dir2d(gp_Vec2d(uvA, uvB)));
        builder.UpdateEdge(edge, onFace, face, kLoftTolerance);
        const double length = uvA.Distance(uvB);
        builder.Range(edge, face, 0.0, length);
        if (std::fabs(first) > 1e-9 || std::fabs(last - length) > 1e-9) {
            builder.SameRange(edge, Standard_False);
            builder.SameParameter(edge, Standard_False);
        }
    }
    BRep_Tool::SetUVPoints(edge, face, uvA, uvB);
}

} // namespace

PolylineSolidBuilder::PolylineSolidBuilder(const polyLine& bottom, const polyLine& top, const Surface& bottomSurface,
                                           const Surface& topSurface)
    : mBottom(&bottom), mTop(&top), mBottomSurface(&bottomSurface), mTopSurface(&topSurface)
{
    mBuilder.MakeShell(mShell);
    std::vector<TopoDS_Wire> bottomWires;
    std::vector<TopoDS_Wire> topWires;
    const polyLine* b = &bottom;
    const polyLine* t = &top;
    for (; b != nullptr && t != nullptr; b = b->getNextLoop(), t = t->getNextLoop()) {
        loftLoops(*b, *t, bottomWires, topWires);
    }
    TopoDS_Face bottomFace;
    mBuilder.MakeFace(bottomFace, bottomSurface.getSurface(), kLoftTolerance);
    for (const TopoDS_Wire& wire : bottomWires) {
        mBuilder.Add(bottomFace, wire);
    }
    bottomFace.TShape()->Checked(true);
    mBuilder.Add(mShell, bottomFace.Reversed());
    TopoDS_Face topFace;
    mBuilder.MakeFace(topFace, topSurface.getSurface(), kLoftTolerance);
    for (const TopoDS_Wire& wire : topWires) {
        mBuilder.Add(topFace, wire);
    }
    topFace.TShape()->Checked(true);
    mBuilder.Add(mShell, topFace);
    mBuilder.MakeSolid(mSolid);
    mBuilder.Add(mSolid, mShell);
}

void PolylineSolidBuilder::loftLoops(const polyLine& bottom, const polyLine& top, std::vector<TopoDS_Wire>& bottomWires,
                                     std::vector<TopoDS_Wire>& topWires)
{
    const SurfaceWireBuilder lower(bottom, *mBottomSurface);
    const SurfaceWireBuilder upper(top, *mTopSurface);
    bottomWires.push_back(lower.getWire());
    topWires.push_back(upper.getWire());
    const std::vector<TopoDS_Edge>& bottomEdges = lower.getEdges();
    const std::vector<TopoDS_Edge>& topEdges = upper.getEdges();
    const size_t n = bottomEdges.size();
    if (n != topEdges.size() || n == 0) {
        return;
    }
    std::vector<TopoDS_Edge> sides(n);
    std::vector<bool> both(n);
    for (size_t i = 0; i < n; ++i) {
        sides[i] = BRepBuilderAPI_MakeEdge(TopExp::FirstVertex(bottomEdges[i]), TopExp::FirstVertex(topEdges[i]));
        both[i] = BRep_Tool::Degenerated(bottomEdges[i]) && BRep_Tool::Degenerated(topEdges[i]);
    }
    // Where both edges collapse no side is made, and the next side shares
    // the nearest earlier side edge.
    for (size_t i = 0; i < n; ++i) {
        if (!both[i]) {
            continue;
        }
        for (size_t k = 1; k < n; ++k) {
            const size_t j = (i + n - k) % n;
            if (!both[j]) {
                sides[i] = sides[j];
                break;
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (!both[i]) {
            addSideFace(bottomEdges[i], topEdges[i], sides[i], sides[(i + n - 1) % n]);
        }
    }
}

void PolylineSolidBuilder::addSideFace(const TopoDS_Edge& edge1, const TopoDS_Edge& edge2, const TopoDS_Edge& sideA,
                                       const TopoDS_Edge& sideB)
{
    const bool degenerate1 = BRep_Tool::Degenerated(edge1);
    const bool degenerate2 = BRep_Tool::Degenerated(edge2);
    TopoDS_Wire wire;
    mBuilder.MakeWire(wire);
    if (!degenerate1) {
        mBuilder.Add(wire, edge1);
    }
    mBuilder.Add(wire, sideB);
    if (!degenerate2) {
        mBuilder.Add(wire, TopoDS::Edge(edge2.Reversed()));
    }
    mBuilder.Add(wire, TopoDS::Edge(sideA.Reversed()));

    // edge1 runs from V1 to V2, edge2 from V4 to V3; side A joins V1 and
    // V4, side B V2 and V3.
    const gp_Pnt v1 = BRep_Tool::Pnt(TopExp::FirstVertex(edge1));
    const gp_Pnt v2 = BRep_Tool::Pnt(TopExp::LastVertex(edge1));
    const gp_Pnt v4 = BRep_Tool::Pnt(TopExp::FirstVertex(edge2));
    const gp_Pnt v3 = BRep_Tool::Pnt(TopExp::LastVertex(edge2));
    double first = 0.0;
    double last = 0.0;
    const Handle(Geom_Curve) curve = unwrappedCurve(BRep_Tool::Curve(degenerate1 ? edge2 : edge1, first, last));
    double sideFirst = 0.0;
    double sideLast = 0.0;
    const Handle(Geom_Line) sideLine =
        Handle(Geom_Line)::DownCast(unwrappedCurve(BRep_Tool::Curve(sideA, sideFirst, sideLast)));
    if (sideLine.IsNull()) {
        throw StdFail_NotDone("Unexpected curve.");
    }
    const gp_Dir along = sideLine->Lin().Direction();

    Handle(Geom_Surface) surface;
    gp_Pnt2d uv1;
    gp_Pnt2d uv2;
    gp_Pnt2d uv3;
    gp_Pnt2d uv4;
    bool circular = false;
    if (const auto line = Handle(Geom_Line)::DownCast(curve)) {
        const gp_Dir x = line->Lin().Direction();
        const gp_Pln plane(gp_Ax3(curve->Value(first), gp_Dir(gp_Vec(x).Crossed(gp_Vec(along))), x));
        if (degenerate1 || plane.Distance(v3) <= kLoftTolerance) {
            surface = new Geom_Plane(plane);
            uv1 = planeParameters(plane, v1);
            uv2 = planeParameters(plane, v2);
            uv3 = planeParameters(plane, v3);
            uv4 = planeParameters(plane, v4);
        }
    } else if (const auto circle = Handle(Geom_Circle)::DownCast(curve)) {
        const gp_Dir axis = circle->Axis().Direction();
        const double angle = along.Angle(axis);
        if (std::fabs(kLoftPi / 2.0 - angle) <= 1e-12) {
            gp_Pnt start;
            gp_Vec tangent;
            circle->D1(first, start, tangent);
            const gp_Dir x(tangent);
            const gp_Pln plane(gp_Ax3(start, gp_Dir(gp_Vec(x).Crossed(gp_Vec(along))), x));
            surface = new Geom_Plane(plane);
            uv1 = planeParameters(plane, v1);
            uv2 = planeParameters(plane, v2);
            uv3 = planeParameters(plane, v3);
            uv4 = planeParameters(plane, v4);
            circular = true;
        } else if (angle <= 1e-12 || kLoftPi - angle <= 1e-12) {
            const Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(
                gp_Ax3(circle->Location(), axis, circle->XAxis().Direction()), circle->Radius());
            if (kLoftPi - angle <= 1e-12) {
                cylinder->VReverse();
            }
            const gp_Cylinder shape = cylinder->Cylinder();
            double u = 0.0;
            double v = 0.0;
            ElSLib::Parameters(shape, v1, u, v);
            uv1.SetCoord(u, v);
            ElSLib::Parameters(shape, v2, u, v);
            uv2.SetCoord(u, v);
            ElSLib::Parameters(shape, v3, u, v);
            uv3.SetCoord(u, v);
            ElSLib::Parameters(shape, v4, u, v);
            uv4.SetCoord(u, v);
            double u1 = uv1.X();
            double u2 = uv2.X();
            ElCLib::AdjustPeriodic(0.0, 2.0 * kLoftPi, 1e-9, u1, u2);
            uv1.SetX(u1);
            uv2.SetX(u2);
            double u4 = uv4.X();
            double u3 = uv3.X();
            ElCLib::AdjustPeriodic(0.0, 2.0 * kLoftPi, 1e-9, u4, u3);
            uv4.SetX(u4);
            uv3.SetX(u3);
            surface = cylinder;
        }
    }
    if (surface.IsNull()) {
        // A ruled side between the two edges' curves.
        GeomFill_Generator generator;
        generator.AddCurve(sectionCurve(mBuilder, edge1));
        generator.AddCurve(sectionCurve(mBuilder, edge2));
        generator.Perform(1e-9);
        const Handle(Geom_Surface) ruled = generator.Surface();
        double u1 = 0.0;
        double u2 = 0.0;
        double vb1 = 0.0;
        double vb2 = 0.0;
        ruled->Bounds(u1, u2, vb1, vb2);
        uv1.SetCoord(u1, vb1);
        uv2.SetCoord(u2, vb1);
        uv4.SetCoord(u1, vb2);
        uv3.SetCoord(u2, vb2);
        if (degenerate1) {
            uv2 = uv1;
        }
        if (degenerate2) {
            uv3 = uv4;
        }
        surface = ruled;
    }
    TopoDS_Face face;
    mBuilder.MakeFace(face, surface, kLoftTolerance);
    mBuilder.Add(face, wire);
    addSideCurve(mBuilder, edge1, face, uv1, uv2, circular);
    addSideCurve(mBuilder, sideB, face, uv2, uv3, false);
    addSideCurve(mBuilder, edge2, face, uv4, uv3, circular);
    addSideCurve(mBuilder, sideA, face, uv1, uv4, false);
    face.TShape()->Checked(true);
    mBuilder.Add(mShell, face);
}
