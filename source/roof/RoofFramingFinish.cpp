// The finish of a floor's roof members once every plane is framed: ridges
// cut where openings interrupt them, fascia mitred where they meet,
// slivers removed and every member's end heights taken from its plane; and
// the bookkeeping of the whole rebuild (what is due, what is deleted, what
// is marked framed).
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/FramingRoutines.h"
#include "platform/MemberMeeting.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofFraming.h"
#include "roof/roofParms.h"

namespace roof_framing {

namespace {

// Finishes a floor's roof members in stages that all work on the members already in the plan's
// picture. Each stage collects its list afresh with rff_members, because the stage before may have
// split, moved or deleted members. Ends are fitted onto what they meet, ridges are cut, fascia are
// mitred, slivers go, and only then are heights read from each member's plane at its settled ends.
// The bevel of a mitre comes from memberSideNormal, which gives the direction a member's side
// faces. The tests and deletions for a rebuild share the collector but do not depend on the
// finish.
std::vector<frameBox*> rff_members(plan& where)
{
    // The pointers are copied out before the caller acts, so a loop that deletes or splits members
    // does not disturb the list it walks. Members made during such a loop are not in its copy.
    std::vector<frameBox*> members;
    auto& objects = where.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* m = asFramingMember(objects.getAt(i));
        if (m != nullptr && isRoofMember(*m)) {
            members.push_back(m);
        }
    }
    return members;
}

double rff_heightAlong(const frameBox& m, const Location2& p)
{
    return m.heightAt(p);
}

using Vec = std::array<double, 3>;

Vec rff_cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double rff_dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec rff_unit(const Vec& a)
{
    // A zero vector is handed back unchanged, which keeps the division from running on a zero
    // length.
    const double n = std::sqrt(rff_dot(a, a));
    return n > 0.0 ? Vec{a[0] / n, a[1] / n, a[2] / n} : a;
}

} // namespace

// The unnamed end argument has no effect: both ends of a member share one side normal. A member
// with no plane, or on a plane not framed square to itself, keeps the level normal, as its sides
// are plumb.
std::array<double, 3> memberSideNormal(const frameBox& member, int16_t)
{
    const Vector2 d = member.getAxis().getDirection(STARTV);
    // The axis direction turned a quarter turn in plan: a member along (1, 0) gets (0, 1, 0).
    Vec n{-d.dy, d.dx, 0.0};
    const Roof* plane = memberPlane(member);
    if (plane == nullptr || (plane->getRoofFlags() & kFrameSquareToPlane) == 0) {
        return n;
    }
    // Tilted with the plane: turned about its baseline by minus the pitch.
    const Vector2 b = plane->getBaseline().getLength() > 0.0 ? plane->getBaseline().getDirection(STARTV)
                                                             : plane->getLevelDirection();
    const Vec u{b.dx, b.dy, 0.0};
    const double t = -plane->getPlanePitch() * std::numbers::pi / 180.0;
    const Vec uxn = rff_cross(u, n);
    const double un = rff_dot(u, n);
    for (size_t i = 0; i < 3; ++i) {
        // Rotation of n about the unit axis u by the angle t. With a pitch of 30 degrees and the
        // baseline along x, a member along the baseline goes from (0, 1, 0) to (0, 0.866, -0.5)
        // and leans with the roof. One running straight up the slope has its normal along u, so it
        // does not change and its sides stay plumb.
        n[i] = n[i] * std::cos(t) + uxn[i] * std::sin(t) + u[i] * un * (1.0 - std::cos(t));
    }
    return n;
}

// Changes only a; b just supplies its side. The sides of the two members cross in a line along the
// cross product of their normals, and the bevel is 30000 times the cosine between that line and
// a's own direction in space. The current end heights of a go into that direction.
void setMitreBevel(frameBox& a, int16_t endA, const frameBox& b, int16_t endB)
{
    Vec c = rff_cross(memberSideNormal(a, endA), memberSideNormal(b, endB));
    // Sides that are nearly parallel have no usable crossing line, so the end keeps the bevel it
    // had.
    if (std::sqrt(rff_dot(c, c)) < 0.001) {
        return;
    }
    // The cross product changes sign with the order of the members. Pointing it downward gives the
    // same line for either order, unless it is level.
    if (c[2] > 0.0) {
        c = {-c[0], -c[1], -c[2]};
    }
    const Vector2 d = a.getAxis().getDirection(STARTV);
    const double length = a.getLength();
    const Vec along = rff_unit({d.dx * length, d.dy * length, a.getEndHeight(ENDV) - a.getEndHeight(STARTV)});
    const double value = 30000.0 * rff_dot(rff_unit(c), along);
    // Rounds to the nearest whole number, halves away from zero, and 30000 at most fits the 16
    // bits. A plumb-sided mitre on a member rising 10 over a run of 10 gives a cosine of -0.7071
    // and a bevel of -21213; on a level member it gives 0.
    a.setEndBevel(endA, int16_t(value < 0.0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5)));
}

namespace {

// Two fascia ends that meet are cut to the mitre between them.
void rff_mitreFascia(std::vector<frameBox*>& fascia)
{
    using Kind = frameBox::Kind;
    for (frameBox* A : fascia) {
        for (frameBox* B : fascia) {
            // The comparison takes its arguments in order, so both orders must agree that the pair
            // can meet.
            if (A == B || member_meeting::compareFasciaAndBlocking(*A, *B) == 0 ||
                member_meeting::compareFasciaAndBlocking(*B, *A) == 0) {
                continue;
            }
            for (const int16_t b : {STARTV, ENDV}) {
                for (const int16_t a : {STARTV, ENDV}) {
                    const Location2 pa = A->getAxis().getEndPoint(a);
                    const Location2 pb = B->getAxis().getEndPoint(b);
                    // Nearness is the sum of the x and y gaps, not the straight distance. For a
                    // width of 1.5 the limit is 2.55, so ends 1 apart in x and 1.5 in y still
                    // count as meeting.
                    if (std::fabs(pa.x - pb.x) + std::fabs(pa.y - pb.y) >= 1.7 * A->getWidth()) {
                        continue;
                    }
                    bool parallel = false;
                    const Location2 at = A->getAxis().intersect(B->getAxis(), parallel, 0.01);
                    // Members that cross in plan may lie at different levels. Their heights are
                    // compared at the crossing and must differ by less than 6 units, or 15 in
                    // metric.
                    if (parallel || std::fabs(rff_heightAlong(*A, at) - rff_heightAlong(*B, at)) >= 6.0 * unitScale()) {
                        continue;
                    }
                    // The mitre runs along the sum of the two end directions
                    // (each pointing out of its member through the end).
                    const Vector2 da = A->getAxis().getDirection(a == STARTV ? ENDV : STARTV);
                    const Vector2 db = B->getAxis().getDirection(b == STARTV ? ENDV : STARTV);
                    // Outward directions (1, 0) and (0, 1) of equal length add up to (1, 1), the
                    // line that halves the right angle from the inner corner to the outer one.
                    const Vector2 sum(da.dx * da.length + db.dx * db.length, da.dy * da.length + db.dy * db.length);
                    if (!(sum.length > 1e-9)) {
                        continue;
                    }
                    const pvector mitre(at, sum);
                    // Both ends go onto the same line and are cut to it, so the two faces close on
                    // each other.
                    A->moveEndOntoLine(a, mitre);
                    B->moveEndOntoLine(b, mitre);
                    A->setEndCutToSegment(a, 5, mitre);
                    B->setEndCutToSegment(b, 5, mitre);
                    if (B->getKind(Kind::followsRoofPlane)) {
                        A->setKind(a == STARTV ? Kind::roofEndFlag0 : Kind::roofEndFlag1, true);
                    }
                    if (A->getKind(Kind::followsRoofPlane)) {
                        B->setKind(b == STARTV ? Kind::roofEndFlag0 : Kind::roofEndFlag1, true);
                    }
                    // B's end gets its bevel when the pair is met the other
                    // way round.
                    setMitreBevel(*A, a, *B, b);
                }
            }
        }
    }
}

} // namespace

// Overwrites whatever heights the member had, reading the plane at the present axis ends, so it
// belongs after every step that moves them. A member without a plane keeps its heights.
void setMemberEndHeights(frameBox& member)
{
    Roof* plane = memberPlane(member);
    if (plane == nullptr) {
        return;
    }
    // Beams lie under the rafters and so take their heights from the rafters' underside instead of
    // the reference surface.
    const int32_t layer = member.isBeam() ? Roof::kBottomOfRafters : Roof::kReferenceSurface;
    const pvector& axis = member.getAxis();
    const bool tilted = member.getKind(frameBox::Kind::followsRoofPlane);
    const double half = member.getWidth() / 2.0;
    const Vector2 d = axis.getDirection(STARTV);
    std::array<double, 2> heights{};
    for (const int16_t end : {STARTV, ENDV}) {
        const Location2 p = axis.getEndPoint(end);
        // A tilted member already leans with the surface, so the point on its axis is enough. A
        // member of no length has no direction to measure its sides from and is read the same way.
        if (tilted || !(axis.getLength() > 0.0)) {
            heights[size_t(end)] = plane->getSurfaceHeightAt(p, layer, -1);
            continue;
        }
        // A plumb member's top stays under the surface across its width.
        const Location2 left(p.x - d.dy * half, p.y + d.dx * half);
        const Location2 right(p.x + d.dy * half, p.y - d.dx * half);
        // The lower side decides. A member 1.5 wide along the eave, on a slope rising 0.5 per
        // unit, has sides 0.75 to either side of its axis and ends up 0.375 below the surface at
        // the axis. One running straight up the slope has equal sides and loses nothing.
        heights[size_t(end)] =
            std::min(plane->getSurfaceHeightAt(left, layer, -1), plane->getSurfaceHeightAt(right, layer, -1));
    }
    member.setEndHeights(heights[0], heights[1]);
}

// The order matters. The fascia list holds plain pointers and must be used up before slivers are
// deleted, and the heights must wait until fitting, cutting and mitring have stopped moving the
// ends.
void finishFloorRoofFraming(plan& where)
{
    using Kind = frameBox::Kind;
    std::vector<frameBox*> cutters;
    std::vector<frameBox*> fascia;
    for (frameBox* m : rff_members(where)) {
        if (m->getKind(Kind::isCeiling)) {
            continue;
        }
        // Tested separately from the fascia mark, so a member carrying both marks goes into both
        // lists.
        if (m->getKind(Kind::roofFlag12) || m->getKind(Kind::isHeader)) {
            cutters.push_back(m);
        }
        if (m->getKind(Kind::isFascia)) {
            fascia.push_back(m);
        }
    }
    // The common members bear on what they meet, on this floor, the one
    // below or the one above; an end on a tilted member rests on it.
    Document* document = where.getDocument();
    const int32_t floor = where.getFloorNumber();
    // Gives null for a floor number outside the document or when the plan has no document, so the
    // lowest and highest floors simply have fewer places to look.
    const auto planOf = [&](int32_t f) -> plan* {
        return document != nullptr && f >= 0 && f < document->getFloorCount() ? document->getFloorPlan(f) : nullptr;
    };
    const auto roofMembersOnly = [](const frameBox& m) { return isRoofMember(m); };
    const auto endFlag = [](int16_t end) { return end == STARTV ? Kind::roofEndFlag0 : Kind::roofEndFlag1; };
    // Only the ends of the members walked here move while they are fitted:
    // an index of each floor's members looks only near each end.
    std::array<std::unique_ptr<member_meeting::MeetingIndex>, 3> indices;
    // Slot 0 is always this floor, which the ridge pass below relies on when it uses the first
    // index alone.
    const std::array<plan*, 3> floors{&where, planOf(floor - 1), planOf(floor + 1)};
    for (size_t k = 0; k < floors.size(); ++k) {
        if (floors[k] != nullptr) {
            indices[k] = std::make_unique<member_meeting::MeetingIndex>(floors[k]->getPicture());
        }
    }
    for (frameBox* m : rff_members(where)) {
        // Ridges and members with roofFlag13 wait for the next pass, which fits them with other
        // settings. Those with roofFlag12 are not fitted in either pass.
        if (m->getKind(Kind::isCeiling) || m->getKind(Kind::roofFlag12) || m->getKind(Kind::isRidge) ||
            m->getKind(Kind::roofFlag13)) {
            continue;
        }
        for (const int16_t end : {STARTV, ENDV}) {
            frameBox* onto = nullptr;
            for (size_t k = 0; k < floors.size(); ++k) {
                // The first floor to give a result wins: this one, then the one below, then the
                // one above.
                if (floors[k] != nullptr && onto == nullptr) {
                    onto = member_meeting::fitMemberEnd(*m, end, roofMembersOnly, 4, &floors[k]->getPicture(),
                                                        indices[k].get());
                }
            }

            if (onto != nullptr && onto->getKind(Kind::followsRoofPlane)) {
                m->setKind(endFlag(end), true);
            }
        }
    }
    const double foot = gUseMetric != 0 ? 30.0 : 12.0;
    for (frameBox* m : rff_members(where)) {
        if (m->getKind(Kind::isCeiling) || m->getKind(Kind::roofFlag12) || m->getKind(Kind::isFascia) ||
            !(m->getKind(Kind::isRidge) || m->getKind(Kind::roofFlag13))) {
            continue;
        }
        // A ridge member whose ends differ by more than 12 units, or 30 in metric, is taken as
        // sloping. Ends at 96 and 120 differ by 24 and qualify; this changes only how a member
        // marked isRidge is fitted.
        const bool falling = std::fabs(m->getEndHeight(STARTV) - m->getEndHeight(ENDV)) > foot;
        for (const int16_t end : {STARTV, ENDV}) {
            frameBox* onto = member_meeting::fitMemberEnd(*m, end, roofMembersOnly,
                                                          m->getKind(Kind::isRidge) && falling ? 4 : 5,
                                                          &where.getPicture(), indices[0].get());
            if (onto != nullptr && onto->getKind(Kind::followsRoofPlane)) {
                m->setKind(endFlag(end), true);
            }
            const Roof* plane = memberPlane(*m);
            const int16_t other = end == STARTV ? ENDV : STARTV;
            // The search below is for the lower end of a sloping ridge member that found nothing
            // to bear on. The margin of one unit keeps level ridges out, since neither of their
            // ends is clearly the lower.
            if (onto != nullptr || !m->getKind(Kind::isRidge) || plane == nullptr ||
                (plane->getRoofFlags() & kFrameSquareToPlane) == 0 ||
                !(m->getEndHeight(end) < m->getEndHeight(other) - unitScale())) {
                continue;
            }
            // The low end of a hip or valley rests on a tilted fascia that
            // runs past it.
            const Location2 p = m->getAxis().getEndPoint(end);
            const double u3 = 3.0 * unitScale();
            for (const frameBox* f : fascia) {
                const pvector& line = f->getAxis();
                const Vector2 fd = line.getDirection(STARTV);
                int16_t nearEnd = STARTV;
                // The end must lie within 3 units of the fascia's line, 7.5 in metric, and must
                // not be that far past its end. The first match is enough, and only the end's mark
                // changes; the member is not moved.
                if (f->getKind(Kind::followsRoofPlane) && std::fabs(sideways(fd, line.getStart(), p)) < u3 &&
                    f->signedEndDistance(p, nearEnd) < u3) {
                    m->setKind(endFlag(end), true);
                    break;
                }
            }
        }
    }
    // Ridges stop at the headers and opening rafters that cross them.
    for (frameBox* m : rff_members(where)) {
        if (m->getKind(Kind::isCeiling) || m->getKind(Kind::roofFlag12) || m->getKind(Kind::isFascia) ||
            !(m->getKind(Kind::isRidge) || m->getKind(Kind::roofFlag13))) {
            continue;
        }
        // A cut can leave a second piece that this loop's member list does not hold. It joins the
        // work list here and is tried against the cutters in its turn.
        std::vector<frameBox*> pieces{m};
        // No further piece is started once there are more than ten, which bounds the work when
        // cuts keep making new ones.
        for (size_t k = 0; k < pieces.size() && pieces.size() <= 10; ++k) {
            for (const frameBox* cutter : cutters) {
                frameBox* piece = pieces[k];
                if (piece == nullptr) {
                    break;
                }
                // A null result takes the piece out of further cutting, the same pointer means it
                // carries on as the piece to cut, and another pointer is an additional piece. The
                // slot is read again for every cutter because it may have just been emptied.
                frameBox* result = cutMemberAtMember(piece, *cutter, 0);
                if (result == nullptr) {
                    pieces[k] = nullptr;
                } else if (result != piece) {
                    pieces.push_back(result);
                }
            }
        }
    }
    rff_mitreFascia(fascia);
    // Slivers go.
    const double sliver = 0.9 * unitScale();
    for (frameBox* m : rff_members(where)) {
        // The limit is 0.9 units, 2.25 in metric. Short ceiling members are spared.
        if (!m->getKind(Kind::isCeiling) && m->getLength() < sliver) {
            deleteFramingMember(m);
        }
    }
    // Each member's heights on its plane, then its side cut along the
    // soffits under it.
    for (frameBox* m : rff_members(where)) {
        // Lookouts keep the heights they were given but still take part in the soffit cut.
        if (!m->getKind(Kind::isLookout)) {
            setMemberEndHeights(*m);
        }
        cutMemberAtSoffits(*m);
    }
}

// Answers true at the first plane that has layers to frame and none of them framed.
bool planHasUnframedRoofPlane(plan& where)
{
    auto& objects = where.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i));
        // Planes without layers must be skipped here, because none_of is true for an empty range
        // and would report them as unframed.
        if (plane == nullptr || plane->isContained() || plane->isSoffit() ||
            (plane->getRoofFlags() & kExcludedFromFraming) != 0 || plane->getLayers().empty()) {
            continue;
        }
        const auto& layers = plane->getLayers();
        // One framed layer is enough for the plane to count as framed.
        if (std::none_of(layers.begin(), layers.end(), [](const RoofLayer& l) { return l.isFramed(); })) {
            return true;
        }
    }
    return false;
}

// Goes through every floor and takes all roof members, those of ceiling planes and blocking
// included, except the ones marked to be kept.
void deleteRoofMembers(Document& document)
{
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        for (frameBox* m : rff_members(*floorPlan)) {
            // A kept member stays (the finish takes slivers, kept or not).
            if (!m->getKind(frameBox::Kind::keepOnRebuild)) {
                deleteFramingMember(m);
            }
        }
    }
}

} // namespace roof_framing
