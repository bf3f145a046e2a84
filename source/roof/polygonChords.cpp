// Cutting closed polylines along chords and bridging holes.
#include "roof/polygonChords.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "foundation/Units.h"
#include "roof/roofEd.h"

namespace {

// Two directions the same within this.
constexpr double kChordSameDirection = 0.0001;
// Chords and bridges shorter than these add no edge.
constexpr double kChordShortest = 1e-10;
// Tighter than the chord bound, so a distance between 1e-11 and 1e-10 still gets a bridge edge but
// no chord edge.
constexpr double kBridgeShortest = 1e-11;
// A side of less area than this is no polygon.
constexpr double kChordLeastArea = 1e-7;
// A crossing this near an edge lies on it (in units).
constexpr double kChordOnEdge = 0.1;
// How far the cutting line reaches both ways (in units).
constexpr double kChordReach = 10000.0;

// Finds the edge by address, not by geometry, so a copy with the same end points does not match.
// The index holds only until an edge is inserted or detached, so it is looked up afresh each time;
// -1 means the edge is not in this polyline.
int32_t chordEdgeIndex(const polyLine& polygon, const Line& edge)
{
    for (int32_t i = 0; i < polygon.numEdges(); ++i) {
        if (!polygon.isEdgeSlotEmpty(i) && &polygon.getLine(i) == &edge) {
            return i;
        }
    }
    return -1;
}

Line* chordNextEdge(const Line& edge)
{
    polyLine* owner = edge.getOwnerPolyLine();
    const int32_t i = owner != nullptr ? chordEdgeIndex(*owner, edge) : -1;
    if (i < 0 || owner->numEdges() < 2) {
        return nullptr;
    }
    return &owner->getLine(owner->nextIndex(i));
}

bool chordSameDirection(const Vector2& a, const Vector2& b)
{
    return std::fabs(a.dx - b.dx) < kChordSameDirection && std::fabs(a.dy - b.dy) < kChordSameDirection;
}

// The caller owns the copy until insertAfter takes it. Null when the clone turns out not to be a
// Line; the clone is then deleted here.
Line* copyOfEdge(const Line& model, const pvector& geometry)
{
    lobject* copied = model.clone();
    auto* edge = dynamic_cast<Line*>(copied);
    if (edge == nullptr) {
        delete copied;
        return nullptr;
    }
    edge->setPvector(geometry);
    return edge;
}

void markChord(Line& edge)
{
    edge.setFlags(uint8_t(edge.getFlags() | kSeamEdge));
}

// Puts the edge right after the other in the other's polyline.
bool insertAfter(Line& after, Line* edge)
{
    polyLine* owner = after.getOwnerPolyLine();
    const int32_t i = owner != nullptr ? chordEdgeIndex(*owner, after) : -1;
    // Takes over the edge in both outcomes: on failure it is deleted here, so a caller must drop
    // its pointer when the answer is false.
    if (i < 0 || owner->insertEdge(edge, i + 1) < 0) {
        delete edge;
        return false;
    }
    return true;
}

double chordDistanceToSegment(const pvector& segment, const Location2& p)
{
    // The clamp keeps the nearest point on the segment: with a segment from (0, 0) to (10, 0) and
    // p at (13, 4), 13 becomes 10 and the distance is hypot(3, 4) = 5.
    const double t = std::clamp(segment.distanceAlong(STARTV, p), 0.0, segment.getLength());
    const Location2 at = segment.getPointAlong(t, STARTV);
    return std::hypot(at.x - p.x, at.y - p.y);
}

struct ChordHit {
    double position = 0.0;
    Location2 point;
    Line* edge = nullptr;
};

// Where the line crosses the loops' edges, ordered along it. A corner on
// the line counts once, for the edge that starts there.
std::vector<ChordHit> chordHits(polyLineS& polygon, const pvector& line)
{
    std::vector<ChordHit> hits;
    const Location2 s = line.getStart();
    const Vector2 d = line.getDirection(STARTV);
    // Signed distance from the line, zero on it. For a line along +x through the origin, (0, 2)
    // gives -2 and (0, -2) gives 2, so an edge crosses where the signs of its ends differ.
    const auto side = [&](const Location2& p) { return (s.y - p.y) * d.dx - (s.x - p.x) * d.dy; };
    for (polyLineS* loop = &polygon; loop != nullptr; loop = loop->getNextLoop()) {
        for (Line* edge : loop->getEdges()) {
            const Location2 a = edge->getEndPoint(STARTV);
            const Location2 b = edge->getEndPoint(ENDV);
            const double sa = side(a);
            const double sb = side(b);
            // An edge ending on the line is left to the next edge, which starts there with sa
            // zero. Equal sides mean the edge runs parallel to the line, and skipping it keeps the
            // division below from a zero divisor.
            if ((sa > 0.0 && sb > 0.0) || (sa < 0.0 && sb < 0.0) || sb == 0.0 || sa == sb) {
                continue;
            }
            // The share of the edge before the crossing: sa = 3 and sb = -1 give 3 / 4, three
            // quarters of the way from a to b. With a on the line it is 0 and the hit is a itself.
            const double f = sa / (sa - sb);
            const Location2 at(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
            const double t = (at.x - s.x) * d.dx + (at.y - s.y) * d.dy;
            hits.push_back({t, at, edge});
        }
    }
    // cutPolygonAlongLine takes the hits two by two, so they must be in order along the line
    // across all loops, not loop by loop.
    std::stable_sort(hits.begin(), hits.end(), [](const ChordHit& x, const ChordHit& y) { return x.position < y.position; });
    return hits;
}

// The edge that ends at the point: the hit edge is split there, or, when
// the point is one of its ends, the edge ending at it is taken.
Line* edgeEndingAt(Line& edge, const Location2& point)
{
    const double unit = gRoundUnitsPerInch;
    const Location2 a = edge.getEndPoint(STARTV);
    const Location2 b = edge.getEndPoint(ENDV);
    polyLine* owner = edge.getOwnerPolyLine();
    const int32_t i = owner != nullptr ? chordEdgeIndex(*owner, edge) : -1;
    if (i < 0) {
        return nullptr;
    }
    if (std::hypot(point.x - a.x, point.y - a.y) <= kChordShortest) {
        return &owner->getLine(owner->prevIndex(i));
    }
    if (std::hypot(point.x - b.x, point.y - b.y) <= kChordShortest) {
        return &edge;
    }
    if (chordDistanceToSegment(edge.getPvector(), point) > kChordOnEdge * unit) {
        // Too far from its edge to lie on it: the nearer end serves.
        return std::hypot(point.x - a.x, point.y - a.y) < std::hypot(point.x - b.x, point.y - b.y)
                   ? &owner->getLine(owner->prevIndex(i))
                   : &edge;
    }
    // The rest goes into the polyline before the edge is shortened, so a failed copy or insertion
    // leaves the edge whole. An edge from (0, 0) to (10, 0) hit at (4, 0) ends up as (0, 0) to (4,
    // 0), followed by (4, 0) to (10, 0).
    Line* rest = copyOfEdge(edge, pvector(point, b));
    if (rest == nullptr || !insertAfter(edge, rest)) {
        return nullptr;
    }
    edge.setPvector(pvector(a, point));
    return &edge;
}

// Whether the chord runs along one straight edge of the polygon.
bool chordAlongAnEdge(polyLineS& polygon, const Location2& a, const Location2& b)
{
    const double reach = kChordOnEdge * gRoundUnitsPerInch;
    for (polyLineS* loop = &polygon; loop != nullptr; loop = loop->getNextLoop()) {
        for (const Line* edge : loop->getEdges()) {
            if (!edge->isArc() && chordDistanceToSegment(edge->getPvector(), a) <= reach &&
                chordDistanceToSegment(edge->getPvector(), b) <= reach) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool isChordEdge(const Line& edge)
{
    return (edge.getFlags() & kSeamEdge) != 0;
}

// Null has several meanings here: no next edge, a failed copy or insertion, or, with extend, a
// neighbour that was stretched as asked. A caller cannot read it as a failure.
Line* makeChordEdge(Line& after, const pvector& chord, bool mark, bool extend)
{
    Line* next = chordNextEdge(after);
    if (next == nullptr) {
        return nullptr;
    }
    const Vector2 d = chord.getDirection(STARTV);
    const bool nextAlong = chordSameDirection(next->getDirection(STARTV), d);
    const bool afterAlong = chordSameDirection(after.getDirection(STARTV), d);
    if (extend && (nextAlong || afterAlong)) {
        // The next edge is preferred and grows backwards to the chord's start; otherwise `after`
        // grows forwards to the chord's end. A chord from (4, 0) to (10, 0) before a next edge
        // from (10, 0) to (20, 0) turns that edge into (4, 0) to (20, 0).
        if (nextAlong) {
            next->setPvector(pvector(chord.getStart(), next->getEndPoint(ENDV)));
        } else {
            after.setPvector(pvector(after.getEndPoint(STARTV), chord.getEndPoint(ENDV)));
        }
        return nullptr;
    }
    Line* edge = copyOfEdge(nextAlong ? *next : after, chord);
    if (edge == nullptr) {
        return nullptr;
    }
    if (mark) {
        markChord(*edge);
    }
    return insertAfter(after, edge) ? edge : nullptr;
}

void linkChordEdges(Line& a, Line& b)
{
    auto* ra = dynamic_cast<roofEd*>(a.getUtility());
    auto* rb = dynamic_cast<roofEd*>(b.getUtility());
    if (ra == nullptr || rb == nullptr) {
        return;
    }
    ra->getAlongLines().clear();
    rb->getAlongLines().clear();
    ra->getAlongLines().emplace_back(dynamic_cast<ManagedObject*>(&b));
    rb->getAlongLines().emplace_back(dynamic_cast<ManagedObject*>(&a));
}

// Splits by moving the edges themselves, so pointers to them stay good while their owner changes.
// Take a square from (0, 0) to (10, 10) run counterclockwise, with first ending at (4, 0) and
// second at (4, 10): the three edges on the right move to the piece, chord1 closes it from (4, 10)
// to (4, 0), and chord2 closes the polygon from (4, 0) to (4, 10).
polyLineS* splitPolygonAlongChord(Line& first, Line& second, bool mark, bool extend)
{
    auto* polygon = dynamic_cast<polyLineS*>(first.getOwnerPolyLine());
    if (polygon == nullptr || second.getOwnerPolyLine() != polygon || !polygon->isClosed()) {
        return nullptr;
    }
    const int32_t i0 = chordEdgeIndex(*polygon, first);
    const int32_t i1 = chordEdgeIndex(*polygon, second);
    // With the same edge twice the walk below would go all the way round and take every edge,
    // leaving nothing behind.
    if (i0 < 0 || i1 < 0 || i0 == i1) {
        return nullptr;
    }
    polyLine* empty = polygon->cloneEmpty();
    std::unique_ptr<polyLineS> piece(dynamic_cast<polyLineS*>(empty));
    if (!piece) {
        delete empty;
        return nullptr;
    }
    // The edges after `first` up to and with `second`.
    std::vector<Line*> moved;
    // Follows the loop past the end of the list: of six edges, i0 = 4 and i1 = 1 move 5, 0 and 1.
    for (int32_t i = polygon->nextIndex(i0);; i = polygon->nextIndex(i)) {
        moved.push_back(&polygon->getLine(i));
        if (i == i1) {
            break;
        }
    }
    Line& oldNext = polygon->getLine(polygon->nextIndex(i1));
    // The corner points are read now because detaching edges and adding chords changes which edge
    // follows which.
    const Location2 firstEnd = first.getEndPoint(ENDV);
    const Location2 secondEnd = second.getEndPoint(ENDV);
    const Location2 nextStart = oldNext.getEndPoint(STARTV);
    const Location2 movedStart = moved.front()->getEndPoint(STARTV);
    for (Line* edge : moved) {
        polygon->detachEdge(edge, false);
        // A detached edge has no owner, so one the piece refuses must be deleted here.
        if (piece->appendEdge(edge) < 0) {
            delete edge;
        }
    }
    piece->setClosed(true);
    Line* chord1 = nullptr;
    if (std::hypot(movedStart.x - secondEnd.x, movedStart.y - secondEnd.y) > kChordShortest &&
        piece->numEdges() > 0) {
        chord1 = makeChordEdge(*piece->getLastLine(), pvector(secondEnd, movedStart), mark, extend);
    }
    Line* chord2 = nullptr;
    if (std::hypot(nextStart.x - firstEnd.x, nextStart.y - firstEnd.y) > kChordShortest) {
        chord2 = makeChordEdge(first, pvector(firstEnd, nextStart), mark, extend);
    }
    if (chord1 != nullptr && chord2 != nullptr) {
        linkChordEdges(*chord1, *chord2);
    }
    polygon->recalculate();
    piece->recalculate();
    // The holes inside the new piece go with it.
    std::vector<polyLineS*> holes;
    // Collected first and moved afterwards, because taking a loop out changes the chain being
    // followed.
    for (polyLineS* loop = polygon->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (piece->containsPolygon(*loop) > 0.0) {
            holes.push_back(loop);
        }
    }
    for (polyLineS* hole : holes) {
        hole->removeFromContainer();
        if (!piece->addContained(hole, true)) {
            delete hole;
        }
    }
    if (std::fabs(polygon->getArea()) < kChordLeastArea && !polygon->isContained()) {
        // The old side has no area: it takes the new side's edges back.
        for (Line* edge : piece->takeAllEdges()) {
            if (polygon->appendEdge(edge) < 0) {
                delete edge;
            }
        }
        polygon->recalculate();
        return nullptr;
    }
    if (std::fabs(piece->getArea()) < kChordLeastArea) {
        return nullptr;
    }
    return piece.release();
}

void bridgeHoleAlongChord(Line& first, Line& second)
{
    Line* outerEdge = &first;
    Line* holeEdge = &second;
    auto* outer = dynamic_cast<polyLineS*>(first.getOwnerPolyLine());
    auto* hole = dynamic_cast<polyLineS*>(second.getOwnerPolyLine());
    if (outer == nullptr || hole == nullptr || outer == hole) {
        return;
    }
    if (outer->isContained()) {
        std::swap(outerEdge, holeEdge);
        std::swap(outer, hole);
    }
    const int32_t h = chordEdgeIndex(*hole, *holeEdge);
    if (h < 0) {
        return;
    }
    Line* outerNext = chordNextEdge(*outerEdge);
    if (outerNext == nullptr) {
        return;
    }
    // Read before the first insertion; later the edge after outerEdge is a bridge or a hole edge.
    const Location2 outerNextStart = outerNext->getEndPoint(STARTV);
    // The hole's edges from the one after the bridge's end, round to it.
    std::vector<Line*> round;
    for (int32_t i = hole->nextIndex(h);; i = hole->nextIndex(i)) {
        round.push_back(&hole->getLine(i));
        if (i == h) {
            break;
        }
    }
    const Location2 from = outerEdge->getEndPoint(ENDV);
    const Location2 to = round.front()->getEndPoint(STARTV);
    const Location2 holeEnd = holeEdge->getEndPoint(ENDV);
    // Each insertion goes after `last`, which then moves on; inserting them all after outerEdge
    // would reverse the hole's order.
    Line* last = outerEdge;
    Line* bridge1 = nullptr;
    // With outerEdge ending at (0, 5) and holeEdge at (3, 5), bridge1 runs from (0, 5) to (3, 5)
    // and bridge2 back again, covering the same stretch in opposite directions. Ends that already
    // meet need no bridge.
    if (std::hypot(to.x - from.x, to.y - from.y) > kBridgeShortest) {
        bridge1 = copyOfEdge(*outerEdge, pvector(from, to));
        if (bridge1 != nullptr) {
            markChord(*bridge1);
            if (insertAfter(*last, bridge1)) {
                last = bridge1;
            } else {
                bridge1 = nullptr;
            }
        }
    }
    for (Line* edge : round) {
        hole->detachEdge(edge, false);
        if (insertAfter(*last, edge)) {
            last = edge;
        }
    }
    Line* bridge2 = nullptr;
    if (std::hypot(outerNextStart.x - holeEnd.x, outerNextStart.y - holeEnd.y) > kBridgeShortest) {
        bridge2 = copyOfEdge(bridge1 != nullptr ? *bridge1 : *outerEdge, pvector(holeEnd, outerNextStart));
        if (bridge2 != nullptr) {
            markChord(*bridge2);
            if (!insertAfter(*last, bridge2)) {
                bridge2 = nullptr;
            }
        }
    }
    if (bridge1 != nullptr && bridge2 != nullptr) {
        linkChordEdges(*bridge1, *bridge2);
    }
    outer->deleteLoop(hole);
    outer->recalculate();
}

polyLineS* cutPolygonAlongLine(polyLineS& polygon, const pvector& line, const Location2* reference, bool mark,
                               double limit)
{
    const double unit = gRoundUnitsPerInch;
    const double reach = kChordReach * unit;
    const Vector2 d = line.getDirection(STARTV);
    const pvector search(Location2(line.getStart().x - d.dx * reach, line.getStart().y - d.dy * reach),
                         Vector2(d.dx, d.dy, line.getLength() + 2.0 * reach));
    const double near = limit >= 1e-9 ? limit : unit;
    const std::vector<ChordHit> hits = chordHits(polygon, search);
    // Neighbouring crossings form one chord: a line crossing the outline at 0 and 10 and a hole at
    // 3 and 5 gives the pairs (0, 3) and (5, 10). An odd hit at the end stays unused.
    for (size_t k = 0; k + 1 < hits.size(); k += 2) {
        const ChordHit& a = hits[k];
        const ChordHit& b = hits[k + 1];
        if (reference != nullptr) {
            const double da = std::hypot(a.point.x - reference->x, a.point.y - reference->y);
            const double db = std::hypot(b.point.x - reference->x, b.point.y - reference->y);
            if (!(da < near || db < near)) {
                continue;
            }
        }
        if (a.edge == nullptr || b.edge == nullptr) {
            return nullptr;
        }
        if (chordAlongAnEdge(polygon, a.point, b.point)) {
            continue;
        }
        Line* first = edgeEndingAt(*a.edge, a.point);
        Line* second = edgeEndingAt(*b.edge, b.point);
        if (first == nullptr || second == nullptr) {
            return nullptr;
        }
        // Owners are compared afresh for each pair, because a bridge hands the hole's edges to the
        // outer loop. In the example above, (0, 3) bridges the hole, after which both ends of (5,
        // 10) lie in one loop and that pair splits it.
        if (first->getOwnerPolyLine() == second->getOwnerPolyLine()) {
            return splitPolygonAlongChord(*first, *second, mark, false);
        }
        bridgeHoleAlongChord(*first, *second);
    }
    return nullptr;
}

polyLineS* cutPolygonAtChord(Line& edge, int16_t end, Line& target, const Location2& point)
{
    // Splitting and bridging both want the edge that ends at the chord's start, so for end 0 that
    // is the edge before.
    Line* from = end != 0 ? &edge : edge.next(STARTV);
    polyLine* targetOwner = target.getOwnerPolyLine();
    if (from == nullptr || targetOwner == nullptr) {
        return nullptr;
    }
    int16_t nearEnd = 0;
    const double beyond = target.getPvector().offsetBeyondNearestEnd(point, nearEnd);
    Line* to = &target;
    // Negative values lie inside the target: at -0.5 units it is split, at -0.1 the chord goes to
    // the nearer end.
    if (beyond < -0.2 * gRoundUnitsPerInch) {
        // The target keeps its part before the point; the rest follows it
        // as an edge of its own.
        const int32_t slot = target.getListIndex();
        Line* rest = target.copyLine();
        // The rest must take the target's end point before the next line moves that end to the
        // cut.
        rest->setPvector(pvector(point, target.getPvector().getEndPoint(ENDV)));
        target.setPvector(pvector(target.getPvector().getStart(), point));
        targetOwner->insertEdge(rest, slot + 1);
        targetOwner->clearCache();
    } else if (nearEnd == 0) {
        to = target.next(STARTV);
    }
    if (to == nullptr) {
        return nullptr;
    }
    if (from->getOwnerPolyLine() == to->getOwnerPolyLine()) {
        return splitPolygonAlongChord(*from, *to, true, false);
    }
    bridgeHoleAlongChord(*from, *to);
    return nullptr;
}
