// Meshing shapes: angular steps, shapes meshed once, cylinder edges
// sampled on an angular grid and shared between faces, and 3D curves built
// for edges that only lie on surfaces.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shape/CurvedFaceMesher.h"
#include "shape/ShapeFaces.h"
#include "shape/ShapeTessellation.h"

namespace {

constexpr double kTessPi = 3.141592653589793;

std::vector<Handle(Poly_Triangulation)> triangulationsOf(const TopoDS_Shape& shape)
{
    std::vector<Handle(Poly_Triangulation)> meshes;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        meshes.push_back(BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location));
    }
    return meshes;
}

// Every face meshed, every triangle naming nodes of its mesh and enclosing
// some area, and the shape still valid.
void expectSoundMesh(const TopoDS_Shape& shape)
{
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    int triangles = 0;
    for (const Handle(Poly_Triangulation)& mesh : triangulationsOf(shape)) {
        ASSERT_FALSE(mesh.IsNull());
        for (Standard_Integer t = 1; t <= mesh->NbTriangles(); ++t) {
            Standard_Integer n1 = 0, n2 = 0, n3 = 0;
            mesh->Triangle(t).Get(n1, n2, n3);
            ASSERT_TRUE(triangleNodesValid(n1, n2, n3, mesh->NbNodes())) << n1 << " " << n2 << " " << n3;
            const gp_Vec a(mesh->Node(n1), mesh->Node(n2));
            const gp_Vec b(mesh->Node(n1), mesh->Node(n3));
            EXPECT_GT(a.Crossed(b).Magnitude(), 0.0) << "triangle " << t << " of " << mesh->NbTriangles();
            ++triangles;
        }
    }
    EXPECT_GT(triangles, 0);
}

TopoDS_Face lateralFace(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        if (isCylindricalSurface(BRep_Tool::Surface(TopoDS::Face(it.Current())))) {
            return TopoDS::Face(it.Current());
        }
    }
    return {};
}

} // namespace

TEST(ShapeTessellation, StepAnglesFollowTheRadius)
{
    struct Case {
        double radius;
        double step;
    };
    for (const Case& c : {Case{0.0, kTessPi / 24.0}, Case{-3.0, kTessPi / 24.0}, Case{100.0, kTessPi / 24.0},
                          Case{1000.0, kTessPi / 60.0}, Case{300.0, 2.0 * kTessPi / 79.0}}) {
        EXPECT_DOUBLE_EQ(arcStepAngle(c.radius), c.step) << c.radius;
    }
    EXPECT_DOUBLE_EQ(wholeTurnStep(1.0), 2.0 * kTessPi / 8.0);
    EXPECT_DOUBLE_EQ(wholeTurnStep(0.0), 2.0 * kTessPi / 10000.0);
    EXPECT_DOUBLE_EQ(wholeTurnStep(0.3), 2.0 * kTessPi / 21.0);
}

TEST(ShapeTessellation, AShapeAlreadyMeshedIsLeftAlone)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(2.0, 3.0, 4.0).Shape();
    meshShape(box, 1.0, false, 0.5);
    const std::vector<Handle(Poly_Triangulation)> before = triangulationsOf(box);
    ASSERT_EQ(before.size(), 6u);
    expectSoundMesh(box);
    for (bool curved : {false, true}) {
        meshShape(box, 0.001, curved, 0.01);
        EXPECT_EQ(triangulationsOf(box), before);
    }
    meshShape(TopoDS_Shape(), 1.0, true, 0.1);
}

TEST(ShapeTessellation, BothMeshersGiveSoundMeshes)
{
    for (bool curved : {false, true}) {
        const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(100.0, 200.0).Shape();
        meshShape(cylinder, 2.0, curved, kTessPi / 24.0);
        expectSoundMesh(cylinder);
        if (curved) {
            // The side follows the angle, whatever the deflection allows:
            // two triangles for each step of 7.5 degrees at least.
            TopLoc_Location location;
            const Handle(Poly_Triangulation) side = BRep_Tool::Triangulation(lateralFace(cylinder), location);
            ASSERT_FALSE(side.IsNull());
            EXPECT_GE(side->NbTriangles(), 96);
        }
        const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(5.0).Shape();
        meshShape(sphere, 0.05, curved, arcStepAngle(5.0));
        expectSoundMesh(sphere);
    }
}

TEST(ShapeTessellation, EdgesOfACylinderAreSampledOnTheAngularGrid)
{
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(10.0, 20.0).Shape();
    const TopoDS_Face side = lateralFace(cylinder);
    ASSERT_FALSE(side.IsNull());
    const CurvedFaceMesher mesher(cylinder, 100.0);
    const double step = wholeTurnStep(kTessPi / 12.0);
    int seams = 0;
    int circles = 0;
    for (TopExp_Explorer it(side, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        double f = 0.0;
        double l = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, f, l);
        std::vector<double> params;
        mesher.sampleEdge(edge, {{side, step}}, params);
        if (curve->IsKind(STANDARD_TYPE(Geom_Line))) {
            // Along the axis no grid line is crossed: the ends only.
            EXPECT_EQ(params, (std::vector<double>{f, l}));
            ++seams;
        } else {
            ASSERT_GE(params.size(), 24u);
            for (size_t i = 0; i + 1 < params.size(); ++i) {
                EXPECT_LE(std::fabs(params[i + 1] - params[i]), step + 1e-12);
            }
            for (int k = 1; k < 24; ++k) {
                bool found = false;
                for (double t : params) {
                    found = found || std::fabs(t - k * step) < 1e-9;
                }
                EXPECT_TRUE(found) << "grid angle " << k;
            }
            ++circles;
        }
    }
    EXPECT_EQ(seams, 2);
    EXPECT_EQ(circles, 2);

    // A deflection smaller than the grid's chords refines between them.
    const CurvedFaceMesher fine(cylinder, 0.01);
    for (TopExp_Explorer it(side, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        double f = 0.0;
        double l = 0.0;
        if (BRep_Tool::Curve(edge, f, l)->IsKind(STANDARD_TYPE(Geom_Circle))) {
            std::vector<double> params;
            fine.sampleEdge(edge, {{side, step}}, params);
            EXPECT_GT(params.size(), 48u);
            EXPECT_TRUE(std::is_sorted(params.begin(), params.end()));
        }
    }
}

TEST(ShapeTessellation, CylindricalFacesMeetingAtAnEdgeShareItsNodes)
{
    ShapeUpgrade_ShapeDivideClosed divide(BRepPrimAPI_MakeCylinder(10.0, 20.0).Shape());
    divide.SetNbSplitPoints(1);
    ASSERT_TRUE(divide.Perform());
    const TopoDS_Shape halves = divide.Result();
    meshShape(halves, 0.1, true, wholeTurnStep(kTessPi / 12.0));
    expectSoundMesh(halves);

    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    TopExp::MapShapesAndAncestors(halves, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    int shared = 0;
    for (Standard_Integer i = 1; i <= facesOfEdges.Extent(); ++i) {
        const TopTools_ListOfShape& faces = facesOfEdges(i);
        if (faces.Extent() != 2 || !isCylindricalSurface(BRep_Tool::Surface(TopoDS::Face(faces.First()))) ||
            !isCylindricalSurface(BRep_Tool::Surface(TopoDS::Face(faces.Last()))) ||
            faces.First().IsSame(faces.Last())) {
            continue;
        }
        const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdges.FindKey(i));
        std::vector<std::vector<gp_Pnt>> points;
        for (const TopoDS_Shape& face : {faces.First(), faces.Last()}) {
            TopLoc_Location location;
            const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(face), location);
            ASSERT_FALSE(mesh.IsNull());
            const Handle(Poly_PolygonOnTriangulation) polygon =
                BRep_Tool::PolygonOnTriangulation(edge, mesh, location);
            ASSERT_FALSE(polygon.IsNull());
            points.emplace_back();
            for (Standard_Integer n = 1; n <= polygon->NbNodes(); ++n) {
                points.back().push_back(mesh->Node(polygon->Node(n)));
            }
        }
        ASSERT_EQ(points[0].size(), points[1].size());
        for (size_t n = 0; n < points[0].size(); ++n) {
            EXPECT_LT(points[0][n].Distance(points[1][n]), 1e-9);
        }
        ++shared;
    }
    EXPECT_EQ(shared, 2);
}

TEST(ShapeTessellation, EdgeCurvesComeFromTheirParameterLines)
{
    BRep_Builder builder;
    const Handle(Geom_Plane) plane = new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, 5), gp::DZ(), gp::DX()));
    TopoDS_Edge straight;
    builder.MakeEdge(straight);
    builder.UpdateEdge(straight, new Geom2d_Line(gp_Pnt2d(1, 2), gp_Dir2d(0.6, 0.8)), plane, TopLoc_Location(), 1e-7);
    builder.Range(straight, 0.0, 5.0);
    buildEdgeCurve3d(straight, plane);
    double f = 0.0;
    double l = 0.0;
    const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(BRep_Tool::Curve(straight, f, l));
    ASSERT_FALSE(line.IsNull());
    EXPECT_LT(line->Value(f).Distance(gp_Pnt(1, 2, 5)), 1e-12);
    EXPECT_LT(line->Value(l).Distance(gp_Pnt(4, 6, 5)), 1e-12);

    const Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(), 2.0);
    for (double sense : {1.0, -1.0}) {
        TopoDS_Edge round;
        builder.MakeEdge(round);
        builder.UpdateEdge(round, new Geom2d_Line(gp_Pnt2d(1.0, 3.0), gp_Dir2d(sense, 0.0)), cylinder,
                           TopLoc_Location(), 1e-7);
        builder.Range(round, 0.0, 0.5);
        buildEdgeCurve3d(round, cylinder);
        const Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(BRep_Tool::Curve(round, f, l));
        ASSERT_FALSE(circle.IsNull()) << sense;
        EXPECT_LT(circle->Value(0.0).Distance(cylinder->Value(1.0, 3.0)), 1e-12);
        EXPECT_LT(circle->Value(0.5).Distance(cylinder->Value(1.0 + 0.5 * sense, 3.0)), 1e-12) << sense;
    }
    TopoDS_Edge upright;
    builder.MakeEdge(upright);
    builder.UpdateEdge(upright, new Geom2d_Line(gp_Pnt2d(1.0, 3.0), gp_Dir2d(0.0, -1.0)), cylinder,
                       TopLoc_Location(), 1e-7);
    builder.Range(upright, 0.0, 2.0);
    buildEdgeCurve3d(upright, cylinder);
    const Handle(Geom_Line) down = Handle(Geom_Line)::DownCast(BRep_Tool::Curve(upright, f, l));
    ASSERT_FALSE(down.IsNull());
    EXPECT_LT(down->Value(2.0).Distance(cylinder->Value(1.0, 1.0)), 1e-12);
}

TEST(ShapeTessellation, GridCrossingsOfEveryKindOfParameterCurve)
{
    const double step = 0.5;
    // A line from u = 0.2 to u = 1.7: crossings at 0.5, 1.0 and 1.5, in
    // the direction asked for.
    const Handle(Geom2d_Curve) line = new Geom2d_Line(gp_Pnt2d(0.2, 1.0), gp_Dir2d(1.0, 0.0));
    const std::vector<double> forward = gridCrossings(line, 0.0, 1.5, step);
    ASSERT_EQ(forward.size(), 3u);
    EXPECT_NEAR(forward[0], 0.3, 1e-12);
    EXPECT_NEAR(forward[2], 1.3, 1e-12);
    const std::vector<double> backward = gridCrossings(line, 1.5, 0.0, step);
    ASSERT_EQ(backward.size(), forward.size());
    for (size_t i = 0; i < forward.size(); ++i) {
        EXPECT_NEAR(backward[i], forward[forward.size() - 1 - i], 1e-12);
    }

    // A polyline as a degree-1 spline through (0, 0), (1.2, 1), (0.7, 2).
    TColgp_Array1OfPnt2d poles(1, 3);
    poles.SetValue(1, gp_Pnt2d(0.0, 0.0));
    poles.SetValue(2, gp_Pnt2d(1.2, 1.0));
    poles.SetValue(3, gp_Pnt2d(0.7, 2.0));
    TColStd_Array1OfReal knots(1, 3);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    knots.SetValue(3, 2.0);
    TColStd_Array1OfInteger multiplicities(1, 3);
    multiplicities.SetValue(1, 2);
    multiplicities.SetValue(2, 1);
    multiplicities.SetValue(3, 2);
    const Handle(Geom2d_Curve) spline = new Geom2d_BSplineCurve(poles, knots, multiplicities, 1);
    const std::vector<double> bends = gridCrossings(spline, 0.0, 2.0, step);
    // u = 0 at t = 0, 0.5 and 1.0 on the way out; 1.0 again on the way back.
    ASSERT_EQ(bends.size(), 4u);
    EXPECT_NEAR(bends[0], 0.0, 1e-12);
    EXPECT_NEAR(bends[1], 0.5 / 1.2, 1e-12);
    EXPECT_NEAR(bends[2], 1.0 / 1.2, 1e-12);
    EXPECT_NEAR(bends[3], 1.0 + 0.2 / 0.5, 1e-12);

    // A circle of radius 1 about (0, 0): u = -0.5, 0 and 0.5 twice each
    // over a whole turn, u = -1 and 1 where it only touches them.
    const Handle(Geom2d_Curve) circle = new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 1.0);
    const std::vector<double> round = gridCrossings(circle, 0.0, 2.0 * kTessPi, step);
    ASSERT_GE(round.size(), 6u);
    EXPECT_TRUE(std::is_sorted(round.begin(), round.end()));
    for (double t : round) {
        const double u = std::cos(t);
        EXPECT_NEAR(u / step, std::round(u / step), 1e-6) << t;
    }
    // A turn later the same crossings, a period on.
    const std::vector<double> later = gridCrossings(circle, 2.0 * kTessPi, 4.0 * kTessPi, step);
    ASSERT_EQ(later.size(), round.size());
    for (size_t i = 0; i < later.size(); ++i) {
        EXPECT_NEAR(later[i], round[i] + 2.0 * kTessPi, 1e-6);
    }
}
