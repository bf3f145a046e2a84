#pragma once
// Scene faces from OpenCASCADE shapes, each with its normal pointing out of
// the shape: a planar face bounded by one loop of straight edges becomes one
// polygon with its edges drawn; other faces are meshed and each triangle
// becomes one face.
#include <memory>
#include <vector>

class Face;
class TopoDS_Shape;

// Meshes the shape with the linear deflection (model units) and the
// angular deflection (radians); false when the kernel refused.
bool meshShape(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection);
// The shape's faces as scene faces scaled by scale, in the shape's order:
// its planar faces of straight edges as polygons, the triangles of the
// others. The shape is meshed only when it has such other faces; precision
// is the mesh's linear deflection, and a nonzero flag keeps the mesh already
// on the shape when it has one.
std::vector<std::unique_ptr<Face>> extractShapeFaces(const TopoDS_Shape& shape, double scale, int flag,
                                                     double precision);
