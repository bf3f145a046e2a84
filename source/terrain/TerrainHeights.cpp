// The height of the ground a terrain answers at a plan point.
#include <algorithm>

#include "terrain/Interpolator.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

double Terrain::getHeightAt(const Location2& point) const
{
    // Until the heights are built the ground stays flat, as drawn.
    if (!mInterpolator || (mStageFlags & kInterpolationWaits) != 0) {
        return getElevation();
    }
    Interpolator& current = mInterpolator->getCurrentInterpolator();
    Location3 at(point.x, point.y, 0.0);
    // The master's height carries the modifiers' change.
    double height = mInterpolator->getHeight(at, true);
    // The surface spans the samples' heights, none without samples.
    const bool sampled = current.getPointCount() > 0;
    height = std::clamp(height, sampled ? current.getMinimumHeight() : 0.0,
                        sampled ? current.getMaximumHeight() : 0.0);
    return height - getBaseElevation();
}

} // namespace TerrainSpace
