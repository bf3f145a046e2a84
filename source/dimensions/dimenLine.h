#pragma once
// Dimension lines: the base segment they measure along and the marks that tie
// them to points of objects.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/pvector.h"
#include "model/PendingObject.h"

// A mark that ties a dimension to a feature of an object: the object, the
// attach kind (4 a line along the object, 104 and 105 its start and end,
// object features 1-7 and 104-107) and two stored distances.
struct dimenMark {
    lobject* object = nullptr;
    int16_t kind = 0;
    double distance1 = 0.0;
    double distance2 = 0.0;
    // Where the mark lies, and the vertex of its wall it is nearest to (-1
    // when it was not placed by a wall vertex).
    Location2 point;
    int16_t vertex = -1;
    // The index of the edge among its polyline's edges that a mark read
    // from a file names, until the polyline resolves it (-1 for none).
    int32_t subIndex = -1;
    // What an object that resolves its own marks keeps with one: the part
    // of a wall it lies on (1 main, 2 lower part of a pony wall, 3 footing),
    // two flags (the second: the centre of a curved wall), and whether a
    // moving end of that object carries the mark along (set while the
    // dimensions that follow an edited wall are gathered).
    int16_t part = 1;
    int16_t flag1 = 0;
    int16_t flag2 = 0;
    uint8_t relative = 0;
};

// A candidate point that an object offered the dimension line: the object
// the point belongs to, the object that offered it on its behalf (a polyline
// for its edges; null when the object offered it itself), the point's id
// among the object's dimension points (the mark kind it would get), where it
// lies, and four words the offering object passes along.
struct DimensionPoint {
    lobject* object = nullptr;
    lobject* owner = nullptr;
    int16_t pointId = 0;
    Location2 point;
    std::array<int32_t, 4> words{};
};

class TovelView;
class basePlan;
class drawingContext;

class dimenLine : public PendingObject<dimenLine, "dimenLine", 24> {
public:
    // Dimension options of a view (bits of the first word of its display
    // options): automatic dimension points of objects, and the end marks of
    // objects.
    static constexpr uint32_t kDimensionPointsOption = 0x2000;
    static constexpr uint32_t kEndMarksOption = 0x4000;
    static uint32_t getViewDimensionFlags(const TovelView& view);
    // Attach kinds of a mark at an object's start and end.
    static constexpr int16_t kStartMark = 104;
    static constexpr int16_t kEndMark = 105;

    dimenLine(Document*, std::nullptr_t) {}
    lobject* clone() const override { return new dimenLine(*this); }
    // A dimension of the kind measuring the segment from its start to its
    // end, its line set off to the segment's left by the offset; it writes
    // its length in the plan's length format (a default one without plan).
    static dimenLine* makeMeasuring(const pvector& measured, double offset, int16_t kind, const basePlan* plan);

    const pvector& getBaseSegment() const { return mBaseSegment; }
    void setBaseSegment(const pvector& segment) { mBaseSegment = segment; }
    // A dimension stands where its line is: the line is its box, its middle
    // its position, so its handles sit on the line.
    const pvector& getBox() const override { return mBaseSegment; }
    Location2 getPosition() const override { return mBaseSegment.getMidPoint(); }
    // Turns or moves the line, the points of its marks and the places of its
    // numbers together.
    void transform(const ::transform& matrix) override;
    double getLength() const { return mBaseSegment.getLength(); }
    // The projection's distance from the start.
    double distanceAlong(const Location2& point) const { return mBaseSegment.distanceAlong(STARTV, point); }
    // Signed distance of a point from the line, positive to its right.
    double pointSide(const Location2& point) const;
    // The direction turned by +90 degrees.
    Vector2 getPerpendicular() const;
    // A mark of the object and kind.
    static dimenMark makeMark(lobject* object, int16_t kind);
    // The far end: start + length x direction.
    Location2 getEndPoint() const { return mBaseSegment.getEndPoint(ENDV); }
    // Moves the whole dimension by the distance along the direction (made
    // unit length first).
    void moveAlong(const Vector2& direction, double distance);
    // A dimension stored the other way round (negative length) turned to
    // run forwards.
    void normalise();
    // How far the dimension line stands to the left of what it measures; the
    // extension lines reach back that far.
    double getExtensionLength() const { return mExtension; }
    void setExtensionLength(double length) { mExtension = length; }
    // The length as the dimension's plan writes lengths.
    std::string getLengthText() const;
    void setLengthPlan(const basePlan* plan) { mLengthPlan = plan; }

    // The kind of dimension; 5 and 6 are the temporary ones an edit makes
    // and owns.
    int16_t getDimensionKind() const { return mKind; }
    void setDimensionKind(int16_t kind) { mKind = kind; }
    bool isTemporary() const { return mKind == 5 || mKind == 6; }
    // Set while an edit shows a plan's own dimension among its temporary
    // ones.
    bool isShownByEdit() const { return mShownByEdit; }
    void setShownByEdit(bool on) { mShownByEdit = on; }

    // Whether the view shows the dimension: a temporary one is shown by the
    // edit that made it; another one by the views of the plan that holds it.
    bool isShownIn(const TovelView& view) const;
    bool belongsToView(const TovelView& view) const override { return isShownIn(view); }

    // The marks that tie the dimension to objects.
    std::vector<dimenMark>& getMarks() { return mMarks; }
    const std::vector<dimenMark>& getMarks() const { return mMarks; }
    bool refersTo(const lobject* object) const;
    // Where the number of segment i (between marks i and i + 1) is shown;
    // the middle of the base segment until it is placed.
    Location2 getSegmentNumberPosition(int32_t segment) const;
    void setSegmentNumberPosition(int32_t segment, const Location2& position);
    // Ties the marks of one object to another (a copy of it, say).
    void retarget(const lobject* from, lobject* to);
    // The candidate points objects offered, in the order they came.
    // Adds the point of a dimensionable object when its projection falls
    // within the line's extent, widened by the tolerance at both ends (never
    // less than 100000 double steps); an id of -1 or an object that offers
    // no dimension points is ignored. Answers whether it was added.
    bool addDimensionPoint(double tolerance, lobject& object, int16_t pointId,
                           const std::array<int32_t, 4>& words = {});
    // When the object resolves its own marks (getAttachPoint), the point is
    // the one the words' mark resolves to.
    // The same for a point the object gives itself (one that depends on the
    // dimension line's direction).
    bool addDimensionPointAt(double tolerance, lobject& object, int16_t pointId, const Location2& point,
                             const std::array<int32_t, 4>& words = {});
    // Offers an edge of an object (a side of a box, say) as automatic
    // dimensions take it. An edge across the line gives its line point
    // `feature` where the line meets the edge or passes its nearer end by at
    // most the reach; with end marks asked for, an edge along the line gives
    // its start point `corner` where the line passes within the reach of it.
    // The reach is the view's pick distance, at most twice the line's
    // length. Answers whether a point was added.
    bool offerEdge(TovelView& view, lobject& object, const pvector& edge, int16_t feature, int16_t corner,
                   bool endMarks);
    // The object that offered a point and the mark it would make: kind =
    // point id, vertex, flags and part from the four words.
    static dimenMark makeMark(const DimensionPoint& point);
    // How near an object's point must lie to be offered: the program-wide
    // attachment margin the dimension code sets before points are gathered,
    // and the line's own margin.
    static double getAttachmentMargin() { return sAttachmentMargin; }
    static void setAttachmentMargin(double margin) { sAttachmentMargin = margin; }
    double getMargin() const { return mMargin; }
    void setMargin(double margin) { mMargin = margin; }
    int32_t getPointCount() const { return static_cast<int32_t>(mPoints.size()); }
    DimensionPoint& getPoint(int32_t index) { return mPoints.at(static_cast<size_t>(index)); }
    const DimensionPoint& getPoint(int32_t index) const { return mPoints.at(static_cast<size_t>(index)); }
    void clearPoints() { mPoints.clear(); }

    // Where along the line the mark's object puts the mark now (its point
    // when the object is not dimensionable).
    double markPosition(const dimenMark& mark) const;

    // Puts the ends back onto what they are tied to: a start mark (104) at
    // its object's point of that kind (its position when the object offers
    // no dimension points), an end mark (105) likewise; the first and the
    // last of the marks whose objects resolve them themselves (a wall's)
    // at their points, each mark's kind first corrected by its object for
    // where the line stands (a curved wall's crossing); the line keeps its extension length off the measured
    // points.
    void rebuild();
    // Puts the end of one mark back onto its object; an index outside the
    // marks does nothing.
    void recomputeAttachment(size_t mark);
    // Rebuilds from the marks; answers 1 when nothing is left to measure
    // (the ends met), else 0.
    using lobject::update;
    int32_t update(int32_t flags) override;
    // 1 when the dimension is not drawn as feedback (it measures nothing).
    int32_t markCheck() const { return getLength() > 0.0 ? 0 : 1; }

    // The dimension line with slashes at its ends, extension lines back to
    // the measured points and the length written above it.
    void drawObject(drawingContext& context) override;

private:
    std::vector<dimenMark> mMarks;
    std::vector<DimensionPoint> mPoints;
    std::vector<Location2> mNumberPositions;
    std::vector<bool> mNumberPlaced;
    pvector mBaseSegment;
    double mExtension = 0.0;
    double mMargin = 0.0;
    static inline double sAttachmentMargin = 0.0;
    const basePlan* mLengthPlan = nullptr;
    int16_t mKind = 0;
    bool mShownByEdit = false;
};
