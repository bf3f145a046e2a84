// The opening of a wall at a point, and which part of it the point is on;
// deleting an opening from the wall.
#include <algorithm>
#include <cmath>

#include "document/basePlan.h"
#include "foundation/Units.h"
#include "openings/WallOpeningIterator.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kAtPointDoorKind = 9;
constexpr int16_t kAtPointFireplaceKind = 13;
constexpr int16_t kAtPointPierKind = 14;
constexpr int16_t kAtPointHatchKind = 28;
constexpr int16_t kAtPointPlatformKind = 54;
// The type asked for that takes in the members of mulled units.
constexpr int16_t kAtPointWithMembersType = 1;
constexpr double kNoGapYet = 10000.0;

// How far the point lies outside the opening along the wall (negative
// inside), with d the point's distance from the opening's centre.
double gapOf(double d, double width)
{
    return d > 0.0 ? d - width / 2.0 : -(width / 2.0 + d);
}

// Whether the search takes the opening: with planFilter only one the plan
// takes, with layerFilter only one on a layer the plan's layer set shows.
bool isTakenAtPoint(const opening& candidate, const basePlan* plan, bool planFilter, bool layerFilter)
{
    if (plan == nullptr) {
        return true;
    }
    if (planFilter && !plan->acceptsObject(candidate)) {
        return false;
    }
    return !layerFilter || plan->isLayerDisplayed(candidate.getEffectiveLayerId());
}

} // namespace

int16_t Wall::findOpeningNear(const Location2& point, bool planFilter, bool layerFilter, opening*& found, int16_t type,
                              bool casing) const
{
    const double along = getDistanceAlong(point);
    double bestGap = kNoGapYet;
    double bestTolerance = 0.0;
    double bestOffset = 0.0;
    opening* best = nullptr;
    if (mOwnerObject != nullptr) {
        // A wall a bay or bow window embeds: only the candidate counts.
        if (found == nullptr || found->getWall() != this) {
            found = nullptr;
            return kNoOpening;
        }
        best = found;
        bestOffset = along - found->getPositionAlong();
        bestGap = gapOf(bestOffset, found->getWidth());
        bestTolerance = gRoundUnitsPerInch;
    } else {
        // A search for type 1 looks at the members of mulled units too.
        WallOpeningIterator walk(mOpenings, type == kAtPointWithMembersType ? WallOpeningIterator::kWithMembers
                                                                            : WallOpeningIterator::kListOnly);
        for (opening* candidate = walk.next(); candidate != nullptr; candidate = walk.next()) {
            if (candidate->which() == kAtPointPlatformKind ||
                !isTakenAtPoint(*candidate, mPlan, planFilter, layerFilter)) {
                continue;
            }
            double tolerance = gRoundUnitsPerInch;
            if (casing && candidate->which() == kAtPointDoorKind) {
                tolerance += 3.0 * gRoundUnitsPerInch;
            }
            const double offset = along - candidate->getPositionAlong();
            const double gap = gapOf(offset, candidate->getWidth());
            if (!(gap < tolerance)) {
                continue;
            }
            const int16_t kind = candidate->which();
            const bool matches =
                type != 0 ? kind == type : kind != kAtPointPierKind && kind != kAtPointHatchKind;
            if (!matches && best != nullptr) {
                continue;
            }
            if (gap < std::max(bestGap, 0.0) || best == nullptr) {
                best = candidate;
                bestGap = gap;
                bestTolerance = tolerance;
                bestOffset = offset;
            }
        }
    }
    if (best == nullptr || bestTolerance < bestGap) {
        found = nullptr;
        return kNoOpening;
    }
    if ((best->getStateFlags() & opening::kMulledMemberFlag) != 0) {
        // A member of a mulled unit is found as its unit; a member whose
        // unit is not known (a record that named one this program did not
        // read) is not found at all.
        best = best->getParentO();
        if (best == nullptr) {
            found = nullptr;
            return kNoOpening;
        }
    }
    found = best;
    if (bestGap <= -(best->getWidth() * 0.25)) {
        return kInside;
    }
    if (bestGap <= (bestTolerance - gRoundUnitsPerInch) * 0.3) {
        return bestOffset >= 0.0 ? kNearEnd : kNearStart;
    }
    found = nullptr;
    return kNoOpening;
}

opening* Wall::findOpeningPartAt(const Location2& point, int16_t& part, double& distance, bool planFilter) const
{
    const double across = getSignedDistance(point);
    for (lobject* object : mOpenings) {
        auto* candidate = dynamic_cast<opening*>(object);
        if (candidate == nullptr || !isTakenAtPoint(*candidate, mPlan, planFilter, false)) {
            continue;
        }
        if (candidate->which() == kAtPointFireplaceKind) {
            // A fireplace reaches out of the wall on its own side by its
            // depth.
            const double reach = getThickness() / 2.0 + candidate->getDepth() + 1.0;
            const bool onItsSide = candidate->getSide() != 0 ? across >= -getThickness() / 2.0 - 1.0
                                                             : across <= getThickness() / 2.0 + 1.0;
            if (!onItsSide || std::fabs(across) > reach) {
                continue;
            }
            opening* near = nullptr;
            const int16_t code = findOpeningNear(point, planFilter, false, near, 0, false);
            if (near == candidate && code <= kInside) {
                part = code;
                distance = across;
                return candidate;
            }
        } else if (candidate->which() == kAtPointDoorKind && mPlan != nullptr && mPlan->getGenInfo() != nullptr) {
            // A hinged door is also found on its open leaf, out in the room.
            const auto* hinged = dynamic_cast<const door*>(candidate);
            if (hinged != nullptr && hinged->hitsSwing(point, mPlan->getPickDistance())) {
                distance = across;
                return candidate;
            }
        }
        // Bay and bow windows are not kept by this program yet.
    }
    return nullptr;
}

void Wall::deleteOpening(opening* placed)
{
    if (placed == nullptr) {
        return;
    }
    unlinkOpening(placed);
    delete placed;
}
