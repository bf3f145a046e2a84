// Measures of a deck outline: the ledger edge along the house, the spans of
// a line across the outline, the outline's extent across a line, how many
// bands fit inside, the longest edges by direction, spans along walls, and
// the beam lines along the deck's free edges.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "cad/PolylineCrossings.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/DeckLayout.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kMostOutlineHits = 12;
constexpr double kOutlineHitReach = 1000.0;
constexpr int32_t kMostEdgeBeamCandidates = 48;

bool isDeckArcEdge(const Line& edge)
{
    return edge.which() == 40;
}

int32_t outlineHits(const polyLine& outline, const pvector& segment, std::vector<mergePoint>& hits)
{
    return intersectSegmentWithPolyLine(outline, segment, hits, kMostOutlineHits, kOutlineHitReach);
}

void removeRecord(beamLineRecord* records, int32_t& count, int32_t k)
{
    for (int32_t j = k; j + 1 < count; ++j) {
        records[j] = records[j + 1];
    }
    --count;
}

} // namespace

// --- The ledger edge ------------------------------------------------------------------------

int32_t findLedgerEdge(platForm& platform, plan& floor, pvector& segment, uint8_t& ledgerFound,
                       const pvector* direction)
{
    segment = pvector(Location2(0.0, 0.0), Vector2(0.0, 0.0, 0.0));
    double best = 0.0;
    int32_t result = -1;
    const Line* longest = nullptr;
    const plan::WallFilter filter = plan::ExcludeInvisibleBeamRail();
    for (polyLineS* loop = &platform; loop != nullptr; loop = loop->getNextLoop()) {
        for (Line* edge : loop->getEdges()) {
            if (edge == nullptr) {
                continue;
            }
            edge->setFlags(uint8_t(edge->getFlags() & ~kDeckAlongWallFlag));
            if (direction != nullptr &&
                std::fabs(direction->getDirection(STARTV).cross(edge->getDirection(STARTV))) < 0.7) {
                continue;
            }
            const pvector line = edge->getPvector();
            const Location2 middle = edge->pointAtDistance2(edge->getLength() * 0.5, STARTV);
            Wall* wall = floor.findNearestWallToSegment(middle, &line, 8.0 * gRoundUnitsPerInch, 0.02, filter);
            if (wall != nullptr && !wall->isCurved()) {
                edge->setFlags(uint8_t(edge->getFlags() | kDeckAlongWallFlag));
                bool none = false;
                const pvector overlap = line.overlapWith(wall->getReferenceLine(), none);
                const double signedLength = none ? -overlap.getLength() : overlap.getLength();
                if (signedLength > best) {
                    best = signedLength;
                    segment = overlap;
                    result = edge->getListIndex();
                }
            }
            if (longest == nullptr || edge->getLength() > longest->getLength()) {
                longest = edge;
            }
        }
    }
    ledgerFound = 1;
    if (longest == nullptr || best >= 4.0 * gUnitsPerFoot || best >= longest->getLength()) {
        return result;
    }
    ledgerFound = 0;
    segment = longest->getPvector();
    return longest->getListIndex();
}

// --- Spans and extents ----------------------------------------------------------------------

int32_t spansAcrossOutline(const polyLine& outline, const pvector& segment, uint8_t outer, beamLineRecord* records,
                           int32_t capacity)
{
    std::vector<mergePoint> hits;
    const int32_t n = outlineHits(outline, segment, hits);
    const int32_t count = std::min(n, capacity);
    if (count < 2) {
        return 0;
    }
    int32_t made = 0;
    for (int32_t k = 0; 2 * k + 1 < count; ++k) {
        const mergePoint& a = hits[size_t(2 * k)];
        const mergePoint& b = hits[size_t(2 * k + 1)];
        beamLineRecord& r = records[made++];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        r.line = length * length > 0.0 ? pvector(Location2(a.x, a.y), Vector2(dx / length, dy / length, length))
                                       : pvector(Location2(a.x, a.y), Vector2(0.0, 1.0, 0.0));
        r.startEdge = a.plin[1];
        r.endEdge = b.plin[1];
        r.outer = outer;
        r.removed = 0;
    }
    return made;
}

void outlineExtentAcross(const polyLine& outline, const pvector& reference, double& least, double& greatest)
{
    least = 0.0;
    greatest = 0.0;
    const Vector2 u = reference.getDirection(STARTV);
    const Location2& r = reference.getStart();
    auto take = [&](const Location2& p) {
        const double s = u.dx * (r.y - p.y) - u.dy * (r.x - p.x);
        least = std::min(least, s);
        greatest = std::max(greatest, s);
    };
    for (const Line* edge : outline.getEdges()) {
        if (edge == nullptr) {
            continue;
        }
        take(edge->getStart());
        if (isDeckArcEdge(*edge)) {
            // The arc's extreme points across the line lie on the diameter
            // square to it.
            const auto* arc = static_cast<const cirArc*>(edge);
            const Location2 c = arc->getCenter();
            const double radius = arc->getRadius();
            for (const double side : {radius, -radius}) {
                const Location2 p(c.x + u.dy * side, c.y - u.dx * side);
                int16_t end = 0;
                if (arc->closestPoint(end, p) < 0.0 && arc->isPointOn(p, 0.001 * gRoundUnitsPerInch)) {
                    take(p);
                }
            }
        }
    }
}

void limitBandCount(const polyLine& outline, int32_t& count, double bandWidth)
{
    const std::vector<Line*> edges = outline.getEdges();
    if (edges.size() < 2) {
        count = 0;
        return;
    }
    double w = std::numeric_limits<double>::max();
    auto rightNormal = [](const Line& e) {
        const Vector2 d = e.getDirection(STARTV);
        return Vector2(d.dy, -d.dx, 1.0);
    };
    auto cornerLine = [&](const Line& before, const Line& after) {
        const Vector2 a = rightNormal(before);
        const Vector2 b = rightNormal(after);
        double dx = a.dx + b.dx;
        double dy = a.dy + b.dy;
        const double length = std::hypot(dx, dy);
        if (length > 0.0) {
            dx /= length;
            dy /= length;
        }
        return pvector(after.getStart(), Vector2(dx, dy, 1.0));
    };
    pvector startLine = cornerLine(*edges.back(), *edges.front());
    for (size_t i = 0; i < edges.size(); ++i) {
        const Line& e = *edges[i];
        const Line& next = *edges[(i + 1) % edges.size()];
        const pvector endLine = cornerLine(e, next);
        bool parallel = false;
        const Location2 meet = endLine.intersect(startLine, parallel, 0.0001);
        if (!parallel) {
            const double f = deckRightOf(e.getPvector(), meet);
            if (0.0 < f && f < w) {
                w = f;
            }
        }
        for (size_t j = 0; j < edges.size(); ++j) {
            const Line& other = *edges[j];
            if (std::abs(int64_t(j) - int64_t(i)) <= 1) {
                continue;
            }
            const Vector2 a = e.getDirection(STARTV);
            const Vector2 b = other.getDirection(STARTV);
            if (a.isParallelTo(b, 0.0001) && a.dot(b) < 0.0) {
                const double v = deckRightOf(e.getPvector(), other.getPosition());
                if (0.0 < v && v < w) {
                    w = v;
                }
            }
        }
        startLine = endLine;
    }
    // No width found: the count stays (w / b would not fit a count).
    if (!(w < std::numeric_limits<double>::max()) || !(bandWidth > 0.0)) {
        return;
    }
    const double n = std::trunc(w / bandWidth);
    if (n < double(count)) {
        count = int32_t(std::max(0.0, n));
    }
}

bool longestEdgesByDirection(const polyLine& outline, const Vector2& direction, int32_t indices[4])
{
    double best[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        indices[i] = -1;
    }
    bool found = false;
    const Vector2 across(direction.dy, -direction.dx, 1.0);
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (outline.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& e = outline.getLine(i);
        const Vector2 d = e.getDirection(STARTV);
        int slot = -1;
        if (d.isParallelTo(direction, 0.0001)) {
            slot = d.isSameDirection(direction, 0.0001) ? 0 : 1;
        } else if (d.isPerpendicularTo(direction, 0.0001)) {
            slot = d.isSameDirection(across, 0.0001) ? 2 : 3;
        }
        if (slot < 0) {
            continue;
        }
        found = true;
        if (e.getLength() > best[slot]) {
            best[slot] = e.getLength();
            indices[slot] = i;
        }
    }
    return found;
}

void dropSpansAlongWalls(beamLineRecord* records, const platForm& platform, int32_t& count, double width)
{
    plan* floor = platform.getPlatformPlan();
    if (floor == nullptr || count <= 0) {
        return;
    }
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    const double limit = std::min(width / 2.0, 4.0 * gUnitsPerFoot);
    for (int32_t k = 0; k < count;) {
        const pvector& span = records[k].line;
        const Location2 m = span.getMidPoint();
        bool removed = false;
        for (const Line* edge : platform.getEdges()) {
            if (edge == nullptr || !edge->getDirection(STARTV).isParallelTo(span.getDirection(STARTV), 0.01) ||
                !(std::fabs(deckRightOf(edge->getPvector(), m)) < limit)) {
                continue;
            }
            const platEd* record = platEd::of(*edge);
            const int32_t wallNo = record != nullptr ? record->wallNo : -1;
            Wall* wall = wallNo >= 0 && wallNo < walls.size() ? walls.getAt(wallNo) : nullptr;
            if (wall == nullptr || !wall->isParallelTo(span.getDirection(STARTV), 0.01) || wall->isInvisible() ||
                wall->isRailing()) {
                continue;
            }
            if (wall->getReferenceLine().signedOverlapLength(span) > 0.8 * span.getLength()) {
                removeRecord(records, count, k);
                removed = true;
                break;
            }
        }
        if (!removed) {
            ++k;
        }
    }
}

// --- Edge beam lines ------------------------------------------------------------------------

void addEdgeBeamLines(Document& document, const platForm& platform, const pvector& direction,
                      beamLineRecord* records, int32_t& count, int32_t capacity)
{
    plan* floor = document.getFloorPlan(platform.getFloorNo());
    if (floor == nullptr) {
        return;
    }
    const double inch = gRoundUnitsPerInch;
    const double foot = gUnitsPerFoot;
    const Vector2 u = direction.getDirection(STARTV);
    const plan::WallFilter filter = plan::ExcludeInvisibleBeamRail();
    std::vector<beamLineRecord> candidates;
    std::vector<mergePoint> hits;

    // Phase 1: a candidate inside each free edge that runs with the beams.
    for (const Line* edge : platform.getEdges()) {
        if (edge == nullptr || isDeckArcEdge(*edge)) {
            continue;
        }
        const double c = edge->getDirection(STARTV).dot(u);
        if (std::fabs(c) < 0.7) {
            continue;
        }
        const pvector line = edge->getPvector();
        Wall* wall = floor->findNearestWallToSegment(line.getMidPoint(), &line, 10.0 * inch, 0.1, filter);
        if ((wall != nullptr && !wall->isCurved()) || !(edge->getLength() > 2.0 * foot)) {
            continue;
        }
        pvector h = c < 0.0 ? line.getReversed() : line;
        const Vector2 own = line.getDirection(STARTV);
        h = pvector(Location2(h.getStart().x + own.dy * 16.0 * inch, h.getStart().y - own.dx * 16.0 * inch),
                    h.getVector());
        const int32_t n = outlineHits(platform, h, hits);
        double bestScore = inch;
        int32_t kept = -1;
        for (int32_t k = 0; k + 1 < n; k += 2) {
            const pvector pair(Location2(hits[size_t(k)].x, hits[size_t(k)].y),
                               Location2(hits[size_t(k + 1)].x, hits[size_t(k + 1)].y));
            const double score = h.signedOverlapLength(pair);
            if (score > bestScore) {
                bestScore = score;
                kept = k;
            }
        }
        if (kept < 0 || int32_t(candidates.size()) >= kMostEdgeBeamCandidates) {
            continue;
        }
        beamLineRecord g;
        g.line = pvector(Location2(hits[size_t(kept)].x, hits[size_t(kept)].y),
                         Location2(hits[size_t(kept + 1)].x, hits[size_t(kept + 1)].y));
        g.startEdge = hits[size_t(kept)].plin[1];
        g.endEdge = hits[size_t(kept + 1)].plin[1];
        for (int16_t j = 0; j < 2; ++j) {
            const Location2 t = h.getEndPoint(j);
            if (g.line.distanceAlong(j, t) > foot) {
                g.line.moveEndTo(j, h.getPointAlong(-6.0 * inch, j));
                (j == 0 ? g.startEdge : g.endEdge) = nullptr;
            }
        }
        g.outer = 1;
        g.removed = 0;
        candidates.push_back(g);
    }

    // Phase 2: candidates that cross within both stop at the crossing.
    for (size_t r = 0; r < candidates.size(); ++r) {
        for (size_t s = r + 1; s < candidates.size(); ++s) {
            bool parallel = false;
            const Location2 x = candidates[r].line.intersect(candidates[s].line, parallel, 0.01);
            if (parallel) {
                continue;
            }
            int16_t er = 0;
            int16_t es = 0;
            const double a = candidates[r].line.offsetBeyondNearestEnd(x, er);
            const double b = candidates[s].line.offsetBeyondNearestEnd(x, es);
            if (a <= 0.0 && b <= 0.0) {
                candidates[r].line.moveEndTo(er, x);
                candidates[s].line.moveEndTo(es, x);
            }
        }
    }

    // Phase 3: the candidates against the regular spans, in two passes.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t gi = 0; gi < candidates.size();) {
            beamLineRecord& g = candidates[gi];
            double best = 32766.0;
            int32_t match = -1;
            for (int32_t ri = 0; ri < count; ++ri) {
                const pvector& rl = records[ri].line;
                bool none = false;
                const pvector o = g.line.overlapWith(rl, none);
                if (none || o.getLength() < 6.0 * inch) {
                    continue;
                }
                const double uo = deckRightOf(rl, o.getStart());
                const double vo = deckRightOf(rl, o.getEndPoint(ENDV));
                const double d = std::min(std::fabs(uo), std::fabs(vo));
                if ((d < 16.0 * inch && d < best) || ((uo < 0.0) != (vo < 0.0))) {
                    match = ri;
                    best = d;
                }
            }
            if (match < 0) {
                ++gi;
                continue;
            }
            beamLineRecord& r = records[match];
            if (pass == 0) {
                const double c = r.line.signedOverlapLength(g.line);
                const double s = std::fabs(g.line.getDirection(STARTV).dot(r.line.getDirection(STARTV))) *
                                 g.line.getLength();
                const double l = r.line.getLength();
                if (l - 6.0 * inch < s && 0.9 * c < l) {
                    r.removed = 1;
                } else if (l > s - inch && 0.9 * c < s) {
                    g.removed = 1;
                }
            } else {
                bool parallel = false;
                const Location2 x = r.line.intersect(g.line, parallel, 0.01);
                if (!parallel) {
                    int16_t er = 0;
                    int16_t eg = 0;
                    const double a = r.line.offsetBeyondNearestEnd(x, er);
                    const double b = g.line.offsetBeyondNearestEnd(x, eg);
                    if (a > b) {
                        r.line.moveEndTo(er, r.line.getPointAlong(36.0 * inch - a, er));
                        (er == 0 ? r.startEdge : r.endEdge) = nullptr;
                    } else {
                        g.line.moveEndTo(eg, g.line.getPointAlong(36.0 * inch - b, eg));
                        (eg == 0 ? g.startEdge : g.endEdge) = nullptr;
                    }
                }
            }
            const bool gone = g.removed != 0;
            if (r.removed != 0) {
                removeRecord(records, count, match);
            }
            if (gone) {
                candidates.erase(candidates.begin() + std::ptrdiff_t(gi));
            } else {
                ++gi;
            }
        }
    }

    // Phase 4: what is left joins the caller's records.
    for (const beamLineRecord& g : candidates) {
        if (g.removed == 0 && count < capacity) {
            records[count++] = g;
        }
    }
}
