#pragma once
// The terrain of a plan.
#include <vector>

#include "cad/polyLine.h"
#include "document/StepTrace.h"
#include "model/PendingObject.h"

class Wall;
class plan3D;
class progressDlg;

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

    // Progress and cancellation of a terrain build: four stages, each a
    // quarter of the progress bar, reported through the build's progress
    // dialog (not owned; null outside a build).
    void setProgressDialog(progressDlg* dialog) { mProgress = dialog; }
    progressDlg* getProgressDialog() const { return mProgress; }
    void setStage(int32_t stage) { mStage = stage; }
    int32_t getStage() const { return mStage; }
    // Shows overall progress (stage × 25 + percent / 4) and the stage
    // percent, then throws TerrainCancelled when there is no dialog or it
    // was cancelled.
    void reportProgress(int32_t percent);
    // Throws TerrainCancelled when there is no dialog or it was cancelled.
    void checkCancelled() const;

    // The surface settings of the terrain the interpolators and the
    // elevation data read.
    struct Properties {
        // The longest edge of a surface triangle, and the spacing at which
        // elevation lines and breaks are sampled (model units).
        double surfaceTriangleSize = 60.0;
    };
    const Properties& getProperties() const { return mProperties; }
    Properties& getProperties() { return mProperties; }

private:
    progressDlg* mProgress = nullptr;
    int32_t mStage = 0;
    Properties mProperties;
    basePlan* mOwnerPlan = nullptr;
    uint32_t mRebuildFlags = 0;
    std::vector<ElevationPoint*> mElevationPoints;
};

} // namespace TerrainSpace
