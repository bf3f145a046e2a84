// Solids from eight corners: boxes, twisted tops split into triangles,
// collapsed corners sharing vertices; each a closed valid solid.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <array>
#include <vector>

#include "shape/HexahedronBuilder.h"

namespace {

std::array<Location3, 8> boxCorners(double dx, double dy, double dz)
{
    return {Location3(0, 0, 0),   Location3(dx, 0, 0),   Location3(0, dy, 0),   Location3(dx, dy, 0),
            Location3(0, 0, dz),  Location3(dx, 0, dz),  Location3(0, dy, dz),  Location3(dx, dy, dz)};
}

// The edge count of each face, in the shell's order.
std::vector<int> faceEdgeCounts(const TopoDS_Shape& shape)
{
    std::vector<int> counts;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
        int edges = 0;
        for (TopExp_Explorer edge(face.Current(), TopAbs_EDGE); edge.More(); edge.Next()) {
            ++edges;
        }
        counts.push_back(edges);
    }
    return counts;
}

// Valid, every edge between exactly two faces, every face planar, and
// enclosing a positive volume.
void expectClosedValidSolid(const TopoDS_Shape& solid, double volume)
{
    ASSERT_FALSE(solid.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    TopExp::MapShapesAndAncestors(solid, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    for (int i = 1; i <= facesOfEdges.Extent(); ++i) {
        EXPECT_EQ(facesOfEdges(i).Extent(), 2) << "edge " << i;
    }
    for (TopExp_Explorer face(solid, TopAbs_FACE); face.More(); face.Next()) {
        EXPECT_EQ(BRepAdaptor_Surface(TopoDS::Face(face.Current())).GetType(), GeomAbs_Plane);
    }
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    EXPECT_GT(props.Mass(), 0.0);
    EXPECT_NEAR(props.Mass(), volume, volume * 1e-9);
}

} // namespace

TEST(HexahedronBuilder, AxisAlignedBoxHasSixQuadrilaterals)
{
    const HexahedronBuilder box(boxCorners(2.0, 3.0, 4.0));
    expectClosedValidSolid(box.getSolid(), 24.0);
    EXPECT_EQ(faceEdgeCounts(box.getSolid()), (std::vector<int>{4, 4, 4, 4, 4, 4}));
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(box.getSolid(), TopAbs_VERTEX, vertices);
    EXPECT_EQ(vertices.Extent(), 8);
}

TEST(HexahedronBuilder, TwistedTopSplitsOneSideOnItsDiagonal)
{
    std::array<Location3, 8> corners = boxCorners(2.0, 2.0, 2.0);
    // Lifting corner 7 bends the top (4-5-7-6); the sides through it stay
    // flat, in x = 2 and y = 2.
    corners[7].z = 3.0;
    const HexahedronBuilder twisted(corners);
    ASSERT_FALSE(twisted.getSolid().IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(twisted.getSolid()).IsValid());
    EXPECT_EQ(faceEdgeCounts(twisted.getSolid()), (std::vector<int>{4, 3, 3, 4, 4, 4, 4}));
    // The top's diagonal runs from the end of its first edge (corner 5) to
    // the end of its third (corner 6).
    TopExp_Explorer face(twisted.getSolid(), TopAbs_FACE);
    face.Next();
    bool diagonalFound = false;
    for (TopExp_Explorer edge(face.Current(), TopAbs_EDGE); edge.More(); edge.Next()) {
        TopoDS_Vertex first;
        TopoDS_Vertex last;
        TopExp::Vertices(TopoDS::Edge(edge.Current()), first, last);
        const gp_Pnt a = BRep_Tool::Pnt(first);
        const gp_Pnt b = BRep_Tool::Pnt(last);
        diagonalFound = diagonalFound || (a.Distance(gp_Pnt(2, 0, 2)) < 1e-12 && b.Distance(gp_Pnt(0, 2, 2)) < 1e-12) ||
                        (b.Distance(gp_Pnt(2, 0, 2)) < 1e-12 && a.Distance(gp_Pnt(0, 2, 2)) < 1e-12);
    }
    EXPECT_TRUE(diagonalFound);
    GProp_GProps props;
    BRepGProp::VolumeProperties(twisted.getSolid(), props);
    // Box 8, plus the tetrahedra lifted on each split side.
    EXPECT_GT(props.Mass(), 8.0);
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    TopExp::MapShapesAndAncestors(twisted.getSolid(), TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    for (int i = 1; i <= facesOfEdges.Extent(); ++i) {
        EXPECT_EQ(facesOfEdges(i).Extent(), 2) << "edge " << i;
    }
}

TEST(HexahedronBuilder, CollapsedCornerSharesItsVertexAndMakesTriangles)
{
    std::array<Location3, 8> corners = boxCorners(2.0, 2.0, 2.0);
    corners[5] = corners[4];
    const HexahedronBuilder wedge(corners);
    // The top (4-5-7-6) and the front (0-1-5-4) lose an edge; the side
    // 1-3-7-5 is bent and splits on its diagonal 3-5, which cuts the
    // tetrahedron 5-1-3-7 (4/3) besides the one the collapse removes (4/3).
    expectClosedValidSolid(wedge.getSolid(), 16.0 / 3.0);
    EXPECT_EQ(faceEdgeCounts(wedge.getSolid()), (std::vector<int>{4, 3, 3, 4, 4, 3, 3}));
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(wedge.getSolid(), TopAbs_VERTEX, vertices);
    EXPECT_EQ(vertices.Extent(), 7);
}

TEST(HexahedronBuilder, TwistBelowTheToleranceKeepsOneQuadrilateral)
{
    std::array<Location3, 8> corners = boxCorners(1.0, 1.0, 1.0);
    // The top's triple product is the lift: 2e-8 keeps it flat, 2e-6
    // splits it.
    for (const auto& [lift, sides] : {std::pair{2e-8, 6u}, std::pair{2e-6, 7u}}) {
        corners[7].z = 1.0 + lift;
        const HexahedronBuilder solid(corners);
        ASSERT_FALSE(solid.getSolid().IsNull());
        EXPECT_EQ(faceEdgeCounts(solid.getSolid()).size(), sides) << lift;
        EXPECT_TRUE(BRepCheck_Analyzer(solid.getSolid()).IsValid()) << lift;
        GProp_GProps props;
        BRepGProp::VolumeProperties(solid.getSolid(), props);
        EXPECT_NEAR(props.Mass(), 1.0, 1e-5);
    }
}
