#pragma once
// The terrain of a plan.
#include <memory>
#include <set>
#include <vector>

#include "cad/polyLine.h"
#include "document/StepTrace.h"
#include "foundation/LiveTally.h"
#include "model/TypedObject.h"
#include "terrain/TerrainProperties.h"

class Wall;
class plan3D;
class BuildProgress;

namespace TerrainSpace {

class ElevationPoint;
class MasterInterpolator;
class TerrainModifierList;
class TerrainElevationSource;
class TerrainObject;
class TerrainContour;
class TerrainFeatureList;
class TerrainSurface;

// The kind (which()) and record type of a terrain.
constexpr int16_t kTerrainKind = 95;

class Terrain : public TypedObject<Terrain, "TerrainSpace::Terrain", kTerrainKind, kTerrainKind, polyLineS2> {
public:
    // The kind byte of the terrain's polyline part: always this for a terrain.
    static constexpr uint8_t kTerrainPolyType = 23;
    // True when any terrain is alive: the search for a terrain among a
    // read plan's objects is skipped when there is none.
    static bool anyAlive() { return LiveTally<Terrain>::anyAlive(); }
    Terrain();
    // A terrain whose perimeter is the polyline's outline (its edges, not
    // its holes), with default settings.
    explicit Terrain(const polyLine& outline);
    // A copy shapes its ground by no elevation point: the points belong to
    // the terrain they joined.
    Terrain(const Terrain& other);
    Terrain& operator=(const Terrain&) = delete;
    // A copy for the clipboard or another plan (see the copy constructor).
    lobject* clone() const override { return new Terrain(*this); }
    // The copy a library keeps of the terrain: its outline and settings,
    // with fresh elevation data and every stage stale; it joins no plan or
    // document.
    std::unique_ptr<Terrain> makeLibraryCopy() const;
    // A copy into another plan stays a terrain only where it can be the
    // document's one: no target, or a floor plan of a document that has no
    // terrain yet and keeps plan objects as they are. Anywhere else the copy
    // is a plain closed polyline (kind 0, default material).
    lobject* cloneForPlan(const lobject* target) const override;
    // What belongs with the terrain: the polyline's own, then its terrain
    // features (or the block that holds each), then the retaining walls of
    // its floor.
    void collectDependents(std::vector<lobject*>& dependents) const override;
    // The objects still linked to it no longer name it. The plan keeps its
    // elevation data: a terrain that goes because another takes its place
    // (a copy, a replaced or reverted document) must not take the plan's
    // points and lines with it. The user's deletion of the terrain goes
    // through deleteWithElevationData.
    ~Terrain() override;

    // The user deletes the terrain: the plan's elevation points, elevation
    // lines and breaks go with it (the elevation source's release), so do
    // its loose terrain features (those of blocks stay, unlinked), the
    // document no longer names it, and it leaves its plan and is deleted.
    void deleteFromPlan() override;
    // Leaving its plan: the document no longer names it as its terrain.
    void detach() override;
    // The elevation source deletes the plan's elevation data now, so that the
    // terrain's later deletion by its owner takes it along; a delete by kind
    // calls it before it deletes the terrain.
    void releaseElevationData();

    // The elevation points that shape the ground, in the order they came;
    // not owned (they are objects of the plan). A point joins once.
    void addElevationPoint(ElevationPoint& point);
    void removeElevationPoint(ElevationPoint& point);
    const std::vector<ElevationPoint*>& getElevationPoints() const { return mElevationPoints; }

    // After a document was read from a file of the version: a terrain read
    // with a floor becomes the document's terrain, and ends its reading;
    // without a terrain, files up to 1410 may hold plain closed polylines of
    // kind 2 (old terrain perimeters): each becomes kind 0, with the
    // "Warning" 272032022. Reports that it ran.
    static void convertDocumentTerrain(Document& document, int32_t version);
    // The terrain's own after-read step: it takes change notices again.
    void afterDocumentRead(int32_t version);

    // The height of the ground at a point (model units): once the terrain's
    // heights are built, the interpolated height clamped to the range of
    // its samples, less the base elevation, plus the modifiers' change;
    // before that the ground is flat at the terrain's elevation.
    double getGroundHeightAt(const Location2& point) const;
    // What stands on the ground there meets: the ground's height plus the
    // height of the highest terrain feature over the point (0 for none).
    double getHeightAt(const Location2& point) const;
    // The elevation the terrain's heights are measured from (the settings'
    // pad elevation).
    double getBaseElevation() const { return mProperties.terrainElevation; }
    void setBaseElevation(double elevation) { mProperties.terrainElevation = elevation; }

    // Brings the terrain up to date after an edit, before a 3D view shows
    // it; the terrain model's own step, which reports that it ran.
    void refresh() { noteStep("Terrain::refresh"); }

    // Builds the terrain's faces into the 3D model of the floor that owns
    // it. The surface comes with the terrain model; until then there is
    // none to build.
    void buildFaces(plan3D& model);

    // The contour lines (empty until built or read).
    TerrainContour& getContours() { return *mContours; }
    const TerrainContour& getContours() const { return *mContours; }
    // Shown while its own layer or a contour layer is; the outline on its
    // layer, the contours (not in single-colour drawing) on theirs.
    bool isDisplayed(const drawingContext& context) const override;
    void drawObject(drawingContext& context) override;
    // Its own layer, then the layers of its contour lines.
    void addToLayerList(std::set<LayerID>& layers) const override;
    // Two material parts, "Terrain" (the outline's own material) and
    // "Terrain Skirt" (the settings' skirt material); a part without a
    // material of its own takes the plan's default for terrain, and the
    // materials in use are those the parts take.
    using polyLineS2::getMaterialNumber;
    using polyLineS2::setMaterialNumber;
    int16_t getMaterialNumber(int32_t part) const override;
    void setMaterialNumber(int32_t part, int16_t material) override;
    int16_t getDefaultMaterialNumber(int32_t part) const override;
    int32_t numMaterialParts() const override { return 2; }
    std::string getMaterialPartName(int32_t part) const override;
    void collectMaterialIds(std::set<int16_t>& ids) const override;
    // The outline's bounds, reaching up to the highest point of the built
    // surface and down to its lowest less the skirt, both measured from the
    // base elevation.
    void addToBounds(TovelView* view, BoundingBox& box) const override;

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
    // The document changed its buildings: with automatic pad elevation the
    // pads follow them, so the surface is stale.
    void buildingsChanged();

    // The last elevation point the user set up, as a copy outside any plan:
    // the elevation point tool starts a new point from it, so the new point
    // repeats the last one's settings. Setting keeps a copy of the object
    // (replacing the one kept); taking gives a new copy (owned by the
    // caller), or null when none is kept.
    void setElevationPointTemplate(const lobject& object);
    std::unique_ptr<lobject> takeElevationPointTemplate() const;
    uint32_t getRebuildFlags() const { return mRebuildFlags; }
    void clearRebuildFlags() { mRebuildFlags = 0; }

    // Progress and cancellation of a rebuild: four phases, each a quarter of
    // the overall gauge, reported through the rebuild's progress dialog (not
    // owned; null outside a rebuild).
    void setProgressDialog(BuildProgress* dialog) { mProgress = dialog; }
    BuildProgress* getProgressDialog() const { return mProgress; }
    void setStage(int32_t stage) { mStage = stage; }
    int32_t getStage() const { return mStage; }
    // Shows overall progress (phase × 25 + percent / 4) and the phase
    // percent, then throws TerrainCancelled when there is no dialog or it
    // was cancelled.
    void reportProgress(int32_t percent);
    // Throws TerrainCancelled when there is no dialog or it was cancelled.
    void checkCancelled() const;

    // The terrain's settings (the interpolators and the elevation data read
    // them too).
    using Properties = TerrainProperties;
    const TerrainProperties& getProperties() const { return mProperties; }
    TerrainProperties& getProperties() { return mProperties; }

    // Building the terrain's heights from its elevation data.
    // The kernel of the radial-basis interpolator: 0 r, 1 r² ln r, 2 r³.
    int32_t getKernel() const { return mProperties.radialBasisKernel; }
    void setKernel(int32_t kernel) { mProperties.radialBasisKernel = kernel; }
    bool getUseSurfaceInterpolation() const { return mProperties.fastInterpolation; }
    void setUseSurfaceInterpolation(bool use) { mProperties.fastInterpolation = use; }
    // The stale stages: the elevation data and interpolation, the surface,
    // the contours, the sun shadows, the 3D faces. A new terrain has all 32
    // bits set; the bits above the faces' are kept and stored, and mean
    // nothing.
    static constexpr uint32_t kDirtyInterpolation = 0x01;
    static constexpr uint32_t kDirtySurface = 0x02;
    static constexpr uint32_t kDirtyContours = 0x04;
    static constexpr uint32_t kDirtySunShadows = 0x08;
    static constexpr uint32_t kDirtyFaces = 0x10;
    static constexpr uint32_t kAllDirty = 0xFFFFFFFF;
    static constexpr uint32_t kInterpolationWaits = kDirtyInterpolation;
    // The stages a rebuild is asked for (the faces are built with the view).
    static constexpr uint32_t kAllStagesWait = 0xF;
    uint32_t getStageFlags() const { return mStageFlags; }
    void setStageFlags(uint32_t flags) { mStageFlags = flags; }
    bool needsRebuild() const { return (mStageFlags & kAllStagesWait) != 0; }
    // The heights are built (the interpolation stage is not stale).
    bool hasBuiltHeights() const { return mInterpolator != nullptr && (mStageFlags & kInterpolationWaits) == 0; }
    MasterInterpolator& getMasterInterpolator();
    TerrainElevationSource& getElevationSource();

    // --- Rebuild (TerrainBuild.cpp) ------------------------------------------
    // Rebuilds every stale stage in order (interpolation, surface, contours,
    // sun shadows) under the "Building Terrain" progress dialog. False,
    // doing nothing, when the settings are not valid (reported), when the
    // terrain has no plan, or while another rebuild runs; true otherwise,
    // also after a cancel or a failure, which throw away the stage in
    // progress and every stage after it (see wasCancelled).
    bool rebuild();
    // The same, reporting to the given dialog (not owned; null makes the
    // rebuild end as cancelled at its first check).
    bool rebuildWith(BuildProgress* dialog);
    // Rebuilds when a stage is stale, no rebuild runs and the document has
    // not switched the automatic rebuild off; false when it did not start.
    bool rebuildIfNeeded();
    // The last rebuild was cancelled or failed.
    bool wasCancelled() const { return mCancelled; }
    bool isRebuilding() const { return mRebuilding; }
    // A rebuild with the dialog that ran to its end.
    bool buildWith(BuildProgress* dialog) { return rebuildWith(dialog) && !mCancelled; }
    // Drops the collected elevation data and everything built from it; every
    // stage is stale again.
    void invalidateAll();
    // Empties the surface, the modifier list (releasing the pads) and the
    // building footprints; the surface is stale.
    void clearSurfaceAndLists();
    // Drops the contour lines; the contours are stale.
    void clearContours();
    // The phase texts and title of the rebuild's dialog.
    static constexpr int16_t kBuildingTerrainTitle = 2792;
    static constexpr int16_t kPhaseTexts[4] = {2822, 2823, 2825, 2797};
    // Option 72 of the document's plan information turns the automatic
    // rebuild off.
    static constexpr int kOptionNoAutomaticRebuild = 72;

    // The terrain features of its plan, cut out of the surface.
    TerrainFeatureList& getFeatures() { return *mFeatures; }
    const TerrainFeatureList& getFeatures() const { return *mFeatures; }

    // The modifiers in the order they apply.
    TerrainModifierList& getModifiers() { return *mModifiers; }
    const TerrainModifierList& getModifiers() const { return *mModifiers; }
    // The outer outlines of the buildings on the terrain's floor, each
    // closed and turning positively; the pads are made from them.
    std::vector<std::shared_ptr<polyLineS2>>& getBuildingFootprints() { return mBuildingFootprints; }

    // Drawing on the ground: when the terrain lies under the edit's pointer
    // in its window, the terrain's edit surface becomes the edit's surface
    // and the edit's current point is taken onto it, so lines, callouts and
    // polylines started there are drawn on the ground. False, changing
    // nothing, when no terrain lies there or it offers no surface.
    static bool useTerrainEditSurface(edit& controller);

    // --- Shadows (TerrainShadow.cpp) -----------------------------------------------
    // The shadow of a caster (its outline points, in 3D) in the light's
    // direction, on the ground: closed polylines (owned by the caller)
    // inside the terrain's outline; shadows under 10 square inches are left
    // out.
    void projectShadow(std::vector<polyLine*>& out, const Location3* points, int32_t count, const Location3& light);

    // --- Placement of a copy (TerrainPlacement.cpp) ---------------------------
    // Before a copy of a terrain is placed into the floor plan: where the
    // document already has a terrain the user is asked (272031900) whether
    // to replace it. Only Yes replaces it: the old terrain leaves its plan
    // and is deleted (the plan keeps its elevation data for the new one) and
    // the placement goes on; No, or a dismissed question, keeps it and
    // refuses the placement. Other plans, or a document without a terrain,
    // take the copy without a question.
    bool canPlaceIn(basePlan* target) const override;

    // --- Surface and stream (TerrainStream.cpp) ------------------------------
    // The triangulated surface (empty until built or read).
    TerrainSurface& getTerrainSurface() { return *mSurface; }
    const TerrainSurface& getTerrainSurface() const { return *mSurface; }
    // The polyline, the surface, the stale-stage flags, the settings, the
    // interpolators, the contour lines and the pads, each in the layout of
    // the stream's version; reading starts the terrain's reading (see
    // isReading) and damaged input throws a stream error. Writing writes
    // today's layout.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The terrain dialog over the controller's terrain.
    int32_t openDialog(edit& controller) override;
    // What follows the polyline part, by the stream's version.
    void readOwnPart(baseIOStream& stream);

    // --- Registry of linked objects (TerrainObject.cpp) ----------------------
    // Through TerrainObject::setTerrain: joining marks the object's stage
    // stale (not while the terrain is being read), leaving too.
    void addTerrainObject(TerrainObject& object);
    void removeTerrainObject(TerrainObject& object);
    // The object leaves without a change notice (it is being destroyed).
    void forgetTerrainObject(TerrainObject& object);
    // Marks the stage the object feeds stale; nothing for an object outside
    // its plan or the terrain itself; an object that feeds nothing is an
    // internal error.
    void terrainObjectChanged(const TerrainObject& object);
    const std::vector<TerrainObject*>& getTerrainObjects() const { return mTerrainObjects; }
    // While set, joining objects mark nothing stale (a read terrain's state
    // already matches its stored surface).
    bool isReading() const { return mReading; }
    void setReading(bool reading) { mReading = reading; }

private:
    // The phases and their parts, in the order the rebuild runs them.
    void runPhases();
    void beginPhase(int32_t phase);
    void collectElevationData();
    void buildInterpolator();
    // The surface: the perimeter, the elevation data and lines, the
    // modifier outlines and the footprints, then the triangulation and its
    // refinement.
    void generateSurface();
    void collectBuildingFootprints();
    void buildContours();
    void rebuildSunShadows();
    // The end of a phase: throws TerrainCancelled without a dialog or when
    // it was cancelled.
    void endPhase() const;

    uint32_t mStageFlags = kAllDirty;
    std::unique_ptr<MasterInterpolator> mInterpolator;
    std::unique_ptr<TerrainElevationSource> mElevationSource;
    BuildProgress* mProgress = nullptr;
    int32_t mStage = 0;
    TerrainProperties mProperties;
    basePlan* mOwnerPlan = nullptr;
    uint32_t mRebuildFlags = 0;
    std::vector<ElevationPoint*> mElevationPoints;
    std::vector<TerrainObject*> mTerrainObjects;
    std::unique_ptr<TerrainSurface> mSurface;
    std::unique_ptr<TerrainModifierList> mModifiers;
    std::unique_ptr<TerrainContour> mContours;
    std::unique_ptr<TerrainFeatureList> mFeatures;
    std::vector<std::shared_ptr<polyLineS2>> mBuildingFootprints;
    std::unique_ptr<lobject> mElevationPointTemplate;
    LiveTally<Terrain> mTally;
    bool mReading = false;
    bool mRebuilding = false;
    bool mCancelled = false;
};

} // namespace TerrainSpace
