#include "model/DistributionPolyline.h"

#include "error/MessagingSystem.h"

baseIOStream& DistributionPolyline::read(baseIOStream& stream)
{
    polyLineS2::read(stream);
    DistributedObjectOwner::read(stream);
    setPath(this);
    return stream;
}

baseIOStream& DistributionPolyline::write(baseIOStream& stream)
{
    polyLineS2::write(stream);
    DistributedObjectOwner::write(stream);
    return stream;
}

void DistributionPolyline::drawObject(drawingContext& context)
{
    if (!distributes()) {
        polyLineS2::drawObject(context);
        return;
    }
    drawDistribution(context);
}

void DistributionPolyline::addToBounds(TovelView* view, BoundingBox& box) const
{
    polyLineS2::addToBounds(view, box);
    if (distributes()) {
        addDistributionBounds(view, box);
    }
}

void DistributionPolyline::build3DFaces(plan3D& model)
{
    if (distributes()) {
        buildDistributionFaces(model);
    }
}

void DistributionPolyline::setFacesValid(bool valid)
{
    polyLineS2::setFacesValid(valid);
    setDistributionFacesValid(valid);
}

void DistributionPolyline::update()
{
    polyLineS2::update();
    updateDistribution();
}

int32_t DistributionPolyline::update(int32_t flags)
{
    const int32_t result = polyLineS2::update(flags);
    if ((result & 0xFFFF) != 0) {
        return result;
    }
    return updateDistribution(flags);
}

void DistributionPolyline::updateMaterialFromOwner()
{
    updateDistributionMaterialFromOwner();
    polyLineS2::updateMaterialFromOwner();
}

void DistributionPolyline::addMaterialListItems(std::vector<std::string>& items) const
{
    polyLineS2::addMaterialListItems(items);
    if (distributes()) {
        addDistributionMaterials(items, nullptr);
    }
}

bool DistributionPolyline::hasLibrarySymbol() const
{
    return polyLineS2::hasLibrarySymbol() || distributionHasLibrarySymbol();
}

void DistributionPolyline::setLibrarySymbol(bool librarySymbol)
{
    polyLineS2::setLibrarySymbol(librarySymbol);
    setDistributionLibrarySymbol(librarySymbol);
}

void DistributionPolyline::makeBlocksFromSymbols(SymbolStore& store, bool librarySymbol)
{
    polyLineS2::makeBlocksFromSymbols(store, librarySymbol);
    makeDistributionBlocksFromSymbols(store, librarySymbol);
}

void DistributionPolyline::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    moveDistributionToPlan(plan, sourcePlan);
    polyLineS2::moveToPlan(plan, sourcePlan);
}

void DistributionPolyline::joinPlan(basePlan* plan)
{
    joinDistributionPlan(plan);
    polyLineS2::joinPlan(plan);
}

void DistributionPolyline::detach()
{
    detachDistribution();
    polyLineS2::detach();
}

void DistributionPolyline::releaseIdentity()
{
    polyLineS2::releaseIdentity();
    releaseDistributionIdentity();
}

std::vector<lobject*> DistributionPolyline::breakUp()
{
    std::vector<lobject*> objects;
    if (distributes()) {
        breakUpDistribution(objects);
    }
    if (showsPath()) {
        basePlan* bPlan = getBasePlanPtr();
        VIX_ASSERT(bPlan != NULL);
        if (bPlan != nullptr) {
            auto* path = new polyLineS2(*this, false, true);
            path->moveToPlan(bPlan, bPlan);
            objects.push_back(path);
        }
    }
    return objects;
}
