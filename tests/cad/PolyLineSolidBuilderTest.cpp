// The closed solid between a polygon on one plane and the matching polygon
// on another: a valid solid of the right volume, its faces looking out,
// whichever way the loops run, with holes and with a corner repeated.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/PolyLineSolidBuilder.h"

namespace {

using Loop = std::vector<Location2>;

// A horizontal plane at the height: (u, v) is (x, y).
Handle(Geom_Surface) planeAt(double z)
{
    return new Geom_Plane(gp_Ax3(gp_Pnt(0.0, 0.0, z), gp_Dir(0.0, 0.0, 1.0), gp_Dir(1.0, 0.0, 0.0)));
}

// An upright plane through the point along x at y: (u, v) is (x, z).
Handle(Geom_Surface) uprightAt(double y)
{
    return new Geom_Plane(gp_Ax3(gp_Pnt(0.0, y, 0.0), gp_Dir(0.0, -1.0, 0.0), gp_Dir(1.0, 0.0, 0.0)));
}

Loop squareLoop(double x0, double y0, double x1, double y1)
{
    return {Location2(x0, y0), Location2(x1, y0), Location2(x1, y1), Location2(x0, y1)};
}

Loop reversed(Loop loop)
{
    std::reverse(loop.begin(), loop.end());
    return loop;
}

int faceCount(const TopoDS_Shape& shape)
{
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        ++count;
    }
    return count;
}

double volumeOf(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// Whether every face's normal looks out of the solid: a step along it from
// the middle of the face leaves the solid, a step against it enters it
// (faces with holes, whose middle may lie in a hole, are left to the
// shell's check of orientation).
bool facesLookOut(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        int wires = 0;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
            ++wires;
        }
        if (wires != 1) {
            continue;
        }
        BRepAdaptor_Surface surface(face, Standard_False);
        gp_Vec normal(surface.Plane().Axis().Direction());
        if (face.Orientation() == TopAbs_REVERSED) {
            normal.Reverse();
        }
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        const gp_Pnt middle = props.CentreOfMass();
        BRepClass3d_SolidClassifier outside(shape, middle.Translated(normal * 0.01), 1e-7);
        BRepClass3d_SolidClassifier inside(shape, middle.Translated(normal * -0.01), 1e-7);
        if (outside.State() != TopAbs_OUT || inside.State() != TopAbs_IN) {
            return false;
        }
    }
    return true;
}

// Whether every edge of every face keeps its own curve in the face's
// surface, running at the edge's parameters: at its two ends and its middle
// the curve on the surface gives the edge's own points. The first fault
// found, or empty.
std::string edgeCurvesOffTheirFaces(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
            double first = 0.0;
            double last = 0.0;
            Standard_Boolean stored = Standard_False;
            const Handle(Geom2d_Curve) inFace = BRep_Tool::CurveOnSurface(edge, face, first, last, &stored);
            if (inFace.IsNull() || !stored) {
                return "an edge without a stored curve in its face";
            }
            double from = 0.0;
            double to = 0.0;
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, from, to);
            if (std::abs(from - first) > 1e-12 || std::abs(to - last) > 1e-12) {
                return "a curve in the face over other parameters than the edge's";
            }
            for (const double t : {first, (first + last) / 2.0, last}) {
                const gp_Pnt onFace = surface->Value(inFace->Value(t).X(), inFace->Value(t).Y());
                if (onFace.Distance(curve->Value(t)) > 1e-9) {
                    return "a curve in the face off the edge by " + std::to_string(onFace.Distance(curve->Value(t)));
                }
            }
        }
    }
    return {};
}

struct SolidCase {
    std::string name;
    std::vector<Loop> loops;
    double volume;
    int faces;
};

TEST(PolyLineSolidBuilder, SolidsBetweenTwoPlanesAreValidAndLookOut)
{
    const Loop hole = squareLoop(40.0, 40.0, 60.0, 60.0);
    const std::vector<SolidCase> cases{
        {"counter-clockwise wall box", {squareLoop(0.0, 0.0, 192.0, 6.0)}, 192.0 * 6.0 * 97.0, 6},
        {"clockwise wall box", {reversed(squareLoop(0.0, 0.0, 192.0, 6.0))}, 192.0 * 6.0 * 97.0, 6},
        {"hole running with the outer loop", {squareLoop(0.0, 0.0, 100.0, 100.0), hole}, (10000.0 - 400.0) * 97.0, 10},
        {"hole running against it", {squareLoop(0.0, 0.0, 100.0, 100.0), reversed(hole)}, (10000.0 - 400.0) * 97.0, 10},
        {"clockwise outer loop with a hole", {reversed(squareLoop(0.0, 0.0, 100.0, 100.0)), hole},
         (10000.0 - 400.0) * 97.0, 10},
        {"repeated corner",
         {{Location2(0.0, 0.0), Location2(50.0, 0.0), Location2(50.0, 0.0), Location2(50.0, 30.0),
           Location2(0.0, 30.0)}},
         50.0 * 30.0 * 97.0,
         6},
        {"last corner repeating the first",
         {{Location2(0.0, 0.0), Location2(50.0, 0.0), Location2(50.0, 30.0), Location2(0.0, 30.0),
           Location2(0.0, 0.0)}},
         50.0 * 30.0 * 97.0,
         6},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TopoDS_Shape solid = PolyLineSolidBuilder(c.loops, c.loops, planeAt(0.0), planeAt(97.0)).getShape();
        ASSERT_FALSE(solid.IsNull());
        EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());
        EXPECT_EQ(faceCount(solid), c.faces);
        EXPECT_NEAR(volumeOf(solid), c.volume, 1e-6 * c.volume);
        EXPECT_TRUE(facesLookOut(solid));
        EXPECT_EQ(edgeCurvesOffTheirFaces(solid), "");
    }
}

TEST(PolyLineSolidBuilder, WallLayerBetweenItsTwoFacesIsValid)
{
    // A layer 4 thick of a wall along x, 10 feet long and 8 high, in the
    // elevation coordinates of its two faces.
    const std::vector<Loop> elevation{squareLoop(0.0, 0.0, 120.0, 96.0)};
    const TopoDS_Shape solid = PolyLineSolidBuilder(elevation, elevation, uprightAt(0.0), uprightAt(4.0)).getShape();
    ASSERT_FALSE(solid.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());
    EXPECT_EQ(faceCount(solid), 6);
    EXPECT_NEAR(volumeOf(solid), 120.0 * 96.0 * 4.0, 1e-6);
    EXPECT_TRUE(facesLookOut(solid));
    EXPECT_EQ(edgeCurvesOffTheirFaces(solid), "");
}

TEST(PolyLineSolidBuilder, TiltedSidesOfAFrustumKeepTheirEdgesCurvesInTheirPlanes)
{
    // A square 100 wide below, one 80 wide above it: every side face leans,
    // its plane's parameters running askew to the planes of the two ends.
    const std::vector<Loop> bottom{squareLoop(0.0, 0.0, 100.0, 100.0)};
    const std::vector<Loop> top{squareLoop(10.0, 10.0, 90.0, 90.0)};
    const TopoDS_Shape solid = PolyLineSolidBuilder(bottom, top, planeAt(0.0), planeAt(97.0)).getShape();
    ASSERT_FALSE(solid.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());
    EXPECT_EQ(faceCount(solid), 6);
    EXPECT_NEAR(volumeOf(solid), 97.0 / 3.0 * (10000.0 + 6400.0 + 8000.0), 1e-6);
    EXPECT_TRUE(facesLookOut(solid));
    EXPECT_EQ(edgeCurvesOffTheirFaces(solid), "");
}

TEST(PolyLineSolidBuilder, TwistedSideIsRefused)
{
    // The loop on the second plane is turned: its side faces cannot be flat.
    const std::vector<Loop> bottom{squareLoop(0.0, 0.0, 100.0, 100.0)};
    const std::vector<Loop> top{{Location2(10.0, 0.0), Location2(100.0, 10.0), Location2(90.0, 100.0),
                                 Location2(0.0, 90.0)}};
    EXPECT_THROW(PolyLineSolidBuilder(bottom, top, planeAt(0.0), planeAt(97.0)), Standard_Failure);
}

TEST(PolyLineSolidBuilder, CornerThatIsNoNumberIsRefused)
{
    const std::vector<Loop> bottom{squareLoop(0.0, 0.0, 100.0, 100.0)};
    std::vector<Loop> top = bottom;
    top[0][2].y = std::nan("");
    EXPECT_THROW(PolyLineSolidBuilder(bottom, top, planeAt(0.0), planeAt(97.0)), Standard_Failure);
}

} // namespace
