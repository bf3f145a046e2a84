#include "shape/ShapeFaces.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "view3d/Face.h"

namespace {

// The angular deflection of the mesh: half a radian lets planar faces keep
// their fewest triangles while curved ones follow the linear deflection.
constexpr double kShapeFaceAngle = 0.5;

} // namespace

bool meshShape(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection)
{
    if (shape.IsNull()) {
        return false;
    }
    try {
        BRepMesh_IncrementalMesh mesh(shape, linearDeflection, Standard_False, angularDeflection, Standard_False);
        return mesh.IsDone();
    } catch (const Standard_Failure&) {
        return false;
    }
}

std::vector<std::unique_ptr<Face>> extractShapeFaces(const TopoDS_Shape& shape, double scale, int flag,
                                                     double precision)
{
    std::vector<std::unique_ptr<Face>> faces;
    if (shape.IsNull()) {
        return faces;
    }
    try {
        bool meshed = false;
        if (flag != 0) {
            meshed = true;
            for (TopExp_Explorer it(shape, TopAbs_FACE); it.More() && meshed; it.Next()) {
                TopLoc_Location location;
                meshed = !BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull();
            }
        }
        if (!meshed && !meshShape(shape, precision > 0.0 ? precision : 1.0, kShapeFaceAngle)) {
            return faces;
        }
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            const TopoDS_Face& face = TopoDS::Face(it.Current());
            TopLoc_Location location;
            const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
            if (mesh.IsNull()) {
                continue;
            }
            const gp_Trsf placement = location.Transformation();
            const bool reversed = face.Orientation() == TopAbs_REVERSED;
            for (Standard_Integer t = 1; t <= mesh->NbTriangles(); ++t) {
                Standard_Integer n1 = 0;
                Standard_Integer n2 = 0;
                Standard_Integer n3 = 0;
                mesh->Triangle(t).Get(n1, n2, n3);
                // The kernel's triangles run counter-clockwise seen from
                // outside; scene faces run clockwise seen from their normal.
                if (!reversed) {
                    std::swap(n2, n3);
                }
                auto triangle = std::make_unique<Face>(3);
                const Standard_Integer nodes[3] = {n1, n2, n3};
                for (int k = 0; k < 3; ++k) {
                    const gp_Pnt p = mesh->Node(nodes[k]).Transformed(placement);
                    triangle->getVertices()[size_t(k)] = Location3(p.X() * scale, p.Y() * scale, p.Z() * scale);
                }
                triangle->updateBounds();
                faces.push_back(std::move(triangle));
            }
        }
    } catch (const Standard_Failure&) {
        faces.clear();
    }
    return faces;
}
