#include "shape/CurvedFaceMesher.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Precision.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <ElCLib.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Poly_Array1OfTriangle.hxx>
#include <StdFail_NotDone.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "foundation/VixUtil.h"
#include "shape/Surface.h"
#include "shape/ShapeTessellation.h"

namespace {

constexpr double kMeshPi = 3.141592653589793;
constexpr double kMeshTwoPi = 6.283185307179586;
constexpr double kMeshTolerance = 1e-7;

void removeConsecutiveDuplicates(std::vector<double>& values)
{
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// A vector copied into a 1-based kernel array of its length.
template <class Array, class Value>
Array toKernelArray(const std::vector<Value>& values)
{
    Array array(1, static_cast<Standard_Integer>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        array.SetValue(static_cast<Standard_Integer>(i + 1), values[i]);
    }
    return array;
}

// The parameters between t1 (point p1) and t2 (point p2) of a straight
// piece where it crosses the grid lines, kept within [lo, hi].
void segmentCrossings(double t1, double t2, double step, const gp_Pnt2d& p1, double lo, double hi,
                      const gp_Pnt2d& p2, std::vector<double>& out)
{
    if (p1.X() == p2.X()) {
        return;
    }
    const double low = std::min(p1.X(), p2.X());
    const double high = std::max(p1.X(), p2.X());
    for (double k = std::ceil(low / step); k <= std::floor(high / step); k += 1.0) {
        const double u = k * step;
        const double t = t1 + (u - p1.X()) * (t2 - t1) / (p2.X() - p1.X());
        if (lo <= t && t <= hi) {
            out.push_back(t);
        }
    }
}

// Merges the ascending (or descending) run appended after `middle` into
// the run before it.
void mergeRuns(std::vector<double>& values, size_t middle, bool ascending)
{
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(middle);
    if (ascending) {
        std::inplace_merge(values.begin(), mid, values.end());
    } else {
        std::inplace_merge(values.begin(), mid, values.end(), std::greater<>());
    }
}

} // namespace

double wholeTurnStep(double step)
{
    const double clamped = std::clamp(step, kMeshTwoPi / 10000.0, kMeshPi / 4.0);
    return kMeshTwoPi / toInt(kMeshTwoPi / clamped);
}

double arcStepAngle(double radius)
{
    if (!(radius > 0.0)) {
        return kMeshPi / 24.0;
    }
    const double b = 24.0 / radius;
    if (b >= kMeshPi / 24.0) {
        return kMeshPi / 24.0;
    }
    if (b <= kMeshPi / 60.0) {
        return kMeshPi / 60.0;
    }
    return wholeTurnStep(b);
}

bool isCylindricalSurface(const Handle(Geom_Surface)& surface)
{
    if (surface.IsNull()) {
        return false;
    }
    if (const auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) {
        return isCylindricalSurface(trimmed->BasisSurface());
    }
    if (surface->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) {
        return true;
    }
    if (const auto extrusion = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(surface)) {
        return extrusion->BasisCurve()->IsKind(STANDARD_TYPE(Geom_Circle));
    }
    return false;
}

Handle(Geom2d_Curve) basisCurve2d(const Handle(Geom2d_Curve)& curve)
{
    if (const auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve)) {
        return trimmed->BasisCurve();
    }
    return curve;
}

std::vector<double> gridCrossings(const Handle(Geom2d_Curve)& curve, double a, double b, double step)
{
    std::vector<double> result;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(basisCurve2d(curve));
    if (curve->IsKind(STANDARD_TYPE(Geom2d_Line))) {
        segmentCrossings(a, b, step, curve->Value(a), lo, hi, curve->Value(b), result);
    } else if (!spline.IsNull() && spline->Degree() == 1 && spline->NbKnots() == spline->NbPoles()) {
        for (Standard_Integer i = 2; i <= spline->NbKnots(); ++i) {
            const double k0 = spline->Knot(i - 1);
            const double k1 = spline->Knot(i);
            if (k1 > lo && k0 < hi) {
                std::vector<double> span;
                segmentCrossings(k0, k1, step, spline->Pole(i - 1), k0, k1, spline->Pole(i), span);
                std::copy_if(span.begin(), span.end(), std::back_inserter(result),
                             [&](double t) { return lo <= t && t <= hi; });
            }
        }
    } else {
        Bnd_Box2d box;
        BndLib_Add2dCurve::Add(curve, lo, hi, kMeshTolerance, box);
        double umin = 0.0;
        double vmin = 0.0;
        double umax = 0.0;
        double vmax = 0.0;
        box.Get(umin, vmin, umax, vmax);
        for (double k = std::ceil(umin / step); k <= std::floor(umax / step); k += 1.0) {
            const Handle(Geom2d_Line) gridLine = new Geom2d_Line(gp_Pnt2d(k * step, vmin), gp_Dir2d(0.0, 1.0));
            Geom2dAPI_InterCurveCurve crossing(gridLine, curve, kMeshTolerance);
            for (Standard_Integer i = 1; i <= crossing.NbPoints(); ++i) {
                double t = crossing.Intersector().Point(i).ParamOnSecond();
                if (curve->IsPeriodic()) {
                    t = ElCLib::InPeriod(t, lo, lo + curve->Period());
                }
                if (lo <= t && t <= hi) {
                    result.push_back(t);
                }
            }
        }
    }
    if (b > a) {
        std::sort(result.begin(), result.end());
    } else {
        std::sort(result.begin(), result.end(), std::greater<>());
    }
    return result;
}

Handle(Poly_PolygonOnTriangulation) makePolygonOnTriangulation(const std::vector<int>& nodes,
                                                               const std::vector<double>& params)
{
    Handle(Poly_PolygonOnTriangulation) polygon =
        new Poly_PolygonOnTriangulation(toKernelArray<TColStd_Array1OfInteger>(nodes), toKernelArray<TColStd_Array1OfReal>(params));
    polygon->Deflection(0.0);
    return polygon;
}

Handle(Poly_Triangulation) makeTriangulation(const std::vector<gp_Pnt>& nodes, const std::vector<gp_Pnt2d>& uvNodes)
{
    // The carrier holds the nodes the edge polygons point into; its one
    // triangle names node 1 only, so that no reader meets index 0.
    Poly_Array1OfTriangle triangles(1, 1);
    triangles.SetValue(1, Poly_Triangle(1, 1, 1));
    Handle(Poly_Triangulation) triangulation =
        new Poly_Triangulation(toKernelArray<TColgp_Array1OfPnt>(nodes), toKernelArray<TColgp_Array1OfPnt2d>(uvNodes), triangles);
    triangulation->Deflection(0.0);
    return triangulation;
}

CurvedFaceMesher::CurvedFaceMesher(const TopoDS_Shape& shape, double deflection)
    : mShape(&shape), mDeflection(deflection)
{
}

void CurvedFaceMesher::run(double angle)
{
    meshEdges(angle);
    meshCylindricalFaces(angle);
    BRepMesh_IncrementalMesh(*mShape, mDeflection, Standard_False, angle, Standard_True);
}

void CurvedFaceMesher::meshEdges(double angle)
{
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    TopExp::MapShapesAndAncestors(*mShape, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    for (Standard_Integer i = 1; i <= facesOfEdges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdges.FindKey(i));
        if (BRep_Tool::Degenerated(edge)) {
            continue;
        }
        std::vector<MeshFaceRecord> records;
        for (TopTools_ListOfShape::Iterator it(facesOfEdges(i)); it.More(); it.Next()) {
            const TopoDS_Face& face = TopoDS::Face(it.Value());
            if (isCylindricalSurface(BRep_Tool::Surface(face))) {
                records.push_back({face, angle});
            }
        }
        if (!records.empty()) {
            sampleEdgeOnFaces(edge, records);
        }
    }
    if (mEdgePolygons.empty()) {
        return;
    }
    const Handle(Poly_Triangulation) carrier = makeTriangulation(mNodes, mUvNodes);
    BRep_Builder builder;
    for (const EdgePolygon& record : mEdgePolygons) {
        builder.UpdateEdge(record.edge, record.polygon, carrier, TopLoc_Location());
    }
}

void CurvedFaceMesher::sampleEdgeOnFaces(const TopoDS_Edge& edge, const std::vector<MeshFaceRecord>& faces)
{
    if (faces.size() == 1) {
        double p0 = 0.0;
        double p1 = 0.0;
        const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, faces[0].face, p0, p1);
        if (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom2d_Line))) {
            std::vector<double> params = gridCrossings(curve, p0, p1, faces[0].step);
            params.insert(params.begin(), p0);
            params.push_back(p1);
            removeConsecutiveDuplicates(params);
            addEdgeNodes(edge, faces[0].face, curve, params);
            return;
        }
    }
    std::vector<double> params;
    sampleEdge(edge, faces, params);
    double f = 0.0;
    double l = 0.0;
    if (BRep_Tool::Curve(edge, f, l).IsNull() || f == l) {
        return;
    }
    for (const MeshFaceRecord& record : faces) {
        double p0 = 0.0;
        double p1 = 0.0;
        const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, record.face, p0, p1);
        if (curve.IsNull() || p0 == p1) {
            continue;
        }
        std::vector<double> mapped;
        mapped.reserve(params.size());
        for (double t : params) {
            mapped.push_back(p0 + (t - f) * (p1 - p0) / (l - f));
        }
        removeConsecutiveDuplicates(mapped);
        addEdgeNodes(edge, record.face, curve, mapped);
    }
}

void CurvedFaceMesher::sampleEdge(const TopoDS_Edge& edge, const std::vector<MeshFaceRecord>& faces,
                                  std::vector<double>& params) const
{
    double f = 0.0;
    double l = 0.0;
    if (BRep_Tool::Curve(edge, f, l).IsNull() || f == l) {
        return;
    }
    params.push_back(f);
    params.push_back(l);
    double minStep = DBL_MAX;
    for (const MeshFaceRecord& record : faces) {
        minStep = std::min(minStep, record.step);
    }
    const bool ascending = l > f;
    for (const MeshFaceRecord& record : faces) {
        if (!isCylindricalSurface(BRep_Tool::Surface(record.face))) {
            continue;
        }
        double p0 = 0.0;
        double p1 = 0.0;
        const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, record.face, p0, p1);
        if (curve.IsNull() || p0 == p1) {
            continue;
        }
        const size_t middle = params.size();
        for (double g : gridCrossings(curve, p0, p1, record.step)) {
            params.push_back(f + (g - p0) * (l - f) / (p1 - p0));
        }
        mergeRuns(params, middle, ascending);
    }
    removeConsecutiveDuplicates(params);

    // Refinement: points of the curve farther than the deflection from the
    // chord between two neighbouring parameters are added between them.
    const BRepAdaptor_Curve curve(edge);
    for (size_t i = 0; i + 1 < params.size();) {
        const gp_Pnt p = curve.Value(params[i]);
        const gp_Pnt q = curve.Value(params[i + 1]);
        const gp_Vec chord(p, q);
        const double length = chord.Magnitude();
        if (length < 1e-7) {
            ++i;
            continue;
        }
        const double lo = std::min(params[i], params[i + 1]);
        const double hi = std::max(params[i], params[i + 1]);
        GCPnts_TangentialDeflection sampler(curve, lo, hi, minStep, mDeflection, 0, 1e-9);
        std::vector<double> inserted;
        for (Standard_Integer j = 2; j < sampler.NbPoints(); ++j) {
            const gp_Vec toPoint(p, sampler.Value(j));
            if (chord.Crossed(toPoint).Magnitude() / (mDeflection * length) > 1.0) {
                inserted.push_back(sampler.Parameter(j));
            }
        }
        if (params[i] > params[i + 1]) {
            std::reverse(inserted.begin(), inserted.end());
        }
        params.insert(params.begin() + static_cast<std::ptrdiff_t>(i + 1), inserted.begin(), inserted.end());
        i += inserted.size() + 1;
    }
}

void CurvedFaceMesher::addEdgeNodes(const TopoDS_Edge& edge, const TopoDS_Face& face,
                                    const Handle(Geom2d_Curve)& curve, const std::vector<double>& params)
{
    const BRepAdaptor_Surface surface(face, Standard_False);
    std::vector<int> indices;
    indices.reserve(params.size());
    for (double t : params) {
        const gp_Pnt2d uv = curve->Value(t);
        mNodes.push_back(surface.Value(uv.X(), uv.Y()));
        mUvNodes.push_back(uv);
        indices.push_back(static_cast<int>(mNodes.size()));
    }
    mEdgePolygons.push_back({edge, makePolygonOnTriangulation(indices, params)});
}

void CurvedFaceMesher::meshCylindricalFaces(double angle)
{
    for (TopExp_Explorer it(*mShape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        if (!isCylindricalSurface(BRep_Tool::Surface(face))) {
            continue;
        }
        // The angle alone limits the mesh of a cylinder. The library would
        // take a tenth of the deflection as the shortest edge it makes,
        // which for an unbounded deflection leaves a cylinder square: the
        // shortest edge is the kernel's confusion distance instead.
        IMeshTools_Parameters parameters;
        parameters.Deflection = DBL_MAX;
        parameters.Angle = angle;
        parameters.Relative = Standard_False;
        parameters.InParallel = Standard_True;
        parameters.MinSize = Precision::Confusion();
        BRepMesh_IncrementalMesh(face, parameters);
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull()) {
            continue;
        }
        triangulation->Deflection(0.0);
        for (TopExp_Explorer wire(face, TopAbs_WIRE); wire.More(); wire.Next()) {
            for (BRepTools_WireExplorer edge(TopoDS::Wire(wire.Current()), face); edge.More(); edge.Next()) {
                const Handle(Poly_PolygonOnTriangulation) polygon =
                    BRep_Tool::PolygonOnTriangulation(edge.Current(), triangulation, location);
                if (!polygon.IsNull()) {
                    polygon->Deflection(0.0);
                }
            }
        }
    }
}

void buildEdgeCurve3d(const TopoDS_Edge& edge, const Handle(Geom_Surface)& surface)
{
    double f = 0.0;
    double l = 0.0;
    const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, surface, TopLoc_Location(), f, l);
    BRep_Builder builder;
    if (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom2d_Line))) {
        if (const auto plane = Handle(Geom_Plane)::DownCast(surface)) {
            const gp_Pnt2d a = curve->Value(f);
            const gp_Pnt2d b = curve->Value(l);
            const gp_Pnt p = plane->Value(a.X(), a.Y());
            const gp_Pnt q = plane->Value(b.X(), b.Y());
            builder.UpdateEdge(edge, new Geom_Line(p, gp_Dir(gp_Vec(p, q))), 0.0);
            return;
        }
        if (const auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(basisSurfaceOf(surface))) {
            const gp_Pnt2d a = curve->Value(f);
            const gp_Pnt2d b = curve->Value(l);
            if (std::fabs(a.X() - b.X()) < 1e-7) {
                gp_Dir axis = cylinder->Axis().Direction();
                if (a.Y() > b.Y()) {
                    axis.Reverse();
                }
                builder.UpdateEdge(edge, new Geom_Line(cylinder->Value(a.X(), a.Y()), axis),
                                   std::fabs(a.X() - b.X()));
                return;
            }
            if (std::fabs(a.Y() - b.Y()) < 1e-7) {
                gp_Dir axis = cylinder->Axis().Direction();
                if (!cylinder->Position().Direct()) {
                    axis.Reverse();
                }
                if (a.X() > b.X()) {
                    axis.Reverse();
                }
                const gp_Pnt centre = cylinder->Location().Translated(gp_Vec(cylinder->Axis().Direction()) * a.Y());
                const gp_Pnt start = cylinder->Value(a.X(), a.Y());
                builder.UpdateEdge(edge,
                                   new Geom_Circle(gp_Ax2(centre, axis, gp_Dir(gp_Vec(centre, start))),
                                                   cylinder->Radius()),
                                   std::fabs(a.Y() - b.Y()));
                return;
            }
        }
    }
    BRepLib::BuildCurve3d(edge, 1e-5, GeomAbs_C1, 14, 0);
    double f3 = 0.0;
    double l3 = 0.0;
    if (BRep_Tool::Curve(edge, f3, l3).IsNull()) {
        throw StdFail_NotDone("BRepLib::BuildCurve3d failed.");
    }
}
