/*
 * Joins a terrain feature with a distribution of objects spread over its own outline. Most
 * overrides run the TerrainFeature step and the matching distribution step, in an order that
 * matters where one depends on the other's state. Drawing, bounds, faces, materials and breaking
 * up ask distributes() first, so a contained loop acts as a plain outline there. Updates, symbol
 * flags and plan changes reach the distribution in either case. The distribution follows the bed
 * through its path, which must be set again after construction, copying and reading.
 */
#include "terrain/TerrainGardenFeature.h"

#include "document/basePlan.h"
#include "error/MessagingSystem.h"

TerrainGardenFeature::TerrainGardenFeature() : TerrainFeature(0)
{
    makeRegionDistribution();
    setPath(this);
}

TerrainGardenFeature::TerrainGardenFeature(const TerrainGardenFeature& other)
    : TerrainFeature(other), DistributedObjectOwner(other)
{
    // The copied owner may come without a distribution; the bed then gets a fresh one, as a new
    // bed does.
    if (getDistribution() == nullptr) {
        makeRegionDistribution();
    }
    // The copy's objects must follow its own outline, not the source's.
    setPath(this);
}

baseIOStream& TerrainGardenFeature::read(baseIOStream& stream)
{
    TerrainFeature::read(stream);
    DistributedObjectOwner::read(stream);
    setPath(this);
    return stream;
}

baseIOStream& TerrainGardenFeature::write(baseIOStream& stream)
{
    TerrainFeature::write(stream);
    DistributedObjectOwner::write(stream);
    return stream;
}

void TerrainGardenFeature::drawObject(drawingContext& context)
{
    // A distributing bed leaves its whole drawing to the distribution; the polyline's drawing
    // serves contained loops only.
    if (!distributes()) {
        polyLineS2::drawObject(context);
        return;
    }
    drawDistribution(context);
}

void TerrainGardenFeature::addToBounds(TovelView* view, BoundingBox& box) const
{
    // Must come first: the feature sets the box's heights outright and would overwrite what the
    // distribution added.
    TerrainFeature::addToBounds(view, box);
    if (distributes()) {
        addDistributionBounds(view, box);
    }
}

void TerrainGardenFeature::build3DFaces(plan3D& model)
{
    TerrainFeature::build3DFaces(model);
    if (distributes()) {
        buildDistributionFaces(model);
    }
}

void TerrainGardenFeature::setFacesValid(bool valid)
{
    TerrainFeature::setFacesValid(valid);
    setDistributionFacesValid(valid);
}

void TerrainGardenFeature::update()
{
    TerrainFeature::update();
    updateDistribution();
}

int32_t TerrainGardenFeature::update(int32_t flags)
{
    const int32_t result = TerrainFeature::update(flags);
    // A nonzero low word from the feature ends the update before the distribution is touched.
    // Otherwise the high word comes from the distribution and the low word stays 0: 0x00020000
    // from the feature and 0x00010005 from the distribution give 0x00010000.
    if ((result & 0xFFFF) != 0) {
        return result;
    }
    return int32_t((uint32_t(updateDistribution(flags)) & ~0xFFFFu) | (uint32_t(result) & 0xFFFFu));
}

void TerrainGardenFeature::updateMaterialFromOwner()
{
    updateDistributionMaterialFromOwner();
    TerrainFeature::updateMaterialFromOwner();
}

void TerrainGardenFeature::addMaterialListItems(std::vector<std::string>& items) const
{
    TerrainFeature::addMaterialListItems(items);
    if (distributes()) {
        addDistributionMaterials(items, nullptr);
    }
}

bool TerrainGardenFeature::hasLibrarySymbol() const
{
    return TerrainFeature::hasLibrarySymbol() || distributionHasLibrarySymbol();
}

void TerrainGardenFeature::setLibrarySymbol(bool librarySymbol)
{
    TerrainFeature::setLibrarySymbol(librarySymbol);
    setDistributionLibrarySymbol(librarySymbol);
}

void TerrainGardenFeature::makeBlocksFromSymbols(SymbolStore& store, bool librarySymbol)
{
    TerrainFeature::makeBlocksFromSymbols(store, librarySymbol);
    makeDistributionBlocksFromSymbols(store, librarySymbol);
}

void TerrainGardenFeature::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    // The distribution moves while getBasePlanPtr() still answers the bed's former plan; the
    // feature's step then changes it.
    moveDistributionToPlan(plan, sourcePlan);
    TerrainFeature::moveToPlan(plan, sourcePlan);
}

void TerrainGardenFeature::joinPlan(basePlan* plan)
{
    joinDistributionPlan(plan);
    TerrainFeature::joinPlan(plan);
}

void TerrainGardenFeature::detach()
{
    // Detached first, while the bed still has its plan and terrain.
    detachDistribution();
    TerrainFeature::detach();
}

void TerrainGardenFeature::releaseIdentity()
{
    TerrainFeature::releaseIdentity();
    releaseDistributionIdentity();
}

std::vector<lobject*> TerrainGardenFeature::breakUp()
{
    std::vector<lobject*> objects;
    if (distributes()) {
        breakUpDistribution(objects);
    }
    basePlan* bPlan = getBasePlanPtr();
    VIX_ASSERT(bPlan != NULL);
    if (bPlan != nullptr) {
        // Copies only the feature part of the bed, so the new object carries no distribution and
        // starts with an empty surface. It comes last in the result, and is left out when the bed
        // has no plan.
        auto* plain = new TerrainSpace::TerrainFeature(*this);
        bPlan->addObject(plain);
        objects.push_back(plain);
    }
    return objects;
}
