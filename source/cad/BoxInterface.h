#pragma once
// The rectangle behaviour of every box-shaped plan object (CAD rectangles,
// ovals, circles, polylines, pictures, blocks, text boxes and many more): a
// centre line (axis) with a width across it, a corner radius or a skew, five
// box flags and the fill settings, with its stream record, its corners, sides
// and edges, the ways it is resized, its hit tests and its drawing.
//
// The axis starts at the midpoint of the start side and runs along the
// rectangle to the midpoint of the end side. With d the axis direction, n its
// left normal and h half the width, the corners in outline order (clockwise
// in a plan whose y axis points up) are left-start S + n h, left-end E + n h,
// right-end E - n h and right-start S - n h. Sides: 0 left (the axis vector),
// 1 right (the axis reversed), 2 start (right-start to left-start), 3 end
// (left-end to right-end). Edges in outline order: 0 = side 0, 1 = side 3,
// 2 = side 1, 3 = side 2; negative edge numbers count from the end.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/BoundingBox.h"
#include "foundation/pvector.h"
#include "foundation/rgbColor.h"
#include "edit/SnapQuery.h"
#include "model/CADObject.h"
#include "model/DimensionableInterface.h"
#include "model/SnapObject.h"
#include "model/fillStyle.h"

class Box2D;
class Line;

class BoxInterface : public CADObject, public FillInterface, public DimensionableInterface, public SnapObject {
public:
    static constexpr uint8_t kBoxLoopPattern = 0x01; // a row of loops along the axis in place of the fill
    static constexpr uint8_t kBoxDiagonals = 0x02;   // both diagonals of a four-point outline
    static constexpr uint8_t kBoxSkewed = 0x04;      // the corner radius is a skew offset
    static constexpr uint8_t kBoxLegacyFlag3 = 0x08; // kept from old files
    static constexpr uint8_t kBoxShowOutline = 0x10; // the outline is drawn
    static constexpr uint8_t kStoredBoxFlags = 0x1F;

    ~BoxInterface() override;

    VISITABLE_AS(BoxInterface, CADObject)

    // --- Members ------------------------------------------------------------
    const pvector& getBox() const override { return mAxis; }
    const pvector& getAxis() const { return mAxis; }
    // A new axis (start, unit direction and length); the width stays.
    void setAxis(const pvector& axis)
    {
        mAxis = axis;
        mCachedBounds.reset();
    }
    double getWidth() const { return mWidth; }
    void setWidth(double width) { mWidth = width; }
    double getCornerRadius() const { return mCornerRadius; }
    virtual void setCornerRadius(double radius) { mCornerRadius = radius; }
    uint8_t getBoxFlags() const { return mBoxFlags; }
    void setBoxFlags(uint8_t flags) { mBoxFlags = flags; }
    bool getBoxFlag4() const { return (mBoxFlags & kBoxShowOutline) != 0; }
    void setBoxFlag4(bool on);
    double getLength() const { return mAxis.getLength(); }
    // The midpoint of the axis: the centre of the rectangle.
    Location2 getPosition() const override { return mAxis.getMidPoint(); }

    // --- Fill ---------------------------------------------------------------
    const fillStyle& getFill() const override { return mFill; }
    void setFill(const fillStyle& fill) override { mFill = fill; }
    // The fill part, or null while the box draws its loop pattern.
    FillInterface* getFillInterface();
    int16_t getFillStyleNumber() const { return mFill.getPattern(); }
    void setFillStyleNumber(int16_t pattern) { mFill.setPattern(pattern); }
    int16_t getFillField0() const { return mFill.getSpacing(); }
    void setFillField0(int16_t value) { mFill.setSpacing(value); }
    int16_t getFillField1() const { return mFill.getAngle(); }
    void setFillField1(int16_t value) { mFill.setAngle(value); }
    bool getFillFlag0() const { return (mFill.getFlags() & fillStyle::kFlag0) != 0; }
    void setFillFlag0(bool on);
    void setFillColor(const byLayerColor& colour) { mFill.setColor(colour); }
    // A fill pattern, a loop pattern or diagonals; a click inside a filled
    // box hits it.
    virtual bool isFilled() const;

    // --- Axis -----------------------------------------------------------------
    virtual bool isClosedBox() const { return true; }
    virtual bool hasCorners() const { return true; }
    virtual void setAxisEndPoint(int16_t end, const Location2& point);
    virtual void setAxisPoints(const Location2& start, const Location2& end);
    // The unit direction of the axis, reversed for ENDV.
    virtual Vector2 getAxisDirection(int16_t end) const { return mAxis.getDirection(end); }
    virtual Vector2 getLeftNormal() const;
    virtual Vector2 getRightNormal() const;
    virtual void reverseAxis() { mAxis.reverse(); }
    virtual double distanceAlongAxis(int16_t end, const Location2& point) const;
    virtual void moveAxisEndTo(int16_t end, const Location2& point) { mAxis.moveEndTo(end, point); }
    // Boxes that keep the aspect ratio of their content answer true.
    virtual bool isMetaFile() const { return false; }
    // Any other end than STARTV and ENDV is a failed check and changes nothing.
    void setAxisEnd(int16_t end, const Location2& point);
    // Signed distance from the axis line, positive on the right.
    double sideOf(const Location2& point) const;
    Location2 mirrorPointAcrossAxis(const Location2& point) const;

    // --- Corners, sides, edges and outline ---------------------------------------
    // The corners in outline order with the skew applied (the radius ignored).
    std::array<Location2, 4> getCorners() const;
    pvector getSide(int side) const;
    // Four edges, in outline order, which the edge edits offer one handle
    // each and drag one at a time.
    int32_t numEdges() const override { return 4; }
    // The edge as a segment (0-3 or -4..-1).
    pvector getEdgeBox(int32_t edge) const override;
    // The corners, or the rounded outline with a positive radius and no skew.
    std::vector<Location2> getOutlinePoints() const;
    // (left, top, right, bottom) about the position, ignoring the direction.
    void getCenteredRect(double& left, double& top, double& right, double& bottom) const;
    void toBox2D(Box2D& box) const;
    // True inside the box grown by the tolerance on every side.
    bool isNearPoint(const Location2& point, double tolerance) const;
    bool boundsContainPoint(const Location2& point, double margin) const;

    // --- Reshaping ------------------------------------------------------------------
    // Side 0 or 1 gets the new width, side 2 or 3 the new length; the
    // opposite side stays. Sizes of nearly 0 are ignored.
    virtual void resizeSide(int side, double size);
    // The box over two corner points; false (and only moved) when they share
    // a horizontal or vertical line.
    virtual bool setFromCorners(const Location2& p, const Location2& q);
    // Moves one edge out by the offset; the size never falls below twice the
    // corner radius.
    int32_t offsetEdge(int32_t edge, double offset, edit* context = nullptr) override;
    // Grows the box on every side.
    void offsetOutline(double distance) override;
    bool canOffsetConcentric() const override { return true; }
    // Drags a corner (0-3); the opposite corner stays.
    virtual void moveVertex(int corner, const Location2& point);
    // Rounds the corners by dragging corner `corner` toward the point.
    void dragEdge(int32_t corner, const Location2& point, int32_t arcIndex = -1) override;

    // --- Transforms -------------------------------------------------------------------
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    // The axis moveBy would give the box, the box itself unchanged.
    pvector axisMovedBy(const Vector2& offset) const;
    void transform(const ::transform& matrix) override;
    // The CAD part, the axis about the centre, a positive radius and the
    // width by sx. The box is never rotated.
    void scale(const Location2& centre, double sx, double sy) override;
    virtual void mirror(const pvector& axis);
    // The mirror an owner hands to the objects it holds: mirror by default;
    // objects that are mirrored through another one skip it.
    virtual void mirrorObject(const pvector& axis) { mirror(axis); }
    bool toggle(int16_t item) override;
    void update() override;
    int32_t update(int32_t flags) override;

    // --- Hits -------------------------------------------------------------------------------
    // The last step of the hit distance: filled boxes in modes 2 and 5 stay
    // just within the tolerance, and mode 5 takes the centre's distance.
    virtual void refineHit(FindInfo& info, FindInfoResult& result);
    // The first step of the hit distance: when the search asks for the
    // bounds pre-test, the result's distance becomes the largest double and
    // true answers that the point lies outside the grown bounds.
    virtual bool rejectByBounds(FindInfo& info, FindInfoResult& result);
    // Runs after the side of a hit was chosen.
    virtual void onHitMeasured(FindInfo& info, FindInfoResult& result);
    // The signed distance (positive inside) and the edge of the nearest side
    // (4 for the centre line in mode 3).
    void findHit(FindInfo& info, FindInfoResult& result) override;
    bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // --- Drawing -------------------------------------------------------------------------------
    void drawObject(drawingContext& context) override;
    void drawFill(drawingContext& context);
    void drawOutline(drawingContext& context, bool highlight);
    void drawLoopPattern(drawingContext& context);
    // The outline as a new polyline in place of the one the holder held
    // (which is deleted): with index -1 a closed one of the four edges in
    // outline order, else an open one of that edge alone. The caller owns it.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;
    // A closed polyline of the four edges in outline order; a corner radius
    // rounds each corner with an arc (a negative one cuts it with a straight
    // chamfer). The caller owns it.
    polyLineS2* toPolyLine() const override;

    // --- Edit queries -------------------------------------------------------------
    // Unless the object's manufacturer locks it.
    bool canEditEdges() const override { return !getManufacturerFlag(); }
    // The side (0-3) the handle carries.
    pvector getSideOfHandle(int32_t side) const override { return getSide(side); }
    bool isBox() const override { return true; }
    // The edge of the side nearest the record's point, as the hit distance
    // finds it with the default pick tolerance.
    void getNearestEdge(NearestEdgeRecord& record) override;
    // The crossings of the line with the box's sides that lie on the line.
    void addIntersectionPoints(const Line& line, std::vector<Location2>& points) const;

    // --- Snapping -------------------------------------------------------------------
    // Kind 0: an extension line at the first near corner, kind 1 at the
    // first near axis end or side midpoint (no point for either); kind 2:
    // the centre; kind 17: the nearest point of the outline.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // A box meets only lines: the other object does the work.
    void getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points) override;
    // Where a line crosses the box's outline.
    void getIntersectionsWith(lobject& object, const ::transform& toPlan, std::vector<Location2>& points) override;
    // The plan object is the CAD object itself.
    using CADObject::getObject;
    // Snap candidates at the four straight corners, moved by the drag, while
    // object snapping and end-point snapping are both on.
    void addEndPointSnapTargets(SnapTargetList& targets) const override;

    // --- Dimensions -------------------------------------------------------------------
    // Feature 2 (the cross line) for a dimension along the axis, else feature
    // 1 (the axis) for one across it, then the sides (4-7) each with its
    // start corner (104-107).
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    // The start of the feature's line, or the corner.
    Location2 getDimensionPoint(int16_t kind) const override;
    // When the view asks for dimension points or end marks, the sides in
    // the order 1, 2, 0, 3, each as its feature (4-7) and, with end marks,
    // its start corner (104-107); a framing box whose picture puts its
    // framing centre lines forward offers its axis as feature 4 in place of
    // side 1 and leaves side 0 out.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // The CAD object's edit feedback with the plan's temporary-dimension
    // setting.
    void drawDimensionEditFeedback(edit& controller) override;
    // The edited line reversed: its direction and length.
    Vector2 getEditedLineVector(const edit& controller) const override;
    // The picture flag under which framing boxes are dimensioned by their
    // axis.
    static constexpr uint16_t kPictureFramingAxes = 0x20;

    // Dimension feature numbers: 1 and 2 give 4, 4-103 a side, others a corner.
    static int mapHandleKind(int feature);
    // A side number as an edge number.
    static int edgeIndexOfKind(int side);

    // --- Persistence ------------------------------------------------------------------------------
    // The CAD part, then axis, width, corner radius, box flags and fill, for
    // files of every version.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Files before version 1413 hold the axis in front of the CAD part.
    void readLegacyBox(baseIOStream& stream) override;

protected:
    BoxInterface();
    BoxInterface(const BoxInterface& other);
    BoxInterface& operator=(const BoxInterface& other);
    // The stored box part of both is the same: the CAD part, axis, width,
    // corner radius, box flags and fill. Classes whose contents are the box
    // alone compare with it.
    bool isSameBoxPart(const lobject& other) const;

    pvector mAxis;
    double mWidth = 1.0;
    double mCornerRadius = 0.0;
    uint8_t mBoxFlags = kBoxShowOutline;
    fillStyle mFill;
    mutable std::unique_ptr<BoundingBox> mCachedBounds;
};

// An oriented rectangle given by a corner and two side vectors: the first
// across the rectangle, the second along it.
class Box2D {
public:
    Box2D() = default;
    Box2D(const Box2D&) = default;
    Box2D& operator=(const Box2D&) = default;
    virtual ~Box2D() = default;

    Location2 corner;
    Vector2 across;
    Vector2 along;
};

// A free-standing oriented rectangle that dimension lines use to bound and
// hit-test their segments and text.
class box2 : public lobject {
public:
    box2() = default;

    // False unless the point lies within the tolerance of the rectangle; the
    // distance is how far outside it lies (0 inside).
    virtual bool hitDistance(const Location2& point, double tolerance, double& distance) const;
    virtual pvector getSide(int side) const;
    virtual void resizeSide(int side, double amount);
    void drawObject(drawingContext& context) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    virtual void setStart(const Location2& start);
    virtual void setDirection(const Vector2& direction);

    double getWidth() const { return mWidth; }
    void setWidth(double width) { mWidth = width; }
    const pvector& getAxis() const { return mAxis; }
    // The corners as for boxes: left-start, left-end, right-end, right-start.
    std::array<Location2, 4> getCorners() const;

private:
    double mWidth = 0.0;
    float mUnusedValue = -1.0f;
    int32_t mUnused[4] = {-1, -1, -1, -1};
    pvector mAxis{Location2(0, 0), Vector2(0.0, 0.0, 0.0)};
};

// The type numbers of the classes built on BoxInterface.
bool isBoxInterfaceType(int type);
// Text objects, CAD rectangles, picture frames, dormer and framing boxes,
// bitmap boxes and schedules.
bool isSimpleBoxType(int type);
// (left, top, right, bottom), bounds included, either way round.
bool rectContainsPoint(double left, double top, double right, double bottom, const Location2& point);
// Moves the edges inward by dx and dy, whichever way round the rectangle is.
void insetRect(double& left, double& top, double& right, double& bottom, double dx, double dy);
Location2 pointToward(const Location2& from, const Location2& to, double distance);
bool isAxisPerpendicularTo(const BoxInterface& box, const Vector2& direction, double tolerance);

// The same answer for a kind an object gives (which).
bool isBoxInterfaceType(int16_t type);
