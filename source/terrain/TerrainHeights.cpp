// The height of the ground a terrain answers at a plan point.
#include <algorithm>
#include <set>
#include <string>

#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "shell/StringTable.h"
#include "foundation/BoundingBox.h"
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

namespace {

// The names of the terrain's material parts, one list.
constexpr int kTerrainPartNames = 6391;
// The plan's default material of this kind serves a part without its own.
constexpr int kTerrainMaterialKind = 26;

} // namespace

int16_t Terrain::getMaterialNumber(int32_t part) const
{
    if (part == 0) {
        return int16_t(getMaterialNumber());
    }
    return part == 1 ? mProperties.skirtMaterial : kNoMaterial;
}

void Terrain::setMaterialNumber(int32_t part, int16_t material)
{
    if (part == 0) {
        setMaterialNumber(uint16_t(material));
    } else if (part == 1) {
        mProperties.skirtMaterial = material;
    }
}

int16_t Terrain::getDefaultMaterialNumber(int32_t part) const
{
    const basePlan* sheet = getBasePlanPtr();
    const genPlanInfo* info = sheet != nullptr ? sheet->getGenInfo() : nullptr;
    if (info == nullptr || part < 0 || part >= numMaterialParts()) {
        return kNoMaterial;
    }
    return info->getDefaultMaterialNumber(kTerrainMaterialKind);
}

std::string Terrain::getMaterialPartName(int32_t part) const
{
    return part >= 0 && part < numMaterialParts() ? getStringListItem(kTerrainPartNames, size_t(part), ',')
                                                  : std::string();
}

void Terrain::collectMaterialIds(std::set<int16_t>& ids) const
{
    for (int32_t part = 0; part < numMaterialParts(); ++part) {
        const int16_t own = getMaterialNumber(part);
        ids.insert(own == kNoMaterial ? getDefaultMaterialNumber(part) : own);
    }
}

void Terrain::addToBounds(TovelView* view, BoundingBox& box) const
{
    polyLineS2::addToBounds(view, box);
    if (mSurface->getPointTree().getCount() == 0) {
        return;
    }
    const double e = getBaseElevation();
    box.maxZ = mSurface->maxPointHeight() - e;
    box.minZ = mSurface->minPointHeight() - e - mProperties.skirtDepth;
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
