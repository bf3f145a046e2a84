#pragma once
// Parametric solids: the shape object and its box, cylinder, cone and sphere.
#include "model/CADObject.h"
#include "model/PendingObject.h"

// A parametric solid.
class ShapeObject : public PendingObject<ShapeObject, "ShapeObject", 281, 281, CADObject> {
};

class Box3DObject : public PendingObject<Box3DObject, "Box3DObject", 283, 283, ShapeObject> {
};

class CylinderObject : public PendingObject<CylinderObject, "CylinderObject", 284, 284, ShapeObject> {
};

class ConeObject : public PendingObject<ConeObject, "ConeObject", 285, 285, ShapeObject> {
};

class SphereObject : public PendingObject<SphereObject, "SphereObject", 286, 286, ShapeObject> {
};
