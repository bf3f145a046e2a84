// Building a terrain's heights from its elevation data, and clearing them.
#include <memory>

#include "dialogs/progressDlg.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "shell/StringTable.h"
#include "terrain/Interpolator.h"
#include "terrain/RetainingWall.h"
#include "terrain/Terrain.h"
#include "terrain/ElevationLine.h"
#include "terrain/TerrainCancelled.h"
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainSurface.h"

namespace TerrainSpace {

namespace {

// The title of the interpolation stage's progress dialog ("Interpolating").
constexpr int16_t kInterpolatingTitle = 2822;
// ... and of the surface stage ("Generating surface").
constexpr int16_t kGeneratingSurfaceTitle = 2823;
// The settings' triangle size asks for more triangles than a surface holds.
constexpr int kTooManyTriangles = 272032020;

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
        if ((mStageFlags & kDirtySurface) != 0) {
            mStage = 1;
            if (mProgress != nullptr) {
                mProgress->setMessage(loadResourceString(kGeneratingSurfaceTitle));
            }
            generateSurface();
            mStageFlags &= ~kDirtySurface;
            mStageFlags |= kDirtyFaces;
        }
        // The later stages (contours, shadows) have nothing to build yet.
        mStageFlags &= ~kAllStagesWait;
    } catch (const TerrainCancelled&) {
        // The stage in progress is thrown away.
        if ((mStageFlags & kDirtySurface) != 0) {
            mSurface->clear();
        }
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

void Terrain::generateSurface()
{
    checkCancelled();
    TerrainSurface& surface = *mSurface;
    const double step = mProperties.surfaceTriangleSize / 3.0;
    TerrainPolygon perimeter;
    perimeter.buildFrom(*this, 7.5, 0.0, step);
    surface.setPerimeter(perimeter, true);
    // The elevation data: its samples with their own heights, then the
    // elevation lines as outlines that keep their height.
    TerrainElevationSource& data = getElevationSource();
    Location3 sample;
    for (bool done = data.firstSample(sample); !done; done = data.nextSample(sample)) {
        surface.addSamplePoint(sample);
    }
    for (const ElevationLine* line : data.getElevationLines()) {
        surface.addPolygon(line->getOutline(), TerrainSurface::kOutlineElevationLine);
    }
    surface.triangulate(false);
    if (surface.wasCapped()) {
        // The settings ask for more triangles than the surface makes: the
        // coarser surface stands, and the user is told.
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kTooManyTriangles);
    }
}

void Terrain::clearBuilt()
{
    if (mElevationSource) {
        mElevationSource->clearCollected();
    }
    if (mInterpolator) {
        mInterpolator->clearAll();
    }
    mSurface->clear();
    mStageFlags |= kAllStagesWait;
}

} // namespace TerrainSpace
