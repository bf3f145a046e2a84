#pragma once
// Terrain modifiers: closed outlines that change the ground's height inside
// them once the heights are interpolated (flat regions, hills and their
// kin), and the terrain's list of them, which fixes the order in which they
// apply and owns the pads made under buildings.
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/polyLine.h"
#include "terrain/TerrainObject.h"
#include "terrain/TerrainPolygon.h"

class baseIOStream;

namespace TerrainSpace {

class FlatRegion;
class Terrain;

class TerrainModifier : public polyLineS2, public TerrainObject {
public:
    TerrainModifier() = default;
    // A copy of the outline and its sample polygon; linked to no terrain.
    TerrainModifier(const TerrainModifier& other) : polyLineS2(other, false, true), TerrainObject(other),
        mSamplePolygon(other.mSamplePolygon) {}
    // The source's edges and attributes, with an empty sample polygon.
    explicit TerrainModifier(const polyLine& source) : polyLineS2(source) {}
    TerrainModifier& operator=(const TerrainModifier&) = delete;
    // Leaves its terrain (the surface waits for a rebuild).
    ~TerrainModifier() override;

    // The outline as points at the terrain's triangle size, rebuilt by
    // prepare; the surface takes it as a plain outline.
    const TerrainPolygon& getSamplePolygon() const { return mSamplePolygon; }
    // Rebuilds the sample polygon from the outline; kinds extend it.
    virtual void prepare(Terrain& terrain);
    // Changes the z of a point the modifier affects; others stay.
    virtual void modifyHeight(Location3& point) = 0;

    // A modifier shapes the terrain's surface; joining or moving to a plan
    // links it to that plan's terrain, being taken out unlinks it.
    Feeds getTerrainFeed() const override { return Feeds::Surface; }
    bool isOutsidePlan() const override;
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void joinPlan(basePlan* plan) override;
    void detach() override;
    void setTerrain(Terrain* terrain) override;

    // Held by an architectural block rather than by the plan's list.
    bool isInBlock() const { return ArchitecturalBlockComponent::getOwner() != nullptr; }

    // Within the outline, or within 0.001 of it (a spline outline answers
    // with its curve).
    bool coversPoint(const Location2& point) const;
    // The distance from the point to the outline (its curve for a spline).
    double outlineDistance(const Location2& point) const;

protected:
    TerrainPolygon mSamplePolygon;
};

class TerrainModifierList {
public:
    explicit TerrainModifierList(Terrain* terrain) : mTerrain(terrain) {}
    TerrainModifierList(const TerrainModifierList&) = delete;
    TerrainModifierList& operator=(const TerrainModifierList&) = delete;
    // Releases the pads; the modifiers of the plan are the plan's.
    ~TerrainModifierList();

    // Every active modifier in order changes the point: a later one sees the
    // z an earlier one left.
    void applyModifiers(Location3& point) const;
    // Takes the first occurrence out; the others keep their order.
    void remove(const TerrainModifier* modifier);
    // Empties the active list and releases the pads.
    void clear();
    // Rebuilds the active list: the modifiers of the plan's architectural
    // blocks (nested blocks first), then those of the plan's object list;
    // all but flat regions first, then the flat regions, then the pads. After
    // a read (fromFile) nothing is prepared and the stored pads are taken;
    // otherwise each modifier is prepared as it joins, and the building
    // footprints make fresh pads when the settings ask for them.
    void collect(bool fromFile);

    // The pads: a count and each pad's own data.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    const std::vector<TerrainModifier*>& getActive() const { return mActive; }
    const std::vector<std::shared_ptr<FlatRegion>>& getPads() const { return mPads; }

    // The most pads a stream may hold (each pad is at least one polyline).
    static constexpr int32_t kMostStoredPads = 100000;

private:
    Terrain* mTerrain;
    std::vector<TerrainModifier*> mActive;
    std::vector<std::shared_ptr<FlatRegion>> mPads;
};

// The modifiers of the plan in collection order: those inside the plan's
// architectural blocks (each block's nested blocks first), then those of
// its object list.
std::vector<TerrainModifier*> collectPlanModifiers(basePlan* sheet);

} // namespace TerrainSpace
