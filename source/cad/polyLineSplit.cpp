#include "cad/polyLineSplit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>

#include "cad/ArcConstruction.h"
#include "cad/PolygonBoolean.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"

namespace {

constexpr double kCrossTolerance = 0.0001; // the turn that counts as a corner
constexpr double kWedgeTolerance = 0.001; // how far a point must lie off an edge's line
constexpr double kPointTolerance = 1e-9;

// A corner of a working loop and the edge that leaves it: the polygon's edge
// it comes from and whether it was made by a cut.
struct Corner {
    Location2 p;
    const Line* source = nullptr;
    bool seam = false;
};
using Loop = std::vector<Corner>;

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

Vector2 directionOf(const Location2& a, const Location2& b)
{
    return Vector2(a, b);
}

double signedArea(const Loop& loop)
{
    double sum = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Location2& p0 = loop[i].p;
        const Location2& p1 = loop[(i + 1) % loop.size()].p;
        sum += (p1.y + p0.y) / 2.0 * (p1.x - p0.x);
    }
    return sum;
}

// The point where segments a0-a1 and b0-b1 cross inside both (not at ends).
std::optional<Location2> properCrossing(const Location2& a0, const Location2& a1, const Location2& b0,
                                        const Location2& b1)
{
    const double rx = a1.x - a0.x;
    const double ry = a1.y - a0.y;
    const double sx = b1.x - b0.x;
    const double sy = b1.y - b0.y;
    const double denominator = cross(rx, ry, sx, sy);
    if (std::fabs(denominator) < 1e-15) {
        return std::nullopt;
    }
    const double t = cross(b0.x - a0.x, b0.y - a0.y, sx, sy) / denominator;
    const double u = cross(b0.x - a0.x, b0.y - a0.y, rx, ry) / denominator;
    const double eps = 1e-9;
    if (t <= eps || t >= 1.0 - eps || u <= eps || u >= 1.0 - eps) {
        return std::nullopt;
    }
    return Location2(a0.x + t * rx, a0.y + t * ry);
}

// Drops corners that repeat the one before them.
void dropRepeats(Loop& loop)
{
    Loop kept;
    for (const Corner& c : loop) {
        if (!kept.empty() && kept.back().p.distanceTo(c.p) < kPointTolerance) {
            kept.back().source = c.source;
            kept.back().seam = c.seam;
            continue;
        }
        kept.push_back(c);
    }
    while (kept.size() > 1 && kept.back().p.distanceTo(kept.front().p) < kPointTolerance) {
        kept.pop_back();
    }
    loop = std::move(kept);
}

// Cuts a loop at its self-crossings into loops that do not cross themselves.
void splitAtCrossings(Loop loop, std::vector<Loop>& out)
{
    dropRepeats(loop);
    const size_t n = loop.size();
    if (n < 3) {
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue; // neighbours across the closing corner
            }
            const auto x = properCrossing(loop[i].p, loop[(i + 1) % n].p, loop[j].p, loop[(j + 1) % n].p);
            if (!x) {
                continue;
            }
            // First loop: x, corners i+1 .. j, back to x.
            Loop first;
            first.push_back({*x, loop[i].source, loop[i].seam});
            for (size_t k = i + 1; k <= j; ++k) {
                first.push_back(loop[k]);
            }
            // Second loop: x, corners j+1 .. i (wrapping), back to x.
            Loop second;
            second.push_back({*x, loop[j].source, loop[j].seam});
            for (size_t k = j + 1; k < n; ++k) {
                second.push_back(loop[k]);
            }
            for (size_t k = 0; k <= i; ++k) {
                second.push_back(loop[k]);
            }
            splitAtCrossings(std::move(first), out);
            splitAtCrossings(std::move(second), out);
            return;
        }
    }
    out.push_back(std::move(loop));
}

// The turn at corner k (left turns positive).
double turnAt(const Loop& loop, size_t k)
{
    const size_t n = loop.size();
    const Vector2 before = directionOf(loop[(k + n - 1) % n].p, loop[k].p);
    const Vector2 after = directionOf(loop[k].p, loop[(k + 1) % n].p);
    return cross(before.dx, before.dy, after.dx, after.dy);
}

// Parity of the crossings of a vertical ray from p with the loop's edges.
bool insideLoop(const Loop& loop, const Location2& p)
{
    bool inside = false;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Location2& a = loop[i].p;
        const Location2& b = loop[(i + 1) % loop.size()].p;
        if ((a.x <= p.x) == (b.x <= p.x)) {
            continue;
        }
        if (a.y + (p.x - a.x) * (b.y - a.y) / (b.x - a.x) > p.y) {
            inside = !inside;
        }
    }
    return inside;
}

// r lies right of the line from p through q, by more than the wedge tolerance.
bool rightOf(const Location2& p, const Location2& q, const Location2& r)
{
    const Vector2 d = directionOf(p, q);
    return cross(d.dx, d.dy, r.x - p.x, r.y - p.y) < -kWedgeTolerance;
}

// Whether a segment leaving corner k towards target starts into the region
// (which lies right of the edges): between the two edges at a convex corner,
// anywhere but the outside wedge at a reflex one. Of the copies of one point
// that a bridge to a hole leaves, this picks the one on the right side.
bool startsInside(const Loop& loop, size_t k, const Location2& target)
{
    const size_t n = loop.size();
    const Location2& before = loop[(k + n - 1) % n].p;
    const Location2& at = loop[k].p;
    const Location2& after = loop[(k + 1) % n].p;
    const bool rightOfBefore = rightOf(before, at, target);
    const bool rightOfAfter = rightOf(at, after, target);
    if (turnAt(loop, k) > kCrossTolerance) {
        return rightOfBefore || rightOfAfter;
    }
    return rightOfBefore && rightOfAfter;
}

// Whether the segment p-q crosses an edge of the loop or runs through one of
// its corners other than the corners at p and q themselves.
bool segmentMeetsLoop(const Loop& loop, const Location2& p, const Location2& q)
{
    const Vector2 d = directionOf(p, q);
    for (size_t i = 0; i < loop.size(); ++i) {
        const Location2& c = loop[i].p;
        if (properCrossing(p, q, c, loop[(i + 1) % loop.size()].p)) {
            return true;
        }
        if (c.distanceTo(p) < kPointTolerance || c.distanceTo(q) < kPointTolerance) {
            continue;
        }
        const double along = (c.x - p.x) * d.dx + (c.y - p.y) * d.dy;
        const double across = cross(d.dx, d.dy, c.x - p.x, c.y - p.y);
        if (std::fabs(across) < kPointTolerance && along > 0.0 && along < d.length) {
            return true;
        }
    }
    return false;
}

// Whether the segment from corner a to corner b runs inside the loop.
bool diagonalInside(const Loop& loop, size_t a, size_t b)
{
    const Location2& p = loop[a].p;
    const Location2& q = loop[b].p;
    if (!startsInside(loop, a, q) || !startsInside(loop, b, p) || segmentMeetsLoop(loop, p, q)) {
        return false;
    }
    for (double f : {0.01, 0.5, 0.99}) {
        const Location2 probe(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f);
        if (!insideLoop(loop, probe)) {
            return false;
        }
    }
    return true;
}

// The cut from reflex corner k: the nearest corner that a diagonal inside
// the loop reaches, preferring one whose cut leaves no reflex angle at k.
std::optional<size_t> findCut(const Loop& loop, size_t k)
{
    const size_t n = loop.size();
    const Vector2 before = directionOf(loop[(k + n - 1) % n].p, loop[k].p);
    const Vector2 after = directionOf(loop[k].p, loop[(k + 1) % n].p);
    struct Candidate {
        bool resolves;
        double distance;
        size_t index;
    };
    std::vector<Candidate> candidates;
    for (size_t m = 0; m < n; ++m) {
        if (m == k || m == (k + 1) % n || m == (k + n - 1) % n || loop[m].p.distanceTo(loop[k].p) < kPointTolerance ||
            !startsInside(loop, k, loop[m].p)) {
            continue;
        }
        const Vector2 u = directionOf(loop[k].p, loop[m].p);
        const bool resolves = cross(before.dx, before.dy, u.dx, u.dy) < kCrossTolerance &&
                              cross(after.dx, after.dy, u.dx, u.dy) < kCrossTolerance;
        candidates.push_back({resolves, u.length, m});
    }
    // The nearest first, corners that resolve the reflex angle before the
    // others, and the scan order among equals: only the candidates up to the
    // first that passes pay for the full test against the loop.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        if (x.resolves != y.resolves) {
            return x.resolves;
        }
        if (x.distance != y.distance) {
            return x.distance < y.distance;
        }
        return x.index < y.index;
    });
    for (const Candidate& candidate : candidates) {
        if (diagonalInside(loop, k, candidate.index)) {
            return candidate.index;
        }
    }
    return std::nullopt;
}

// Cuts a loop (region to the right of its edges; bridges to former holes
// allowed) along diagonals from its reflex corners until none is left.
void cutReflexCorners(Loop loop, std::vector<Loop>& out)
{
    std::vector<Loop> work;
    work.push_back(std::move(loop));
    while (!work.empty()) {
        Loop current = std::move(work.back());
        work.pop_back();
        const size_t n = current.size();
        if (n < 3) {
            continue;
        }
        bool cut = false;
        for (size_t k = 0; k < n && !cut; ++k) {
            if (turnAt(current, k) <= kCrossTolerance) {
                continue;
            }
            const std::optional<size_t> chosen = findCut(current, k);
            if (!chosen) {
                continue;
            }
            const size_t m = *chosen;
            const Line* seamSource = current[k].source;
            Loop first; // k .. m, then the seam back to k
            for (size_t i = k; i != m; i = (i + 1) % n) {
                first.push_back(current[i]);
            }
            first.push_back({current[m].p, seamSource, true});
            Loop second; // m .. k, then the seam back to m
            for (size_t i = m; i != k; i = (i + 1) % n) {
                second.push_back(current[i]);
            }
            second.push_back({current[k].p, seamSource, true});
            work.push_back(std::move(second));
            work.push_back(std::move(first));
            cut = true;
        }
        if (!cut) {
            // Convex, or no cut left that stays inside: handed out as it is.
            out.push_back(std::move(current));
        }
    }
}

// The loop turned round, each edge keeping its source.
Loop reversedLoop(const Loop& loop)
{
    Loop turned;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        const Corner& from = loop[(n - i) % n];
        const Corner& edgeOwner = loop[(2 * n - i - 1) % n];
        turned.push_back({from.p, edgeOwner.source, edgeOwner.seam});
    }
    return turned;
}

Loop loopOf(const polyLine& poly)
{
    Loop loop;
    for (Line* edge : poly.getEdges()) {
        loop.push_back({edge->getStart(), edge, (edge->getFlags() & kSeamEdge) != 0});
    }
    dropRepeats(loop);
    return loop;
}

// Joins a hole (region to the right of its edges, so running the other way
// round from the outline) into the outline along a doubled seam from the
// hole's corner of largest x to the nearest outline corner the seam reaches
// without meeting an edge of the outline or of any hole. False when none does.
bool bridgeHole(Loop& outline, const Loop& hole, const std::vector<Loop>& others)
{
    size_t from = 0;
    for (size_t i = 1; i < hole.size(); ++i) {
        if (hole[i].p.x > hole[from].p.x || (hole[i].p.x == hole[from].p.x && hole[i].p.y < hole[from].p.y)) {
            from = i;
        }
    }
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < hole.size(); ++i) {
        order.emplace_back(0.0, i);
    }
    // The corner of largest x first, then the rest of the hole's corners.
    std::stable_partition(order.begin(), order.end(), [from](const auto& e) { return e.second == from; });
    for (const auto& [unused, h] : order) {
        const Location2& b = hole[h].p;
        std::vector<std::pair<double, size_t>> targets;
        for (size_t i = 0; i < outline.size(); ++i) {
            targets.emplace_back(outline[i].p.distanceTo(b), i);
        }
        std::sort(targets.begin(), targets.end());
        for (const auto& [distance, a] : targets) {
            const Location2& pa = outline[a].p;
            if (distance < kPointTolerance || !startsInside(outline, a, b) || !startsInside(hole, h, pa) ||
                segmentMeetsLoop(outline, pa, b) || segmentMeetsLoop(hole, pa, b)) {
                continue;
            }
            bool blocked = false;
            for (const Loop& other : others) {
                if (&other != &hole && segmentMeetsLoop(other, pa, b)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) {
                continue;
            }
            Loop merged(outline.begin(), outline.begin() + std::ptrdiff_t(a));
            merged.push_back({pa, outline[a].source, true});
            for (size_t i = 0; i < hole.size(); ++i) {
                merged.push_back(hole[(h + i) % hole.size()]);
            }
            merged.push_back({b, outline[a].source, true});
            merged.insert(merged.end(), outline.begin() + std::ptrdiff_t(a), outline.end());
            outline = std::move(merged);
            return true;
        }
    }
    return false;
}

polyLineS* makePiece(const polyLineS& polygon, const Loop& loop)
{
    polyLine* empty = polygon.cloneEmpty();
    auto* piece = dynamic_cast<polyLineS*>(empty);
    if (piece == nullptr) {
        delete empty;
        piece = new polyLineS;
    }
    for (size_t i = 0; i < loop.size(); ++i) {
        const Corner& c = loop[i];
        Line* edge = c.source != nullptr ? static_cast<Line*>(c.source->clone()) : nullptr;
        if (edge == nullptr) {
            edge = new Line;
        }
        edge->setListIndex(-1);
        edge->setPvector(pvector(c.p, loop[(i + 1) % loop.size()].p));
        const uint8_t flags = edge->getFlags();
        edge->setFlags(c.seam ? uint8_t(flags | kSeamEdge) : uint8_t(flags & ~kSeamEdge));
        piece->appendEdge(edge);
    }
    piece->setClosed(true);
    piece->recalculate();
    return piece;
}

bool isOutwardArc(const Line& edge)
{
    return edge.which() == 40 && static_cast<const cirArc&>(edge).getArcGeometry().direction == 0;
}

// Whether p lies inside the circular segment between the arc and its chord.
bool insideSegment(const cirArc& arc, const Location2& p)
{
    const Location2 s = arc.getStart();
    const Location2 e = arc.getEndPoint(ENDV);
    if (p.distanceTo(s) < kPointTolerance || p.distanceTo(e) < kPointTolerance) {
        return false;
    }
    if (p.distanceTo(arc.getCenter()) >= arc.getRadius() - kPointTolerance) {
        return false;
    }
    const Vector2 d = directionOf(s, e);
    return cross(d.dx, d.dy, p.x - s.x, p.y - s.y) > kPointTolerance;
}

// Cuts off, as pieces of their own, the circular segments between the
// outline's outward arcs and their chords, where the chord runs inside the
// outline and no corner or edge of the outline or its holes reaches into the
// segment; the arc is replaced by its chord, marked as a seam.
void cutOffArcSegments(polyLineS& work, const polyLineS& polygon, std::vector<std::unique_ptr<polyLineS>>& pieces)
{
    std::vector<const polyLine*> loops{&work};
    for (const polyLineS* hole = work.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        loops.push_back(hole);
    }
    for (Line* edge : work.getEdges()) {
        if (work.numEdges() <= 2 || !isOutwardArc(*edge)) {
            continue;
        }
        const auto& arc = static_cast<const cirArc&>(*edge);
        const Location2 s = arc.getStart();
        const Location2 e = arc.getEndPoint(ENDV);
        const Location2 middle((s.x + e.x) / 2.0, (s.y + e.y) / 2.0);
        bool conflict = !work.isInside(middle);
        for (const polyLine* loop : loops) {
            for (Line* other : loop->getEdges()) {
                if (other == edge) {
                    continue;
                }
                const Location2 a = other->getStart();
                const Location2 b = other->getEndPoint(ENDV);
                if (insideSegment(arc, a) || properCrossing(s, e, a, b) ||
                    (other->isArc() && insideSegment(arc, other->getPosition()))) {
                    conflict = true;
                    break;
                }
            }
            if (conflict) {
                break;
            }
        }
        if (conflict) {
            continue;
        }
        auto* chord = new Line;
        chord->setPvector(pvector(s, e));
        chord->setFlags(uint8_t(edge->getFlags() | kSeamEdge));
        chord->setLineFlags(edge->getLineFlags());
        auto segment = std::unique_ptr<polyLineS>(makePiece(polygon, Loop{}));
        auto* back = new Line(*chord);
        back->setListIndex(-1);
        back->setPvector(pvector(e, s));
        segment->appendEdge(back);
        auto* arcCopy = static_cast<Line*>(arc.clone());
        arcCopy->setListIndex(-1);
        segment->appendEdge(arcCopy);
        segment->setClosed(true);
        segment->recalculate();
        std::unique_ptr<polyLineS> straight(segment->toSegments(7.5, 0.0, DBL_MAX));
        work.replaceEdge(chord, edge);
        if (straight != nullptr && straight->numEdges() > 2) {
            straight->deleteContainedChain();
            straight->refreshTurnMarkers();
            pieces.push_back(std::move(straight));
        }
    }
    work.clearCache();
    work.recalculate();
}

bool isInwardArc(const Line& edge)
{
    return edge.which() == 40 && static_cast<const cirArc&>(edge).getArcGeometry().direction == 1;
}

// Whether a tangent line meets an edge of the region (outline or holes)
// anywhere but at the arc's own ends.
bool tangentMeetsRegion(const Line& tangent, const polyLineS& outer, const cirArc& arc)
{
    const Location2 s = arc.getStart();
    const Location2 e = arc.getEndPoint(ENDV);
    for (const polyLineS* loop = &outer; loop != nullptr; loop = loop->getNextLoop()) {
        for (const Line* other : loop->getEdges()) {
            if (other == &arc) {
                continue;
            }
            std::vector<EdgeCrossing> found;
            findEdgeCrossings(&tangent, other, found);
            for (const EdgeCrossing& c : found) {
                if (c.point.distanceTo(s) > kPointTolerance && c.point.distanceTo(e) > kPointTolerance) {
                    return true;
                }
            }
        }
    }
    return false;
}

Line* reversedCopy(const Line& line, uint8_t extraFlags)
{
    auto* copy = new Line(line);
    copy->setListIndex(-1);
    copy->setPvector(pvector(line.getEndPoint(ENDV), line.getStart()));
    copy->setFlags(uint8_t(copy->getFlags() | extraFlags));
    return copy;
}

// Replaces every arc of the loop that curves into the region by the lines
// tangent to it at its ends (the outline taking the path over their
// corners); the sliver between the arc and its tangents becomes a piece of
// its own, straight-edged, in slivers. An arc stays where its tangents do
// not meet or would meet an edge of the region.
void replaceArcsByTangents(polyLineS& loop, const polyLineS& outer, std::vector<std::unique_ptr<polyLineS>>& slivers)
{
    const std::vector<Line*> edges = loop.getEdges();
    for (Line* edge : edges) {
        if (loop.getEdges().size() <= 2 || !isInwardArc(*edge)) {
            continue;
        }
        const auto& arc = static_cast<const cirArc&>(*edge);
        Line* firstLine = nullptr;
        Line* secondLine = nullptr;
        Line* thirdLine = nullptr;
        bool firstFromSeam = false;
        bool secondFromSeam = false;
        if (toTangentLines(arc, firstLine, secondLine, firstFromSeam, secondFromSeam, thirdLine)) {
            continue;
        }
        std::unique_ptr<Line> first(firstLine);
        std::unique_ptr<Line> second(secondLine);
        std::unique_ptr<Line> third(thirdLine);
        if (tangentMeetsRegion(*first, outer, arc) || tangentMeetsRegion(*second, outer, arc) ||
            (third != nullptr && tangentMeetsRegion(*third, outer, arc))) {
            continue;
        }
        // The path from the arc's start over the corners to its end.
        const Location2 k0 = first->getStart();
        const Location2 k1 = second->getEndPoint(ENDV);
        Line* before = edge->next(STARTV);
        Line* after = edge->next(ENDV);
        int32_t at = loop.removeEdge(edge);
        if (firstFromSeam && before != nullptr) {
            before->setPvector(pvector(before->getStart(), k0));
        } else {
            loop.insertEdge(reversedCopy(*first, kTurnMarker), at++);
        }
        if (third != nullptr) {
            loop.insertEdge(reversedCopy(*third, kTurnMarker), at++);
        }
        if (secondFromSeam && after != nullptr) {
            after->setPvector(pvector(k1, after->getEndPoint(ENDV)));
            after->setFlags(uint8_t(after->getFlags() | kTurnMarker));
        } else {
            loop.insertEdge(reversedCopy(*second, kTurnMarker), at);
        }
        loop.clearCache();

        // The sliver: the arc, then its tangents back to its start.
        polyLine* empty = outer.cloneEmpty();
        std::unique_ptr<polyLineS> sliver(dynamic_cast<polyLineS*>(empty));
        if (sliver == nullptr) {
            delete empty;
            sliver = std::make_unique<polyLineS>();
        }
        edge->setListIndex(-1);
        sliver->appendEdge(edge);
        second->setFlags(uint8_t(second->getFlags() | kTurnMarker));
        second->setListIndex(-1);
        sliver->appendEdge(second.release());
        if (third != nullptr) {
            third->setListIndex(-1);
            sliver->appendEdge(third.release());
        }
        first->setListIndex(-1);
        sliver->appendEdge(first.release());
        sliver->setClosed(true);
        sliver->recalculate();
        std::unique_ptr<polyLineS> straight(sliver->toSegments(7.5, 0.0, DBL_MAX));
        if (straight != nullptr && straight->numEdges() > 2) {
            straight->deleteContainedChain();
            slivers.push_back(std::move(straight));
        }
    }
    loop.recalculate();
}

// Hands out the pieces of one loop of a straight-edged region.
void appendPieces(const polyLineS& polygon, std::vector<Loop> loops, std::vector<std::unique_ptr<polyLineS>>& pieces)
{
    std::vector<Loop> simple;
    for (Loop& loop : loops) {
        cutReflexCorners(std::move(loop), simple);
    }
    for (const Loop& loop : simple) {
        if (loop.size() >= 3 && std::fabs(signedArea(loop)) > 0.0) {
            std::unique_ptr<polyLineS> piece(makePiece(polygon, loop));
            piece->refreshTurnMarkers();
            pieces.push_back(std::move(piece));
        }
    }
}

} // namespace

void normalizeHoleChain(polyLineS& outer)
{
    if (outer.getNextLoop() == nullptr) {
        return;
    }
    std::vector<std::unique_ptr<polyLineS>> holes;
    while (polyLineS* hole = outer.getNextLoop()) {
        hole->removeFromContainer();
        hole->reverse(false);
        holes.emplace_back(hole);
    }
    std::unique_ptr<polyLine> current(dynamic_cast<polyLine*>(outer.clone()));
    bool whole = current != nullptr;
    for (const std::unique_ptr<polyLineS>& hole : holes) {
        if (!whole) {
            break;
        }
        std::vector<polyLine*> results;
        mergePolyLines(current.get(), hole.get(), results, 2);
        std::vector<std::unique_ptr<polyLine>> owned(results.begin(), results.end());
        if (owned.size() != 1) {
            whole = false;
            break;
        }
        current = std::move(owned.front());
    }
    auto* result = dynamic_cast<polyLineS*>(current.get());
    if (!whole || result == nullptr) {
        for (auto it = holes.rbegin(); it != holes.rend(); ++it) {
            (*it)->reverse(false);
            outer.addContained(it->release(), false);
        }
        return;
    }
    outer.deleteAllEdges();
    outer.copyEdgesFrom(*result);
    outer.setClosed(true);
    while (polyLineS* hole = result->getNextLoop()) {
        hole->removeFromContainer();
        if (!outer.addContained(hole, true)) {
            delete hole;
        }
    }
    outer.clearCache();
    outer.recalculate();
}

void splitIntoSimplePieces(const polyLineS& polygon, std::vector<std::unique_ptr<polyLineS>>& pieces,
                           double chordLength)
{
    if (!polygon.isClosed() || polygon.numEdges() == 0) {
        return;
    }
    std::unique_ptr<polyLineS> work(new polyLineS(polygon, true, true));
    if (work->isContained()) {
        work->deleteContainedChain();
    }
    work->removeZeroLengthEdges();
    // The region lies right of the outline and right of its holes: the
    // outline clockwise, its holes the other way round.
    if (work->getArea() < 0.0) {
        work->reverse(false);
    }
    for (polyLineS* hole = work->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        if (hole->getArea() > 0.0) {
            hole->reverse(false);
        }
    }
    cutOffArcSegments(*work, polygon, pieces);
    std::vector<std::unique_ptr<polyLineS>> slivers;
    replaceArcsByTangents(*work, *work, slivers);
    for (polyLineS* hole = work->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        replaceArcsByTangents(*hole, *work, slivers);
    }
    for (const std::unique_ptr<polyLineS>& sliver : slivers) {
        Loop loop = loopOf(*sliver);
        if (signedArea(loop) < 0.0) {
            loop = reversedLoop(loop);
        }
        appendPieces(polygon, {std::move(loop)}, pieces);
    }

    // The polygon operations see chords only, so the holes are cleaned once
    // the arcs are straight.
    std::unique_ptr<polyLineS> straight(work->toSegments(7.5, chordLength, DBL_MAX));
    if (straight == nullptr) {
        return;
    }
    normalizeHoleChain(*straight);
    if (straight->getArea() < 0.0) {
        straight->reverse(false);
    }
    for (polyLineS* hole = straight->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        if (hole->getArea() > 0.0) {
            hole->reverse(false);
        }
    }
    Loop outline = loopOf(*straight);
    std::vector<Loop> holes;
    for (const polyLineS* hole = straight->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        Loop loop = loopOf(*hole);
        if (loop.size() >= 3) {
            holes.push_back(std::move(loop));
        }
    }
    if (outline.size() < 3) {
        return;
    }
    if (holes.empty()) {
        // An outline that crosses itself gives loops of either sense; each is
        // turned so that its region lies right of its edges.
        std::vector<Loop> loops;
        splitAtCrossings(outline, loops);
        for (Loop& loop : loops) {
            if (signedArea(loop) < 0.0) {
                loop = reversedLoop(loop);
            }
        }
        appendPieces(polygon, std::move(loops), pieces);
        return;
    }
    // Holes nearest the right first, so that each bridge sees the outline.
    std::vector<size_t> order(holes.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    auto maxX = [&holes](size_t i) {
        double x = holes[i].front().p.x;
        for (const Corner& c : holes[i]) {
            x = std::max(x, c.p.x);
        }
        return x;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return maxX(a) > maxX(b); });
    std::vector<Loop> pending;
    for (size_t i : order) {
        pending.push_back(holes[i]);
    }
    // A hole that no bridge reaches yet may be reached once others are in.
    bool progress = true;
    while (!pending.empty() && progress) {
        progress = false;
        for (size_t i = 0; i < pending.size(); ++i) {
            if (bridgeHole(outline, pending[i], pending)) {
                pending.erase(pending.begin() + std::ptrdiff_t(i));
                progress = true;
                break;
            }
        }
    }
    appendPieces(polygon, {std::move(outline)}, pieces);
}

namespace {

// Cuts a loop that passes through one point twice (a pinch, where two parts
// of the outline touch) into the loops on either side of that point.
void splitAtPinches(Loop loop, std::vector<Loop>& out)
{
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if ((i == 0 && j == n - 1) || loop[i].p.distanceTo(loop[j].p) >= kPointTolerance) {
                continue;
            }
            const Loop first(loop.begin() + std::ptrdiff_t(i), loop.begin() + std::ptrdiff_t(j));
            Loop second(loop.begin() + std::ptrdiff_t(j), loop.end());
            second.insert(second.end(), loop.begin(), loop.begin() + std::ptrdiff_t(i));
            splitAtPinches(first, out);
            splitAtPinches(std::move(second), out);
            return;
        }
    }
    if (n >= 3) {
        out.push_back(std::move(loop));
    }
}

} // namespace

std::vector<polyLineS*> splitAtAllCrossings(polyLineS& polygon)
{
    if (!polygon.isClosed() || polygon.numEdges() == 0) {
        return {};
    }
    Loop outline;
    for (Line* edge : polygon.getEdges()) {
        outline.push_back({edge->getStart(), edge, false});
    }
    std::vector<Loop> crossed;
    splitAtCrossings(outline, crossed);
    std::vector<Loop> loops;
    for (Loop& loop : crossed) {
        splitAtPinches(std::move(loop), loops);
    }
    if (loops.size() == 1 && loops.front().size() == outline.size()) {
        return {&polygon};
    }
    std::vector<polyLineS*> result;
    for (const Loop& loop : loops) {
        result.push_back(makePiece(polygon, loop));
    }
    return result;
}
