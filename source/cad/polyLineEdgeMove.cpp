// Moving polyline edges with their neighbours re-joined: one edge parallel
// to itself (a fixed-centre arc by its radius), a run of edges, an offset
// that swallows its neighbours, the edit form of an edge offset, and the
// joins of edge ends these are built on.
#include "cad/polyLineEdgeMove.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "edit/EditSurfaceData.h"
#include "edit/edit.h"
#include "foundation/Units.h"

namespace {

// A neighbour shorter than this is moved along by its direction only.
constexpr double kShortNeighbour = 0.01;
// How far short of a neighbour's far end a clamped move stops.
constexpr double kClampMargin = 1e-9;
// The cross product below which two straight edges count as parallel when
// they are intersected.
constexpr double kPolyLineEdgeMoveParallelTolerance = 0.01;
// Directions that agree within this count as the same.
constexpr double kPolyLineEdgeMoveDirectionTolerance = 0.0001;
// How far before an edge's start a crossing may lie and still be on it.
constexpr double kBeforeStart = 1.0 / 8388608.0; // 2^-23
// Radius limits of an arc edge with no neighbour to limit it.
constexpr double kNoLargestRadius = 2147483647.0;
constexpr double kLargestClampRadius = 32766.0;

Vector2 rightNormalInPolyLineEdgeMove(const pvector& segment)
{
    const Vector2& v = segment.getVector();
    return Vector2(v.dy, -v.dx, 1.0);
}

// Signed distance of a point from a segment's line, positive on its right.
double sideOfSegment(const pvector& segment, const Location2& point)
{
    const Location2& s = segment.getStart();
    const Vector2& d = segment.getVector();
    return (s.y - point.y) * d.dx - (s.x - point.x) * d.dy;
}

Location2 midpoint(const Location2& a, const Location2& b)
{
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

cirArc* asFixedCentreArc(Line* edge)
{
    return edge != nullptr && edge->hasFixedCenter() ? dynamic_cast<cirArc*>(edge) : nullptr;
}

bool isArcEdge(const Line& edge)
{
    return edge.which() == 40;
}

// Moves an end of an edge that follows a joint: a fixed-centre arc keeps its
// circle, anything else stretches.
void followJoint(Line& edge, int16_t end, const Location2& point)
{
    if (cirArc* arc = asFixedCentreArc(&edge)) {
        arc->movePoint(end, point, false);
    } else {
        stretchEdgeEndTo(edge, end, point);
    }
}

// The crossing of the carriers of two edges nearest the reference point: a
// fixed-centre arc takes part as its circle, any other edge as its straight
// segment.
Location2 crossCarriers(const Line& a, const Line& b, const Location2& reference, bool& none)
{
    const Line straightA(a.getPvector());
    const Line straightB(b.getPvector());
    const lobject& first = a.hasFixedCenter() ? static_cast<const lobject&>(a) : straightA;
    const Line& second = b.hasFixedCenter() ? b : straightB;
    return getNearestIntersection(first, second, reference, none, false);
}

} // namespace

// --- Edge ends ----------------------------------------------------------------------------------

bool isLockedEdge(const Line& edge)
{
    return (edge.getFlags() & CADObject::kFlagA5) != 0;
}

void moveEdgePoint(Line& edge, int16_t end, const Location2& point, bool allowFlip)
{
    if (isArcEdge(edge)) {
        if (auto* arc = dynamic_cast<cirArc*>(&edge)) {
            arc->movePoint(end, point, allowFlip);
            return;
        }
    }
    edge.moveEndTo(end, point);
}

void stretchEdgeEndTo(Line& edge, int16_t end, const Location2& point)
{
    auto* arc = isArcEdge(edge) ? dynamic_cast<cirArc*>(&edge) : nullptr;
    if (arc == nullptr) {
        edge.moveEndTo(end, point);
        return;
    }
    const ArcGeometry& geometry = arc->getArcGeometry();
    if (geometry.radius == 0.0) {
        return;
    }
    pvector chord = arc->getPvector();
    const double before = chord.getLength();
    const double e = chord.distanceAlong(end, point);
    const double h = sideOfSegment(chord, geometry.center);
    const Vector2 along = chord.getDirection(STARTV);
    const Vector2 right = rightNormalInPolyLineEdgeMove(chord);
    chord.moveEndTo(end, point);
    const double k = before < 1e-11 ? 1.0 : chord.getLength() / before;
    const double shift = (end == ENDV ? -e : e) / 2.0;
    const Location2 centre(geometry.center.x + along.dx * shift + right.dx * (k - 1.0) * h,
                           geometry.center.y + along.dy * shift + right.dy * (k - 1.0) * h);
    arc->setFromChord(chord, centre, geometry.direction);
}

double joinEdgeEnds(Line* p, int16_t pEnd, Line* q, int16_t qEnd, FlippedEdgeSet* flipped)
{
    if (p == nullptr || q == nullptr) {
        return 1000.0;
    }
    const Vector2 pBefore = p->getPvector().getVector();
    const Vector2 qBefore = q->getPvector().getVector();
    const Location2 pPoint = p->getEndPoint(pEnd);
    const Location2 reference = midpoint(pPoint, q->getEndPoint(qEnd));
    bool none = true;
    const Location2 crossing = getNearestIntersection(*p, *q, reference, none, false);
    double answer = 0.0;
    if (none) {
        const bool pArc = isArcEdge(*p);
        const bool qArc = isArcEdge(*q);
        if (!pArc && !qArc) {
            answer = std::fabs(q->sideOf(pPoint));
        } else if (!pArc) {
            answer = std::fabs(q->getPosition().distanceTo(pPoint)) - q->getRadius();
        } else if (!qArc) {
            answer = std::fabs(q->sideOf(p->getPosition())) - p->getRadius();
        } else {
            answer = p->getPosition().distanceTo(q->getPosition()) - p->getRadius() - q->getRadius();
        }
    } else {
        moveEdgePoint(*p, pEnd, crossing, true);
        moveEdgePoint(*q, qEnd, crossing, true);
        if (flipped != nullptr) {
            if (p->getPvector().getVector().dot(pBefore) < 0.0) {
                flipped->insert(p);
            }
            if (q->getPvector().getVector().dot(qBefore) < 0.0) {
                flipped->insert(q);
            }
        }
    }
    for (Line* edge : {p, q}) {
        if (polyLine* owner = edge->getOwnerPolyLine()) {
            owner->clearCache();
        }
    }
    return answer;
}

double clampArcRadiusChange(cirArc* arc, double change, int16_t absolute)
{
    const double radius = arc->getRadius();
    if (absolute != 0) {
        change -= radius;
    }
    const Location2 centre = arc->getCenter();
    double largest = kLargestClampRadius;
    double smallest = -kLargestClampRadius;
    for (const int16_t end : {STARTV, ENDV}) {
        const Line* neighbour = arc->next(end);
        if (neighbour == nullptr) {
            continue;
        }
        // The neighbour's far end.
        const Location2 far = neighbour->getEndPoint(end == STARTV ? STARTV : ENDV);
        largest = std::min(largest, centre.distanceTo(far));
        smallest = std::max(smallest, neighbour->sideOf(centre));
    }
    const double k = arc->getArcGeometry().direction != 0 || absolute != 0 ? 1.0 : -1.0;
    if (radius + k * change > largest) {
        change = (largest - radius) * k;
    } else if (radius + k * change < smallest) {
        change = (smallest - radius) * k;
    }
    return absolute != 0 ? radius + change : change;
}

bool collapseFlippedEdge(Line* edge, FlippedEdgeSet& flipped)
{
    flipped.erase(edge);
    polyLine* owner = edge->getOwnerPolyLine();
    Line* previous = edge->next(STARTV);
    Line* following = edge->next(ENDV);
    if (owner == nullptr || previous == nullptr || following == nullptr) {
        return false;
    }
    constexpr double kStraightOn = 0.9848; // cos 10 degrees
    double c = previous->getPvector().getDirection(STARTV).dot(following->getPvector().getDirection(STARTV));
    if (c > kStraightOn) {
        return false;
    }
    Line* dropped = nullptr;
    if (c < -kStraightOn) {
        // The neighbours fold back on each other: the shorter goes with it.
        if (previous->getLength() < following->getLength()) {
            dropped = previous;
            previous = previous->next(STARTV);
        } else {
            dropped = following;
            following = following->next(ENDV);
        }
        if (previous == nullptr || following == nullptr || previous == following || previous == edge ||
            following == edge) {
            return false;
        }
        c = previous->getPvector().getDirection(STARTV).dot(following->getPvector().getDirection(STARTV));
    }
    const Location2 reference = edge->pointAtDistance2(edge->getLength() / 2.0, STARTV);
    bool none = true;
    const Location2 crossing = getNearestIntersection(*previous, *following, reference, none, false);
    if (none || !(c > -kStraightOn)) {
        return false;
    }
    if (previous->distanceTo(STARTV, crossing) < 0.0) {
        flipped.insert(previous);
    }
    if (following->distanceTo(ENDV, crossing) < 0.0) {
        flipped.insert(following);
    }
    moveEdgePoint(*previous, ENDV, crossing, true);
    moveEdgePoint(*following, STARTV, crossing, true);
    owner->deleteEdge(edge);
    if (dropped != nullptr) {
        flipped.erase(dropped);
        owner->deleteEdge(dropped);
    }
    return true;
}

// --- Moving one edge ------------------------------------------------------------------------------

int16_t polyLine::moveEdge(int32_t index, double distance, int16_t mode)
{
    if (index == numEdges()) {
        index = 0;
    }
    if (isEdgeSlotEmpty(index)) {
        return kMoveClamped;
    }
    Line& edge = getLine(index);
    const Location2 before[2] = {edge.getEndPoint(STARTV), edge.getEndPoint(ENDV)};
    clearCache();
    const pvector chord = edge.getPvector();
    const Vector2 normal = rightNormalInPolyLineEdgeMove(chord);
    const double sense = distance < 0.0 ? -1.0 : 1.0;
    double amount = std::fabs(distance);
    bool shortened = false;
    Line* neighbours[2] = {nullptr, nullptr};
    int16_t touching[2] = {ENDV, STARTV};
    for (const int16_t end : {STARTV, ENDV}) {
        neighbours[end] = edge.getNeighbourAtEnd(end, touching[end]);
        if (neighbours[end] == &edge) {
            neighbours[end] = nullptr;
        }
    }

    if (cirArc* arc = asFixedCentreArc(&edge)) {
        // A circular edge keeps its centre: it moves by its radius.
        const double change = mode == 2 ? clampArcRadiusChange(arc, distance, 0) : distance;
        amount = std::fabs(change);
        const double changeSense = change < 0.0 ? -1.0 : 1.0;
        const ArcGeometry& geometry = arc->getArcGeometry();
        const Location2 centre = geometry.center;
        const double radius = geometry.radius;
        const Location2 middle = arc->pointAtDistance2(arc->getLength() / 2.0, STARTV);
        const double outwards = changeSense * (normal.dx * (middle.x - centre.x) + normal.dy * (middle.y - centre.y));
        const double s = outwards > 0.0 ? 1.0 : -1.0;
        double wanted = radius + s * amount;
        double largest = kNoLargestRadius;
        double smallest = 0.0;
        for (Line* neighbour : neighbours) {
            if (neighbour == nullptr) {
                continue;
            }
            if (const cirArc* circle = asFixedCentreArc(neighbour)) {
                largest = std::min(largest, centre.distanceTo(circle->getCenter()) + circle->getRadius());
            } else {
                smallest = std::max(smallest, std::fabs(sideOfSegment(neighbour->getPvector(), centre)));
            }
        }
        if (wanted < smallest && smallest <= radius + 1e-6) {
            wanted = smallest;
        } else if (wanted > largest && largest >= radius - 1e-6) {
            wanted = largest;
        }
        // Both chord ends move along their radius by the change made, so that
        // they stay on the circle however far the radius was limited.
        ArcGeometry moved = geometry;
        moved.radius = wanted;
        arc->setArcGeometry(moved);
    } else {
        if (mode == 2) {
            for (const int16_t end : {STARTV, ENDV}) {
                Line* neighbour = neighbours[end];
                if (neighbour == nullptr || neighbour->hasFixedCenter()) {
                    continue;
                }
                const pvector& other = neighbour->getPvector();
                // Away from the shared vertex, and how far the far end lies
                // along the normal.
                const double projection = other.getDirection(touching[end]).dot(normal);
                double far = other.getLength() * projection;
                if (other.getLength() < kShortNeighbour) {
                    if (distance * projection > 0.0) {
                        return kMoveClamped; // it would only get shorter
                    }
                    far = projection;
                }
                if (distance * far > 0.0 && std::fabs(far) - kClampMargin < amount) {
                    amount = std::fabs(far) - kClampMargin;
                    shortened = true;
                }
            }
            // The edge must not turn round between its new joints.
            const Location2 start(chord.getStart().x + normal.dx * sense * amount,
                                  chord.getStart().y + normal.dy * sense * amount);
            const pvector movedChord(start, chord.getVector());
            Location2 joints[2] = {before[STARTV], before[ENDV]};
            for (const int16_t end : {STARTV, ENDV}) {
                if (neighbours[end] == nullptr) {
                    continue;
                }
                bool parallel = false;
                const Location2 x = movedChord.intersect(neighbours[end]->getPvector(), parallel, kPolyLineEdgeMoveParallelTolerance);
                if (!parallel) {
                    joints[end] = x;
                }
            }
            const double d = movedChord.distanceAlong(STARTV, joints[ENDV]) - movedChord.distanceAlong(STARTV, joints[STARTV]);
            const double length = chord.getLength();
            if (d < 0.0 && length > 0.0) {
                amount *= length / (length - d);
            }
        }
        // The moved line must still reach the circle of a circular neighbour.
        for (Line* neighbour : neighbours) {
            if (const cirArc* circle = asFixedCentreArc(neighbour)) {
                const double s = sideOfSegment(chord, circle->getCenter());
                const double r = circle->getRadius();
                const double h = distance > 0.0 ? s + r : r - s;
                if (-1e-6 < h && h < amount) {
                    amount = std::max(h, 0.0);
                }
            }
        }
        edge.moveBy(Vector2(normal.dx * sense, normal.dy * sense, amount));
    }

    const int16_t status = reconnectEdge(&edge);
    const int32_t count = numEdges();
    const int32_t nextVertex = index + 1 == count && isClosed() ? 0 : index + 1;
    setVertex(index, Vector2(before[STARTV], edge.getEndPoint(STARTV)));
    setVertex(nextVertex, Vector2(before[ENDV], edge.getEndPoint(ENDV)));
    clearCache();
    recalculate();
    return shortened ? kMoveClamped : status;
}

int16_t polyLine::reconnectEdge(Line* edge)
{
    if (edge == nullptr) {
        return kEndNotJoined;
    }
    int16_t status = kEdgeMoved;
    for (const int16_t end : {STARTV, ENDV}) {
        int16_t neighbourEnd = 0;
        Line* neighbour = edge->getNeighbourAtEnd(end, neighbourEnd);
        if (neighbour == nullptr || neighbour == edge) {
            status = kEndNotJoined;
            continue;
        }
        const Location2 own = edge->getEndPoint(end);
        const Location2 reference = midpoint(own, neighbour->getEndPoint(neighbourEnd));
        bool none = true;
        const Location2 crossing = crossCarriers(*edge, *neighbour, reference, none);
        if (none) {
            if (neighbour->which() == 31 && neighbour->getLength() == 0.0) {
                // A point-like neighbour cannot be crossed: it is rebuilt to
                // reach the edge.
                if (end == STARTV) {
                    neighbour->setFromPoints(neighbour->getStart(), own);
                } else {
                    neighbour->setFromPoints(own, neighbour->getEndPoint(ENDV));
                }
            } else {
                status = kEndNotJoined;
            }
            continue;
        }
        const Vector2 direction = neighbour->getPvector().getVector();
        followJoint(*neighbour, neighbourEnd, crossing);
        followJoint(*edge, end, crossing);
        if (!neighbour->getPvector().getVector().isSameDirection(direction, kPolyLineEdgeMoveDirectionTolerance) &&
            !neighbour->isMarkedEdge() && status != kEndNotJoined) {
            status = kNeighbourTurned;
        }
    }
    clearCache();
    return status;
}

int16_t polyLine::offsetEdge(int32_t index, double distance)
{
    clearCache();
    if (isEdgeSlotEmpty(index)) {
        return 0;
    }
    Line& edge = getLine(index);
    edge.offsetOutline(-distance);
    joinEdgeEnds(edge.next(STARTV), ENDV, &edge, STARTV, nullptr);
    joinEdgeEnds(&edge, ENDV, edge.next(ENDV), STARTV, nullptr);
    clearCache();
    recalculate();
    return 0;
}

int32_t polyLine::offsetEdge(int32_t index, double distance, edit* context)
{
    const std::shared_ptr<FindInfoData> surface = context != nullptr ? context->getSurfaceParams() : nullptr;
    if (const auto* face = dynamic_cast<const PolylineEditSurfaceData*>(surface.get());
        face != nullptr && face->getEdgeIndex() != -1) {
        // On a face of the solid the index names the face.
        if (index == 1) {
            setElevation(getElevation() + distance);
            setThickness(getThickness() + distance);
            return 1;
        }
        if (index == 3) {
            setThickness(getThickness() + distance);
            return 1;
        }
        return index - 3;
    }
    const int32_t count = numEdges();
    if (index < 0 || index >= count || isEdgeSlotEmpty(index)) {
        return -1;
    }
    const int32_t previous = prevIndex(index);
    const int32_t following = nextIndex(index);
    for (const int32_t neighbour : {previous, following}) {
        if (neighbour != index && previous != following && !isEdgeSlotEmpty(neighbour)) {
            Line& line = getLine(neighbour);
            line.setLineFlags(uint8_t(line.getLineFlags() & ~Line::kLineFlag2));
        }
    }
    moveEdge(index, -distance, 0);
    const int32_t answer = closeGaps(false, std::fabs(distance) / 1000.0, false);
    recalculate();
    return answer;
}

// --- Re-joining every edge ------------------------------------------------------------------------

bool polyLine::reconnectAllEdges(bool removeFlipped)
{
    FlippedEdgeSet flipped;
    const int32_t count = numEdges();
    const int32_t last = isClosed() ? count : count - 1;
    for (int32_t i = 0; i < last; ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        Line& edge = getLine(i);
        Line* following = edge.next(ENDV);
        if (following != nullptr && following != &edge) {
            joinEdgeEnds(&edge, ENDV, following, STARTV, &flipped);
        }
    }
    const bool anyFlipped = !flipped.empty();
    if (removeFlipped && anyFlipped) {
        for (int pass = 0; pass < 4; ++pass) {
            bool collapsed = false;
            for (int32_t i = 0; i < numEdges();) {
                if (isEdgeSlotEmpty(i)) {
                    ++i;
                    continue;
                }
                Line* edge = &getLine(i);
                if (flipped.count(edge) != 0 && edge->getLength() > 0.0 && !edge->isMarkedEdge() && numEdges() >= 3 &&
                    collapseFlippedEdge(edge, flipped)) {
                    collapsed = true;
                    continue; // the same slot holds the next edge now
                }
                ++i;
            }
            if (!collapsed) {
                break;
            }
        }
    }
    clearCache();
    closeGaps(false, 0.00001 * gRoundUnitsPerInch, false);
    recalculate();
    return anyFlipped;
}

// --- Runs of edges and swallowing offsets --------------------------------------------------------

void polyLine::moveEdgeRun(int32_t referenceIndex, const int32_t run[2], double distance)
{
    if (isEdgeSlotEmpty(referenceIndex) || isEdgeSlotEmpty(run[0]) || isEdgeSlotEmpty(run[1])) {
        return;
    }
    const Vector2 normal = rightNormalInPolyLineEdgeMove(getLine(referenceIndex).getPvector());
    const Vector2 offset(normal.dx, normal.dy, distance);
    Line* ends[2] = {&getLine(run[0]), &getLine(run[1])};
    Location2 points[2];
    for (const int16_t end : {STARTV, ENDV}) {
        Line* edge = ends[end];
        const pvector& own = edge->getPvector();
        const pvector moved(own.getStart() + offset, own.getVector());
        int16_t neighbourEnd = 0;
        Line* neighbour = edge->getNeighbourAtEnd(end, neighbourEnd);
        points[end] = moved.getEndPoint(end);
        if (neighbour != nullptr && neighbour != ends[STARTV] && neighbour != ends[ENDV]) {
            bool parallel = false;
            const Location2 x = moved.intersect(neighbour->getPvector(), parallel, kPolyLineEdgeMoveParallelTolerance);
            if (!parallel) {
                stretchEdgeEndTo(*neighbour, neighbourEnd, x);
                points[end] = x;
            }
        }
    }
    const int32_t count = numEdges();
    for (int32_t i = run[0], steps = 0; steps < count; i = nextIndex(i), ++steps) {
        if (!isEdgeSlotEmpty(i)) {
            getLine(i).moveBy(offset);
        }
        if (i == run[1]) {
            break;
        }
    }
    stretchEdgeEndTo(*ends[STARTV], STARTV, points[STARTV]);
    stretchEdgeEndTo(*ends[ENDV], ENDV, points[ENDV]);
    clearCache();
    recalculate();
}

namespace {

// The first edge on one side of the moved copy whose crossing with it can be
// used, the edges passed over collected as swallowed; null when the search
// passes the bound.
Line* findJoinBeyond(Line& edge, const Line& copy, int16_t side, size_t bound, std::vector<Line*>& swallowed,
                     Location2& crossing)
{
    const Location2 reference = copy.getEndPoint(side);
    for (Line* other = edge.next(side); other != nullptr && other != &edge; other = other->next(side)) {
        bool none = true;
        const Location2 x = getNearestIntersection(*other, copy, reference, none, false);
        if (!none) {
            // For the edges before: not before their start; after: not past
            // their end.
            const int16_t farEnd = side == STARTV ? STARTV : ENDV;
            const Line* beyond = other->next(side);
            if (other->distanceTo(farEnd, x) >= -kBeforeStart ||
                (beyond != nullptr && beyond->isSameDirectionAs(copy, kPolyLineEdgeMoveDirectionTolerance))) {
                crossing = x;
                return other;
            }
        }
        swallowed.push_back(other);
        if (swallowed.size() >= bound) {
            return nullptr;
        }
    }
    return nullptr;
}

// An edge shrunk to nothing at a point, keeping its direction.
void collapseTo(Line& edge, const Location2& point)
{
    const Vector2& v = edge.getPvector().getVector();
    edge.setPvector(pvector(point, Vector2(v.dx, v.dy, 0.0)));
}

} // namespace

void polyLine::offsetEdgeSwallowing(int32_t index, double distance)
{
    if (distance == 0.0 || isEdgeSlotEmpty(index)) {
        return;
    }
    Line& edge = getLine(index);
    const std::unique_ptr<Line> copy(static_cast<Line*>(edge.clone()));
    copy->offsetOutline(-distance);
    const size_t bound = size_t(numEdges());
    std::vector<Line*> before;
    std::vector<Line*> after;
    Location2 startPoint;
    Location2 endPoint;
    Line* previous = findJoinBeyond(edge, *copy, STARTV, bound, before, startPoint);
    if (previous == nullptr) {
        return;
    }
    Line* following = findJoinBeyond(edge, *copy, ENDV, bound - std::min(bound, before.size()), after, endPoint);
    if (following == nullptr || previous == following || before.size() + after.size() >= bound) {
        return;
    }
    clearCache();
    if (copy->projectionParameter(endPoint) < copy->projectionParameter(startPoint)) {
        // The edge itself is passed over: the outer edges meet each other.
        Location2 junction;
        for (;;) {
            bool none = true;
            junction = getNearestIntersection(*previous, *following, midpoint(startPoint, endPoint), none, false);
            const bool previousFails = none || previous->distanceTo(STARTV, junction) < -kBeforeStart;
            const bool followingFails = none || following->distanceTo(ENDV, junction) < -kBeforeStart;
            if (!previousFails && !followingFails) {
                break;
            }
            if (before.size() + after.size() + 2 >= bound) {
                return;
            }
            if (previousFails) {
                before.push_back(previous);
                previous = previous->next(STARTV);
            } else {
                after.push_back(following);
                following = following->next(ENDV);
            }
            if (previous == nullptr || following == nullptr || previous == following) {
                return;
            }
        }
        moveEdgePoint(*previous, ENDV, junction, true);
        moveEdgePoint(*following, STARTV, junction, true);
        collapseTo(edge, junction);
        for (Line* swallowed : before) {
            collapseTo(*swallowed, junction);
        }
        for (Line* swallowed : after) {
            collapseTo(*swallowed, junction);
        }
    } else {
        edge.offsetOutline(-distance);
        moveEdgePoint(edge, STARTV, startPoint, true);
        moveEdgePoint(edge, ENDV, endPoint, true);
        moveEdgePoint(*previous, ENDV, startPoint, true);
        moveEdgePoint(*following, STARTV, endPoint, true);
        for (Line* swallowed : before) {
            collapseTo(*swallowed, startPoint);
        }
        for (Line* swallowed : after) {
            collapseTo(*swallowed, endPoint);
        }
    }
    clearCache();
    recalculate();
}

// --- Corner edges -----------------------------------------------------------------------------------

uint16_t polyLine::insertCornerEdges(int32_t index, double side, double tolerance, int32_t flags)
{
    if (isEdgeSlotEmpty(index)) {
        return 0;
    }
    Line& edge = getLine(index);
    uint16_t result = 0;
    for (const int16_t end : {STARTV, ENDV}) {
        int16_t neighbourEnd = 0;
        Line* neighbour = edge.getNeighbourAtEnd(end, neighbourEnd);
        if (neighbour == nullptr || neighbour == &edge) {
            continue;
        }
        const int32_t wideBit = end == STARTV ? 4 : 8;
        const double within = (flags & wideBit) != 0 ? 0.07 : std::fabs(tolerance);
        const Vector2 own = edge.getDirection(end);
        const Vector2 theirs = -neighbour->getDirection(neighbourEnd);
        const bool straightOn = own.isSameDirection(theirs, within);
        const bool straightBack = !straightOn && own.isParallelTo(theirs, kPolyLineEdgeMoveDirectionTolerance);
        if (!straightOn && !straightBack) {
            continue;
        }
        auto* corner = static_cast<Line*>(edge.clone());
        corner->setFlags(uint8_t(corner->getFlags() & 0x0F));
        corner->setFlags2(uint8_t((corner->getFlags2() & ~(0x01 | 0x04 | 0x08 | 0x40)) | 0x02));
        corner->setLineFlags(uint8_t(corner->getLineFlags() & ~(0x01 | 0x02 | 0x08 | 0x10 | 0x20)));
        Vector2 direction = rightNormalInPolyLineEdgeMove(edge.getPvector());
        if (straightOn && tolerance > 0.0) {
            const Vector2 other = rightNormalInPolyLineEdgeMove(neighbour->getPvector());
            direction = Vector2(direction.dx + other.dx, direction.dy + other.dy);
        }
        double sense = end == ENDV && straightBack ? -1.0 : 1.0;
        if (side < 0.0) {
            sense = -sense;
        }
        corner->setPvector(pvector(edge.getEndPoint(end), Vector2(direction.dx * sense, direction.dy * sense, 0.0)));
        insertEdge(corner, edge.getListIndex() + end);
        result = uint16_t(result | (end == STARTV ? 1 : 2));
    }
    return result;
}
