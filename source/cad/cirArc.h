#pragma once
// The circular arc: a Line whose line geometry is its chord, holding the arc
// itself (centre, radius, end angles, turning direction). Every change of
// either description brings the other into line before it returns, so code
// that knows only lines keeps working on arcs through the chord.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"

class cirArc : public Line {
public:
    // The step of the straight pieces an arc is cut into by default: 7.5
    // degrees.
    static constexpr double kDefaultSegmentAngle = 3.141592653589793 / 24.0;

    // Centre (0, 0), radius 0, angles 0 and 2 pi, clockwise.
    cirArc() = default;
    cirArc(const Location2& centre, double radius, double startAngle, double endAngle, bool clockwise);
    cirArc(const cirArc& other) = default;
    cirArc& operator=(const cirArc& other) = default;

    VISITABLE_AS(cirArc, Line)

    int16_t which() const override { return 40; }
    int16_t getRecordType() const override { return 40; }
    lobject* clone() const override { return new cirArc(*this); }
    // The line part, the arc and its segment angle settings, of two objects
    // that are both exactly arcs.
    bool isEqualTo(const lobject& other) const override;
    bool canChangeToLine() const override { return true; }
    int32_t getTypeNameStringId() const override { return 6040; }
    int32_t getClassNameStringId() const override { return 6040; }

    // --- The arc ---------------------------------------------------------------
    const ArcGeometry& getArcGeometry() const { return mArc; }
    void setArcGeometry(const ArcGeometry& arc);
    const Location2& getCenter() const { return mArc.center; }
    // Only the centre; the caller sets the angles or the chord afterwards.
    void setCenter(const Location2& centre) { mArc.center = centre; }
    bool isClockwise() const { return mArc.direction == 0; }
    double getSweep() const { return mArc.getSweep(); }
    // The chord from the arc's start point to its end point.
    void updateChord();
    // The chord as given; the arc takes the centre and the direction, the
    // radius to the chord's start and the angles of both chord ends.
    void setFromChord(const pvector& chord, const Location2& centre, int16_t direction);
    // With the automatic flag set the angle follows the radius.
    double getSegmentAngle();
    bool getAutoSegmentAngle() const { return mAutoSegmentAngle != 0; }
    void setAutoSegmentAngle(bool on) { mAutoSegmentAngle = on ? 1 : 0; }
    void setSegmentAngle(double angle) { mSegmentAngle = angle; }
    // Moves one end radially onto the circle; with allowFlip a point beyond
    // the other end turns the arc round the circle the other way.
    void movePoint(int16_t end, const Location2& point, bool allowFlip) override;
    // Within 0.00001 of the arc, by arc length.
    bool contains(const Location2& point) const;

    // --- Line operations on the curve ---------------------------------------------
    double getLength() const override { return mArc.getLength(); }
    double getRadius() const override { return mArc.radius; }
    Location2 getPosition() const override { return mArc.center; }
    bool isArc() const override { return true; }

    // --- Hits and snapping -----------------------------------------------------------
    // The distance from the centre when centre marks show or the search is
    // for centres and the centre lies within the tolerance; else the line
    // measure along the curve.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // Kind 0: the nearer end, with a circle extension along the arc; kind 1:
    // the arc's midpoint, else the chord's; kind 2: the centre; kind 3: the
    // first quarter point (up, down, right, left) that lies on the arc, with
    // an extension line through it; kind 17: the nearest point of the arc.
    // Each only nearer than the tolerance.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    bool hasFixedCenter() const override { return mArc.fixedCenter != 0; }
    void setFixedCenter(bool on) override { mArc.fixedCenter = on ? 1 : 0; }
    Vector2 getDirection(int16_t end) const override;
    Vector2 getPointAt(int16_t end, const Location2& point) const override;
    double sideOf(const Location2& point) const override;
    Vector2 getLeftNormal(const Location2& point) const override;
    Vector2 getRightNormal(const Location2& point) const override;
    double closestPoint(int16_t& end, const Location2& point) const override;
    Location2 pointAtDistance2(double distance, int16_t end) const override;
    double distanceTo(int16_t end, const Location2& point) const override;
    double projectionParameter(const Location2& point) const override;
    double distanceFromEnd(int16_t end, const Location2& point) const override;
    void moveEndTo(int16_t end, const Location2& point) override;
    double getLengthOf(double offset) const override;
    Vector2 getDirectionVector(int16_t end) const override;
    void setGeometryFrom(const Line& other) override;
    Line* copyLine() const override;
    void normalizeCenter() override;
    bool reverse() override;
    // The centroid of the curve; the start point for an arc of no sweep.
    Location2 getCentroid() const override;
    void moveEnd(int16_t end, const Location2& point) override;
    void moveEndPoint(int16_t end, const Location2& point) override { moveEnd(end, point); }
    void setFromPoints(const Location2& start, const Location2& end) override;
    void offsetOutline(double distance) override;
    void offsetSideways(double distance) override { offsetOutline(-distance); }
    bool isParallelTo(const Line& other, double tolerance) const override;
    bool isSameDirectionAs(const Line& other, double tolerance) const override;

    // --- Drawing ---------------------------------------------------------------------
    // The labels (with the label flag, a picture and colour), the arc, then
    // with centre marks the mark and the junction ticks, then arrowheads.
    void drawObject(drawingContext& context) override;
    // The length text on the bulge side of the tangent at the midpoint and
    // "r=" and the radius inside the arc, no deeper than the bulge.
    virtual void drawLabels(drawingContext& context);
    // The arc, its centre mark, arrowheads and labels.
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // --- Dimensions ------------------------------------------------------------------
    // 4 or 5 for a point near the arc on the diameter across the dimension
    // line (5 on the side the perpendicular points to); else the line's.
    int16_t getDimensionAttachKind(const dimenLine& line, const Location2& point) const;
    // The tangents at the diametric points across the dimension line, the
    // chord's ends with end marks, and the centre when centre marks show.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // 0 (the centre, with centre marks), 4, 5, 104 and 105.
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    // Kind 0 the centre, 4 and 5 the diametric points across the line,
    // 104 and 105 the chord's ends.
    Location2 getDimensionPoint(const dimenLine& line, int16_t kind) const;
    // Without a dimension line, 4 and 5 take the chord's ends.
    Location2 getDimensionPoint(int16_t kind) const override;
    double distanceToDimensionPoint(const dimenLine& line, int16_t kind) const override;
    // A diametric kind follows the diametric point that lies on the arc.
    void adjustDimensionKind(const dimenLine& line, int16_t& kind) override;
    // Arc dimensions show neither centre marks nor junction ticks.
    bool drawsCentreMark() const;

    // --- Edit queries and bounds --------------------------------------------------------
    bool canStraightenEdges() const override { return true; }
    // Edge 0 is the arc itself.
    bool getArcRecord(edit* context, int16_t end, int32_t edge, ArcGeometry& arc) const override;
    bool setEdgeArc(edit* context, int32_t edge, const ArcGeometry& arc) override;
    // A curved edge answers false.
    bool edgeQueryAtEnd(int32_t, int16_t, bool) override { return false; }
    // The box of the band between the chord and the tangent at the arc's
    // midpoint; an arc that bulges past its centre is boxed as two halves.
    void getBounds2D(BoundingBox& box) const override;
    // The box of the end points and of the axis points of the circle that
    // lie on the arc: least x, greatest y, greatest x, least y.
    void getExactBounds(double& left, double& top, double& right, double& bottom) const;

    // --- Transforms ------------------------------------------------------------------
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    void scale(const Location2& centre, double sx, double sy) override;
    void mirror(const pvector& axis) override;
    bool toggle(int16_t) override { return reverse(); }

    // --- Dialog ------------------------------------------------------------------------
    // The "Arc Specification" dialog over the selection with the arc page,
    // only for an arc that counts as a managed object (one with arrows that
    // is no structural line); its answer, else 0.
    int32_t openDialog(edit& controller) override;

    // --- Persistence ----------------------------------------------------------------------
    // The line record, then centre, radius, both angles, direction, the
    // fixed-centre byte, the automatic segment-angle byte and the segment
    // angle; older layouts are read and repaired.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    // The signed distance of a point from the chord's line, positive on its
    // right.
    double chordSide(const Location2& point) const;
    // The arc's midpoint and its signed distance from the chord (positive on
    // the right).
    Location2 getMidArcPoint() const;
    double getBulge() const;
    // The chord moved sideways through the arc's midpoint.
    pvector getLabelLine() const;
    double arcLabelHeight() const;
    std::string getLengthLabel() const;
    std::string getRadiusLabel() const;
    // The radius text's depth into the arc for a text height.
    double radiusLabelDepth(double height, size_t characters) const;

    ArcGeometry mArc;
    uint8_t mAutoSegmentAngle = 0;
    double mSegmentAngle = kDefaultSegmentAngle;
};
