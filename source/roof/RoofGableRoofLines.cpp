// Gable and roof lines that cross a roof section's outline: each one
// replaces the stretch of outline between the points where it meets it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "roof/RoofGableLines.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

constexpr double kGableRoofParallel = 0.0001;
constexpr double kGableRoofMeetTolerance = 0.01;

double gableRoofCross(const pvector& a, const pvector& b)
{
    const Vector2& v = a.getVector();
    const Vector2& w = b.getVector();
    return v.dx * w.dy - v.dy * w.dx;
}

bool gableRoofParallel(const pvector& a, const pvector& b)
{
    return std::fabs(gableRoofCross(a, b)) < kGableRoofParallel;
}

bool gableRoofSameWay(const pvector& a, const pvector& b)
{
    const Vector2& v = a.getVector();
    const Vector2& w = b.getVector();
    return gableRoofParallel(a, b) && v.dx * w.dx + v.dy * w.dy > 0.0;
}

Location2 gableRoofEnd(const pvector& p)
{
    return p.getEndPoint(ENDV);
}

// Moves the line's end edge (0 the first, 1 the last) sideways by the
// distance along its right-hand normal; a polyline's neighbouring edge
// stays joined to it where the two lines cross.
void gableRoofShiftEndEdge(GableRoofLine& line, int k, double distance)
{
    const size_t n = line.edges.size();
    const size_t at = k == 0 ? 0 : n - 1;
    pvector& edge = line.edges[at];
    edge.offsetSideways(distance);
    if (n < 2) {
        return;
    }
    pvector& neighbour = line.edges[k == 0 ? 1 : n - 2];
    bool parallel = false;
    const Location2 joint = edge.intersect(neighbour, parallel, kGableRoofMeetTolerance);
    if (parallel) {
        return;
    }
    if (k == 0) {
        edge.setEnds(edge.getStart(), joint);
        neighbour.setEnds(joint, gableRoofEnd(neighbour));
    } else {
        edge.setEnds(joint, gableRoofEnd(edge));
        neighbour.setEnds(neighbour.getStart(), joint);
    }
}

// The section's surfaces in loop order.
std::vector<roofSurf*> gableRoofLoop(const roofSec& section)
{
    std::vector<roofSurf*> loop;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (roofSurf* s = section.surfaceOrNull(i)) {
            loop.push_back(s);
        }
    }
    return loop;
}

size_t gableRoofIndexOf(const std::vector<roofSurf*>& loop, const roofSurf* s)
{
    return size_t(std::find(loop.begin(), loop.end(), s) - loop.begin());
}

void gableRoofMoveSurfaceEnd(roofSurf& s, int16_t which, const Location2& p)
{
    pvector segment = s.getPvector();
    segment.moveEndTo(which, p);
    s.setPvector(segment);
}

// Inserts the surface into the section just before (or after) the other.
void gableRoofInsertBy(roofSec& section, roofSurf* fresh, const roofSurf* beside, bool after)
{
    const std::vector<roofSurf*> loop = gableRoofLoop(section);
    const size_t at = gableRoofIndexOf(loop, beside);
    section.insertEdge(fresh, int32_t(after ? at + 1 : at));
}

// Fits one line onto the section; answers whether the outline changed.
bool gableRoofApplyOne(roofSec& section, GableRoofLine& line, double perimeter)
{
    const double u = gRoundUnitsPerInch;
    if (line.edges.empty()) {
        return false;
    }
    std::vector<roofSurf*> loop = gableRoofLoop(section);
    if (loop.size() < 3) {
        return false;
    }
    Location2 p[2] = {line.edges.front().getStart(), gableRoofEnd(line.edges.back())};
    roofSurf* ends[2] = {nullptr, nullptr};

    // Where each end meets the outline: the first surface that runs along
    // the end edge, else the last one the end lies on.
    for (int k = 0; k < 2; ++k) {
        const pvector& endEdge = k == 0 ? line.edges.front() : line.edges.back();
        roofSurf* along = nullptr;
        for (roofSurf* s : loop) {
            const pvector& sl = s->getPvector();
            const double t = sl.distanceAlong(STARTV, p[k]);
            if (std::fabs(roofSec::rightOfLine(sl, p[k])) < u && t > -u && t < sl.getLength() + u) {
                ends[k] = s;
                if (gableRoofParallel(sl, endEdge)) {
                    along = s;
                    break;
                }
            }
        }
        if (along == nullptr) {
            continue;
        }
        // The line is put onto that surface's line and its end moved to the
        // surface's corner.
        const pvector& yl = along->getPvector();
        const double shift = roofSec::rightOfLine(line.edges[k == 0 ? 0 : line.edges.size() - 1], yl.getStart());
        if (!line.single || k == 0 || shift > 0.0) {
            gableRoofShiftEndEdge(line, k, shift);
        }
        pvector& edge = k == 0 ? line.edges.front() : line.edges.back();
        const bool sameWay = gableRoofSameWay(yl, edge);
        const Location2 corner = (k == 0) == sameWay ? gableRoofEnd(yl) : yl.getStart();
        const Location2 otherEnd = k == 0 ? gableRoofEnd(edge) : edge.getStart();
        const double kept = otherEnd.distanceTo(corner);
        if (kept < 0.99 * u || kept < 0.6 * edge.getLength()) {
            return false;
        }
        edge.moveEndTo(k == 0 ? STARTV : ENDV, corner);
        p[k] = corner;
    }
    if (ends[0] == nullptr || ends[1] == nullptr) {
        return false;
    }
    roofSurf* r = ends[0];
    roofSurf* q = ends[1];
    bool reverse = false;
    // A surface split for a detour is put back together when the line
    // cannot be fitted after all.
    roofSurf* split = nullptr;
    if (r == q) {
        // A straight line with both ends on one surface cuts nothing off.
        if (line.single) {
            return false;
        }
        // A polyline makes a detour: the surface is split round it.
        auto* copy = new roofSurf(*r);
        split = copy;
        const pvector& sl = r->getPvector();
        if (sl.distanceAlong(ENDV, p[1]) <= sl.distanceAlong(ENDV, p[0])) {
            gableRoofInsertBy(section, copy, r, true);
            q = copy;
        } else {
            // The line was drawn against the surface: the copy before it
            // takes the line's far end, and once the line is turned round
            // the copy comes first.
            gableRoofInsertBy(section, copy, r, false);
            q = copy;
            reverse = true;
        }
        loop = gableRoofLoop(section);
    } else {
        // The stretch the line replaces is the shorter way round; at exactly
        // half the perimeter it is the one in the section's direction.
        double path = r->getPvector().distanceAlong(ENDV, p[0]);
        for (size_t i = (gableRoofIndexOf(loop, r) + 1) % loop.size(); loop[i] != q; i = (i + 1) % loop.size()) {
            path += loop[i]->getPvector().getLength();
        }
        path += q->getPvector().distanceAlong(STARTV, p[1]);
        reverse = 2.0 * path > perimeter;
    }
    if (reverse) {
        std::swap(p[0], p[1]);
        std::swap(r, q);
        line.reverse();
    }

    // The surfaces the line meets at its ends; at a corner the one before
    // (or after) it, and the line's end moved to where it crosses them.
    const size_t n = loop.size();
    if (p[0].distanceTo(r->getPvector().getStart()) < u) {
        r = loop[(gableRoofIndexOf(loop, r) + n - 1) % n];
    }
    if (p[1].distanceTo(gableRoofEnd(q->getPvector())) < u) {
        q = loop[(gableRoofIndexOf(loop, q) + 1) % n];
    }
    const bool rAlong = gableRoofParallel(r->getPvector(), line.edges.front());
    const bool qAlong = gableRoofParallel(q->getPvector(), line.edges.back());
    for (int k = 0; k < 2; ++k) {
        if (k == 0 ? rAlong : qAlong) {
            continue;
        }
        pvector& edge = k == 0 ? line.edges.front() : line.edges.back();
        bool parallel = false;
        const Location2 meet = (k == 0 ? r : q)->getPvector().intersect(edge, parallel, kGableRoofMeetTolerance);
        if (parallel) {
            if (split != nullptr) {
                section.deleteEdge(split);
            }
            return false;
        }
        p[k] = meet;
        edge.moveEndTo(k == 0 ? STARTV : ENDV, meet);
    }

    // The outline is cut back to the line and the stretch between goes.
    if (!rAlong) {
        gableRoofMoveSurfaceEnd(*r, ENDV, p[0]);
    }
    if (!qAlong) {
        gableRoofMoveSurfaceEnd(*q, STARTV, p[1]);
    }
    for (size_t i = (gableRoofIndexOf(loop, r) + 1) % n; loop[i] != q && loop[i] != r; i = (i + 1) % n) {
        section.deleteEdge(loop[i]);
    }

    // The line's edges take the stretch's place.
    for (size_t i = 0; i < line.edges.size(); ++i) {
        const pvector& edge = line.edges[i];
        if (i == 0 && gableRoofSameWay(edge, r->getPvector())) {
            gableRoofMoveSurfaceEnd(*r, ENDV, gableRoofEnd(edge));
        } else if (i + 1 == line.edges.size() && gableRoofSameWay(edge, q->getPvector())) {
            gableRoofMoveSurfaceEnd(*q, STARTV, edge.getStart());
        } else {
            auto* piece = new roofSurf(*r);
            piece->setPvector(edge);
            gableRoofInsertBy(section, piece, q, false);
        }
    }
    section.clearCache();
    return true;
}

} // namespace

void GableRoofLine::reverse()
{
    std::reverse(edges.begin(), edges.end());
    for (pvector& edge : edges) {
        edge.reverse();
    }
}

std::vector<GableRoofLine> collectGableRoofLines(const picture& floorPicture, const std::vector<const Line*>& leftOut)
{
    std::vector<GableRoofLine> lines;
    const SparsePtrArray<lobject*>& objects = floorPicture.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const lobject* object = objects.getAt(i);
        if (object == nullptr) {
            continue;
        }
        if (const auto* l = dynamic_cast<const Line*>(object); l != nullptr && object->which() == 31) {
            if (l->isGableLine() && l->getPvector().getLength() > 0.0 &&
                std::find(leftOut.begin(), leftOut.end(), l) == leftOut.end()) {
                lines.push_back({{l->getPvector()}, true});
            }
        } else if (const auto* pl = dynamic_cast<const polyLine*>(object); pl != nullptr && object->which() == 36) {
            if ((pl->getFlags() & CADObject::kGableLine) == 0) {
                continue;
            }
            GableRoofLine line{{}, false};
            for (const Line* edge : pl->getEdges()) {
                if (edge != nullptr && edge->getPvector().getLength() > 0.0) {
                    line.edges.push_back(edge->getPvector());
                }
            }
            if (!line.edges.empty()) {
                lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

void applyGableRoofLines(roofSec& section, std::vector<GableRoofLine>& lines)
{
    double perimeter = 0.0;
    for (const roofSurf* s : gableRoofLoop(section)) {
        perimeter += s->getPvector().getLength();
    }
    for (GableRoofLine& line : lines) {
        gableRoofApplyOne(section, line, perimeter);
    }
}
