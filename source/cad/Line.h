#pragma once
// The CAD line: a straight edge whose geometry is one pvector (start, unit
// direction, length). A line stands alone in a plan or is an edge of a
// polyline; an edge knows its polyline and its list index there (kept in the
// CAD part's picture index) and finds its neighbours through the polyline's
// edge list: edges hold no links to each other.
//
// Besides the plain line, CAD flag bits mark four kinds of annotation line:
// the line arrow (bit 0, with an arrow record), the bearing line (bit 1), the
// joist direction line (bit 2, with joist spacing and size) and the
// gable/roof line (bit 3).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/ArrowInterface.h"
#include "edit/SnapQuery.h"
#include "foundation/pvector.h"
#include "model/CADObject.h"
#include "model/DimensionableInterface.h"
#include "model/SnapObject.h"

class windContext;
class polyLine;
class wPolyEdge;
class treadEdge;
class trussPolyEdge;
class platEd;
class lineBox;
class landEdge;
class roofEd;
class genPlanInfo;
class basePlan;
class edit;
class lobject;
class BoundingBox;
class Wall;
struct ArcGeometry;

// The objects an edit changed or created, in the order they were recorded.
using CadChangeList = std::vector<lobject*>;

class Line : public CADObject, public RecordArrowInterface, public DimensionableInterface, public SnapObject {
public:
    // Line flag bits (mLineFlags).
    static constexpr uint8_t kLineFlag0 = 0x01;
    static constexpr uint8_t kLineFlag1 = 0x02;
    static constexpr uint8_t kLineFlag2 = 0x04;
    static constexpr uint8_t kCeilingJoists = 0x08;
    static constexpr uint8_t kNoMerge = 0x10;
    // End flag bits (mEndFlags).
    static constexpr uint8_t kArrowBothEnds = 0x01;
    static constexpr uint8_t kEndFlag1 = 0x02;
    static constexpr uint8_t kEndFlag2 = 0x04;
    // The joist value that stands for the plan's framing default.
    static constexpr int16_t kJoistDefault = 32766;
    // Lines shorter than this draw no selection.
    static constexpr double kShortestSelectable = 1.1920929e-7;

    // Start (0, 0), direction (1, 0), length 0.
    Line();
    explicit Line(const pvector& segment);
    // The CAD part's attributes from the source (plan defaults).
    Line(const pvector& segment, const CADObject& attributes);
    // Copies the CAD part, the geometry, the tag, the joist values and the
    // flags; the copy is no edge of any polyline.
    Line(const Line& other);
    // Assigns the CAD part, geometry, tag and joist values; line flag 1
    // becomes the source's flag 1 or 2, flags 6-7 and end flag 0 stay, then
    // both-ends arrows are taken over through the arrow interface.
    Line& operator=(const Line& other);
    // An edge leaves its polyline first.
    ~Line() override;
    // Lines (and the classes built on them) come from the object slabs: a
    // plan holds them by the hundred thousand, and reading one asks for a
    // line per record. Deleted one by one, as any object.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    VISITABLE_AS(Line, CADObject)

    int16_t which() const override { return 31; }
    int16_t getRecordType() const override { return 31; }
    lobject* clone() const override;
    // The CAD part, the segment, the joist values and the flags, of two
    // objects that are both exactly lines: a class built on a line holds
    // more than this knows.
    bool isEqualTo(const lobject& other) const override;
    bool canChangeToArc() const override { return true; }

    // --- Geometry ---------------------------------------------------------
    const pvector& getPvector() const { return mGeometry; }
    void setPvector(const pvector& segment) { mGeometry = segment; }
    // A negative length reverses the direction and keeps the magnitude.
    void setLength(double length);
    // The box line of a line is its segment.
    const pvector& getBox() const override { return mGeometry; }
    const Location2& getStart() const { return mGeometry.getStart(); }
    // End STARTV (0) is the start, ENDV (1) the start plus direction times length.
    Location2 getEndPoint(int16_t end) const override { return mGeometry.getEndPoint(end); }
    // The unit direction; pointing back into the line from ENDV.
    virtual Vector2 getDirection(int16_t end) const { return mGeometry.getDirection(end); }
    virtual double getLength() const { return mGeometry.getLength(); }
    // The position of a line is its midpoint.
    Location2 getPosition() const override { return mGeometry.getMidPoint(); }
    // Moves one end (0 the start, 1 the end), keeping the other.
    void setEndPoint(int end, const Location2& point);
    // The editing form of setEndPoint; curved edges keep their curve.
    virtual void moveEndPoint(int16_t end, const Location2& point);
    // Any other end than STARTV and ENDV is a failed check and does nothing.
    virtual void moveEnd(int16_t end, const Location2& point);
    virtual void setFromPoints(const Location2& start, const Location2& end);
    // The geometry runs from start to end; the first value is not used.
    void setEndEdge(int32_t value, const Location2& start, const Location2& end) override;
    // Runs the line the other way; true when it changed.
    virtual bool reverse();

    // Signed distance of a point, positive to the right of the direction.
    virtual double sideOf(const Location2& point) const;
    virtual Vector2 getLeftNormal(const Location2& point) const;
    virtual Vector2 getRightNormal(const Location2& point) const;
    // The projection's distance from the start (STARTV) or back from the end.
    virtual double distanceAlong(int16_t end, const Location2& point) const;
    virtual double projectionParameter(const Location2& point) const;
    // Within `within` of the line (see the polyline editing code).
    virtual bool isNear(const Location2& point, double within, double& distance) const;
    // The projection's distance from the nearer end, positive inside the
    // line, with that end's number.
    double distanceFromNearerEnd(const Location2& point, int16_t& end) const;
    virtual Location2 getCentroid() const { return getPosition(); }
    virtual bool isArc() const { return false; }
    virtual bool hasFixedCenter() const { return false; }
    virtual void setFixedCenter(bool) {}
    // The radius of a straight line is the largest double.
    virtual double getRadius() const;
    virtual bool isParallelTo(const Line& other, double tolerance) const;
    virtual bool isSameDirectionAs(const Line& other, double tolerance) const;
    // 0 when line flag 0 is set, else the length.
    double getEffectiveLength() const;
    // The travel direction at an end's point (pointing into the line).
    virtual Vector2 getPointAt(int16_t end, const Location2& point) const;
    // The distance of the projection beyond the nearer end (negative
    // inside), with that end.
    virtual double closestPoint(int16_t& end, const Location2& point) const;
    // The point at a distance into the line from an end.
    virtual Location2 pointAtDistance2(double distance, int16_t end) const;
    virtual double distanceTo(int16_t end, const Location2& point) const;
    virtual double distanceFromEnd(int16_t end, const Location2& point) const;
    // An end slides along the line to the point's projection.
    virtual void moveEndTo(int16_t end, const Location2& point);
    // The length of the parallel curve d to the right.
    virtual double getLengthOf(double offset) const;
    // The direction with the length, negated for ENDV.
    virtual Vector2 getDirectionVector(int16_t end) const;
    // Takes the other line's geometry.
    virtual void setGeometryFrom(const Line& other);
    // A plain copy of the line.
    virtual Line* copyLine() const;
    virtual void normalizeCenter() {}
    // Moves the line d to its left; nothing for 0 or a line that keeps its
    // place (CAD flag bit 5).
    void offsetOutline(double distance) override;
    bool canOffsetConcentric() const override { return true; }
    // Moves the line d to its right.
    virtual void offsetSideways(double distance);
    // Both ends' x become (x - a) b + c.
    virtual void remapX(double a, double b, double c);
    // Whether the geometry holds together; a straight line always does.
    virtual bool isConsistent() const { return true; }
    // Lengthens the line at an end; a negative result reverses it.
    virtual void extendBy(int16_t end, double amount) { mGeometry.extendBy(end, amount); }
    // The offset of a parallel curve in the line's own terms: for a straight
    // line the offset itself.
    virtual double toSideOffset(double offset) const { return offset; }
    // The point at a distance into the line from an end, moved sideways
    // along the right normal when asked.
    virtual Location2 pointAlongOffset(double distance, double sideways, int16_t end, bool withOffset) const;
    // The projection's distance from the start, or back from the end, also
    // beyond the ends; a straight line has no use for the offset.
    virtual double distanceAlongUnclamped(int16_t end, const Location2& point, double offset) const;
    // Moves an end to the point's projection (a curve keeps its circle).
    virtual void stretchEndTo(int16_t end, const Location2& point) { moveEndTo(end, point); }
    // Beside the line and within its ends, each by less than the tolerance.
    bool isPointOn(const Location2& point, double tolerance) const;
    // The end point nearer to the point (ENDV on a tie), with its number.
    Location2 nearestEnd(const Location2& point, int16_t& end) const;
    // The cross product of the two lines' directions, an arc's taken at the
    // point.
    double crossDirection(const Line& other, const Location2& point) const;
    // The other line's direction is this one's turned a quarter either way.
    bool isPerpendicularTo(const Line& other, double tolerance) const;
    // The index of the floor whose plan is the one given, else of the first
    // floor there is, else 0.
    static int32_t findFloorIndex(const std::vector<basePlan*>& floors, const basePlan* sheet);
    // A closed polyline of two edges, the line and the line reversed, in
    // place of the polyline the holder held (which is deleted); the caller
    // owns it. The index is not used.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;
    // A new open polyline with heights whose one edge is a copy of the line,
    // with the line's attributes; the caller owns it.
    polyLineS2* toPolyLine() const override;
    // The box of the segment widened on both sides by the pick tolerance,
    // or by 1.5 times the larger width of the owner polyline when that is
    // more.
    virtual void getBounds2D(BoundingBox& box) const;
    // Appends the crossings with the other object (at most 10, sorted from
    // this line's start) that lie on both; nothing when either has more than
    // 100 edges.
    void appendIntersections(const lobject& other, std::vector<Location2>& points) const;
    // Gives the other line this line's state (assignment) and puts it in
    // this line's place: the same slot of the owner polyline, or this line's
    // slot of its picture. This line is left out of both; the caller
    // deletes it.
    void replaceWith(Line& other);

    // --- Edit queries -------------------------------------------------------------
    // A line offers one edge on any surface.
    int32_t numEdgesOnSurface(const FindInfoData*) const override { return 1; }
    bool canEditEdges() const override { return true; }
    bool canMoveEnds() const override { return true; }
    bool canCurveEdges() const override { return true; }
    // A straight edge answers true; arcs false.
    bool edgeQueryAtEnd(int32_t, int16_t, bool) override { return true; }
    // A line has one side: its segment.
    pvector getSideOfHandle(int32_t) const override { return mGeometry; }
    // A gable/roof line offers the categories 2 and 3 only; other lines
    // leave the list alone.
    void getEditCategories(std::vector<int16_t>& categories) const override;
    // stretchEndTo: an arc keeps its circle.
    void movePoint(int16_t end, const Location2& point, bool) override { stretchEndTo(end, point); }
    bool isBox() const override { return true; }
    bool is3D() const override { return true; }
    // An edge records its polyline, the polyline's kind and index and its
    // own index; a free line leaves the record alone.
    void getNearestEdge(NearestEdgeRecord& record) override;
    // Asked of the owner polyline for an edge; a free line answers as any
    // CAD object.
    bool isNotSpline() const override;
    lobject* convertToSpline(lobject*& leftover) override;
    // Only a free line leaves its picture or changes plans; an edge goes
    // with its polyline.
    void detach() override;
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    // The stair whose landing edge the line is, with the side polyline the
    // line belongs to (0 or 1). Landing edge records carry no stair index
    // yet, so no line finds a stair: null, with side 4.
    lobject* getLandingStair(int16_t& side) const;

    // --- Transforms -------------------------------------------------------------
    // The edge record follows every transform of its line.
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    // The CAD part (the arrow size by sx), then the geometry about the
    // centre; sy 0 scales uniformly. A line is never rotated.
    void scale(const Location2& centre, double sx, double sy) override;
    // Mirrors about an axis line.
    virtual void mirror(const pvector& axis);
    // The segment reflected about the axis line: start reflected, direction mirrored.
    static pvector mirroredSegment(const pvector& segment, const pvector& axis);
    bool toggle(int16_t item) override;
    // After a change: gable/roof lines and bearing and joist direction lines
    // that shape the rooms (by the document's roof settings) invalidate them.
    void update() override;
    using CADObject::update;

    // --- Flags and kinds ------------------------------------------------------------
    uint8_t getLineFlags() const { return mLineFlags; }
    void setLineFlags(uint8_t flags) { mLineFlags = flags; }
    uint8_t getEndFlags() const { return mEndFlags; }
    void setEndFlags(uint8_t flags) { mEndFlags = uint8_t(flags & 0x07); }
    int16_t getJoistSpacing() const { return mJoistSpacing; }
    int16_t getJoistSize() const { return mJoistSize; }
    void setJoistSpacing(int16_t spacing) { mJoistSpacing = spacing; }
    void setJoistSize(int16_t size) { mJoistSize = size; }
    // Line flag 1 or 2.
    virtual bool isMarkedEdge() const { return (mLineFlags & (kLineFlag1 | kLineFlag2)) != 0; }
    // Neither line carries kNoMerge.
    virtual bool canMergeWith(const Line& other) const;
    bool isLineArrow() const { return (getFlags() & kHasArrows) != 0; }
    bool isBearingLine() const { return (getFlags() & kBearingLine) != 0; }
    bool isJoistDirectionLine() const { return (getFlags() & kJoistDirectionLine) != 0; }
    bool isGableLine() const { return (getFlags() & kGableLine) != 0; }
    int32_t getTypeNameStringId() const override;
    virtual int32_t getClassNameStringId() const { return 6031; }
    // 4 for a stair line box edge record, else 2.
    int32_t numEdges() const override;
    bool isManagedObject() const override;
    // The line dialog (string 6378 for its title) over the selection,
    // only for a line that counts as a managed object (a line arrow that is
    // no structural line); its answer, else 0.
    int32_t openDialog(edit& controller) override;
    // The kind of the line's object dialog.
    static constexpr int32_t kLineDialogKind = 34;

    // --- Edge records ---------------------------------------------------------------
    // Typed access: the record when it has that type, else an internal error
    // and null.
    platEd* getPlatformEdge() const;
    lineBox* getLineBox() const;
    // A new default line that carries a new stair path record: the edges a
    // stair path makes.
    static Line* withLineBox();
    landEdge* getLandingEdge() const;
    roofEd* getRoofEdge() const;

    // --- Polyline membership ------------------------------------------------
    polyLine* getOwnerPolyLine() const { return mOwnerPoly; }
    // Records the polyline the line is an edge of (null: none). A line that
    // shows arrows hands its end references to that polyline (or back to
    // itself).
    void setOwnerPolyLine(polyLine* owner);
    // An edge is on a spline when its polyline is one; a free line never.
    bool isOnSpline() const override;
    // An edge's root is its polyline's; a free line is its own.
    lobject* getRootOwner() override;
    // The index of the edge in its polyline's list; -1 when in no list.
    int32_t getListIndex() const { return getPictureIndex(); }
    void setListIndex(int32_t index) { setPictureIndex(index); }
    // The neighbouring edge at an end: the previous edge at STARTV, the next
    // at ENDV, wrapping around a closed polyline; null at an open end, for an
    // empty neighbouring slot and without polyline.
    Line* next(int16_t end) const;
    // next, also telling which end of the neighbour touches this line (1 for
    // the previous edge, 0 for the next one).
    Line* getNeighbourAtEnd(int16_t end, int16_t& neighbourEnd) const;
    // The index of the next (ENDV) or previous edge, wrapping; -1 without owner.
    int32_t nextIndex(int16_t end) const;
    // Joins this line with the other at the other's end otherEnd, using this
    // line's end nearer to that point (sum of the coordinate differences, a
    // tie picks ENDV): two free lines become a new open polyLine that takes
    // this line's place in its plan (when both lines meet with ends of the
    // same kind the other line is reversed); a free line is taken out of its
    // plan and put at the matching end of the other's polyline; a polyline
    // whose two free ends meet is closed; two polylines are merged into the
    // other's and the emptied one leaves the plan and is deleted. When either
    // end already has a neighbour nothing is joined and the other line is
    // answered; otherwise the resulting polyline. The resulting polyline and
    // both lines are recorded in the change list when one is passed (a
    // deleted polyline is taken out of it). The joined end points are not
    // moved.
    CADObject* joinWith(Line& other, int16_t otherEnd, edit* editor = nullptr, CadChangeList* changes = nullptr);

    // Cuts the joint at an end from the neighbouring edge: the closing joint
    // of a closed polyline just opens it; another joint of a closed polyline
    // becomes its open ends; an open polyline is cut in two, the edges after
    // the joint moving in order into a new polyline of the same kind that is
    // put into the plan. Where the kind allows it, a piece of one edge is
    // taken out as a free line put into the plan (a polyline left empty is
    // taken out of the plan and deleted). Nothing happens without a
    // neighbour at that end. Answers the new polyline, if one was made;
    // `created` tells whether any object was made.
    polyLine* disconnectEnd(int16_t which, edit* editor, CadChangeList* changes, bool* created = nullptr);

    // Splits the line at the point: this line ends there and a copy starting
    // exactly there continues to the old end; an edge's copy is inserted into
    // its polyline right after it. Answers the copy (the caller owns a free
    // line's copy).
    Line* splitLineAt(const Location2& point);
    // splitLineAt, with a zero-length marker edge put between the two
    // halves at the point, pointing along the second half's left normal
    // (side < 0) or right normal. Answers the second half.
    Line* splitWithMarker(const Location2& point, int16_t side);

    // The side lines of a stair walk-line edge (an edge with a stair line
    // record whose polyline is a stair path): kind 0 the edge moved to the
    // path's left side, kind 2 to its right side and reversed, kind 1 the
    // cross line at the edge's end and kind 3 at its start, each spanning
    // the path's width; `offset` takes the side distance used. Another kind
    // or a line that is no path edge is an internal error (false, the line
    // itself in `line`).
    bool getPathSideLine(int16_t kind, pvector& line, double& offset) const;
    // An edge of the line's outline by kind: a stair walk-line edge's side
    // lines, otherwise the line (kind 0) or the line reversed; getSide maps
    // the kinds 0, 1, 3 and any other to 0, 2, 1 and 3 first.
    void getEdge(pvector& out, edit* context, int32_t kind) const override;
    void getSide(pvector& out, int32_t kind) const;
    using CADObject::getSide;
    using CADObject::getEdge;

    // When the line lies on the side boundary of layer fromLayer of the wall
    // under its midpoint, it moves parallel (its polyline's edge offset) to
    // that wall's boundary of layer toLayer, on the same side or with flip
    // the other one. Answers the wall found, or null.
    Wall* fitToWallSide(basePlan& plan, int16_t side, int16_t fromLayer, int16_t toLayer, bool flip);

    // Checks a new joist direction line: both its ends must lie in rooms
    // with floors (or over a floor platform) and agree with the other joist
    // direction lines of those rooms. Resets the joist values to the plan's
    // defaults, sets kCeilingJoists from the rooms' floor kind; reports the
    // reason and answers false for a refused line.
    bool checkJoistLine(edit* editor);

    // Turns the line to a new direction, its length being the vector's, and
    // lets the neighbouring edges follow: the line keeps the pivot when one
    // is given, else its start (mode 0), end (mode 1) or midpoint (mode 2);
    // each end with a neighbour moves to the crossing with that neighbour.
    // A turn of a straight line whose cosine with the old direction is below
    // 0.93 in magnitude is refused unless forced. Refuses with a message when
    // a neighbour cannot be met or the line would become too short. Answers
    // whether the line changed; a refused turn changes nothing.
    bool rotateKeepingNeighbours(const Vector2& direction, int16_t mode, const Location2* pivot, bool force);

    // Breaks the line at a point. Unless skipHitTest, a point off the line
    // (by more than the pick tolerance) breaks nothing. A point a little
    // beside the line is taken onto it, where the line passes it. A point
    // inside the line splits it there: a free line that is not to be disconnected first
    // becomes the one edge of a new polyLine that takes its place in the
    // plan; an edge's second half goes into its polyline right after it;
    // with `disconnect` a polyline that may be open is then cut at the break
    // (`created` telling whether that made objects), one that may not gets a
    // zero-length marker edge at the break instead; a free line's second
    // half goes into the plan. The second half carries kNoMerge and is
    // answered. At an end, only with `disconnect` on a line whose polyline
    // may be open, the line is cut from its neighbour at end `end`; the
    // neighbour (ENDV) or this line (STARTV) is answered. Null when nothing
    // was broken. Changed and created objects go into the change list.
    Line* breakAt(edit* editor, const Location2& point, int16_t end, bool skipHitTest, bool disconnect,
                  bool* created = nullptr, CadChangeList* changes = nullptr);

    // Cuts the line from its neighbours at STARTV, then at ENDV.
    void resetEnds(edit* editor, CadChangeList* changes = nullptr);
    // resetEnds, answering whether a neighbour was cut at either end.
    bool disconnectAll(edit* editor, CadChangeList* changes);

    // Whether this line may be joined to the other at this line's end
    // `which`: not when the owner polyline refuses the other, for an end
    // above ENDV, across layers, when only one of them is a line arrow or
    // this arrow's attachment at that end holds a text; then only when both
    // are on a spline or neither, their edge records are of one type and
    // this line is no joist direction line.
    bool canJoinWith(const Line& other, int16_t which) const;
    using CADObject::canJoinWith;

    // What joinTouching did: nothing; the line ran back over the other and
    // both were deleted; the line was parallel to the other, which now
    // covers both, and was deleted; the lines were joined where they cross.
    static constexpr int16_t kJoinedNothing = 0;
    static constexpr int16_t kJoinRetraced = 1;
    static constexpr int16_t kJoinMergedIntoOther = 2;
    static constexpr int16_t kJoinAtCrossing = 3;
    // The farthest a line's end moves to meet another: twice the pick
    // tolerance.
    static double defaultJoinDistance();
    // Joins this line's end e to the other line's end f, which touches it.
    // Two parallel plain lines: when the line runs back over the other, with
    // `retrace` both are deleted if the other is not longer than this line
    // (plus the pick tolerance), and without it nothing happens; when they
    // chain, the other line is stretched over this one, this line is cut
    // from its neighbours and deleted, and the join continues from the
    // other line's end f when this line had a neighbour at its far end.
    // Otherwise both ends move to the crossing of the two nearest this end
    // (none farther than the join distance or half this line's length) and
    // the lines are joined; a joining line arrow hands its arrow kind, colour
    // and size to the other. Nothing happens when either end has a neighbour.
    // Answers what was done; `result` takes what stands for this line
    // afterwards (its polyline, the other line's, or null).
    int16_t joinTouching(Line& other, int16_t e, int16_t f, bool retrace, edit* editor, CadChangeList* changes,
                         CADObject** result = nullptr);
    // Joins the line's free end `which` to the first line of its plan that
    // has a free end within the pick tolerance and accepts it (canJoinWith),
    // the line joined last time being asked first; see joinTouching.
    // Answers what stands for this line afterwards: its polyline, itself, or
    // what took its place when it was deleted (null when nothing did);
    // `outcome` takes joinTouching's answer.
    CADObject* joinAtEnd(edit* editor, Line* lastJoined, int16_t which, int16_t* outcome, CadChangeList* changes,
                         bool retrace = false);
    // joinAtEnd at the start, then, while the line stands, at its other end;
    // the objects changed or made are recorded with the line's own entry
    // last. Answers whether a join was attempted at either end; `result`
    // takes what stands for the line afterwards.
    bool autoJoinEnds(edit* editor, CadChangeList* changes, CADObject** result = nullptr);

    // Turns the held line into a cirArc with the line's whole state and the
    // given arc (its chord rebuilt from it): it takes the line's place
    // (replaceWith), and the line is deleted. The holder takes the arc, which is
    // answered.
    static Line* curveEdgeAtEnd(Line*& holder, const ArcGeometry& arc);
    using CADObject::curveEdgeAtEnd;
    // Mode 2: the edge that leaves the other end along the same direction
    // and reaches the point with this end (an arc, or a straight line when
    // the point lies on that direction's line), answered for the caller to
    // put in this line's place; other modes move the end to the point and
    // answer this line.
    lobject* endEdgeOperation(int32_t edge, int16_t end, const Location2& point, int16_t mode) override;
    static constexpr int16_t kTangentEdgeMode = 2;

    // Sides 2 and 3 lengthen the line by the distance at its start or end
    // (answering 0); sides 0 and 1 are the owner polyline's edge move of
    // that edge number by the distance (its status; -1 without owner or for
    // another side).
    int16_t offsetOrExtend(int16_t side, double distance);

    // An edge marks the edges reachable from it (line flag 1, up to an edge
    // marked already) and itself, so that the owner polyline's update with
    // the flags removes none of them, updates the polyline, clears those
    // marks and then updates itself; answers the polyline's answer. A free
    // line only updates itself.
    int32_t update(int32_t flags) override;

    // The object kinds an arrow attached to keeps its own end for.
    static constexpr int16_t kTextObjectKind = 25;
    static constexpr int16_t kTextBoxKind = 296;

    // A value carried with the line through copies; never stored.
    int32_t getTag() const { return mTag; }
    void setTag(int32_t tag) { mTag = tag; }

    // --- Arrow ends ------------------------------------------------------------
    bool canHaveArrows() const override;
    bool hasArrows() const override { return isLineArrow(); }
    bool getArrowBothEnds() const override { return (mEndFlags & kArrowBothEnds) != 0; }
    // Final: the reader sets it on every line it reads, and a call that need
    // not go through the object's table of virtual functions saves fetching
    // that part of the table for each line.
    void setArrowBothEnds(bool on) final;
    // The stored ends answer to the line, or to its polyline.
    void setEndAttachment(const RelativeReference& reference) override;
    Location2 getArrowEndPoint() const override { return getEndPoint(ENDV); }
    void setStartAttachment(const RelativeReference& reference) override;
    Location2 getArrowStartPoint() const override { return getEndPoint(STARTV); }

    // --- References ---------------------------------------------------------
    // A line holds the references of its arrow ends while it is no edge; the
    // polyline holds those of its edges.
    bool canBeRelativeReferenceOwner() const override { return mOwnerPoly == nullptr; }
    // When the object is the target of an arrow end, that end follows it,
    // and then the other end is resolved again too; true when an end moved.
    bool targetChanged(lobject& target) override;
    // The object is the target of one of the arrow ends.
    bool dependsOn(const lobject& object) const override;

    // --- Persistence ----------------------------------------------------------
    // The CAD part, the geometry, joist spacing and size and two flag bytes;
    // files of every version are read, the newest layout is written.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Old files hold the geometry in front of the CAD part.
    void readLegacyBox(baseIOStream& stream) override;
    // Record files before lines were tagged objects: the line's edge record
    // belongs to the next waiting record of the file; none left marks the
    // file failed.
    void convertAfterRead(pictIO& file) override;

    // --- Dimensions ---------------------------------------------------------------
    // One mark along the line when the dimension lies on it (within 0.0001),
    // else marks of its start (104) and end (105).
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    // The start for kinds 4 and 104, else the end.
    Location2 getDimensionPoint(int16_t kind) const override;
    // Kinds 4-103 measure from the start; others from their attach point.
    double distanceToDimensionPoint(const dimenLine& line, int16_t kind) const override;
    // An edge is a target of its polyline's kind, indexed by the edge.
    int32_t getDimensionMarkKind(int32_t& index) const override;
    // 4 when the dimension lies along the line (within 0.0001), else 104 or
    // 105 for the end nearer to the point (the end on a tie).
    int16_t getDimensionAttachKind(const dimenLine& line, const Location2& point) const;
    // When the view asks for end marks: the line's ends, then the far ends of
    // its neighbouring edges, each where the dimension line passes within
    // the view's pick distance of it.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // The CAD object's edit feedback with the plan's temporary-dimension
    // setting.
    void drawDimensionEditFeedback(edit& controller) override;
    // The edited line reversed: its direction and length.
    Vector2 getEditedLineVector(const edit& controller) const override;

    // --- Snapping -----------------------------------------------------------------
    // Kind 0: the nearer end, kind 1: the midpoint, kind 17: the nearest
    // point of the line, each when nearer than the tolerance; ends and the
    // midpoint also offer an extension line along the line. Measured along
    // the line's own course, so that arcs share the rule.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // Where this line meets the other snap object's plan object.
    void getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points) override;
    void getIntersectionsWith(lobject& object, const ::transform& toPlan, std::vector<Location2>& points) override;
    // The plan object is the CAD object itself.
    using CADObject::getObject;
    // The type's default layer: the owner polyline's for an edge, 8 for a
    // gable/roof line, 6 for bearing and joist direction lines.
    void getTypeLayerId(LayerID& id) const override;
    // Snap candidates at both ends, moved by the drag, while object snapping
    // and end-point snapping are both on.
    void addEndPointSnapTargets(SnapTargetList& targets) const override;
    // 1 or 13 with the exclusive marks, 11 for a line arrow, else the CAD
    // object's answer.
    int16_t getDefaultLayer() const override;
    // An edge's copy is the edge at the same index of its polyline's copy
    // (null when the polyline was not copied); a free line answers its own
    // entry.
    lobject* getCopyInMap(const ObjectCopyMap& copies) const override;

    // --- Display and hits -------------------------------------------------------
    // Joist marks and label, the line, then the arrowheads.
    void drawObject(drawingContext& context) override;
    // Nothing for a line too short to see.
    void drawSelected(drawingContext& context, int16_t handle) override;
    // The arrowheads at the open ends of a line arrow.
    void drawArrowHeads(drawingContext& context);
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Distance from the search point; the nearer end, 2 (beside the line
    // beyond the tolerance) or 3 (beyond an end beyond the tolerance) is put
    // into the result's part.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // Enclosure asks the bounds; otherwise an end inside the rectangle or a
    // crossing of one of its sides.
    bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind) override;

    // Joist direction lines: the framing values the line shows (kind 1 floor
    // joists, 2 ceiling joists, 0 none) and its label.
    int16_t getJoistInfo(const genPlanInfo* defaults, int32_t floor, double& width, double& depth,
                         double& spacing) const;
    std::string getJoistLabel(const genPlanInfo* defaults, int32_t floor) const;

    // Draws the line's midpoint marker into a window context.
    void drawMarker(windContext& context) const { mGeometry.drawMidpointCircle(context); }

protected:
    // The CAD part, the segment, the joist values and the flags are equal.
    bool isSameLinePart(const Line& other) const;

    pvector mGeometry;

protected:
    ArrowRecord* ownArrowRecord() const override { return getEndRecord(); }
    void makeOwnArrowRecord() override { makeEndRecord(); }
    void dropOwnArrowRecord() override { dropEndRecord(); }

private:
    // Copies the reference into one end of the arrow record, held by the line
    // or its polyline.
    void storeAttachment(RelativeReference& stored, const RelativeReference& reference);
    // The sideways offset of the joist label: below a line that runs
    // rightwards, on the left of any other.
    double joistLabelOffset() const;
    // The space of the joist label (a line in a plan).
    void addJoistLabelBounds(BoundingBox& box) const;
    // Whether the dimension line runs along this line (within 0.0001).
    bool liesAlong(const dimenLine& line) const;

    polyLine* mOwnerPoly = nullptr;
    int32_t mTag = 0;
    int16_t mJoistSpacing = 0;
    int16_t mJoistSize = 0;
    uint8_t mLineFlags = 0; // bits 0-7: line flags 0-7
    uint8_t mEndFlags = 0;  // bits 0-2: end flags 0-2
};
