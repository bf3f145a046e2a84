#pragma once
// Terrain features: closed outlines laid on the terrain that take over the
// piece of its surface inside them, raised or lowered by their own height
// (patios, pads, beds, holes; roads and garden beds build on them). Each
// keeps its piece of surface, cut from the terrain's when the terrain is
// built.
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/polyLine.h"
#include "model/Visitor.h"
#include "terrain/TerrainObject.h"

class matList;

namespace TerrainSpace {

class TerrainFeatureList;
class TerrainPolygon;
class TerrainSurface;

class TerrainFeature : public polyLineS2, public TerrainObject {
public:
    VISITABLE_AS(TerrainFeature, polyLineS2)

    // The feature flags.
    static constexpr uint8_t kClipOverlapping = 0x1;
    static constexpr uint8_t kHole = 0x2;
    // The polyline kind of every terrain feature.
    static constexpr int16_t kFeaturePolyType = 21;
    static constexpr int16_t kFaceTag = 100;

    // A new feature, a hole when asked: height 1, thickness 1, linked to
    // the terrain of its plan once it joins one.
    explicit TerrainFeature(int32_t hole);
    // A new feature (not a hole) on the polyline's outline: its edges, not
    // its holes, with a new feature's height and thickness.
    explicit TerrainFeature(const polyLine& outline);
    // A copy with both flags; linked to no terrain until placed.
    TerrainFeature(const TerrainFeature& other);
    TerrainFeature& operator=(const TerrainFeature&) = delete;
    // Leaves its terrain (the surface waits for a rebuild).
    ~TerrainFeature() override;

    int16_t which() const override { return 205; }
    int16_t getRecordType() const override { return 205; }
    // "Terrain Hole" with the hole flag, "Terrain Feature" otherwise.
    int32_t getTypeNameStringId() const override { return isTerrainHole() ? 6364 : 6386; }
    int32_t getTypeNameStringId2() const override { return 6287; }
    // A copy with its outline; kinds built on the feature copy themselves.
    lobject* clone() const override;
    // The terrain feature dialog, modal; its answer (0 without the toolkit).
    int32_t openDialog(edit& controller) override;
    // The polyline's dependents, then its terrain while that waits for a
    // rebuild.
    void collectDependents(std::vector<lobject*>& dependents) const override;

    uint8_t getFeatureFlags() const { return mFeatureFlags; }
    void setFeatureFlags(uint8_t flags) { mFeatureFlags = uint8_t(flags & (kClipOverlapping | kHole)); }
    bool isTerrainHole() const { return (mFeatureFlags & kHole) != 0; }
    bool clipsOverlapping() const { return (mFeatureFlags & kClipOverlapping) != 0; }
    // How far its surface lies above the terrain (negative: below) and the
    // slab under it: the polyline's elevation and thickness.
    double getHeightValue() const { return getElevation(); }
    virtual int16_t getFaceTag() const { return kFaceTag; }

    // Its piece of surface and that surface's outline.
    TerrainSurface& getTerrainSurface() { return *mSurface; }
    const TerrainSurface& getTerrainSurface() const { return *mSurface; }
    const TerrainPolygon& getSurfacePerimeter() const;
    double getSurfaceArea() const;
    double getPlanArea() const;
    void clearSurface();
    // Empties the surface and makes its outline from the feature's.
    void rebuildSurface();
    // Adds the height to every point of the surface.
    void raiseSurface();
    // Takes the terrain triangles inside its outline (with the clip flag:
    // not inside a lower listed feature's outline), raises them, and marks
    // the terrain's originals lowered (height 0 or less) or raised.
    virtual void buildFromTerrain(const TerrainFeatureList& features, TerrainSurface& terrainSurface);

    // Its row in a plan's materials list: the material over the surface
    // area (the plan area for materials not laid over the ground), the
    // thickness; nothing when the list's area leaves none of it. Without a
    // material an internal error and no row.
    using lobject::addMaterialListItems;
    void addMaterialListItems(matList& list) override;

    // The surface's faces (with the feature's face tag), the slab's sides
    // the thickness deep, and, when it is sunk, the walls rising the
    // height's magnitude from its edge.
    void build3DFaces(plan3D& model) override;
    // The outline's bounds; in height from the surface's lowest point less
    // the thickness to its highest, measured from the terrain's elevation;
    // a sunk feature reaches up to the ground around it, a raised one down
    // by its height.
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // It shapes the terrain's surface; joining or moving to a plan links it
    // to that plan's terrain, being taken out unlinks it.
    Feeds getTerrainFeed() const override { return Feeds::Surface; }
    bool isOutsidePlan() const override;
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void joinPlan(basePlan* plan) override;
    void detach() override;
    void setTerrain(Terrain* terrain) override;
    // The plan it joined last; null for none.
    basePlan* getBasePlanPtr() const override { return mPlan; }
    bool isInBlock() const { return ArchitecturalBlockComponent::getOwner() != nullptr; }

    // The polyline data, the surface (from version 328), then the flag word
    // (from version 404); older layouts are converted. Damaged input throws
    // a stream error.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    void readOwnPart(baseIOStream& stream);

private:
    uint8_t mFeatureFlags = 0;
    std::unique_ptr<TerrainSurface> mSurface;
    basePlan* mPlan = nullptr;
};

// The terrain's list of the features of its plan (not owned).
class TerrainFeatureList {
public:
    explicit TerrainFeatureList(Terrain* terrain) : mTerrain(terrain) {}
    TerrainFeatureList(const TerrainFeatureList&) = delete;
    TerrainFeatureList& operator=(const TerrainFeatureList&) = delete;

    // Appends the plan's features: those of its architectural blocks
    // (nested blocks included), then those of its object list; each is
    // linked to the terrain, and listed unless another polyline contains
    // it.
    void collect();
    void clear() { mFeatures.clear(); }
    // Takes the feature out of the list (it leaves the terrain or goes).
    void remove(const TerrainFeature* feature);
    // Collects the features, empties their surfaces, and empties the list.
    void clearSurfaces();
    void rebuildSurfaces();
    // Every listed feature takes its piece of the terrain's surface.
    void buildAll(TerrainSurface& terrainSurface);
    // The largest height of the listed features whose outline holds the
    // point; 0 for none.
    double heightAt(const Location2& point) const;
    // Per listed feature: its outermost architectural block when it is a
    // block member, else the feature.
    void collectDependents(std::vector<lobject*>& out) const;
    // The plan's features leave the terrain: the loose ones are deleted
    // from the plan, those of blocks are unlinked and stay in their blocks.
    void deletePlanFeatures();

    const std::vector<TerrainFeature*>& getFeatures() const { return mFeatures; }

private:
    Terrain* mTerrain;
    std::vector<TerrainFeature*> mFeatures;
};

} // namespace TerrainSpace
