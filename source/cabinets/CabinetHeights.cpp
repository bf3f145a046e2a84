// The height of a soffit's face measured along its slope.
#include <climits>
#include <cmath>

#include "cabinets/cabinet.h"
#include "foundation/Units.h"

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
