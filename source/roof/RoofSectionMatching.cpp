// Matching roof sections to each other before they are built.
#include "roof/RoofSectionMatching.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/Line.h"
#include "foundation/Units.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

constexpr double kMatchParallel = 0.03;
constexpr double kFacingExactly = 0.0001;
constexpr uint32_t kBearingFlag = roofSurf::kCornerBreaks;
constexpr uint32_t kNoGableHandling = 0x100;

double matchCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

double matchDot(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dx + a.dy * b.dy;
}

// The distance of the point from the line, positive on its right.
double matchRightOf(const pvector& line, const Location2& p)
{
    const Vector2& d = line.getVector();
    return (p.x - line.getStart().x) * d.dy - (p.y - line.getStart().y) * d.dx;
}

// The edges of a section that hold a straight edge.
std::vector<int32_t> straightEdges(const roofSec& section)
{
    std::vector<int32_t> edges;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (!section.isEdgeSlotEmpty(i) && section.getLine(i).which() == 31 && dynamic_cast<roofSurf*>(&section.getLine(i))) {
            edges.push_back(i);
        }
    }
    return edges;
}

} // namespace

bool moveSectionEdgeOntoLine(roofSec& section, int32_t i, const pvector& line, double tolerance, bool apply)
{
    if (section.numEdges() < 3 || section.isEdgeSlotEmpty(i)) {
        return false;
    }
    const int32_t before = section.prevIndex(i);
    const int32_t after = section.nextIndex(i);
    if (before == i || after == i || section.isEdgeSlotEmpty(before) || section.isEdgeSlotEmpty(after)) {
        return false;
    }
    Line& edge = section.getLine(i);
    Line& prev = section.getLine(before);
    Line& next = section.getLine(after);
    const pvector p = edge.getPvector();
    bool parallel = false;
    const Location2 start = prev.getPvector().intersect(line, parallel, 0.0);
    if (parallel || start.distanceTo(p.getStart()) > tolerance) {
        return false;
    }
    const Location2 end = next.getPvector().intersect(line, parallel, 0.0);
    if (parallel || end.distanceTo(p.getEndPoint(ENDV)) > tolerance) {
        return false;
    }
    if (!apply) {
        return true;
    }
    edge.setPvector(start.distanceTo(end) > 0.0 ? pvector(start, end) : pvector(start, Vector2(0.0, 1.0, 0.0)));
    prev.setPvector(pvector(prev.getPvector().getStart(), start));
    next.setPvector(pvector(end, next.getPvector().getEndPoint(ENDV)));
    section.clearCache();
    return true;
}

void matchEdgePair(roofSec& a, roofSec& b, double x)
{
    const std::vector<int32_t> edgesOfB = straightEdges(b);
    for (const int32_t i : straightEdges(a)) {
        for (const int32_t j : edgesOfB) {
            const pvector e = a.getLine(i).getPvector();
            const pvector f = b.getLine(j).getPvector();
            if (e.getLength() <= 0.0 || f.getLength() <= 0.0 ||
                std::fabs(matchCross(e.getVector(), f.getVector())) > kMatchParallel ||
                matchDot(e.getVector(), f.getVector()) < 0.0) {
                continue;
            }
            bool none = false;
            const pvector overlap = e.overlapWith(f, none);
            const double shorter = std::min(e.getLength(), f.getLength());
            if (none || overlap.getLength() < 0.2 * shorter) {
                continue;
            }
            const double c0 = std::fabs(matchRightOf(f, overlap.getStart()));
            const double c1 = std::fabs(matchRightOf(f, overlap.getEndPoint(ENDV)));
            const bool collinear = c0 < 1e-8 && c1 < 1e-8;
            const bool close = c0 <= x && c1 <= x;
            const bool eShorter = e.getLength() <= f.getLength();
            const pvector& s = eShorter ? e : f;
            const pvector& l = eShorter ? f : e;
            bool moved = false;
            if (close && !collinear) {
                // The longer edge's line when the shorter lies mostly along
                // it and it is much longer; else the line midway.
                pvector target = l;
                if (!(overlap.getLength() > 0.8 * s.getLength() && 0.8 * l.getLength() > s.getLength())) {
                    const pvector t = matchDot(s.getVector(), l.getVector()) < 1.0 - kMatchParallel ? s.getReversed() : s;
                    auto midway = [](const Location2& p, const Location2& q) {
                        return Location2(0.5 * (p.x + q.x), 0.5 * (p.y + q.y));
                    };
                    const Location2 from = midway(t.getStart(), l.getStart());
                    const Location2 to = midway(t.getEndPoint(ENDV), l.getEndPoint(ENDV));
                    target = pvector(from, to);
                }
                if (moveSectionEdgeOntoLine(a, i, target, x, false) && moveSectionEdgeOntoLine(b, j, target, x, true) &&
                    moveSectionEdgeOntoLine(a, i, target, x, true)) {
                    moved = true;
                }
            }
            if (collinear || moved) {
                // A short edge of the lower section along the edge of the
                // higher one is the wall up to the higher roof.
                roofSec& shortSection = eShorter ? a : b;
                const roofSec& longSection = eShorter ? b : a;
                auto* surface = dynamic_cast<roofSurf*>(&shortSection.getLine(eShorter ? i : j));
                if (surface != nullptr && s.getLength() < gUnitsPerFoot && overlap.getLength() > 0.9 * s.getLength() &&
                    shortSection.getHeight() < longSection.getHeight() && !surface->isVertical()) {
                    surface->setSurfFlags(surface->getSurfFlags() | roofSurf::kVertical);
                    surface->setPitchAngle(90.0);
                }
            }
            if (moved) {
                break;
            }
        }
    }
}

void matchSectionEdges(roofMaster& master, double tolerance)
{
    const std::vector<roofSec*> sections = master.presentSections();
    for (size_t i = 0; i < sections.size(); ++i) {
        for (size_t j = i + 1; j < sections.size(); ++j) {
            matchEdgePair(*sections[i], *sections[j], tolerance);
        }
    }
}

void fixZeroLengthEdges(roofMaster& master)
{
    for (roofSec* section : master.presentSections()) {
        for (const int32_t i : straightEdges(*section)) {
            Line& edge = section->getLine(i);
            const pvector p = edge.getPvector();
            if (p.getLength() >= 1e-11) {
                continue;
            }
            const std::array<roofSurf*, 2> neighbours = {
                dynamic_cast<roofSurf*>(&section->getLine(section->prevIndex(i))),
                dynamic_cast<roofSurf*>(&section->getLine(section->nextIndex(i)))};
            if (neighbours[0] == nullptr || neighbours[1] == nullptr) {
                continue;
            }
            const Vector2& d0 = neighbours[0]->getPvector().getVector();
            const Vector2& d1 = neighbours[1]->getPvector().getVector();
            if (std::fabs(d0.dx - d1.dx) >= kFacingExactly || std::fabs(d0.dy - d1.dy) >= kFacingExactly) {
                continue;
            }
            for (size_t k = 0; k < 2; ++k) {
                const bool bears = (neighbours[k]->getSurfFlags() & kBearingFlag) != 0;
                const bool otherBears = (neighbours[1 - k]->getSurfFlags() & kBearingFlag) != 0;
                if (!bears || otherBears) {
                    continue;
                }
                const Vector2& d = neighbours[k]->getPvector().getVector();
                const double sign = k == 0 ? 1.0 : -1.0;
                const Vector2 n(sign * d.dy, -sign * d.dx, 1.0);
                if (matchDot(p.getVector(), n) < -0.9) {
                    edge.setPvector(pvector(p.getStart(), Vector2(-p.getVector().dx, -p.getVector().dy, 0.0)));
                }
            }
        }
    }
}

void alignFacingEdgesOfGroups(roofMaster& master)
{
    const double reach = 24.0 * gRoundUnitsPerInch;
    const std::vector<roofSec*> sections = master.presentSections();
    for (size_t ia = 0; ia < sections.size(); ++ia) {
        for (size_t ib = ia + 1; ib < sections.size(); ++ib) {
            roofSec& a = *sections[ia];
            roofSec& b = *sections[ib];
            if (a.getGroup() == b.getGroup()) {
                continue;
            }
            for (const int32_t i : straightEdges(a)) {
                for (const int32_t j : straightEdges(b)) {
                    auto* ea = dynamic_cast<roofSurf*>(&a.getLine(i));
                    auto* eb = dynamic_cast<roofSurf*>(&b.getLine(j));
                    if ((ea->getSurfFlags() & kBearingFlag) == 0 || (eb->getSurfFlags() & kBearingFlag) == 0) {
                        continue;
                    }
                    const pvector pa = ea->getPvector();
                    const pvector pb = eb->getPvector();
                    if (std::fabs(pa.getVector().dx + pb.getVector().dx) >= kFacingExactly ||
                        std::fabs(pa.getVector().dy + pb.getVector().dy) >= kFacingExactly) {
                        continue;
                    }
                    const bool aShorter = pa.getLength() <= pb.getLength();
                    roofSec& shortSection = aShorter ? a : b;
                    const int32_t si = aShorter ? i : j;
                    roofSurf* s = aShorter ? ea : eb;
                    const pvector ps = aShorter ? pa : pb;
                    const pvector pl = aShorter ? pb : pa;
                    // The gap between them, outside the longer edge's
                    // section (on its left: sections run clockwise).
                    const double f = -matchRightOf(pl, ps.getStart());
                    if (f < 0.0 || f > reach) {
                        continue;
                    }
                    bool none = false;
                    const pvector covered = pl.overlapWith(ps, none);
                    if (none || covered.getLength() < ps.getLength() - 1e-9) {
                        continue;
                    }
                    // Each neighbour of the shorter edge is square to it, or
                    // reaches farther from its line than the gap.
                    bool neighboursFit = true;
                    for (const int32_t n : {shortSection.prevIndex(si), shortSection.nextIndex(si)}) {
                        const pvector pn = shortSection.getLine(n).getPvector();
                        const Location2 far = n == shortSection.prevIndex(si) ? pn.getStart() : pn.getEndPoint(ENDV);
                        const bool square = std::fabs(matchDot(pn.getVector(), ps.getVector())) < 0.1;
                        neighboursFit = neighboursFit && (square || std::fabs(matchRightOf(ps, far)) > f);
                    }
                    if (!neighboursFit ||
                        !moveSectionEdgeOntoLine(shortSection, si, pl, std::numeric_limits<double>::max(), true)) {
                        continue;
                    }
                    s->setSurfFlags(s->getSurfFlags() & ~(kBearingFlag | kNoGableHandling));
                }
            }
        }
    }
}
