// The edges of a new section joined where the walls under them left them:
// pieces of one wall line become one edge, and edges that do not meet are
// brought together.
#include <cmath>

#include "foundation/Units.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// Edges whose directions differ by less than this run the same way.
constexpr double kJoinSameWay = 0.01;
// Ends closer than this (units) lie on one line.
constexpr double kJoinInLine = 0.1;
// Ends closer than this (sum of the coordinate differences) touch.
constexpr double kJoinTouching = 0.01;
// Pitches closer than this (degrees) are one.
constexpr double kJoinSamePitch = 0.01;

// Where the lines of the two edges cross; false for parallel lines.
bool joinCrossing(const pvector& a, const pvector& b, Location2& at)
{
    bool parallel = false;
    at = a.intersect(b, parallel, 1e-9);
    return !parallel;
}

// Whether two edges carry the same roof: the same marks, pitch, upper pitch
// and its height, and the same overhang. The mark of an edge over an
// opening with a gable does not change its roof: the eave beside the
// opening and over it stay one.
bool joinSameRoof(const roofSurf& a, const roofSurf& b)
{
    const uint32_t kept = ~roofSurf::kOverOpening;
    return (a.getSurfFlags() & kept) == (b.getSurfFlags() & kept) && std::fabs(a.getPitchAngle() - b.getPitchAngle()) < kJoinSamePitch &&
           a.getUpperPitch() == b.getUpperPitch() && a.getStopHeightFine() == b.getStopHeightFine() &&
           a.getRunFine() == b.getRunFine() && std::fabs(a.getBaseHeight() - b.getBaseHeight()) < kJoinTouching;
}

// The slot of an edge of the section; -1 for none.
int32_t joinSlotOf(const roofSec& section, const Line* edge)
{
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (!section.isEdgeSlotEmpty(i) && &section.getLine(i) == edge) {
            return i;
        }
    }
    return -1;
}

} // namespace

bool roofSec::meetNeighbourAt(int32_t edge, int32_t neighbour)
{
    roofSurf* e = surfaceOrNull(edge);
    roofSurf* n = surfaceOrNull(neighbour);
    if (e == nullptr || n == nullptr || e == n) {
        return false;
    }
    const bool after = nextIndex(edge) == neighbour;
    const bool before = prevIndex(edge) == neighbour;
    if (!after && !before) {
        return false;
    }
    Location2 at;
    if (!joinCrossing(e->getPvector(), n->getPvector(), at)) {
        return false;
    }
    if (after) {
        e->setPvector(pvector(e->getStart(), at));
        n->setPvector(pvector(at, n->getEndPoint(ENDV)));
    } else {
        n->setPvector(pvector(n->getStart(), at));
        e->setPvector(pvector(at, e->getEndPoint(ENDV)));
    }
    clearCache();
    return true;
}

roofSec::EdgeJoin roofSec::joinRoofEdges(int32_t previous, int32_t edge)
{
    roofSurf* m = surfaceOrNull(previous);
    roofSurf* l = surfaceOrNull(edge);
    if (m == nullptr || l == nullptr || m == l || m->getLength() <= 0.0 || l->getLength() <= 0.0) {
        return EdgeJoin::kNone;
    }
    const double u = gRoundUnitsPerInch;
    const Vector2 dm = m->getDirection(STARTV);
    const Vector2 dl = l->getDirection(STARTV);
    const Location2 mEnd = m->getEndPoint(ENDV);
    const Location2 lStart = l->getStart();
    const bool sameWay = std::fabs(dm.dx * dl.dy - dm.dy * dl.dx) < kJoinSameWay && dm.dx * dl.dx + dm.dy * dl.dy > 0.0;
    if (sameWay) {
        const double d = rightOfLine(m->getPvector(), lStart);
        if (std::fabs(d) > kJoinInLine * u && m->isVertical() != l->isVertical()) {
            // A gable and an eave side by side but stepped: a wall rises
            // across the step.
            auto* connector = new roofSurf(Line(pvector(mEnd, lStart)));
            connector->setSurfFlags(roofSurf::kVertical);
            connector->setPitchAngle(90.0);
            connector->setFloor(l->getFloor());
            connector->setBaseHeight(m->getBaseHeight());
            insertEdge(connector, edge);
            clearCache();
            return EdgeJoin::kConnectorAdded;
        }
        if (std::fabs(d) < kJoinInLine * u && !m->getWallIndex().has_value() && !l->getWallIndex().has_value() &&
            joinSameRoof(*m, *l)) {
            if (m->getLength() >= l->getLength()) {
                // The earlier edge reaches on over the later one.
                m->setPvector(pvector(m->getStart(), l->getEndPoint(ENDV)));
                deleteEdge(l);
                clearCache();
                const int32_t at = joinSlotOf(*this, m);
                meetNeighbourAt(at, nextIndex(at));
                return EdgeJoin::kEdgeMerged;
            }
            l->setPvector(pvector(m->getStart(), l->getEndPoint(ENDV)));
            deleteEdge(m);
            clearCache();
            const int32_t at = joinSlotOf(*this, l);
            meetNeighbourAt(at, prevIndex(at));
            return EdgeJoin::kPreviousMerged;
        }
        return EdgeJoin::kNone;
    }
    if (std::fabs(mEnd.x - lStart.x) + std::fabs(mEnd.y - lStart.y) <= kJoinTouching) {
        return EdgeJoin::kNone;
    }
    Location2 at;
    if (!joinCrossing(m->getPvector(), l->getPvector(), at)) {
        return EdgeJoin::kNone;
    }
    m->setPvector(pvector(m->getStart(), at));
    l->setPvector(pvector(at, l->getEndPoint(ENDV)));
    clearCache();
    return EdgeJoin::kEndsMoved;
}

void roofSec::joinEdgesAround()
{
    // Each join takes an edge away or adds one connector, which is never
    // joined away again: the walk ends.
    const int32_t most = 4 * numEdges() + 8;
    for (int32_t round = 0; round < most; ++round) {
        bool changed = false;
        for (int32_t i = 0; i < numEdges() && numEdges() > 3; ++i) {
            if (isEdgeSlotEmpty(i)) {
                continue;
            }
            const EdgeJoin done = joinRoofEdges(i, nextIndex(i));
            if (done == EdgeJoin::kConnectorAdded || done == EdgeJoin::kEdgeMerged ||
                done == EdgeJoin::kPreviousMerged) {
                changed = true;
                break;
            }
        }
        if (!changed) {
            return;
        }
    }
}
