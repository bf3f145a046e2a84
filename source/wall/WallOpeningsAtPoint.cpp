// The opening of a wall at a point, and which part of it the point is on;
// deleting an opening from the wall.
#include <algorithm>
#include <cmath>

#include "foundation/Units.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kAtPointDoorKind = 9;
constexpr int16_t kAtPointFireplaceKind = 13;
constexpr int16_t kAtPointPierKind = 14;
constexpr int16_t kAtPointHatchKind = 28;
constexpr int16_t kAtPointPlatformKind = 54;
constexpr double kNoGapYet = 10000.0;

// How far the point lies outside the opening along the wall (negative
// inside), with d the point's distance from the opening's centre.
double gapOf(double d, double width)
{
    return d > 0.0 ? d - width / 2.0 : -(width / 2.0 + d);
}

} // namespace

int16_t Wall::findOpeningNear(const Location2& point, bool, bool, opening*& found, int16_t type, bool casing) const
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
        for (lobject* object : mOpenings) {
            auto* candidate = dynamic_cast<opening*>(object);
            if (candidate == nullptr || candidate->which() == kAtPointPlatformKind) {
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
    for (lobject* object : mOpenings) {
        auto* candidate = dynamic_cast<opening*>(object);
        if (candidate == nullptr || candidate->which() != kAtPointFireplaceKind) {
            continue;
        }
        // Bay and bow windows and the swing of doors are not kept by this
        // program yet. A fireplace reaches out of the wall on its own side by its depth.
        const double across = getSignedDistance(point);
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
