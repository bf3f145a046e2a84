// Where a stair's handrail meets another rail on a landing: the rail of the
// next flight round a corner, or the landing's own rail along its edge. The
// two meet where their lines cross, each cut on the corner's mitre, so that
// they close the corner with neither a gap nor an overlap.
#include <cmath>

#include "stairs/StairRails.h"
#include "stairs/stairSection.h"
#include "stairs/stairSpec.h"
#include "wall/RailTransition.h"

namespace {

LandingRailEnd landingRailEnd(const stairSection& section, int16_t sectionEnd, int16_t side)
{
    LandingRailEnd found;
    const StairSectionFields& f = section.fields();
    if ((sectionEnd != 0 && sectionEnd != 1) || f.numTreads <= 0 ||
        !section.hasOptionBit(stairSection::kFlagRailing0 + side)) {
        return found;
    }
    const stairSection::TreadRailLine rail =
        section.getTreadRailLine(sectionEnd == 0 ? 0 : f.numTreads - 1, side);
    // Along a wall the side has a rail only where it has a wall handrail.
    if (!rail.valid || (rail.endKind == 1 && !section.hasOptionBit(stairSection::kFlagHandrail0 + side))) {
        return found;
    }
    found.valid = true;
    found.side = side;
    found.atLanding = sectionEnd == 0 ? rail.start : rail.end;
    found.away = sectionEnd == 0 ? rail.end : rail.start;
    return found;
}

Location2 railJointPlan(const Location3& p)
{
    return Location2(p.x, p.y);
}

// The unit direction from one point to the other; (0, 0) when they meet.
Location2 railJointUnit(const Location2& from, const Location2& to)
{
    const double length = from.distanceTo(to);
    return length > 0.0 ? Location2((to.x - from.x) / length, (to.y - from.y) / length) : Location2(0.0, 0.0);
}

// The line a corner's rails are cut on: the bisector of the two directions
// from the corner along the rails; square to the first where they run on
// in one line.
Location2 mitreLine(const Location2& towardFirst, const Location2& towardSecond)
{
    const Location2 sum(towardFirst.x + towardSecond.x, towardFirst.y + towardSecond.y);
    const double length = std::hypot(sum.x, sum.y);
    if (length < 1e-6) {
        return Location2(-towardFirst.y, towardFirst.x);
    }
    return Location2(sum.x / length, sum.y / length);
}

// Whether the flight's rail reaches the joint: at its own end, or through
// a piece the flight keeps.
bool railReachesJoint(const stairSection& section, const LandingRailEnd& rail, const Location2& joint)
{
    return railJointPlan(rail.atLanding).distanceTo(joint) <= 0.01 || section.keepsLandingRailPieces(rail.side);
}

// The flight's piece from its rail's end at the landing on to the joint,
// cut on the mitre there; none when the rail ends at the joint.
void placeJointPiece(stairSection& section, int16_t sectionEnd, const LandingRailEnd& rail, const Location2& joint,
                     const Location2& cut)
{
    if (railJointPlan(rail.atLanding).distanceTo(joint) <= 0.01) {
        return;
    }
    // The piece carries the rail's slope on, so that the rail runs to the
    // joint in one straight line.
    const double run = railJointPlan(rail.atLanding).distanceTo(railJointPlan(rail.away));
    const double rise = run > 0.0 ? (rail.atLanding.z - rail.away.z) / run : 0.0;
    const Location3 atJoint(joint, rail.atLanding.z + rise * railJointPlan(rail.atLanding).distanceTo(joint));
    const Location3 points[] = {sectionEnd == 0 ? atJoint : rail.atLanding, sectionEnd == 0 ? rail.atLanding : atJoint};
    auto* piece = new RailTransition(&section, sectionEnd, rail.side, points, 2);
    piece->setFlags(RailTransition::kLandingCorner);
    piece->setDirection(Vector3::fromLocation3(Location3(cut.x, cut.y, 0.0)));
    piece->setHeight(rail.atLanding.z);
}

} // namespace

LandingRailEnd nearerLandingRailEnd(const stairSection& section, int16_t sectionEnd, const Location2& point)
{
    // The side is chosen by where its rail line lies, railed or not: a
    // side without a rail does not hand the joint to the far side's.
    if ((sectionEnd != 0 && sectionEnd != 1) || section.fields().numTreads <= 0) {
        return LandingRailEnd();
    }
    const int32_t tread = sectionEnd == 0 ? 0 : section.fields().numTreads - 1;
    int16_t nearer = -1;
    double nearest = 0.0;
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        const stairSection::TreadRailLine rail = section.getTreadRailLine(tread, side);
        if (!rail.valid) {
            continue;
        }
        const Location3& at = sectionEnd == 0 ? rail.start : rail.end;
        const double d = Location2(at.x, at.y).distanceTo(point);
        if (nearer < 0 || d < nearest) {
            nearer = side;
            nearest = d;
        }
    }
    return nearer < 0 ? LandingRailEnd() : landingRailEnd(section, sectionEnd, nearer);
}

bool crossStairRailLines(const Location2& a, const Location2& u, const Location2& b, const Location2& v, Location2& at)
{
    const double denominator = u.x * v.y - u.y * v.x;
    if (std::fabs(denominator) < 0.01) {
        return false;
    }
    const double t = ((b.x - a.x) * v.y - (b.y - a.y) * v.x) / denominator;
    at = Location2(a.x + u.x * t, a.y + u.y * t);
    return true;
}

bool railingSpec::joinSectionRail(stairSection& section, int16_t sectionEnd, const Location2& from,
                                  const Location2& end, Location2& joint, Location2& flightAway)
{
    const LandingRailEnd rail = nearerLandingRailEnd(section, sectionEnd, end);
    if (!rail.valid || from.distanceTo(end) <= 0.0) {
        return false;
    }
    const Location2 railEnd = railJointPlan(rail.atLanding);
    const Location2 along = railJointUnit(from, end);
    const Location2 flightAlong = railJointUnit(railJointPlan(rail.away), railEnd);
    flightAway = railJointPlan(rail.away);
    if (!crossStairRailLines(from, along, railEnd, flightAlong, joint)) {
        // In one line the rails meet end to end; side by side apart they
        // cannot join.
        const double off = (railEnd.x - from.x) * along.y - (railEnd.y - from.y) * along.x;
        if (std::fabs(off) > 0.01) {
            return false;
        }
        joint = railEnd;
        return true;
    }
    // The joint must lie ahead of the rail's start and at the flight's
    // landing end of its rail, not back over its tread.
    const double ahead = (joint.x - from.x) * along.x + (joint.y - from.y) * along.y;
    const double past = (joint.x - railEnd.x) * flightAlong.x + (joint.y - railEnd.y) * flightAlong.y;
    if (!(ahead > 0.0) || past < -0.01 || !railReachesJoint(section, rail, joint)) {
        return false;
    }
    const Location2 cut = mitreLine(railJointUnit(joint, from), railJointUnit(joint, railJointPlan(rail.away)));
    placeJointPiece(section, sectionEnd, rail, joint, cut);
    return true;
}

bool railingSpec::joinSectionRails(const stairSection& first, int16_t firstEnd, const Location2& nearFirst,
                                   const stairSection& second, int16_t secondEnd, const Location2& nearSecond,
                                   Location2& from, Location2& to, Location2& firstAway, Location2& secondAway)
{
    const LandingRailEnd a = nearerLandingRailEnd(first, firstEnd, nearFirst);
    const LandingRailEnd b = nearerLandingRailEnd(second, secondEnd, nearSecond);
    if (!a.valid || !b.valid || railJointPlan(a.atLanding).distanceTo(railJointPlan(b.atLanding)) <= 0.01) {
        return false;
    }
    from = railJointPlan(a.atLanding);
    to = railJointPlan(b.atLanding);
    firstAway = railJointPlan(a.away);
    secondAway = railJointPlan(b.away);
    return true;
}

bool railingSpec::buildCornerJoint(stairSection& first, int16_t firstEnd, stairSection& second, int16_t secondEnd,
                                   const Location2& corner)
{
    const LandingRailEnd a = nearerLandingRailEnd(first, firstEnd, corner);
    const LandingRailEnd b = nearerLandingRailEnd(second, secondEnd, corner);
    if (!a.valid || !b.valid || !railReachesJoint(first, a, corner) || !railReachesJoint(second, b, corner)) {
        return false;
    }
    const Location2 cut =
        mitreLine(railJointUnit(corner, railJointPlan(a.away)), railJointUnit(corner, railJointPlan(b.away)));
    placeJointPiece(first, firstEnd, a, corner, cut);
    placeJointPiece(second, secondEnd, b, corner, cut);
    return true;
}
