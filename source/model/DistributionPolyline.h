#pragma once
// The part that path and region polylines share: a polyline that holds a
// distribution over itself and hands the plan object operations on to it.
// The path is the polyline itself; the distribution draws it.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/polyLine.h"
#include "model/DistributedObjectOwner.h"

class DistributionPolyline : public polyLineS2, public DistributedObjectOwner {
public:
    DistributionPolyline(const DistributionPolyline&) = delete;
    DistributionPolyline& operator=(const DistributionPolyline&) = delete;

    lobject* getOwnerObject() override { return this; }

    // The polyline part, then the distribution; reading sets the links again.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    void drawObject(drawingContext& context) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    void build3DFaces(plan3D& model) override;
    void setFacesValid(bool valid) override;
    void update() override;
    // The polyline's result, or the distribution's when the polyline's low 16
    // bits are 0.
    int32_t update(int32_t flags) override;
    void updateMaterialFromOwner() override;
    void addMaterialListItems(std::vector<std::string>& items) const override;
    bool hasLibrarySymbol() const override;
    void setLibrarySymbol(bool librarySymbol) override;
    void makeBlocksFromSymbols(SymbolStore& store, bool librarySymbol) override;
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void joinPlan(basePlan* plan) override;
    void detach() override;
    void releaseIdentity() override;
    // Placed copies of the prototype and, when the path is shown, a plain
    // polyline copy of the path, as objects of the plan.
    std::vector<lobject*> breakUp() override;

protected:
    DistributionPolyline() = default;
    DistributionPolyline(const DistributionPolyline& other, bool withLoops, bool withEdges)
        : polyLineS2(other, withLoops, withEdges), DistributedObjectOwner(other)
    {
    }

    // Whether this polyline's distribution takes part: a region loop that
    // lies inside another is a plain outline.
    virtual bool distributes() const { return true; }
};
