// The staged rebuild of a terrain: the stale stages in order under a
// cancellable progress dialog, rolled back on cancel or failure.
#include <memory>
#include <new>

#include "cabinets/cabinet.h"
#include "shell/BuildProgress.h"
#include "images/BillBoard.h"
#include "document/Document.h"
#include "document/DocumentHold.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "cad/picture.h"
#include "cad/sunShadow.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "shell/StringTable.h"
#include "terrain/Break.h"
#include "terrain/ElevationLine.h"
#include "terrain/Interpolator.h"
#include "terrain/RetainingWall.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainCancelled.h"
#include "terrain/TerrainContour.h"
#include "terrain/TerrainFeature.h"
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainModifier.h"
#include "terrain/TerrainSurface.h"

namespace TerrainSpace {

namespace {

// The settings' triangle size asks for more triangles than a surface holds.
constexpr int kTooManyTriangles = 272032020;
// A phase ran out of memory; a phase failed otherwise.
constexpr int kRebuildOutOfMemory = 272032023;
constexpr int kRebuildFailed = 272032024;

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~FlagScope() { mFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
};

} // namespace

Terrain::Terrain()
    : mSurface(std::make_unique<TerrainSurface>(this)), mModifiers(std::make_unique<TerrainModifierList>(this)),
      mContours(std::make_unique<TerrainContour>(*this)), mFeatures(std::make_unique<TerrainFeatureList>(this))
{
    setPolyType(kTerrainPolyType);
    setClosed(true);
}

Terrain::Terrain(const polyLine& outline)
    : TypedObject(outline), mSurface(std::make_unique<TerrainSurface>(this)),
      mModifiers(std::make_unique<TerrainModifierList>(this)), mContours(std::make_unique<TerrainContour>(*this)),
      mFeatures(std::make_unique<TerrainFeatureList>(this))
{
    setPolyType(kTerrainPolyType);
    setClosed(true);
}

// A copy keeps the settings; its surface and everything built start empty,
// and every stage is stale.
Terrain::Terrain(const Terrain& other)
    : TypedObject(other), mProperties(other.mProperties), mSurface(std::make_unique<TerrainSurface>(this)),
      mModifiers(std::make_unique<TerrainModifierList>(this)), mContours(std::make_unique<TerrainContour>(*this)),
      mFeatures(std::make_unique<TerrainFeatureList>(this))
{
}

std::unique_ptr<Terrain> Terrain::makeLibraryCopy() const
{
    // A copy never takes the elevation points of its source, so the library
    // keeps only what it can place again: the outline and the settings.
    return std::make_unique<Terrain>(*this);
}

MasterInterpolator& Terrain::getMasterInterpolator()
{
    if (!mInterpolator) {
        mInterpolator = std::make_unique<MasterInterpolator>(this);
    }
    return *mInterpolator;
}

TerrainElevationSource& Terrain::getElevationSource()
{
    if (!mElevationSource) {
        mElevationSource = std::make_unique<TerrainElevationSource>(this);
    }
    return *mElevationSource;
}

bool Terrain::rebuild()
{
    // A rebuild that is running (its dialog lets events through) is not
    // started again.
    if (mRebuilding) {
        return false;
    }
    const std::unique_ptr<BuildProgress> shown = makeBuildProgress(kBuildingTerrainTitle);
    return rebuildWith(shown.get());
}

bool Terrain::rebuildWith(BuildProgress* dialog)
{
    if (mRebuilding) {
        return false;
    }
    basePlan* sheet = getBasePlanPtr();
    if (!mProperties.isValid() || sheet == nullptr) {
        return false;
    }
    sheet->invalidateObject(this, 0, true);
    FlagScope running(mRebuilding);
    BuildProgress* previous = mProgress;
    mProgress = dialog;
    mCancelled = false;
    try {
        runPhases();
    } catch (const TerrainCancelled&) {
        mCancelled = true;
    } catch (const std::bad_alloc&) {
        mCancelled = true;
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kRebuildOutOfMemory);
    } catch (const std::exception&) {
        mCancelled = true;
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kRebuildFailed);
    }
    mProgress = previous;
    if (mCancelled) {
        // The stage being built is thrown away with every stage after it; a
        // cancelled sun-shadow stage stays stale and keeps what it rebuilt.
        if ((mStageFlags & kDirtyInterpolation) != 0) {
            invalidateAll();
        } else if ((mStageFlags & kDirtySurface) != 0) {
            clearSurfaceAndLists();
            clearContours();
        } else if ((mStageFlags & kDirtyContours) != 0) {
            clearContours();
        }
        return true;
    }
    Document* document = sheet->getDocument();
    if (genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr) {
        info->setBuildFlags(uint8_t(info->getBuildFlags() & ~genPlanInfo::kDecksBuilt));
    }
    // Pictures standing on the ground follow it.
    if (plan* floor = sheet->getPlanPtr()) {
        BillBoard::checkAllGroundChanges(*floor);
    }
    return true;
}

bool Terrain::rebuildIfNeeded()
{
    if (mRebuilding || (mStageFlags & kAllStagesWait) == 0) {
        return false;
    }
    basePlan* sheet = getBasePlanPtr();
    Document* document = sheet != nullptr ? sheet->getDocument() : nullptr;
    if (const genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
        info != nullptr && dynamic_cast<plan*>(sheet) != nullptr && info->hasDisplayOption(kOptionNoAutomaticRebuild)) {
        return false;
    }
    return rebuild();
}

void Terrain::runPhases()
{
    // Edit feedback waits while the phases run; the views are drawn once at
    // the end.
    basePlan* sheet = getBasePlanPtr();
    std::unique_ptr<DocumentHold> hold;
    if (Document* document = sheet != nullptr ? sheet->getDocument() : nullptr) {
        hold = std::make_unique<DocumentHold>(*document);
    }
    collectElevationData();
    buildInterpolator();
    checkCancelled();
    generateSurface();
    checkCancelled();
    buildContours();
    checkCancelled();
    rebuildSunShadows();
}

void Terrain::beginPhase(int32_t phase)
{
    mStage = phase;
    if (mProgress != nullptr) {
        mProgress->setMessage(loadResourceString(kPhaseTexts[phase]));
        mProgress->setBothProgress(phase * 25, 0);
    }
}

void Terrain::endPhase() const
{
    if (mProgress == nullptr || mProgress->isCancelled()) {
        throw TerrainCancelled();
    }
}

void Terrain::collectElevationData()
{
    if ((mStageFlags & (kDirtyInterpolation | kDirtySurface)) == 0) {
        return;
    }
    beginPhase((mStageFlags & kDirtyInterpolation) != 0 ? 0 : 1);
    TerrainElevationSource& data = getElevationSource();
    data.clearCollected();
    data.setOutline();
    data.collectAll();
}

void Terrain::buildInterpolator()
{
    if ((mStageFlags & kDirtyInterpolation) == 0) {
        return;
    }
    beginPhase(0);
    MasterInterpolator& interpolator = getMasterInterpolator();
    interpolator.clearAll();
    mStageFlags |= kDirtyInterpolation;
    mProperties.updateTriangleSettings(*this);
    interpolator.build(getElevationSource());
    interpolator.solve();
    mStageFlags |= kDirtySurface;
    endPhase();
    mStageFlags &= ~kDirtyInterpolation;
}

void Terrain::clearSurfaceAndLists()
{
    mSurface->clear();
    mModifiers->clear();
    mBuildingFootprints.clear();
    mFeatures->clearSurfaces();
    mStageFlags |= kDirtySurface;
}

void Terrain::clearContours()
{
    mContours->clearLines();
    mStageFlags |= kDirtyContours;
}

void Terrain::collectBuildingFootprints()
{
    // The outside of each building on the terrain's floor is a room of the
    // exterior kind, traced along the outer faces of its walls: its outline,
    // a little above the room's floor, is the building's footprint.
    auto* floor = dynamic_cast<plan*>(getBasePlanPtr());
    if (floor == nullptr) {
        return;
    }
    floor->rebuildRooms(1, kVersionNewest);
    constexpr uint16_t kFootprintOutline = 0x500;
    constexpr double kFootprintRiseInches = 10.0;
    SparsePtrArray<room*>& rooms = floor->getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        const room* outside = rooms.getAt(i);
        if (outside == nullptr || outside->getRoomType() != RoomType::kExterior) {
            continue;
        }
        std::vector<std::unique_ptr<polyLineS2>> outlines;
        outside->buildOutline(outside->getFloorElevation() + kFootprintRiseInches * gUnitsPerInch, outlines,
                              kFootprintOutline);
        for (std::unique_ptr<polyLineS2>& outline : outlines) {
            if (outline == nullptr) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "rpA[i] != NULL");
                continue;
            }
            outline->recalculate();
            if (outline->getArea() < 0.0) {
                outline->reverse();
                outline->recalculate();
            }
            mBuildingFootprints.push_back(std::shared_ptr<polyLineS2>(std::move(outline)));
        }
    }
}

void Terrain::generateSurface()
{
    if ((mStageFlags & kDirtySurface) == 0) {
        return;
    }
    beginPhase(1);
    clearSurfaceAndLists();
    collectBuildingFootprints();
    mModifiers->collect(false);
    mFeatures->collect();
    mFeatures->rebuildSurfaces();
    mProperties.updateTriangleSettings(*this);
    TerrainSurface& surface = *mSurface;
    const double step = mProperties.surfaceTriangleSize / 3.0;
    TerrainPolygon perimeter;
    perimeter.buildFrom(*this, 7.5, 0.0, step);
    surface.setPerimeter(perimeter, true);
    // The elevation data: its samples with their own heights, then the
    // elevation lines as outlines that keep their height.
    TerrainElevationSource& data = getElevationSource();
    Location3 sample;
    for (bool done = data.firstSample(sample); !done; done = data.nextSample(sample)) {
        surface.addSamplePoint(sample);
    }
    for (const ElevationLine* line : data.getElevationLines()) {
        surface.addPolygon(line->getOutline(), TerrainSurface::kOutlineElevationLine);
    }
    // Each break line's two sides are edges of the surface: the ground may
    // bend or step between them.
    for (Break* line : data.getBreaks()) {
        line->rebuildPolygons(step);
        for (const TerrainPolygon* side : {&line->getRightPolygon(), &line->getLeftPolygon()}) {
            if (side->size() >= 2) {
                surface.addPolygon(*side, TerrainSurface::kOutlineBreakSide);
            }
        }
    }
    for (const TerrainModifier* modifier : mModifiers->getActive()) {
        if (modifier->getSamplePolygon().size() >= 3) {
            surface.addPolygon(modifier->getSamplePolygon(), TerrainSurface::kOutlinePlain);
        }
    }
    // The building's footprints are cut out of the ground when the settings
    // ask for it.
    for (const std::shared_ptr<polyLineS2>& footprint : mBuildingFootprints) {
        if (!mProperties.cutBuildingFootprints) {
            break;
        }
        TerrainPolygon outline;
        outline.buildFrom(*footprint, 7.5, 0.0, step);
        outline.setClosed(true);
        if (outline.size() >= 3) {
            surface.addPolygon(outline, TerrainSurface::kOutlineHole);
        }
    }
    // The features' outlines: holes are cut out, the others become edges.
    for (const TerrainFeature* feature : mFeatures->getFeatures()) {
        if (feature->getSurfacePerimeter().size() >= 3) {
            surface.addPolygon(feature->getSurfacePerimeter(),
                               feature->isTerrainHole() ? TerrainSurface::kOutlineHole : TerrainSurface::kOutlinePlain);
        }
    }
    surface.triangulate(false);
    mFeatures->buildAll(surface);
    if (surface.wasCapped()) {
        // The settings ask for more triangles than the surface makes: the
        // coarser surface stands, and the user is told.
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kTooManyTriangles);
    }
    // What stands on the ground follows it.
    RetainingWall::updateAllHeightProfiles(*this);
    if (auto* floor = dynamic_cast<plan*>(getBasePlanPtr())) {
        SparsePtrArray<cabinet*>& cabinets = floor->getCabinets();
        for (int32_t i = 0; i < cabinets.size(); ++i) {
            if (cabinet* item = cabinets.getAt(i)) {
                item->checkFloorChanged();
            }
        }
    }
    mStageFlags |= kDirtyContours | kDirtySunShadows | kDirtyFaces;
    endPhase();
    mStageFlags &= ~kDirtySurface;
}

void Terrain::buildContours()
{
    if ((mStageFlags & kDirtyContours) == 0) {
        return;
    }
    beginPhase(2);
    clearContours();
    mContours->build(*mSurface);
    endPhase();
    mStageFlags &= ~kDirtyContours;
}

void Terrain::rebuildSunShadows()
{
    if ((mStageFlags & kDirtySunShadows) == 0) {
        return;
    }
    beginPhase(3);
    std::vector<sunShadow*> shadows;
    if (basePlan* sheet = getBasePlanPtr()) {
        for (lobject* object : sheet->getAnnotationList()) {
            if (auto* shadow = dynamic_cast<sunShadow*>(object)) {
                shadows.push_back(shadow);
            }
        }
        if (picture* objects = sheet->getSheetPicture()) {
            const SparsePtrArray<lobject*>& list = objects->getObjectList();
            for (int32_t i = 0; i < list.size(); ++i) {
                if (auto* shadow = dynamic_cast<sunShadow*>(list.getAt(i))) {
                    shadows.push_back(shadow);
                }
            }
        }
    }
    const size_t count = shadows.size();
    for (size_t i = 0; i < count; ++i) {
        reportProgress(int32_t(100 * i / count));
        // Only a sun that has cast shadows casts them anew on the new ground.
        if (!shadows[i]->isBusy() && shadows[i]->hasShadows()) {
            shadows[i]->rebuildShadows();
        }
    }
    if (mProgress != nullptr) {
        mProgress->setBothProgress(100, 100);
    }
    checkCancelled();
    mStageFlags &= ~kDirtySunShadows;
}

void Terrain::invalidateAll()
{
    if (mElevationSource) {
        mElevationSource->clearCollected();
    }
    if (mInterpolator) {
        mInterpolator->clearAll();
    }
    clearSurfaceAndLists();
    clearContours();
    mStageFlags |= kAllStagesWait;
}

} // namespace TerrainSpace
