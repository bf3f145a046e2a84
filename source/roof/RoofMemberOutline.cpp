// A roof member seen from its side: the outline between its end cuts over
// its depth, and that outline cut along the soffits it passes over.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/RoofFraming.h"

namespace roof_framing {

namespace {

using Vec3 = std::array<double, 3>;

double rmo_dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The extent an end cut adds along the member at an end: the cut angle's
// tangent over the part of the width on each side of the cut's offset.
std::pair<double, double> rmo_cutReach(const frameBox& member, int16_t end, double slope)
{
    // A cut of 180 degrees is square: its tangent is 0.
    const auto angle = [](int16_t minutes) { return minutes / 60.0 * std::numbers::pi / 180.0; };
    // End cut angles are held in minutes of arc: 8100 gives 135 degrees, whose tangent is -1.
    const double a1 = angle(member.getEndCutAngle(end));
    const double a2 = member.getKind(frameBox::Kind::hasDoubleEndCut) ? angle(member.getSecondCutAngle(end)) : a1;
    const double half = member.getWidth() / 2.0;
    const double offset = member.getEndCutOffset(end);
    // A plumb member has a slope of 0 and would divide by zero below, so it gets no reach. Written
    // as a negation, the test also catches NaN.
    if (!(slope > 1e-9)) {
        return {0.0, 0.0};
    }
    // Dividing by the slope turns a plan distance into one along the incline. With a width of 2,
    // offset 0, both cuts at 135 degrees and a slope of 0.8, the pair is 1.25 and -1.25.
    return {std::tan(a1) * (offset - half) / slope, std::tan(a2) * (half - offset) / slope};
}

// Sums signed trapezoids between each edge and the x axis; the sign depends only on which way
// round the outline runs, so it is dropped at the end.
double rmo_area(const polyLineS& outline)
{
    double sum = 0.0;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const Location2 a = outline.getLine(i).getEndPoint(STARTV);
        const Location2 b = outline.getLine(i).getEndPoint(ENDV);
        sum += (b.x - a.x) * (b.y + a.y);
    }
    return std::fabs(sum) / 2.0;
}

// A cheap test ahead of the polygon subtraction. The comparisons are strict, so boxes that merely
// touch do not overlap, and an outline without edges overlaps nothing.
bool rmo_boundsOverlap(const polyLineS& a, const polyLineS& b)
{
    const auto box = [](const polyLineS& p) {
        std::array<double, 4> r{1e300, 1e300, -1e300, -1e300};
        for (int32_t i = 0; i < p.numEdges(); ++i) {
            const Location2 q = p.getLine(i).getEndPoint(STARTV);
            r = {std::min(r[0], q.x), std::min(r[1], q.y), std::max(r[2], q.x), std::max(r[3], q.y)};
        }
        return r;
    };
    const auto ra = box(a);
    const auto rb = box(b);
    return ra[0] < rb[2] && rb[0] < ra[2] && ra[1] < rb[3] && rb[1] < ra[3];
}

std::shared_ptr<polyLineS> rmo_closed(const std::vector<Location2>& points)
{
    auto outline = std::make_shared<polyLineS>();
    outline->setFromPoints(points, false, true);
    return outline;
}

} // namespace

// The part of the offset square to the side plane is dropped, so a point beside the member lands
// where it projects onto that plane.
std::array<double, 2> MemberSideFrame::toFrame(const std::array<double, 3>& point) const
{
    const Vec3 d{point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
    return {rmo_dot(d, x), rmo_dot(d, y)};
}

// The frame starts at the axis start, at that end's height, with x along the incline and y square
// to it in the same upright plane. For a plan length of 4 and a rise of 3 the length is 5, and x
// is 0.8 along the plan direction and 0.6 up.
MemberSideFrame memberSidePlane(const frameBox& member)
{
    MemberSideFrame frame;
    const pvector& axis = member.getAxis();
    const Location2 start = axis.getStart();
    const double h0 = member.getEndHeight(STARTV);
    const double rise = member.getEndHeight(ENDV) - h0;
    frame.planLength = axis.getLength();
    frame.length = std::hypot(frame.planLength, rise);
    frame.origin = {start.x, start.y, h0};
    // Without a length the divisions below have no meaning; the frame gets fixed axes, and
    // memberSideOutline returns null for it.
    if (!(frame.length > 0.0)) {
        frame.x = {1.0, 0.0, 0.0};
        frame.y = {0.0, 0.0, 1.0};
        frame.normal = {0.0, -1.0, 0.0};
        return frame;
    }
    const Vector2 d = frame.planLength > 0.0 ? axis.getDirection(STARTV) : Vector2(1.0, 0.0, 1.0);
    const double c = frame.planLength / frame.length;
    const double s = rise / frame.length;
    frame.x = {d.dx * c, d.dy * c, s};
    frame.y = {-d.dx * s, -d.dy * s, c};
    frame.normal = {d.dy, -d.dx, 0.0};
    return frame;
}

std::shared_ptr<polyLineS> memberSideOutline(const frameBox& member)
{
    const MemberSideFrame frame = memberSidePlane(member);
    if (!(frame.length > 0.0)) {
        return nullptr;
    }
    const double slope = frame.planLength / frame.length;
    const auto [s1, s2] = rmo_cutReach(member, STARTV, slope);
    const auto [e1, e2] = rmo_cutReach(member, ENDV, slope);
    // The outline is a plain rectangle, so each end takes the farther of its two reaches: the
    // smaller at the start, the larger at the far end.
    const double from = std::min(s1, s2);
    const double to = frame.length + std::max(e1, e2);
    const double depth = member.getDepth();
    return rmo_closed({{from, 0.0}, {to, 0.0}, {to, -depth}, {from, -depth}});
}

bool cutMemberAtSoffits(frameBox& member)
{
    if (member.hasMolding()) {
        return false;
    }
    // Clearing comes before the checks below, so a member that no longer qualifies loses its
    // earlier cut. One with molding has already returned and keeps its outline.
    member.clearCustomOutline();
    const Roof* plane = memberPlane(member);
    const int16_t kind = member.getMemberType();
    const bool unsawn = kind == 1 || kind == 5 || kind == frameBox::kCChannel || kind == frameBox::kUChannel;
    if (plane == nullptr || member.getKind(frameBox::Kind::followsRoofPlane) || unsawn ||
        plane->getBuildOption(kSoffitCutOption) == 0 || member.getAxis().getLength() < FLT_EPSILON) {
        return false;
    }
    std::shared_ptr<polyLineS> outline = memberSideOutline(member);
    if (outline == nullptr) {
        return false;
    }
    const MemberSideFrame frame = memberSidePlane(member);
    const pvector& axis = member.getAxis();
    const Vector2 d = axis.getDirection(STARTV);
    const Location2 o = axis.getStart();
    const double depth = member.getDepth();
    const double n = frame.normal[2];
    // The side frame's normal is level, so n is 0 and this is one depth straight across the
    // member, towards negative y.
    const std::array<double, 2> down{-depth * n, -std::sqrt(std::max(0.0, 1.0 - n * n)) * depth};
    bool cut = false;
    for (int32_t slot = 0; slot < Roof::kSoffitSlots; ++slot) {
        const Roof* soffit = plane->getSoffit(slot);
        if (soffit == nullptr) {
            continue;
        }
        // Where the member's line passes over the soffit.
        std::vector<double> crossings;
        for (int32_t i = 0; i < soffit->numEdges(); ++i) {
            const Location2 a = soffit->getLine(i).getEndPoint(STARTV);
            const Location2 b = soffit->getLine(i).getEndPoint(ENDV);
            const double sa = sideways(d, o, a);
            const double sb = sideways(d, o, b);
            // A corner exactly on the line counts as not positive, so a line passing through it is
            // counted once. Edges lying along the line are skipped, and sa - sb below cannot be 0.
            if ((sa > 0.0) == (sb > 0.0)) {
                continue;
            }
            // The sideways distances give the share of the edge before the crossing: 3 and -1 give
            // 0.75.
            const double t = sa / (sa - sb);
            const double along = (a.x + (b.x - a.x) * t - o.x) * d.dx + (a.y + (b.y - a.y) * t - o.y) * d.dy;
            if (along >= -1000.0 && along <= axis.getLength() + 1000.0) {
                crossings.push_back(along);
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // Once sorted, the crossings pair up as entering and leaving the soffit, so one with a
        // notch can cut the member more than once.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double a = std::max(crossings[i], 0.0);
            const double b = std::min(crossings[i + 1], axis.getLength());
            // Clamping turns a stretch wholly off the axis inside out: crossings at -40 and -10
            // give 0 and -10, which is skipped here.
            if (!(a < b - 1.19e-7)) {
                continue;
            }
            // The soffit's surface under the member there, seen from the
            // member's side, and everything under it.
            std::vector<Location2> cutter;
            for (const double at : {a, b}) {
                const Location2 p = axis.getPointAlong(at, STARTV);
                const auto f = frame.toFrame({p.x, p.y, soffit->getHeightAt(p.x, p.y, Roof::kReferenceSurface)});
                cutter.emplace_back(f[0], f[1]);
            }
            // The lower corners are added far end first, so the four-sided cutter does not cross
            // itself. Ten depths carry it well past the member's underside.
            cutter.emplace_back(cutter[1].x + 10.0 * down[0], cutter[1].y + 10.0 * down[1]);
            cutter.emplace_back(cutter[0].x + 10.0 * down[0], cutter[0].y + 10.0 * down[1]);
            const std::shared_ptr<polyLineS> cutPolygon = rmo_closed(cutter);
            if (!rmo_boundsOverlap(*outline, *cutPolygon)) {
                continue;
            }
            PolyLineSPtrList pieces;
            // If the subtraction fails or leaves nothing, the outline from the earlier cuts stays
            // as it is.
            if (!subtractPolyLines(outline, {cutPolygon}, pieces) || pieces.empty()) {
                continue;
            }
            // A cut can split the member. The largest piece is carried into the next cut and the
            // others are dropped; the stable sort keeps the first of equal pieces.
            std::stable_sort(pieces.begin(), pieces.end(),
                             [](const auto& x, const auto& y) { return rmo_area(*x) > rmo_area(*y); });
            outline = pieces.front();
            cut = true;
        }
    }
    if (cut) {
        member.setCustomOutline(polyLineS2(*outline));
    }
    return cut;
}

} // namespace roof_framing
