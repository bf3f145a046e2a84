// Building a terrain's heights from its elevation data, and clearing them.
#include <memory>

#include "dialogs/progressDlg.h"
#include "shell/StringTable.h"
#include "terrain/Interpolator.h"
#include "terrain/RetainingWall.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainCancelled.h"
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainSurface.h"

namespace TerrainSpace {

namespace {

// The title of the interpolation stage's progress dialog ("Interpolating").
constexpr int16_t kInterpolatingTitle = 2822;

} // namespace

Terrain::Terrain() : mSurface(std::make_unique<TerrainSurface>(this)) {}

// A copy keeps the settings; its surface and everything built start empty,
// and every stage is stale.
Terrain::Terrain(const Terrain& other)
    : PendingObject(other), mProperties(other.mProperties), mSurface(std::make_unique<TerrainSurface>(this))
{
}

MasterInterpolator& Terrain::getMasterInterpolator()
{
    if (!mInterpolator) {
        mInterpolator = std::make_unique<MasterInterpolator>(this);
    }
    return *mInterpolator;
}

TerrainElevationSource& Terrain::getElevationSource()
{
    if (!mElevationSource) {
        mElevationSource = std::make_unique<TerrainElevationSource>(this);
    }
    return *mElevationSource;
}

bool Terrain::build()
{
    progressDlg dialog(nullptr, -1, 0);
    dialog.show();
    return buildWith(&dialog);
}

bool Terrain::buildWith(progressDlg* dialog)
{
    progressDlg* previous = mProgress;
    mProgress = dialog;
    try {
        if ((mStageFlags & kInterpolationWaits) != 0) {
            mStage = 0;
            if (mProgress != nullptr) {
                mProgress->setMessage(loadResourceString(kInterpolatingTitle));
            }
            buildInterpolation();
            mStageFlags &= ~kInterpolationWaits;
            // The retaining walls take their tops and bases from the new
            // heights.
            RetainingWall::updateAllHeightProfiles(*this);
        }
        // The later stages (surface, features, faces) have nothing to build yet.
        mStageFlags &= ~kAllStagesWait;
    } catch (const TerrainCancelled&) {
        mProgress = previous;
        return false;
    }
    mProgress = previous;
    return true;
}

void Terrain::buildInterpolation()
{
    checkCancelled();
    MasterInterpolator& interpolator = getMasterInterpolator();
    TerrainElevationSource& data = getElevationSource();
    interpolator.clearAll();
    data.clearCollected();
    data.setOutline();
    data.collectAll();
    interpolator.build(data);
    interpolator.solve();
}

void Terrain::clearBuilt()
{
    if (mElevationSource) {
        mElevationSource->clearCollected();
    }
    if (mInterpolator) {
        mInterpolator->clearAll();
    }
    mStageFlags |= kAllStagesWait;
}

} // namespace TerrainSpace
