// The framing round the holes of a roof plane: doubled trimmers beside each
// opening, doubled headers below and above it, members along its sloped and
// other edges, doubled members from its peak up to the plane's edge where no
// upper header fits, and joint members along its edges cut back to its sides.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/RoofFraming.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"

namespace roof_framing {

namespace {

// Layout coordinates on a plane: l along its baseline from the baseline's
// start, m square to it up the slope.
struct rop_Layout {
    Location2 o;
    Vector2 along;
    Vector2 up;

    explicit rop_Layout(const Roof& plane)
        : o(plane.getBaseline().getStart()),
          along(plane.getBaseline().getLength() > 0.0 ? plane.getBaseline().getDirection(STARTV)
                                                      : plane.getLevelDirection()),
          up(along.dy, -along.dx, 1.0)
    {
    }
    double l(const Location2& p) const { return (p.x - o.x) * along.dx + (p.y - o.y) * along.dy; }
    double m(const Location2& p) const { return (p.x - o.x) * up.dx + (p.y - o.y) * up.dy; }
    Location2 at(double lv, double mv) const
    {
        return Location2(o.x + along.dx * lv + up.dx * mv, o.y + along.dy * lv + up.dy * mv);
    }
    // The line up the slope through l, and the line along the baseline
    // through m.
    pvector sideLine(double lv) const { return pvector(at(lv, 0.0), at(lv, 1.0)); }
    pvector levelLine(double mv) const { return pvector(at(0.0, mv), at(1.0, mv)); }
};

const roofParms* rop_defaults(plan& where)
{
    Document* document = where.getDocument();
    return document != nullptr ? &document->getRoofParms() : nullptr;
}

// Twice the signed area of the hole's outline (positive clockwise, y up).
double rop_turn(const Roof& hole)
{
    double sum = 0.0;
    for (int32_t i = 0; i < hole.numEdges(); ++i) {
        const Location2 a = hole.getLine(i).getEndPoint(STARTV);
        const Location2 b = hole.getLine(i).getEndPoint(ENDV);
        sum += (b.x - a.x) * (b.y + a.y);
    }
    return sum;
}

Location2 rop_centre(const Roof& hole)
{
    const int32_t count = hole.numEdges();
    Location2 centre(0.0, 0.0);
    for (int32_t i = 0; i < count; ++i) {
        const Location2 p = hole.getLine(i).getEndPoint(STARTV);
        centre = Location2(centre.x + p.x / count, centre.y + p.y / count);
    }
    return centre;
}

// The edge's line moved by the distance out of the opening (away from its
// middle).
pvector rop_outward(const Roof& hole, int32_t edge, double distance)
{
    const Line& e = hole.getLine(edge);
    pvector line(e.getEndPoint(STARTV), e.getEndPoint(ENDV));
    const Vector2 d = line.getDirection(STARTV);
    line.offsetSideways(sideways(d, line.getStart(), rop_centre(hole)) > 0.0 ? distance : -distance);
    return line;
}

// The hole's upper run: the edges along its top, from one side round to the
// other, in outline order. The outline of a hole may run either way round:
// the top is the side whose edges go against the baseline when the hole
// runs clockwise like the plane's own outline, with it otherwise.
struct rop_Run {
    int32_t first = 0;
    int32_t last = 0;
};

rop_Run rop_upperRun(const Roof& plane, const Roof& hole, const Vector2& along)
{
    const int32_t count = hole.numEdges();
    const double sense = rop_turn(hole) >= 0.0 ? -1.0 : 1.0;
    const double base = plane.getBaseline().getLength();
    const auto inRun = [&](int32_t i) {
        const Line& edge = hole.getLine(((i % count) + count) % count);
        return edge.getLength() > 0.0 && sense * edge.getDirection(STARTV).dot(along) * base * edge.getLength() > 0.01;
    };
    rop_Run run;
    for (int32_t i = 0; i < count; ++i) {
        if (inRun(i) && !inRun(i - 1)) {
            run.first = i;
            break;
        }
    }
    run.last = run.first;
    while (inRun(run.last + 1) && (run.last + 1) % count != run.first) {
        run.last = (run.last + 1) % count;
    }
    return run;
}

int32_t rop_runLength(const rop_Run& run, int32_t count)
{
    return (run.last - run.first + count) % count + 1;
}

// Where the line leaves the plane's outline beyond the point at the
// position along it (forward: further along the line, else back): the
// outermost crossing of the outline that way, with the edge crossed.
bool rop_leavingPoint(const Roof& plane, const pvector& line, double from, bool forward, Crossing& leaving)
{
    std::vector<Crossing> crossings;
    const int32_t count = clipFramingLine(plane, line, crossings);
    bool found = false;
    for (int32_t i = 0; i < count; ++i) {
        const Crossing& c = crossings[size_t(i)];
        if (c.loop != &plane || (forward ? c.position <= from : c.position >= from)) {
            continue;
        }
        if (!found || (forward ? c.position > leaving.position : c.position < leaving.position)) {
            leaving = c;
            found = true;
        }
    }
    return found;
}

} // namespace

int32_t frameOpeningToEdge(Roof& hole, plan& where, double lMin, double lMax, double mMax, int32_t first,
                           int32_t last)
{
    using Kind = frameBox::Kind;
    auto* plane = hole.isContained() ? dynamic_cast<Roof*>(hole.getContainer()) : nullptr;
    const int32_t count = hole.numEdges();
    if (plane == nullptr || first == last || first < 0 || last < 0 || first >= count || last >= count) {
        return 0;
    }
    const rop_Layout layout(*plane);
    const Size size = memberSize(*plane, kRafterSize);
    const double h = size.first / 2.0;
    // Two rafter widths above the opening's top corners: outside the plane,
    // no upper header fits.
    const roofParms* defaults = rop_defaults(where);
    const bool asked = defaults != nullptr && (defaults->getFlagWord() & kFrameOpeningsToEdge) != 0;
    const bool tight =
        !plane->isInside(layout.at(lMin, mMax + 4.0 * h)) || !plane->isInside(layout.at(lMax, mMax + 4.0 * h));
    if (!tight && !asked) {
        return 0;
    }
    // Each end edge of the run goes on past the peak (the end it shares with
    // the rest of the run) until it leaves the plane; the one that goes the
    // farther carries the opening's top.
    struct Way {
        int32_t edge = -1;
        bool forward = true;
        double reach = -1.0;
        Crossing leaving;
    };
    Way best;
    for (const auto& [edge, forward] : {std::pair{first, true}, std::pair{last, false}}) {
        const pvector line = rop_outward(hole, edge, h);
        const double peak = forward ? line.getLength() : 0.0;
        Crossing leaving;
        if (!rop_leavingPoint(*plane, line, peak, forward, leaving)) {
            continue;
        }
        const double reach = std::fabs(leaving.position - peak);
        if (reach > best.reach) {
            best = {edge, forward, reach, leaving};
        }
    }
    if (best.edge < 0 || best.leaving.edge == nullptr) {
        return 0;
    }
    const pvector top = layout.levelLine(mMax);
    const pvector planeEdge(best.leaving.edge->getEndPoint(STARTV), best.leaving.edge->getEndPoint(ENDV));
    int32_t made = 0;
    for (const double offset : {h, 3.0 * h}) {
        pvector line = rop_outward(hole, best.edge, offset);
        if (!best.forward) {
            line.reverse();
        }
        // From the opening's top line on past the peak, out to the plane's
        // edge crossed there.
        bool parallel = false;
        const Location2 from = line.intersect(top, parallel, 0.01);
        if (parallel) {
            continue;
        }
        const double start = line.distanceAlong(STARTV, from);
        Crossing leaving;
        Location2 out;
        if (rop_leavingPoint(*plane, line, start, true, leaving) && leaving.edge == best.leaving.edge) {
            out = line.getPointAlong(leaving.position, STARTV);
        } else {
            out = line.intersect(planeEdge, parallel, 0.01);
            if (parallel || line.distanceAlong(STARTV, out) <= start) {
                continue;
            }
        }
        frameBox* member = newRoofMember(pvector(from, out), size, where, *plane);
        member->setMemberType(roofMemberLumberKind(defaults, kRoleRidge));
        member->setKind(Kind::roofFlag12, true);
        ++made;
    }
    if (made == 0) {
        return 0;
    }
    return 1;
}

void frameRoofOpenings(Roof& plane, plan& where)
{
    using Kind = frameBox::Kind;
    if ((plane.getRoofFlags() & kExcludedFromFraming) != 0 || plane.numEdges() == 0 ||
        where.getDocument() == nullptr) {
        return;
    }
    Document& document = *where.getDocument();
    const roofParms* defaults = rop_defaults(where);
    const Size size = memberSize(plane, kRafterSize);
    const double h = size.first / 2.0;
    const rop_Layout layout(plane);
    const bool square = (plane.getRoofFlags() & kFrameSquareToPlane) != 0;
    const bool tiltUpper = (plane.getRoofFlags() & kTiltUpperHeaders) != 0;
    const double cosine = std::max(std::cos(plane.getPlanePitch() * std::numbers::pi / 180.0), 0.1);
    const double k = square ? cosine : 1.0;
    const double kUpper = square || tiltUpper ? cosine : 1.0;
    const double u = unitScale();
    std::vector<Crossing> crossings;
    for (polyLineS* loop = plane.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        auto* hole = dynamic_cast<Roof*>(loop);
        if (hole == nullptr || hole->numEdges() == 0) {
            continue;
        }
        const int32_t count = hole->numEdges();
        double lMin = 32766.0;
        double lMax = -32766.0;
        double mMin = 32766.0;
        double mMax = -32766.0;
        for (int32_t i = 0; i < count; ++i) {
            const Location2 p = hole->getLine(i).getEndPoint(STARTV);
            lMin = std::min(lMin, layout.l(p));
            lMax = std::max(lMax, layout.l(p));
            mMin = std::min(mMin, layout.m(p));
            mMax = std::max(mMax, layout.m(p));
        }
        const rop_Run run = rop_upperRun(plane, *hole, layout.along);
        const int32_t runEdges = rop_runLength(run, count);
        setNoUpperHeaders(*hole, false);

        // Two trimmers each side, their faces flush with the opening's sides,
        // on the span that holds the opening's whole rise; beside a peaked
        // top that no span reaches over, on the last span that passes its
        // foot.
        for (const double l : {lMin - 3.0 * h, lMin - h, lMax + h, lMax + 3.0 * h}) {
            const pvector probe(layout.at(l, mMin), Vector2(layout.up.dx, layout.up.dy, std::max(mMax - mMin, 1.0)));
            const int32_t spans = clipFramingLine(plane, probe, crossings);
            int32_t chosen = -1;
            for (int32_t e = 0; e + 1 < spans; e += 2) {
                if (crossings[size_t(e)].position <= 1e-9 &&
                    crossings[size_t(e + 1)].position >= probe.getLength() - 1e-9) {
                    chosen = e;
                    break;
                }
            }
            const bool found = chosen >= 0;
            for (int32_t e = 0; !found && runEdges > 1 && e + 1 < spans; e += 2) {
                if (crossings[size_t(e)].position <= 1e-9 && crossings[size_t(e + 1)].position > 1e-9) {
                    chosen = e;
                }
            }
            if (chosen < 0) {
                continue;
            }
            const double a = crossings[size_t(chosen)].position;
            const double b = crossings[size_t(chosen + 1)].position;
            frameBox* trimmer =
                newRoofMember(pvector(probe.getPointAlong(a, STARTV), probe.getPointAlong(b, STARTV)), size, where, plane);
            trimmer->setMemberType(roofMemberLumberKind(defaults, kRoleCommon));
            trimmer->setKind(Kind::isTrimmer, true);
        }

        // Up to the plane's edge instead of upper headers where they would
        // not fit.
        const bool toEdge = frameOpeningToEdge(*hole, where, lMin, lMax, mMax, run.first, run.last) == 1;
        setNoUpperHeaders(*hole, toEdge);

        // Doubled headers below and above the opening.
        const std::array<double, 4> positions{mMin - 3.0 * k * h, mMin - k * h, mMax + kUpper * h,
                                              mMax + 3.0 * kUpper * h};
        for (size_t i = 0; i < (toEdge ? 2u : positions.size()); ++i) {
            frameBox* header =
                newRoofMember(pvector(layout.at(lMin, positions[i]), layout.at(lMax, positions[i])), size, where, plane);
            header->setMemberType(roofMemberLumberKind(defaults, kRoleCommon));
            header->setKind(Kind::isHeader, true);
            if (i == 0) {
                header->setKind(Kind::isHeaderLowSide, true);
            }
            if (i == 3) {
                header->setKind(Kind::isHeaderHighSide, true);
            }
            if (square || (tiltUpper && i >= 2)) {
                header->setKind(Kind::followsRoofPlane, true);
            }
        }

        // The sloped edges at the two ends of the top run: a member along
        // each, out of the opening, from the opening's side up to its top.
        const pvector topLine = layout.levelLine(mMax);
        for (const int32_t edge : {run.first, run.last}) {
            const Line& e = hole->getLine(edge);
            if ((edge == run.last && run.first == run.last) || !(e.getLength() > 0.0) ||
                e.getDirection(STARTV).isParallelTo(layout.along, 0.0001)) {
                continue;
            }
            const int16_t topEnd = layout.m(e.getEndPoint(ENDV)) >= layout.m(e.getEndPoint(STARTV)) ? ENDV : STARTV;
            const int16_t sideEnd = topEnd == ENDV ? STARTV : ENDV;
            const double lEnd = layout.l(e.getEndPoint(sideEnd));
            const pvector side = layout.sideLine(std::fabs(lEnd - lMin) <= std::fabs(lEnd - lMax) ? lMin : lMax);
            frameBox* member = newRoofMember(rop_outward(*hole, edge, h), size, where, plane);
            member->setMemberType(roofMemberLumberKind(defaults, kRoleCommon));
            member->fitToSegment(sideEnd, &side, &plane);
            member->fitToSegment(topEnd, &topLine, &plane);
        }

        // Every other edge that headers and trimmers leave bare gets a
        // member along it, moved out of the opening by half a rafter.
        for (int32_t i = (run.last + 1) % count; i != run.first; i = (i + 1) % count) {
            const Line& edge = hole->getLine(i);
            if (!(edge.getLength() > 0.0)) {
                continue;
            }
            const Vector2 d = edge.getDirection(STARTV);
            const Location2 a = edge.getEndPoint(STARTV);
            const double m = layout.m(a);
            const double l = layout.l(a);
            const bool coveredAcross = d.isParallelTo(layout.along, 0.0001) &&
                                       (std::fabs(m - mMin) < 2.0 * u || std::fabs(m - mMax) < 2.0 * u);
            const bool coveredAlong = d.isPerpendicularTo(layout.along, 0.0001) &&
                                      (std::fabs(l - lMin) < 2.0 * u || std::fabs(l - lMax) < 2.0 * u);
            if (coveredAcross || coveredAlong) {
                continue;
            }
            frameBox* member = newRoofMember(rop_outward(*hole, i, h), size, where, plane);
            member->setMemberType(roofMemberLumberKind(defaults, kRoleCommon));
        }

        // A ridge, hip or valley member laid along a framed edge of the hole
        // stops at the opening's sides.
        for (int32_t i = 0; i < count; ++i) {
            const auto* record = dynamic_cast<const roofEd*>(hole->getLine(i).getUtility());
            if (record == nullptr || record->getFlag(roofEd::kCounted) == 0) {
                continue;
            }
            frameBox* joint = findEdgeMember(record->getJoinedPlane(), document, where.getFloorNumber());
            if (joint == nullptr || !isRoofMember(*joint)) {
                continue;
            }
            for (const double sideL : {lMin, lMax}) {
                const pvector side = layout.sideLine(sideL);
                bool parallel = false;
                const Location2 at = joint->getAxis().intersect(side, parallel, 0.01);
                if (parallel || !joint->getAxis().isWithinSpan(at)) {
                    continue;
                }
                for (const int16_t end : {STARTV, ENDV}) {
                    const double lEnd = layout.l(joint->getAxis().getEndPoint(end));
                    if (sideL == lMin ? lEnd < lMin - 1e-9 : lEnd > lMax + 1e-9) {
                        joint->setCorner(end, at);
                        joint->update(4);
                    }
                }
            }
        }
    }
}

} // namespace roof_framing
