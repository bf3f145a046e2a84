#pragma once
// Curved figures inscribed in the rectangle of a box: the circle, the
// four-arc oval and the exact ellipse. All three share the box's moves,
// turns, resizes, fill and layer, and draw their selection, convert to a
// polyline and meet dimension lines in the same way; each has its own
// outline, distance, snapping and outline polyline.
//
// With the box axis from S along the unit direction u of length L, width W,
// centre O = S + u L/2 and left normal n: the circle has diameter L about O
// (its width always equals L); the ellipse has semi-axes L/2 along u and
// |W|/2 along n; the oval is two end arcs centred on the axis and two side
// arcs centred on the line through O along n, meeting without a kink and
// touching the four sides at their midpoints.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/ArcGeometry.h"
#include "cad/BoxInterface.h"

class ovalCircle : public BoxInterface {
public:
    VISITABLE_AS(ovalCircle, BoxInterface)

    // The two points of the outline whose tangent runs along the direction.
    virtual std::array<Location2, 2> getTangentPoints(const Vector2& direction) const = 0;

    // The outline polyline; the caller owns it.
    polyLineS2* toPolyLine() const override;
    // The selection of the outline polyline.
    void drawSelected(drawingContext& context, int16_t handle) override;
    // Curved edges answer false.
    bool edgeQueryAtEnd(int32_t, int16_t, bool) override { return false; }
    bool hasCorners() const override { return false; }
    // Circles and ellipses are their box; ovals add their arcs.
    bool isEqualTo(const lobject& other) const override { return isSameBoxPart(other); }
    // Earlier builds of this program stored circles, ellipses and ovals as
    // records without data: such a record keeps the shape's defaults.
    baseIOStream& read(baseIOStream& stream) override;

    // --- Dimensions ---------------------------------------------------------------
    // Of the two tangent points across the dimension line and the centre,
    // the one nearest the point along the line: 4, 5 or 1 (the centre).
    int16_t getDimensionAttachKind(const dimenLine& line, const Location2& point) const;
    // The tangent points across the dimension line, where it passes near
    // the shape.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // Kinds 4, 5 and 1.
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    // Kind 1 the centre; 4 and 5 the tangent points across the line.
    Location2 getDimensionPoint(const dimenLine& line, int16_t kind) const;
    // Without a dimension line, 4 and 5 take the tangent points across the
    // axis.
    Location2 getDimensionPoint(int16_t kind) const override;
    double distanceToDimensionPoint(const dimenLine& line, int16_t kind) const override;

protected:
    ovalCircle() = default;
    // Whether the record being read holds nothing (see read).
    static bool isEmptyRecord(const baseIOStream& stream);
    explicit ovalCircle(const BoxInterface& box) : BoxInterface(box) {}
    ovalCircle(const ovalCircle& other) = default;

    // The axis start, its unit direction, the centre and the left normal.
    Location2 axisStart() const { return mAxis.getStart(); }
    Vector2 axisUnit() const;
    Location2 centre() const { return mAxis.getMidPoint(); }
    Vector2 leftUnit() const;
    // The point at a distance along the axis and across it (positive left).
    Location2 boxPoint(double along, double across) const;
    // The axis ends and side midpoints, tried in this order by quadrant
    // snapping, with their extension line at the axis angle.
    bool snapToBoxQuarters(const Location2& point, double tolerance, SnapExtensionList& extensions,
                           Location2& result, int32_t axisCodeA, int32_t axisCodeB) const;
    // Kind 2: the centre within the tolerance.
    bool snapToCentre(const Location2& point, double tolerance, Location2& result) const;
    // Hands the new outline to the holder, deleting what it held before.
    static polyLine* handOver(polyLine*& holder, std::unique_ptr<polyLineS2> outline);
};

// What tells one kind of these figures from the others: its object and
// record kind, the string of its type name and its copy.
template <typename Figure, int16_t kKind, int32_t kTypeName>
class ovalCircleKind : public ovalCircle {
public:
    int16_t which() const override { return kKind; }
    int16_t getRecordType() const override { return kKind; }
    lobject* clone() const override { return new Figure(static_cast<const Figure&>(*this)); }
    int32_t getTypeNameStringId() const override { return kTypeName; }
    int32_t getTypeNameStringId2() const override { return kTypeName; }

protected:
    using ovalCircle::ovalCircle;
};

class circle : public ovalCircleKind<circle, 35, 6035> {
public:
    circle() = default;
    explicit circle(const BoxInterface& box) : ovalCircleKind(box) {}
    // The axis followed by the width.
    circle(const pvector& axis, double width);
    circle(const circle& other) = default;

    VISITABLE_AS(circle, ovalCircle)

    // Arc-like: the circle answers with its centre and radius.
    bool isArc() const { return true; }
    bool isMetaFile() const override { return true; }

    double getRadius() const { return getLength() / 2.0; }
    Location2 getCenter() const { return centre(); }
    Location2 getPosition() const override { return centre(); }
    // Keeps the axis direction: the axis runs through the centre across the
    // diameter, the width is the diameter.
    void setCenterAndRadius(const Location2& centreAt, double radius);
    void getCenterAndRadius(double& x, double& y, double& radius) const;
    // Only the centre and the radius count.
    void setArcGeometry(const ArcGeometry& arc) { setCenterAndRadius(arc.center, arc.radius); }
    ArcGeometry getArcGeometry() const;

    // The two points are the ends of a diameter.
    bool setFromCorners(const Location2& p, const Location2& q) override;
    // A side sets the diameter from the width, an end from the length.
    void resizeSide(int side, double size) override;

    std::array<Location2, 2> getTangentPoints(const Vector2& direction) const override;
    // Two clockwise arcs about the centre (0 to pi, pi to 2 pi), closed.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;
    void drawObject(drawingContext& context) override;
    // A centre cross, then the outline's selection.
    void drawSelected(drawingContext& context, int16_t handle) override;
    // The two segments of the centre cross of the selection.
    std::array<pvector, 2> getCentreCross() const;
    // The centre with centre marks or in centre searches; else r - |p - O|
    // (positive inside).
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // Kind 2 the centre, 3 the plan-axis quarter points, 17 the nearest
    // point of the circle.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // The tangent points, then the centre when centre marks show.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
};

class EllipseC : public ovalCircleKind<EllipseC, 289, 6283> {
public:
    EllipseC();
    explicit EllipseC(const BoxInterface& box) : ovalCircleKind(box) {}
    EllipseC(const EllipseC& other) = default;

    VISITABLE_AS(EllipseC, ovalCircle)

    bool isBox() const override { return false; }

    double getSemiMajorAxis() const;
    double getSemiMinorAxis() const;
    // The direction of the major axis (radians): along the long side of the
    // box, the end side when the sides are equal.
    double getMajorAxisAngle() const;
    Location2 toWorld(const Location2& local) const;
    Location2 toLocal(const Location2& world) const;
    std::array<Location2, 2> getFoci() const;

    // The nearest point of the ellipse and its distance (never negative);
    // -1 when the iteration fails.
    double closestPoint(const Location2& point, Location2& nearest) const;
    // The closed outline with n steps a quarter (4n + 1 points, first =
    // last); empty when the box is no rectangle or n is 0.
    void getOutlinePoints(std::vector<Location2>& points, int n) const;

    std::array<Location2, 2> getTangentPoints(const Vector2& direction) const override;
    // 400 straight edges through the outline points, closed.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;
    void drawObject(drawingContext& context) override;
    // The distance from the outline, negative inside.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // Kind 2 the centre, 3 the axis ends and side midpoints, 17 the nearest
    // point of the ellipse.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;

    // The Lagrange-parameter Newton iteration for a point (x, y) of the
    // first quadrant and semi-axes a >= b: the nearest point and its
    // distance, -1 when it does not settle within the step limit.
    static double solveClosestPoint(double x, double y, double a, double b, double tolerance, int steps,
                                    Location2& nearest);
};

class oval : public ovalCircleKind<oval, 34, 6034> {
public:
    oval() = default;
    explicit oval(const BoxInterface& box) : ovalCircleKind(box) { computeArcs(); }
    oval(const oval& other) = default;

    VISITABLE_AS(oval, ovalCircle)


    bool isEqualTo(const lobject& other) const override;

    double getEndRadius() const { return mEndRadius; }
    double getSideRadius() const { return mSideRadius; }
    const Location2& getJunctionPoint() const { return mJunctionPoint; }
    // Index 1 the side radius, any other the end radius.
    double getRadius(int16_t index) const { return uint16_t(index) == 1 ? mSideRadius : mEndRadius; }

    // The four-centre construction on the start-left quarter; false (both
    // radii 0, the junction kept) when the box is degenerate.
    bool computeArcs();
    // Of two segments from their starts: the junction point and the radii
    // whose centres lie on the lines through each start across it. False
    // when either sine falls below 0.001.
    static bool fourCentreConstruction(const pvector& first, const pvector& second, Location2& junction,
                                       double& firstRadius, double& secondRadius);

    // The arc centres: start end arc, far end arc, left and right side arcs.
    Location2 startEndCentre() const;
    Location2 farEndCentre() const;
    Location2 leftSideCentre() const;
    Location2 rightSideCentre() const;
    // The junctions K, K' (start-right), Kf' (far-right) and Kf (far-left).
    std::array<Location2, 4> getJunctions() const;

    void resizeSide(int side, double size) override;
    bool setFromCorners(const Location2& p, const Location2& q) override;
    // Refused when a radius would fall below 0.001.
    void offsetOutline(double distance) override;
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    void scale(const Location2& centreAt, double sx, double sy) override;
    void mirror(const pvector& axis) override;

    std::array<Location2, 2> getTangentPoints(const Vector2& direction) const override;
    // Four counter-clockwise arcs: start end, right side, far end, left side.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;
    void drawObject(drawingContext& context) override;
    // radius - |p - centre| of the arc whose part of the box holds the point.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;

    // The box record, then both radii and the junction point.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    double mEndRadius = 0.0;
    double mSideRadius = 0.0;
    Location2 mJunctionPoint;
};
