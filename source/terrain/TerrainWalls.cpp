// What the terrain keeps of the walls of its floor.
#include "terrain/Terrain.h"
#include "wall/Wall.h"

namespace TerrainSpace {

bool Terrain::noteWallChanged(const Wall& wall)
{
    const bool retaining = wall.getWallOption18();
    mRebuildFlags |= retaining ? kRetainingWallChanged : kWallChanged;
    mStageFlags |= retaining ? kDirtyInterpolation : kDirtySurface;
    return retaining;
}

} // namespace TerrainSpace
