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
constexpr double kGooseneckLineShare = 0.49;
constexpr int kGooseneckPoints = 7;
constexpr double kLeastRiseInches = 0.01;

// The curve between two frames, leaving the first along its direction and
// arriving at the second against its direction.
void appendCurve(const pvector3& from, const pvector3& to, int count, std::vector<Location3>& points)
{
    std::vector<double> xyz;
    bezierTurnCurve(from, to, count, xyz);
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
    if (section == nullptr) {
        getMessagingSystem().assertionFailed("RailTransition", 37, -1, "sec != NULL");
        return;
    }
    mSection = section;
    section->getRailTransitions().hold(tableIndex(end, side), this);
}

RailTransition::~RailTransition()
{
    if (mSection != nullptr) {
        mSection->getRailTransitions().release(tableIndex(mEnd, mSide), this);
    }
}

RailTransitionTable::~RailTransitionTable()
{
    for (RailTransition*& held : mHeld) {
        RailTransition* going = held;
        held = nullptr;
        delete going;
    }
}

void RailTransitionTable::hold(int index, RailTransition* transition)
{
    if (index < 0 || index >= kSlots) {
        return;
    }
    RailTransition* old = mHeld[size_t(index)];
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

int32_t buildStairEndPoints(const RailingSpec& spec, const pvector& railLine, int16_t lineEnd, const pvector3& rail,
                            int16_t end, int16_t kind, int32_t baseHeight, std::vector<Location3>& points,
                            double& height, int32_t& resultCode)
{
    points.clear();
    resultCode = 0;
    const double inch = gRoundUnitsPerInch;
    const double w = (baseHeight + spec.rails[0].height - spec.rails[0].depth) * gFineIncrement;
    height = w;
    pvector3 r = rail;
    Vector3 u = r.getVector();
    const double length = u.getLength();
    const Location3 origin = r.getStart();
    const double rise = u.dz * length;
    if (rise < kLeastRiseInches * inch || kind != kRailEndGooseneck) {
        return 0;
    }
    const pvector plan = r.toPvector();
    const double run = plan.getLength();
    const Vector2 across = plan.getDirection(STARTV);
    const double level = length * (w - origin.z) / rise;
    const Location3 q3 = r.getPointAlong(level, STARTV);
    const int16_t from = measuredFromLineEnd(lineEnd);
    const Vector2 along = railLine.getDirection(from);
    const double cross = std::fabs(along.dx * across.dy - along.dy * across.dx);
    const double leg = kGooseneckLegInches * inch;
    double q = 0.0;
    double f = 0.0;
    if (cross < 0.01) {
        q = railLine.distanceAlong(from, Location2(q3.x, q3.y));
        f = end == 0 ? level + leg : level - leg;
        if (end == 0 ? !(f < length) : !(f > 0.0)) {
            resultCode = -1;
            return 0;
        }
    } else {
        const double e = end == 1 ? length - level : level;
        bool parallel = false;
        const Location2 x = railLine.intersect(plan, parallel, 0.01);
        if (parallel) {
            resultCode = -1;
            return 0;
        }
        const double g = run > 1e-8 ? length * plan.distanceAlong(end == 1 ? ENDV : STARTV, x) / run : 0.0;
        const double s = leg + std::max(g, e);
        if (!(s < length)) {
            resultCode = -1;
            return 0;
        }
        f = end == 1 ? length - s : s;
        q = std::max(railLine.distanceAlong(from, x), -e);
    }
    const Location3 e3 = r.getPointAlong(f, STARTV);
    if (q + leg > kGooseneckLineShare * railLine.getLength()) {
        resultCode = -1;
        return 0;
    }
    // Up the stair at its top, down it at its foot.
    const Vector3 unit = u.unitVector();
    const double sign = end == 0 ? -1.0 : 1.0;
    const pvector3 frameA(e3, Vector3(Location3(), Location3(sign * unit.dx, sign * unit.dy, sign * unit.dz)));
    const Location2 b2 = railLine.getPointAlong(q + leg, from);
    const Vector3 back(Vector2(-along.dx, -along.dy, 1.0), 0.0);
    const pvector3 frameB(Location3(b2, w), back);
    if (end == 0) {
        appendCurve(frameB, frameA, kGooseneckPoints, points);
    } else {
        appendCurve(frameA, frameB, kGooseneckPoints, points);
    }
    resultCode = 2;
    return static_cast<int32_t>(points.size());
}
