// Progress and cancellation of a terrain build.
#include "shell/BuildProgress.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainCancelled.h"

namespace TerrainSpace {

void Terrain::reportProgress(int32_t percent)
{
    if (mProgress != nullptr) {
        mProgress->setBothProgress(mStage * 25 + percent / 4, percent);
    }
    checkCancelled();
}

void Terrain::checkCancelled() const
{
    if (mProgress == nullptr || mProgress->isCancelled()) {
        throw TerrainCancelled();
    }
}

} // namespace TerrainSpace
