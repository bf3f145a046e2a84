// Cleaning up the members a deck generator made piece by piece: collinear
// members joined, crossing members trimmed at a join, overlaps cut back and
// the corner members of two rows fitted to each other.
#include <cmath>
#include <cstdlib>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"

namespace {

void deleteListedMember(frameBox*& member)
{
    deleteFramingMember(member);
    member = nullptr;
}

// The end of the member nearer the point.
int16_t nearerEnd(const frameBox& member, const Location2& point)
{
    int16_t end = 0;
    member.getAxis().offsetBeyondNearestEnd(point, end);
    return end;
}

int32_t edgeIndexIn(const polyLine& owner, const Line* edge)
{
    for (int32_t i = 0; i < owner.numEdges(); ++i) {
        if (&owner.getLine(i) == edge) {
            return i;
        }
    }
    return -1;
}

} // namespace

void joinCollinearMembers(frameBoxList& members, frameBoxList& crossing)
{
    const double inch = gRoundUnitsPerInch;
    for (size_t i = 0; i < members.size(); ++i) {
        frameBox* g = members[i];
        if (g == nullptr) {
            continue;
        }
        for (size_t j = i + 1; j < members.size(); ++j) {
            frameBox* f = members[j];
            if (f == nullptr || f->getMemberSubNumber() == g->getMemberSubNumber() ||
                !g->getAxis().getDirection(STARTV).isParallelTo(f->getAxis().getDirection(STARTV), 0.0001) ||
                !(std::fabs(g->sideOf(f->getAxis().getStart())) < 0.1 * inch)) {
                continue;
            }
            const double overlap = g->getAxis().signedOverlapLength(f->getAxis());
            if (overlap > 0.0 || overlap < -3.1 * g->getWidth()) {
                continue;
            }
            if (std::fabs(g->getEndHeight(0) - f->getEndHeight(0)) > 0.1 * inch ||
                std::fabs(g->getDepth() - f->getDepth()) > 0.1 * inch) {
                continue;
            }
            const int16_t eg = nearerEnd(*g, f->getPosition());
            const int16_t ef = nearerEnd(*f, g->getPosition());
            const int16_t far = int16_t(1 - ef);
            g->setCorner(eg, f->getAxis().getEndPoint(far));
            copyEndCut(*g, eg, *f, far);
            const Location2 reference = f->getAxis().getPointAlong(-f->getWidth(), ef);
            deleteListedMember(members[j]);
            trimMembersAtJoin(crossing, reference, *g);
            trimMembersAtJoin(members, reference, *g);
            // Further members may now continue the joined one.
            j = i;
        }
    }
    for (frameBox* member : members) {
        if (member != nullptr) {
            cutBackOverlappingMember(*member, crossing);
        }
    }
}

void trimMembersAtJoin(frameBoxList members, const Location2& point, const frameBox& joined)
{
    const double w = joined.getWidth();
    const Vector2 d = joined.getAxis().getDirection(STARTV);
    for (frameBox* b : members) {
        if (b == nullptr || b == &joined) {
            continue;
        }
        for (int16_t i = 0; i < 2; ++i) {
            const Location2 p = b->getAxis().getEndPoint(i);
            const double c = joined.sideOf(p);
            if (!(std::fabs(c) < 2.51 * w) || !(std::fabs(d.cross(b->getAxis().getDirection(STARTV))) > 0.707) ||
                std::hypot(p.x - point.x, p.y - point.y) > 3.0 * w) {
                continue;
            }
            const double l = joined.sideOf(b->getAxis().getEndPoint(int16_t(1 - i)));
            if ((l < 0.0 && c > -w / 2.0) || (l > 0.0 && c < w / 2.0)) {
                b->moveEndToLine(i, joined);
                break;
            }
        }
    }
}

void cutBackOverlappingMember(const frameBox& member, frameBoxList& list)
{
    const double inch = gRoundUnitsPerInch;
    for (frameBox*& b : list) {
        if (b == nullptr || b == &member ||
            !(std::fabs(member.sideOf(b->getPosition())) < (b->getWidth() + member.getWidth()) / 2.0) ||
            !member.getAxis().getDirection(STARTV).isParallelTo(b->getAxis().getDirection(STARTV), 0.01)) {
            continue;
        }
        bool none = false;
        const pvector covered = b->getAxis().overlapWith(member.getAxis(), none);
        if (none || !(covered.getLength() > 0.0)) {
            continue;
        }
        const int16_t e = nearerEnd(*b, member.getPosition());
        // The end of the covered part away from that end.
        const Location2 c0 = covered.getStart();
        const Location2 c1 = covered.getEndPoint(ENDV);
        const Location2 at = b->getAxis().distanceAlong(e, c0) > b->getAxis().distanceAlong(e, c1) ? c0 : c1;
        b->setCorner(e, at);
        if (b->getLength() < 6.0 * inch) {
            deleteListedMember(b);
        }
        return;
    }
}

void joinCornerRows(double gap, frameBoxList& rowA, frameBoxList& rowB)
{
    const size_t n = std::min(rowA.size(), rowB.size());
    for (size_t i = 0; i < n; ++i) {
        frameBox* a = rowA[i];
        frameBox* b = rowB[i];
        if (a == nullptr || b == nullptr) {
            continue;
        }
        const double s = b->getAxis().getDirection(STARTV).cross(a->getAxis().getDirection(STARTV));
        double ca = 0.0;
        double cb = 0.0;
        if (s > 0.707) {
            ca = a->getWidth() / 2.0;
            cb = -(b->getWidth() / 2.0 + gap);
        } else if (s > -0.707) {
            return;
        } else {
            ca = -a->getWidth() / 2.0;
            cb = b->getWidth() / 2.0 + gap;
        }
        pvector sideA = a->getAxis();
        sideA.offsetSideways(ca);
        pvector sideB = b->getAxis();
        sideB.offsetSideways(cb);
        bool parallel = false;
        const Location2 endB = b->getAxis().intersect(sideA, parallel, 0.01);
        if (!parallel) {
            b->setCorner(ENDV, endB);
            b->setEndCutToSegment(ENDV, 5, sideA);
        }
        const Location2 endA = a->getAxis().intersect(sideB, parallel, 0.01);
        if (!parallel) {
            a->setCorner(STARTV, endA);
            a->setEndCutToSegment(STARTV, 5, sideB);
        }
    }
}

Line* edgeBetween(const Line* first, const Line* second)
{
    if (first == nullptr || second == nullptr || first->getOwnerPolyLine() == nullptr ||
        first->getOwnerPolyLine() != second->getOwnerPolyLine()) {
        return nullptr;
    }
    polyLine& owner = *first->getOwnerPolyLine();
    const int32_t a = edgeIndexIn(owner, first);
    const int32_t b = edgeIndexIn(owner, second);
    const int32_t n = owner.numEdges();
    if (a < 0 || b < 0) {
        return nullptr;
    }
    const int32_t apart = std::abs(a - b);
    if (apart == 2) {
        return &owner.getLine((a + b) / 2);
    }
    if (n - apart == 2) {
        const int32_t k = std::max(a, b) + 1;
        return &owner.getLine(k == n ? 0 : k);
    }
    return nullptr;
}
