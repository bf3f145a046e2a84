#include "shape/ShapeFaces.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "shape/CurvedFaceMesher.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <unordered_map>

namespace {

// The angular deflection of the mesh: half a radian lets planar faces keep
// their fewest triangles while curved ones follow the linear deflection.
constexpr double kShapeFaceAngle = 0.5;

// A planar face without holes becomes one polygon through the corners of
// its wire, its normal pointing out of the shape; null for other faces.
std::unique_ptr<Face> polygonOfPlanarFace(const TopoDS_Face& face, double scale)
{
    BRepAdaptor_Surface surface(face, Standard_False);
    if (surface.GetType() != GeomAbs_Plane) {
        return nullptr;
    }
    int wires = 0;
    for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next()) {
        ++wires;
    }
    if (wires != 1) {
        return nullptr;
    }
    std::vector<Location3> corners;
    for (BRepTools_WireExplorer it(BRepTools::OuterWire(face), face); it.More(); it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(it.CurrentVertex());
        corners.emplace_back(p.X() * scale, p.Y() * scale, p.Z() * scale);
        // Only straight edges keep the polygon exact.
        BRepAdaptor_Curve curve(it.Current());
        if (curve.GetType() != GeomAbs_Line) {
            return nullptr;
        }
    }
    if (corners.size() < 3) {
        return nullptr;
    }
    auto polygon = std::make_unique<Face>(static_cast<int32_t>(corners.size()));
    polygon->getVertices() = corners;
    polygon->updateBounds();
    gp_Dir outward = surface.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) {
        outward.Reverse();
    }
    const Vector3& normal = polygon->getNormal();
    if (normal.dx * outward.X() + normal.dy * outward.Y() + normal.dz * outward.Z() < 0.0) {
        std::reverse(polygon->getVertices().begin(), polygon->getVertices().end());
        polygon->updateBounds();
    }
    for (int32_t e = 0; e < polygon->getVertexCount(); ++e) {
        polygon->setEdgeDrawn(e, true);
    }
    return polygon;
}


// The library mesher with an absolute deflection, on the calling thread.
bool meshWithLibrary(const TopoDS_Shape& shape, double deflection)
{
    BRepMesh_IncrementalMesh mesh(shape, deflection, Standard_False, kShapeFaceAngle, Standard_False);
    return mesh.IsDone();
}

// Drops the triangles of no area the library mesher leaves where a face
// closes on a point (a sphere's poles): they have no normal to shade or
// sort by. Nodes stay, so that edge polygons keep pointing at theirs.
void dropDegenerateTriangles(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location);
        if (mesh.IsNull()) {
            continue;
        }
        Standard_Integer kept = 0;
        for (Standard_Integer t = 1; t <= mesh->NbTriangles(); ++t) {
            const Poly_Triangle triangle = mesh->Triangle(t);
            Standard_Integer n1 = 0;
            Standard_Integer n2 = 0;
            Standard_Integer n3 = 0;
            triangle.Get(n1, n2, n3);
            if (!triangleNodesValid(n1, n2, n3, mesh->NbNodes())) {
                continue;
            }
            const gp_Vec a(mesh->Node(n1), mesh->Node(n2));
            const gp_Vec b(mesh->Node(n1), mesh->Node(n3));
            if (a.Crossed(b).SquareMagnitude() > 0.0) {
                mesh->SetTriangle(++kept, triangle);
            }
        }
        if (kept < mesh->NbTriangles()) {
            mesh->ResizeTriangles(kept, Standard_True);
        }
    }
}

} // namespace

bool triangleNodesValid(int n1, int n2, int n3, int nodeCount)
{
    return n1 >= 1 && n1 <= nodeCount && n2 >= 1 && n2 <= nodeCount && n3 >= 1 && n3 <= nodeCount;
}

void meshShape(const TopoDS_Shape& shape, double deflection, bool useCurvedMesher, double angle)
{
    if (shape.IsNull()) {
        return;
    }
    try {
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            TopLoc_Location location;
            if (!BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull()) {
                return;
            }
        }
        if (useCurvedMesher) {
            CurvedFaceMesher(shape, deflection).run(angle);
        } else {
            meshWithLibrary(shape, deflection);
        }
        dropDegenerateTriangles(shape);
    } catch (...) {
        // A shape the kernel cannot mesh simply has no triangulation.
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
        // Planar faces bounded by straight edges are taken from their wires
        // as they stand; the kernel's mesh, which costs far more than the
        // rest, is made only when some other face needs its triangles.
        std::vector<TopoDS_Face> shapeFaces;
        std::vector<std::unique_ptr<Face>> polygons;
        bool allPolygons = true;
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            shapeFaces.push_back(TopoDS::Face(it.Current()));
            polygons.push_back(polygonOfPlanarFace(shapeFaces.back(), scale));
            allPolygons = allPolygons && polygons.back() != nullptr;
        }
        if (!allPolygons) {
            bool meshed = false;
            if (flag != 0) {
                meshed = true;
                for (size_t i = 0; i < shapeFaces.size() && meshed; ++i) {
                    TopLoc_Location location;
                    meshed = !BRep_Tool::Triangulation(shapeFaces[i], location).IsNull();
                }
            }
            if (!meshed && !meshWithLibrary(shape, precision > 0.0 ? precision : 1.0)) {
                return faces;
            }
        }
        for (size_t i = 0; i < shapeFaces.size(); ++i) {
            const TopoDS_Face& face = shapeFaces[i];
            if (polygons[i] != nullptr) {
                faces.push_back(std::move(polygons[i]));
                continue;
            }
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
                if (!triangleNodesValid(n1, n2, n3, mesh->NbNodes())) {
                    continue;
                }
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

namespace {

// A directed mesh edge from one node to another, as one key.
uint64_t directedEdgeKey(Standard_Integer from, Standard_Integer to)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) | static_cast<uint32_t>(to);
}

// The triangles of one kernel face as scene faces, linked across their
// shared edges. The triangle on each directed edge is found through a hash
// map: its size follows the triangle count, where a square table over the
// nodes would grow with their square and fail on a finely meshed face.
void addFaceTriangles(const TopoDS_Face& face, plan3D& model, std::vector<Face*>& faces)
{
    TopLoc_Location location;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
    if (mesh.IsNull()) {
        return;
    }
    const Standard_Integer nodeCount = mesh->NbNodes();
    const gp_Trsf placement = location.Transformation();
    std::vector<gp_Pnt> points(static_cast<size_t>(nodeCount) + 1);
    for (Standard_Integer n = 1; n <= nodeCount; ++n) {
        points[size_t(n)] = mesh->Node(n).Transformed(placement);
    }
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    struct Made {
        Face* face;
        Standard_Integer nodes[3];
    };
    std::vector<Made> made;
    made.reserve(static_cast<size_t>(mesh->NbTriangles()));
    std::unordered_map<uint64_t, int32_t> triangleOnEdge;
    triangleOnEdge.reserve(static_cast<size_t>(mesh->NbTriangles()) * 3);
    for (Standard_Integer t = 1; t <= mesh->NbTriangles(); ++t) {
        Standard_Integer a = 0;
        Standard_Integer b = 0;
        Standard_Integer c = 0;
        mesh->Triangle(t).Get(a, b, c);
        if (!triangleNodesValid(a, b, c, nodeCount)) {
            continue;
        }
        // Scene faces run clockwise seen from their normal; the kernel's
        // triangles run counter-clockwise seen from outside a forward face.
        const Standard_Integer nodes[3] = {reversed ? a : c, b, reversed ? c : a};
        const gp_Pnt& p = points[size_t(nodes[0])];
        const gp_Pnt& q = points[size_t(nodes[1])];
        const gp_Pnt& r = points[size_t(nodes[2])];
        const auto same = [](const gp_Pnt& u, const gp_Pnt& v) {
            return u.X() == v.X() && u.Y() == v.Y() && u.Z() == v.Z();
        };
        if (same(p, q) || same(q, r) || same(r, p)) {
            continue;
        }
        auto triangle = std::make_unique<Face>(3);
        for (int k = 0; k < 3; ++k) {
            const gp_Pnt& point = points[size_t(nodes[k])];
            triangle->getVertices()[size_t(k)] = Location3(point.X(), point.Y(), point.Z());
            triangle->setEdgeDrawn(k, true);
        }
        triangle->updateBounds();
        Face* filed = model.addFace(std::move(triangle));
        faces.push_back(filed);
        made.push_back({filed, {nodes[0], nodes[1], nodes[2]}});
        for (int k = 0; k < 3; ++k) {
            triangleOnEdge[directedEdgeKey(nodes[k], nodes[(k + 1) % 3])] = filed->mListIndex;
        }
    }
    for (const Made& triangle : made) {
        triangle.face->setFlag(Face::kNeighboursValid, 1);
        for (int k = 0; k < 3; ++k) {
            // The triangle across an edge runs along it the other way.
            const auto across = triangleOnEdge.find(directedEdgeKey(triangle.nodes[(k + 1) % 3], triangle.nodes[k]));
            triangle.face->setNeighbour(k, across == triangleOnEdge.end() ? -1 : across->second);
        }
    }
}

} // namespace

bool addShapeFaces(const TopoDS_Shape& shape, plan3D& model, std::vector<Face*>& faces, double deflection,
                   bool useCurvedMesher, double angle)
{
    if (shape.IsNull()) {
        return true;
    }
    meshShape(shape, deflection, useCurvedMesher, angle);
    try {
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            addFaceTriangles(TopoDS::Face(it.Current()), model, faces);
        }
    } catch (const Standard_Failure&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
