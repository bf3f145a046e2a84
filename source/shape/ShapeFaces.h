#pragma once
// Scene faces from OpenCASCADE shapes, each with its normal pointing out of
// the shape: a planar face bounded by one loop of straight edges becomes one
// polygon with its edges drawn; other faces are meshed and each triangle
// becomes one face.
#include <memory>
#include <vector>

class Face;
class TopoDS_Shape;
class plan3D;

// Makes sure the shape carries a mesh: a shape of which any face already
// has one is left as it is; otherwise the curved-face mesher (angle the
// grid step of its cylinders) or the library mesher (a fixed half radian)
// meshes it with the deflection. A failure of the kernel leaves faces
// without triangulation, and nothing else.
void meshShape(const TopoDS_Shape& shape, double deflection, bool useCurvedMesher, double angle);
// Whether a triangle read from a mesh names nodes of it (1 to nodeCount):
// a triangle left at its default names node 0.
bool triangleNodesValid(int n1, int n2, int n3, int nodeCount);
// The shape's faces as scene faces scaled by scale, in the shape's order:
// its planar faces of straight edges as polygons, the triangles of the
// others. The shape is meshed only when it has such other faces; precision
// is the mesh's linear deflection, and a nonzero flag keeps the mesh already
// on the shape when it has one.
std::vector<std::unique_ptr<Face>> extractShapeFaces(const TopoDS_Shape& shape, double scale, int flag,
                                                     double precision);
// Every triangle of the shape's mesh as a scene face filed in the model, in
// the shape's face order, each with the faces across its edges inside the
// same kernel face as neighbours (-1 across the face's boundary). The shape
// is meshed first as meshShape does. Degenerate triangles are left out.
// The faces made are appended to the list (the model owns them). Answers
// false when a kernel face with a mesh could not be turned into faces (the
// faces made before it stay); a shape without a mesh is no failure.
bool addShapeFaces(const TopoDS_Shape& shape, plan3D& model, std::vector<Face*>& faces, double deflection,
                   bool useCurvedMesher, double angle);
