#include "model/DistributedObjectOwner.h"

#include "document/baseIOStream.h"

DistributedObjectOwner::DistributedObjectOwner(const DistributedObjectOwner& other)
{
    if (other.mDistribution != nullptr) {
        replaceDistribution(other.mDistribution->clone());
    }
}

DistributedObjectOwner::~DistributedObjectOwner()
{
    delete mDistribution;
}

void DistributedObjectOwner::replaceDistribution(DistributedObject* distribution)
{
    delete mDistribution;
    mDistribution = distribution;
    if (mDistribution != nullptr) {
        mDistribution->setOwner(this);
    }
}

void DistributedObjectOwner::makePathDistribution()
{
    replaceDistribution(new PathDistributedObject);
}

void DistributedObjectOwner::makeRegionDistribution()
{
    replaceDistribution(new RegionDistributedObject);
}

RegionDistributedObject* DistributedObjectOwner::asRegionDistribution() const
{
    return dynamic_cast<RegionDistributedObject*>(mDistribution);
}

PathDistributedObject* DistributedObjectOwner::asPathDistribution() const
{
    return dynamic_cast<PathDistributedObject*>(mDistribution);
}

baseIOStream& DistributedObjectOwner::read(baseIOStream& stream)
{
    if (mDistribution != nullptr) {
        mDistribution->read(stream);
        mDistribution->setOwner(this);
    }
    return stream;
}

baseIOStream& DistributedObjectOwner::write(baseIOStream& stream)
{
    if (mDistribution != nullptr) {
        mDistribution->write(stream);
    }
    return stream;
}

void DistributedObjectOwner::setPath(polyLineS2* path)
{
    if (mDistribution != nullptr) {
        mDistribution->setPath(path);
    }
}

void DistributedObjectOwner::setPrototype(const lobject* object)
{
    if (mDistribution != nullptr) {
        mDistribution->setPrototype(object);
    }
}

lobject* DistributedObjectOwner::getPrototypeObject() const
{
    return mDistribution != nullptr ? mDistribution->getPrototypeObject() : nullptr;
}

int32_t DistributedObjectOwner::getCount() const
{
    return mDistribution != nullptr ? mDistribution->getCount() : 0;
}

void DistributedObjectOwner::computePlacements(DistributedPlaces& places) const
{
    if (mDistribution != nullptr) {
        mDistribution->computePlacements(places);
    }
}

void DistributedObjectOwner::drawDistribution(drawingContext& context) const
{
    if (mDistribution != nullptr) {
        mDistribution->draw(context);
    }
}

void DistributedObjectOwner::addDistributionBounds(TovelView* view, BoundingBox& box) const
{
    if (mDistribution != nullptr) {
        mDistribution->addToBounds(view, box);
    }
}

void DistributedObjectOwner::buildDistributionFaces(plan3D& model)
{
    if (mDistribution != nullptr) {
        mDistribution->build3DFaces(model);
    }
}

void DistributedObjectOwner::breakUpDistribution(std::vector<lobject*>& objects) const
{
    if (mDistribution != nullptr) {
        mDistribution->breakUp(objects);
    }
}

void DistributedObjectOwner::addDistributionMaterials(std::vector<std::string>& items, polyLine* area) const
{
    if (mDistribution != nullptr) {
        mDistribution->addMaterials(items, area);
    }
}

void DistributedObjectOwner::setDistributionFacesValid(bool valid)
{
    if (mDistribution != nullptr) {
        mDistribution->setFacesValid(valid);
    }
}

void DistributedObjectOwner::updateDistribution()
{
    if (mDistribution != nullptr) {
        mDistribution->update();
    }
}

int32_t DistributedObjectOwner::updateDistribution(int32_t flags)
{
    return mDistribution != nullptr ? mDistribution->update(flags) : 0;
}

void DistributedObjectOwner::updateDistributionMaterialFromOwner()
{
    if (mDistribution != nullptr) {
        mDistribution->updateMaterialFromOwner();
    }
}

void DistributedObjectOwner::moveDistributionToPlan(basePlan* plan, basePlan* sourcePlan)
{
    if (mDistribution != nullptr) {
        mDistribution->moveToPlan(plan, sourcePlan);
    }
}

void DistributedObjectOwner::detachDistribution()
{
    if (mDistribution != nullptr) {
        mDistribution->detach();
    }
}

void DistributedObjectOwner::joinDistributionPlan(basePlan* plan)
{
    if (mDistribution != nullptr) {
        mDistribution->joinPlan(plan);
    }
}

void DistributedObjectOwner::makeDistributionBlocksFromSymbols(SymbolStore& store, bool librarySymbol)
{
    if (mDistribution != nullptr) {
        mDistribution->makeBlocksFromSymbols(store, librarySymbol);
    }
}

bool DistributedObjectOwner::distributionHasLibrarySymbol() const
{
    return mDistribution != nullptr && mDistribution->hasLibrarySymbol();
}

void DistributedObjectOwner::setDistributionLibrarySymbol(bool librarySymbol)
{
    if (mDistribution != nullptr) {
        mDistribution->setLibrarySymbol(librarySymbol);
    }
}

void DistributedObjectOwner::releaseDistributionIdentity()
{
    if (mDistribution != nullptr) {
        mDistribution->releaseIdentity();
    }
}
