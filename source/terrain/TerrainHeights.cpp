// The height of the ground a terrain answers at a plan point.
#include <algorithm>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "terrain/Interpolator.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainFeature.h"
#include "terrain/TerrainHeightQuery.h"
#include "terrain/TerrainSurface.h"

namespace TerrainSpace {

double Terrain::getGroundHeightAt(const Location2& point) const
{
    // Until the heights are built the ground stays flat, as drawn.
    if (!mInterpolator || (mStageFlags & kInterpolationWaits) != 0) {
        return getElevation();
    }
    Location3 at(point.x, point.y, 0.0);
    // The master's height carries the modifiers' change.
    double height = mInterpolator->getHeight(at, true);
    // The ground stays within the heights of its surface's points (once
    // the surface is built), else within the samples' heights; at 0
    // without either.
    double lowest = 0.0;
    double highest = 0.0;
    if (mSurface->getPointTree().getCount() > 0) {
        lowest = mSurface->minPointHeight();
        highest = mSurface->maxPointHeight();
    } else if (Interpolator& current = mInterpolator->getCurrentInterpolator(); current.getPointCount() > 0) {
        lowest = current.getMinimumHeight();
        highest = current.getMaximumHeight();
    }
    return std::clamp(height, lowest, highest) - getBaseElevation();
}

double Terrain::getHeightAt(const Location2& point) const
{
    return getGroundHeightAt(point) + mFeatures->heightAt(point);
}

} // namespace TerrainSpace

bool terrainHeightAt(const Document& document, const Location2& point, int32_t mode, double& height,
                     double defaultHeight)
{
    height = defaultHeight;
    const genPlanInfo* info = document.getGenInfo();
    const TerrainSpace::Terrain* terrain = info != nullptr ? info->getTerrain() : nullptr;
    if (terrain == nullptr || mode != 17) {
        return false;
    }
    height = terrain->getHeightAt(point);
    return true;
}
