#pragma once
// The part of a plan object that holds a distribution (path and region
// polylines, garden beds): the distribution, owned, or none. Every operation
// hands on to the distribution and does nothing without one.
#include <cstdint>
#include <string>
#include <vector>

#include "model/DistributedObject.h"

class DistributedObjectOwner {
public:
    DistributedObjectOwner() = default;
    // The source's distribution cloned, owned by this one.
    DistributedObjectOwner(const DistributedObjectOwner& other);
    DistributedObjectOwner& operator=(const DistributedObjectOwner&) = delete;
    virtual ~DistributedObjectOwner();

    // The plan object this part belongs to.
    virtual lobject* getOwnerObject() = 0;

    DistributedObject* getDistribution() const { return mDistribution; }
    // A new distribution of the kind replaces the old one.
    void makePathDistribution();
    void makeRegionDistribution();
    RegionDistributedObject* asRegionDistribution() const;
    PathDistributedObject* asPathDistribution() const;

    // The distribution's stored form, when there is one; reading sets the
    // owner again.
    baseIOStream& read(baseIOStream& stream);
    baseIOStream& write(baseIOStream& stream);

    bool showsPath() const { return mDistribution != nullptr && mDistribution->getShowPath(); }
    void setPath(polyLineS2* path);
    void setPrototype(const lobject* object);
    lobject* getPrototypeObject() const;
    int32_t getCount() const;
    void computePlacements(DistributedPlaces& places) const;

    void drawDistribution(drawingContext& context) const;
    void addDistributionBounds(TovelView* view, BoundingBox& box) const;
    void buildDistributionFaces(plan3D& model);
    void breakUpDistribution(std::vector<lobject*>& objects) const;
    void addDistributionMaterials(std::vector<std::string>& items, polyLine* area) const;
    void setDistributionFacesValid(bool valid);
    void updateDistribution();
    int32_t updateDistribution(int32_t flags);
    void updateDistributionMaterialFromOwner();
    void moveDistributionToPlan(basePlan* plan, basePlan* sourcePlan);
    void detachDistribution();
    void joinDistributionPlan(basePlan* plan);
    void makeDistributionBlocksFromSymbols(SymbolStore& store, bool librarySymbol);
    bool distributionHasLibrarySymbol() const;
    void setDistributionLibrarySymbol(bool librarySymbol);
    void releaseDistributionIdentity();

private:
    void replaceDistribution(DistributedObject* distribution);

    DistributedObject* mDistribution = nullptr;
};
