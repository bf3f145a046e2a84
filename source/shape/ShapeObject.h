#pragma once
// Parametric solids: the shape object and its box, cylinder, cone and sphere.
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "model/CADObject.h"
#include "model/PendingObject.h"

// A parametric solid.
class ShapeObject : public PendingObject<ShapeObject, "ShapeObject", 281, 281, CADObject> {
};

// A box solid: an origin and three axes whose lengths are the box's sizes.
class Box3DObject : public PendingObject<Box3DObject, "Box3DObject", 283, 283, ShapeObject> {
public:
    lobject* clone() const override { return new Box3DObject(*this); }

    void getAxes(Location3& origin, Location3& xAxis, Location3& yAxis, Location3& zAxis) const override
    {
        origin = mOrigin;
        xAxis = mXAxis;
        yAxis = mYAxis;
        zAxis = mZAxis;
    }
    void setAxes(const Location3& origin, const Location3& xAxis, const Location3& yAxis, const Location3& zAxis)
    {
        mOrigin = origin;
        mXAxis = xAxis;
        mYAxis = yAxis;
        mZAxis = zAxis;
    }
    // The box spanned by the axes, in plan coordinates.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The plan point of the box's centre.
    Location2 getPosition() const override;
    // The box's edges as a wireframe, seen from above: an edge that runs
    // along the line of sight, and those it offsets, are left out.
    void drawObject(drawingContext& context) override;
    // From the centre, half the y axis as the plan sees it.
    const pvector& getBox() const override;
    // Scales the box's plan extent about the plan point; heights stay.
    void scale(const Location2& centre, double sx, double sy) override;

private:
    Location3 mOrigin;
    Location3 mXAxis;
    Location3 mYAxis;
    Location3 mZAxis;
    mutable pvector mPlanBox;
};

class CylinderObject : public PendingObject<CylinderObject, "CylinderObject", 284, 284, ShapeObject> {
};

class ConeObject : public PendingObject<ConeObject, "ConeObject", 285, 285, ShapeObject> {
};

class SphereObject : public PendingObject<SphereObject, "SphereObject", 286, 286, ShapeObject> {
};
