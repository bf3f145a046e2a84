// The directions of the walls inside an edit area, and the two remedies for
// walls off the plan's allowed angles: turning the area onto a 7.5-degree
// step, or adding the walls' directions to the plan's allowed angles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditAreaPolyline.h"
#include "error/VixException.h"
#include "foundation/Angles.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

// A wall direction matches an allowed snap direction within this.
constexpr double kOnAngleTolerance = 0.005;
// Directions closer than this many degrees are one entry.
constexpr double kSameDirectionDegrees = 0.35;
// Off-angle walls matter when they are more than this share of the walls.
constexpr double kOffAngleShare = 0.1;
// The steps the area turns onto.
constexpr double kRotationStepDegrees = 7.5;
// An allowed angle smaller than this in magnitude (radians) is no entry.
constexpr double kEmptyAllowedAngle = 0.008;

double foldedDegrees(double degrees)
{
    while (degrees > 45.0) {
        degrees -= 90.0;
    }
    return degrees;
}

} // namespace

bool EditAreaPolyline::analyzeWallAngles(TovelView& view)
{
    mSourcePlan = view.getPlanPtr();
    if (mSourcePlan == nullptr) {
        VIX_THROW(kVixNullPointer, "mSourcePlan");
    }
    mAngles.clear();
    mAngleWeights.clear();
    mOnAngleLength = 0.0;
    SparsePtrArray<Wall*>& walls = mSourcePlan->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr || wall->isCurved() || (mVisibleLayersOnly && !mSourcePlan->isObjectShown(*wall))) {
            continue;
        }
        const pvector& line = wall->getReferenceLine();
        const double length = wall->getLength();
        if (!isInside(line.getMidPoint())) {
            continue;
        }
        const Vector2 direction = line.getVector();
        if (findAngleCode(direction, kOnAngleTolerance) != 0) {
            mOnAngleLength += length;
            continue;
        }
        const double angle = foldedDegrees(direction.getAngleDegrees());
        bool merged = false;
        for (size_t k = 0; k < mAngles.size(); ++k) {
            if (std::abs(angle - mAngles[k]) < kSameDirectionDegrees) {
                mAngles[k] = (angle * length + mAngles[k] * mAngleWeights[k]) / (mAngleWeights[k] + length);
                mAngleWeights[k] += length;
                merged = true;
                break;
            }
        }
        if (!merged) {
            mAngles.push_back(angle);
            mAngleWeights.push_back(length);
        }
    }
    // The largest share first; ties keep their order of discovery.
    for (size_t i = 0; i < mAngles.size(); ++i) {
        for (size_t j = i + 1; j < mAngles.size(); ++j) {
            if (mAngleWeights[j] > mAngleWeights[i]) {
                std::swap(mAngleWeights[i], mAngleWeights[j]);
                std::swap(mAngles[i], mAngles[j]);
            }
        }
    }
    double offAngle = 0.0;
    for (const double weight : mAngleWeights) {
        offAngle += weight;
    }
    const double total = offAngle + mOnAngleLength;
    return total != 0.0 && offAngle / total > kOffAngleShare;
}

double EditAreaPolyline::rotationToAllowedStep() const
{
    if (mAngles.empty()) {
        return 0.0;
    }
    const double main = mAngles.front();
    const auto steps = static_cast<int16_t>(std::trunc(main / kRotationStepDegrees));
    return steps * kRotationStepDegrees - main;
}

int32_t EditAreaPolyline::addAllowedAngles(std::array<double, 8>& allowed, const std::vector<double>& angles,
                                           int32_t count)
{
    const int32_t offered = std::min<int32_t>(count, static_cast<int32_t>(angles.size()));
    int32_t used = 0;
    for (double& entry : allowed) {
        if (used >= offered) {
            break;
        }
        // A negative angle the user set is an entry like any other.
        if (std::abs(entry) >= kEmptyAllowedAngle) {
            continue;
        }
        entry = foldedDegrees(angles[static_cast<size_t>(used)]) * std::numbers::pi / 180.0;
        ++used;
    }
    return used;
}

bool EditAreaPolyline::applyAllowedAnglesChoice(int16_t choice, int32_t count, const Location2& pivot,
                                                genPlanInfo* defaults)
{
    if (choice == kAllowedAnglesRotate) {
        // The area records the turn; its contents turn when the edit ends.
        const double radians = rotationToAllowedStep() * std::numbers::pi / 180.0;
        ::transform turn;
        turn.setRotationAbout(pivot, std::cos(radians), std::sin(radians));
        transform(turn);
        return true;
    }
    if (choice == kAllowedAnglesAdd) {
        if (defaults == nullptr) {
            VIX_THROW(kVixNullPointer, "gen");
        }
        std::array<double, 8> allowed = defaults->getExtraAngles();
        addAllowedAngles(allowed, mAngles, count);
        for (int n = 0; n < 8; ++n) {
            defaults->setExtraAngle(n, allowed[static_cast<size_t>(n)]);
        }
        configureAngleCodes(defaults->hasDisplayOption(genPlanInfo::kOptionExtraAngles), &allowed);
    }
    return false;
}
