// Heights that follow the floor and the slope: built faces checked against
// the floor under the cabinet, and a soffit's face measured along its slope.
#include <climits>
#include <cmath>

#include "cabinets/cabinet.h"
#include "document/basePlan.h"
#include "foundation/Units.h"

namespace {

// Invalidation that marks the object's area in the plan windows.
constexpr int32_t kFloorChangeInvalidation = -1;

} // namespace

void cabinet::checkFloorChanged()
{
    if (mPlan == nullptr || !areFacesValid() || getFloorElevation() == mAppliedFloorElevation) {
        return;
    }
    mPlan->invalidateObject(this, kFloorChangeInvalidation, true);
}

double cabinet::getSlopedHeight() const
{
    const double height = (mTopHeight - mBottomHeight) * gFineIncrement;
    const double depth = getRoundedDepth();
    if (mKind != kSoffit || mBacksplashThickness == INT_MAX || depth <= 0.0) {
        return height;
    }
    const double slope = mBacksplashThickness * gFineIncrement / depth;
    return height * std::sqrt(1.0 + slope * slope);
}
