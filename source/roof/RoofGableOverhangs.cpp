// Gable overhangs given in the section outline: a bearing gable whose
// neighbours both turn away from it moves out by the gable overhang, so
// that the slopes beside it run on past the wall as rakes; another section
// in the way keeps it where it is. Then the gables are trimmed to the
// overhang of the eaves beside them.
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "foundation/Units.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// Neighbours turn away from a gable when their directions lie this close
// to its outward normal (cosine).
constexpr double kGableTurnsAway = 0.7;
// Directions within this (cross product of unit vectors) are one way.
constexpr double kGableSameWay = 0.0001;
// A knee-wall neighbour's line is met when an edge starts this close to it
// (units).
constexpr double kGableOnKneeLine = 0.1;
// Trims smaller than this (units) are not made.
constexpr double kGableTrimSlack = 0.1;
// The overhang strip looks at no more crossings than this.
constexpr int32_t kGableMostCrossings = 12;

double gableOverhangRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The overhang of an edge: its own, or the default given.
double gableOwnOverhang(const roofSurf& e, double fallback)
{
    return e.getRunFine() > 0 ? e.getRunFine() * gFineIncrement : fallback;
}

// How many edges of every loop of the section the segment crosses, up to
// the most that are looked at.
int32_t gableStripCrossings(const roofSec& section, const Location2& a, const Location2& b)
{
    int32_t found = 0;
    for (const roofSec* loop = &section; loop != nullptr; loop = loop->nextLoop()) {
        for (int32_t i = 0; i < loop->numEdges() && found < kGableMostCrossings; ++i) {
            const roofSurf* f = loop->surfaceOrNull(i);
            if (f == nullptr) {
                continue;
            }
            const pvector& line = f->getPvector();
            double x = 0.0;
            double y = 0.0;
            if (segmentIntersection(a, b, line.getStart(), line.getEndPoint(ENDV), false, x, y)) {
                ++found;
            }
        }
    }
    return found;
}

} // namespace

bool roofSurf::lowerGableWallEave(const roofParms& parms, bool countNeighbours, const std::vector<roofSec*>& sections)
{
    if (!isVertical()) {
        return true;
    }
    if ((mSurfFlags & kCornerBreaks) == 0 || (mSurfFlags & kMovedOutAsGable) != 0) {
        return true;
    }
    auto* owner = dynamic_cast<roofSec*>(getOwnerPolyLine());
    const int32_t at = edgeIndexInSection();
    if (owner == nullptr || at < 0) {
        return true;
    }
    const double g = parms.getLength(5) * gFineIncrement;
    const double m = mEdgeOffset + gableOwnOverhang(*this, g);
    // A gable whose upper part slopes starts that slope lower by the rise of
    // the upper pitch over the move, so that the slope meets the wall where
    // it did.
    int32_t stop = mStopHeightFine;
    if (stop >= 0) {
        const double upper = gUseMetric != 0 ? std::tan(gableOverhangRadians(mUpperPitch / 60.0)) : mUpperPitch / 3072.0;
        const int32_t r = int32_t(upper * m / gFineIncrement);
        if (r >= stop) {
            return true;
        }
        stop -= r;
    }
    const roofSurf* p = owner->surfaceOrNull(owner->prevIndex(at));
    const roofSurf* q = owner->surfaceOrNull(owner->nextIndex(at));
    if (p == nullptr || q == nullptr) {
        return true;
    }
    const Vector2& d = getPvector().getVector();
    // The outward normal: left of the edge, the outline running clockwise.
    const double lx = -d.dy;
    const double ly = d.dx;
    const Vector2& dp = p->getPvector().getVector();
    const Vector2& dq = q->getPvector().getVector();
    if (dp.dx * lx + dp.dy * ly <= kGableTurnsAway || -(dq.dx * lx + dq.dy * ly) <= kGableTurnsAway) {
        return true;
    }
    if (countNeighbours) {
        const auto counts = [owner](const roofSurf& n, int32_t index, int32_t way) {
            const roofSurf* further = owner->surfaceOrNull(way > 0 ? owner->nextIndex(index) : owner->prevIndex(index));
            return (further != nullptr && further->isVertical()) || (n.getSurfFlags() & kBreakSurface) == 0;
        };
        if (counts(*p, owner->prevIndex(at), -1) && counts(*q, owner->nextIndex(at), 1)) {
            return true;
        }
    }
    if (!checkGableWallClearance(parms, sections)) {
        mGableOverhangRefused = true;
        return true;
    }
    owner->offsetEdge(at, -m);
    mStopHeightFine = stop;
    mSurfFlags |= kMovedOutAsGable;
    mEdgeOffset = 0.0;
    return false;
}

bool roofSurf::checkGableWallClearance(const roofParms& parms, const std::vector<roofSec*>& sections)
{
    const double u = gRoundUnitsPerInch;
    auto* owner = dynamic_cast<roofSec*>(getOwnerPolyLine());
    const int32_t at = edgeIndexInSection();
    if (owner == nullptr || at < 0) {
        return false;
    }
    const double g = parms.getLength(5) * gFineIncrement;
    const double overhang = gableOwnOverhang(*this, g);
    const pvector& line = getPvector();
    const Vector2& d = line.getVector();
    // The line of the overhang: the edge moved out (to its left) by it.
    const Location2 a(line.getStart().x - d.dy * overhang, line.getStart().y + d.dx * overhang);
    const Location2 b(line.getEndPoint(ENDV).x - d.dy * overhang, line.getEndPoint(ENDV).y + d.dx * overhang);
    roofSurf* neighbours[2] = {owner->surfaceOrNull(owner->prevIndex(at)), owner->surfaceOrNull(owner->nextIndex(at))};
    bool blocked = false;
    std::vector<roofSurf*> pushedOut;
    for (roofSec* r : sections) {
        if (r == nullptr) {
            continue;
        }
        for (int32_t side = 0; side < 2; ++side) {
            const roofSurf* n = neighbours[side];
            if (n == nullptr || (n->getSurfFlags() & kKneeWall) == 0 || n->isVertical()) {
                continue;
            }
            const pvector& nl = n->getPvector();
            const Vector2& nd = nl.getVector();
            const double nLength = nl.getLength();
            for (roofSec* loop = r; loop != nullptr; loop = loop->nextLoop()) {
                for (int32_t k = 0; k < loop->numEdges(); ++k) {
                    roofSurf* f = loop->surfaceOrNull(k);
                    // The knee-wall edge itself has this gable beside it.
                    if (f == nullptr || f == n) {
                        continue;
                    }
                    const pvector& fl = f->getPvector();
                    const Vector2& fd = fl.getVector();
                    if (std::fabs(fd.dx * nd.dy - fd.dy * nd.dx) > kGableSameWay || fd.dx * nd.dx + fd.dy * nd.dy <= 0.0) {
                        continue;
                    }
                    if (std::fabs(roofSec::rightOfLine(nl, fl.getStart())) >= kGableOnKneeLine * u) {
                        continue;
                    }
                    // The overlap along the knee-wall edge.
                    const double s0 = (fl.getStart().x - nl.getStart().x) * nd.dx + (fl.getStart().y - nl.getStart().y) * nd.dy;
                    const double s1 = s0 + fl.getLength();
                    const double overlap = std::min(s1, nLength) - std::max(s0, 0.0);
                    if (overlap <= gUnitsPerFoot || overlap <= 0.5 * std::max(nLength, fl.getLength())) {
                        continue;
                    }
                    // The gable is beyond the knee-wall edge's end (previous
                    // neighbour) or before its start (next neighbour): the
                    // edge beside f on that side.
                    roofSurf* beside = loop->surfaceOrNull(side == 0 ? loop->nextIndex(k) : loop->prevIndex(k));
                    if (beside == nullptr || !beside->isVertical()) {
                        continue;
                    }
                    if ((beside->getSurfFlags() & kMovedOutAsGable) == 0) {
                        blocked = true;
                    } else {
                        pushedOut.push_back(beside);
                    }
                }
            }
        }
        if (gableStripCrossings(*r, a, b) > 0) {
            blocked = true;
        }
    }
    if (!blocked) {
        return true;
    }
    // Gables already pushed out along the knee wall go back to their walls.
    for (roofSurf* e : pushedOut) {
        if ((e->getSurfFlags() & kMovedOutAsGable) == 0) {
            continue;
        }
        e->setSurfFlags(e->getSurfFlags() & ~kMovedOutAsGable);
        auto* section = dynamic_cast<roofSec*>(e->getOwnerPolyLine());
        const int32_t index = e->edgeIndexInSection();
        if (section != nullptr && index >= 0) {
            section->offsetEdge(index, gableOwnOverhang(*e, g));
        }
    }
    return false;
}

double roofSurf::getEaveDrop(double overhang, double normalOverhang, double drop) const
{
    double rise = drop;
    getOverhangRun(overhang, normalOverhang, rise);
    return rise;
}

void roofSec::adjustEavesAtGableOverhangs(Document& document)
{
    if (!document.hasRoofParms()) {
        return;
    }
    const roofParms& parms = document.getRoofParms();
    const double o = parms.getLength(1) * gFineIncrement;
    const double g = parms.getLength(5) * gFineIncrement;
    const double startDrop = o * parms.getPitch();
    const double u = gRoundUnitsPerInch;
    for (int32_t i = 0; i < numEdges(); ++i) {
        roofSurf* q = surfaceOrNull(i);
        if (q == nullptr || (q->getSurfFlags() & roofSurf::kCornerBreaks) == 0 || q->getEdgeOffset() > 0.0) {
            continue;
        }
        const bool movedOut = (q->getSurfFlags() & roofSurf::kMovedOutAsGable) != 0;
        const double l = gableOwnOverhang(*q, g);
        double r[2] = {0.0, 0.0};
        bool leave = false;
        for (int32_t side = 0; side < 2 && !leave; ++side) {
            int32_t at = side == 0 ? prevIndex(i) : nextIndex(i);
            const roofSurf* n = surfaceOrNull(at);
            if (n != nullptr && (n->getSurfFlags() & roofSurf::kBreakSurface) != 0) {
                n = surfaceOrNull(side == 0 ? prevIndex(at) : nextIndex(at));
            }
            if (n == nullptr) {
                continue;
            }
            const double f = std::tan(gableOverhangRadians(n->getPitchAngle()));
            if (f == 0.0) {
                continue;
            }
            const double run = n->getEaveDrop(l, o, startDrop) / f;
            if (std::fabs(run - l) < kGableTrimSlack * u) {
                leave = true;
                break;
            }
            r[side] = movedOut ? run - l : run;
        }
        if (leave) {
            continue;
        }
        const double offset = r[0] > 0.0 ? -r[0] : (r[1] > 0.0 ? -r[1] : 0.0);
        if (!movedOut) {
            q->setEdgeOffset(offset);
        } else if (offset != 0.0 && !q->wouldCollapseNeighbour(offset)) {
            offsetEdge(i, offset);
        }
    }
}
