#pragma once
// The terrain of a plan.
#include <vector>

#include "cad/polyLine.h"
#include "document/StepTrace.h"
#include "model/PendingObject.h"

class Wall;
class plan3D;

namespace TerrainSpace {

class ElevationPoint;

class Terrain : public PendingObject<Terrain, "TerrainSpace::Terrain", 95, 95, polyLineS2> {
public:
    Terrain() = default;
    // A copy shapes its ground by no elevation point: the points belong to
    // the terrain they joined.
    Terrain(const Terrain& other) : PendingObject(other) {}
    Terrain& operator=(const Terrain&) = delete;
    // The points it still holds no longer name it.
    ~Terrain() override;

    // The elevation points that shape the ground, in the order they came;
    // not owned (they are objects of the plan). A point joins once.
    void addElevationPoint(ElevationPoint& point);
    void removeElevationPoint(ElevationPoint& point);
    const std::vector<ElevationPoint*>& getElevationPoints() const { return mElevationPoints; }

    // The terrain of a document read from a file of the version is brought
    // up to date; the terrain model's own step, which reports that it ran.
    static void convertDocumentTerrain(Document&, int32_t) { noteStep("Terrain::convertDocumentTerrain"); }

    // The height of the ground at a point (model units). The terrain's
    // surface comes with the terrain model; until then the ground is flat at
    // the terrain's elevation.
    double getHeightAt(const Location2&) const { return getElevation(); }

    // Brings the terrain up to date after an edit, before a 3D view shows
    // it; the terrain model's own step, which reports that it ran.
    void refresh() { noteStep("Terrain::refresh"); }

    // Builds the terrain's faces into the 3D model of the floor that owns
    // it. The surface comes with the terrain model; until then there is
    // none to build.
    void buildFaces(plan3D& model);

    // The floor plan that owns the terrain, which it joins; null for none.
    basePlan* getBasePlanPtr() const override { return mOwnerPlan; }
    void joinPlan(basePlan* plan) override
    {
        polyLineS2::joinPlan(plan);
        mOwnerPlan = plan;
    }

    // The rebuild marks a changed wall leaves: bit 0 after a retaining wall
    // changed, bit 1 after any other wall; the answer is whether the wall is
    // a retaining wall.
    static constexpr uint32_t kRetainingWallChanged = 0x1;
    static constexpr uint32_t kWallChanged = 0x2;
    bool noteWallChanged(const Wall& wall);
    uint32_t getRebuildFlags() const { return mRebuildFlags; }
    void clearRebuildFlags() { mRebuildFlags = 0; }

private:
    basePlan* mOwnerPlan = nullptr;
    uint32_t mRebuildFlags = 0;
    std::vector<ElevationPoint*> mElevationPoints;
};

} // namespace TerrainSpace
