// Joints between a road's end and another road's side: fitting the cap,
// marking and splitting the side, and keeping them fitted.
#include "terrain/RoadJoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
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

double crossOf(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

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
    const Location2 end = edge.getEndPoint(ENDV);
    auto* piece = new Line(edge);
    if (const utility* record = edge.getUtility()) {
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
    return std::fabs(crossOf(a, b)) < 1e-9 && a.dx * b.dx + a.dy * b.dy > 0.0;
}

// Merges the straight neighbours on the edge's line back into it.
void mergeNeighbours(polyLine& outline, Line& edge)
{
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

RoadJoint::RoadJoint(RoadPolyLine& joined, int16_t end, RoadPolyLine& target, Line* edge, bool loading)
    : mJoined(&joined), mEnd(end == 0 ? 0 : 1), mTarget(&target), mTargetEdge(edge)
{
    if (!loading && mTargetEdge != nullptr) {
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
    unmarkEdges();
    for (RoadPolyLine* road : {mJoined, mTarget}) {
        auto& joints = road->mJoints;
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
    before->setFromPoints(before->getStart(), first);
    after->setFromPoints(last, after->getEndPoint(ENDV));
    // The cap lies on the target's edge, from one side to the other; a
    // curved edge is followed by its chord.
    cap->setFromPoints(first, last);
    mJoined->onCapFitted(mEnd, *cap);
}

void RoadJoint::markEdges()
{
    Line* cap = mJoined->getEndEdge(mEnd);
    if (cap == nullptr || mTargetEdge == nullptr) {
        return;
    }
    const Location2 s = cap->getStart();
    const Location2 e = cap->getEndPoint(ENDV);
    if (mTargetEdge->getStart().distanceTo(e) > kSamePoint) {
        if (Line* piece = splitEdgeAt(*mTarget, *mTargetEdge, e)) {
            mTargetEdge = piece;
        }
    }
    if (mTargetEdge->getEndPoint(ENDV).distanceTo(s) > kSamePoint) {
        splitEdgeAt(*mTarget, *mTargetEdge, s);
    }
    setFlag(*mTargetEdge, kOnJoint, true);
    setFlag(*mTargetEdge, kAccepted, mTarget->canJoinWith(*mJoined));
    setFlag(*cap, kOnJoint, true);
    setFlag(*cap, kAccepted, mJoined->canJoinWith(*mTarget));
}

void RoadJoint::unmarkEdges()
{
    if (mTargetEdge != nullptr) {
        setFlag(*mTargetEdge, kOnJoint | kAccepted, false);
        mergeNeighbours(*mTarget, *mTargetEdge);
        mTargetEdge = nullptr;
    }
    if (mJoinedGoing) {
        return;
    }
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
    mTargetEdge = nullptr;
    Line* centre = centreEndEdge(*mJoined, mEnd);
    if (centre == nullptr) {
        return false;
    }
    // Measured from the end that is not joined towards the joined one.
    const Location2 far = mEnd == 1 ? centre->getStart() : centre->getEndPoint(ENDV);
    const Location2 near = mEnd == 1 ? centre->getEndPoint(ENDV) : centre->getStart();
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
            const double a = (p.x - far.x) * along.dx + (p.y - far.y) * along.dy;
            const double b = p.distanceTo(edge->getStart());
            if (a < kSamePoint || b < kSamePoint || b > length - kSamePoint) {
                continue;
            }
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
    const RoadPolyLine* other = findJointOnEdge(*mTarget, bestEdge);
    if (other != nullptr && other != mJoined) {
        return false;
    }
    centre->setEndPoint(mEnd == 1 ? ENDV : STARTV, bestPoint);
    mTargetEdge = bestEdge;
    return true;
}

bool RoadJoint::revalidate(RoadPolyLine& examined, bool silent)
{
    if (&examined == mTarget) {
        mTargetEdge = nullptr;
    }
    unmarkEdges();
    if (!findTargetEdge()) {
        return false;
    }
    fitCapToEdge();
    markEdges();
    RoadPolyLine& other = &examined == mJoined ? *mTarget : *mJoined;
    other.recalculate();
    if (!silent) {
        invalidate(other);
    }
    return true;
}

RoadJoint* makeRoadJoint(RoadPolyLine& joined, int16_t end, RoadPolyLine& target, Line* edge, bool loading)
{
    if (&joined == &target || edge == nullptr || findJointAtEnd(joined, end) != nullptr ||
        findJointOnEdge(target, edge) != nullptr) {
        return nullptr;
    }
    return new RoadJoint(joined, end, target, edge, loading);
}

RoadPolyLine* findJointAtEnd(const RoadPolyLine& road, int16_t end)
{
    for (const RoadJoint* joint : road.getJoints()) {
        if (joint->getJoinedRoad() == &road && joint->getEnd() == end) {
            return joint->getTargetRoad();
        }
    }
    return nullptr;
}

RoadPolyLine* findJointOnEdge(const RoadPolyLine& target, const Line* edge)
{
    for (const RoadJoint* joint : target.getJoints()) {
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
    const int16_t kind = record != nullptr ? record->getEdgeKind() : RoadEdge::kOrdinary;
    for (const RoadJoint* joint : road.getJoints()) {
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

void revalidateJoints(RoadPolyLine& road, bool silent)
{
    if ((road.getRoadFlags() & RoadPolyLine::kJointsSuspendedFlag) != 0) {
        return;
    }
    const std::vector<RoadJoint*> joints = road.getJoints();
    for (RoadJoint* joint : joints) {
        if (!joint->revalidate(road, silent)) {
            delete joint;
        }
    }
}

void forgetJointEdges(RoadPolyLine& road)
{
    for (RoadJoint* joint : road.getJoints()) {
        if (joint->getTargetRoad() == &road) {
            joint->forgetTargetEdge();
        }
    }
}

bool snapEndToSide(RoadPolyLine& joined, int16_t end, RoadPolyLine& target)
{
    Line* centre = centreEndEdge(joined, end);
    if (centre == nullptr) {
        return false;
    }
    // The crossings of the end edge with the target's outline that it
    // enters through at that end; of those the one nearest its other end.
    const Location2 far = end == 1 ? centre->getStart() : centre->getEndPoint(ENDV);
    const Vector2 direction = Vector2(centre->getStart(), centre->getEndPoint(ENDV));
    double best = std::numeric_limits<double>::max();
    Line* crossed = nullptr;
    Location2 at;
    for (Line* edge : target.getEdges()) {
        Location2 points[2];
        const int16_t count = cadObjectIntersection(*centre, *edge, points, 2);
        const Vector2 tangent = Vector2(edge->getStart(), edge->getEndPoint(ENDV));
        const double sign = crossOf(direction, tangent);
        if ((end == 0 && sign > 0.0) || (end == 1 && sign < 0.0)) {
            continue;
        }
        for (int16_t i = 0; i < count; ++i) {
            const double b = points[i].distanceTo(edge->getStart());
            if (b < 0.0 || b > edge->getLength() + kSamePoint ||
                points[i].distanceTo(edge->getEndPoint(ENDV)) > edge->getLength() + kSamePoint) {
                continue;
            }
            if (points[i].distanceTo(far) < best) {
                best = points[i].distanceTo(far);
                crossed = edge;
                at = points[i];
            }
        }
    }
    if (crossed == nullptr) {
        return false;
    }
    centre->setEndPoint(end == 1 ? ENDV : STARTV, at);
    return makeRoadJoint(joined, end, target, crossed, false) != nullptr;
}

} // namespace TerrainSpace
