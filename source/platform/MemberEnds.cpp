// The cut ends of framing members: moving a member sideways along its end
// cuts, narrowing it where the cuts meet, splitting it at a line, fitting it
// to a circle, copying a cut from one member to another and fitting an end
// to the members it runs into.
#include <cmath>
#include <cstdlib>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "platform/MemberMeeting.h"
#include "platform/PlatformSupports.h"
#include "platform/frameBox.h"

namespace {

// Members meet only when their heights overlap by more than this.
constexpr double kHeightOverlap = 0.01;

// Cut angles are held in whole minutes of arc, sixty to a degree: 2700 minutes are 45 degrees,
// about 0.785 radians.
double minutesToRadians(int16_t minutes)
{
    return minutes / 60.0 * M_PI / 180.0;
}

// Whether the member now runs against the direction it had.
bool turnedRound(const pvector& axis, const Vector2& u0, double l0)
{
    // Shortening past zero can show as a reversed direction or as a negative length, so both signs
    // go into the product. A zero length counts as not turned.
    const Vector2 u = axis.getDirection(STARTV);
    return u.dot(u0) * axis.getLength() * l0 < 0.0;
}

} // namespace

// The line starts at the axis end point and leaves out the cut offset. Without a double cut, cut 1
// gives the same line as cut 0, so callers can run over both sides without testing the kind.
pvector frameBox::getEndCutLine(int16_t end, int16_t which) const
{
    const int16_t i = end == ENDV ? 1 : 0;
    const int16_t minutes =
        which == 1 && getKind(Kind::hasDoubleEndCut) ? getSecondCutAngle(i) : getEndCutAngle(i);
    const Vector2 d = getAxis().getDirection(STARTV);
    Vector2 across(d.dy, -d.dx, 1.0);
    across.rotate(minutesToRadians(minutes));
    return pvector(getAxis().getEndPoint(i), across);
}

// Each end slides along its own cut while the axis moves over, which keeps the cut lines in place.
// With x = 2 and 2700 minutes at both ends the start changes by -2 and the end by +2, so the
// length stays; with -2700 at the end, both ends lose 2.
void frameBox::shiftSideways(double x)
{
    pvector axis = getAxis();
    const Vector2 u0 = axis.getDirection(STARTV);
    const double l0 = axis.getLength();
    bool flipped = false;
    for (int16_t i = 0; i < 2; ++i) {
        int16_t a = getEndCutAngle(i);
        if (getKind(Kind::hasDoubleEndCut) && std::abs(getSecondCutAngle(i)) < std::abs(a)) {
            a = getSecondCutAngle(i);
        }
        const double e = std::tan(minutesToRadians(a)) * x;
        double change = i == 0 ? -e : e;
        // If the change at the start turned the axis round, lengthening and shortening trade
        // places for the other end.
        if (flipped) {
            change = -change;
        }
        axis.extendBy(i == 0 ? STARTV : ENDV, change);
        if (turnedRound(axis, u0, l0)) {
            flipped = true;
        }
    }
    // Sideways is measured against the present direction, so after a reversal x is negated to keep
    // the move on the side the caller meant.
    const double sideways = axis.getDirection(STARTV).dot(u0) < 0.0 ? -x : x;
    axis.offsetSideways(sideways);
    setAxis(axis);
}

// Where the two cut lines of a side cross inside the width, the strip outside the crossing has no
// length left and is taken off. At width 10, a crossing 3 from the axis on the negative side gives
// a strip of 5 - 3 = 2.
bool frameBox::narrowToEndCuts()
{
    double strip[2] = {0.0, 0.0};
    const double half = getWidth() / 2.0;
    for (int16_t which = 0; which < 2; ++which) {
        const double sign = which == 0 ? -1.0 : 1.0;
        bool parallel = false;
        const Location2 at = getEndCutLine(STARTV, which).intersect(getEndCutLine(ENDV, which), parallel, 0.01);
        if (parallel) {
            continue;
        }
        const double a = sideOf(at);
        if (a * sign >= 0.0) {
            strip[which] = std::max(0.0, half - a * sign);
        }
    }
    const double cut = strip[0] + strip[1];
    if (cut <= 0.001) {
        return false;
    }
    setWidth(getWidth() - cut);
    // The axis moves half the difference away from the wider strip, so the untouched edge stays
    // put: a member from -5 to 5 losing 2 on the negative side becomes 8 wide, centred at 1.
    shiftSideways((strip[0] - strip[1]) / 2.0);
    return true;
}

frameBox* frameBox::splitAtLine(const pvector& segment)
{
    bool parallel = false;
    const Location2 at = getAxis().intersect(segment, parallel, 0.01);
    int16_t nearEnd = 0;
    // A crossing at or past an end would leave a part without length, so nothing is split and the
    // member stays as it was.
    if (parallel || getAxis().offsetBeyondNearestEnd(at, nearEnd) >= 0.0) {
        return nullptr;
    }
    // The member keeps the part at its start and the new piece takes the rest; both get the same
    // segment as their cut, so the two faces match.
    frameBox* piece = splitMember(at);
    setEndCutToSegment(ENDV, 5, segment);
    piece->setEndCutToSegment(STARTV, 5, segment);
    return piece;
}

int16_t trimPlankEnds(frameBox& member, int16_t end, const Line& edge)
{
    // The axis is copied first because the fit changes it, and the old direction is what shows
    // whether the ends have passed each other.
    const pvector before = member.getAxis();
    const Vector2 u0 = before.getDirection(STARTV);
    const double l0 = before.getLength();
    const int16_t result = member.fitEndToEdge(end, edge, 2);
    if (!turnedRound(member.getAxis(), u0, l0)) {
        return result;
    }
    const Line startLine(before);
    const double w = member.getWidth();
    for (int16_t which = 0; which < 2; ++which) {
        const double g = which == 0 ? -1.0 : 1.0;
        const pvector first = member.getEndCutLine(STARTV, which).getReversed();
        const pvector second = member.getEndCutLine(ENDV, which).getReversed();
        bool parallel = false;
        const Location2 at = first.intersect(second, parallel, 0.01);
        if (parallel) {
            continue;
        }
        const double f = startLine.sideOf(at);
        const double k1 = first.getDirection(STARTV).dot(u0);
        const double k2 = second.getDirection(STARTV).dot(Vector2(-u0.dx, -u0.dy, 1.0));
        // The crossing must lie between the axis and the edge opposite to side g, and the reversed
        // cut lines must lean the right way; otherwise the turned plank is left as the fit made
        // it.
        if (-w / 2.0 <= f * g && f * g <= 0.0 && (k1 + k2) * g > 0.0) {
            // With w = 6, g = 1 and f = -1, d is 4: the plank moves over by 2 and keeps a width of
            // 2, the strip between the crossing and the edge beyond it.
            const double d = g * (std::fabs(f) + w / 2.0);
            member.shiftSideways(d / 2.0);
            member.setWidth(w - std::fabs(d));
            return result;
        }
    }
    return result;
}

frameBox* fitMemberToArc(const cirArc& arc, frameBox& member)
{
    using Kind = frameBox::Kind;
    const Location2 c = arc.getCenter();
    const double radius = arc.getRadius();
    const double w = member.getWidth();
    const pvector axis = member.getAxis();
    const double t = axis.distanceAlong(STARTV, c);
    const double e = member.sideOf(c);
    const double f = std::fabs(e);
    const double s = e < 0.0 ? -1.0 : 1.0;
    // The point of the circle nearest the axis has to fall inside the width. Radius 10, centre
    // distance 9 and width 4 pass, as 1 is less than 2.
    if (std::fabs(radius - f) >= w / 2.0) {
        return nullptr;
    }
    // This is half the chord the circle cuts from the edge on the centre's side: 100 - 7 * 7 = 51,
    // so h is about 7.14.
    const double squared = radius * radius - (f - w / 2.0) * (f - w / 2.0);
    if (squared <= 0.0) {
        return nullptr;
    }
    const double h = std::sqrt(squared);
    // The chord must end inside the member at both ends. Up to this test and the split nothing has
    // been changed, so null means an untouched member.
    if (h >= t || axis.getLength() - t <= h) {
        return nullptr;
    }
    const Vector2 d = axis.getDirection(STARTV);
    // From the centre across to the member.
    const pvector probe(c, Vector2(-s * d.dy, s * d.dx, 1.0));
    frameBox* piece = member.splitAtLine(probe);
    if (piece == nullptr) {
        return nullptr;
    }
    const Location2 nearest = probe.getPointAlong(radius, STARTV);
    frameBox* pieces[2] = {&member, piece};
    // The member is worked at its end and the new piece at its start, the two ends that meet at
    // the split.
    for (int16_t k = 0; k < 2; ++k) {
        frameBox& m = *pieces[k];
        const int16_t u = int16_t(1 - k);
        const Location2 along = m.getAxis().getPointAlong(h, u);
        const Location2 q(along.x + s * w / 2.0 * d.dy, along.y - s * w / 2.0 * d.dx);
        const pvector chord(nearest, q);
        bool parallel = false;
        const Location2 at = probe.intersect(chord, parallel, 0.01);
        if (parallel) {
            continue;
        }
        m.setKind(Kind::hasDoubleEndCut, true);
        // The cut on the centre's side follows the chord and the other one the split line, so two
        // straight chords stand in for the arc.
        m.setEndCutToSegment(u, e >= 0.0 ? 1 : 0, chord);
        m.setEndCutToSegment(u, e >= 0.0 ? 0 : 1, probe);
        pvector moved = m.getAxis();
        moved.extendBy(u, -moved.distanceAlong(u, at));
        m.setAxis(moved);
        m.setEndCutOffset(u, Line(axis).sideOf(at));
    }
    return piece;
}

void copyEndCut(frameBox& target, int16_t targetEnd, const frameBox& source, int16_t sourceEnd)
{
    using Kind = frameBox::Kind;
    const int16_t a = source.getEndCutAngle(sourceEnd);
    target.setEndCutAngle(targetEnd, a);
    // A double cut with equal angles on both sides reads as one straight cut, which is how a
    // single cut is carried over to such a target.
    if (target.getKind(Kind::hasDoubleEndCut)) {
        target.setSecondCutAngle(targetEnd, a);
    }
    if (!source.getKind(Kind::hasDoubleEndCut)) {
        return;
    }
    // The kind holds for the whole member, so once it is set the target's other end needs a second
    // angle too.
    if (!target.getKind(Kind::hasDoubleEndCut)) {
        target.setKind(Kind::hasDoubleEndCut, true);
        const int16_t other = targetEnd == 0 ? 1 : 0;
        target.setSecondCutAngle(other, int16_t(-target.getEndCutAngle(other)));
    }
    const int16_t b = source.getSecondCutAngle(sourceEnd);
    if (targetEnd == sourceEnd) {
        target.setEndCutAngle(targetEnd, a);
        target.setSecondCutAngle(targetEnd, b);
        target.setEndCutOffset(targetEnd, source.getEndCutOffset(sourceEnd));
    } else {
        // Seen from the opposite end the two sides trade places, so the cuts are swapped and the
        // offset changes sign: 600, -300 and 1.5 become -300, 600 and -1.5.
        target.setEndCutAngle(targetEnd, b);
        target.setSecondCutAngle(targetEnd, a);
        target.setEndCutOffset(targetEnd, -source.getEndCutOffset(sourceEnd));
    }
}

bool fitEndToMembers(frameBox& member, int16_t end, const MemberFilter& filter, int16_t mode, picture& where)
{
    const int16_t which = end == ENDV ? ENDV : STARTV;
    const pvector axis = member.getAxis();
    const Location2 endPoint = axis.getEndPoint(which);
    const frameBox* nearest = nullptr;
    double nearestDistance = 0.0;
    const SparsePtrArray<lobject*>& list = where.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        const auto* other = dynamic_cast<const frameBox*>(list.getAt(i));
        if (other == nullptr || other == &member || !filter(*other) || other->getLength() <= 0.0) {
            continue;
        }
        const pvector& line = other->getAxis();
        // Only members within about 11.5 degrees of square to this one can stop it, as the cosine
        // between the axes may be 0.2 at most.
        if (std::fabs(axis.getDirection(STARTV).dot(line.getDirection(STARTV))) > 0.2) {
            continue;
        }
        bool parallel = false;
        const Location2 crossing = axis.intersect(line, parallel, 0.01);
        if (parallel || !line.isWithinSpan(crossing)) {
            continue;
        }
        const double distance = std::hypot(crossing.x - endPoint.x, crossing.y - endPoint.y);
        // The crossing must lie beyond the member's middle on this end's side.
        const double along = axis.distanceAlong(STARTV, crossing);
        const bool onThisHalf = which == STARTV ? along < axis.getLength() / 2.0 : along > axis.getLength() / 2.0;
        if (!onThisHalf || distance > other->getWidth()) {
            continue;
        }
        // Only members side by side in height meet: one resting on the
        // other does not stop it.
        const double top = member.heightAt(crossing);
        const double otherTop = other->heightAt(crossing);
        // The common height is the lower top less the higher bottom. Tops at 100 and 90 with
        // depths 10 and 8 share 90 - 90 = 0, so they do not meet.
        if (std::min(top, otherTop) - std::max(top - member.getDepth(), otherTop - other->getDepth()) <= kHeightOverlap) {
            continue;
        }
        // The strict comparison keeps the earlier member in list order when two are equally near.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    // Mode 5 also cuts the end along the member it meets; other modes just move it. False means
    // that none was found or the end could not be moved.
    return nearest != nullptr && member_meeting::fitEndToFace(member, which, *nearest, mode == 5);
}

