// The common rafters of a roof plane: positions along its baseline at the
// rafter spacing, from the first rafter inside the wall under each side (or
// the plane's extent), each position cut into spans across the plane that
// become rafters.
#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/RoofFraming.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "wall/Wall.h"

namespace roof_framing {

namespace {

// The layout reads rafter positions from the reference marker of the floor.
constexpr uint32_t kLayoutFromReference = 0x10000;

struct LayoutFrame {
    Location2 origin;
    Vector2 along;
    Vector2 up;
    double at(const Location2& p) const { return (p.x - origin.x) * along.dx + (p.y - origin.y) * along.dy; }
    double run(const Location2& p) const { return (p.x - origin.x) * up.dx + (p.y - origin.y) * up.dy; }
};

LayoutFrame rrl_frame(const Roof& plane, const Location2& origin)
{
    const Vector2 d = plane.getBaseline().getLength() > 0.0 ? plane.getBaseline().getDirection(STARTV)
                                                            : plane.getLevelDirection();
    // Uphill lies to the right of the baseline.
    return {origin, d, Vector2(d.dy, -d.dx, 1.0)};
}

// The segment of the edge line, for the end cuts.
pvector rrl_segment(const Line& edge)
{
    return pvector(edge.getEndPoint(STARTV), edge.getEndPoint(ENDV));
}

// The first rafter's offset from a side of the plane: the inner face of a
// wall under the side's rake (parallel to it, within 50 units, square to
// the baseline) plus half a rafter; nothing when no such wall stands there.
bool rrl_wallOffset(plan& where, const LayoutFrame& frame, double extent, bool startSide,
                    double rafterWidth, double& offset)
{
    const double u = unitScale();
    double best = 50.0 * u;
    bool found = false;
    auto& walls = where.getWalls();
    for (int32_t w = 0; w < walls.size(); ++w) {
        Wall* wall = walls.getAt(w);
        if (wall == nullptr || wall->isCurved()) {
            continue;
        }
        const Location2 a = wall->getEndPoint(STARTV);
        const Location2 b = wall->getEndPoint(ENDV);
        const Vector2 wd(a, b);
        if (!(wd.length > 0.0) || !wd.isParallelTo(frame.up, 0.01)) {
            continue;
        }
        const double line = frame.at(a);
        const double gap = startSide ? line - extent : extent - line;
        if (gap < -u || gap > best) {
            continue;
        }
        // The faces of the wall's main layer across the layout direction;
        // the one farther inside the plane.
        const Vector2 right(wd.dy, -wd.dx, 1.0);
        const double sign = right.dx * frame.along.dx + right.dy * frame.along.dy;
        double inner = line;
        for (int16_t side = 0; side < 2; ++side) {
            const double face = line + wall->getLayerLineOffset(side, 0, 0) * sign;
            inner = startSide ? std::max(inner, face) : std::min(inner, face);
        }
        best = gap;
        found = true;
        offset = startSide ? inner + rafterWidth / 2.0 - extent : inner - rafterWidth / 2.0 - extent;
    }
    return found;
}

} // namespace

double placeRafterRun(Roof& plane, plan& where, const pvector& frameLine, double start, double end, double spacing)
{
    using Kind = frameBox::Kind;
    const Size size = memberSize(plane, kRafterSize);
    const double W = size.first;
    const double u = unitScale();
    const int32_t n = int32_t(std::trunc((std::fabs(start - end) - W / 2.0) / spacing)) + 1;
    if (n <= 0 || !(spacing > 0.0)) {
        return start;
    }
    const LayoutFrame frame = rrl_frame(plane, frameLine.getStart());
    const double step = start < end ? spacing : -spacing;
    Document* document = where.getDocument();
    const roofParms* defaults = document != nullptr ? &document->getRoofParms() : nullptr;
    const std::array<double, 3> runs = plane.getRunRange();
    // The probe reaches across the plane's whole run from the baseline.
    const double baseRun = frame.run(plane.getBaseline().getEndPoint(STARTV));
    double x = start;
    double last = start;
    std::vector<Crossing> crossings;
    // The plane's members, with each rafter laid here added at the end as
    // the floor's list has it.
    std::vector<frameBox*> members = planeMembers(plane, where);
    for (int32_t k = 0; k < n; ++k, x += step) {
        last = x;
        const Location2 foot(frame.origin.x + frame.along.dx * x + frame.up.dx * (baseRun + runs[0]),
                             frame.origin.y + frame.along.dy * x + frame.up.dy * (baseRun + runs[0]));
        pvector probe(foot, Vector2(frame.up.dx, frame.up.dy, std::max(runs[2] - runs[0], 48.0 * u)));
        double distance = 0.0;
        if (findNearestParallelMember(probe, members, distance) != nullptr && std::fabs(distance) < W) {
            if (std::fabs(distance) < 0.501 * W) {
                continue;
            }
            // Moved away from the member until the two stand a rafter apart.
            const double shift = distance > 0.0 ? W - distance : -W - distance;
            probe.offsetSideways(shift);
        }
        const int32_t count = clipFramingLine(plane, probe, crossings);
        for (int32_t e = 0; e + 1 < count; e += 2) {
            const double a = crossings[size_t(e)].position;
            const double b = crossings[size_t(e + 1)].position;
            if (b - a <= 4.0 * u) {
                continue;
            }
            const pvector span(probe.getPointAlong(a, STARTV), probe.getPointAlong(b, STARTV));
            frameBox* rafter = newRoofMember(span, size, where, plane);
            rafter->setMemberType(roofMemberLumberKind(defaults, kRoleCommon));
            rafter->setKind(Kind::fromJoistRun, true);
            // Each end is cut along the outline edge it stops at.
            rafter->setEndCutToSegment(STARTV, 5, rrl_segment(*crossings[size_t(e)].edge));
            rafter->setEndCutToSegment(ENDV, 5, rrl_segment(*crossings[size_t(e + 1)].edge));
            members.push_back(rafter);
        }
    }
    return last;
}

namespace {

// The floor whose reference markers were collected last; -1 for none.
int32_t& rrl_markerFloor()
{
    static int32_t floor = -1;
    return floor;
}

} // namespace

void resetFramingReferenceCache()
{
    rrl_markerFloor() = -1;
}

void layoutRoofPlaneRafters(Roof& plane, plan& where, int32_t mode)
{
    if ((plane.getRoofFlags() & kExcludedFromFraming) != 0 || plane.numEdges() == 0) {
        return;
    }
    Document* document = where.getDocument();
    const double spacing = rafterSpacing(document);
    const bool reference = document != nullptr && (document->getRoofParms().getFlagWord() & kLayoutFromReference) != 0;
    Location2 origin = plane.getBaseline().getEndPoint(STARTV);
    if (reference) {
        const int32_t floor = where.getFloorNumber();
        if (floor != rrl_markerFloor()) {
            rrl_markerFloor() = floor;
            framingReference(&where, -1, &origin);
            framingReference(&where, 1, &origin);
        }
        const Location2 middle = plane.getBaseline().getPvector().getMidPoint();
        const Location2 marker = framingReference(&where, 2, &middle);
        const pvector base = plane.getBaseline().getPvector();
        origin = base.projectPoint(marker);
    }
    const LayoutFrame frame = rrl_frame(plane, origin);

    // The plane's extent along the layout and the stretch of its sides that
    // meet walls.
    double lo = 32766.0;
    double hi = -32766.0;
    double joinedLo = 32766.0;
    double joinedHi = -32766.0;
    for (int32_t i = 0; i < plane.numEdges(); ++i) {
        const Line& edge = plane.getLine(i);
        for (const int16_t end : {STARTV, ENDV}) {
            const double at = frame.at(edge.getEndPoint(end));
            lo = std::min(lo, at);
            hi = std::max(hi, at);
        }
        const roofEd* record = dynamic_cast<const roofEd*>(edge.getUtility());
        if (record != nullptr && record->getFlag(roofEd::kWallJunction) != 0 && edge.getLength() > 0.0 &&
            edge.getDirection(STARTV).isPerpendicularTo(frame.along, 0.1)) {
            for (const int16_t end : {STARTV, ENDV}) {
                const double at = frame.at(edge.getEndPoint(end));
                joinedLo = std::min(joinedLo, at);
                joinedHi = std::max(joinedHi, at);
            }
        }
    }
    if (!(hi > lo)) {
        return;
    }
    const double W = memberSize(plane, kRafterSize).first;
    std::array<double, 2> offset{0.0, 0.0};
    std::array<bool, 2> walled{false, false};
    walled[0] = rrl_wallOffset(where, frame, lo, true, W, offset[0]);
    walled[1] = rrl_wallOffset(where, frame, hi, false, W, offset[1]);
    const double u = unitScale();
    double extentLo = lo;
    double extentHi = hi;
    if (joinedLo - lo < 2.5 * u && joinedLo < 32766.0) {
        extentLo += spacing;
        offset[0] = spacing;
    }
    if (hi - joinedHi < 2.5 * u && joinedHi > -32766.0) {
        extentHi -= spacing;
        offset[1] = -spacing;
    }
    if (mode == 0) {
        return;
    }
    const pvector frameLine(frame.origin, frame.along);
    if (reference) {
        // Rafters on the grid of the marker, from the first grid position
        // inside each side.
        int32_t steps = 0;
        const double first = snapToRafterGrid(lo + offset[0], hi + offset[1], spacing, W, steps);
        placeRafterRun(plane, where, frameLine, lo + offset[0], lo + offset[0], spacing);
        placeRafterRun(plane, where, frameLine, first, hi + offset[1], spacing);
        placeRafterRun(plane, where, frameLine, hi + offset[1], hi + offset[1], spacing);
        return;
    }
    // From the first side toward the other at the spacing, one rafter at the
    // other side, and outward from each side into the overhang when no wall
    // stops it there.
    const double E = lo + offset[0];
    const double G = hi + offset[1];
    placeRafterRun(plane, where, frameLine, E, G, spacing);
    placeRafterRun(plane, where, frameLine, G, G, spacing);
    if (!walled[0] && E - spacing >= extentLo) {
        placeRafterRun(plane, where, frameLine, E - spacing, extentLo, spacing);
    }
    if (!walled[1] && G + spacing <= extentHi) {
        placeRafterRun(plane, where, frameLine, G + spacing, extentHi, spacing);
    }
}

} // namespace roof_framing
