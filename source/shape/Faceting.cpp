#include "shape/Faceting.h"

#include "foundation/Units.h"
#include "foundation/VixUtil.h"

namespace {

constexpr double kFacetingPi = 3.141592653589793;
constexpr double kCoarsest = kFacetingPi / 24.0;
constexpr double kFinest = kFacetingPi / 60.0;

} // namespace

double facetAngleForRadius(double radius)
{
    if (!(radius > 0.0)) {
        return kCoarsest;
    }
    // A piece about two reference lengths long.
    const double b = 2.0 * double(gUnitsPerFoot) / radius;
    if (b >= kCoarsest) {
        return kCoarsest;
    }
    if (b <= kFinest) {
        return kFinest;
    }
    return 2.0 * kFacetingPi / double(toInt(2.0 * kFacetingPi / b));
}
