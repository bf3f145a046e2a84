#pragma once
// Scene faces from OpenCASCADE shapes: shapes are meshed into triangles and
// every triangle becomes one face whose normal points out of the shape.
#include <memory>
#include <vector>

class Face;
class TopoDS_Shape;

// Meshes the shape with the linear deflection (model units) and the
// angular deflection (radians); false when the kernel refused.
bool meshShape(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection);
// The triangles of the shape's faces, meshed first, as scene faces scaled
// by scale. precision is the linear deflection; a nonzero flag keeps the
// mesh already on the shape when it has one.
std::vector<std::unique_ptr<Face>> extractShapeFaces(const TopoDS_Shape& shape, double scale, int flag,
                                                     double precision);
