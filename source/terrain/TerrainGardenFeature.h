#pragma once
// Garden beds: terrain features that carry objects (plants, usually)
// distributed over their area. The bed's outline is the region; the plants
// are stored, drawn, built in 3D, counted and moved with the bed, and the
// bed can be broken apart into a plain terrain feature and loose objects.
// A loop contained in a bed is a plain outline.
#include <string>
#include <vector>

#include "model/DistributedObjectOwner.h"
#include "terrain/TerrainFeature.h"

class TerrainGardenFeature : public TerrainSpace::TerrainFeature, public DistributedObjectOwner {
public:
    VISITABLE_AS(TerrainGardenFeature, TerrainSpace::TerrainFeature)

    // A bed with the feature's defaults and a region distribution over it.
    TerrainGardenFeature();
    // A copy with a copy of the source's distribution, over the copy.
    TerrainGardenFeature(const TerrainGardenFeature& other);
    TerrainGardenFeature& operator=(const TerrainGardenFeature&) = delete;

    int16_t which() const override { return 202; }
    int16_t getRecordType() const override { return 202; }
    int32_t getTypeNameStringId() const override { return 6365; }
    int32_t getTypeNameStringId2() const override { return 6288; }
    lobject* clone() const override { return new TerrainGardenFeature(*this); }
    lobject* getOwnerObject() override { return this; }

    // The feature's data, then the distribution's; reading makes the bed
    // the distribution's owner and region again.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    void drawObject(drawingContext& context) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    void build3DFaces(plan3D& model) override;
    void setFacesValid(bool valid) override;
    void update() override;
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
    // The plants as loose objects of the plan, and a plain terrain feature
    // of the bed's outline, height and thickness added to the plan.
    std::vector<lobject*> breakUp() override;

private:
    // The outer loop distributes; a contained loop is a plain outline.
    bool distributes() const { return !isContained(); }
};
