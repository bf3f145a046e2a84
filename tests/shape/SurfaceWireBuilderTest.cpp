// Plan loops turned into wires on surfaces, and the faces and lofted solids
// built from them.
#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "shape/PolylineFaceBuilder.h"
#include "shape/PolylineSolidBuilder.h"
#include "shape/Surface.h"
#include "shape/SurfaceWireBuilder.h"

namespace {

constexpr double kWirePi = 3.141592653589793;

polyLineS closedLoop(const std::vector<Location2>& points)
{
    polyLineS loop;
    loop.setFromPoints(points, false, true);
    return loop;
}

std::vector<TopoDS_Edge> wireEdges(const TopoDS_Wire& wire)
{
    std::vector<TopoDS_Edge> edges;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        edges.push_back(TopoDS::Edge(it.Value()));
    }
    return edges;
}

void expectEnds(const TopoDS_Edge& edge, const gp_Pnt& from, const gp_Pnt& to)
{
    EXPECT_LT(BRep_Tool::Pnt(TopExp::FirstVertex(edge)).Distance(from), 1e-12);
    EXPECT_LT(BRep_Tool::Pnt(TopExp::LastVertex(edge)).Distance(to), 1e-12);
    // The 3D curve runs the same way as the vertices.
    const BRepAdaptor_Curve curve(edge);
    EXPECT_LT(curve.Value(curve.FirstParameter()).Distance(from), 1e-9);
    EXPECT_LT(curve.Value(curve.LastParameter()).Distance(to), 1e-9);
}

Surface planeAt(double z)
{
    return Surface(Handle(Geom_Surface)(new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, z), gp::DZ(), gp::DX()))));
}

double volumeOf(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

std::vector<GeomAbs_SurfaceType> faceTypes(const TopoDS_Shape& shape)
{
    std::vector<GeomAbs_SurfaceType> types;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        types.push_back(BRepAdaptor_Surface(TopoDS::Face(it.Current())).GetType());
    }
    return types;
}

} // namespace

TEST(SurfaceWireBuilder, RectangleRunsBackwardsFromItsLastEdge)
{
    const polyLineS rectangle = closedLoop({Location2(0, 0), Location2(10, 0), Location2(10, 5), Location2(0, 5)});
    const polyLineS clockwise = closedLoop({Location2(0, 0), Location2(0, 5), Location2(10, 5), Location2(10, 0)});
    const Surface plan;
    const SurfaceWireBuilder builder(rectangle, plan);
    const std::vector<TopoDS_Edge> edges = wireEdges(builder.getWire());
    ASSERT_EQ(edges.size(), 4u);
    for (const TopoDS_Edge& edge : edges) {
        EXPECT_EQ(BRepAdaptor_Curve(edge).GetType(), GeomAbs_Line);
    }
    expectEnds(edges.front(), gp_Pnt(0, 0, 0), gp_Pnt(0, 5, 0));
    expectEnds(edges[1], gp_Pnt(0, 5, 0), gp_Pnt(10, 5, 0));
    expectEnds(edges.back(), gp_Pnt(10, 0, 0), gp_Pnt(0, 0, 0));
    ASSERT_EQ(builder.getEdges().size(), 4u);
    EXPECT_TRUE(builder.getEdges()[0].IsSame(edges.back()));
    // Neighbouring edges share their vertices, and the face is valid.
    for (size_t i = 0; i < edges.size(); ++i) {
        EXPECT_TRUE(TopExp::LastVertex(edges[i]).IsSame(TopExp::FirstVertex(edges[(i + 1) % edges.size()])));
    }
    // Plan outlines run clockwise: their wires bound faces that look up.
    const PolylineFaceBuilder face(&clockwise, plan);
    EXPECT_TRUE(BRepCheck_Analyzer(face.getFace()).IsValid());
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face.getFace(), props);
    EXPECT_NEAR(props.Mass(), 50.0, 1e-9);
}

TEST(SurfaceWireBuilder, EmptyAndSingleEdgeLoopsGiveEmptyWires)
{
    const polyLineS empty;
    const SurfaceWireBuilder none(empty, Surface());
    EXPECT_TRUE(wireEdges(none.getWire()).empty());
    EXPECT_TRUE(none.getEdges().empty());

    polyLineS single;
    single.setFromPoints({Location2(0, 0), Location2(5, 0)}, false, false);
    ASSERT_EQ(single.numEdges(), 1);
    const SurfaceWireBuilder one(single, Surface());
    EXPECT_TRUE(wireEdges(one.getWire()).empty());
    ASSERT_EQ(one.getEdges().size(), 1u);
    EXPECT_TRUE(one.getDegenerate()[0]);
    EXPECT_TRUE(BRep_Tool::Degenerated(one.getEdges()[0]));
}

TEST(SurfaceWireBuilder, RepeatedVertexGivesOneDegenerateEdgeOutsideTheWire)
{
    const polyLineS loop =
        closedLoop({Location2(0, 0), Location2(10, 0), Location2(10, 0), Location2(10, 5), Location2(0, 5)});
    const SurfaceWireBuilder builder(loop, Surface());
    ASSERT_EQ(builder.getEdges().size(), 5u);
    EXPECT_EQ(builder.getDegenerate(), (std::deque<bool>{false, true, false, false, false}));
    EXPECT_TRUE(BRep_Tool::Degenerated(builder.getEdges()[1]));
    const std::vector<TopoDS_Edge> edges = wireEdges(builder.getWire());
    ASSERT_EQ(edges.size(), 4u);
    // The edges either side of the collapsed one meet at one vertex.
    EXPECT_TRUE(TopExp::FirstVertex(builder.getEdges()[0]).IsSame(TopExp::LastVertex(builder.getEdges()[2])));
    for (size_t i = 0; i < edges.size(); ++i) {
        EXPECT_TRUE(TopExp::LastVertex(edges[i]).IsSame(TopExp::FirstVertex(edges[(i + 1) % edges.size()])));
    }
}

TEST(SurfaceWireBuilder, ArcsBecomeCircularEdgesOnPlanes)
{
    polyLineS halfDisc;
    halfDisc.appendEdge(new Line(pvector(Location2(5, 0), Location2(-5, 0))));
    halfDisc.appendEdge(new cirArc(Location2(0, 0), 5.0, kWirePi, 2.0 * kWirePi, false));
    halfDisc.setClosed(true);
    const SurfaceWireBuilder builder(halfDisc, Surface());
    ASSERT_EQ(builder.getEdges().size(), 2u);
    const TopoDS_Edge& arc = builder.getEdges()[1];
    EXPECT_EQ(BRepAdaptor_Curve(arc).GetType(), GeomAbs_Circle);
    expectEnds(arc, gp_Pnt(5, 0, 0), gp_Pnt(-5, 0, 0));
    const BRepAdaptor_Curve curve(arc);
    const gp_Pnt middle = curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2.0);
    EXPECT_LT(middle.Distance(gp_Pnt(0, -5, 0)), 1e-9);
}

TEST(PolylineSolidBuilder, StackedRectanglesGiveABox)
{
    // Plan outlines run clockwise.
    const std::vector<Location2> corners{Location2(0, 0), Location2(0, 5), Location2(10, 5), Location2(10, 0)};
    const polyLineS bottom = closedLoop(corners);
    const polyLineS top = closedLoop(corners);
    const PolylineSolidBuilder builder(bottom, top, planeAt(0.0), planeAt(3.0));
    const TopoDS_Solid& solid = builder.getSolid();
    EXPECT_EQ(faceTypes(solid), std::vector<GeomAbs_SurfaceType>(6, GeomAbs_Plane));
    EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());
    const double box = volumeOf(BRepPrimAPI_MakeBox(10.0, 5.0, 3.0).Shape());
    EXPECT_NEAR(volumeOf(solid), box, box * 1e-9);
    // The bottom face is the one reversed in the shell.
    int reversed = 0;
    for (TopExp_Explorer it(solid, TopAbs_FACE); it.More(); it.Next()) {
        if (it.Current().Orientation() == TopAbs_REVERSED) {
            ++reversed;
            EXPECT_NEAR(BRepAdaptor_Surface(TopoDS::Face(it.Current())).Value(0, 0).Z(), 0.0, 1e-12);
        }
    }
    EXPECT_EQ(reversed, 1);
}

TEST(PolylineSolidBuilder, LoopsOfDifferentEdgeCountsGiveOnlyTheirFaces)
{
    const polyLineS bottom = closedLoop({Location2(0, 0), Location2(0, 5), Location2(10, 5), Location2(10, 0)});
    const polyLineS top = closedLoop({Location2(0, 0), Location2(0, 5), Location2(10, 0)});
    const PolylineSolidBuilder builder(bottom, top, planeAt(0.0), planeAt(3.0));
    EXPECT_EQ(faceTypes(builder.getSolid()).size(), 2u);
    const PolylineSolidBuilder upsideDown(top, bottom, planeAt(0.0), planeAt(3.0));
    EXPECT_EQ(faceTypes(upsideDown.getSolid()).size(), 2u);
}

TEST(PolylineSolidBuilder, SideFacesFollowTheirEdges)
{
    // A half disc under the same half disc gives one cylindrical side.
    const auto halfDisc = [](double dx) {
        polyLineS loop;
        loop.appendEdge(new cirArc(Location2(dx, 0), 5.0, 2.0 * kWirePi, kWirePi, true));
        loop.appendEdge(new Line(pvector(Location2(dx - 5, 0), Location2(dx + 5, 0))));
        loop.setClosed(true);
        return loop;
    };
    const polyLineS bottom = halfDisc(0.0);
    const polyLineS top = halfDisc(0.0);
    const PolylineSolidBuilder straight(bottom, top, planeAt(0.0), planeAt(2.0));
    const std::vector<GeomAbs_SurfaceType> types = faceTypes(straight.getSolid());
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0], GeomAbs_Cylinder);
    EXPECT_EQ(types[1], GeomAbs_Plane);
    EXPECT_NEAR(std::fabs(volumeOf(straight.getSolid())), kWirePi * 25.0, 1e-6);

    // Shifted sideways, the arc pair is ruled.
    const polyLineS shifted = halfDisc(1.0);
    const PolylineSolidBuilder leaning(bottom, shifted, planeAt(0.0), planeAt(2.0));
    const std::vector<GeomAbs_SurfaceType> ruled = faceTypes(leaning.getSolid());
    ASSERT_EQ(ruled.size(), 4u);
    EXPECT_EQ(ruled[0], GeomAbs_BSplineSurface);

    // A twisted straight pair is ruled too; a collapsed bottom edge under a
    // real top edge makes a triangle.
    const polyLineS square = closedLoop({Location2(0, 0), Location2(0, 4), Location2(4, 4), Location2(4, 0)});
    const polyLineS turned = closedLoop({Location2(1, 0), Location2(0, 4), Location2(4, 4), Location2(4, 0)});
    const PolylineSolidBuilder twisted(square, turned, planeAt(0.0), planeAt(2.0));
    const std::vector<GeomAbs_SurfaceType> twistedTypes = faceTypes(twisted.getSolid());
    // Only the side along x = 0 is twisted; the one along y = 0 stays flat.
    EXPECT_EQ(std::count(twistedTypes.begin(), twistedTypes.end(), GeomAbs_BSplineSurface), 1);
    EXPECT_EQ(std::count(twistedTypes.begin(), twistedTypes.end(), GeomAbs_Plane), 5);

    const polyLineS pinched =
        closedLoop({Location2(0, 0), Location2(0, 4), Location2(0, 4), Location2(4, 4), Location2(4, 0)});
    const polyLineS full = closedLoop({Location2(0, 0), Location2(0, 4), Location2(2, 5), Location2(4, 4), Location2(4, 0)});
    const PolylineSolidBuilder triangle(pinched, full, planeAt(0.0), planeAt(2.0));
    int triangles = 0;
    for (TopExp_Explorer face(triangle.getSolid(), TopAbs_FACE); face.More(); face.Next()) {
        int edges = 0;
        for (TopExp_Explorer edge(face.Current(), TopAbs_EDGE); edge.More(); edge.Next()) {
            edges += BRep_Tool::Degenerated(TopoDS::Edge(edge.Current())) ? 0 : 1;
        }
        triangles += edges == 3 ? 1 : 0;
    }
    EXPECT_EQ(triangles, 1);
}

TEST(PolylineSolidBuilder, HolesCutThroughFacesAndSolids)
{
    // A clockwise outline with a counter-clockwise hole, as plans keep them.
    const auto withHole = []() {
        auto outline = std::make_unique<polyLineS>();
        outline->setFromPoints({Location2(0, 0), Location2(0, 10), Location2(10, 10), Location2(10, 0)}, false, true);
        auto* hole = new polyLineS();
        hole->setFromPoints({Location2(2, 2), Location2(4, 2), Location2(4, 4), Location2(2, 4)}, false, true);
        EXPECT_TRUE(outline->addContained(hole, true));
        return outline;
    };
    const std::unique_ptr<polyLineS> bottom = withHole();
    const std::unique_ptr<polyLineS> top = withHole();

    const PolylineFaceBuilder face(bottom.get(), Surface());
    EXPECT_TRUE(BRepCheck_Analyzer(face.getFace()).IsValid());
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face.getFace(), props);
    EXPECT_NEAR(props.Mass(), 96.0, 1e-9);
    const PolylineFaceBuilder bare(nullptr, Surface());
    EXPECT_FALSE(TopoDS_Iterator(bare.getFace()).More());

    const PolylineSolidBuilder solid(*bottom, *top, planeAt(0.0), planeAt(3.0));
    EXPECT_EQ(faceTypes(solid.getSolid()), std::vector<GeomAbs_SurfaceType>(10, GeomAbs_Plane));
    EXPECT_TRUE(BRepCheck_Analyzer(solid.getSolid()).IsValid());
    EXPECT_NEAR(volumeOf(solid.getSolid()), 96.0 * 3.0, 1e-9 * 288.0);
}
