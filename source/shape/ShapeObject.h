#pragma once
// Parametric solids: the shape object and its box, cylinder, cone and sphere.
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include <cstdint>
#include <memory>
#include <vector>

#include "materials/MaterialObject.h"
#include "model/CADObject.h"
#include "model/HandleSide.h"
#include "model/SnapObject.h"
#include "shape/OrientedBox3.h"

class Face;
class PlotLineArray;
class TopoDS_Shape;
class gp_Ax2;
class transform3;
struct ArcGeometry;
class genPlanInfo;
class plan3D;

// A plan object holding one boundary-representation solid or face of the
// modelling kernel, in plan coordinates (inches, z up): stored with the plan,
// coloured by one material, meshed with its own deflection for 3D views.
// It is also the base of the parametric solids, which rebuild the shape from
// their parameters.
class ShapeObject : public CADObject, public MaterialObject, public SnapObject {
public:
    static constexpr int16_t kType = 281;
    static constexpr int32_t kTypeName = 8893; // "Shape"
    static constexpr int32_t kTypeName2 = 6278;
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
    int32_t getTypeNameStringId() const override { return kTypeName; }
    int32_t getTypeNameStringId2() const override { return kTypeName2; }
    // The "Shape" page with the quality of the 3D surface; positive after OK.
    int32_t openDialog(edit& context) override;
    lobject* getOwnerObject() override { return this; }
    MaterialObject* getMaterialObject() override { return this; }
    // The whole shape is one material part.
    int32_t numMaterialParts() const override { return 1; }
    // Into the target's plan: the shape's material travels with it, found
    // in (or added to) the table of the target's document under its own
    // number there. Nothing without a target plan.
    void moveToPlan(basePlan* target, basePlan* source) override;
    // Leaving its document, the shape keeps a copy of its material, so that
    // another document can take it in again; then it leaves its picture.
    void releaseFromDocument() override;
    // The plan whose picture holds the shape; null outside one.
    basePlan* getBasePlanPtr() const override;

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
    // Transforms the shape; a transform the kernel cannot take leaves it.
    virtual void transform3D(const transform3& t);
    // A plan transform (a turn, a mirror, a move) as the same transform in
    // space about the z axis.
    void transform(const ::transform& matrix) override;
    // Scales the shape about the plan point at height 0 (scaleAbout with
    // the factors (sx, sy, sx)).
    void scale(const Location2& centre, double sx, double sy) override;
    // The centre of the plan bounds; (0, 0) for an empty shape.
    Location2 getPosition() const override;
    // From the centre of the plan bounds, upwards, as long as the bounds are
    // deep; all zero for an empty shape.
    const pvector& getBox() const override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The axis-aligned bounds of the shape as a frame; the unit frame at
    // the given origin for an empty shape.
    void getAxes(OrientedBox3& frame) const override;

    // Face drags: an edge (0-3) of a side of the frame (getAxes) moves the
    // side across it by the distance. The shape itself cannot be dragged;
    // the solids can. True when something changed.
    static constexpr double kShortestEdge = 1.1920928955078125e-07;
    virtual bool offsetEdge(HandleSide side, int32_t edge, double distance);
    // Moves an edge of a face shape's outline, on the outline as a polyline
    // (EditFaceProxy) whose change is written back into the shape as the
    // face on the same surface; a solid has no such edges.
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;
    // That edge of the side in the side's own coordinates.
    pvector getEdgeBox(HandleSide side, int32_t edge) const;
    using lobject::getEdgeBox;

    // A face shape's edges are those of its outline (one per edge of its
    // wires); a solid answers 1 and offers no edges to drag.
    int32_t numEdges() const override;
    bool canDragEdges() const override { return isFace(); }
    // Where a clicked face of the shape is edited: a face shape on the
    // plan's shared surface; a solid on the side of its frame (getAxes) the
    // face's normal points to most, by more than 1 / sqrt(3), tried along
    // the frame's x, then y, then z edges; the shared surface when none.
    void getFaceEditSurface(std::shared_ptr<FindInfoData>& out, const TovelView& view,
                            const Face& face) const override;

    // End-point snaps go to the shape's vertices: of those the projection
    // takes for within the pick distance of the point, the nearest on the
    // screen, the first the kernel lists on a tie. Other kinds as any
    // object. A shape offers no intersections.
    bool snapPoint(Location3& target, const SnapProjectionAlgorithm& projection, double maxDistance, int32_t kind,
                   const Location3& point, SnapExtensionList& extensions) override;
    void getIntersections(SnapObject&, const ::transform&, std::vector<Location2>&) override {}
    void getIntersectionsWith(lobject&, const ::transform&, std::vector<Location2>&) override {}

    // The shape's faces filed in the model, owned by this object: every
    // triangle of its mesh, double-sided for a single face. A shape that
    // could not be turned into faces is reported.
    void add3DFaces(plan3D& model);
    void build3DFaces(plan3D& model) override { add3DFaces(model); }
    // Drops the mesh stored in the shape and the plan outline, so that the
    // next build meshes it again and the next plan drawing traces it again.
    void update() override;
    using lobject::update;

    // In a plan view: the shape's outline seen from above, its hidden lines
    // removed, in the context's current colour. The outline is traced once
    // (buildPlotLines) and kept until the shape is updated; a context
    // without a view draws nothing.
    void drawObject(drawingContext& context) override;
    // Traces the outline: the shape's own faces alone in a private scene,
    // seen straight from above, their visible edges taken back into plan
    // coordinates: the scene leaves out the lines between two triangles of
    // one face of the shape, so that the outline shows the shape's own
    // edges and silhouette rather than its mesh. Nothing when no scene can
    // be made.
    void buildPlotLines(TovelView& view, drawingContext& context);
    // The cached outline, in plan coordinates; empty until it is drawn.
    const PlotLineArray& getPlotLines() const { return *mPlotLines; }

    // The shape's volume and surface area (cubic and square inches).
    double getVolume() const;
    double getSurfaceArea() const;
    // What a materials list counts of the shape in a material of the kind:
    // the volume for kinds 6, 7 and 17, the area otherwise.
    double getMaterialQuantity(int materialKind) const;
    // The shape's row in the materials list of its floor plan: its
    // material (the plan default's when it has none of its own) by volume
    // or area, under interior items (16) when it stands in a room of a room
    // type, else under foundation and concrete (8). No row outside a floor
    // plan, without that material, or outside the list's area.
    using lobject::addMaterialListItems;
    void addMaterialListItems(matList& list) override;
    // The row's item in the materials data file.
    static constexpr int32_t kMaterialListItem = 190;

    // Plan points whose convex hull is the solid's footprint as the plan
    // sees it from above; none for a solid that keeps no footprint.
    virtual void addPlanFootprint(std::vector<Location2>& points) const;
    // Near the footprint's edge, and, when picking, anywhere inside it (the
    // distance then negative and within the tolerance); no hit without a
    // footprint.
    void findHit(FindInfo& info, FindInfoResult& result) override;

protected:
    // Replaces the shape by its image under the kernel transformation.
    void transformShape(const class gp_Trsf& transformation);

private:
    std::unique_ptr<TopoDS_Shape> mShape;
    // Never null.
    std::unique_ptr<PlotLineArray> mPlotLines;
    int16_t mMaterialNumber = kDefaultMaterial;
    bool mAutoDeflection = true;
    double mMaxDeflection = 1.0;
    mutable pvector mBoxLine;
};

// A box solid: its frame's origin corner and width, depth and height edges.
// The solid takes its orientation from the height and width edges; the
// depth edge gives only its length.
class Box3DObject : public ShapeObject {
public:
    static constexpr int16_t kType = 283;
    static constexpr int32_t kTypeName = 8928; // "3D Box"
    static constexpr int32_t kTypeName2 = 6279;

    Box3DObject() = default;
    Box3DObject(const Box3DObject& other) = default;

    bool accept(BaseVisitor& visitor) const override { return visiting::acceptAs<Box3DObject, ShapeObject>(*this, visitor); }
    bool accept(BaseVisitor& visitor) override { return visiting::acceptAs<Box3DObject, ShapeObject>(*this, visitor); }
    lobject* clone() const override { return new Box3DObject(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kTypeName; }
    int32_t getTypeNameStringId2() const override { return kTypeName2; }
    // The solid's own page in front of the shared ones; positive after OK.
    int32_t openDialog(edit& context) override;

    // The shape's record, then the frame (96 bytes).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    const OrientedBox3& getFrame() const { return mFrame; }
    void setFrame(const OrientedBox3& frame) { mFrame = frame; }
    void setAxes(const Location3& origin, const Location3& xAxis, const Location3& yAxis, const Location3& zAxis)
    {
        mFrame = OrientedBox3{origin, xAxis, yAxis, zAxis};
    }
    // The frame of an axis-aligned box; false, the frame unchanged, when the
    // box was never extended.
    bool setFrameFromBounds(const BoundingBox& box) { return mFrame.setFromBounds(box); }

    // Builds the box solid; a frame the kernel refuses (an edge of no
    // length) leaves an empty shape.
    int32_t update(int32_t flags) override;
    using ShapeObject::update;

    void getAxes(OrientedBox3& frame) const override { frame = mFrame; }
    // The eight corners of the frame.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The plan point of the frame's centre.
    Location2 getPosition() const override;
    // The frame's wireframe as the plan sees it.
    void drawObject(drawingContext& context) override;
    // The frame's eight corners.
    void addPlanFootprint(std::vector<Location2>& points) const override;
    // From the centre, half the depth edge as the plan sees it.
    const pvector& getBox() const override;
    // Scales the box's plan extent about the plan point; heights stay.
    void scale(const Location2& centre, double sx, double sy) override;

    void move(const Location3& offset) override;
    void transform3D(const transform3& t) override;
    void scaleAbout(const Location3& centre, const Location3& factors) override;
    void mirror(const Location3& normal, const Location3& point) override;
    // Moves the side across the edge of the given side by the distance,
    // keeping the opposite side; an edge that would get shorter than
    // kShortestEdge is left as it is.
    bool offsetEdge(HandleSide side, int32_t edge, double distance) override;
    using ShapeObject::offsetEdge;

    double getAutomaticDeflection() const override;
    bool isPrimitive() const override { return true; }

private:
    OrientedBox3 mFrame{};
    mutable pvector mPlanBox;
};

// The parameters of a cone or cylinder: the base circle's centre, the axis
// towards the top or apex, a reference direction across the axis that fixes
// the turn about it, the base radius and the height.
struct AxialSolidFrame {
    Location3 baseCentre{0.0, 0.0, 0.0};
    Location3 axis{0.0, 0.0, 1.0};
    Location3 reference{1.0, 0.0, 0.0};
    double radius = 1.0;
    double height = 1.0;

    // Base centre, axis, reference (three doubles each), radius, height.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // axis x reference.
    Location3 getSideDirection() const { return axis.cross(reference); }
    Location3 getTop() const { return baseCentre + axis.scaled(height); }
    // The upright square frame round the solid: edges of 1 stand in for a
    // radius or a height of 0.
    OrientedBox3 getBoundingFrame() const;

    // The axis's azimuth in the ground plane and its elevation from it
    // (radians); setting them turns the reference with the axis, from
    // straight down for an upright axis.
    void getAxisAngles(double& azimuth, double& elevation) const;
    void setAxisAngles(double azimuth, double elevation);

    void translate(const Location3& offset) { baseCentre = baseCentre + offset; }
    void transform(const transform3& t);
    // The base centre about the centre; the radius by the x factor and the
    // height by the z factor.
    void scaleAbout(const Location3& centre, const Location3& factors);
    void mirror(const Location3& normal, const Location3& point);
};

// What the cone and the cylinder share: their parameters and everything
// worked out from them but the solid and its outline.
class AxialSolidObject : public ShapeObject {
public:
    // The shape's record, then the parameters.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    const AxialSolidFrame& getParameters() const { return mParameters; }
    void setParameters(const AxialSolidFrame& parameters) { mParameters = parameters; }

    // Builds the solid; parameters the kernel refuses leave an empty shape.
    int32_t update(int32_t flags) override;
    using ShapeObject::update;

    void getAxes(OrientedBox3& frame) const override { frame = mParameters.getBoundingFrame(); }
    Location2 getPosition() const override;
    // From the plan position, half the side direction as the plan sees it.
    const pvector& getBox() const override;

    void move(const Location3& offset) override;
    void transform3D(const transform3& t) override;
    void scaleAbout(const Location3& centre, const Location3& factors) override;
    void mirror(const Location3& normal, const Location3& point) override;
    // Only the top and the base move: the height changes, and for the base
    // the solid moves so that the top keeps its place. A height that would
    // get shorter than kShortestEdge is left as it is.
    bool offsetEdge(HandleSide side, int32_t edge, double distance) override;
    using ShapeObject::offsetEdge;
    // The radius, as the arc's radius; the edge is not looked at.
    bool getArcRecord(edit* context, int16_t end, int32_t edge, ArcGeometry& arc) const override;
    bool setEdgeArc(edit* context, int32_t edge, const ArcGeometry& arc) override;

    double getAutomaticDeflection() const override { return mParameters.radius / 50.0; }
    bool isPrimitive() const override { return true; }

protected:
    AxialSolidObject() = default;
    AxialSolidObject(const AxialSolidObject& other) = default;
    virtual TopoDS_Shape makeSolid(const class gp_Ax2& placement) const = 0;
    // The base circle, and unless the plan looks along the axis or the
    // height is 0, the top circle (cylinder) and, in a document view, the
    // silhouette lines from the base's two tangent points.
    void drawAxialOutline(drawingContext& context, bool cylinder) const;
    // The base circle, and the top circle of a cylinder or the apex of a cone.
    void addAxialFootprint(std::vector<Location2>& points, bool cylinder) const;

    AxialSolidFrame mParameters;
    mutable pvector mPlanBox;
};

class CylinderObject : public AxialSolidObject {
public:
    static constexpr int16_t kType = 284;
    static constexpr int32_t kTypeName = 8931; // "Cylinder"
    static constexpr int32_t kTypeName2 = 6280;

    CylinderObject() = default;
    CylinderObject(const CylinderObject& other) = default;

    bool accept(BaseVisitor& visitor) const override { return visiting::acceptAs<CylinderObject, ShapeObject>(*this, visitor); }
    bool accept(BaseVisitor& visitor) override { return visiting::acceptAs<CylinderObject, ShapeObject>(*this, visitor); }
    lobject* clone() const override { return new CylinderObject(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kTypeName; }
    int32_t getTypeNameStringId2() const override { return kTypeName2; }
    // The solid's own page in front of the shared ones; positive after OK.
    int32_t openDialog(edit& context) override;

    void drawObject(drawingContext& context) override { drawAxialOutline(context, true); }
    void addPlanFootprint(std::vector<Location2>& points) const override { addAxialFootprint(points, true); }
    // The squares round the base and the top circles.
    void addToBounds(TovelView* view, BoundingBox& box) const override;

protected:
    TopoDS_Shape makeSolid(const gp_Ax2& placement) const override;
};

class ConeObject : public AxialSolidObject {
public:
    static constexpr int16_t kType = 285;
    static constexpr int32_t kTypeName = 8933; // "Cone"
    static constexpr int32_t kTypeName2 = 6281;

    ConeObject() = default;
    ConeObject(const ConeObject& other) = default;

    bool accept(BaseVisitor& visitor) const override { return visiting::acceptAs<ConeObject, ShapeObject>(*this, visitor); }
    bool accept(BaseVisitor& visitor) override { return visiting::acceptAs<ConeObject, ShapeObject>(*this, visitor); }
    lobject* clone() const override { return new ConeObject(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kTypeName; }
    int32_t getTypeNameStringId2() const override { return kTypeName2; }
    // The solid's own page in front of the shared ones; positive after OK.
    int32_t openDialog(edit& context) override;

    void drawObject(drawingContext& context) override { drawAxialOutline(context, false); }
    void addPlanFootprint(std::vector<Location2>& points) const override { addAxialFootprint(points, false); }
    // The square round the base circle and the apex.
    void addToBounds(TovelView* view, BoundingBox& box) const override;

protected:
    TopoDS_Shape makeSolid(const gp_Ax2& placement) const override;
};

// A whole sphere: a centre and a radius, from which the shape is made.
class SphereObject : public ShapeObject {
public:
    static constexpr int16_t kType = 286;
    static constexpr int32_t kTypeName = 8935; // "Sphere"
    static constexpr int32_t kTypeName2 = 6282;

    SphereObject();
    SphereObject(const SphereObject& other) = default;

    bool accept(BaseVisitor& visitor) const override { return visiting::acceptAs<SphereObject, ShapeObject>(*this, visitor); }
    bool accept(BaseVisitor& visitor) override { return visiting::acceptAs<SphereObject, ShapeObject>(*this, visitor); }
    lobject* clone() const override { return new SphereObject(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kTypeName; }
    int32_t getTypeNameStringId2() const override { return kTypeName2; }
    // The "Sphere" page, then the "Shape" page; positive after OK.
    int32_t openDialog(edit& context) override;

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
    // The shape and the centre; the radius stays.
    void transform3D(const transform3& t) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // A cube enclosing the sphere; edges of 1 for a sphere of no size.
    void getAxes(OrientedBox3& frame) const override;
    Location2 getPosition() const override { return Location2(mCenter.x, mCenter.y); }
    // From the plan centre, upwards with length 1.
    const pvector& getBox() const override;
    // Seen from above: the equator and four upright great circles over the
    // diameters at 0, 45, 90 and 135 degrees; nothing for a radius of 0.
    void drawObject(drawingContext& context) override;
    // The equator as the plan sees it, so that a click inside picks the
    // sphere.
    void addPlanFootprint(std::vector<Location2>& points) const override;

private:
    Location3 mCenter;
    double mRadius = 1.0;
    mutable pvector mBoxCache;
};
