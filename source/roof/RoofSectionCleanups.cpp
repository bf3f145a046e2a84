// Clean-ups of a roof section's outline before it is built.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "document/plan.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// Compared per component, so two directions match only when they point the same way: (1, 0) and
// (-1, 0) differ by 2 and are not a pair. For unit directions the limit is about 0.0001 radians.
constexpr double kCleanupSameWay = 0.0001;
// In degrees, the measure getPitchAngle() uses.
constexpr double kCleanupSamePitch = 0.01;

} // namespace

// Tells whether offsetting edge i leaves both neighbours with their direction of run. A positive
// distance moves the edge to its right, a negative one to its left, as offsetEdge() is used here.
// The caller has to ask first and then move by the same distance.
bool roofSec::canMoveEdgeBy(int32_t i, double distance) const
{
    if (isEdgeSlotEmpty(i)) {
        return false;
    }
    const Line& edge = getLine(i);
    const Vector2& d = edge.getPvector().getVector();
    // The right normal, along which the edge moves.
    const double nx = d.dy;
    const double ny = -d.dx;
    // An empty neighbour slot, or an edge that is its own neighbour, sets no limit on the move.
    for (const int32_t n : {prevIndex(i), nextIndex(i)}) {
        if (n == i || isEdgeSlotEmpty(n)) {
            continue;
        }
        const pvector& neighbour = getLine(n).getPvector();
        // The neighbour's direction away from the joint.
        const double sign = n == prevIndex(i) ? -1.0 : 1.0;
        // The share of each unit of the neighbour's length that counts along the move. For an edge
        // running (1, 0) the right normal is (0, -1); a next edge running (0, -1) for 10 gives 1,
        // so a move of 12 is refused, while -12 lengthens that edge and passes.
        const double along = sign * (neighbour.getVector().dx * nx + neighbour.getVector().dy * ny);
        // Moving towards the neighbour's far end shortens it: by more than
        // its length it would turn round.
        if ((along >= 0.0) == (distance >= 0.0) && std::fabs(distance) > std::fabs(along) * neighbour.getLength() + 1e-9) {
            return false;
        }
    }
    return true;
}

// Puts edges of the same direction and pitch that lie less than 3 units apart sideways onto one
// line. Each pair comes up in both orders; once it is lined up, the second visit finds next to no
// distance left.
void roofSec::alignParallelEdges()
{
    const double reach = 3.0 * gRoundUnitsPerInch;
    for (int32_t qi = 0; qi < numEdges(); ++qi) {
        for (int32_t ri = 0; ri < numEdges(); ++ri) {
            // Both pointers end up null for an edge paired with itself, an empty slot or a line
            // that is no roofSurf, so the single test of r covers all these cases.
            auto* q = ri == qi || isEdgeSlotEmpty(qi) ? nullptr : dynamic_cast<roofSurf*>(&getLine(qi));
            auto* r = q == nullptr || isEdgeSlotEmpty(ri) ? nullptr : dynamic_cast<roofSurf*>(&getLine(ri));
            if (r == nullptr) {
                continue;
            }
            // Gables and gable-line pieces neither move nor serve as the line to move to.
            const auto excluded = [](const roofSurf& s) {
                return s.isVertical() || (s.getSurfFlags() & roofSurf::kGableLinePiece) != 0;
            };
            // These refer to the edges' own vectors, so they have to be used before either edge is
            // offset.
            const Vector2& dq = q->getPvector().getVector();
            const Vector2& dr = r->getPvector().getVector();
            if (excluded(*q) || excluded(*r) || q->getPvector().getLength() <= 0.0 || r->getPvector().getLength() <= 0.0 ||
                std::fabs(dq.dx - dr.dx) >= kCleanupSameWay || std::fabs(dq.dy - dr.dy) >= kCleanupSameWay ||
                std::fabs(q->getPitchAngle() - r->getPitchAngle()) >= kCleanupSamePitch) {
                continue;
            }
            // r's start seen from q's line, positive on its right.
            const Location2& start = r->getPvector().getStart();
            const Location2& from = q->getPvector().getStart();
            const double e = (start.x - from.x) * dq.dy - (start.y - from.y) * dq.dx;
            if (std::fabs(e) >= reach) {
                continue;
            }
            // The edge further right is moved left onto the other's line if its neighbours allow
            // it. With q running (1, 0) along y = 0 and r starting at y = -2, e is 2 and r moves
            // by -2. If r can't move, q goes right by 2 instead.
            if (e > 0.0 && canMoveEdgeBy(ri, -e)) {
                offsetEdge(ri, -e);
            } else if (e != 0.0 && canMoveEdgeBy(qi, e)) {
                offsetEdge(qi, e);
            }
        }
    }
}

namespace {

bool runsSameWay(const Line& a, const Line& b)
{
    const Vector2& da = a.getPvector().getVector();
    const Vector2& db = b.getPvector().getVector();
    return std::fabs(da.dx - db.dx) < kCleanupSameWay && std::fabs(da.dy - db.dy) < kCleanupSameWay;
}

} // namespace

// Changes flags only, never the outline. A short edge between a gable and a sloped edge that run
// the same way gets the break mark; a sloped one between two gables loses it. Between two sloped
// edges the mark stays as it was.
void roofSec::markShortEdgesBetween(double maxLength)
{
    for (int32_t i = 0; i < numEdges(); ++i) {
        auto* edge = isEdgeSlotEmpty(i) ? nullptr : dynamic_cast<roofSurf*>(&getLine(i));
        auto* before = edge == nullptr ? nullptr : dynamic_cast<roofSurf*>(&getLine(prevIndex(i)));
        auto* after = edge == nullptr ? nullptr : dynamic_cast<roofSurf*>(&getLine(nextIndex(i)));
        // The test against the edge itself covers an outline of one edge, where the previous index
        // leads back to the start.
        if (before == nullptr || after == nullptr || before == edge || edge->getPvector().getLength() > maxLength ||
            !runsSameWay(*before, *after)) {
            continue;
        }
        if (before->isVertical() != after->isVertical()) {
            edge->setSurfFlags(edge->getSurfFlags() | roofSurf::kBreakSurface);
        } else if (before->isVertical() && !edge->isVertical()) {
            edge->setSurfFlags(edge->getSurfFlags() & ~roofSurf::kBreakSurface);
        }
    }
}

// Merges a short edge into a neighbour that runs the same way and is at least as long. The outer
// ends of the two stay in place and the corner between them goes, so an edge of 1 after one of 10
// leaves a single edge of 11.
void roofSec::absorbShortEdges(double maxLength)
{
    // The count is read again on each pass because edges are deleted inside the loop; stopping at
    // three keeps the outline a closed shape with an area.
    for (int32_t i = 0; i < numEdges() && numEdges() > 3; ++i) {
        if (isEdgeSlotEmpty(i) || getLine(i).which() != 31) {
            continue;
        }
        Line& edge = getLine(i);
        // A copy, since the edge itself is deleted below.
        const pvector q = edge.getPvector();
        if (q.getLength() > maxLength) {
            continue;
        }
        // The previous edge is tried first and wins when both would do.
        for (const bool previous : {true, false}) {
            const int32_t n = previous ? prevIndex(i) : nextIndex(i);
            if (n == i || isEdgeSlotEmpty(n)) {
                continue;
            }
            Line& neighbour = getLine(n);
            const pvector r = neighbour.getPvector();
            if (r.getLength() < q.getLength() || !runsSameWay(neighbour, edge)) {
                continue;
            }
            // The neighbour reaches over the short edge to its far end.
            neighbour.setPvector(previous ? pvector(r.getStart(), q.getEndPoint(ENDV)) : pvector(q.getStart(), r.getEndPoint(ENDV)));
            // The neighbour already spans the gap at this point, so the edge can go.
            deleteEdge(&edge);
            clearCache();
            // The next edge takes over this index, and stepping back has it examined too. At index
            // 0 this gives -1, which the loop raises to 0 again.
            --i;
            break;
        }
    }
}

namespace {

// The bearing mark and the mark that keeps an edge out of gable handling.
constexpr uint32_t kCleanupBearing = roofSurf::kCornerBreaks;
constexpr uint32_t kCleanupExcluded = roofSurf::kMergeVertical;
// A hundred times looser than kCleanupSameWay, as the edges on either side of a connector need
// only run roughly alike.
constexpr double kConnectorSameWay = 0.01;
constexpr double kLongestConnector = 2.1;
constexpr double kShortestConnector = 0.0001;
// How far (units) a gable drawn in stands past the eave's line.
constexpr double kConnectorCrossing = 0.001;
constexpr double kOnStandardAngle = 0.0001;
// Edges more than this off a standard angle (radians) turn only when their
// far end moves less than kWidestSnap units.
constexpr double kFarOffAngle = 0.013;
constexpr double kWidestSnap = 4.0;
// Facing gables closer than this (units) meet; their neighbours must be
// longer than kGableNeighbour units.
constexpr double kFacingGableGap = 12.0;
constexpr double kGableNeighbour = 13.0;

bool cleanupIsBearingGable(const roofSurf& s)
{
    return s.isVertical() && (s.getSurfFlags() & kCleanupBearing) != 0 && (s.getSurfFlags() & kCleanupExcluded) == 0;
}

} // namespace

// Squares up the short edge between a gable and an eave that run the same way, and gives it the
// eave's pitch and flags. The edge after it is stretched or cut to meet the new corner.
void roofSec::fixShortConnectors()
{
    const double u = gRoundUnitsPerInch;
    // With fewer than three edges the previous and the next edge would be the same one.
    if (numEdges() < 3) {
        return;
    }
    for (int32_t i = 0; i < numEdges(); ++i) {
        roofSurf* r = surfaceOrNull(i);
        roofSurf* q = surfaceOrNull(prevIndex(i));
        roofSurf* w = surfaceOrNull(nextIndex(i));
        if (r == nullptr || q == nullptr || w == nullptr || q == r || w == r) {
            continue;
        }
        const Vector2& dq = q->getPvector().getVector();
        const Vector2& dw = w->getPvector().getVector();
        const double length = r->getPvector().getLength();
        // Exactly one of the two outer edges must be vertical, and the length must lie strictly
        // between the two limits.
        if (std::fabs(dq.dx - dw.dx) >= kConnectorSameWay || std::fabs(dq.dy - dw.dy) >= kConnectorSameWay ||
            length <= kShortestConnector * u || length >= kLongestConnector * u || q->isVertical() == w->isVertical()) {
            continue;
        }
        roofSurf* sloped = q->isVertical() ? w : q;
        // Square to the two, from q's line across to w's.
        const Location2 from = q->getPvector().getEndPoint(ENDV);
        // Positive when w lies left of q. With q running (1, 0) to its end at (10, 0) and w
        // starting at (11, 1), across is 1 and the new corner is (10, 1), so w begins one unit
        // earlier.
        const double across = -rightOfLine(q->getPvector(), w->getPvector().getStart());
        if (std::fabs(across) > 0.0) {
            const Location2 to(from.x - dq.dy * across, from.y + dq.dx * across);
            r->setPvector(pvector(from, to));
            pvector next = w->getPvector();
            next.setEndPoint(STARTV, to);
            w->setPvector(next);
        }
        // The connector runs from the gable's line towards the eave's: a
        // gable after it that stands out past the eave is drawn in, to just
        // past the eave's line.
        if (w->isVertical() && std::fabs(across) > 0.0) {
            // The sign of across carries the move over q's line from either side: at 1 the gable
            // goes right by slightly more than 1, at -1 left by as much.
            offsetEdge(nextIndex(i), across + std::copysign(kConnectorCrossing * u, across));
        }
        r->setSurfFlags(sloped->getSurfFlags() | roofSurf::kBreakSurface);
        r->setPitchAngle(sloped->getPitchAngle());
        clearCache();
    }
}

// Turns edges that are slightly off a standard angle onto it, each about one of its ends, and lets
// the neighbour at the other end grow or shrink to meet it.
void roofSec::snapEdgesToWallAngles(plan* floorPlan, bool useWalls, double tolerance)
{
    const double u = gRoundUnitsPerInch;
    for (int32_t i = 0; i < numEdges(); ++i) {
        roofSurf* e = surfaceOrNull(i);
        if (e == nullptr || e->which() != 31 || e->getPvector().getLength() <= 0.0) {
            continue;
        }
        const Vector2 d = e->getPvector().getDirection(STARTV);
        // The narrow tolerance comes first: an edge already on a standard angle is left alone, and
        // the wider search below sees only those that are off.
        if (findAngleCode(d, kOnStandardAngle) != 0) {
            continue;
        }
        const int16_t code = findAngleCode(d, tolerance);
        if (code == 0) {
            continue;
        }
        // The standard direction nearest the edge's own.
        Vector2 standard(angleCodeCos(code), angleCodeSin(code), 1.0);
        // The code's direction may point against the edge; turning it round keeps the way the
        // outline runs.
        if (standard.dx * d.dx + standard.dy * d.dy < 0.0) {
            standard = Vector2(-standard.dx, -standard.dy, 1.0);
        }
        // Signed angle from the standard direction to the edge, positive when the edge is turned
        // counterclockwise from it.
        const double deviation = std::atan2(standard.dx * d.dy - standard.dy * d.dx, standard.dx * d.dx + standard.dy * d.dy);
        const double length = e->getPvector().getLength();
        // At 0.02 radians an edge of 300 units would swing 6 units and is skipped, while one of
        // 100 swings 2 and is turned. Below 0.013 the length doesn't matter.
        if (std::fabs(deviation) >= kFarOffAngle && std::fabs(deviation) * length >= kWidestSnap * u) {
            continue;
        }
        if (floorPlan != nullptr && useWalls) {
            std::vector<plan::WallCandidate> walls;
            floorPlan->collectWallsNearPoint(e->getPvector().getMidPoint(), 0.0, walls, false, false);
            // With no wall at the edge's midpoint this is false, so the edge keeps its angle.
            const bool supported = std::any_of(walls.begin(), walls.end(), [&standard](const plan::WallCandidate& c) {
                if (c.wall == nullptr || c.wall->isCurved()) {
                    return false;
                }
                const Vector2& w = c.wall->getReferenceLine().getVector();
                // The cross product ignores sense, so a wall drawn the opposite way supports the
                // edge as well.
                return std::fabs(w.dx * standard.dy - w.dy * standard.dx) < kOnStandardAngle;
            });
            if (!supported) {
                continue;
            }
        }
        // A positive deviation turns the edge about its start, so its end
        // moves; a negative one about its end.
        const bool aboutStart = deviation > 0.0;
        const int32_t n = aboutStart ? nextIndex(i) : prevIndex(i);
        roofSurf* neighbour = surfaceOrNull(n);
        if (neighbour == nullptr || neighbour == e || neighbour->which() != 31) {
            continue;
        }
        const Location2 pivot = e->getPvector().getEndPoint(aboutStart ? STARTV : ENDV);
        const pvector turned(pivot, Vector2(standard.dx, standard.dy, 1.0));
        bool parallel = false;
        // The meeting point lies on the neighbour's own line, so the neighbour changes length but
        // not direction.
        const Location2 meet = turned.intersect(neighbour->getPvector(), parallel, 1e-9);
        if (parallel) {
            continue;
        }
        pvector other = neighbour->getPvector();
        other.setEndPoint(aboutStart ? STARTV : ENDV, meet);
        e->setPvector(aboutStart ? pvector(pivot, meet) : pvector(meet, pivot));
        neighbour->setPvector(other);
        clearCache();
        // Later edges are measured against the outline as it now stands, including the neighbour
        // just changed.
        recalculate();
    }
}

// Looks for a bearing gable that faces this one across a gap of less than 12 units and moves this
// one over the gap. Returns true after the first such move, false if nothing was moved.
bool roofSurf::pushFromFacingGable()
{
    const double u = gRoundUnitsPerInch;
    auto* section = dynamic_cast<roofSec*>(getOwnerPolyLine());
    const int32_t at = edgeIndexInSection();
    if (section == nullptr || at < 0) {
        return false;
    }
    const int32_t n = section->numEdges();
    const Vector2& dp = getPvector().getVector();
    // Candidates start three edges on and stop five short of coming round. With 10 edges and this
    // one at 0 they are 3, 4 and 5; with fewer than eight edges there are none.
    for (int32_t k = 0; k < n - 7; ++k) {
        const int32_t j = (at + 3 + k) % n;
        roofSurf* f = section->surfaceOrNull(j);
        roofSurf* before = section->surfaceOrNull(section->prevIndex(j));
        roofSurf* after = section->surfaceOrNull(section->nextIndex(j));
        if (f == nullptr || before == nullptr || after == nullptr || !cleanupIsBearingGable(*f) || f->getGableShift() != 0.0 ||
            before->isVertical() || after->isVertical() || before->getPvector().getLength() <= kGableNeighbour * u ||
            after->getPvector().getLength() <= kGableNeighbour * u) {
            continue;
        }
        const Vector2& df = f->getPvector().getVector();
        // Facing gables run in opposite directions, so their components add up to nearly zero.
        if (std::fabs(df.dx + dp.dx) >= kCleanupSameWay || std::fabs(df.dy + dp.dy) >= kCleanupSameWay) {
            continue;
        }
        // The gap lies outside the section, on this gable's left.
        const double d = -roofSec::rightOfLine(getPvector(), f->getPvector().getStart());
        if (d > 0.0 && d < kFacingGableGap * u) {
            // One unit more than the gap, so a gap of 5 moves this gable 6 units left, past the
            // other's line.
            section->offsetEdge(at, -(d + u));
            // The shift also marks the gable as moved. Both searches pass over a gable with a
            // shift, so the facing one doesn't answer with a move of its own.
            mGableShift = u + d;
            return true;
        }
    }
    return false;
}

void roofSec::separateFacingGables()
{
    const double u = gRoundUnitsPerInch;
    for (int32_t i = 0; i < numEdges(); ++i) {
        roofSurf* p = surfaceOrNull(i);
        roofSurf* before = surfaceOrNull(prevIndex(i));
        roofSurf* after = surfaceOrNull(nextIndex(i));
        if (p == nullptr || before == nullptr || after == nullptr || !cleanupIsBearingGable(*p) || p->getGableShift() != 0.0) {
            continue;
        }
        const bool bothSloped = !before->isVertical() && !after->isVertical();
        const bool bothLong =
            before->getPvector().getLength() > kGableNeighbour * u && after->getPvector().getLength() > kGableNeighbour * u;
        // Either condition is enough for the gable that moves, whereas pushFromFacingGable() asks
        // both of the gable it faces.
        if (bothSloped || bothLong) {
            p->pushFromFacingGable();
        }
    }
}
