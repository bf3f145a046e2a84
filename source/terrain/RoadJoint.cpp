// Joints between a road's end and another road's side: fitting the cap,
// marking and splitting the side, and keeping them fitted.
#include "terrain/RoadJoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "document/basePlan.h"
#include "model/utility.h"
#include "terrain/RoadEdge.h"
#include "terrain/RoadPolyLine.h"

namespace TerrainSpace {

namespace {

// Points closer than this are one point.
constexpr double kSamePoint = 0.001;
// The type number of a straight edge.
constexpr int16_t kStraightLine = 31;

// The sign gives the turn from a to b: positive for counterclockwise with y up, zero for parallel
// or opposite directions. For (1, 0) and (0, 1) it is 1 * 1 - 0 * 0 = 1.
double crossOf(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

// Edges are compared by pointer, not by place. The -1 for an edge not found is also what
// getJoinedRoad hands out as otherEdge.
int32_t indexOfEdge(const polyLine& outline, const Line* edge)
{
    const std::vector<Line*> edges = outline.getEdges();
    const auto found = std::find(edges.begin(), edges.end(), edge);
    return found == edges.end() ? -1 : int32_t(found - edges.begin());
}

// Splits the outline's edge at the point: the edge keeps the part before
// it, a copy (with a copy of the edge record) takes the part after.
Line* splitEdgeAt(polyLine& outline, Line& edge, const Location2& point)
{
    const int32_t index = indexOfEdge(outline, &edge);
    if (index < 0) {
        return nullptr;
    }
    // Taken before the edge is shortened, as its own end is the split point afterwards.
    const Location2 end = edge.getEndPoint(ENDV);
    auto* piece = new Line(edge);
    if (const utility* record = edge.getUtility()) {
        // Each part needs a record of its own: the kind in it is what mergesInto compares when the
        // parts are put together again. The record that setUtility hands back is deleted here.
        delete piece->setUtility(static_cast<utility*>(record->clone()));
    }
    edge.setFromPoints(edge.getStart(), point);
    piece->setFromPoints(point, end);
    outline.insertEdge(piece, index + 1);
    return piece;
}

// Whether the neighbour can be merged into the edge: both straight, of one
// kind, on one line, and the neighbour on no joint of its own.
bool mergesInto(Line& edge, Line& neighbour)
{
    if (edge.which() != kStraightLine || neighbour.which() != kStraightLine ||
        (neighbour.getLineFlags() & RoadJoint::kOnJoint) != 0) {
        return false;
    }
    if (RoadPolyLine::edgeKindOf(edge) != RoadPolyLine::edgeKindOf(neighbour)) {
        return false;
    }
    const Vector2 a = Vector2(edge.getStart(), edge.getEndPoint(ENDV));
    const Vector2 b = Vector2(neighbour.getStart(), neighbour.getEndPoint(ENDV));
    // The cross product is also zero for an edge that folds straight back, so the dot product must
    // be positive too: (1, 0) and (-1, 0) give 0 and -1 and are not merged.
    return std::fabs(crossOf(a, b)) < 1e-9 && a.dx * b.dx + a.dy * b.dy > 0.0;
}

// Merges the straight neighbours on the edge's line back into it.
void mergeNeighbours(polyLine& outline, Line& edge)
{
    // Each merge deletes an edge and shifts the indices, so the list and the index are fetched
    // again on each pass. A middle part with one mergeable piece on either side takes in the next
    // one, then the previous one, and the third pass finds nothing and ends the loop.
    for (bool merged = true; merged;) {
        merged = false;
        const std::vector<Line*> edges = outline.getEdges();
        const int32_t index = indexOfEdge(outline, &edge);
        if (index < 0 || edges.size() < 3) {
            return;
        }
        Line* next = edges[size_t(outline.nextIndex(index))];
        Line* previous = edges[size_t(outline.prevIndex(index))];
        if (next != &edge && next->getStart().distanceTo(edge.getEndPoint(ENDV)) < kSamePoint && mergesInto(edge, *next)) {
            // The neighbour's far end is read before the neighbour is deleted. The edge passed in
            // is the one that survives, so a caller's pointer to it stays good.
            edge.setFromPoints(edge.getStart(), next->getEndPoint(ENDV));
            outline.deleteEdge(next);
            merged = true;
            continue;
        }
        if (previous != &edge && previous->getEndPoint(ENDV).distanceTo(edge.getStart()) < kSamePoint &&
            mergesInto(edge, *previous)) {
            edge.setFromPoints(previous->getStart(), edge.getEndPoint(ENDV));
            outline.deleteEdge(previous);
            merged = true;
        }
    }
}

void setFlag(Line& edge, uint8_t bit, bool on)
{
    edge.setLineFlags(on ? uint8_t(edge.getLineFlags() | bit) : uint8_t(edge.getLineFlags() & ~bit));
}

// The centre-line edge at the road's end: the last for end 1, the first
// for end 0; null for none.
Line* centreEndEdge(RoadPolyLine& road, int16_t end)
{
    const std::vector<Line*> edges = road.getCentreLine().getEdges();
    if (edges.empty()) {
        return nullptr;
    }
    return end == 1 ? edges.back() : edges.front();
}

void invalidate(RoadPolyLine& road)
{
    if (basePlan* plan = road.getBasePlanPtr()) {
        plan->invalidateObject(&road, -1, true);
    }
}

} // namespace

// A nonzero end counts as 1. When loading, the joint only enters itself in both roads' lists and
// leaves outlines and flags as they stand.
RoadJoint::RoadJoint(RoadPolyLine& joined, int16_t end, RoadPolyLine& target, Line* edge, bool loading)
    : mJoined(&joined), mEnd(end == 0 ? 0 : 1), mTarget(&target), mTargetEdge(edge)
{
    if (!loading && mTargetEdge != nullptr) {
        // Fitting comes before marking, because markEdges splits the target at the cap's corners
        // and these must already lie on the target's edge. Both roads are recalculated before the
        // joint is in either list.
        fitCapToEdge();
        markEdges();
        mJoined->recalculate();
        mTarget->recalculate();
    }
    mJoined->mJoints.push_back(this);
    mTarget->mJoints.push_back(this);
}

RoadJoint::~RoadJoint()
{
    // This goes first, while the joint still knows its edges. It writes to the target edge, so a
    // pointer to an edge that no longer exists must have been cleared before the joint is deleted.
    unmarkEdges();
    for (RoadPolyLine* road : {mJoined, mTarget}) {
        auto& joints = road->mJoints;
        // The list of a road that is going is changed as well, so that road's mJoints must still
        // exist at this point. Only the recalculation and the invalidation below are skipped for
        // it.
        joints.erase(std::remove(joints.begin(), joints.end(), this), joints.end());
    }
    for (RoadPolyLine* road : {mJoined, mTarget}) {
        if ((road == mJoined && mJoinedGoing) || (road == mTarget && mTargetGoing)) {
            continue;
        }
        road->recalculate();
        if (!mQuiet) {
            invalidate(*road);
        }
    }
}

void RoadJoint::fitCapToEdge()
{
    if (mTargetEdge != nullptr) {
        // Rounded corners of an earlier fit go first: the sides meet the cap.
        mJoined->onCapFitting(mEnd);
    }
    // Fetched after onCapFitting, since taking arcs out of the outline changes which edges are
    // next to the cap.
    Line* cap = mJoined->getEndEdge(mEnd);
    if (cap == nullptr || mTargetEdge == nullptr) {
        return;
    }
    const int32_t index = indexOfEdge(*mJoined, cap);
    const std::vector<Line*> edges = mJoined->getEdges();
    Line* before = edges[size_t(mJoined->prevIndex(index))];
    Line* after = edges[size_t(mJoined->nextIndex(index))];
    const Location2 capStart = cap->getStart();
    const Location2 capEnd = cap->getEndPoint(ENDV);
    // Lines count as their infinite lines: the sides run on to the edge.
    bool none = false;
    const Location2 first = nearestIntersectionPoint(*before, *mTargetEdge, capStart, none);
    const Location2 last = nearestIntersectionPoint(*after, *mTargetEdge, capEnd, none);
    // The side before, the cap and the side after must go on meeting corner to corner. With sides
    // at y = 2 and y = -2, a cap at x = 10 and a target edge on x = 12, the side before ends at
    // (12, 2), the side after starts at (12, -2), and the cap runs between these points.
    before->setFromPoints(before->getStart(), first);
    after->setFromPoints(last, after->getEndPoint(ENDV));
    // The cap lies on the target's edge, from one side to the other; a
    // curved edge is followed by its chord.
    cap->setFromPoints(first, last);
    // Called last, when the cap and both sides have their new places, because corners are worked
    // out from these lines.
    mJoined->onCapFitted(mEnd, *cap);
}

void RoadJoint::markEdges()
{
    Line* cap = mJoined->getEndEdge(mEnd);
    if (cap == nullptr || mTargetEdge == nullptr) {
        return;
    }
    // The corners are read from the outline again, so a change made to the cap while it was being
    // fitted counts here.
    const Location2 s = cap->getStart();
    const Location2 e = cap->getEndPoint(ENDV);
    // The target's edge runs against the cap, so the cap's end comes first along it. For a cap
    // from (12, 2) to (12, -2) and an edge from (12, -10) to (12, 10), the first split leaves (12,
    // -10) to (12, -2) behind and the joint goes on with the piece after it. The second split cuts
    // that piece at (12, 2), leaving exactly the stretch that faces the cap. A split within
    // kSamePoint of the edge's end is left out, so no tiny edges arise.
    if (mTargetEdge->getStart().distanceTo(e) > kSamePoint) {
        if (Line* piece = splitEdgeAt(*mTarget, *mTargetEdge, e)) {
            mTargetEdge = piece;
        }
    }
    if (mTargetEdge->getEndPoint(ENDV).distanceTo(s) > kSamePoint) {
        // No pointer changes here: the edge keeps the part before the point, which is the part on
        // the joint.
        splitEdgeAt(*mTarget, *mTargetEdge, s);
    }
    // Set after both splits, so that the outer pieces are cut from an edge this joint has not
    // marked yet. mergesInto refuses neighbours with kOnJoint, and a marked outer piece could not
    // be merged back later.
    setFlag(*mTargetEdge, kOnJoint, true);
    // Each road is asked about the other, so the two edges of one joint can carry different
    // answers.
    setFlag(*mTargetEdge, kAccepted, mTarget->canJoinWith(*mJoined));
    setFlag(*cap, kOnJoint, true);
    setFlag(*cap, kAccepted, mJoined->canJoinWith(*mTarget));
}

void RoadJoint::unmarkEdges()
{
    // Without a target edge this half is skipped, which makes a second call harmless to the
    // target. The flags are cleared and the split pieces merged back before the pointer is
    // dropped.
    if (mTargetEdge != nullptr) {
        setFlag(*mTargetEdge, kOnJoint | kAccepted, false);
        mergeNeighbours(*mTarget, *mTargetEdge);
        mTargetEdge = nullptr;
    }
    // The edges of a joined road that is going are left alone, and it gets no onJointRemoved call.
    if (mJoinedGoing) {
        return;
    }
    // The cap is found by its kind, so every edge that carries the kind of this end is cleared.
    for (Line* edge : mJoined->getEdges()) {
        const int16_t kind = RoadPolyLine::edgeKindOf(*edge);
        if (kind == (mEnd == 0 ? RoadEdge::kEndCapAtStart : RoadEdge::kEndCapAtEnd)) {
            setFlag(*edge, kOnJoint | kAccepted, false);
        }
    }
    mJoined->onJointRemoved(mEnd);
}

bool RoadJoint::findTargetEdge()
{
    // Cleared at the start, so that a failed search leaves the joint without a target edge.
    mTargetEdge = nullptr;
    Line* centre = centreEndEdge(*mJoined, mEnd);
    if (centre == nullptr) {
        return false;
    }
    // Measured from the end that is not joined towards the joined one.
    const Location2 far = mEnd == 1 ? centre->getStart() : centre->getEndPoint(ENDV);
    const Location2 near = mEnd == 1 ? centre->getEndPoint(ENDV) : centre->getStart();
    // Turning the direction towards the joined end lets one sign test below serve both ends.
    const Vector2 along = Vector2(far, near);
    double best = std::numeric_limits<double>::max();
    Line* bestEdge = nullptr;
    Location2 bestPoint;
    for (Line* edge : mTarget->getEdges()) {
        Location2 points[2];
        const int16_t count = cadObjectIntersection(*centre, *edge, points, 2);
        const double length = edge->getLength();
        const Vector2 tangent = Vector2(edge->getStart(), edge->getEndPoint(ENDV));
        for (int16_t i = 0; i < count; ++i) {
            const Location2& p = points[i];
            // The distance of the crossing along the centre edge, counted from the far end; the
            // smallest one wins, so the road stops at the first side it reaches.
            const double a = (p.x - far.x) * along.dx + (p.y - far.y) * along.dy;
            const double b = p.distanceTo(edge->getStart());
            // Left out are crossings at or behind the far end and those within kSamePoint of a
            // corner of the target. An edge of length 20 takes crossings from 0.001 to 19.999 from
            // its start.
            if (a < kSamePoint || b < kSamePoint || b > length - kSamePoint) {
                continue;
            }
            // Only sides through which the road enters count. Heading along (1, 0), a side running
            // (0, 1) gives 1 and is kept; the opposite side running (0, -1) gives -1 and is passed
            // over.
            if (crossOf(along, tangent) < 0.0) {
                continue;
            }
            if (a < best) {
                best = a;
                bestEdge = edge;
                bestPoint = p;
            }
        }
    }
    if (bestEdge == nullptr) {
        return false;
    }
    // This joint cannot find itself here, as its own edge was cleared above. An edge held by
    // another road is refused, while one held by the joined road's other end is not.
    const RoadPolyLine* other = findJointOnEdge(*mTarget, bestEdge);
    if (other != nullptr && other != mJoined) {
        return false;
    }
    // The centre line is moved only once an edge is certain, so a failed search leaves it where it
    // was.
    centre->setEndPoint(mEnd == 1 ? ENDV : STARTV, bestPoint);
    mTargetEdge = bestEdge;
    return true;
}

bool RoadJoint::revalidate(RoadPolyLine& examined, bool silent)
{
    // When the target is the road examined, its outline may have new edges, so the old pointer is
    // dropped unread. unmarkEdges then leaves the target alone and only clears the cap.
    if (&examined == mTarget) {
        mTargetEdge = nullptr;
    }
    unmarkEdges();
    // After a failure the joint still exists and is still in both lists, but is unmarked and has
    // no target edge. The caller has to delete it or try it against another road.
    if (!findTargetEdge()) {
        return false;
    }
    fitCapToEdge();
    markEdges();
    // Only the partner is recalculated here; the examined road is left to the caller.
    RoadPolyLine& other = &examined == mJoined ? *mTarget : *mJoined;
    other.recalculate();
    if (!silent) {
        invalidate(other);
    }
    return true;
}

RoadJoint* makeRoadJoint(RoadPolyLine& joined, int16_t end, RoadPolyLine& target, Line* edge, bool loading)
{
    // These tests keep the rules that a road is not joined to itself, that an end has one joint at
    // most, and that a target edge carries one at most. The end must be 0 or 1, because
    // findJointAtEnd compares it as given.
    if (&joined == &target || edge == nullptr || findJointAtEnd(joined, end) != nullptr ||
        findJointOnEdge(target, edge) != nullptr) {
        return nullptr;
    }
    // The constructor enters the joint in both roads' lists, so a caller need not keep the
    // pointer.
    return new RoadJoint(joined, end, target, edge, loading);
}

RoadPolyLine* findJointAtEnd(const RoadPolyLine& road, int16_t end)
{
    for (const RoadJoint* joint : road.getJoints()) {
        // A road's list also holds the joints in which it is the target; those say nothing about
        // its ends.
        if (joint->getJoinedRoad() == &road && joint->getEnd() == end) {
            return joint->getTargetRoad();
        }
    }
    return nullptr;
}

RoadPolyLine* findJointOnEdge(const RoadPolyLine& target, const Line* edge)
{
    for (const RoadJoint* joint : target.getJoints()) {
        // The edge should not be null, since a null one would match a joint whose target edge has
        // been cleared.
        if (joint->getTargetRoad() == &target && joint->getTargetEdge() == edge) {
            return joint->getJoinedRoad();
        }
    }
    return nullptr;
}

RoadPolyLine* getJoinedRoad(const RoadPolyLine& road, const Line* edge, int32_t& otherEdge)
{
    otherEdge = -1;
    if (edge == nullptr) {
        return nullptr;
    }
    const auto* record = dynamic_cast<const RoadEdge*>(edge->getUtility());
    // An edge without a record counts as ordinary and so is never taken for a cap, but it can
    // still be found below as a target edge.
    const int16_t kind = record != nullptr ? record->getEdgeKind() : RoadEdge::kOrdinary;
    for (const RoadJoint* joint : road.getJoints()) {
        // A cap is recognised by its kind together with the joint's end, whereas a side is
        // recognised by the joint's pointer to it.
        const bool atCap = (kind == RoadEdge::kEndCapAtStart && joint->getEnd() == 0) ||
                           (kind == RoadEdge::kEndCapAtEnd && joint->getEnd() == 1);
        if (joint->getJoinedRoad() == &road && atCap) {
            otherEdge = indexOfEdge(*joint->getTargetRoad(), joint->getTargetEdge());
            return joint->getTargetRoad();
        }
        if (joint->getTargetRoad() == &road && joint->getTargetEdge() == edge) {
            RoadPolyLine* joined = joint->getJoinedRoad();
            otherEdge = indexOfEdge(*joined, joined->getEndEdge(joint->getEnd()));
            return joined;
        }
    }
    return nullptr;
}

// Changes only which roads the joint belongs to; the geometry and the target edge pointer stay as
// they are. With swapEnd, end 1 becomes 0 and end 0 becomes 1, but only if the joined road is the
// one replaced. False means that both sides are now the same road, and such a joint must not be
// kept.
bool RoadJoint::moveToRoad(RoadPolyLine& from, RoadPolyLine& to, bool swapEnd)
{
    if (mJoined == &from) {
        mJoined = &to;
        mEnd = swapEnd ? int16_t(1 - mEnd) : mEnd;
    }
    if (mTarget == &from) {
        mTarget = &to;
    }
    auto& joints = from.mJoints;
    joints.erase(std::remove(joints.begin(), joints.end(), this), joints.end());
    // The new road may already list the joint as its other partner, and a second entry would have
    // it handled twice.
    if (std::find(to.mJoints.begin(), to.mJoints.end(), this) == to.mJoints.end()) {
        to.mJoints.push_back(this);
    }
    return mJoined != mTarget;
}

void revalidateJoints(RoadPolyLine& road, bool silent, RoadPolyLine* newRoad)
{
    // Set while a split is moving centre edges about, when the outlines do not yet fit them.
    if ((road.getRoadFlags() & RoadPolyLine::kJointsSuspendedFlag) != 0) {
        return;
    }
    // After a split the far end is the new road's: its joint goes with it.
    std::vector<RoadJoint*> moved;
    if (newRoad != nullptr && newRoad != &road) {
        const std::vector<RoadJoint*> joints = road.getJoints();
        for (RoadJoint* joint : joints) {
            if (joint->getJoinedRoad() == &road && joint->getEnd() == 1) {
                joint->moveToRoad(road, *newRoad, false);
                moved.push_back(joint);
            }
        }
    }
    // These have left the road's list, so the loop further down does not see them again.
    for (RoadJoint* joint : moved) {
        if (!joint->revalidate(*newRoad, silent)) {
            delete joint;
        }
    }
    // A copy is walked, since moving or deleting a joint takes it out of the road's own list.
    const std::vector<RoadJoint*> joints = road.getJoints();
    for (RoadJoint* joint : joints) {
        if (joint->revalidate(road, silent)) {
            continue;
        }
        // After a split the joint may meet the other part.
        if (newRoad != nullptr && newRoad != &road && joint->moveToRoad(road, *newRoad, false) &&
            joint->revalidate(*newRoad, silent)) {
            continue;
        }
        delete joint;
    }
}

void retargetJoints(RoadPolyLine& from, RoadPolyLine& to, bool swapEnd)
{
    if (&from == &to) {
        return;
    }
    const std::vector<RoadJoint*> joints = from.getJoints();
    std::vector<RoadJoint*> selfJoined;
    for (RoadJoint* joint : joints) {
        // Each joint changes the source's list as it moves, which is why the loop runs over a
        // copy.
        if (!joint->moveToRoad(from, to, swapEnd)) {
            selfJoined.push_back(joint);
        }
    }
    // Deleted only after all joints have moved, because each deletion recalculates the road, which
    // by then lists all it has taken over.
    for (RoadJoint* joint : selfJoined) {
        delete joint;
    }
}

void forgetJointEdges(RoadPolyLine& road)
{
    for (RoadJoint* joint : road.getJoints()) {
        // Only the target's side is held by pointer. The joined road's cap is looked up each time
        // it is needed, so there is nothing to forget for it.
        if (joint->getTargetRoad() == &road) {
            joint->forgetTargetEdge();
        }
    }
}

bool findSideCrossing(const RoadPolyLine& target, const Line& endEdge, int16_t end, Location2& point, Line*& crossed)
{
    // The crossings of the end edge with the target's outline that it
    // enters through at that end; of those the one nearest its other end.
    const Location2 far = end == 1 ? endEdge.getStart() : endEdge.getEndPoint(ENDV);
    const Vector2 direction = Vector2(endEdge.getStart(), endEdge.getEndPoint(ENDV));
    double best = std::numeric_limits<double>::max();
    crossed = nullptr;
    for (Line* edge : target.getEdges()) {
        Location2 points[2];
        const int16_t count = cadObjectIntersection(endEdge, *edge, points, 2);
        const Vector2 tangent = Vector2(edge->getStart(), edge->getEndPoint(ENDV));
        // The direction here always runs from the edge's start to its end, so the sign wanted
        // depends on the end. Heading along (1, 0) towards end 1, a side running (0, 1) gives 1
        // and is kept; for end 0 the same side is passed over.
        const double sign = crossOf(direction, tangent);
        if ((end == 0 && sign > 0.0) || (end == 1 && sign < 0.0)) {
            continue;
        }
        for (int16_t i = 0; i < count; ++i) {
            const double b = points[i].distanceTo(edge->getStart());
            // Being no farther from either end than the edge is long keeps the crossing on a
            // straight edge. Unlike in findTargetEdge, the corners themselves are allowed.
            if (b < 0.0 || b > edge->getLength() + kSamePoint ||
                points[i].distanceTo(edge->getEndPoint(ENDV)) > edge->getLength() + kSamePoint) {
                continue;
            }
            if (points[i].distanceTo(far) < best) {
                best = points[i].distanceTo(far);
                crossed = edge;
                point = points[i];
            }
        }
    }
    return crossed != nullptr;
}

bool snapEndToSide(RoadPolyLine& joined, int16_t end, RoadPolyLine& target)
{
    Line* centre = centreEndEdge(joined, end);
    if (centre == nullptr) {
        return false;
    }
    Location2 at;
    Line* crossed = nullptr;
    if (!findSideCrossing(target, *centre, end, at, crossed)) {
        return false;
    }
    // The centre line must end on the side before the joint is made, as the joint fits only the
    // outline and does not move the centre line.
    centre->setEndPoint(end == 1 ? ENDV : STARTV, at);
    return makeRoadJoint(joined, end, target, crossed, false) != nullptr;
}

namespace {

// A road split produced no new road.
constexpr int32_t kSplitMadeNoRoad = 314010036;

// Puts the new road into the picture or the plan that holds the road.
void placeBeside(RoadPolyLine& road, RoadPolyLine& made)
{
    // The new road is a clone, so any index taken over from its source is cleared before it gets a
    // place of its own.
    made.setPictureIndex(CADObject::kInNoPicture);
    if (picture* owner = road.getPicture()) {
        owner->addObject(&made, -1, 1);
    } else if (basePlan* plan = road.getBasePlanPtr()) {
        plan->addObject(&made);
    }
}

// Takes the road out of whatever holds it and deletes it.
void deleteRoad(RoadPolyLine* road)
{
    if (picture* owner = road->getPicture(); owner != nullptr && road->getPictureIndex() >= 0) {
        // The picture deletes the object itself, hence the return; the plan below only lets go of
        // it, and the delete follows here.
        owner->deleteObjectAt(road->getPictureIndex());
        return;
    }
    if (basePlan* plan = road->getBasePlanPtr()) {
        plan->removeObject(road);
    }
    delete road;
}

// While the flag is set, revalidateJoints returns at once, so rebuilding a half-split road does
// not cost it its joints.
void setSuspended(RoadPolyLine& road, bool on)
{
    const uint32_t flags = road.getRoadFlags();
    road.setRoadFlags(on ? flags | RoadPolyLine::kJointsSuspendedFlag : flags & ~RoadPolyLine::kJointsSuspendedFlag);
}

} // namespace

RoadPolyLine* splitAtPoint(RoadPolyLine& road, const Location2& point)
{
    RoadCenterLine& centre = road.getCentreLine();
    const std::vector<Line*> edges = centre.getEdges();
    const int32_t n = int32_t(edges.size());
    // The first edge of the part after the point; -(i + 2) for a point
    // inside edge i.
    int32_t first = -1;
    if (!road.isEditedByOutline() && !centre.isClosed() && n > 0) {
        Location2 on;
        double along = 0.0;
        Line* hit = nullptr;
        centre.getNearestPoint(on, point, along, hit, false);
        const auto found = std::find(edges.begin(), edges.end(), hit);
        if (hit != nullptr && found != edges.end() && on.distanceTo(point) < kSamePoint) {
            const int32_t i = int32_t(found - edges.begin());
            // With three edges, a point at the start of edge 1 gives 1, and the far end of edge 2
            // gives -1, as nothing follows it. A point inside edge 1 gives -(1 + 2) = -3; the 2
            // keeps edge 0 clear of -1.
            if (on.distanceTo(hit->getStart()) < kSamePoint) {
                first = i;
            } else if (on.distanceTo(hit->getEndPoint(ENDV)) < kSamePoint) {
                first = i + 1 < n ? i + 1 : -1;
            } else {
                first = -(i + 2);
            }
        }
    }
    // At 0 the whole line would move to the new road and leave this one empty; at -1 there is
    // nothing to move.
    if (first == -1 || first == 0) {
        reportInternalError(__FILE_NAME__, __LINE__, kSplitMadeNoRoad);
        return nullptr;
    }
    setSuspended(road, true);
    if (first < -1) {
        // Inside an edge: it ends at the point and its copy runs on.
        const int32_t i = -first - 2;
        edges[size_t(i)]->splitLineAt(point);
        first = i + 1;
    }
    // Read again, because splitting an edge adds one to the line.
    const std::vector<Line*> now = centre.getEdges();
    auto* made = static_cast<RoadPolyLine*>(road.clone());
    RoadCenterLine& rest = made->getCentreLine();
    // The clone's own edges are dropped and the original ones are handed over, so pointers to the
    // edges after the point remain good but now lead to the new road.
    rest.deleteAllEdges();
    for (size_t i = size_t(first); i < now.size(); ++i) {
        centre.removeEdge(now[i]);
        rest.appendEdge(now[i]);
    }
    centre.recalculate();
    rest.recalculate();
    road.rebuildEdges();
    setSuspended(road, false);
    // The clone was made while the flag was set, so it is cleared on both.
    setSuspended(*made, false);
    placeBeside(road, *made);
    made->rebuildEdges();
    // Comes after both outlines are rebuilt and the flags cleared; with the flag still set it
    // would return without moving the far end's joint.
    revalidateJoints(road, false, made);
    made->recalculate();
    invalidate(*made);
    return made;
}

RoadPolyLine* joinEndToEnd(RoadPolyLine& joined, int16_t end, RoadPolyLine& target)
{
    RoadCenterLine& mine = joined.getCentreLine();
    RoadCenterLine& theirs = target.getCentreLine();
    Line* c = centreEndEdge(joined, end);
    if (c == nullptr || mine.isClosed() || theirs.isClosed() || target.isEditedByOutline() ||
        joined.isEditedByOutline() || !joined.canJoinWith(target) || !joined.hasSameWidth(target) ||
        theirs.getEdges().empty()) {
        return nullptr;
    }
    const Location2 dropped = end == 1 ? c->getEndPoint(ENDV) : c->getStart();
    // The vertex of the target's centre line nearest the dropped end.
    std::vector<Line*> edges = theirs.getEdges();
    int32_t vertex = -1;
    double nearest = std::numeric_limits<double>::max();
    // A line of n edges has n + 1 vertices; the last one is the end of the last edge.
    for (size_t i = 0; i <= edges.size(); ++i) {
        const Location2 p = i < edges.size() ? edges[i]->getStart() : edges.back()->getEndPoint(ENDV);
        if (p.distanceTo(dropped) < nearest) {
            nearest = p.distanceTo(dropped);
            vertex = int32_t(i);
        }
    }
    const int32_t last = int32_t(edges.size());
    // The dropped end must be within half the road's width of a vertex: for a width of 6, at most
    // 3 away.
    if (nearest > joined.getWidth() / 2.0) {
        return nullptr;
    }
    const Vector2 along = Vector2(c->getStart(), c->getEndPoint(ENDV));
    RoadPolyLine* into = &target;
    RoadPolyLine* remainder = nullptr;
    int16_t remainderEnd = 0;
    int16_t targetEnd = vertex == 0 ? 0 : 1;
    if (vertex > 0 && vertex < last) {
        // Inside the target's centre line: the end joins the edge it runs
        // on more nearly along, unless the two edges run on more nearly along
        // each other than either does along the end.
        Line* e = edges[size_t(vertex - 1)];
        Line* f = edges[size_t(vertex)];
        const Vector2 de = Vector2(e->getStart(), e->getEndPoint(ENDV));
        const Vector2 df = Vector2(f->getStart(), f->getEndPoint(ENDV));
        const double alpha = std::fabs(crossOf(along, de));
        const double beta = std::fabs(crossOf(along, df));
        const double gamma = std::fabs(crossOf(de, df));
        const bool toEdgeBefore = alpha <= beta;
        // A road meeting a straight stretch at right angles has gamma 0 and alpha and beta equal,
        // so it is refused here and attachEndToRoad goes on to the side joint.
        if (gamma < std::min(alpha, beta)) {
            return nullptr;
        }
        const Location2 at = e->getEndPoint(ENDV);
        RoadPolyLine* after = splitAtPoint(target, at);
        if (after == nullptr) {
            return nullptr;
        }
        // The split leaves the part before the vertex in target, which meets it with its end 1;
        // the new road meets it with its end 0.
        into = toEdgeBefore ? &target : after;
        remainder = toEdgeBefore ? after : &target;
        remainderEnd = toEdgeBefore ? 0 : 1;
        targetEnd = toEdgeBefore ? 1 : 0;
    }
    if (findJointAtEnd(*into, targetEnd) != nullptr) {
        return nullptr;
    }
    // The two centre lines become the joined road's (the road being edited
    // stays; the piece joined goes): the piece's edges in order after or
    // before its own, turned round where both ends are of one kind, meeting
    // exactly at the piece's end point.
    RoadCenterLine& line = into->getCentreLine();
    // Read before takeAllEdges empties the line.
    const Location2 meet =
        targetEnd == 0 ? line.getEdges().front()->getStart() : line.getEdges().back()->getEndPoint(ENDV);
    c->setEndPoint(end == 1 ? ENDV : STARTV, meet);
    // Two ends of the same number run against each other. Edges A-B and B-C that meet the joined
    // road at C must become C-B and B-A, so both their order and each edge are turned.
    const bool turn = end == targetEnd;
    std::vector<Line*> moving = line.takeAllEdges();
    if (turn) {
        std::reverse(moving.begin(), moving.end());
        for (Line* edge : moving) {
            edge->reverse();
        }
    }
    if (end == 1) {
        for (Line* edge : moving) {
            mine.appendEdge(edge);
        }
    } else {
        // The place counts up so that the edges keep their order; inserting each one at 0 would
        // turn the order round.
        int32_t at = 0;
        for (Line* edge : moving) {
            mine.insertEdge(edge, at++);
        }
    }
    mine.recalculate();
    // The joints move before their old road is deleted, and swap ends when its edges were turned.
    retargetJoints(*into, joined, turn);
    deleteRoad(into);
    into = &joined;
    joined.rebuildEdges();
    joined.recalculate();
    invalidate(joined);
    // The part of the target not joined meets the joined road at its side.
    if (remainder != nullptr) {
        if (Line* edge = centreEndEdge(*remainder, remainderEnd)) {
            Location2 at;
            Line* crossed = nullptr;
            // Its end lies on the joined road's centre line: it runs back to
            // the side it crosses.
            const Location2 from = remainderEnd == 1 ? edge->getStart() : edge->getEndPoint(ENDV);
            const Location2 to = remainderEnd == 1 ? edge->getEndPoint(ENDV) : edge->getStart();
            const Vector2 d = Vector2(from, to);
            // The end is moved on for the search, so that the edge reaches across the outline; it
            // is then set to the crossing found, or put back where it was.
            const Location2 beyond(to.x + d.dx * into->getWidth(), to.y + d.dy * into->getWidth());
            edge->setEndPoint(remainderEnd == 1 ? ENDV : STARTV, beyond);
            if (findSideCrossing(*into, *edge, remainderEnd, at, crossed)) {
                edge->setEndPoint(remainderEnd == 1 ? ENDV : STARTV, at);
                // The outline must follow the shortened centre line first, because the joint fits
                // the cap it finds there.
                remainder->rebuildEdges();
                makeRoadJoint(*remainder, remainderEnd, *into, crossed, false);
            } else {
                edge->setEndPoint(remainderEnd == 1 ? ENDV : STARTV, to);
                remainder->rebuildEdges();
            }
        }
    }
    return into;
}

EndAttachment attachEndToRoad(RoadPolyLine& joined, int16_t end, const Line& hit, RoadPolyLine*& result)
{
    result = nullptr;
    // The road the hit line belongs to: its outline's or its centre line's.
    RoadPolyLine* target = dynamic_cast<RoadPolyLine*>(hit.getOwnerPolyLine());
    if (target == nullptr) {
        if (auto* centre = dynamic_cast<RoadCenterLine*>(hit.getOwnerPolyLine())) {
            target = dynamic_cast<RoadPolyLine*>(centre->getOwnerRoad());
        }
    }
    if (target == nullptr || target->which() != joined.which() ||
        (target != &joined && target->getContainer() == &joined)) {
        return EndAttachment::None;
    }
    // Set before the remaining tests, so an unchanged end also answers with its own road.
    result = &joined;
    if (target == &joined || findJointAtEnd(joined, end) != nullptr ||
        findJointOnEdge(*target, &hit) != nullptr) {
        return EndAttachment::Unchanged;
    }
    // Tried first, since an end dropped near a vertex of the other centre line may continue that
    // road; null leads on to the side joint.
    if (RoadPolyLine* into = joinEndToEnd(joined, end, *target)) {
        result = into;
        return EndAttachment::JoinedEndToEnd;
    }
    snapEndToSide(joined, end, *target);
    return EndAttachment::JoinedToSide;
}

} // namespace TerrainSpace
