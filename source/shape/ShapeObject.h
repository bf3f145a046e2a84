#pragma once
// Parametric solids: the shape object and its box, cylinder, cone and sphere.
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include <cstdint>
#include <memory>
#include <vector>

#include "materials/MaterialObject.h"
#include "model/CADObject.h"
#include "model/PendingObject.h"

class Face;
class TopoDS_Shape;
class genPlanInfo;
class plan3D;

// A plan object holding one boundary-representation solid or face of the
// modelling kernel, in plan coordinates (inches, z up): stored with the plan,
// coloured by one material, meshed with its own deflection for 3D views.
// It is also the base of the parametric solids, which rebuild the shape from
// their parameters.
class ShapeObject : public CADObject, public MaterialObject {
public:
    static constexpr int16_t kType = 281;
    // The material number that stands for the plan default.
    static constexpr int16_t kDefaultMaterial = static_cast<int16_t>(0x8000);
    // The plan default's object kind.
    static constexpr int kDefaultMaterialKind = 7;
    // The scene face kind of shape faces.
    static constexpr uint32_t kFaceKind = 108;

    ShapeObject();
    ShapeObject(const ShapeObject& other);
    ShapeObject& operator=(const ShapeObject&) = delete;
    ~ShapeObject() override;

    bool accept(BaseVisitor& visitor) const override { return visiting::acceptAs<ShapeObject, CADObject>(*this, visitor); }
    bool accept(BaseVisitor& visitor) override { return visiting::acceptAs<ShapeObject, CADObject>(*this, visitor); }
    lobject* clone() const override { return new ShapeObject(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* getOwnerObject() override { return this; }
    MaterialObject* getMaterialObject() override { return this; }

    // The CAD part, the materials part, an int32 length n and n bytes of the
    // shape in the kernel's text format, the int16 material number, then
    // (from version 1368 on) the automatic flag byte and the deflection.
    // A length the record cannot hold, or text the kernel cannot parse, is
    // refused as damaged data.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The geometry; never null, a null shape when empty.
    const TopoDS_Shape& getShape() const { return *mShape; }
    // Takes a copy of the handle (the geometry is shared).
    void setShape(const TopoDS_Shape& shape);
    // Whether the shape is one face (drawn from both sides) rather than a
    // solid.
    bool isFace() const;

    // The stored number; 0x8000 stands for the plan default.
    int16_t getMaterialNumber(int32_t part) const override { return (void)part, mMaterialNumber; }
    void setMaterialNumber(int32_t part, int16_t number) override;
    // The stored number, or with useDefault the plan default's number when
    // the stored one stands for it.
    int16_t getMaterialNumber(const genPlanInfo* info, bool useDefault) const;
    // The plan default for shapes; 0x8000 without plan information.
    static int16_t getPlanDefaultMaterial(const genPlanInfo* info);

    bool isAutomaticDeflection() const { return mAutoDeflection; }
    void setAutomaticDeflection(bool automatic) { mAutoDeflection = automatic; }
    double getMaxDeflection() const { return mMaxDeflection; }
    void setMaxDeflection(double deflection) { mMaxDeflection = deflection; }
    // The deflection every mesh of the shape is made with.
    double getDeflection() const { return mAutoDeflection ? getAutomaticDeflection() : mMaxDeflection; }
    virtual double getAutomaticDeflection() const { return 1.0; }
    // Whether the shape is made from parameters of its own.
    virtual bool isPrimitive() const { return false; }

    // Scales the shape about the centre, uniformly by the x factor.
    virtual void scaleAbout(const Location3& centre, const Location3& factors);
    // Mirrors the shape in the plane through the point with the normal.
    virtual void mirror(const Location3& normal, const Location3& point);
    void move(const Location3& offset) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // The shape's faces filed in the model, owned by this object: every
    // triangle of its mesh, double-sided for a single face. A shape that
    // could not be turned into faces is reported.
    void add3DFaces(plan3D& model);
    void build3DFaces(plan3D& model) override { add3DFaces(model); }
    // Drops the mesh stored in the shape, so that the next build meshes it
    // again.
    void update() override;
    using lobject::update;

    // The shape's volume and surface area (cubic and square inches).
    double getVolume() const;
    double getSurfaceArea() const;
    // What a materials list counts of the shape in a material of the kind:
    // the volume for kinds 6, 7 and 17, the area otherwise.
    double getMaterialQuantity(int materialKind) const;

protected:
    // Replaces the shape by its image under the kernel transformation.
    void transformShape(const class gp_Trsf& transformation);

private:
    std::unique_ptr<TopoDS_Shape> mShape;
    int16_t mMaterialNumber = kDefaultMaterial;
    bool mAutoDeflection = true;
    double mMaxDeflection = 1.0;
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

// A whole sphere: a centre and a radius, from which the shape is made.
class SphereObject : public ShapeObject {
public:
    static constexpr int16_t kType = 286;

    SphereObject();
    SphereObject(const SphereObject& other) = default;

    bool accept(BaseVisitor& visitor) const override { return visiting::acceptAs<SphereObject, ShapeObject>(*this, visitor); }
    bool accept(BaseVisitor& visitor) override { return visiting::acceptAs<SphereObject, ShapeObject>(*this, visitor); }
    lobject* clone() const override { return new SphereObject(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    // The shape's record, then the centre (three doubles) and the radius.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    const Location3& getCenter() const { return mCenter; }
    double getRadius() const { return mRadius; }
    void setCenter(const Location3& center) { mCenter = center; }
    void setRadius(double radius) { mRadius = radius; }

    // Makes the shape from the centre and the radius; a sphere the kernel
    // refuses leaves an empty shape.
    int32_t update(int32_t flags) override;
    using ShapeObject::update;

    double getAutomaticDeflection() const override { return mRadius / 50.0; }
    bool isPrimitive() const override { return true; }
    // The radius is set from the record's z; the edges are not used.
    void edgeOperation(int32_t first, int32_t second, const Location3& record) { (void)first, (void)second, mRadius = record.z; }
    // Answers the radius in all three coordinates.
    void edgeOperation2(int32_t first, int32_t second, int32_t third, Location3& out) const
    {
        (void)first, (void)second, (void)third, out = Location3(mRadius, mRadius, mRadius);
    }
    using lobject::edgeOperation;
    using lobject::edgeOperation2;

    void scaleAbout(const Location3& centre, const Location3& factors) override;
    void mirror(const Location3& normal, const Location3& point) override;
    void move(const Location3& offset) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // A cube enclosing the sphere; edges of 1 for a sphere of no size.
    void getAxes(Location3& origin, Location3& xAxis, Location3& yAxis, Location3& zAxis) const override;
    Location2 getPosition() const override { return Location2(mCenter.x, mCenter.y); }
    // From the plan centre, upwards with length 1.
    const pvector& getBox() const override;
    // Seen from above: the equator and four upright great circles over the
    // diameters at 0, 45, 90 and 135 degrees; nothing for a radius of 0.
    void drawObject(drawingContext& context) override;

private:
    Location3 mCenter;
    double mRadius = 1.0;
    mutable pvector mBoxCache;
};
