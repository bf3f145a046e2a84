// Objects linked to the terrain, and the terrain's registry of them.
#include "terrain/TerrainObject.h"

#include <algorithm>

#include "cabinets/ArchitecturalBlock.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

// An object the terrain does not know told it of a change.
constexpr int32_t kUnknownTerrainObject = 314010047;

} // namespace

// Goes straight to forgetTerrainObject, because removeTerrainObject would first call isOutsidePlan
// and getTerrainFeed, which are pure virtual once the derived part is destroyed.
TerrainObject::~TerrainObject()
{
    if (mTerrain != nullptr) {
        mTerrain->forgetTerrainObject(*this);
    }
}

void TerrainObject::setTerrain(Terrain* terrain)
{
    if (terrain == mTerrain) {
        return;
    }
    // The removal ends in forgetTerrainObject, which nulls mTerrain, so the addition below meets
    // an unlinked object, and a null terrain simply leaves it unlinked.
    if (Terrain* old = mTerrain) {
        old->removeTerrainObject(*this);
    }
    if (terrain != nullptr) {
        terrain->addTerrainObject(*this);
    }
}

bool TerrainObject::isOutsideTerrainPlan(const lobject* object) const
{
    const basePlan* home = mTerrain != nullptr ? mTerrain->getBasePlanPtr() : nullptr;
    return home == nullptr || !home->holdsObject(object);
}

void TerrainObject::linkToPlanTerrain(const basePlan* plan)
{
    setTerrain(plan != nullptr ? plan->getOwnTerrain() : nullptr);
}

void TerrainObject::notifyTerrain()
{
    if (mTerrain != nullptr) {
        mTerrain->terrainObjectChanged(*this);
    }
}

void Terrain::addTerrainObject(TerrainObject& object)
{
    if (object.mTerrain == this) {
        return;
    }
    if (object.mTerrain != nullptr) {
        object.mTerrain->removeTerrainObject(object);
    }
    // Set before the notice below: isOutsideTerrainPlan answers true while mTerrain is null, and
    // terrainObjectChanged would then drop the notice of an object that answers through it.
    object.mTerrain = this;
    mTerrainObjects.push_back(&object);
    if (auto* point = dynamic_cast<ElevationPoint*>(&object)) {
        mElevationPoints.push_back(point);
    }
    // Joining while mReading is set leaves mStageFlags untouched.
    if (!mReading) {
        terrainObjectChanged(object);
    }
}

void Terrain::removeTerrainObject(TerrainObject& object)
{
    if (object.mTerrain != this) {
        return;
    }
    // The notice goes out while the link still stands; after forgetTerrainObject an object
    // answering through isOutsideTerrainPlan would count as outside and its stage would not be
    // marked.
    terrainObjectChanged(object);
    forgetTerrainObject(object);
}

void Terrain::forgetTerrainObject(TerrainObject& object)
{
    std::erase(mTerrainObjects, &object);
    // The object's own class may be gone already: compare addresses only.
    std::erase_if(mElevationPoints,
                  [&object](ElevationPoint* point) { return static_cast<TerrainObject*>(point) == &object; });
    object.mTerrain = nullptr;
}

void Terrain::terrainObjectChanged(const TerrainObject& object)
{
    if (object.isOutsidePlan()) {
        return;
    }
    switch (object.getTerrainFeed()) {
    case TerrainObject::Feeds::ElevationData:
        mStageFlags |= kDirtyInterpolation;
        break;
    case TerrainObject::Feeds::Surface:
        mStageFlags |= kDirtySurface;
        break;
    case TerrainObject::Feeds::Itself:
        break;
    case TerrainObject::Feeds::Nothing:
        reportInternalError(__FILE_NAME__, __LINE__, kUnknownTerrainObject);
        break;
    }
}

void forEachBlockComponent(basePlan* sheet, const std::function<void(lobject&)>& visit)
{
    auto* floor = dynamic_cast<plan*>(sheet);
    if (floor == nullptr) {
        return;
    }
    SparsePtrArray<cabinet*>& cabinets = floor->getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        // A null entry casts to null and is passed over like a cabinet that is no block.
        if (auto* block = dynamic_cast<ArchitecturalBlock*>(cabinets.getAt(i))) {
            std::vector<lobject*> members;
            // All members of the block are gathered before the first visit, so a visit may take
            // one out of the block without upsetting this loop, but must not destroy one still
            // waiting its turn.
            block->collectComponentsDeep(members);
            for (lobject* member : members) {
                visit(*member);
            }
        }
    }
}

} // namespace TerrainSpace
