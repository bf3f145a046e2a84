#include "terrain/Terrain.h"

#include <algorithm>

#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "foundation/Location3.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Interpolator.h"
#include "terrain/TerrainModifier.h"
#include "terrain/TerrainContour.h"
#include "terrain/TerrainFeature.h"
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"
#include "view3d/plan3D.h"

namespace TerrainSpace {

namespace {

// An elevation point was placed where the plan has no terrain of its own.
constexpr int kPlacedWithoutTerrain = 272032046;
// The face kinds of the ground and of its skirt.
constexpr int32_t kTerrainFaceKind = 99;
constexpr int32_t kTerrainSkirtFaceKind = 101;

} // namespace

Terrain::~Terrain()
{
    // The plan keeps its elevation data when the terrain goes (see the
    // header: only the user's deletion takes it along).
    if (mElevationSource) {
        mElevationSource->letGo();
    }
    while (!mTerrainObjects.empty()) {
        forgetTerrainObject(*mTerrainObjects.back());
    }
}

bool Terrain::isDisplayed(const drawingContext& context) const
{
    return context.isLayerDisplayed(kPrimaryContourLayer) || context.isLayerDisplayed(kSecondaryContourLayer) ||
           polyLineS2::isDisplayed(context);
}

void Terrain::drawObject(drawingContext& context)
{
    if (context.isLayerDisplayed(getEffectiveLayerId())) {
        polyLineS2::drawObject(context);
    }
    if ((context.isLayerDisplayed(kPrimaryContourLayer) || context.isLayerDisplayed(kSecondaryContourLayer)) &&
        !context.isSingleColorMode()) {
        mContours->draw(context);
    }
}

void Terrain::addToLayerList(std::set<LayerID>& layers) const
{
    polyLineS2::addToLayerList(layers);
    mContours->collectLayers(layers);
}

void Terrain::releaseElevationData()
{
    getElevationSource().release();
}

void Terrain::deleteFromPlan()
{
    releaseElevationData();
    mFeatures->deletePlanFeatures();
    polyLineS2::deleteFromPlan();
}

void Terrain::detach()
{
    // Out of its plan the terrain is no longer the document's, and it names
    // no plan that may go before it does.
    if (mOwnerPlan != nullptr) {
        if (genPlanInfo* info = mOwnerPlan->getGenInfo(); info != nullptr && info->getTerrain() == this) {
            info->setTerrain(nullptr);
        }
    }
    polyLineS2::detach();
    mOwnerPlan = nullptr;
}

void Terrain::addElevationPoint(ElevationPoint& point)
{
    addTerrainObject(point);
}

void Terrain::removeElevationPoint(ElevationPoint& point)
{
    if (point.getTerrain() == this) {
        removeTerrainObject(point);
    }
}

ElevationPoint::~ElevationPoint()
{
    setTerrain(nullptr);
}

void ElevationPoint::detach()
{
    setTerrain(nullptr);
    PendingObject::detach();
}

bool ElevationPoint::isOutsidePlan() const
{
    return isOutsideTerrainPlan(this);
}

void ElevationPoint::move(const Location3& offset)
{
    const Location2& anchor = getAnchorPoint();
    setAnchorPoint(Location2(anchor.x + offset.x, anchor.y + offset.y));
    setValue(getValue() + offset.z);
    notifyTerrain();
}

void ElevationPoint::afterPlaced(const basePlan* plan) const
{
    if (plan == nullptr || plan->getOwnTerrain() == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kPlacedWithoutTerrain);
    }
}

void Terrain::buildFaces(plan3D& model)
{
    mStageFlags &= ~kDirtyFaces;
    const double e = getBaseElevation();
    const int32_t owner = getPictureIndex();
    mSurface->buildFaces(model, e, kTerrainFaceKind, owner, this);
    const double depth = mProperties.skirtDepth;
    if (depth > 0.0) {
        mSurface->buildSkirtFaces(model, e, depth, mProperties.skirtFollowsEdge != 0, kTerrainSkirtFaceKind, owner,
                                  this);
    }
}

} // namespace TerrainSpace
