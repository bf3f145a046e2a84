#pragma once
// Polyline solids: slabs whose outline lies in a plane of any orientation,
// and the rectangles that show the upright ones in floor plans.
#include <cstdint>

#include "cad/BoxInterface.h"
#include "cad/Slab.h"
#include "foundation/Location3.h"

class PolyLineSolid;
class transform3;
struct CameraValues;

// The floor-plan rectangle of an upright polyline solid: its axis runs in
// plan from the centre of the solid's top face to the centre of its bottom
// face (as long as the solid is thick) and its width is the outline's extent
// across. Moving, resizing or mirroring the rectangle re-derives the solid.
// The two own each other: deleting either deletes the other. It is stored
// only inside its solid's record, as exactly its box record.
class VerticalPolyLine : public BoxInterface {
public:
    VerticalPolyLine() = default;
    explicit VerticalPolyLine(const BoxInterface& box) : BoxInterface(box) {}
    ~VerticalPolyLine() override;

    VISITABLE_AS(VerticalPolyLine, BoxInterface)

    // The solid it stands for; it joins the solid's picture.
    void setSolid(PolyLineSolid* solid);
    PolyLineSolid* getPolyLineSolid() const { return mSolid; }

    // The solid answers for its name and kind, and for what names,
    // describes, opens dialogs on or fills it in; a rectangle without a
    // solid throws there.
    int16_t which() const override;
    int32_t getTypeNameStringId() const override;
    int32_t getTypeNameStringId2() const override;
    bool isManagedObject() const override;
    void copyMaterialsFrom(const genPlanInfo* defaults, const lobject& other) override;
    int32_t openDialog(edit& context) override;
    // The solid is prepared for the plan it is placed into.
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    // Whether the solid can be turned into a solid body; false without one.
    bool canConvertToSolid() const;
    // The rectangle of a copy of the solid with its holes; deleting it
    // deletes that copy.
    VerticalPolyLine* getPolyLine() const;
    bool isLocked() const override { return true; }
    bool isSelectable() const override { return false; }
    bool isFilled() const override { return true; }
    // A picture given the rectangle stores its solid.
    const lobject* getGeometryObject() const override;
    // A hole's rectangle is not drawn.
    void drawObject(drawingContext& context) override;
    void mirror(const pvector& axis) override;
    int32_t update(int32_t flags) override;
    using BoxInterface::update;
    // The rectangle as a polyline with the height its solid spans in z;
    // a rectangle without a solid throws.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // Trace reported when a rectangle is written with an index in a picture.
    static constexpr int32_t kIndexedRectangleTrace = 314010050;

private:
    friend class PolyLineSolid;
    PolyLineSolid* mSolid = nullptr;

    PolyLineSolid& linkedSolid() const;
};

// A polyline solid: a closed outline in the 2D coordinates of its own frame
// (x axis, y axis, normal), from its elevation (the top, along the normal)
// down by its thickness. A point (x, y) at height h lies at
// normal * h + xAxis * x + yAxis * y. Drawn in plan it is horizontal (the
// world frame) and is a slab of kind 24; drawn in an elevation it stands
// upright with a horizontal normal pointing at the viewer and owns the
// rectangle that shows it in floor plans.
class PolyLineSolid : public Slab {
public:
    static constexpr uint8_t kSolidKind = 24;
    static constexpr int16_t kSolidType = 119;
    // Type of the upright solids of old files.
    static constexpr int16_t kOldUprightSolidType = 63;
    static constexpr int32_t kTypeName = 6224;
    static constexpr int32_t kShapeErrorCode = 272004891;
    // The face kind of a solid's faces.
    static constexpr int32_t kSolidFaceKind = 108;

    // The world frame, kind 24, elevation and thickness 1; with the flag it
    // is upright and owns a new rectangle.
    explicit PolyLineSolid(bool withVerticalPolyLine);
    // A copy (with its rectangle); with copyHoles its holes come along.
    PolyLineSolid(const PolyLineSolid& src, bool copyHoles, bool withEdges = true);
    ~PolyLineSolid() override;

    VISITABLE_AS(PolyLineSolid, Slab)

    int16_t which() const override { return kSolidType; }
    int16_t getRecordType() const override { return kSolidType; }
    int32_t getTypeNameStringId() const override { return kTypeName; }
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;
    bool isSelectable() const override { return false; }
    bool hasNoSolid() const override { return mVertical == nullptr; }
    bool isVertical() const { return mVertical != nullptr; }
    bool hasVerticalPolyLine() const { return mVertical != nullptr; }
    VerticalPolyLine* getVerticalPolyLine() const { return mVertical; }
    // A solid swept along a path stands where its path does.
    bool hasPath() const { return mHasPath; }
    const Location2& getPathPosition() const { return mPathPosition; }
    void setPathPosition(const Location2& position)
    {
        mPathPosition = position;
        mHasPath = true;
    }

    const Location3& getXAxis() const { return mXAxis; }
    const Location3& getYAxis() const { return mYAxis; }
    const Location3& getNormal() const { return mNormal; }
    void setFrame(const Location3& xAxis, const Location3& yAxis, const Location3& normal);
    void getLocalAxes(Location3& x, Location3& y, Location3& z, double& bottom, double& top) const override;
    // The frame point of (x, y) at height h along the normal.
    Location3 toWorld(double x, double y, double h) const;

    const pvector& getBox() const override;
    // An upright solid's bounds: every edge's 2D bounds at the top and the
    // bottom, in the world; in an elevation view, the outline's in its frame.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // In an elevation only a solid the view shows is hit, turned first to
    // face the camera; in a floor plan an upright outline is hit through its
    // rectangle and its holes never are.
    bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind) override;
    // Upright: the rectangle is drawn in its place.
    void drawObject(drawingContext& context) override;
    // Selection and edit feedback draw the outline itself, also of an
    // upright solid.
    void drawWith(drawingContext& context) override;
    // With a rectangle, its length follows (a negative thickness reverses
    // it, keeping its end), and the solid is re-derived from it.
    void setThickness(double thickness) override;
    void recalculate() override;
    // The rectangle moves along; the solid moves in its own frame (the part
    // along the normal changes its elevation).
    void move(const Location3& offset) override;
    // An upright outline is mirrored through its rectangle.
    void mirror(const pvector& axis) override;
    // A plan transform acts on the solid in space: its outline turns in its
    // plane by the angle the transform turns its x axis, and its frame and
    // elevation follow the rest.
    void transform(const ::transform& matrix) override;
    void transform3D(const transform3& matrix);
    // Moves and mirrors in the solid's own frame: the outline's x and y,
    // and the elevation along the normal.
    void moveLocal(const Location3& offset);
    void mirrorLocal(const pvector& axis);
    // Placed with a block: an upright outline's rectangle is scaled along
    // and across (sx along x, sy along y), transformed and moved, and the
    // solid derived from it; its holes follow it and place nothing.
    void reshape(double a, double b, const ::transform& matrix, const Location3& offset) override;
    // On a face of the solid, the top face (1) moves the top and the bottom
    // face (3) the bottom, the other face staying where it is.
    int32_t offsetEdge(int32_t index, double distance, edit* context = nullptr) override;
    // Snapping in a floor plan goes to an upright outline's rectangle; its
    // holes offer nothing there.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    void build3DFaces(plan3D& model) override;
    // The polyline's own update: a solid's edges are not matched to walls.
    int32_t update(int32_t flags) override;
    using Slab::update;
    // A copy with its holes (and its rectangle).
    polyLine* getPolyLine() const override;
    // Drawings and 3D scenes get the copy with holes; floor plans the plain
    // copy, which keeps its elevation on every floor.
    polyLine* getPolyLineFor(basePlan* target) const override;
    bool allowsCloud() const override { return false; }
    // Reported by an update when two holes of the solid overlap.
    int32_t holesOverlapMessage() const override { return kShapeErrorCode; }
    // Dimensions: in a 3D view, or lying in an elevation drawing, only a
    // solid the view or drawing shows is measured, turned first to face the camera (a hole that would
    // need turning is not); elsewhere an upright solid is measured as its
    // rectangle.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    // Counted whole: with an area for the list, only an upright solid whose
    // rectangle stands inside it counts.
    void addMaterialListItems(matList& list) override;
    // Upright: the rectangle's outline, with the height the solid spans.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;

    // Attributes set on the solid reach its rectangle.
    void setColor(const rgbColor& colour) override;
    void setLineStyle(int16_t style) override;
    void setLineWeight(int16_t weight) override;
    void setOwner(picture* owner, bool join) override;
    void setShowLength(bool on) override;
    void setShowAngle(bool on) override;
    void setShowAxisAngle(bool on) override;
    void setAngleReversed(bool on) override;
    void setExclusiveMarkA(bool on) override;
    void setExclusiveMarkB(bool on) override;
    void setFlag4(bool on) override;
    void setFlag5(bool on) override;
    void setLayerId(LayerID id) override;
    void setFill(const fillStyle& fill) override;

    // An upright solid takes as holes only upright solids of its plane's
    // direction (it turns to face one that faces the other way) that do not
    // lie below its top; among enclosing upright solids a hole keeps the
    // one of the greatest elevation.
    bool acceptsHole(const polyLineS2& hole) const override;
    bool keepsSearchingForContainer() const override { return isVertical(); }
    void chooseContainer(polyLineS2* candidate, polyLineS2*& chosen) const override;

    // Whether the plan shows the solid: every floor plan does; an elevation
    // scene or drawing only an upright solid facing it along its line of sight and not
    // beyond its clipping distance. flipNeeded tells that its normal points
    // the way the camera looks.
    bool isShownIn(const basePlan* plan, bool& flipNeeded) const;
    bool isShownFrom(const CameraValues& camera, bool& flipNeeded) const;
    // Turns an upright solid (and its holes) to face the other way: it
    // occupies the same space, top and bottom exchanged.
    void flip();

    // Solid to rectangle, and rectangle to solid.
    void syncVerticalPolyLine();
    void syncFromVerticalPolyLine(bool notify);

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

protected:
    polyLineS* copyAsLoop() const override;

private:
    friend class VerticalPolyLine;
    VerticalPolyLine* mVertical = nullptr;
    Location3 mXAxis{1.0, 0.0, 0.0};
    Location3 mYAxis{0.0, 1.0, 0.0};
    Location3 mNormal{0.0, 0.0, 1.0};
    bool mHasPath = false;
    Location2 mPathPosition;
    // Set while the solid is read or derived from its rectangle: the
    // rectangle is not derived from the half-made solid meanwhile.
    bool mRectangleLeads = false;
    // Set while the outline itself is drawn in place of the rectangle.
    bool mDrawsOutline = false;

    void attachVerticalPolyLine(VerticalPolyLine* vertical);
    // An upright outline's holes lie in its plane, between its faces.
    void passFrameToHoles();
    // Passes an attribute's setter on to the rectangle, when there is one.
    template <class Setter, class... Values>
    void toRectangle(Setter setter, const Values&... values)
    {
        if (mVertical != nullptr) {
            (mVertical->*setter)(values...);
        }
    }
    void flipOne();
    // The outline's extent in frame coordinates.
    BoundingBox frameBounds() const;
    void readLegacyUpright(baseIOStream& stream);
    void readFrame(baseIOStream& stream, int32_t version);
    // Whether a drawing or scene shows the solid, turning it to face the
    // camera when needed; a hole that would need turning counts as unseen.
    bool showsTurned(const basePlan* plan);
};
