// Editing a polyline at a point: moving a vertex with the neighbouring
// edges following, filleting a corner by dragging, the fillet geometry and
// setback of corners, the two end points, and the arcs counted in chain
// order.
#include "cad/polyLineVertex.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineEdgeMove.h"
#include "cad/polyLineSplit.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"

namespace {

// Two directions that agree within this count as the same.
constexpr double kPolyLineVertexDirectionTolerance = 0.0001;
// The cross product below which the normals of a fillet count as parallel.
constexpr double kPolyLineVertexParallelTolerance = 0.01;
// The tangent of half the turn of a corner that folds back on itself.
constexpr double kFoldBackTangent = 999.0;
// Values below this many units of the last place count as nothing.
constexpr double kNegligible = 10000.0 * 2.220446049250313e-16;

// An end of an edge has moved when it moved by more than a few units of the
// last place.
bool hasMoved(const Location2& from, const Location2& to)
{
    return !nearlyEqual(from.distanceTo(to), 0.0, 10000.0);
}

void clearLineFlag2(Line& edge)
{
    edge.setLineFlags(uint8_t(edge.getLineFlags() & ~Line::kLineFlag2));
}

// The point a vertex move sets an end of the edge to: a locked edge keeps
// its line, so the point is taken onto it.
Location2 pointOnEdge(const Line& edge, const Location2& point)
{
    if (!isLockedEdge(edge)) {
        return point;
    }
    return edge.pointAtDistance2(edge.distanceTo(STARTV, point), STARTV);
}

// The length an edge offers a fillet at an end: its own, extended by a seam
// edge beyond it that runs on the same way (at most doubled).
double lengthWithSeam(const Line& edge, int16_t beyond)
{
    const double own = edge.getLength();
    const Line* seam = edge.next(beyond);
    if (seam != nullptr && seam != &edge && (seam->getFlags() & kSeamEdge) != 0 &&
        seam->getPvector().getDirection(STARTV).isSameDirection(edge.getPvector().getDirection(STARTV),
                                                                kPolyLineVertexDirectionTolerance)) {
        // An edge of 3 followed by a seam of 5 offers 6, not 8, so that halving it in
        // cornerSetback leaves the setback at most the edge's own length.
        return std::min(own + seam->getLength(), 2.0 * own);
    }
    return own;
}

} // namespace

// --- Corner fillets --------------------------------------------------------------------------------

double cornerSetback(Line* edge, double& setback, double radius, bool limit)
{
    setback = 0.0;
    Line* previous = edge != nullptr ? edge->next(STARTV) : nullptr;
    if (radius == 0.0 || previous == nullptr || previous == edge) {
        return radius;
    }
    const Vector2 p = previous->getPvector().getDirection(STARTV);
    const Vector2 e = edge->getPvector().getDirection(STARTV);
    const double c = p.dot(e);
    const double s = p.cross(e);
    // With unit directions this is sin / (1 + cos), the tangent of half the turn. A right angle
    // has c = 0 and s = 1, so t is 1 and a radius of 5 sets back 5. The fixed value takes over
    // near c = -1, where the divisor goes to 0.
    const double t = c > -0.999 ? std::fabs(s / (c + 1.0)) : kFoldBackTangent;
    setback = t * std::fabs(radius);
    const double available = std::min(lengthWithSeam(*previous, STARTV), lengthWithSeam(*edge, ENDV));
    // Half the length stays free for a fillet at the edge's other end. At a right angle between
    // edges of 10 and 6, a radius of 5 comes down to a setback and radius of 3. t is not 0 here,
    // as that would give a setback of 0, and copysign keeps a chamfer's radius negative.
    if (limit && setback > available / 2.0) {
        setback = available / 2.0;
        return std::copysign(setback / t, radius);
    }
    return radius;
}

void filletGeometry(Line* cline, Location2& q, Location2& r, Location2& centre, double& radius, int16_t& kind)
{
    kind = kNoFillet;
    if (cline == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cline != NULL");
        return;
    }
    q = r = cline->getEndPoint(ENDV);
    Line* next = cline->next(ENDV);
    if (next == nullptr || next == cline) {
        return;
    }
    r = next->getStart();
    if (cline->which() != 31 || next->which() != 31 || radius == 0.0 || cline->isParallelTo(*next, kPolyLineVertexDirectionTolerance)) {
        return;
    }
    double setback = 0.0;
    // The limit is off, so the tangent points may fall beyond the far ends of short edges. Keeping
    // the radius small enough is left to the caller, as dragEdge does.
    cornerSetback(next, setback, radius, false);
    const Vector2 a = cline->getPvector().getDirection(STARTV);
    const Vector2 b = next->getPvector().getDirection(STARTV);
    const Location2 end = cline->getEndPoint(ENDV);
    const Location2 start = next->getStart();
    // For cline from (0,0) to (10,0), the next edge up to (10,10) and a radius of 2, q is (8,0), r
    // is (10,2) and the normals there meet in the centre (8,2).
    q = Location2(end.x - a.dx * setback, end.y - a.dy * setback);
    r = Location2(start.x + b.dx * setback, start.y + b.dy * setback);
    bool parallel = false;
    const pvector normalAtQ(q, Vector2(a.dy, -a.dx, 1.0));
    const pvector normalAtR(r, Vector2(b.dy, -b.dx, 1.0));
    centre = normalAtQ.intersect(normalAtR, parallel, kPolyLineVertexParallelTolerance);
    kind = cline->sideOf(centre) >= 0.0 ? kFilletCentreRight : kFilletCentreLeft;
}

bool filletCorner(Line& edge, double radius)
{
    polyLine* owner = edge.getOwnerPolyLine();
    Line* previous = edge.next(STARTV);
    if (owner == nullptr || previous == nullptr || previous == &edge) {
        return false;
    }
    Location2 q;
    Location2 r;
    Location2 centre;
    int16_t kind = kNoFillet;
    filletGeometry(previous, q, r, centre, radius, kind);
    if (kind == kNoFillet) {
        return false;
    }
    Line* fillet = nullptr;
    if (radius > 0.0) {
        auto* arc = new cirArc();
        // Assigning the Line part gives the arc the edge's attributes but also its geometry, which
        // setFromChord then replaces, so the two steps cannot be swapped.
        static_cast<Line&>(*arc) = edge;
        // The centre on the right of the incoming edge turns the outline
        // clockwise there.
        arc->setFromChord(pvector(q, r), centre, kind == kFilletCentreRight ? 0 : 1);
        fillet = arc;
    } else {
        fillet = new Line(edge);
        fillet->setFromPoints(q, r);
    }
    owner->insertEdge(fillet, edge.getListIndex());
    previous->moveEnd(ENDV, q);
    edge.moveEnd(STARTV, r);
    owner->clearCache();
    owner->recalculate();
    return true;
}

// --- Vertices ---------------------------------------------------------------------------------------

void polyLine::setVertex(int32_t, const Vector2&) {}

// Moves one end of an edge and lets the polyline follow by recursion. If the far end shifted as
// well, the neighbour there is pulled along first. Then, with follow set, the neighbour at this
// end is brought to where the end came to lie; that call has follow off, so two neighbours do not
// hand the same vertex back and forth. The answer is 0 where the chain ends or a slot is empty, 1
// when depth runs out, else the end moved or the nested call's answer.
uint8_t polyLine::propagateVertexMove(int32_t index, int16_t which, const Location2& point, uint32_t& depth,
                                      bool follow)
{
    const int32_t count = numEdges();
    // depth is shared by reference, so it counts the calls of the whole move and not the nesting.
    // With 4 edges, 5 calls get through and the sixth is turned away, which ends a move that would
    // keep running round a closed polyline.
    if (depth > uint32_t(count)) {
        return 1;
    }
    ++depth;
    if (index >= count || index < 0) {
        if (!isClosed() || count == 0) {
            return 0;
        }
        index = index < 0 ? count - 1 : 0;
    }
    if (isEdgeSlotEmpty(index)) {
        return 0;
    }
    Line& edge = getLine(index);
    clearLineFlag2(edge);
    const Location2 target = pointOnEdge(edge, point);
    const int16_t other = which == ENDV ? STARTV : ENDV;
    const Location2 otherBefore = edge.getEndPoint(other);
    const Location2 before = edge.getEndPoint(which);
    edge.moveEnd(which, target);
    uint8_t answer = uint8_t(which);
    const Location2 otherAfter = edge.getEndPoint(other);
    if (hasMoved(otherBefore, otherAfter)) {
        answer = propagateVertexMove(which == ENDV ? index - 1 : index + 1, which, otherAfter, depth, true);
    }
    if (!follow) {
        return answer;
    }
    // Read again instead of using target, since the nested call may have moved this edge once
    // more.
    const Location2 after = edge.getEndPoint(which);
    setVertex(index + which, Vector2(before, after));
    return which == ENDV ? propagateVertexMove(index + 1, STARTV, after, depth, false)
                         : propagateVertexMove(index - 1, ENDV, after, depth, false);
}

int32_t polyLine::moveVertex(edit* context, int32_t index, const Location2& point, bool byOffset)
{
    const int32_t count = numEdges();
    if (byOffset) {
        int32_t own = index;
        if (index == -1 && isClosed()) {
            own = count - 1;
        }
        if (isEdgeSlotEmpty(own)) {
            return 0;
        }
        int32_t following = index + 1;
        if (following == count) {
            following = isClosed() ? 0 : -1;
        }
        // Each edge moves along its left normal by the point's distance from
        // its line on that side, so that it passes through the point.
        if (!isEdgeSlotEmpty(following) && following != own) {
            offsetEdge(following, -getLine(following).sideOf(point), context);
        }
        return offsetEdge(own, -getLine(own).sideOf(point), context);
    }
    if (isEdgeSlotEmpty(index)) {
        return 0;
    }
    uint32_t depth = 0;
    Line& edge = getLine(index);
    clearCache();
    uint8_t answer = 0;
    // A locked edge must keep its line, so it is moved first and the next edge follows to the
    // point found on it. Otherwise the next edge goes first, as it may itself be locked, and this
    // edge is brought to the point that one could reach.
    if (isLockedEdge(edge)) {
        clearLineFlag2(edge);
        const Location2 onLine = pointOnEdge(edge, point);
        const Location2 startBefore = edge.getStart();
        const Location2 endBefore = edge.getEndPoint(ENDV);
        edge.moveEnd(ENDV, onLine);
        if (hasMoved(startBefore, edge.getStart())) {
            propagateVertexMove(index - 1, ENDV, edge.getStart(), depth, true);
        }
        setVertex(index + 1, Vector2(endBefore, edge.getEndPoint(ENDV)));
        answer = propagateVertexMove(index + 1, STARTV, onLine, depth, false);
    } else {
        int32_t following = index + 1;
        if (following >= count) {
            if (!isClosed()) {
                return 0;
            }
            following = 0;
        }
        if (isEdgeSlotEmpty(following)) {
            return 0;
        }
        Line& next = getLine(following);
        clearLineFlag2(next);
        const Location2 target = pointOnEdge(next, point);
        const Location2 startBefore = next.getStart();
        const Location2 endBefore = next.getEndPoint(ENDV);
        next.moveEnd(STARTV, target);
        if (hasMoved(endBefore, next.getEndPoint(ENDV))) {
            propagateVertexMove(index + 2, STARTV, next.getEndPoint(ENDV), depth, true);
        }
        setVertex(index + 1, Vector2(startBefore, next.getStart()));
        answer = propagateVertexMove(index, ENDV, target, depth, false);
    }
    clearCache();
    recalculate();
    return answer;
}

// --- Corner dragging --------------------------------------------------------------------------------

void polyLine::collectArcs(std::vector<cirArc*>& arcs) const
{
    // Stops at a null or on coming back to the first edge, so open and closed chains both end. The
    // order found here is what arcIndex means in dragEdge, setArcGeometry and getArcGeometry.
    Line* first = getFirstLine();
    for (Line* edge = first; edge != nullptr;) {
        if (edge->which() == 40) {
            if (auto* arc = dynamic_cast<cirArc*>(edge)) {
                arcs.push_back(arc);
            }
        }
        edge = edge->next(ENDV);
        if (edge == first) {
            break;
        }
    }
}

void polyLine::dragEdge(int32_t edgeIndex, const Location2& point, int32_t arcIndex)
{
    if (!canDragEdges()) {
        return;
    }
    const int32_t count = numEdges();
    if (count == 0) {
        return;
    }
    if (arcIndex >= 0) {
        // An arc corner is made a sharp corner again, then filleted anew.
        std::vector<cirArc*> arcs;
        collectArcs(arcs);
        if (size_t(arcIndex) >= arcs.size()) {
            return;
        }
        cirArc* arc = arcs[size_t(arcIndex)];
        Line* previous = arc->next(STARTV);
        Line* following = arc->next(ENDV);
        // The sharp corner is found from the lines of both neighbours, so these must be straight
        // and not parallel. The tests come before deleteEdge, so a refusal here leaves the arc in
        // place.
        if (previous == nullptr || following == nullptr || previous->isArc() || following->isArc()) {
            return;
        }
        bool parallel = false;
        const Location2 corner = previous->getPvector().intersect(following->getPvector(), parallel, kPolyLineVertexParallelTolerance);
        if (parallel) {
            return;
        }
        deleteEdge(arc);
        moveEdgePoint(*previous, ENDV, corner, true);
        moveEdgePoint(*following, STARTV, corner, true);
        clearCache();
        dragEdge(previous->getListIndex(), point, -1);
        return;
    }
    // The corner lies at the end of edge edgeIndex, so b is the edge after it. Adding count keeps
    // negative input in range: with 4 edges, 3 gives 0 and -3 gives 2.
    const int32_t b = ((edgeIndex + 1) % count + count) % count;
    if (isEdgeSlotEmpty(b)) {
        return;
    }
    Line& incoming = getLine(b);
    int32_t before = b - 1;
    if (before < 0) {
        if (!isClosed()) {
            return;
        }
        before = count - 1;
    }
    if (before == b || isEdgeSlotEmpty(before)) {
        return;
    }
    Line& previous = getLine(before);
    const Vector2 i = incoming.getPvector().getDirection(STARTV);
    const Vector2 p = previous.getPvector().getDirection(STARTV);
    // Into the inside of the corner.
    const Vector2 e(i.dx - p.dx, i.dy - p.dy);
    const Location2 vertex = incoming.getStart();
    const Vector2 toPoint(vertex, point);
    const double h = std::fabs(e.cross(i));
    const double c = std::fabs(i.dot(e));
    // h is the divisor in m and c the one in the largest radius. An edge that folds back makes h 0
    // and one that runs straight on makes c 0.
    if (h < kNegligible || c < kNegligible) {
        return;
    }
    const double m = 1.0 / h;
    const double o = toPoint.dot(e) * m;
    // The centre lies on the bisector at radius * m from the vertex; asking for the point to be on
    // the circle gives a quadratic in the radius, without a real root in this case. At a right
    // angle, with e of length 1, m is 1.414; a point on the bisector 4.14 from the vertex has o =
    // 1.414 and a root of 1, hence a radius of 4.14 / 0.414 = 10.
    if (m * m - o * o > 1.0) {
        return;
    }
    // The circle tangent to both edges through the drag point.
    double radius = toPoint.length / (o - std::sqrt(1.0 - m * m + o * o));
    // The setback is radius * c / h, so this is the radius that uses up the shorter edge. At a
    // right angle h equals c and it is that edge's length.
    const double largest = std::min(incoming.getLength(), previous.getLength()) * h / c;
    // A point on the outer side of the corner makes o and the radius negative; the clamp turns
    // that into 0 and the corner stays sharp.
    radius = std::clamp(radius, 0.0, largest);
    if (radius != 0.0) {
        filletCorner(incoming, radius);
    }
}

// --- End points and arcs --------------------------------------------------------------------------

Location2 polyLine::getEndPoint(int16_t which) const
{
    const int32_t count = numEdges();
    if (count == 0) {
        return {0.0, 0.0};
    }
    const int32_t slot = which == 0 ? 0 : count - 1;
    if (isEdgeSlotEmpty(slot)) {
        return {0.0, 0.0};
    }
    return which == 0 ? getLine(slot).getStart() : getLine(slot).getEndPoint(ENDV);
}

void polyLine::setEndPoint(int16_t which, const Location2& point, int16_t)
{
    Line* edge = which == 0 ? getFirstLine() : getLastLine();
    if (edge == nullptr) {
        return;
    }
    edge->moveEnd(which == 0 ? STARTV : ENDV, point);
    clearCache();
    recalculate();
}

lobject* polyLine::endEdgeOperation(int32_t edgeIndex, int16_t which, const Location2& point, int16_t flags)
{
    Line* edge = which == 0 ? getFirstLine() : getLastLine();
    if (edge == nullptr) {
        return this;
    }
    lobject* answer = edge->endEdgeOperation(edgeIndex, which, point, flags);
    // The edge may answer itself, null or another object. A Line takes over the slot, and the old
    // edge is deleted after replaceEdge, which is still given it. In the other cases the polyline
    // keeps its edge.
    if (answer != nullptr && answer != edge) {
        if (auto* replacement = dynamic_cast<Line*>(answer)) {
            replaceEdge(replacement, edge);
            delete edge;
        } else {
            delete answer; // only an edge can take an edge's place
        }
    }
    clearCache();
    recalculate();
    return this;
}

void polyLine::setArcGeometry(const ArcGeometry& geometry, int32_t arcIndex)
{
    std::vector<cirArc*> arcs;
    collectArcs(arcs);
    if (arcIndex < 0 || size_t(arcIndex) >= arcs.size()) {
        return;
    }
    cirArc* arc = arcs[size_t(arcIndex)];
    arc->setArcGeometry(geometry);
    // Both ends are copied before the first moveVertex, which may move the arc itself again while
    // the neighbours are brought up to it.
    const int32_t index = arc->getListIndex();
    const Location2 start = arc->getStart();
    const Location2 end = arc->getEndPoint(ENDV);
    if (index > 0) {
        moveVertex(nullptr, index - 1, start, false);
    } else if (isClosed()) {
        moveVertex(nullptr, numEdges() - 1, start, false);
    }
    moveVertex(nullptr, index, end, false);
}

void polyLine::getArcGeometry(ArcGeometry& geometry, int16_t fromEnd, int32_t arcIndex) const
{
    std::vector<cirArc*> arcs;
    collectArcs(arcs);
    // With three arcs, arcIndex 0 then names the third. An index out of range leaves geometry as
    // the caller set it.
    if (fromEnd == 1) {
        std::reverse(arcs.begin(), arcs.end());
    }
    if (arcIndex < 0 || size_t(arcIndex) >= arcs.size()) {
        return;
    }
    geometry = arcs[size_t(arcIndex)]->getArcGeometry();
}

bool polyLine::getArcRecord(edit*, int16_t, int32_t edge, ArcGeometry& arc) const
{
    if (edge < 0 || edge >= numEdges() || isEdgeSlotEmpty(edge)) {
        return false;
    }
    const auto* curved = dynamic_cast<const cirArc*>(&getLine(edge));
    if (curved == nullptr) {
        return false;
    }
    arc = curved->getArcGeometry();
    return true;
}

bool polyLine::setEdgeArc(edit*, int32_t edge, const ArcGeometry& arc)
{
    if (edge < 0 || edge >= numEdges() || isEdgeSlotEmpty(edge)) {
        return false;
    }
    auto* curved = dynamic_cast<cirArc*>(&getLine(edge));
    if (curved == nullptr) {
        curveEdge(edge, arc);
        return true;
    }
    // setArcGeometry counts arcs, not edges: in an outline of line, arc, line, arc, edge 3 is arc
    // 1. Going through it also makes the neighbours follow the new arc ends.
    std::vector<cirArc*> arcs;
    collectArcs(arcs);
    const auto found = std::find(arcs.begin(), arcs.end(), curved);
    if (found == arcs.end()) {
        return false;
    }
    setArcGeometry(arc, static_cast<int32_t>(found - arcs.begin()));
    return true;
}
