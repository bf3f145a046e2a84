// Scene faces taken from kernel solids: planar faces of straight edges as
// polygons from their wires, other faces as the triangles of a mesh made
// only when such a face is there.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <memory>
#include <vector>

#include "shape/ShapeFaces.h"
#include "view3d/Face.h"

namespace {

// How many faces of the shape carry a triangulation.
int meshedFaces(const TopoDS_Shape& shape)
{
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        count += BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull() ? 0 : 1;
    }
    return count;
}

// The middle of a face's corners.
Location3 middleOf(const Face& face)
{
    Location3 sum(0.0, 0.0, 0.0);
    for (const Location3& corner : face.getVertices()) {
        sum.x += corner.x;
        sum.y += corner.y;
        sum.z += corner.z;
    }
    const double n = static_cast<double>(face.getVertexCount());
    return Location3(sum.x / n, sum.y / n, sum.z / n);
}

TEST(ShapeFaces, BoxGivesSixOutwardQuadsWithoutMeshingTheSolid)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(10.0, 20.0, 0.0), 192.0, 6.0, 97.0).Shape();
    const std::vector<std::unique_ptr<Face>> faces = extractShapeFaces(box, 2.0, 0, 1.0);
    ASSERT_EQ(faces.size(), 6u);
    const Location3 centre((10.0 + 96.0) * 2.0, (20.0 + 3.0) * 2.0, 48.5 * 2.0);
    for (const std::unique_ptr<Face>& face : faces) {
        ASSERT_EQ(face->getVertexCount(), 4);
        for (int32_t e = 0; e < 4; ++e) {
            EXPECT_TRUE(face->isEdgeDrawn(e));
        }
        // Scaled, and looking away from the middle of the box.
        const Location3 middle = middleOf(*face);
        const Vector3& normal = face->getNormal();
        EXPECT_GT(normal.dx * (middle.x - centre.x) + normal.dy * (middle.y - centre.y) +
                      normal.dz * (middle.z - centre.z),
                  0.0);
    }
    // Polygons only: the kernel's mesh, the dear part, was never made.
    EXPECT_EQ(meshedFaces(box), 0);
}

TEST(ShapeFaces, CurvedFacesAreMeshedInTheShapesOrder)
{
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(10.0, 30.0).Shape();
    const std::vector<std::unique_ptr<Face>> faces = extractShapeFaces(cylinder, 1.0, 0, 0.5);
    EXPECT_GT(meshedFaces(cylinder), 0);
    // The side and the two round caps: every face a triangle of the mesh.
    ASSERT_GT(faces.size(), 3u);
    for (const std::unique_ptr<Face>& face : faces) {
        EXPECT_EQ(face->getVertexCount(), 3);
    }
}

TEST(ShapeFaces, NullShapeGivesNoFaces)
{
    EXPECT_TRUE(extractShapeFaces(TopoDS_Shape(), 1.0, 0, 1.0).empty());
}

} // namespace
