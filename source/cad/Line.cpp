/*
 * Implements the straight plan line, either free in a picture or an edge of a polyline, and the
 * edits that move it between those two states. Joining puts lines into a shared polyline, while
 * disconnecting and breaking take chains apart; small helpers keep the picture, the polyline and
 * the optional change list in step. Some joins delete the line they are called on or its polyline,
 * so callers must go on with the returned object and outcome code. Reading accepts several older
 * layouts and packs the flags the way writing does, so the two must change together.
 */
#include "cad/Line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include "cad/ArcConstruction.h"
#include "cad/ArcGeometry.h"
#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/arrowStyles.h"
#include "dimensions/arrowheadPainter.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/ValueRun.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/LineCrossing.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "model/ArrowRecord.h"
#include "model/ObjectSlabs.h"
#include "model/TaggedObjectStream.h"
#include "model/utility.h"
#include "platform/platEd.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "roof/roofEd.h"
#include "stairs/landEdge.h"
#include "stairs/lineBox.h"

namespace {

constexpr const char* kLineSource = "Line";

// A record read with a line that is no edge record.
constexpr long long kNotAnEdgeRecord = 272011607;
// A typed edge-record accessor asked for another type.
constexpr long long kEdgeRecordTypeDiffers = 314008118;
constexpr long long kRoofEdgeTypeDiffers = 314008121;

// Takes the caller's line number so that the assertion points at the place that passed the bad
// end. It does not stop the program, so the caller has to return when the answer is false.
bool checkEnd(int16_t end, int line)
{
    if (end == STARTV || end == ENDV) {
        return true;
    }
    getMessagingSystem().assertionFailed(kLineSource, line, -1, "which == STARTV || which == ENDV");
    return false;
}

// One shared empty reference lets the attachment getters answer by const reference even when a
// line has no arrow record. Being a function-local static, it is made on first use and outlives
// every caller.
const RelativeReference& emptyReference()
{
    static const RelativeReference shared;
    return shared;
}

// Answers null for no plan and for a plan without a document, so callers need a single null test
// before reading defaults.
const genPlanInfo* defaultsOf(const basePlan* plan)
{
    if (plan == nullptr || plan->getDocument() == nullptr) {
        return nullptr;
    }
    return plan->getDocument()->getGenInfo();
}

// Checks the stored type number before the static_cast, since the cast itself checks nothing. A
// missing or different record is reported as an internal error and gives null, so callers ask for
// the type first when the record is optional.
template <class T>
T* typedRecord(utility* record, int16_t type, long long error)
{
    if (record != nullptr && record->getUtilityType() == type) {
        return static_cast<T*>(record);
    }
    reportInternalError(kLineSource, __LINE__, error);
    return nullptr;
}

} // namespace

// A new line has zero length at the origin but still carries the unit direction (1, 0), so code
// that reads the direction does not meet a zero vector.
Line::Line() : mGeometry(Location2(0, 0), Vector2(1.0, 0.0, 0.0)) {}

Line::Line(const pvector& segment) : mGeometry(segment) {}

Line::Line(const pvector& segment, const CADObject& attributes) : mGeometry(segment)
{
    copyAttributesFrom(attributes);
}

// The owning polyline is left out of the list: being an edge is something a polyline grants, so a
// copy has to be inserted before it counts as one.
Line::Line(const Line& other)
    : CADObject(other),
      RecordArrowInterface(other),
      mGeometry(other.mGeometry),
      mTag(other.mTag),
      mJoistSpacing(other.mJoistSpacing),
      mJoistSize(other.mJoistSize),
      mLineFlags(other.mLineFlags),
      mEndFlags(other.mEndFlags)
{
}

// Copies the content of a line but not its place: mOwnerPoly stays as it was, which replaceWith
// relies on when it assigns first and swaps the edges afterwards.
Line& Line::operator=(const Line& other)
{
    if (this == &other) {
        return *this;
    }
    CADObject::operator=(other);
    mGeometry = other.mGeometry;
    mTag = other.mTag;
    mJoistSpacing = other.mJoistSpacing;
    mJoistSize = other.mJoistSize;
    // These bits come from the other line. kLineFlag1 is not among them: it is cleared and then
    // set again when the other has kLineFlag1 or kLineFlag2, so copying a line with just
    // kLineFlag2 yields both.
    constexpr uint8_t kCopied = kLineFlag0 | kLineFlag2 | kCeilingJoists | kNoMerge | 0x20;
    uint8_t flags = uint8_t((mLineFlags & ~(kCopied | kLineFlag1)) | (other.mLineFlags & kCopied));
    if ((other.mLineFlags & (kLineFlag1 | kLineFlag2)) != 0) {
        flags |= kLineFlag1;
    }
    mLineFlags = flags;
    mEndFlags = uint8_t((mEndFlags & kArrowBothEnds) | (other.mEndFlags & (kEndFlag1 | kEndFlag2)));
    setArrowBothEnds(other.getArrowBothEnds());
    return *this;
}

namespace {
// Declared ahead because the destructor needs it before its definition further down; both
// namespace blocks are the same unnamed namespace.
picture* takeOutOfPlan(CADObject& object);
} // namespace

void* Line::operator new(std::size_t size)
{
    return ObjectSlabs::takeForObject(size);
}

// The size must be the one the block was taken with, as it is handed on to the slabs together with
// the block.
void Line::operator delete(void* block, std::size_t size) noexcept
{
    ObjectSlabs::giveBackForObject(block, size);
}

// A free line returns at once and is not taken out of a picture here, so whoever deletes one takes
// it out first, as discardLine does. For an edge the polyline is tested twice, because resetEnds
// can free the line and leave it standing in the plan by itself.
Line::~Line()
{
    if (mOwnerPoly == nullptr) {
        return;
    }
    // In a plan the edges on either side of a deleted edge become pieces of
    // their own; the dying line itself must not be left in the plan when
    // cutting it off freed it there. Out of a plan nobody would own the
    // pieces: the edge just leaves its polyline.
    if (mOwnerPoly->getPicture() != nullptr) {
        resetEnds(nullptr);
    }
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->detachEdge(this, true);
    } else {
        takeOutOfPlan(*this);
    }
}

lobject* Line::clone() const
{
    return new Line(*this);
}

// --- Geometry -------------------------------------------------------------------------

void Line::setLength(double length)
{
    // Start and direction stay and the end point moves. A direction that is already unit length is
    // kept as it is, so this also works on a line of zero length.
    Vector2 vector = mGeometry.getVector();
    vector.setLength(length);
    mGeometry = pvector(mGeometry.getStart(), vector);
}

// End 0 is the start and any other value means the far end; moveEnd is the variant that rejects
// other values. The opposite end stays, so length and direction both change, and the polyline's
// cached values are dropped because they depend on its edges.
void Line::setEndPoint(int end, const Location2& point)
{
    if (end == 0) {
        mGeometry.setEnds(point, mGeometry.getEndPoint(ENDV));
    } else {
        mGeometry.setEnds(mGeometry.getStart(), point);
    }
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->clearCache();
    }
}

void Line::moveEndPoint(int16_t end, const Location2& point)
{
    setEndPoint(end, point);
}

void Line::moveEnd(int16_t end, const Location2& point)
{
    if (!checkEnd(end, __LINE__)) {
        return;
    }
    if (end == ENDV) {
        setFromPoints(getEndPoint(STARTV), point);
    } else {
        setFromPoints(point, getEndPoint(ENDV));
    }
}

void Line::setFromPoints(const Location2& start, const Location2& end)
{
    mGeometry.setEnds(start, end);
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->clearCache();
    }
}

// The edge index is ignored because a line has just one segment to set.
void Line::setEndEdge(int32_t, const Location2& start, const Location2& end)
{
    setFromPoints(start, end);
}

// Turns only the geometry. The arrow record keeps its start and end as they are; toggle is the
// operation that swaps those as well.
bool Line::reverse()
{
    mGeometry = mGeometry.getReversed();
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->clearCache();
    }
    return true;
}

// The cross product with the unit direction gives a signed distance, negative to the left of the
// line. With the start at (0, 0), direction (1, 0) and the point (3, 2), it is (0 - 2) * 1 - (0 -
// 3) * 0 = -2.
double Line::sideOf(const Location2& point) const
{
    const Location2& s = mGeometry.getStart();
    const Vector2& d = mGeometry.getVector();
    return (s.y - point.y) * d.dx - (s.x - point.x) * d.dy;
}

// Turns the unit direction a quarter to the left, so (1, 0) gives (0, 1). The point is ignored
// because a straight line has the same normal everywhere.
Vector2 Line::getLeftNormal(const Location2&) const
{
    const Vector2& d = mGeometry.getVector();
    return Vector2(-d.dy, d.dx, 1.0);
}

Vector2 Line::getRightNormal(const Location2&) const
{
    const Vector2& d = mGeometry.getVector();
    return Vector2(d.dy, -d.dx, 1.0);
}

double Line::distanceAlong(int16_t end, const Location2& point) const
{
    return mGeometry.distanceAlong(end, point);
}

double Line::projectionParameter(const Location2& point) const
{
    return mGeometry.distanceAlong(STARTV, point);
}

bool Line::isNear(const Location2& point, double within, double& distance) const
{
    // Written as a negated comparison so that a NaN tolerance is refused too, which "within < 0.0"
    // would let through.
    if (!(within >= 0.0)) {
        getMessagingSystem().assertionFailed(kLineSource, __LINE__, -1, "within >= 0.0");
        return false;
    }
    const double side = std::fabs(sideOf(point));
    if (!(side < within)) {
        return false;
    }
    const double t = projectionParameter(point);
    const double length = getLength();
    // The line is lengthened by the tolerance at both ends for this test. With length 100 and a
    // tolerance of 5, positions from -5 to 105 along the line go on to the next step.
    if (t < -within || t > length + within) {
        return false;
    }
    if (t >= 0.0 && t <= length) {
        distance = side;
        return true;
    }
    const double toEnd = point.distanceTo(getEndPoint(t < 0.0 ? STARTV : ENDV));
    if (toEnd < within) {
        distance = toEnd;
    }
    return true;
}

// The answer is signed and negative beyond the end. On a line of length 100 a point at 103 gives
// ENDV and -3, one at -5 gives STARTV and -5, and the exact middle goes to ENDV because the
// comparison is strict.
double Line::distanceFromNearerEnd(const Location2& point, int16_t& end) const
{
    const double t = projectionParameter(point);
    const double fromEnd = getLength() - t;
    if (std::fabs(t) < std::fabs(fromEnd)) {
        end = STARTV;
        return t;
    }
    end = ENDV;
    return fromEnd;
}

// A straight line is treated as an arc of practically infinite radius, so code that compares radii
// needs no special case for it.
double Line::getRadius() const
{
    return std::numeric_limits<double>::max();
}

// An arc has no single direction to compare, so it is refused before the vectors are looked at.
// Opposite directions still count as parallel here; isSameDirectionAs tells them apart.
bool Line::isParallelTo(const Line& other, double tolerance) const
{
    if (other.isArc()) {
        return false;
    }
    return mGeometry.getVector().isParallelTo(other.mGeometry.getVector(), tolerance);
}

bool Line::isSameDirectionAs(const Line& other, double tolerance) const
{
    if (other.isArc()) {
        return false;
    }
    return mGeometry.getVector().isSameDirection(other.mGeometry.getVector(), tolerance);
}

// A line with kLineFlag0 counts as having no length, although its geometry and getLength are
// unchanged.
double Line::getEffectiveLength() const
{
    return (mLineFlags & kLineFlag0) != 0 ? 0.0 : getLength();
}

// Answers a direction, not a position. The point is ignored since the direction is the same all
// along the line.
Vector2 Line::getPointAt(int16_t end, const Location2&) const
{
    return getDirection(end);
}

double Line::closestPoint(int16_t& end, const Location2& point) const
{
    return mGeometry.offsetBeyondNearestEnd(point, end);
}

// Distances run from the given end into the line, as in distanceTo, so a negative distance gives a
// point beyond that end. offsetOrExtend uses this to lengthen the line.
Location2 Line::pointAtDistance2(double distance, int16_t end) const
{
    return mGeometry.getPointAlong(distance, end);
}

double Line::distanceTo(int16_t end, const Location2& point) const
{
    return mGeometry.distanceAlong(end, point);
}

double Line::distanceFromEnd(int16_t end, const Location2& point) const
{
    return mGeometry.distanceAlong(end, point);
}

// Changes the geometry without clearing the polyline's cache, so callers clear it themselves, as
// cutAt and joinTouching do.
void Line::moveEndTo(int16_t end, const Location2& point)
{
    mGeometry.moveEndTo(end, point);
}

double Line::getLengthOf(double) const
{
    return getLength();
}

// Seen from the far end the line runs backwards: direction (1, 0) with length 10 becomes (-1, 0),
// still with length 10.
Vector2 Line::getDirectionVector(int16_t end) const
{
    const Vector2& v = mGeometry.getVector();
    return end == ENDV ? Vector2(-v.dx, -v.dy, v.length) : v;
}

void Line::setGeometryFrom(const Line& other)
{
    mGeometry = other.mGeometry;
}

// The cast holds because clone of a line or of a class built on it gives a line; an override of
// clone has to keep to that.
Line* Line::copyLine() const
{
    return static_cast<Line*>(clone());
}

// kFlagA5 pins the line against offsetting. The sign is turned here and turned once more in
// offsetSideways, so a positive distance given to that method reaches the geometry as positive.
void Line::offsetOutline(double distance)
{
    if (distance == 0.0 || (getFlags() & kFlagA5) != 0) {
        return;
    }
    mGeometry.offsetSideways(-distance);
}

void Line::offsetSideways(double distance)
{
    offsetOutline(-distance);
}

// --- Transforms -------------------------------------------------------------------------

void Line::move(const Location3& offset)
{
    // A plan line has no height, so the z of the offset is dropped.
    moveBy(Vector2(offset.x, offset.y));
}

void Line::moveBy(const Vector2& offset)
{
    // The offset is a unit direction with a separate length, so the two are multiplied to get the
    // step: (0.6, 0.8) with length 5 moves the start by (3, 4). The line's own vector is
    // untouched, and an edge record is moved along so that it stays with the line.
    const Location2 start(mGeometry.getStart().x + offset.dx * offset.length,
                          mGeometry.getStart().y + offset.dy * offset.length);
    mGeometry = pvector(start, mGeometry.getVector());
    if (utility* record = getUtility()) {
        record->moveBy(offset);
    }
}

// The parameter type needs the leading "::" because the method of the same name hides it inside
// the class.
void Line::transform(const ::transform& matrix)
{
    mGeometry.transformBy(matrix);
    if (utility* record = getUtility()) {
        record->transform(matrix);
    }
}

// The arrow record has one size, so it is scaled by sx alone, while the geometry and the edge
// record get both factors.
void Line::scale(const Location2& centre, double sx, double sy)
{
    if (ArrowRecord* record = getEndRecord()) {
        record->scaleBy(sx);
    }
    mGeometry.scaleAbout(centre, sx, sy);
    if (utility* record = getUtility()) {
        record->scale(centre, sx, sy);
    }
}

// Start and direction are mirrored separately. The start therefore remains the start and the
// length is kept, but what lay to the left of the line now lies to its right.
pvector Line::mirroredSegment(const pvector& segment, const pvector& axis)
{
    Location2 start = segment.getStart();
    start.mirrorAcross(axis);
    Vector2 direction = segment.getVector();
    direction.mirrorAbout(axis.getVector());
    return pvector(start, direction);
}

void Line::mirror(const pvector& axis)
{
    mGeometry = mirroredSegment(mGeometry, axis);
}

// The points and the ends of the arrow record are swapped together, so each attachment stays at
// the place in the plan where it was.
bool Line::toggle(int16_t)
{
    setFromPoints(getEndPoint(ENDV), getEndPoint(STARTV));
    if (ArrowRecord* record = getEndRecord()) {
        record->swapEnds();
    }
    return true;
}

void Line::update()
{
    CADObject::update();
    if (!hasManager()) {
        return;
    }
    // The manager need not be a document, and hasManager has to be asked before getManager.
    // Without a document there is nothing to invalidate.
    auto* document = dynamic_cast<Document*>(&getManager());
    if (document == nullptr) {
        return;
    }
    const roofParms& roof = document->getRoofParms();
    // Gable lines shape the roof, so rooms and fascia are invalidated only while roofs are rebuilt
    // automatically. Bearing and joist direction lines depend on a separate setting and touch the
    // rooms alone.
    if (isGableLine() && (roof.getFlagWord() & roofParms::kAutoRebuildRoofs) != 0) {
        document->invalidateRooms();
        document->invalidateFascia();
    }
    if ((isBearingLine() || isJoistDirectionLine()) && roof.getAuxByte1() != 0) {
        document->invalidateRooms();
    }
}

// --- Flags and kinds --------------------------------------------------------------------

bool Line::canMergeWith(const Line& other) const
{
    // The flag on either line is enough to forbid the merge. Without a polyline the flag alone
    // decides; otherwise this line's polyline has the last word.
    if ((mLineFlags & kNoMerge) != 0 || (other.mLineFlags & kNoMerge) != 0) {
        return false;
    }
    return mOwnerPoly == nullptr || mOwnerPoly->canMerge(*this, other);
}

// The first matching kind wins, so the order matters: a gable line that also has arrows is named
// as a gable line.
int32_t Line::getTypeNameStringId() const
{
    if (isJoistDirectionLine()) {
        return 6240;
    }
    if (isBearingLine()) {
        return 6241;
    }
    if (isGableLine()) {
        return 6242;
    }
    if (isLineArrow()) {
        return 6243;
    }
    return 6031;
}

int32_t Line::numEdges() const
{
    return getUtilityType() == utility::kLineBox ? 4 : 2;
}

bool Line::isManagedObject() const
{
    return CADObject::isManagedObject();
}

platEd* Line::getPlatformEdge() const
{
    return typedRecord<platEd>(getUtility(), utility::kPlatformEdge, kEdgeRecordTypeDiffers);
}

// The caller owns the new line. Its geometry is still the zero-length default, and the box record
// belongs to the line.
Line* Line::withLineBox()
{
    auto* edge = new Line();
    edge->setUtility(new lineBox());
    return edge;
}

lineBox* Line::getLineBox() const
{
    return typedRecord<lineBox>(getUtility(), utility::kLineBox, kEdgeRecordTypeDiffers);
}

landEdge* Line::getLandingEdge() const
{
    return typedRecord<landEdge>(getUtility(), utility::kLandingEdge, kEdgeRecordTypeDiffers);
}

roofEd* Line::getRoofEdge() const
{
    return typedRecord<roofEd>(getUtility(), utility::kRoofEdge, kRoofEdgeTypeDiffers);
}

// --- Polyline membership ------------------------------------------------------------------

void Line::setOwnerPolyLine(polyLine* owner)
{
    // The arrow record's references answer to whoever holds the line, so they are redirected at
    // each change of owner: to the polyline, or back to the line itself when it leaves. The casts
    // give both branches of the conditional one type.
    mOwnerPoly = owner;
    pointEndRecordAt(owner != nullptr ? static_cast<RelativeReferenceOwner&>(*owner)
                                      : static_cast<RelativeReferenceOwner&>(*this));
}

int32_t Line::nextIndex(int16_t end) const
{
    if (mOwnerPoly == nullptr) {
        return -1;
    }
    const int32_t count = mOwnerPoly->numEdges();
    if (count <= 0) {
        return -1;
    }
    // Wraps round at both ends, even on an open polyline, unlike getNeighbourAtEnd. The extra
    // count is needed because C++ keeps the sign in a remainder: with 4 edges, index 0 and STARTV,
    // -1 % 4 is -1, and adding 4 gives 3.
    const int32_t index = getListIndex() + (end == ENDV ? 1 : -1);
    return ((index % count) + count) % count;
}

Line* Line::next(int16_t end) const
{
    int16_t neighbourEnd = 0;
    return getNeighbourAtEnd(end, neighbourEnd);
}

Line* Line::getNeighbourAtEnd(int16_t end, int16_t& neighbourEnd) const
{
    // Edges of a polyline run head to tail, so this line's end meets the neighbour's start and the
    // other way round. The value is set even when the answer is null.
    neighbourEnd = end == ENDV ? STARTV : ENDV;
    if (mOwnerPoly == nullptr) {
        return nullptr;
    }
    const int32_t count = mOwnerPoly->numEdges();
    const int32_t index = getListIndex();
    if (index < 0 || index >= count) {
        return nullptr;
    }
    // Past either end of the list a closed polyline wraps and an open one has no neighbour. With 4
    // edges, the end of edge 3 leads to edge 0 when closed. A line is not its own neighbour, so a
    // closed polyline of one edge gives null.
    int32_t other = end == ENDV ? index + 1 : index - 1;
    if (other < 0 || other >= count) {
        if (!mOwnerPoly->isClosed()) {
            return nullptr;
        }
        other = other < 0 ? count - 1 : 0;
    }
    if (other == index || mOwnerPoly->isEdgeSlotEmpty(other)) {
        return nullptr;
    }
    return &mOwnerPoly->getLine(other);
}

namespace {

// Gives a free line the direction in which its end `end` comes first
// (wantStartThere) or last.
void orientFree(Line& line, int16_t end, bool wantStartThere)
{
    // Reverses only when needed. A line touching with its ENDV that must come start first is
    // turned round; afterwards the old end code no longer names the touching end.
    if ((end == STARTV) != wantStartThere) {
        line.reverse();
    }
}

// Attaches a free line at the open end `edgeEnd` of edge's polyline, with the
// free line's end `freeEnd` touching.
polyLine* attachFree(Line& free, int16_t freeEnd, Line& edge, int16_t edgeEnd)
{
    // Keeps the head-to-tail order: at the end of the chain the line goes last with its touching
    // end first, at the start it goes to index 0 with its touching end last. The edge must be in a
    // polyline with that end free, which joinWith has checked.
    polyLine* poly = edge.getOwnerPolyLine();
    if (edgeEnd == ENDV) {
        orientFree(free, freeEnd, true);
        poly->appendEdge(&free);
    } else {
        orientFree(free, freeEnd, false);
        poly->insertEdge(&free, 0);
    }
    poly->recalculate();
    return poly;
}

} // namespace

namespace {

// Records an object in the change list once.
void recordChange(CadChangeList* changes, lobject* object)
{
    if (changes != nullptr && object != nullptr &&
        std::find(changes->begin(), changes->end(), object) == changes->end()) {
        changes->push_back(object);
    }
}

// Has to run before an object is deleted, otherwise the caller's list would keep a pointer to
// freed memory.
void forgetChange(CadChangeList* changes, const lobject* object)
{
    if (changes != nullptr) {
        changes->erase(std::remove(changes->begin(), changes->end(), object), changes->end());
    }
}

// Takes a free object out of the picture it lies in; answers that picture.
picture* takeOutOfPlan(CADObject& object)
{
    // The object is removed but not deleted, so from here on the caller is responsible for it. A
    // null answer means it lay in no picture; disconnectEnd uses that to decide whether an emptied
    // polyline is its own to delete.
    picture* owner = object.getPicture();
    if (owner != nullptr) {
        owner->removeObject(&object, 0);
        object.setOwner(nullptr, false);
    }
    return owner;
}

// Without a picture the object is left as it is, which lets callers pass on a null from
// takeOutOfPlan unchecked.
void putIntoPlan(picture* owner, CADObject& object)
{
    if (owner != nullptr) {
        object.setPictureIndex(CADObject::kInNoPicture);
        owner->addObject(&object, -1, 0);
        object.setOwner(owner, owner->getOwner() != nullptr);
    }
}

} // namespace

// Connects the end of this line that lies nearer to the given end of the other. Null means a bad
// argument, the other line means nothing was joined, and a polyline means success; joinTouching
// tells the last case by a cast. This line's own polyline may be deleted on the way.
CADObject* Line::joinWith(Line& other, int16_t otherEnd, edit* /*editor*/, CadChangeList* changes)
{
    if (&other == this || (otherEnd != STARTV && otherEnd != ENDV)) {
        return nullptr;
    }
    const Location2 target = other.getEndPoint(otherEnd);
    auto manhattan = [&target](const Location2& p) { return std::fabs(p.x - target.x) + std::fabs(p.y - target.y); };
    // The sum of the x and y differences is enough to compare two ends and needs no square root. A
    // tie goes to ENDV.
    const int16_t myEnd = manhattan(getEndPoint(ENDV)) <= manhattan(getEndPoint(STARTV)) ? ENDV : STARTV;
    // An end that already has a neighbour cannot take a second one, since a polyline is a single
    // chain.
    if (next(myEnd) != nullptr || other.next(otherEnd) != nullptr) {
        return &other;
    }
    polyLine* mine = mOwnerPoly;
    polyLine* theirs = other.mOwnerPoly;
    polyLine* result = nullptr;
    // Two free lines need a new polyline. Both leave their pictures before becoming edges, so that
    // neither is listed in a plan and in a polyline at once.
    if (mine == nullptr && theirs == nullptr) {
        auto* poly = new polyLine;
        poly->copyAttributesFrom(*this);
        poly->dropEndRecord();
        picture* owner = takeOutOfPlan(*this);
        picture* otherOwner = takeOutOfPlan(other);
        // Start to start or end to end cannot run head to tail, so the other line is turned round
        // and its end code with it. If both meet at ENDV, the other then meets with STARTV, and
        // the order becomes this line followed by the other.
        if (myEnd == otherEnd) {
            other.reverse();
            otherEnd = otherEnd == ENDV ? STARTV : ENDV;
        }
        if (otherEnd == ENDV) {
            poly->appendEdge(&other);
            poly->appendEdge(this);
        } else {
            poly->appendEdge(this);
            poly->appendEdge(&other);
        }
        // The new polyline goes where this line was, or to the other line's picture when this one
        // was in none.
        putIntoPlan(owner != nullptr ? owner : otherOwner, *poly);
        result = poly;
    } else if (mine == nullptr) {
        takeOutOfPlan(*this);
        result = attachFree(*this, myEnd, other, otherEnd);
    } else if (theirs == nullptr) {
        takeOutOfPlan(other);
        result = attachFree(other, otherEnd, *this, myEnd);
    } else if (mine == theirs) {
        // The two free ends of one open chain meet.
        if (myEnd == otherEnd) {
            // In an open chain the two free ends are the start of the first edge and the end of
            // the last, so equal codes cannot describe a closing joint.
            return &other;
        }
        mine->setClosed(true);
        result = mine;
    } else {
        // Two chains: this line's chain moves into the other's.
        std::vector<Line*> edges = mine->takeAllEdges();
        // If the other chain is open at its end, the edges are appended: in order when this chain
        // touches with its start, otherwise from the last to the first with each edge turned
        // round.
        if (otherEnd == ENDV) {
            if (myEnd == STARTV) {
                for (Line* edge : edges) {
                    theirs->appendEdge(edge);
                }
            } else {
                for (auto it = edges.rbegin(); it != edges.rend(); ++it) {
                    (*it)->reverse();
                    theirs->appendEdge(*it);
                }
            }
        } else {
            // At the start of the other chain the edges go in front. Touching with the end, they
            // keep their order through a rising index; touching with the start, each is turned and
            // put at 0, so A, B, C become C, B, A before the old first edge.
            if (myEnd == ENDV) {
                int32_t at = 0;
                for (Line* edge : edges) {
                    theirs->insertEdge(edge, at++);
                }
            } else {
                for (Line* edge : edges) {
                    edge->reverse();
                    theirs->insertEdge(edge, 0);
                }
            }
        }
        // The emptied polyline leaves the picture and the change list before it is deleted, so
        // neither is left pointing at it.
        takeOutOfPlan(*mine);
        forgetChange(changes, mine);
        delete mine;
        result = theirs;
    }
    result->recalculate();
    recordChange(changes, result);
    recordChange(changes, this);
    recordChange(changes, &other);
    return result;
}

namespace {

// Takes an edge out of its polyline and puts it into the plan as a free line.
void freeEdge(Line& edge, picture* owner, CadChangeList* changes)
{
    // The edge must be in a polyline. Recalculating that polyline is left to the caller, who may
    // be about to take more edges out.
    edge.getOwnerPolyLine()->removeEdge(&edge);
    putIntoPlan(owner, edge);
    recordChange(changes, &edge);
}

} // namespace

// Cuts the joint at one end of this line. A polyline is returned only when the chain splits into
// two polylines; the cases that merely open a ring or free single lines answer null, and created
// tells whether new plan objects came about.
polyLine* Line::disconnectEnd(int16_t which, edit* /*editor*/, CadChangeList* changes, bool* created)
{
    if (created != nullptr) {
        *created = false;
    }
    polyLine* poly = mOwnerPoly;
    if (poly == nullptr || (which != STARTV && which != ENDV) || next(which) == nullptr) {
        return nullptr;
    }
    const int32_t n = poly->numEdges();
    const int32_t index = getListIndex();
    // A neighbour at the outer end of the list exists only because the polyline is closed, so
    // opening it is the whole cut and no edge has to move.
    if ((which == STARTV && index == 0) || (which == ENDV && index == n - 1)) {
        poly->setClosed(false);
        poly->recalculate();
        recordChange(changes, poly);
        return nullptr;
    }
    // k is the index of the first edge after the joint, and here it lies between 1 and n - 1. For
    // edge 2 of 5, cutting at the start gives 2 and cutting at the end gives 3.
    const int32_t k = which == STARTV ? index : index + 1;
    // A ring stays in one piece when cut once. The first k edges go round to the back until the
    // joint falls between the last and the first edge: with k = 2, A B C D becomes C D A B, and
    // then the ring is opened.
    if (poly->isClosed()) {
        for (int32_t i = 0; i < k; ++i) {
            Line* first = poly->getFirstLine();
            poly->removeEdge(first);
            poly->appendEdge(first);
        }
        poly->setClosed(false);
        poly->recalculate();
        recordChange(changes, poly);
        return nullptr;
    }
    picture* owner = poly->getPicture();
    // With k = 1 or k = n - 1 one of the parts is a single edge, which goes back into the plan as
    // a free line where the polyline permits it.
    if (poly->allowsCloud() && (k == 1 || k == n - 1)) {
        if (n == 2) {
            // Both edges are fetched before either is freed, because taking one out changes which
            // is first and last.
            Line* first = poly->getFirstLine();
            Line* last = poly->getLastLine();
            freeEdge(*first, owner, changes);
            freeEdge(*last, owner, changes);
            forgetChange(changes, poly);
            // The plan owned the emptied polyline; out of a plan its owner
            // keeps it.
            if (takeOutOfPlan(*poly) != nullptr) {
                delete poly;
            }
        } else {
            freeEdge(k == 1 ? *poly->getFirstLine() : *poly->getLastLine(), owner, changes);
            poly->recalculate();
            recordChange(changes, poly);
        }
        if (created != nullptr) {
            *created = true;
        }
        return nullptr;
    }
    // Cloning gives the second part the same kind and attributes. The cloned edges are then thrown
    // away and the original ones moved over, so pointers that callers hold to those lines stay
    // good.
    auto* piece = dynamic_cast<polyLine*>(poly->clone());
    if (piece == nullptr) {
        // A kind that cannot be copied cannot be cut in two.
        return nullptr;
    }
    piece->deleteAllEdges();
    piece->setClosed(false);
    // The edges from k on are collected first, because removing one shifts the indices of those
    // behind it. With 5 edges and k = 2, the old polyline keeps 0 and 1 and the new one gets 2, 3
    // and 4.
    std::vector<Line*> moving;
    for (int32_t i = k; i < n; ++i) {
        moving.push_back(&poly->getLine(i));
    }
    for (Line* edge : moving) {
        poly->removeEdge(edge);
        piece->appendEdge(edge);
    }
    poly->recalculate();
    piece->recalculate();
    putIntoPlan(owner, *piece);
    recordChange(changes, poly);
    recordChange(changes, piece);
    if (created != nullptr) {
        *created = true;
    }
    return piece;
}

namespace {

// Cuts the line at the point: the line ends there and the answered copy
// starts exactly there and runs to the old end.
Line* cutAt(Line& line, const Location2& point)
{
    // The copy is in no polyline and no picture yet; the caller has to insert it behind the line,
    // or put it into the plan.
    auto* copy = static_cast<Line*>(line.clone());
    if (line.isArc()) {
        // The halves of an arc stay on its circle: only their end angles
        // move. Moving a chord end instead would make a new circle through
        // the moved chord.
        line.moveEndTo(ENDV, point);
        copy->moveEndTo(STARTV, point);
        if (polyLine* poly = line.getOwnerPolyLine()) {
            poly->clearCache();
        }
        return copy;
    }
    line.moveEndPoint(ENDV, point);
    copy->moveEndPoint(STARTV, point);
    copy->setEndPoint(STARTV, point);
    return copy;
}

// Relative closeness of break points to a line's ends.
constexpr double kEndCloseness = 1000.0;

// A roof plane is to be generated again once edges go into its outline.
void markRoofEdgesChanged(polyLine& poly)
{
    if (auto* roof = dynamic_cast<Roof*>(&poly)) {
        roof->markEdgesChanged();
    }
}

} // namespace

Line* Line::splitLineAt(const Location2& point)
{
    // Does not check that the point lies on the line and does not recalculate the polyline. For a
    // free line the copy is handed over without being in any picture.
    Line* copy = cutAt(*this, point);
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->insertEdge(copy, getListIndex() + 1);
    }
    return copy;
}

// Away from the ends the line is cut in two and the part behind the break is returned. At an end
// nothing is cut; the joint there is opened when disconnect is asked for. Null means nothing was
// broken, or that no edge follows the end at which the joint was opened.
Line* Line::breakAt(edit* editor, const Location2& pick, int16_t end, bool skipHitTest, bool disconnect,
                    bool* created, CadChangeList* changes)
{
    if (created != nullptr) {
        *created = false;
    }
    if (!skipHitTest && !isPointOn(pick, intersectionPickTolerance())) {
        return nullptr;
    }
    // A click a little beside the line (the grid or the pick tolerance put
    // it there) breaks the line where it passes the click: both halves stay
    // on the line drawn, without a kink at the break.
    const Location2 point = pointAtDistance2(distanceTo(STARTV, pick), STARTV);
    const bool atAnEnd = point.isClose(getStart(), kEndCloseness) || point.isClose(getEndPoint(ENDV), kEndCloseness);
    if (!atAnEnd) {
        // Measured from both ends the point must not be negative, which places it between them.
        // The negated form also refuses NaN.
        if (!(distanceTo(STARTV, point) >= 0.0 && distanceTo(ENDV, point) >= 0.0)) {
            return nullptr;
        }
        Line* half = cutAt(*this, point);
        // One flagged half is enough for canMergeWith to refuse, so the two parts are not merged
        // into one line again.
        half->setLineFlags(uint8_t(half->getLineFlags() | kNoMerge));
        // A free line broken without being disconnected needs a polyline to keep its halves
        // joined. It is wrapped in one here, which sets mOwnerPoly, and the branch below then
        // treats it like any other edge.
        if (mOwnerPoly == nullptr && !disconnect) {
            auto* made = new polyLine;
            made->copyAttributesFrom(*this);
            made->dropEndRecord();
            picture* owner = takeOutOfPlan(*this);
            made->appendEdge(this);
            putIntoPlan(owner, *made);
        }
        if (polyLine* poly = mOwnerPoly) {
            poly->insertEdge(half, getListIndex() + 1);
            markRoofEdgesChanged(*poly);
            recordChange(changes, poly);
            recordChange(changes, half);
            if (disconnect) {
                if (poly->mayBeOpen()) {
                    bool cut = false;
                    // The polyline may be taken apart and deleted here.
                    disconnectEnd(ENDV, editor, changes, &cut);
                    if (created != nullptr) {
                        *created = cut;
                    }
                } else {
                    // A polyline that must stay closed cannot be cut, so the break is marked by an
                    // edge of zero length pointing along the right normal. The half is already at
                    // index + 1 and the marker goes in at the same index, which gives the order
                    // line, marker, half.
                    auto* marker = static_cast<Line*>(clone());
                    const Vector2 normal = getRightNormal(point);
                    marker->setPvector(pvector(point, Vector2(normal.dx, normal.dy, 0.0)));
                    marker->setLineFlags(uint8_t(marker->getLineFlags() | kLineFlag2));
                    poly->insertEdge(marker, getListIndex() + 1);
                    markRoofEdgesChanged(*poly);
                    poly->recalculate();
                }
            } else {
                poly->recalculate();
            }
        } else {
            // Reached only for a free line that is to be disconnected: both halves are then free
            // lines in the same picture.
            putIntoPlan(getPicture(), *half);
            recordChange(changes, half);
        }
        recordChange(changes, this);
        return half;
    }
    // At an existing end the only thing left to do is open the joint, which needs the request for
    // it, a polyline that may be open and a valid end code.
    if (!disconnect || (mOwnerPoly != nullptr && !mOwnerPoly->mayBeOpen()) || (end != STARTV && end != ENDV)) {
        return nullptr;
    }
    // Fetched before the cut, since afterwards the line has no neighbour there. For ENDV this
    // neighbour is the piece that begins at the break; for STARTV it is the line itself.
    Line* neighbour = next(ENDV);
    if (next(end) != nullptr) {
        bool cut = false;
        disconnectEnd(end, editor, changes, &cut);
        if (created != nullptr) {
            *created = cut;
        }
    }
    return end == ENDV ? neighbour : this;
}

void Line::resetEnds(edit* editor, CadChangeList* changes)
{
    // Each call looks up the polyline afresh, because the first cut may move this line to another
    // polyline or free it altogether. In the latter case the second call finds no neighbour and
    // does nothing.
    disconnectEnd(STARTV, editor, changes);
    disconnectEnd(ENDV, editor, changes);
}

bool Line::disconnectAll(edit* editor, CadChangeList* changes)
{
    // Asked before the cuts, as no neighbours are left to be counted afterwards.
    const bool had = next(STARTV) != nullptr || next(ENDV) != nullptr;
    resetEnds(editor, changes);
    return had;
}

bool Line::canJoinWith(const Line& other, int16_t which) const
{
    if (which != STARTV && which != ENDV) {
        return false;
    }
    if (mOwnerPoly != nullptr && !mOwnerPoly->canJoinWith(other)) {
        return false;
    }
    LayerID mine;
    LayerID theirs;
    getLayerId(mine);
    other.getLayerId(theirs);
    // Joined edges share one polyline, so lines on different layers are refused, and so is an
    // arrow line with a plain one.
    if (mine.value() != theirs.value() || isLineArrow() != other.isLineArrow()) {
        return false;
    }
    if (isLineArrow()) {
        // Only the attachment at the end to be joined counts. An end tied to a text or a text box
        // stays free, while the opposite end may be attached to anything. The shared pointer keeps
        // the target alive during the test.
        const RelativeReference& attachment = which == STARTV ? getStartAttachment() : getEndAttachment();
        if (const std::shared_ptr<lobject> target = attachment.getTarget()) {
            const int16_t kind = target->which();
            if (kind == kTextObjectKind || kind == kTextBoxKind) {
                return false;
            }
        }
    }
    // A line without a record answers kNoUtility, so two lines without records match, while one
    // with and one without do not.
    auto recordType = [](const Line& line) {
        const utility* record = line.getUtility();
        return record != nullptr ? record->getUtilityType() : int16_t(utility::kNoUtility);
    };
    return isOnSpline() == other.isOnSpline() && recordType(*this) == recordType(other) && !isJoistDirectionLine();
}

namespace {

// Messages of a refused turn, with and without a pivot.
constexpr int kRotationWithPivotRefused = 272011649;
constexpr int kRotationRefused = 272011644;
// A cosine of 0.93 is about 21.6 degrees; larger turns are refused unless forced. The absolute
// value is compared, so a direction given backwards passes as well.
constexpr double kRotationCosineLimit = 0.93;
constexpr double kLineParallelTolerance = 0.0001;

} // namespace

// Lays the line along the new direction through a kept point and brings each end to where it
// crosses the neighbour's line. Everything is worked out in local variables first, so a refused
// turn leaves the line and its neighbours unchanged.
bool Line::rotateKeepingNeighbours(const Vector2& direction, int16_t mode, const Location2* pivot, bool force)
{
    if (isArc()) {
        return false; // arcs keep their centre; turning them is not offered here
    }
    const double length = direction.length;
    const double norm = std::hypot(direction.dx, direction.dy);
    if (length <= 0.0 || norm <= 0.0) {
        return false;
    }
    Vector2 u(direction.dx / norm, direction.dy / norm);
    const Vector2 old = getDirection(STARTV);
    const double cosine = u.dx * old.dx + u.dy * old.dy;
    if (std::fabs(cosine) < kRotationCosineLimit && !force) {
        return false;
    }
    // A direction pointing the other way is turned round, so the start stays the start and the
    // neighbours keep their ends.
    if (cosine < 0.0) {
        u = Vector2(-u.dx, -u.dy);
    }
    // Where along the new line the kept point lies, measured from its start.
    Location2 anchor = getStart();
    // With length 10, mode 1 keeps the end (along 10), mode 2 puts the kept point halfway (along
    // 5), and otherwise the start is kept (along 0). A pivot overrides the mode and keeps its
    // distance from the start as measured on the old line.
    double along = 0.0;
    if (pivot != nullptr) {
        anchor = *pivot;
        along = distanceAlong(STARTV, *pivot);
    } else if (mode == 1) {
        anchor = getEndPoint(ENDV);
        along = length;
    } else if (mode == 2) {
        anchor = getPosition();
        along = length / 2.0;
    }
    Location2 ends[2] = {Location2(anchor.x - u.dx * along, anchor.y - u.dy * along),
                         Location2(anchor.x + u.dx * (length - along), anchor.y + u.dy * (length - along))};
    const double unit = gRoundUnitsPerInch;
    Line* neighbours[2] = {nullptr, nullptr};
    int16_t neighbourEnds[2] = {ENDV, STARTV};
    bool unresolved = false;
    for (int16_t end = STARTV; end <= ENDV; ++end) {
        Line* neighbour = getNeighbourAtEnd(end, neighbourEnds[end]);
        if (neighbour == nullptr || neighbour == this) {
            continue;
        }
        neighbours[end] = neighbour;
        const int16_t touching = neighbourEnds[end];
        // The neighbour's far end stays where it is and its direction is taken from there towards
        // the joint, so the neighbour is only shortened or lengthened, not turned.
        const Location2 far = neighbour->getEndPoint(touching == ENDV ? STARTV : ENDV);
        const Vector2 towards = neighbour->getDirection(touching == ENDV ? STARTV : ENDV);
        Location2 crossing;
        // For the second end ends[0] may already be the first crossing. It still lies on the new
        // line, so it serves equally well as the base point.
        if (!crossLinesAlong(ends[0], u, far, towards, kLineParallelTolerance, crossing)) {
            unresolved = true;
            continue;
        }
        // The neighbour's length after the move, measured along its old direction. It is negative
        // when the crossing lies behind the far end, so one comparison refuses both a flipped
        // neighbour and one that is too short.
        const double remaining = (crossing.x - far.x) * towards.dx + (crossing.y - far.y) * towards.dy;
        if (remaining < unit) {
            unresolved = true;
            continue;
        }
        ends[end] = crossing;
    }
    if (unresolved) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kRotationWithPivotRefused);
        return false;
    }
    // With neighbours on both sides the length follows from the two crossings. Measured along the
    // new direction it turns negative if they have changed places; the least allowed is the
    // smaller of the asked length and one unit.
    if (neighbours[STARTV] != nullptr && neighbours[ENDV] != nullptr) {
        const double resulting = (ends[ENDV].x - ends[STARTV].x) * u.dx + (ends[ENDV].y - ends[STARTV].y) * u.dy;
        if (resulting < std::min(length, unit)) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation,
                                        pivot != nullptr ? kRotationWithPivotRefused : kRotationRefused);
            return false;
        }
    }
    setFromPoints(ends[STARTV], ends[ENDV]);
    for (int16_t end = STARTV; end <= ENDV; ++end) {
        if (neighbours[end] != nullptr) {
            // The neighbours' touching ends follow to the same points, which keeps the chain
            // joined.
            neighbours[end]->moveEndPoint(neighbourEnds[end], ends[end]);
        }
    }
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->clearCache();
        mOwnerPoly->recalculate();
    }
    return true;
}

bool Line::targetChanged(lobject& target)
{
    ArrowRecord* record = getEndRecord();
    if (record == nullptr) {
        return false;
    }
    // The start is looked at first, so it leads when both ends are tied to the target. Once that
    // end has moved, the opposite end, if attached, is placed again too, because the line it
    // belongs to has changed.
    RelativeReference* references[2] = {&record->getStart(), &record->getEnd()};
    for (int end = 0; end < 2; ++end) {
        if (!references[end]->refersTo(target)) {
            continue;
        }
        if (!references[end]->moveLineEnd(*this, end)) {
            return false;
        }
        RelativeReference& other = *references[1 - end];
        if (other.isAttached()) {
            other.moveLineEnd(*this, 1 - end);
        }
        return true;
    }
    return false;
}

bool Line::dependsOn(const lobject& object) const
{
    const ArrowRecord* record = getEndRecord();
    return record != nullptr && (record->getStart().refersTo(object) || record->getEnd().refersTo(object));
}

// --- Arrow ends ---------------------------------------------------------------------------------

void LineArrowInterface::fillFromDefaults(ArrowRecord& record, const basePlan* plan)
{
    // Without a plan or document the record keeps the values it was constructed with. A default
    // size of 0 counts as not set and leaves the record's size alone.
    if (const genPlanInfo* defaults = defaultsOf(plan)) {
        const ArrowDefaults& arrows = defaults->getArrowDefaults();
        record.setKind(arrows.kind);
        if (arrows.size != 0) {
            record.setSize(arrows.size);
        }
        record.setColor(arrows.colour);
        record.setStyleValue(arrows.styleValue);
    }
    // Runs with or without document defaults, so the record ends up with a kind the arrowhead
    // painter knows or with the default one.
    if (!arrowheadPainter::isKnownKind(record.getKind())) {
        record.setKind(ArrowRecord::kDefaultKind);
    }
}

bool Line::canHaveArrows() const
{
    return which() == 31 || which() == 40;
}

void RecordArrowInterface::setHasArrows(bool on, const basePlan* plan)
{
    if (!on) {
        dropOwnArrowRecord();
        return;
    }
    // Asked before the record is made, so defaults go only into a new record. Switching arrows on
    // a second time keeps the settings the line already has.
    const bool existed = ownArrowRecord() != nullptr;
    makeOwnArrowRecord();
    if (!existed) {
        fillFromDefaults(*ownArrowRecord(), plan);
    }
}

int16_t RecordArrowInterface::getArrowKind(const basePlan* plan) const
{
    const ArrowRecord* record = ownArrowRecord();
    return record != nullptr ? record->getKind() : getDefaultArrowKind(plan);
}

void RecordArrowInterface::setArrowKind(int16_t kind)
{
    if (ArrowRecord* record = ownArrowRecord()) {
        // Only the low byte is kept, so 0x123 is stored as 0x23. Without a record the setter does
        // nothing; setHasArrows has to make one first.
        record->setKind(int16_t(kind & 0xFF));
    }
}

int16_t LineArrowInterface::getDefaultArrowKind(const basePlan* plan) const
{
    // A temporary record is filled the same way as a real one, so a line without arrows reports
    // just what it would get if they were switched on, including the replacement of an unknown
    // kind.
    ArrowRecord record;
    fillFromDefaults(record, plan);
    return record.getKind();
}

byLayerColor RecordArrowInterface::getArrowColor(const basePlan* plan) const
{
    const ArrowRecord* record = ownArrowRecord();
    return record != nullptr ? record->getColor() : getDefaultArrowColor(plan);
}

void RecordArrowInterface::setArrowColor(const byLayerColor& colour)
{
    if (ArrowRecord* record = ownArrowRecord()) {
        record->setColor(colour);
    }
}

byLayerColor LineArrowInterface::getDefaultArrowColor(const basePlan* plan) const
{
    ArrowRecord record;
    fillFromDefaults(record, plan);
    return record.getColor();
}

int16_t RecordArrowInterface::getArrowSize(const basePlan* plan) const
{
    const ArrowRecord* record = ownArrowRecord();
    return record != nullptr ? record->getSize() : getDefaultArrowSize(plan);
}

void RecordArrowInterface::setArrowSize(int16_t size)
{
    if (ArrowRecord* record = ownArrowRecord()) {
        record->setSize(size);
    }
}

int16_t LineArrowInterface::getDefaultArrowSize(const basePlan* plan) const
{
    ArrowRecord record;
    fillFromDefaults(record, plan);
    return record.getSize();
}

// Kept in the line's own end flags and not in the arrow record, so it survives when the record is
// dropped.
void Line::setArrowBothEnds(bool on)
{
    mEndFlags = on ? uint8_t(mEndFlags | kArrowBothEnds) : uint8_t(mEndFlags & ~kArrowBothEnds);
}

bool RecordArrowInterface::getArrowFlag() const
{
    const ArrowRecord* record = ownArrowRecord();
    return record != nullptr && record->getFlag();
}

void RecordArrowInterface::setArrowFlag(bool on)
{
    if (ArrowRecord* record = ownArrowRecord()) {
        record->setFlag(on);
    }
}

const RelativeReference& RecordArrowInterface::getEndAttachment() const
{
    const ArrowRecord* record = ownArrowRecord();
    return record != nullptr ? record->getEnd() : emptyReference();
}

void RecordArrowInterface::setEndAttachment(const RelativeReference& reference)
{
    if (ArrowRecord* record = ownArrowRecord()) {
        record->getEnd().copyFrom(reference, false);
    }
}

const RelativeReference& RecordArrowInterface::getStartAttachment() const
{
    const ArrowRecord* record = ownArrowRecord();
    return record != nullptr ? record->getStart() : emptyReference();
}

void RecordArrowInterface::setStartAttachment(const RelativeReference& reference)
{
    if (ArrowRecord* record = ownArrowRecord()) {
        record->getStart().copyFrom(reference, false);
    }
}

void Line::setEndAttachment(const RelativeReference& reference)
{
    if (ArrowRecord* record = getEndRecord()) {
        storeAttachment(record->getEnd(), reference);
    }
}

void Line::setStartAttachment(const RelativeReference& reference)
{
    if (ArrowRecord* record = getEndRecord()) {
        storeAttachment(record->getStart(), reference);
    }
}

void Line::storeAttachment(RelativeReference& stored, const RelativeReference& reference)
{
    stored.copyFrom(reference, false);
    // The stored reference answers to the line (or to the polyline the line is
    // an edge of), so that it is saved with its holder and the tie is found
    // again when the file is opened. A line outside any document has no one
    // to name yet: joining a document or a polyline names the holder then.
    RelativeReferenceOwner& holder = mOwnerPoly != nullptr ? static_cast<RelativeReferenceOwner&>(*mOwnerPoly)
                                                           : static_cast<RelativeReferenceOwner&>(*this);
    if (holder.hasManager() && holder.canBeRelativeReferenceOwner()) {
        stored.setOwner(holder);
    }
}

// --- Persistence ------------------------------------------------------------------

void Line::readLegacyBox(baseIOStream& stream)
{
    mGeometry.read(stream);
}

// The fields have to be taken in the order write puts them out. The version tests add what older
// files stored differently, and a number of the later steps repair values that depend on flags or
// layers read before, so they cannot be moved up.
baseIOStream& Line::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    // A line itself, not an object of a class built on it: asked only where
    // an old layout or a joist direction line needs the answer, since the
    // type slot of the object's class is seldom in the cache when a plan's
    // lines are read one after another.
    const auto isPlainLine = [this] { return typeid(*this) == typeid(Line); };

    // Remembered because the base class may put another record in its place while reading. For the
    // oldest files a platform edge that came in this way is replaced by the earlier record and
    // deleted, as setUtility hands back the one it removes.
    utility* remembered = getUtility();
    CADObject::read(stream);
    if (version >= kVersionCadGeometryAfter) {
        mGeometry.read(stream);
    }
    if (version < kVersionLineLayer20Moved && isPlainLine() && getEffectiveLayerId().value() == 20) {
        setLayerId(LayerID(8));
    }

    if (version < kVersionLineRecordFiles) {
        if (remembered != nullptr && getUtility() != remembered && getUtilityType() == utility::kPlatformEdge) {
            delete setUtility(remembered);
        }
        stream.legacyWords().linePolyWord = stream.readInt32() != 0;
    }
    uint8_t recordByte = 0;
    if (version < kVersionLineNoSkippedPair) {
        stream.skip(2);
    }
    if (version < kVersionCadEdgeRecordTagged) {
        recordByte = stream.readUInt8();
    }

    if (version >= kVersionLineJoistValues) {
        // Both values at once where the stream's buffer holds them.
        constexpr size_t kJoistBytes = 2 * sizeof(int16_t);
        // A null answer means the buffer does not hold all 4 bytes; the slower reads then take the
        // same two values in the same order.
        if (const uint8_t* stored = stream.takeWindowRun(kJoistBytes)) {
            WindowRun run(stored, kJoistBytes);
            mJoistSpacing = run.take<int16_t>();
            mJoistSize = run.take<int16_t>();
        } else {
            mJoistSpacing = stream.readInt16();
            mJoistSize = stream.readInt16();
        }
    } else {
        mJoistSpacing = 0;
        mJoistSize = 0;
    }

    // Both flag bytes are put together here and stored once each.
    uint8_t lineFlags = 0;
    // Starts from the present flags because versions that do not store the both-ends bit should
    // leave it as it is. The other end flags are masked off below and filled from the file.
    uint8_t endFlags = mEndFlags;
    if (version < kVersionCadFlagByteB) {
        const uint32_t word = stream.legacyWords().cadFlagWord;
        lineFlags |= (word & (1u << 3)) != 0 ? kLineFlag0 : 0;
        lineFlags |= (word & (1u << 4)) != 0 ? kLineFlag1 : 0;
        lineFlags |= (word & (1u << 5)) != 0 ? kCeilingJoists : 0;
        lineFlags |= (word & (1u << 16)) != 0 ? kNoMerge : 0;
        lineFlags |= (word & (1u << 17)) != 0 ? uint8_t(0x20) : 0;
    } else {
        const uint8_t a = stream.readUInt8();
        // Bits 0 and 1 stay in place, bits 2 to 6 move up by one and bit 7 is the both-ends flag.
        // A byte of 0x85 gives line flags 0x01 | 0x08 = 0x09 with arrows at both ends. Bit 2 of
        // the line flags is skipped here because it travels in the next byte.
        lineFlags = uint8_t((a & 0x03) | ((a & 0x7C) << 1));
        if (version >= kVersionLineBothEndsStored) {
            endFlags = (a & 0x80) != 0 ? uint8_t(endFlags | kArrowBothEnds) : uint8_t(endFlags & ~kArrowBothEnds);
        }
    }

    endFlags &= kArrowBothEnds;
    if (version < kVersionLineEndFlagsByte) {
        const bool bit5 = (getFlags() & kFlagA5) != 0;
        endFlags |= bit5 ? uint8_t(kEndFlag1 | kEndFlag2) : uint8_t(0);
    } else {
        const uint8_t b = stream.readUInt8();
        // The low two bits of the second byte are bits 1 and 2 of the end flags, next to the
        // both-ends flag in bit 0.
        endFlags |= uint8_t((b & 0x03) << 1);
        if (version >= kVersionLineFlag2Stored && (b & 0x04) != 0) {
            lineFlags |= kLineFlag2;
        }
    }
    mLineFlags = lineFlags;
    mEndFlags = endFlags;

    // Older arrow lines kept the both-ends choice in kShowLength. It is moved to its own flag, and
    // both display bits are cleared so that such a line does not start showing a length or an
    // angle.
    if (version < kVersionLineBothEndsStored && isLineArrow()) {
        setArrowBothEnds((getFlags() & kShowLength) != 0);
        setFlags(uint8_t(getFlags() & ~kShowLength));
        setFlags2(uint8_t(getFlags2() & ~kShowAngle));
    }
    // Old arrow lines used the joist values for their arrow: 0x0305 in the spacing means kind 3
    // and colour index 5, and the other value is the size. The defaults go in first to supply the
    // style value, which these files do not carry here.
    if (version < kVersionCadColorSetting && isLineArrow()) {
        makeEndRecord();
        ArrowRecord& record = *getEndRecord();
        fillFromDefaults(record, stream.getCurrentPlan());
        byLayerColor colour;
        colour.setFromColorIndex(mJoistSpacing & 0xFF, false);
        record.setColor(colour);
        record.setKind(int16_t((uint16_t(mJoistSpacing) >> 8) & 0xFF));
        record.setSize(mJoistSize);
    }

    // A length beyond the largest 32-bit integer is cut down to 32766, keeping start and
    // direction.
    if (version < kVersionLineLongLengthsKept && isPlainLine() && getLength() > 2147483647.0) {
        setLength(32766.0);
    }
    // Joist direction lines need both values above zero. If either is not, or the file is older
    // than the layer change, both are set to the default together.
    if (isJoistDirectionLine() && (!(mJoistSpacing > 0 && mJoistSize > 0) || version < kVersionLineLayer20Moved) &&
        isPlainLine()) {
        mJoistSpacing = kJoistDefault;
        mJoistSize = kJoistDefault;
    }

    // In this range of versions a non-zero byte announces a tagged object following the line. The
    // old record is dropped before it is read. An object of the wrong kind is deleted, unless it
    // is the null object, and reading stops with an exception because the data cannot be trusted
    // further.
    if (version >= kVersionLineRecordFiles && version < kVersionCadEdgeRecordTagged && recordByte != 0) {
        dropUtility();
        lobject* object = readObject(stream, true);
        auto* record = dynamic_cast<utility*>(object);
        if (record == nullptr) {
            if (object != nullptr && !isNullObject(object)) {
                delete object;
            }
            reportInternalError(kLineSource, 362, kNotAnEdgeRecord);
            throw baseIOStream::exception(baseIOStream::kBadData, "a line carries an object that is no edge record");
        }
        setUtility(record);
    }

    // The layer is asked after the move from layer 20 to 8 above, so in a file old enough for both
    // steps the moved lines become gable lines too.
    if (version < kVersionLineGableByLayer && getEffectiveLayerId().value() == 8) {
        setFlags(uint8_t(getFlags() | kGableLine));
    }
    return stream;
}

void Line::convertAfterRead(pictIO& file)
{
    if (file.getVersion() >= kVersionLineRecordFiles) {
        return;
    }
    // In files this old the edge record is registered through a separate list, from which each
    // such line takes one entry, so lines must be converted in the order the list expects. An
    // entry is taken even when the line has no edge record; running out of entries marks the file
    // as failed.
    pictIO::LegacyRecord* record = file.takeLegacyRecord();
    if (record == nullptr) {
        file.setFailed();
        return;
    }
    utility* edgeRecord = getUtility();
    if (edgeRecord != nullptr) {
        edgeRecord->setOwnerObject(this);
    }
    pictIO::registerLegacyObject(*record, edgeRecord);
}

bool Line::isEqualTo(const lobject& other) const
{
    // Both objects must be exactly of this class. An arc or another derived line is not equal
    // through this method, even with the same segment, and the exact type is what makes the cast
    // valid.
    return typeid(*this) == typeid(Line) && typeid(other) == typeid(Line) &&
           isSameLinePart(static_cast<const Line&>(other));
}

bool Line::isSameLinePart(const Line& other) const
{
    return isSameCadPart(other) && isSameLine(mGeometry, other.mGeometry) && mJoistSpacing == other.mJoistSpacing &&
           mJoistSize == other.mJoistSize && mLineFlags == other.mLineFlags && mEndFlags == other.mEndFlags;
}

baseIOStream& Line::write(baseIOStream& stream)
{
    CADObject::write(stream);
    // The reverse of the unpacking in read: line flags 0x09 with arrows at both ends give 0x01 |
    // 0x04 | 0x80 = 0x85. Bit 2 of the line flags finds no room here and goes into the second
    // byte.
    const uint8_t a = uint8_t((mLineFlags & 0x03) | ((mLineFlags & 0xF8) >> 1) | ((mEndFlags & 0x01) << 7));
    const uint8_t b = uint8_t(((mEndFlags >> 1) & 0x03) | (mLineFlags & 0x04));
    // The geometry (start x, y; direction x, y and length), the joist values
    // and the two flag bytes go as one run.
    const Location2& start = mGeometry.getStart();
    const Vector2& direction = mGeometry.getVector();
    writeValueRun(stream, start.x, start.y, direction.dx, direction.dy, direction.length, mJoistSpacing, mJoistSize, a,
                  b);
    return stream;
}

// --- Turning, stretching and updating edges ---------------------------------------------

Line* Line::curveEdgeAtEnd(Line*& holder, const ArcGeometry& arc)
{
    // The arc takes the line's attributes and place, and the caller's pointer is moved to it
    // because the old line is deleted here.
    Line* old = holder;
    if (old == nullptr) {
        return nullptr;
    }
    auto* curved = new cirArc;
    // Replaced first, so that deleting the line cuts no joint.
    old->replaceWith(*curved);
    // Must follow the replacement, which assigns the whole line including its straight geometry
    // and would overwrite a chord set earlier.
    curved->setArcGeometry(arc);
    curved->updateChord();
    if (polyLine* poly = curved->mOwnerPoly) {
        poly->clearCache();
    }
    delete old;
    holder = curved;
    return curved;
}

// Gives the other line this one's content and its place, in the polyline or in the picture. This
// line is not deleted, so it belongs to the caller afterwards. If it had no place, only the
// content is copied.
void Line::replaceWith(Line& other)
{
    if (&other == this) {
        return;
    }
    other = *this;
    if (polyLine* poly = mOwnerPoly) {
        other.setListIndex(-1);
        poly->replaceEdge(&other, this);
        return;
    }
    picture* owner = getPicture();
    // Read before the line is taken out, so that the other one can go into the same slot and the
    // drawing order is kept.
    const int32_t slot = getPictureIndex();
    if (owner == nullptr || slot < 0) {
        return;
    }
    takeOutOfPlan(*this);
    takeOutOfPlan(other);
    other.setPictureIndex(CADObject::kInNoPicture);
    owner->addObject(&other, slot, 0);
    other.setOwner(owner, owner->getOwner() != nullptr);
}

// In tangent mode the answer is a different object, which the caller has to put in this line's
// place; for a plain end move it is the line itself. Other end codes are left to the base class.
lobject* Line::endEdgeOperation(int32_t edge, int16_t end, const Location2& point, int16_t mode)
{
    if (mode == kTangentEdgeMode && (end == STARTV || end == ENDV)) {
        // The construction deletes the line it is given: a free copy stands
        // in, this line staying for the caller to replace.
        Line* holder = static_cast<Line*>(clone());
        return tangentEdgeThrough(holder, end, point);
    }
    if (end == STARTV || end == ENDV) {
        setEndPoint(end, point);
        return this;
    }
    return CADObject::endEdgeOperation(edge, end, point, mode);
}

// Sides 0 and 1 move the edge sideways, which needs a polyline and gives -1 without one. Sides 2
// and 3 lengthen the start or end by the distance: on a line of length 10, side 3 with distance 2
// puts the end at 12, and a negative distance shortens it.
int16_t Line::offsetOrExtend(int16_t side, double distance)
{
    switch (side) {
    case 0:
    case 1:
        return mOwnerPoly != nullptr ? mOwnerPoly->moveEdge(side, distance, 0) : int16_t(-1);
    case 2:
    case 3: {
        const int16_t end = side == 2 ? STARTV : ENDV;
        moveEndPoint(end, pointAtDistance2(-distance, end));
        if (mOwnerPoly != nullptr) {
            mOwnerPoly->clearCache();
        }
        return 0;
    }
    default:
        return -1;
    }
}

int32_t Line::update(int32_t flags)
{
    polyLine* poly = mOwnerPoly;
    if (poly == nullptr) {
        update();
        return 0;
    }
    std::vector<Line*> marked;
    auto mark = [&marked](Line* edge) {
        edge->mLineFlags = uint8_t(edge->mLineFlags | kLineFlag1);
        marked.push_back(edge);
    };
    // Marks the chain in both directions before the polyline is updated. On a closed chain the
    // first pass comes back to this line and stops, and the second stops at once at an edge
    // already marked.
    for (int16_t end : {ENDV, STARTV}) {
        for (Line* edge = next(end); edge != nullptr && edge != this && !edge->isMarkedEdge(); edge = edge->next(end)) {
            mark(edge);
        }
    }
    if (!isMarkedEdge()) {
        mark(this);
    }
    const int32_t answer = poly->update(flags);
    // Only marks set by this call are removed, so those of an outer call survive. The pointers are
    // used after the polyline's update, which therefore must not delete edges.
    for (Line* edge : marked) {
        edge->mLineFlags = uint8_t(edge->mLineFlags & ~kLineFlag1);
    }
    update();
    return answer;
}

// --- Joining touching lines ---------------------------------------------------------------

namespace {

// Parallel lines that may merge into one.
constexpr double kParallelJoinTolerance = 3.449e-05;

// What stands for a line in its plan: its polyline, or itself.
CADObject* standing(Line& line)
{
    if (polyLine* poly = line.getOwnerPolyLine()) {
        return poly;
    }
    return &line;
}

// Cuts the line from its neighbours, takes it (or the polyline it alone is
// left in) out of the plan and the change list, and deletes it.
void discardLine(Line& line, edit* editor, CadChangeList* changes)
{
    line.resetEnds(editor, changes);
    if (polyLine* poly = line.getOwnerPolyLine()) {
        // Once both ends are cut, the line may be the sole edge of a polyline that would otherwise
        // stay behind empty. The edge is taken out first, so the polyline is empty when deleted
        // and the line is deleted once, below.
        if (poly->numEdges() == 1) {
            poly->removeEdge(&line);
            takeOutOfPlan(*poly);
            forgetChange(changes, poly);
            delete poly;
        }
    } else {
        takeOutOfPlan(line);
    }
    forgetChange(changes, &line);
    delete &line;
}

// Moves an end of a line to a point: an arc keeps its circle's kind of
// move, a straight line stretches.
void bringEndTo(Line& line, int16_t end, const Location2& point)
{
    if (line.isArc()) {
        line.moveEndPoint(end, point);
    } else {
        line.stretchEndTo(end, point);
    }
}

} // namespace

double Line::defaultJoinDistance()
{
    return 2.0 * intersectionPickTolerance();
}

// Tries to join end e of this line to end f of the other: lines in one direction merge into the
// other, lines folded back may cancel out, and the rest meet at their crossing. After
// kJoinRetraced or kJoinMergedIntoOther this line has been deleted, and after the former the other
// one too.
int16_t Line::joinTouching(Line& other, int16_t e, int16_t f, bool retrace, edit* editor, CadChangeList* changes,
                           CADObject** result)
{
    if (result != nullptr) {
        *result = standing(*this);
    }
    if (&other == this || (e != STARTV && e != ENDV) || (f != STARTV && f != ENDV) || next(e) != nullptr ||
        other.next(f) != nullptr) {
        return kJoinedNothing;
    }
    const bool plainPair = typeid(*this) == typeid(Line) && typeid(other) == typeid(Line);
    if (plainPair && isParallelTo(other, kParallelJoinTolerance)) {
        const bool sameWay = isSameDirectionAs(other, kParallelJoinTolerance);
        // Tells folding back from carrying on. Two lines running the same way that meet end to
        // start carry on (e != f), and so do opposite ones meeting end to end; the remaining
        // combinations lie over each other.
        if ((e == f) == sameWay) {
            // The line runs back over the other.
            if (!retrace || other.getLength() > getLength() + intersectionPickTolerance()) {
                return kJoinedNothing;
            }
            discardLine(other, editor, changes);
            discardLine(*this, editor, changes);
            if (result != nullptr) {
                *result = nullptr;
            }
            return kJoinRetraced;
        }
        const int16_t far = e == STARTV ? ENDV : STARTV;
        // Asked while the line still exists. The other line is stretched to this one's far end,
        // this one is deleted, and a neighbour that was attached there is joined to the stretched
        // line again through joinAtEnd.
        const bool continues = next(far) != nullptr;
        other.moveEndTo(f, getEndPoint(far));
        if (polyLine* poly = other.getOwnerPolyLine()) {
            poly->clearCache();
            poly->recalculate();
        }
        recordChange(changes, standing(other));
        discardLine(*this, editor, changes);
        CADObject* after = standing(other);
        if (continues) {
            after = other.joinAtEnd(editor, nullptr, f, nullptr, changes);
        }
        if (result != nullptr) {
            *result = after;
        }
        return kJoinMergedIntoOther;
    }
    if (mOwnerPoly != nullptr && mOwnerPoly == other.mOwnerPoly && e == f) {
        return kJoinedNothing;
    }
    const Location2 mine = getEndPoint(e);
    bool none = false;
    const Location2 joint = getNearestIntersection(other, *this, mine, none, false);
    if (none) {
        return kJoinedNothing;
    }
    // The end may move by at most twice the pick tolerance and by at most half the line's length,
    // so a line of length 10 is moved by no more than 5 however large the tolerance is.
    const double reach = joint.distanceTo(mine);
    if (reach > defaultJoinDistance() || reach > getLength() / 2.0) {
        return kJoinedNothing;
    }
    bringEndTo(*this, e, joint);
    CADObject* joined = joinWith(other, f, editor, changes);
    auto* poly = dynamic_cast<polyLine*>(joined);
    if (poly == nullptr) {
        return kJoinedNothing;
    }
    // Joining may have reversed the other line, so f no longer reliably names the touching end. It
    // is found again by its distance to the joint.
    const int16_t near = other.getStart().distanceTo(joint) <= other.getEndPoint(ENDV).distanceTo(joint) ? STARTV : ENDV;
    bringEndTo(other, near, joint);
    if (isLineArrow()) {
        other.setArrowKind(getArrowKind(nullptr));
        other.setArrowColor(getArrowColor(nullptr));
        other.setArrowSize(getArrowSize(nullptr));
    }
    poly->clearCache();
    poly->recalculate();
    if (result != nullptr) {
        *result = poly;
    }
    return kJoinAtCrossing;
}

// Looks for a line with a free end near this one and joins with the first that accepts. The answer
// is whatever now stands for the line in the plan, and null when it was cancelled out; this line
// must not be used after an outcome that deletes it.
CADObject* Line::joinAtEnd(edit* editor, Line* lastJoined, int16_t which, int16_t* outcome, CadChangeList* changes,
                           bool retrace)
{
    if (outcome != nullptr) {
        *outcome = kJoinedNothing;
    }
    picture* plan = mOwnerPoly != nullptr ? mOwnerPoly->getPicture() : getPicture();
    if (plan == nullptr || (which != STARTV && which != ENDV) || next(which) != nullptr) {
        return standing(*this);
    }
    // The owner polyline may do the join itself; it then stands for the line.
    if (polyLine* owner = mOwnerPoly) {
        if (const int16_t done = owner->joinAtEdgeEnd(editor, *this, which, lastJoined, changes); done != 0) {
            if (outcome != nullptr) {
                *outcome = done;
            }
            return owner;
        }
    }
    const Location2 point = getEndPoint(which);
    const double tolerance = intersectionPickTolerance();
    struct Candidate {
        Line* line;
        int16_t end;
    };
    std::vector<Candidate> candidates;
    // Takes the nearest free end within tolerance, and the later one, ENDV, when both are equally
    // near. Only this very line is passed over: another edge of its own polyline may be a
    // candidate, which is how a chain gets closed.
    auto consider = [&](Line* line) {
        if (line == nullptr || line == this) {
            return;
        }
        int16_t best = -1;
        double nearest = tolerance;
        for (int16_t end : {STARTV, ENDV}) {
            const double d = line->getEndPoint(end).distanceTo(point);
            if (line->next(end) == nullptr && d <= nearest) {
                best = end;
                nearest = d;
            }
        }
        if (best >= 0) {
            candidates.push_back({line, best});
        }
    };
    // Put in front so that the line joined last is preferred to others at the same point; the walk
    // through the plan then skips it when it is a free line.
    if (lastJoined != nullptr && (typeid(*lastJoined) == typeid(Line) || lastJoined->isArc())) {
        consider(lastJoined);
    }
    const auto& objects = plan->getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        lobject* object = objects.getAt(i);
        if (auto* poly = dynamic_cast<polyLine*>(object)) {
            // A closed polyline has no free ends, and in an open one only the first and last edges
            // can have one. With a single edge both are the same and it is considered once.
            if (!poly->isClosed() && poly->numEdges() > 0) {
                consider(poly->getFirstLine());
                if (poly->getLastLine() != poly->getFirstLine()) {
                    consider(poly->getLastLine());
                }
            }
        } else if (auto* line = dynamic_cast<Line*>(object); line != nullptr && line != lastJoined) {
            consider(line);
        }
    }
    for (const Candidate& c : candidates) {
        if (!canJoinWith(*c.line, which)) {
            continue;
        }
        CADObject* after = nullptr;
        const int16_t done = joinTouching(*c.line, which, c.end, retrace, editor, changes, &after);
        // Leaves at once after a join, because this line and the remaining candidates may have
        // been deleted or changed by it.
        if (done != kJoinedNothing) {
            if (outcome != nullptr) {
                *outcome = done;
            }
            return after;
        }
    }
    return standing(*this);
}

bool Line::autoJoinEnds(edit* editor, CadChangeList* changes, CADObject** result)
{
    // Remembered as a point and not as an end code, since the first join may reverse the line.
    const Location2 farPoint = getEndPoint(ENDV);
    int16_t first = kJoinedNothing;
    CADObject* after = joinAtEnd(editor, nullptr, STARTV, &first, changes);
    bool attempted = first != kJoinedNothing;
    // These two outcomes delete the line, so the second end may be tried only after the others.
    if (first != kJoinRetraced && first != kJoinMergedIntoOther) {
        // A join may have turned the line round.
        const int16_t other = getStart().distanceTo(farPoint) < getEndPoint(ENDV).distanceTo(farPoint) ? STARTV : ENDV;
        int16_t second = kJoinedNothing;
        after = joinAtEnd(editor, nullptr, other, &second, changes);
        attempted = attempted || second != kJoinedNothing;
        if (attempted && second != kJoinRetraced && second != kJoinMergedIntoOther) {
            // The object that now stands for the line is recorded, and the line itself is moved to
            // the back of the list.
            recordChange(changes, after);
            forgetChange(changes, this);
            recordChange(changes, this);
        }
    }
    if (result != nullptr) {
        *result = after;
    }
    return attempted;
}

bool polyLine::autoJoinEnds(edit* editor, CadChangeList* changes)
{
    auto listed = [changes](const lobject* object) {
        return changes != nullptr && std::find(changes->begin(), changes->end(), object) != changes->end();
    };
    for (Line* edge : getEdges()) {
        // Returns after the first change, because the join may have altered or deleted the edge
        // list being walked. The two tests after the join compare pointers only, so they hold even
        // if the polyline or the edge is gone.
        if (edge->autoJoinEnds(editor, changes) || listed(this) || listed(edge)) {
            return true;
        }
    }
    return false;
}
