// Clean-ups of a roof section's outline before it is built.
#include <cmath>

#include "cad/Line.h"
#include "foundation/Units.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

constexpr double kCleanupSameWay = 0.0001;
constexpr double kCleanupSamePitch = 0.01;

} // namespace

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
    for (const int32_t n : {prevIndex(i), nextIndex(i)}) {
        if (n == i || isEdgeSlotEmpty(n)) {
            continue;
        }
        const pvector& neighbour = getLine(n).getPvector();
        // The neighbour's direction away from the joint.
        const double sign = n == prevIndex(i) ? -1.0 : 1.0;
        const double along = sign * (neighbour.getVector().dx * nx + neighbour.getVector().dy * ny);
        // Moving towards the neighbour's far end shortens it: by more than
        // its length it would turn round.
        if ((along >= 0.0) == (distance >= 0.0) && std::fabs(distance) > std::fabs(along) * neighbour.getLength() + 1e-9) {
            return false;
        }
    }
    return true;
}

void roofSec::alignParallelEdges()
{
    const double reach = 3.0 * gRoundUnitsPerInch;
    for (int32_t qi = 0; qi < numEdges(); ++qi) {
        for (int32_t ri = 0; ri < numEdges(); ++ri) {
            auto* q = ri == qi || isEdgeSlotEmpty(qi) ? nullptr : dynamic_cast<roofSurf*>(&getLine(qi));
            auto* r = q == nullptr || isEdgeSlotEmpty(ri) ? nullptr : dynamic_cast<roofSurf*>(&getLine(ri));
            if (r == nullptr) {
                continue;
            }
            const auto excluded = [](const roofSurf& s) {
                return s.isVertical() || (s.getSurfFlags() & roofSurf::kGableLinePiece) != 0;
            };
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

void roofSec::markShortEdgesBetween(double maxLength)
{
    for (int32_t i = 0; i < numEdges(); ++i) {
        auto* edge = isEdgeSlotEmpty(i) ? nullptr : dynamic_cast<roofSurf*>(&getLine(i));
        auto* before = edge == nullptr ? nullptr : dynamic_cast<roofSurf*>(&getLine(prevIndex(i)));
        auto* after = edge == nullptr ? nullptr : dynamic_cast<roofSurf*>(&getLine(nextIndex(i)));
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

void roofSec::absorbShortEdges(double maxLength)
{
    for (int32_t i = 0; i < numEdges() && numEdges() > 3; ++i) {
        if (isEdgeSlotEmpty(i) || getLine(i).which() != 31) {
            continue;
        }
        Line& edge = getLine(i);
        const pvector q = edge.getPvector();
        if (q.getLength() > maxLength) {
            continue;
        }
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
            deleteEdge(&edge);
            clearCache();
            --i;
            break;
        }
    }
}
