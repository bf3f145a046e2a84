#pragma once
// Dimension lines: the base segment they measure along and the marks that tie
// them to points of objects.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dimensions/Dimension.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "model/TypedObject.h"
#include "model/SmartID.h"

class basePlan;
class dimenLine;
class drawingContext;

// The extension line settings of one mark: the gap to the marked object,
// how far the line runs past the dimension line, the fixed length used when
// it does not reach to the object; whether these follow the plan's dimension
// defaults, whether the line reaches to within the gap of the object, and
// whether the mark is its dimension line's reference mark.
struct MarkExtension {
    MarkExtension();
    double gap;
    double overshoot;
    double length;
    uint8_t useDefaults = 1;
    uint8_t extendToObject = 1;
    uint8_t isReference = 0;
};

// A mark that ties a dimension to a point of an object: the object (named
// in files by its identity), the kind of point (4 a line along the object,
// 104 and 105 its start and end, 1 the centre of an opening, 400 and 401
// two points of a cabinet; the object interprets it), where the point
// projects onto the dimension line and how far it lies from it, the point's
// index, flags and id, its extension line settings and the offset of the
// number of the segment that ends at it.
struct dimenMark {
    static constexpr int16_t kObjectType = 51;
    static constexpr int32_t kTypeNameStringId = 6051;

    lobject* object = nullptr;
    int16_t kind = 0;
    // Position along the dimension line from its start; the offset old
    // files kept apart from it (already added in, not stored).
    double mPosition = 0.0;
    double mLegacyOffset = 0.0;
    // Signed distance of the marked point from the line, along its right
    // perpendicular.
    double mDistance = 0.0;
    // Where the mark lies, and the vertex of its wall it is nearest to (-1
    // when it was not placed by a wall vertex).
    Location2 point;
    int16_t vertex = -1;
    // The sub-index of the marked object within its owner (an opening's
    // ordinal in its wall, an edge's index in its polyline; -1 for none),
    // and the object named by the reference kind and record of old files.
    int32_t mLegacySubIndex = -1;
    int32_t mLegacyOwnerKind = -1;
    int32_t mLegacyRecord = -1;
    // What an object that resolves its own marks keeps with one: the part
    // of a wall it lies on (1 main, 2 lower part of a pony wall, 3 footing),
    // two flags (the second: the centre of a curved wall), and whether a
    // moving end of that object carries the mark along (set while the
    // dimensions that follow an edited wall are gathered).
    int16_t part = 1;
    int16_t flag1 = 0;
    int16_t flag2 = 0;
    uint8_t relative = 0;
    // Work flag of the dimension line code; not stored.
    uint8_t mScratchFlag = 0;
    // The point's index (never negative) and id, both the object's to read.
    int32_t mPointIndex = 0;
    int32_t mPointId = 0;
    // The identity of the marked object as files store it.
    SmartID mMarkedObject;
    MarkExtension mExtension;
    Vector2 mTextOffset;

    dimenMark() = default;
    dimenMark(lobject* markedObject, int16_t pointKind) : object(markedObject), kind(pointKind) {}
    // A copy names the same object; the old offset is not copied.
    dimenMark(const dimenMark& other);
    dimenMark& operator=(const dimenMark& other);
    dimenMark(dimenMark&&) = default;
    dimenMark& operator=(dimenMark&&) = default;

    // The newest layout on writing (the marked object's identity taken from
    // the object); every older layout on reading.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream);
    // The marked object by its identity in its document; null when it has
    // none or the document holds no such object.
    lobject* getAttachedObject() const;
    // Names the object: its identity when it is a managed object, else none.
    void setAttachedObject(lobject* target);
    // Negative indexes are stored as 0.
    void setPointIndex(int32_t index) { mPointIndex = index < 0 ? 0 : index; }
    // The same point of the same object.
    bool sameAs(const dimenMark& other) const;
    // Centre points of an opening, of an electrical object or of a cabinet
    // (kinds 400 and 401).
    bool isCentreMark() const;
    // The object the mark measures: the marked object, or for an edge of a
    // polyline (a CAD line or arc) the polyline.
    lobject* getMeasuredObject() const;
    // Keeps how old files would name the marked object beside its
    // identity: the owner kind and the object's index in its owner (both -1
    // first). A mark that names nothing any more is reported.
    void updateLegacyReference();
    // Moves the mark to another object: the old naming is kept first, so
    // that the new object can put the mark on its own part of the same
    // index (a wall's n-th opening).
    void reattach(lobject* replacement);

    // The extension line: from past the dimension line, on the side away
    // from the object, toward the object. With the plan's option 50 its ends
    // are fixed distances; else the mark's settings, or the plan's defaults
    // when the mark follows them, decide.
    pvector getExtensionLine(const basePlan* plan, const dimenLine& line) const;
    // Draws it (dashed when the object is gone); a mark on the line itself
    // draws a tick of 36 device units when asked; a centre mark of an
    // elevation line draws the centre-line sign instead.
    void drawExtensionLine(const basePlan* plan, drawingContext& context, const dimenLine& line,
                           bool drawTick) const;
    void drawCentreMark(const basePlan* plan, drawingContext& context, const dimenLine& line) const;
    // Where the letters "C" and "L" of the centre-line sign stand.
    void getCentreMarkAnchors(const dimenLine& line, const basePlan* plan, Location2& c, Location2& l) const;
    // What the mark draws for the line: its extension line, and the
    // centre-line sign of an elevation line's centre mark; empty when the
    // line has no plan.
    BoundingBox getBounds(const dimenLine& line) const;
};

// Marks in order of position.
bool dimenMarkLess(const dimenMark& a, const dimenMark& b);

// How old files name an object a mark is on: 0 a wall, 1 an opening (its
// ordinal among its wall's openings goes into the mark's sub-index), 2 a
// cabinet, a polyline's edge its polyline's kind (its edge index into the
// sub-index), 5 a CAD line of its own. Other objects report internal error
// 314010020 and answer -1.
int32_t getLegacyMarkRef(const lobject& object, dimenMark& mark);
// What an object does with a mark that is moved onto it: a wall puts a mark
// that named an opening by its ordinal onto its own opening of that ordinal
// (no identity when it has none so many), taking an old separate offset out
// of the position for files before 438. Other objects leave the mark.
void reattachLegacyMark(lobject& object, dimenMark& mark, int32_t version);
// An edit replaced one object of the plan by another: every mark of the
// plan's dimension lines that measures the old one moves to the new one.
void reattachDimensionMarks(basePlan& plan, const lobject& replaced, lobject* replacement);

// Reads the marks old record files keep beside a dimension line: a count
// (int32 from stream version 300, else int16 and two spare bytes; `count`
// when the caller knows it, -1 to use the one read), then each mark. A count
// not above 0 reports the failed check "numItems > 0" and reads no marks; a
// failure reading a mark reports message 272030113 and keeps the marks read
// so far, except a cancel, which is passed on.
std::vector<dimenMark> readLegacyMarkArray(baseIOStream& stream, int32_t count = -1);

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

class DimensionableInterface;
class TovelView;
struct DimensionTextLayout;
class basePlan;
class drawingContext;
class edit;

class dimenLine : public TypedObject<dimenLine, "dimenLine", 24>, public Dimension, public ManagedObject {
public:
    static constexpr int32_t kTypeNameStringId = 6024;
    // Flag bits: set in every new line; numbers in the format of files
    // before stored formats (converted on reading); wall-thickness segments
    // unlabelled; read from a file before marks named their objects by
    // identity; always displayed (cleared on reading).
    static constexpr uint8_t kFlagNew = 0x01;
    static constexpr uint8_t kFlagLegacyFormat = 0x04;
    static constexpr uint8_t kFlagNoThicknessNumbers = 0x08;
    static constexpr uint8_t kFlagLegacyMarks = 0x10;
    static constexpr uint8_t kFlagAlwaysShown = 0x80;
    // Number height 32766 stands for the plan's default.
    static constexpr int16_t kDefaultTextSize = 32766;

    // Dimension options of a view (bits of the first word of its display
    // options): automatic dimension points of objects, and the end marks of
    // objects.
    static constexpr uint32_t kDimensionPointsOption = 0x2000;
    static constexpr uint32_t kEndMarksOption = 0x4000;
    static uint32_t getViewDimensionFlags(const TovelView& view);
    // Whether the view has display option n (bit n of its 128-bit option
    // field, counted from bit 0 of the first word).
    static bool hasViewOption(const TovelView& view, int option);
    // Attach kinds of a mark at an object's start and end.
    static constexpr int16_t kStartMark = 104;
    static constexpr int16_t kEndMark = 105;

    dimenLine(Document*, std::nullptr_t) {}
    // A line the user draws, on the plan: drawn by hand, on the layer and at
    // the offset of the plan's dimension defaults, of the kind the creation
    // mode gives (see applyCreationMode); the attach tolerance becomes the
    // program-wide attachment margin. Not yet in the plan's list.
    dimenLine(double attachTolerance, basePlan* plan, const TovelView* view, int32_t mode);
    // The same from start to end, put into the plan's list of dimensions.
    dimenLine(const Location2& start, const Location2& end, double attachTolerance, basePlan* plan,
              const TovelView* view, int32_t mode);
    dimenLine(const dimenLine& other) = default;
    lobject* clone() const override { return new dimenLine(*this); }

    // The stored form: the newest layout on writing, every older one on
    // reading. Dead marks are not written.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Written only with two marks or more and when not one of the edit's
    // own lines (kinds 5 and 6).
    bool isWrittenAsRecord() const override;
    int32_t getTypeNameStringId() const override { return kTypeNameStringId; }
    int32_t getTypeNameStringId2() const override { return kTypeNameStringId; }
    basePlan* getBasePlanPtr() const override { return mPlan; }
    void setPlan(basePlan* plan) { mPlan = plan; }
    bool needsJoinPlan() const override { return true; }
    void joinPlan(basePlan* plan) override { mPlan = plan; }
    // Names the objects of marks read from a file by their identities.
    void resolveMarkedObjects();
    // The unit direction and its right perpendicular (dy, -dx).
    Vector2 getDirection() const;
    Vector2 getRightPerpendicular() const;
    // The kinds of lines: automatic exterior ones, drawn by hand, the
    // edit's own, locked to the x or y axis, generated and never written,
    // made in creation modes 2 and 5, left with too few marks, and those of
    // elevation views (free, horizontal, vertical).
    static constexpr int16_t kDimenUnset = 0;
    static constexpr int16_t kDimenManual = 1;
    static constexpr int16_t kDimenTemporary = 2;
    static constexpr int16_t kDimenHorizontal = 3;
    static constexpr int16_t kDimenVertical = 4;
    static constexpr int16_t kDimenTransientA = 5;
    static constexpr int16_t kDimenTransientB = 6;
    static constexpr int16_t kDimenFromMode2 = 9;
    static constexpr int16_t kDimenInvalid = 10;
    static constexpr int16_t kDimenFromMode5 = 11;
    static constexpr int16_t kDimenElevation = 12;
    static constexpr int16_t kDimenElevationHorizontal = 13;
    static constexpr int16_t kDimenElevationVertical = 14;
    static bool kindIsElevation(int16_t kind) { return kind >= kDimenElevation && kind <= kDimenElevationVertical; }
    static bool kindIsTransient(int16_t kind) { return kind == kDimenTransientA || kind == kDimenTransientB; }
    static bool kindIsHorizontal(int16_t kind) { return kind == kDimenHorizontal || kind == kDimenElevationHorizontal; }
    static bool kindIsVertical(int16_t kind) { return kind == kDimenVertical || kind == kDimenElevationVertical; }
    static bool kindIsAxisLocked(int16_t kind) { return kindIsHorizontal(kind) || kindIsVertical(kind); }
    // Creation mode 2 gives kind 9, mode 5 kind 11 (both leave the
    // thickness segments unlabelled), mode 6 kind 12; other modes keep the
    // kind. The view's option 31 also leaves them unlabelled.
    void applyCreationMode(int32_t mode, const TovelView* view);
    // Whether the plan's options let a dimension line measure the object,
    // with the object's dimension face (null for the kinds never measured).
    static bool isObjectToDimension(lobject& object, const basePlan* plan, DimensionableInterface*& face);
    // Where an elevation view looks from and along: its eye point and
    // viewing direction.
    struct ElevationEye {
        Location3 eye;
        Location3 direction;
    };
    // Whether the object owning a face found in front of the candidate
    // point belongs to the point's object so that it hides the point: a
    // wall hides an opening in it, and a joined wall standing wholly in
    // front of the eye (at or beyond it along the view) hides the wall it
    // meets; a slab hides the edges of its own outline; an opening hides
    // the bay or bow window its wall belongs to; a countertop hides the
    // cabinet it sits on. No face owner hides nothing.
    static bool hidesMark(lobject* faceOwner, const DimensionPoint& candidate, const ElevationEye& eye);
    // Whether the points from first to last (narrowed by a pair on one
    // object at either end) are pairs on one object each.
    static bool isRunOfEqualPairs(const std::vector<DimensionPoint>& points, int32_t& first, int32_t& last);
    uint8_t getFlags() const { return mFlags; }
    void setFlags(uint8_t flags) { mFlags = flags; }
    int16_t getTextSize() const { return mTextSize; }
    void setTextSize(int16_t size) { mTextSize = size; }
    int16_t getLayerNumber() const override { return mLayerNumber; }
    // The number height in plan units: the own size in fine increments, or
    // the plan's default (1 without a plan).
    double getTextHeight() const;

    // The number settings follow the plan's defaults where the line's
    // groups say so.
    bool showsSecondary(const basePlan* plan) const override;
    lengthFormat getPrimaryFormat(const basePlan* plan) const override;
    lengthFormat getSecondaryFormat(const basePlan* plan) const override;
    int32_t getTextPlacement(const basePlan* plan) const override;
    bool showsRoundingSign(const basePlan* plan) const override;
    bool showsApproximateSign(const basePlan* plan) const override;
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
    // Moves the line by the offset (its plan part); its marks keep their
    // places along and beside it.
    void move(const Location3& offset) override;
    // Both ends of the line.
    void addPositionTo(std::vector<Location2>& points) const override;
    void setLayerNumber(int16_t number) override { mLayerNumber = number; }
    // The segment (from 0) whose stretch along the line holds the point's
    // projection; -1 before the first mark, past the last, or with fewer
    // than two marks.
    int32_t segmentAt(const Location2& point) const;
    // Scales the line about the centre, then its marks by the x factor.
    void scale(const Location2& centre, double sx, double sy) override;
    // Every mark's position, distance and number offset times the factor;
    // the own number height and terminator size too, rounded (those that
    // follow the plan's defaults stay).
    void scaleMarks(double factor);
    double getLength() const { return mBaseSegment.getLength(); }
    // The projection's distance from the start.
    double distanceAlong(const Location2& point) const { return mBaseSegment.distanceAlong(STARTV, point); }
    // Signed distance of a point from the line, positive to its right.
    double pointSide(const Location2& point) const;
    // The direction turned by +90 degrees.
    Vector2 getPerpendicular() const;
    // A mark of the object and kind.
    static dimenMark makeMark(lobject* object, int16_t kind);
    // The point a mark of the kind measures on an object that does not
    // place its marks through the dimension interface: a side of an opening
    // for the kinds that name one, else the object's position.
    static Location2 plainMarkPoint(const lobject& object, int16_t kind);
    // A mark of the line on the point of the object that the kind, index,
    // flags and id name: it names the object, lies where the object puts
    // that point along and beside the line, and takes its extension
    // settings from the plan's defaults. False for kind -1 or an object
    // dimension lines cannot measure (out is left as it was).
    bool makeMarkAt(lobject& object, dimenMark& out, int16_t kind, int32_t index, bool firstFlag, bool secondFlag,
                    int32_t pointId) const;
    // The far end: start + length x direction.
    Location2 getEndPoint() const { return mBaseSegment.getEndPoint(ENDV); }
    // The line is the dimension's one edge: its start (0) or end (1), and
    // the edge itself.
    Location2 getEndPoint(int16_t end) const override
    {
        return end == 0 ? mBaseSegment.getStart() : mBaseSegment.getEndPoint(ENDV);
    }
    int32_t numEdges() const override { return 1; }
    pvector getEdgeBox(int32_t) const override { return mBaseSegment; }
    // Moves the start (0) or the end (1) to the point; the marks are then
    // normalized.
    void setEndPoint(int16_t end, const Location2& point, int16_t flags) override;
    // Moves the line sideways by the distance along its left normal; the
    // marks keep their places and the reference mark's kept offset becomes
    // the new one, so that the line stays where it was moved. Answers 1.
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;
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
    // Where the number of the segment from mark a to mark b stands: the
    // middle of their places on the line moved by mark b's text offset.
    // Setting it stores the new place less that middle as the offset. Both
    // ignore marks out of range; the getter then answers (0, 0).
    Location2 getSegmentTextPoint(size_t a, size_t b) const;
    void setSegmentTextPoint(size_t a, size_t b, const Location2& point);
    // The same for segment i (marks i and i + 1); for a segment out of range
    // the middle of the base segment, and setting does nothing.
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
    // Adds the point as it stands, also of an object that offers no
    // dimension points (an opening measured at its centre, say, whose marks
    // read its position again).
    void addObjectPoint(lobject& object, int16_t pointId, const Location2& point,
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
    // Beyond this many candidate points the list is thinned before another
    // is added; the search for points stops once it has more than
    // kEnoughPoints and a tenth of a second has passed (on the edit clock).
    static constexpr size_t kMostPoints = 10000;
    static constexpr size_t kEnoughPoints = 5000;
    // Keeps the nearer half of the points (by distance from the line); more
    // than two are needed ("dimenMarks.size() > 2" is reported otherwise).
    void thinPoints();
    // Reduces the object's candidate points to its outermost ones along the
    // line (with keepInner, one inner point besides), after dropping each
    // point next to one of the object's that lies closer than a fine
    // increment along the line and no nearer the line; the points end in
    // order along the line.
    void thinObjectPoints(const lobject& object, bool keepInner);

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
    // A line that does not follow its ends normalizes its marks instead.
    void rebuild();
    // Puts the end of one mark back onto its object; an index outside the
    // marks does nothing.
    void recomputeAttachment(size_t mark);
    // Answers 1 when nothing is left to measure, else 0. The edit's own lines (kinds 2, 5, 6) follow their two ends; every
    // other line normalizes its marks (normalizeMarks).
    using lobject::update;
    int32_t update(int32_t flags) override;
    // Once pasted where it lands: the line measures again and its marks
    // follow.
    void afterPaste() { rebuild(); }
    bool followsEnds() const;
    // A line that follows its ends without marks of its own (a length shown
    // while an object is edited) is drawn as the measured length alone.
    bool drawsEndsFeedback() const { return followsEnds() && mMarks.size() < 2; }
    // Those lines: the line with slashes at its ends, extension
    // lines back to the measured points and the length written above it.
    void drawEndsFeedback(drawingContext& context);
    // 1 when the dimension is not drawn as feedback (it measures nothing).
    int32_t markCheck() const { return getLength() > 0.0 ? 0 : 1; }

    // Draws every mark's extension line, the terminators that fit, and each
    // segment's number with the line pieces around it. Nothing for a line
    // of fewer than two marks, without a plan, or for an edit's own line
    // outside its single-colour feedback (so never on paper).
    void drawObject(drawingContext& context) override;

    // --- Segment numbers ------------------------------------------------------------
    // The value shown for the segment from mark a to mark b: unrounded with
    // raw, else the difference of both marks' rounded coordinates measured
    // from the plan's origin, so that neighbouring values add up to the
    // rounded total.
    double segmentValue(const basePlan* plan, size_t a, size_t b, bool raw) const;
    // The texts of a value whose exact length is given: the primary text,
    // the secondary one when shown; " +" or " -" after and "~" before a
    // rounded primary text when those signs are on.
    void segmentTexts(const basePlan* plan, double value, double exact, DimensionTextLayout& layout) const;
    // Whether the terminator of the size (32766: the plan's) at mark i fits
    // towards the next or the previous mark; never without a plan.
    bool terminatorFits(const basePlan* plan, size_t i, int size, bool towardsNext) const;
    // Lays out the number of the record's segment.
    void layoutSegmentText(const basePlan* plan, DimensionTextLayout& layout) const;
    // The number height for drawing at the pixels per plan unit: at most 50
    // pixels on the screen.
    double getTextHeightFor(double pixelsPerUnit, bool screen) const;
    // The two text boxes of segment i (primary, secondary; the primary's
    // again when there is one text), each as four corners. False without a
    // plan or for a segment out of range.
    bool getTextBoxes(const basePlan* plan, double pixelsPerUnit, size_t segment, std::array<Location2, 4>& box,
                      std::array<Location2, 4>& box2) const;
    // What a point hits within the tolerance: 2 an extension line, 3 a
    // segment's number, 1 the line; 0 nothing. The distance found is stored.
    int32_t hitDistance(const basePlan* plan, double pixelsPerUnit, const Location2& point, double tolerance,
                        double& distance) const;
    // The pointer's search: a hit on an extension line, a number or the
    // line itself within the search's tolerance, at the distance found.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // The segment (from 0) whose number is hit nearest; -1 when none is.
    int32_t hitSegmentText(const basePlan* plan, double pixelsPerUnit, const Location2& point,
                           double tolerance) const;
    // The line's box: the marks' extent widened by the terminator size
    // (past the end marks too for symmetric terminators), with a view also
    // each mark's extension line and each segment's number boxes; the bare
    // line without marks.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Deleted as any object, then the automatic callouts no line refers to
    // any more go too.
    void deleteFromPlan() override;
    // The "Dimension Line Specification" dialog over the selected dimensions.
    int32_t openDialog(edit& context) override;
    // Segment i spans marks i and i + 1 of one wall measured across its
    // thickness while thickness segments are left unlabelled.
    bool isWallThicknessSegment(size_t i) const;
    // The sorted marks' points on the line and at their objects.
    Location2 markLinePoint(size_t i) const;
    Location2 markObjectPoint(size_t i) const;

    // --- Mark upkeep ----------------------------------------------------------------
    // Sorts the marks, drops dead ones, reads each one's position and
    // distance from its object again, merges marks at one place, moves the
    // start onto the first mark and keeps the reference mark's distance.
    // Answers 1 when fewer than two marks are left.
    int32_t normalizeMarks();
    // Reads the mark's position, distance and point from its object.
    void refreshMark(dimenMark& mark) const;
    // Purges the dead marks, then every other mark reads its place from its
    // object again; the line itself stays where it is.
    void reattachMarks();
    // Each mark on a wall (but the centre of a curved wall) keeps the index
    // of the wall's layer boundary nearest its point; a changed one redraws
    // the line. Nothing for lines locked to an axis.
    void updateWallLayerIndexes();
    // A mark whose object is gone, or on a cabinet's fixture or front
    // appliance point the cabinet no longer has.
    static bool isDeadMark(const dimenMark& mark);
    // Each dead mark goes to what the plan holds where it stood; one that
    // finds nothing there, and every dead mark of a line without a plan or
    // of an edit's own kinds, is erased.
    void purgeDeadMarks();
    // Ties the mark to the object point the plan's search finds where the
    // mark stood (its place along and beside the line), keeping its
    // extension settings and number offset; false when nothing is found.
    bool reattachMark(dimenMark& mark) const;
    // The start moved onto the first mark; the length to the last one.
    void normalizeStart();
    // The mark nearest the line (by distance) becomes the reference when it
    // lies on the line's right; its distance is the offset kept.
    void chooseReferenceMark();
    // Moves the line sideways so that the reference mark keeps its offset.
    void keepOffset();
    double getReferenceOffset() const { return mExtension; }
    void setReferenceOffset(double offset) { mExtension = offset; }
    // Mirrors the line about the axis through the point along the direction.
    void mirror(const Location2& point, const Vector2& axis);
    // Splits after gap a: this line keeps marks 0..a, the returned one (not
    // yet in any plan) takes the rest; a = 0 drops the first mark and
    // returns nothing.
    std::unique_ptr<dimenLine> split(size_t a);

    // --- Marks from what the line crosses --------------------------------------------
    // Gathers the candidate points of every object of the view's plan that
    // the plan's options let a dimension measure.
    void collectPoints(TovelView& view);
    // Turns the candidate points into marks (too-close ones merged, walls
    // preferred); false when fewer than two marks come out.
    bool marksFromPoints(TovelView& view, double pixelsPerUnit);
    // --- Extension lines moved or added by the user ------------------------------------
    // Attaches the mark to the object point at p in the view. The first
    // object the plan's search finds at p within the pick tolerance (for a
    // line locked to an axis, the first of the plan's CAD drawing) decides:
    // an opening gives its centre; a wall an opening of its own at p when it
    // does not run across the line, else (one running along the line only
    // near its ends) its line nearest p along the line, the surfaces and
    // the wall line or, while the main-layer lines show, the main layer's;
    // a cabinet or a CAD object its point nearest p along the line within
    // the tolerance; a stair run the point it offers nearest p; an
    // electrical object, a callout or a billboard its own point. False when
    // nothing is attached.
    // When the pointer snapped to an object the view shows (snapped, for a
    // line not locked to an axis), that object is tried first.
    bool attachMarkAt(dimenMark& mark, const Location2& p, TovelView& view, lobject* snapped = nullptr) const;
    // The same in the sheet, within the tolerance; without a view the
    // sheet's layers say what is shown.
    bool attachMarkIn(basePlan& sheet, TovelView* view, dimenMark& mark, const Location2& p, double tolerance,
                      lobject* snapped = nullptr) const;
    // Moves mark h to the object point at p, or with create adds a mark
    // there; a moved mark that finds nothing goes while more than two are
    // left. Then the marks are normalized. An index out of range does
    // nothing.
    void moveExtensionTo(size_t h, bool create, const Location2& p, TovelView& view, lobject* snapped = nullptr);
    // Sorts the marks; then, when they span more than a fiftieth of an inch
    // and the line starts an inch or more from the plan's origin (|x| +
    // |y|), merges neighbours closer than a fiftieth of an inch (a wall's
    // mark stays) and swaps neighbours out of order until nothing changes.
    // Answers the number of swaps.
    int32_t mergeCloseMarks();
    // Takes the other line's place, marks, kind, flags and offset.
    void takeMarksOf(const dimenLine& other);
    // Parallel to the direction, and running the same way, within the
    // tolerance.
    bool isParallelTo(const Vector2& direction, double tolerance) const;
    bool isSameDirection(const Vector2& direction, double tolerance) const;

protected:
    const basePlan* getDimensionPlan() const override;
    // Files before marks were kept in the line's record: the array of marks
    // that follows it replaces the count the record announced.
    void readOldRecordMarks(baseIOStream& stream);

private:
    basePlan* mPlan = nullptr;
    uint8_t mFlags = kFlagNew;
    int16_t mTextSize = kDefaultTextSize;
    int16_t mLayerNumber = 1;
    std::vector<dimenMark> mMarks;
    std::vector<DimensionPoint> mPoints;
    pvector mBaseSegment;
    double mExtension = 0.0;
    double mMargin = 0.0;
    static inline double sAttachmentMargin = 0.0;
    const basePlan* mLengthPlan = nullptr;
    int16_t mKind = 0;
    bool mShownByEdit = false;
};
