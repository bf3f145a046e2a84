// Railing transitions and their stair sections' tables.
#include "wall/RailTransition.h"

#include <algorithm>
#include <cmath>

#include "cad/BezierCurve.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "foundation/pvector3.h"
#include "stairs/stairSection.h"
#include "view3d/RailingSections.h"

namespace {

// The reach of a gooseneck's level and sloped legs, and the share of the
// railing line its level point may take.
constexpr double kGooseneckLegInches = 4.0;
// The level point stays in the line's own half next to the stair. With the leg of 4 inches and no
// offset, the line must be at least about 8.2 inches long.
constexpr double kGooseneckLineShare = 0.49;
constexpr int kGooseneckPoints = 7;
constexpr double kLeastRiseInches = 0.01;
constexpr double kMiterReachInches = 6.0;
constexpr int kCurvePoints = 6;
constexpr int kStepCurvePoints = 8;

// The rail's unit direction, its length, rise, plan run and plan direction.
struct RailFrame {
    explicit RailFrame(const pvector3& frame) : rail(frame)
    {
        Vector3 v = rail.getVector();
        length = v.getLength();
        unit = v.unitVector();
        origin = rail.getStart();
        rise = unit.dz * length;
        plan = rail.toPvector();
        // The length runs along the slope and the run is its plan projection, so a plan distance d
        // lies d * length / run along the rail. The functions below convert between the two this
        // way.
        run = plan.getLength();
        across = plan.getDirection(STARTV);
    }
    // The distance is along the slope and is not limited to the rail, so values below 0 or past
    // its length give points on the extended line.
    Location3 at(double distance) const
    {
        return {origin.x + unit.dx * distance, origin.y + unit.dy * distance, origin.z + unit.dz * distance};
    }
    Location2 planStep(const Location2& p, double distance) const
    {
        return {p.x + across.dx * distance, p.y + across.dy * distance};
    }
    // A sign of -1 turns the frame back down the rail. As the second frame of a curve this makes
    // the curve end going up, because curves arrive against that frame's direction.
    pvector3 frameAt(const Location3& p, double sign) const
    {
        return pvector3(p, Vector3(Location3(), Location3(sign * unit.dx, sign * unit.dy, sign * unit.dz)));
    }
    pvector3 rail;
    double length = 0.0;
    Vector3 unit;
    Location3 origin;
    double rise = 0.0;
    pvector plan;
    double run = 0.0;
    Vector2 across;
};

pvector3 horizontalFrame(const Location3& p, const Vector2& direction)
{
    return pvector3(p, Vector3(Location3(), Location3(direction.dx, direction.dy, 0.0)));
}

// Serves as the second frame of a curve, which therefore ends travelling straight up.
pvector3 downFrame(const Location3& p)
{
    return pvector3(p, Vector3(Location3(), Location3(0.0, 0.0, -1.0)));
}

// The curve between two frames, leaving the first along its direction and
// arriving at the second against its direction.
void appendCurve(const pvector3& from, const pvector3& to, int count, std::vector<Location3>& points)
{
    std::vector<double> xyz;
    bezierTurnCurve(from, to, count, xyz);
    // The curve comes as a flat list of x, y, z; the bound leaves out an incomplete last triple.
    for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
        points.emplace_back(xyz[i], xyz[i + 1], xyz[i + 2]);
    }
}

// Distances along the railing line are measured from its end at the stair
// into the line.
int16_t measuredFromLineEnd(int16_t lineEnd)
{
    return lineEnd == 1 ? ENDV : STARTV;
}

} // namespace

RailTransition::RailTransition(stairSection* section, int16_t end, int16_t side, const Location3* points,
                               int32_t count)
    : mEnd(end), mSide(side)
{
    if (points != nullptr && count > 0) {
        mPoints.assign(points, points + count);
    }
    // The member section stays null here, so the destructor leaves every table alone.
    if (section == nullptr) {
        getMessagingSystem().assertionFailed("RailTransition", 37, -1, "sec != NULL");
        return;
    }
    mSection = section;
    section->getRailTransitions().hold(tableIndex(end, side), this);
}

RailTransition::~RailTransition()
{
    // Needed when a transition is deleted from outside the table, which would otherwise keep a
    // dangling pointer.
    if (mSection != nullptr) {
        mSection->getRailTransitions().release(tableIndex(mEnd, mSide), this);
    }
}

RailTransitionTable::~RailTransitionTable()
{
    // Each slot is emptied before its transition is deleted, since the transition's destructor
    // calls release on its section's table.
    for (RailTransition*& held : mHeld) {
        RailTransition* going = held;
        held = nullptr;
        delete going;
    }
}

void RailTransitionTable::hold(int index, RailTransition* transition)
{
    // An index outside the slots is ignored and the table does not take the transition over.
    if (index < 0 || index >= kSlots) {
        return;
    }
    RailTransition* old = mHeld[size_t(index)];
    // The new transition goes into the slot before the old one is deleted. The old one's
    // destructor calls release for the same slot, finds another transition there and leaves it in
    // place. Holding the same transition twice deletes nothing.
    mHeld[size_t(index)] = transition;
    if (old != nullptr && old != transition) {
        delete old;
    }
}

void RailTransitionTable::release(int index, const RailTransition* transition)
{
    if (index >= 0 && index < kSlots && mHeld[size_t(index)] == transition) {
        mHeld[size_t(index)] = nullptr;
    }
}

RailTransition* RailTransitionTable::get(int index) const
{
    return index >= 0 && index < kSlots ? mHeld[size_t(index)] : nullptr;
}

// The height is that of the rail's line one rail width plus the miter farther up the plan from the
// point. For a slope of 0.75 the half angle's tangent is 1/3, so the miter is 2 inches; with a
// rail 2 inches wide the height lies 3 inches above the line over the point.
void railHeightOffset(const RailingSpec& spec, const pvector3& rail, const Location2& point, double& height,
                      double& miter)
{
    const RailFrame r(rail);
    const double slope = r.run > 0.0 ? r.rise / r.run : 0.0;
    miter = std::tan(std::atan(slope) / 2.0) * kMiterReachInches * gRoundUnitsPerInch;
    // The frame's height over the point's place along its plan line.
    const double along = r.plan.distanceAlong(STARTV, point);
    const double over = r.origin.z + slope * along;
    height = (miter + spec.railWidth * gFineIncrement) * slope + over;
}

// Goes level from the point for a rail width and the miter, then up the rail. With y and miter
// both from railHeightOffset the corner p2 falls on the rail's height, and its legs to p1 and p3
// are each one miter long. The rounded form replaces p1, p2 and p3 by a curve from p1 to p3.
int32_t buildStepPoints(const RailingSpec& spec, const pvector3& rail, double y, double miter, bool rounded,
                        const Location2& point, std::vector<Location3>& points)
{
    const RailFrame r(rail);
    const double width = spec.railWidth * gFineIncrement;
    const size_t before = points.size();
    const Location3 p0(point, y);
    const Location3 p1(r.planStep(point, width), y);
    const Location3 p2(r.planStep(point, width + miter), y);
    // The corner projected onto the rail's direction, plus one miter, gives the slope distance of
    // p3.
    const double along = miter + ((p2.x - r.origin.x) * r.unit.dx + (p2.y - r.origin.y) * r.unit.dy +
                                  (p2.z - r.origin.z) * r.unit.dz);
    const Location3 p3 = r.at(along);
    points.push_back(p0);
    if (rounded) {
        appendCurve(horizontalFrame(p1, r.across), r.frameAt(p3, -1.0), kCurvePoints, points);
    } else {
        points.push_back(p1);
        points.push_back(p2);
        points.push_back(p3);
    }
    return static_cast<int32_t>(points.size() - before);
}

// Follows the stair rail up to b, turns straight up below the level rail, and then runs level to
// the point. The vertical part stands back from the point by half a rail width and 0.4 of the
// rail's depth.
int32_t buildEasingPoints(const Location2& point, double y, double slopeAngle, bool rounded, const pvector3& rail,
                          const RailingSpec& spec, std::vector<Location3>& points)
{
    const RailFrame r(rail);
    const double inch = gRoundUnitsPerInch;
    const size_t before = points.size();
    const double off = 0.4 * spec.rails[0].depth * gFineIncrement + 0.5 * spec.railWidth * gFineIncrement;
    const Location2 a2 = r.planStep(point, -off);
    const double f = r.plan.distanceAlong(STARTV, a2);
    // Turns the plan distance into one along the slope; a rail with almost no run has no such
    // ratio, so its full length is taken.
    const double distance = r.run < 1e-9 ? r.length : r.length * f / r.run;
    const Location3 b = r.at(distance);
    // The length of both legs at the turn, kept low enough to end at least an inch under the level
    // rail. At a slope angle of 36.87 degrees the tangent is 0.5 and the leg 3 inches; if y is
    // only 3 inches above b, the leg is 2.
    const double e = std::min(std::tan((M_PI / 2.0 - slopeAngle) / 2.0) * kMiterReachInches * inch, y - b.z - inch);
    const Location3 c = r.at(distance - e);
    const Location3 d(b.x, b.y, b.z + e);
    if (rounded) {
        appendCurve(r.frameAt(c, 1.0), downFrame(d), kCurvePoints, points);
    } else {
        points.push_back(c);
        points.push_back(b);
        points.push_back(d);
    }
    points.emplace_back(a2, y);
    points.emplace_back(point, y);
    return static_cast<int32_t>(points.size() - before);
}

// Finds where the stair rail reaches the level rail's height, then picks a shape by the kind, the
// stair end and the side of the line's end on which that place lies. Points run uphill in each
// shape: from level rail to stair at the foot, from stair to level rail at the top.
int32_t buildStairEndPoints(const RailingSpec& spec, const pvector& railLine, int16_t lineEnd, const pvector3& rail,
                            int16_t end, int16_t kind, int32_t baseHeight, std::vector<Location3>& points,
                            double& height, int32_t& resultCode)
{
    points.clear();
    resultCode = 0;
    const double inch = gRoundUnitsPerInch;
    const double fine = gFineIncrement;
    const double w = (baseHeight + spec.rails[0].height - spec.rails[0].depth) * fine;
    // Set before the first return, so the caller has the level height even when no points are
    // made.
    height = w;
    const RailFrame r(rail);
    // Falling rails leave here too, and the division by the rise below needs a rise above zero.
    if (r.rise < kLeastRiseInches * inch) {
        return 0;
    }
    const double length = r.length;
    const double slope = r.run > 0.0 ? r.rise / r.run : 0.0;
    const double angle = std::atan(slope);
    const double c = std::max(4.0 * inch, 1.2 * spec.rails[0].depth * fine);
    const double h = std::tan(angle / 2.0) * c;
    // The slope distance at which the rail reaches the level height. A rail 125 long rising 100
    // from its start, with the level 40 above that start, gives 50. The result may lie outside the
    // rail.
    const double level = length * (w - r.origin.z) / r.rise;
    const Location3 q3 = r.at(level);
    const int16_t from = measuredFromLineEnd(lineEnd);
    const Location2 p = railLine.getEndPoint(from);
    // Positive where the meeting place lies up the stair from the line's end, negative where it
    // lies down the stair.
    const double n = (q3.x - p.x) * r.across.dx + (q3.y - p.y) * r.across.dy;
    const Vector2 along = railLine.getDirection(from);
    const Vector2 towardsEnd(-along.dx, -along.dy, 1.0);
    const auto onLine = [&](double distance, double z) { return Location3(railLine.getPointAlong(distance, from), z); };

    if (kind == kRailEndGooseneck) {
        const double cross = std::fabs(along.dx * r.across.dy - along.dy * r.across.dx);
        const double leg = kGooseneckLegInches * inch;
        double q = 0.0;
        double f = 0.0;
        // Line and stair run the same way in plan, so they have no usable crossing and the meeting
        // place itself is projected onto the line.
        if (cross < 0.01) {
            q = railLine.distanceAlong(from, Location2(q3.x, q3.y));
            f = end == 0 ? level + leg : level - leg;
            // The sloped leg must end on the rail itself. The negated comparisons also refuse a
            // value that is not a number.
            if (end == 0 ? !(f < length) : !(f > 0.0)) {
                resultCode = -1;
                return 0;
            }
        } else {
            const double e = end == 1 ? length - level : level;
            bool parallel = false;
            const Location2 x = railLine.intersect(r.plan, parallel, 0.01);
            if (parallel) {
                resultCode = -1;
                return 0;
            }
            const double g = r.run > 1e-8 ? length * r.plan.distanceAlong(end == 1 ? ENDV : STARTV, x) / r.run : 0.0;
            // Measured from this stair end, the sloped leg starts beyond both the plan crossing
            // and the meeting height. With the crossing at 10 inches, the height at 6 and a leg of
            // 4, s is 14; on a 120 inch rail f is then 106 at the top.
            const double s = leg + std::max(g, e);
            if (!(s < length)) {
                resultCode = -1;
                return 0;
            }
            f = end == 1 ? length - s : s;
            q = std::max(railLine.distanceAlong(from, x), -e);
        }
        if (q + leg > kGooseneckLineShare * railLine.getLength()) {
            resultCode = -1;
            return 0;
        }
        // Up the stair at its top, down it at its foot.
        const pvector3 frameA = r.frameAt(r.at(f), end == 0 ? -1.0 : 1.0);
        const pvector3 frameB = horizontalFrame(onLine(q + leg, w), towardsEnd);
        if (end == 0) {
            appendCurve(frameB, frameA, kGooseneckPoints, points);
        } else {
            appendCurve(frameA, frameB, kGooseneckPoints, points);
        }
        resultCode = 2;
        return static_cast<int32_t>(points.size());
    }
    if (kind != kRailEndEasing && kind != kRailEndRounded) {
        return 0;
    }
    const bool rounded = kind == kRailEndRounded;
    const Location3 pw(p, w);
    if (end == 1) {
        const double b = spec.balusterSize * fine / 2.0;
        // The rail reaches the level height before the line's end, so it bends there and runs
        // level. The leg is cut to stay half a baluster short of that end: n of -1.5, b of 0.5 and
        // h of 2 give a leg of 1.
        if (n <= -b) {
            const double m = std::min(-n - b, h);
            points.push_back(r.at(level - m));
            points.push_back(q3);
            points.emplace_back(r.planStep(Location2(q3.x, q3.y), m), w);
            points.push_back(pw);
        } else {
            // Here the rail is still too low near the line's end and has to climb to the level
            // one. The points were cleared on entry, so their size is the whole count.
            buildEasingPoints(p, w, angle, rounded, rail, spec, points);
        }
        return static_cast<int32_t>(points.size());
    }
    const double k2 = spec.railWidth * fine / 2.0;
    // The level rail runs on past the line's end until the stair rail reaches its height.
    if (!rounded && n > k2) {
        points.push_back(pw);
        points.push_back(q3);
        points.push_back(r.at(level + h));
        return static_cast<int32_t>(points.size());
    }
    if (rounded && n > 0.0) {
        const double d0 = railLine.distanceAlong(from, Location2(q3.x, q3.y));
        // The bend starts half an inch before its curve, but never beyond the line's end. Result
        // code 1 tells that it starts within the line. With d0 of -1 inch and h of 1 the reach is
        // 1.5; with d0 of -3 it is 0.
        double reach = d0 + 2.0 * h + 0.5 * inch;
        if (reach < 0.0) {
            reach = 0.0;
        }
        if (reach > 0.01) {
            resultCode = 1;
        }
        points.push_back(onLine(reach, w));
        appendCurve(horizontalFrame(onLine(d0 + 2.0 * h, w), towardsEnd), r.frameAt(r.at(level + 2.0 * h), -1.0),
                    kCurvePoints, points);
        return static_cast<int32_t>(points.size());
    }
    // The rail steps down onto the level one.
    const double g = k2 + 0.4 * spec.rails[0].depth * fine;
    // This length also keeps k below from going negative, as the line's length less g and k2 is
    // then more than g less k2.
    if (!(railLine.getLength() > 2.0 * g)) {
        return 0;
    }
    double q = 0.0;
    double miter = 0.0;
    railHeightOffset(spec, rail, p, q, miter);
    // The limit keeps m at least half a rail width short of the line's far end.
    const double k = std::min(railLine.getLength() - g - k2, c);
    const double d = g + k;
    const Location3 m = onLine(d, w);
    Location3 t = onLine(g, q);
    if (!rounded) {
        points.push_back(m);
        points.push_back(onLine(g, w));
        points.push_back(t);
    } else {
        points.push_back(onLine(d + 0.5 * inch, w));
        // A tall riser is curved only over a height of k, equal to the level leg, and the rest is
        // added as a straight piece. With w 30, k 4 and q 40 inches the curve ends at 34 and a
        // point at 40 follows.
        if (t.z - (w + k) > 0.2 * inch) {
            t.z = w + k;
        }
        appendCurve(horizontalFrame(m, towardsEnd), downFrame(t), kStepCurvePoints, points);
        if (q - 0.1 * inch > t.z) {
            points.push_back(onLine(g, q));
        }
    }
    buildStepPoints(spec, rail, q, miter, rounded, p, points);
    // The answer is now the height at the top of the step, where the piece joining the stair rail
    // begins, in place of the level height set on entry.
    height = q;
    resultCode = 1;
    return static_cast<int32_t>(points.size());
}
