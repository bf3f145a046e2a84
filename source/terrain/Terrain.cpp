#include "terrain/Terrain.h"

#include <algorithm>
#include <set>

#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/edit.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"
#include "foundation/Location3.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Interpolator.h"
#include "terrain/RetainingWall.h"
#include "terrain/TerrainModifier.h"
#include "terrain/TerrainContour.h"
#include "terrain/TerrainFeature.h"
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace TerrainSpace {

namespace {

// An elevation point was placed where the plan has no terrain of its own.
constexpr int kPlacedWithoutTerrain = 272032046;
// The face kinds of the ground and of its skirt.
constexpr int32_t kTerrainFaceKind = 99;
constexpr int32_t kTerrainSkirtFaceKind = 101;

} // namespace

lobject* Terrain::cloneForPlan(const lobject* target) const
{
    // Only a document without a terrain takes a second one.
    const auto* floor = dynamic_cast<const plan*>(target);
    const genPlanInfo* info = floor != nullptr ? floor->getGenInfo() : nullptr;
    if (takesTerrainObjects(target) && (info == nullptr || info->getTerrain() == nullptr)) {
        return clone();
    }
    auto* copy = new polyLineS2(static_cast<const polyLineS2&>(*this));
    copy->setPolyType(0);
    copy->setMaterialNumber(polyLineS2::kDefaultMaterial);
    copy->setClosed(true);
    return copy;
}

void Terrain::collectDependents(std::vector<lobject*>& dependents) const
{
    polyLineS2::collectDependents(dependents);
    mFeatures->collectDependents(dependents);
    std::vector<Wall*> walls;
    RetainingWall::collectRetainingWalls(*this, walls);
    dependents.insert(dependents.end(), walls.begin(), walls.end());
}

void Terrain::buildingsChanged()
{
    if (mProperties.autoElevation) {
        mStageFlags |= kDirtySurface;
    }
}

void Terrain::setElevationPointTemplate(const lobject& object)
{
    basePlan* owner = object.getBasePlanPtr();
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cPlan != NULL");
    }
    std::unique_ptr<lobject> copy(object.clone());
    if (copy == nullptr) {
        mElevationPointTemplate.reset();
        return;
    }
    // The copy is kept outside the plan: should cloning have given it a
    // place in the plan's lists, it leaves them again.
    if (owner != nullptr && owner->holdsObject(copy.get())) {
        owner->removeObject(copy.get());
    }
    copy->joinPlan(nullptr);
    mElevationPointTemplate = std::move(copy);
}

std::unique_ptr<lobject> Terrain::takeElevationPointTemplate() const
{
    if (mElevationPointTemplate == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<lobject>(mElevationPointTemplate->clone());
}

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
    mJoinedPlan = nullptr;
    TypedObject::detach();
}

bool ElevationPoint::isOutsidePlan() const
{
    return isOutsideTerrainPlan(this);
}

void ElevationPoint::move(const Location3& offset)
{
    const Location2& anchor = getCentre();
    setCentre(Location2(anchor.x + offset.x, anchor.y + offset.y));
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
    // A building with no foundation floor stands on its first floor, whose
    // floor lies above the ground: the ground's cut rises to it round the
    // building, so that nothing is seen under its walls. Foundation walls
    // reach down into the ground themselves.
    auto* floor = dynamic_cast<plan*>(getBasePlanPtr());
    const Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (!mProperties.cutBuildingFootprints || mBuildingFootprints.empty() || floor == nullptr ||
        (document != nullptr && document->getFloorPlan(0) != nullptr)) {
        return;
    }
    std::vector<TerrainPolygon> holes;
    const double step = mProperties.surfaceTriangleSize / 3.0;
    for (const std::shared_ptr<polyLineS2>& footprint : mBuildingFootprints) {
        TerrainPolygon outline;
        outline.buildFrom(*footprint, 7.5, 0.0, step);
        outline.setClosed(true);
        if (outline.size() >= 3) {
            holes.push_back(std::move(outline));
        }
    }
    mSurface->buildHoleSideFaces(model, e, floor->getFloorElevation(), holes, kTerrainSkirtFaceKind, owner, this);
}

} // namespace TerrainSpace
