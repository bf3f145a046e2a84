// Roof members along the edges of roof planes: one ridge, hip or valley
// member along each joint between planes, the fascia along free edges with
// lookouts under gable overhangs.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofFraming.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "wall/Wall.h"

namespace roof_framing {

namespace {

using roof_edges::Segment3;

// Null when the index is out of range or the line's utility is not a roofEd, so callers test the
// pointer and need no range check of their own.
roofEd* ref_record(const Roof& plane, int32_t edge)
{
    return edge >= 0 && edge < plane.numEdges() ? dynamic_cast<roofEd*>(plane.getLine(edge).getUtility()) : nullptr;
}

// Null when the plan has no document; frameRoofJoint hands the result on to roofMemberLumberKind
// as it is.
const roofParms* ref_defaults(plan& where)
{
    Document* document = where.getDocument();
    return document != nullptr ? &document->getRoofParms() : nullptr;
}

// A baseline of zero length has no direction to give, so the plane's level direction takes its
// place.
Vector2 ref_baseDirection(const Roof& plane)
{
    return plane.getBaseline().getLength() > 0.0 ? plane.getBaseline().getDirection(STARTV)
                                                 : plane.getLevelDirection();
}

// The plan segment under a 3D segment.
pvector ref_planOf(const Segment3& s)
{
    // Height is dropped, so lengths taken from the result are runs in plan, shorter than the
    // sloped edge; a plumb segment comes out with zero length.
    return pvector(Location2(s.start[0], s.start[1]), Location2(s.start[0] + s.vector[0], s.start[1] + s.vector[1]));
}

// The distance between the lines of two 3D segments.
double ref_lineDistance(const Segment3& a, const Segment3& b)
{
    using namespace roof_edges;
    // The common perpendicular n gives the gap between skew lines: with a along (10,0,0), b along
    // (0,5,0) and w = (3,4,2), n is (0,0,50) and the distance 100 / 50 = 2. The lines count as
    // endless, so two segments far apart on one line are at distance 0.
    const Vec3 n = vecCross(a.vector, b.vector);
    const double size = vecNorm(n);
    const Vec3 w = vecMinus(b.start, a.start);
    // The limit grows with the product of the lengths, so for long segments it tests the angle and
    // not their size. A segment of zero length also lands here, before the division by size below.
    if (size < 1e-9 * std::max(1.0, a.length() * b.length())) {
        // Parallel: the distance of b's start from a's line.
        const double la = a.length();
        // If a has no length either, it counts as a point and the distance runs from start to
        // start.
        return la > 0.0 ? vecNorm(vecCross(w, a.vector)) / la : vecNorm(w);
    }
    return std::fabs(vecDot(w, n)) / size;
}

// Two planes lying in one plane meet at no ridge, hip or valley.
bool ref_coplanar(const Roof& a, const Roof& b)
{
    using namespace roof_edges;
    const Vec3 na = upNormal(a);
    const Vec3 nb = upNormal(b);
    // Once the up normals agree, the planes are parallel and their height difference is the same
    // everywhere, so comparing heights at one point, the start of a's baseline, settles the
    // question.
    if (vecNorm(vecMinus(na, nb)) > 1e-9) {
        return false;
    }
    const Location2 p = a.getBaseline().getEndPoint(STARTV);
    return std::fabs(a.getHeightAt(p.x, p.y, Roof::kReferenceSurface) -
                     b.getHeightAt(p.x, p.y, Roof::kReferenceSurface)) < 1e-6 * unitScale();
}

bool ref_collinear(const pvector& a, const pvector& b)
{
    // A segment without length has no direction to compare, so it is collinear with nothing.
    if (!(a.getLength() > 0.0) || !(b.getLength() > 0.0)) {
        return false;
    }
    // Tests the lines and not the spans: two segments with a wide gap between them still pass. A
    // caller that needs them to touch must check the overlap as well, as the member search in
    // frameRoofJoint does.
    const Vector2 d = a.getDirection(STARTV);
    return d.isParallelTo(b.getDirection(STARTV), 0.001) &&
           std::fabs(sideways(d, a.getStart(), b.getStart())) < 0.01 * unitScale();
}

// Covers the other segment's span along the line; whether it grew.
bool ref_extendOver(pvector& line, const pvector& other)
{
    const double before = line.getLength();
    double a = line.distanceAlong(STARTV, other.getEndPoint(STARTV));
    double b = line.distanceAlong(STARTV, other.getEndPoint(ENDV));
    const double lo = std::min({0.0, a, b});
    const double hi = std::max({before, a, b});
    if (lo >= 0.0 && hi <= before) {
        return false;
    }
    // Both points are taken before the assignment, since they are measured on the old line.
    const Location2 s = line.getPointAlong(lo, STARTV);
    const Location2 e = line.getPointAlong(hi, STARTV);
    line = pvector(s, e);
    // Growth within rounding is not reported, though the line has been replaced by then.
    return line.getLength() > before + 1e-9;
}

} // namespace

// --- Joints -----------------------------------------------------------------------------

double frameRoofJoint(Roof& plane, int32_t edge, const RoofEdgeRef* group, int32_t count, int32_t existing,
                      plan& where)
{
    using Kind = frameBox::Kind;
    // Returns the 3D length newly counted: the edge's own plus its partners', leaving out edges
    // whose kCounted flag was already set. An own edge 10 long with new partners of 10 and 4 gives
    // 24. An edge counted earlier returns 0 at once, so walking the same joint from its other side
    // adds nothing.
    roofEd* own = ref_record(plane, edge);
    if (own == nullptr || own->getFlag(roofEd::kCounted) != 0 || own->getJoinedPlane() == roofEd::kJoinedOwnLoop) {
        return 0.0;
    }
    const Segment3 e = roof_edges::edgeSegment3(plane, edge);
    frameBox* member = nullptr;
    pvector line;
    auto& objects = where.getPicture().getObjectList();
    if (existing < 0) {
        // A joint that continues the line of a joint member already laid
        // (end to end, on another pair of planes) extends that member.
        const pvector own3 = ref_planOf(e);
        for (int32_t i = 0; i < objects.size() && existing < 0; ++i) {
            const auto* m = asFramingMember(objects.getAt(i));
            // The overlap may fall short by up to one unit, so members that nearly touch end to
            // end still count as continuing. The first match ends the search.
            if (m != nullptr && isRoofMember(*m) && m->getKind(Kind::isRidge) && ref_collinear(m->getAxis(), own3) &&
                m->getAxis().signedOverlapLength(own3) > -unitScale()) {
                existing = i;
            }
        }
    }
    // Tested afresh and not as an else, because the search above may just have set existing.
    if (existing < 0) {
        line = ref_planOf(e);
        if (e.vector[2] < -10000.0 * DBL_EPSILON) {
            // A joint member always runs uphill.
            line.reverse();
        }
        // The member is laid before it is known whether a partner meets the edge, because the
        // partners' records need its picture index; it is deleted below if none does.
        const Size size = memberSize(plane, plane.isCeilingPlane() ? kRafterSize : kRidgeSize);
        member = newRoofMember(line, size, where, plane);
        member->setKind(Kind::isRidge, true);
        member->setMemberType(roofMemberLumberKind(ref_defaults(where), kRoleRidge));
    } else {
        // An index past the list, or one that holds no framing member, leaves member null. Count
        // is then set to 0, so no partner is touched and the edge is merely marked at the end.
        member = existing < objects.size() ? asFramingMember(objects.getAt(existing)) : nullptr;
        if (member != nullptr) {
            line = member->getAxis();
            // The working line is turned to run with the edge. It is a copy; the member itself
            // changes only at setAxis below.
            if (line.getDirection(STARTV).dot(ref_planOf(e).getDirection(STARTV)) < 0.0) {
                line.reverse();
            }
        } else {
            count = 0;
        }
    }
    const int32_t index = member != nullptr ? member->getPictureIndex() : existing;
    double result = 0.0;
    // One mark per partner, so a repeated pass handles none twice. The max keeps a negative count
    // from turning into a huge size.
    std::vector<bool> taken(size_t(std::max(count, 0)), false);
    // The loop ends because grew is set only after a partner has been newly taken, and there are
    // only count of them.
    for (bool grew = true; grew;) {
        grew = false;
        for (int32_t k = 0; k < count; ++k) {
            const RoofEdgeRef& partner = group[k];
            roofEd* theirs = partner.plane != nullptr ? ref_record(*partner.plane, partner.edge) : nullptr;
            if (theirs == nullptr || taken[size_t(k)] || theirs->getJoinedPlane() == roofEd::kJoinedOwnLoop) {
                continue;
            }
            const Segment3 c = roof_edges::edgeSegment3(*partner.plane, partner.edge);
            // A partner must lie within a unit of this edge's line and belong to a plane at an
            // angle to this one; otherwise it stays untaken and unmarked.
            if (ref_lineDistance(e, c) > unitScale() || ref_coplanar(plane, *partner.plane)) {
                continue;
            }
            taken[size_t(k)] = true;
            if (theirs->getFlag(roofEd::kCounted) == 0) {
                result += c.length();
                theirs->setFlag(roofEd::kCounted, 1);
            }
            // The record's joined-plane field takes the member's picture index here.
            // Roof::hasEdgeFace reads -1 in that field as unjoined, so the value also bears on
            // whether the edge is given a face.
            theirs->setJoinedPlane(index);
            // Own length is added with the first accepted partner; the flag keeps later partners
            // from adding it again.
            if (own->getFlag(roofEd::kCounted) == 0) {
                result += e.length();
                own->setFlag(roofEd::kCounted, 1);
            }
            own->setJoinedPlane(index);
            const pvector along = ref_planOf(c);
            if (ref_collinear(line, along) && ref_extendOver(line, along)) {
                grew = true;
            }
        }
    }
    // Joining a member already laid needs no partner: the edge is counted and the member's line
    // stretched over it even if the group is empty.
    if (existing >= 0 && member != nullptr) {
        if (own->getFlag(roofEd::kCounted) == 0) {
            result += e.length();
            own->setFlag(roofEd::kCounted, 1);
        }
        own->setJoinedPlane(existing);
        ref_extendOver(line, ref_planOf(e));
    }
    // The line gathered so far reaches the member here, and the fit to the plane follows because
    // it must work on the final axis.
    if (own->getFlag(roofEd::kCounted) != 0 && member != nullptr) {
        member->setAxis(line);
        member->fitToSegment(STARTV, nullptr, &plane);
        return result;
    }
    // Result is still 0 in this case, since every accepted partner also marks the own edge. The
    // edge stays unmarked, so a later call can try it again.
    if (existing < 0 && member != nullptr) {
        // A joint that met no other edge gets no member.
        deleteFramingMember(member);
    } else if (existing >= 0) {
        // Reached when existing named no usable member: the edge is marked as dealt with, but its
        // length is not added.
        own->setJoinedPlane(existing);
        own->setFlag(roofEd::kCounted, 1);
    }
    return result;
}

void moveMemberEndTo(const Location2& point, frameBox& member)
{
    // The point is projected onto the axis first, so the end nearest to it slides along the
    // member's own line and the member does not swing when the point lies off to one side.
    int16_t nearEnd = STARTV;
    member.signedEndDistance(point, nearEnd);
    member.setCorner(nearEnd, member.getAxis().projectPoint(point));
    member.update(4);
}

// Trims the sloping members that meet one end of the ridge: one in line with it and up to two
// square to it. The ridge itself is not moved.
void fitRidgeEnd(frameBox& ridge, int16_t end)
{
    using Kind = frameBox::Kind;
    picture* home = ridge.getPicture();
    if (home == nullptr || !(ridge.getLength() > 0.0)) {
        return;
    }
    const Location2 E = ridge.getAxis().getEndPoint(end);
    const double w = ridge.getWidth();
    const Vector2 d = ridge.getAxis().getDirection(STARTV);
    frameBox* inLine = nullptr;
    std::array<frameBox*, 2> square{nullptr, nullptr};
    auto& objects = home->getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* m = asFramingMember(objects.getAt(i));
        // The ridge is in the same list and would otherwise be found as a member in line with
        // itself.
        if (m == nullptr || m == &ridge || !isRoofMember(*m) || m->getKind(Kind::isCeiling) || !(m->getLength() > 0.0)) {
            continue;
        }
        const pvector& axis = m->getAxis();
        const double across = std::fabs(sideways(axis.getDirection(STARTV), axis.getStart(), E));
        int16_t nearEnd = STARTV;
        const double beyond = m->signedEndDistance(E, nearEnd);
        const double fromEnd = axis.getEndPoint(nearEnd).distanceTo(E);
        // The ridge end must lie within a fifth of the ridge's width of the member's line, and
        // less than a full width from its nearest end, whether past that end or short of it. For a
        // ridge 1.5 wide that is 0.3 sideways and 1.5 along.
        if (across >= 0.2 * w || (beyond > 0.0 ? beyond : fromEnd) >= w) {
            continue;
        }
        // Level and nearly level members are passed over: one 10 long must rise more than 0.5 to
        // be trimmed.
        const double slope = std::fabs(m->getEndHeight(STARTV) - m->getEndHeight(ENDV)) / m->getLength();
        if (slope <= 0.05) {
            continue;
        }
        const Vector2 md = axis.getDirection(STARTV);
        if (md.isParallelTo(d, 0.0001) && std::fabs(sideways(d, ridge.getAxis().getStart(), axis.getStart())) < 0.0001) {
            inLine = m;
        } else if (d.isPerpendicularTo(md, 0.0001)) {
            (square[0] == nullptr ? square[0] : square[1]) = m;
        }
    }
    if (inLine != nullptr) {
        moveMemberEndTo(E, *inLine);
        inLine->setKind(Kind::roofFlag13, true);
    }
    for (frameBox* m : square) {
        if (m == nullptr) {
            continue;
        }
        const Location2 mid = m->getAxis().getMidPoint();
        // The side is judged at the member's middle, because its end lies close to the ridge line.
        // With d = (1, 0), w = 1.5 and side 1, the target is (E.x, E.y + 0.75), on the face of the
        // ridge.
        const double side = sideways(d, ridge.getAxis().getStart(), mid) > 0.0 ? 1.0 : -1.0;
        // Half the ridge's width to the member's side of the ridge line.
        const Location2 target(E.x - d.dy * side * w / 2.0, E.y + d.dx * side * w / 2.0);
        moveMemberEndTo(target, *m);
        m->setKind(Kind::roofFlag13, true);
    }
}

// --- Fascia and lookouts ------------------------------------------------------------------

Wall* findWallUnderLine(Document& document, const Roof& plane, const pvector& line, double& distance)
{
    // The starting value is both the reach of the search and the answer when no wall is found, so
    // callers compare the distance with 50 units.
    distance = 50.0 * unitScale();
    picture* home = roof_edges::homePicture(document, plane);
    auto* where = home != nullptr ? dynamic_cast<plan*>(home->getOwner()) : nullptr;
    if (where == nullptr || !(line.getLength() > 0.0)) {
        return nullptr;
    }
    const Location2 probe = line.getMidPoint();
    const Vector2 d = line.getDirection(STARTV);
    Wall* best = nullptr;
    double bestAcross = distance;
    auto& walls = where->getWalls();
    for (int32_t w = 0; w < walls.size(); ++w) {
        Wall* wall = walls.getAt(w);
        if (wall == nullptr) {
            continue;
        }
        const Location2 a = wall->getEndPoint(STARTV);
        const Location2 b = wall->getEndPoint(ENDV);
        const Vector2 wd(a, b);
        if (!(wd.length > 0.0) || !wd.isParallelTo(d, 0.5)) {
            continue;
        }
        // Position of the line's midpoint along the wall. For a wall from (0,0) to (10,0) and a
        // midpoint at (12,3), t is 12 and the wall is skipped, since it does not pass under the
        // middle of the line.
        const double t = (probe.x - a.x) * wd.dx + (probe.y - a.y) * wd.dy;
        if (t < 0.0 || t > wd.length) {
            continue;
        }
        const double across = wall->getSignedDistance(probe);
        // The wall lies on the inner side of the line (its right, where the
        // plane's outline runs clockwise).
        if (sideways(d, a, line.getStart()) <= 0.0) {
            continue;
        }
        // Nearness goes by magnitude, but the signed distance is handed back, because
        // frameEaveAndGable picks the side of the wall from its sign. On a tie the earlier wall
        // stays.
        if (std::fabs(across) < bestAcross) {
            bestAcross = std::fabs(across);
            distance = across;
            best = wall;
        }
    }
    return best;
}

void frameEaveAndGable(plan& where, Roof& plane)
{
    using Kind = frameBox::Kind;
    Document* document = where.getDocument();
    if (plane.numEdges() == 0 || document == nullptr) {
        return;
    }
    const roofParms* defaults = &document->getRoofParms();
    const Vector2 base = ref_baseDirection(plane);
    const double u = unitScale();
    // Turns a spacing along the slope into one in plan. The floor of 0.5 holds for pitches beyond
    // 60 degrees, so the lookout spacing there does not shrink towards zero.
    const double f = std::max(std::cos(plane.getPlanePitch() * std::numbers::pi / 180.0), 0.5);
    const int32_t edges = plane.numEdges();
    for (int32_t i = 0; i < edges; ++i) {
        const roofEd* record = ref_record(plane, i);
        const Line& edge = plane.getLine(i);
        if (record == nullptr || record->getFlag(roofEd::kFree) == 0 || !(edge.getLength() > 0.0)) {
            continue;
        }
        // Free edges running across the baseline direction are gables; the rest are eaves, which
        // get a fascia only when the plane's build option asks for it.
        const bool gable = edge.getDirection(STARTV).isPerpendicularTo(base, 0.5);
        if (!gable && plane.getBuildOption(kEaveFasciaOption) == 0) {
            continue;
        }
        const Size size = memberSize(plane, gable ? kGableFasciaSize : kEaveFasciaSize);
        pvector line(edge.getEndPoint(STARTV), edge.getEndPoint(ENDV));
        // Shifted by half the member's size so that one of its sides, and not its centre line,
        // falls on the edge.
        line.offsetSideways(size.first / 2.0);
        const double h0 = plane.getSurfaceHeightAt(line.getEndPoint(STARTV), Roof::kReferenceSurface, -1);
        const double h1 = plane.getSurfaceHeightAt(line.getEndPoint(ENDV), Roof::kReferenceSurface, -1);
        // Turns the fascia uphill; the small tolerance keeps a level one from being flipped by
        // rounding.
        if (h1 < h0 - 1.19e-7) {
            line.reverse();
        }
        frameBox* fascia = newRoofMember(line, size, where, plane);
        fascia->setMemberType(roofMemberLumberKind(defaults, kRoleFascia));
        fascia->setKind(Kind::isFascia, true);
        if ((plane.getRoofFlags() & kFrameSquareToPlane) != 0 && line.getDirection(STARTV).isParallelTo(base, 0.0001)) {
            fascia->setKind(Kind::followsRoofPlane, true);
        }
        if (!gable) {
            continue;
        }
        // Lookouts from the gable fascia in to the first rafter inside the
        // wall under it.
        const int side = base.cross(line.getDirection(STARTV)) < 0.0 ? 1 : 0;
        double distance = 0.0;
        Wall* wall = findWallUnderLine(*document, plane, line, distance);
        // Without a straight wall inside the search reach, the gable keeps its fascia and gets no
        // lookouts.
        if (wall == nullptr || wall->isCurved() || !(std::fabs(distance) < 50.0 * u)) {
            continue;
        }
        const double s = 48.0 * u * f;
        pvector lookout(plane.getBaseline().getEndPoint(STARTV), Vector2(base.dx, base.dy, 1.0));
        if (side == 1) {
            lookout.reverse();
        }
        const Vector2 ld = lookout.getDirection(STARTV);
        // The run from the fascia line to a layer line of the wall, on the side given by the sign
        // of distance: a distance of 20 and an offset of 3 make r 17.
        const double r = std::fabs(distance - wall->getLayerLineOffset(distance < 0.0 ? 0 : 1, 0, 0));
        const Location2 mid = line.getMidPoint();
        const Location2 from(mid.x + ld.dx * r, mid.y + ld.dy * r);
        // The first rafter at least r in along the lookout direction.
        frameBox* first = nullptr;
        double nearest = std::numeric_limits<double>::max();
        auto& objects = where.getPicture().getObjectList();
        for (int32_t k = 0; k < objects.size(); ++k) {
            auto* m = asFramingMember(objects.getAt(k));
            if (m == nullptr || !isRoofMember(*m) || m->getKind(Kind::isCeiling) || memberPlane(*m) != &plane ||
                !m->getAxis().getDirection(STARTV).isPerpendicularTo(base, 0.0001)) {
                continue;
            }
            const Vector2 to(mid, m->getAxis().getStart());
            // Vector2 holds a unit direction and a length apart, so their product restores the
            // offset before it is projected on the lookout direction. Rafters short of r are left
            // out, and the nearest of the others wins.
            const double along = to.dx * to.length * ld.dx + to.dy * to.length * ld.dy;
            if (along >= r && along < nearest) {
                nearest = along;
                first = m;
            }
        }
        if (first == nullptr) {
            continue;
        }
        const Size lookoutSize = memberSize(plane, kLookoutSize);
        const pvector baseline = plane.getBaseline().getPvector();
        double H = std::fabs(sideways(baseline.getDirection(STARTV), baseline.getStart(), from)) -
                   lookoutSize.first / 2.0;
        // One more than the whole spacings that fit, so the step square to the baseline stays
        // below s: with H = 100 and s = 48, J is 3 and the step 33.3; with H = 96 it is 3 again
        // and the step 32.
        int32_t J = int32_t(std::trunc(std::fabs(H / s) + 1.0));
        int32_t made = J;
        // On a line shorter than H the last lookout would fall on the line's end, so it is
        // dropped: H = 100, J = 3 and a line of 90 leave two, at 30 and 60 for an edge square to
        // the baseline.
        if (line.getLength() < H) {
            H = line.getLength();
            made = J - 1;
        }
        // H is measured square to the baseline but the lookouts are set out along the edge, so a
        // skewed edge needs longer steps: with a sine of 0.8, a step of 32 becomes 40. A sine of
        // zero would divide by zero.
        const double sine = std::fabs(base.cross(line.getDirection(STARTV)));
        if (!(sine > 0.0) || J <= 0) {
            continue;
        }
        const double step = (H / J) / sine;
        pvector along = side == 1 ? line.getReversed() : line;
        const pvector rafterLine = first->getAxis();
        for (int32_t k = 1; k <= made; ++k) {
            const Location2 start = along.getPointAlong(k * step, STARTV);
            bool parallel = false;
            // Where the lookout's line meets the first rafter; if the two are parallel there is no
            // such point and the piece is skipped.
            const Location2 stop = pvector(start, ld).intersect(rafterLine, parallel, 0.01);
            if (parallel) {
                continue;
            }
            frameBox* piece = newRoofMember(pvector(start, stop), lookoutSize, where, plane);
            piece->setMemberType(roofMemberLumberKind(defaults, kRoleLookout));
            piece->setKind(Kind::isLookout, true);
            piece->setKind(Kind::followsRoofPlane, true);
            piece->moveEndToLine(ENDV, *first);
            piece->fitToSegment(STARTV, nullptr, &plane);
            // Comes last because it adds to the end heights as they stand after the fit. Both ends
            // rise by the same amount, so the slope is kept.
            piece->setEndHeights(piece->getEndHeight(STARTV) + 0.0625, piece->getEndHeight(ENDV) + 0.0625);
        }
    }
}

} // namespace roof_framing

namespace roof_framing {

// --- Blocking over walls ------------------------------------------------------------------

void frameBlockingOverWalls(Roof& plane, plan& where)
{
    using Kind = frameBox::Kind;
    if (where.getDocument() == nullptr) {
        return;
    }
    const double R = memberSize(plane, kRafterSize).first;
    const Size size = memberSize(plane, kBlockingSize);
    std::vector<Crossing> crossings;
    // The plane's members as they stand before any blocking (the rows laid
    // here are neither common rafters nor lookouts).
    const std::vector<frameBox*> members = planeMembers(plane, where);
    for (const SmartIDPtr<Wall>& ref : plane.getWalls()) {
        Wall* wall = ref.getCachedObject();
        if (wall == nullptr || wall->isCurved()) {
            continue;
        }
        // The wall line, half a rafter in, cut into the stretches under the
        // plane.
        pvector line(wall->getEndPoint(STARTV), wall->getEndPoint(ENDV));
        if (!(line.getLength() > 0.0)) {
            continue;
        }
        line.offsetSideways(-R / 2.0);
        const int32_t count = clipFramingLine(plane, line, crossings);
        // Crossings are taken in pairs, in and out of the plane: positions 0, 40, 60 and 100 give
        // the stretches 0 to 40 and 60 to 100. An odd one left at the end is ignored.
        for (int32_t e = 0; e + 1 < count; e += 2) {
            const double a = crossings[size_t(e)].position;
            const double b = crossings[size_t(e + 1)].position;
            if (!(b - a > 1.19e-7)) {
                continue;
            }
            const pvector span(line.getPointAlong(a, STARTV), line.getPointAlong(b, STARTV));
            // Where the common rafters cross the stretch, in order along it.
            std::vector<double> stations;
            for (const frameBox* m : members) {
                if (!isCommonRafter(*m)) {
                    continue;
                }
                bool parallel = false;
                const Location2 at = span.intersect(m->getAxis(), parallel, 0.01);
                // The intersection is that of endless lines, so the point must also lie within
                // both the stretch and the rafter.
                if (parallel || !span.isWithinSpan(at) || !m->getAxis().isWithinSpan(at)) {
                    continue;
                }
                stations.push_back(span.distanceAlong(STARTV, at));
            }
            // Rafters come in the order of the member list, not along the wall; unsorted, the
            // pieces between neighbours would overlap.
            std::sort(stations.begin(), stations.end());
            // Blocks run from rafter line to rafter line, so n crossings give n - 1 pieces and
            // fewer than two give none; the parts of the stretch outside the first and last rafter
            // stay open. Writing k + 1 avoids the wrap of size() - 1 on an empty list.
            for (size_t k = 0; k + 1 < stations.size(); ++k) {
                const pvector piece(span.getPointAlong(stations[k], STARTV), span.getPointAlong(stations[k + 1], STARTV));
                // No blocking where a lookout runs along the line.
                double distance = 0.0;
                const frameBox* lookout = findNearestParallelMember(
                    piece, members, distance, [](const frameBox& m) { return m.getKind(Kind::isLookout); });
                // A lookout 1.5 wide with R = 1.5 suppresses the block when it lies less than 3
                // from the piece's line.
                if (lookout != nullptr && lookout->getWidth() + R > std::fabs(distance)) {
                    continue;
                }
                newRoofBlocking(piece, size, where, plane);
            }
        }
    }
}

} // namespace roof_framing
