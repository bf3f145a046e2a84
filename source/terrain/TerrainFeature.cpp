// Terrain features and the terrain's list of them.
#include "terrain/TerrainFeature.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "cabinets/ArchitecturalBlock.h"
#include "cad/PolygonBoolean.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainPolygon.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

namespace TerrainSpace {

namespace {

// Old files: the polyline's own flag word held the feature flags.
constexpr uint16_t kOldHoleFlag = 0x80;
// In readOwnPart() an old word of 0x83 gives both feature flags and leaves 0x01 to the polyline.
constexpr uint16_t kOldClipFlag = 0x02;
// The angle step (degrees) arcs of an outline are cut at.
constexpr double kFeatureArcStep = 7.5;
// The materials list: the landscaping category, the feature's entry in it,
// and the internal error of a feature without a material.
constexpr int32_t kFeatureListCategory = 26;
constexpr int32_t kFeatureListEntry = 100;
constexpr long long kFeatureWithoutMaterial = 314007815;
constexpr size_t kFeatureListTextLimit = 100;

// Fine length units per plan unit.
double fineUnitsPerUnit()
{
    // The unit setting at the time of the call decides: a thickness of 1.5 becomes 15 in metric
    // and 24 otherwise.
    return gUseMetric != 0 ? 10.0 : 16.0;
}

// Materials laid over the ground count by the surface's area.
bool countsBySurface(const matDesc& material)
{
    const int type = material.getMaterialType();
    return type == 6 || type == 7 || type == 17;
}

// The outermost architectural block that holds the object, or null.
lobject* outermostBlockOf(const polyLineS2& member)
{
    // Climbs from block to block through each cabinet's own block component. It stops at the first
    // block that is no cabinet or has no owner. A member outside any block gives null at once.
    lobject* block = member.ArchitecturalBlockComponent::getOwner();
    while (block != nullptr) {
        auto* asCabinet = dynamic_cast<cabinet*>(block);
        lobject* outer = asCabinet != nullptr ? asCabinet->getBlockComponent()->getOwner() : nullptr;
        if (outer == nullptr) {
            break;
        }
        block = outer;
    }
    return block;
}

} // namespace

// Each constructor makes the surface at once, linked to no terrain, so the other methods use
// mSurface without a null check.
TerrainFeature::TerrainFeature(int32_t hole)
    : mFeatureFlags(hole != 0 ? kHole : 0), mSurface(std::make_unique<TerrainSurface>(nullptr))
{
    setElevation(1.0);
    setThickness(1.0);
    setPolyType(kFeaturePolyType);
}

TerrainFeature::TerrainFeature(const polyLine& outline)
    : polyLineS2(outline), mSurface(std::make_unique<TerrainSurface>(nullptr))
{
    // The source polyline may be open, but a feature needs a closed outline to cut a piece of
    // surface.
    setClosed(true);
    setElevation(1.0);
    setThickness(1.0);
    setPolyType(kFeaturePolyType);
}

// The copy gets an empty surface of its own, not the source's triangles, and mPlan stays null
// until it joins a plan.
TerrainFeature::TerrainFeature(const TerrainFeature& other)
    : polyLineS2(other, false, true), TerrainObject(other), mFeatureFlags(other.mFeatureFlags),
      mSurface(std::make_unique<TerrainSurface>(nullptr))
{
}

TerrainFeature::~TerrainFeature()
{
    // Takes the feature out of the terrain's list, which holds plain pointers and would otherwise
    // keep one to a destroyed object. The surface still exists here, since members go after this
    // body.
    setTerrain(nullptr);
}

lobject* TerrainFeature::clone() const
{
    // Only an exact TerrainFeature is copied. A derived kind without its own clone() gets null
    // instead of a copy cut down to the base class.
    return typeid(*this) == typeid(TerrainFeature) ? new TerrainFeature(*this) : nullptr;
}

void TerrainFeature::collectDependents(std::vector<lobject*>& dependents) const
{
    polyLineS2::collectDependents(dependents);
    if (Terrain* terrain = getTerrain(); terrain != nullptr && terrain->needsRebuild()) {
        dependents.push_back(terrain);
    }
}

const TerrainPolygon& TerrainFeature::getSurfacePerimeter() const
{
    return mSurface->getPerimeter();
}

double TerrainFeature::getSurfaceArea() const
{
    return mSurface->surfaceArea();
}

double TerrainFeature::getPlanArea() const
{
    return mSurface->planArea();
}

void TerrainFeature::clearSurface()
{
    mSurface->clear();
}

// Leaves a perimeter and no triangles; those come with buildFromTerrain(). At the 7.5 degree step
// a quarter circle becomes 12 chords.
void TerrainFeature::rebuildSurface()
{
    clearSurface();
    TerrainPolygon outline;
    outline.buildFrom(*this, kFeatureArcStep, 0.0, DBL_MAX);
    outline.setClosed(true);
    mSurface->setPerimeter(outline, false);
}

void TerrainFeature::raiseSurface()
{
    // The height is added to whatever the points hold now, so a second call on the same surface
    // would raise it twice.
    mSurface->raiseBy(getHeightValue());
}

void TerrainFeature::buildFromTerrain(const TerrainFeatureList& features, TerrainSurface& terrainSurface)
{
    std::vector<TerrainPolygon> lower;
    if (clipsOverlapping()) {
        for (const TerrainFeature* other : features.getFeatures()) {
            // Only strictly lower features cut into this one. With the clip flag, a feature of
            // height 5 gives up its overlap with one of height 2, while two of equal height both
            // keep theirs.
            if (other != this && other->getHeightValue() < getHeightValue()) {
                // Reads the other feature's perimeter, so rebuildSurfaces() must have gone through
                // the whole list before the first feature is built.
                lower.push_back(other->getSurfacePerimeter());
            }
        }
    }
    terrainSurface.cutOut(getSurfacePerimeter(), lower, *mSurface);
    raiseSurface();
    // The mark goes on the terrain's triangles, not on the copies. It is added to the flags
    // already there, so marks left by other features stay.
    const uint16_t mark = getHeightValue() <= 0.0 ? TerrainTriangle::kCopiedLowered : TerrainTriangle::kCopiedRaised;
    TreeCursor<TerrainTriangle> cursor{mSurface->getTriangleTree().getRootSlot()};
    for (const TerrainTriangle* copy = cursor.first(); copy != nullptr; copy = cursor.next()) {
        if (TerrainTriangle* origin = mSurface->getOriginTriangle(copy)) {
            origin->flags |= mark;
        }
    }
}

void TerrainFeature::build3DFaces(plan3D& model)
{
    const double e = getTerrain() != nullptr ? getTerrain()->getBaseElevation() : 0.0;
    const int32_t owner = getPictureIndex();
    mSurface->buildFaces(model, e, getFaceTag(), owner, this);
    if (getThickness() != 0.0) {
        mSurface->buildSkirtFaces(model, e, getThickness(), true, getFaceTag(), owner, this);
    }
    // The negative height turns the skirt upwards. At height -2 and thickness 0.5 the sides go 0.5
    // down and the walls 2 up.
    if (getHeightValue() < 0.0) {
        mSurface->buildSkirtFaces(model, e, getHeightValue(), true, getFaceTag(), owner, this);
    }
}

void TerrainFeature::addToBounds(TovelView* view, BoundingBox& box) const
{
    polyLineS2::addToBounds(view, box);
    // Before the surface is built there are no points to measure, and the box keeps the polyline's
    // own bounds.
    if (mSurface->getPointTree().getCount() == 0) {
        return;
    }
    const double e = getTerrain() != nullptr ? getTerrain()->getBaseElevation() : 0.0;
    double top = mSurface->maxPointHeight() - e;
    double bottom = mSurface->minPointHeight() - getThickness() - e;
    const double height = getHeightValue();
    // With the terrain at 10 and thickness 1, a flat feature of height -2 has its points at 8: top
    // -2 becomes 0 and bottom stays -3. At height 2 the points lie at 12: top stays 2 and bottom 1
    // becomes -1.
    if (height < 0.0) {
        top -= height;
    } else {
        bottom -= height;
    }
    // These replace the polyline's heights instead of widening them, so anything that adds to the
    // box must come afterwards.
    box.minZ = bottom;
    box.maxZ = top;
}

void TerrainFeature::addMaterialListItems(matList& list)
{
    if (list.getCollectedPlan() == nullptr) {
        return;
    }
    if (polyLineS* area = list.getAreaPolyline()) {
        // Works on a plain copy, because the outline may have to be reversed and the feature
        // itself must not change.
        std::unique_ptr<polyLine> outline(new polyLine(*this));
        if (outline->getSignedArea() < 0.0) {
            outline->reverse();
        }
        std::vector<polyLine*> pieces;
        mergePolyLines(outline.get(), area, pieces, 1);
        // The pieces only answer whether any part lies in the area; a feature partly inside is
        // still counted whole. They belong to this method and are deleted here.
        const bool inside = !pieces.empty();
        for (polyLine* piece : pieces) {
            delete piece;
        }
        if (!inside) {
            return;
        }
    }
    const basePlan* home = getBasePlanPtr();
    const genPlanInfo* defaults = home != nullptr ? home->getGenInfo() : nullptr;
    const matDesc* material = defaults != nullptr ? defaults->getDefaultMatDesc(int16_t(getMaterialNumber())) : nullptr;
    // Also reached when the feature has no plan or the plan no defaults, since the material is
    // looked up through both.
    if (material == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kFeatureWithoutMaterial);
        return;
    }
    // The data file's text of the entry; without one the material names
    // the row.
    std::string label = readGatheredEntry(kFeatureListCategory, kFeatureListEntry).description;
    // A failed lookup is known by the start of its text. Clearing it keeps that message out of the
    // list.
    if (label.rfind("Cannot find", 0) == 0) {
        label.clear();
    }
    if (label.size() > kFeatureListTextLimit) {
        label.resize(kFeatureListTextLimit);
    }
    const double thickness = getThickness();
    // The surface area follows the slopes of the ground; the plan area is the flat one.
    const double counted = countsBySurface(*material) ? getSurfaceArea() : getPlanArea();
    list.addSurfaceRow(kFeatureListCategory, kFeatureListEntry, material, counted,
                       double(std::lround(thickness * fineUnitsPerUnit())), thickness, label);
}

bool TerrainFeature::isOutsidePlan() const
{
    // A block member is judged by its terrain link alone, a loose feature by its place on the
    // plan.
    if (isInBlock()) {
        return getTerrain() == nullptr;
    }
    return isOutsideTerrainPlan(this);
}

void TerrainFeature::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    polyLineS2::moveToPlan(plan, sourcePlan);
    // Set before linking, so that getBasePlanPtr() already answers the new plan while the terrain
    // is looked up.
    mPlan = plan;
    linkToPlanTerrain(plan);
}

void TerrainFeature::joinPlan(basePlan* plan)
{
    polyLineS2::joinPlan(plan);
    mPlan = plan;
    linkToPlanTerrain(plan);
}

void TerrainFeature::detach()
{
    // Leaves the terrain first, while the feature still knows its plan.
    setTerrain(nullptr);
    polyLineS2::detach();
    mPlan = nullptr;
}

void TerrainFeature::setTerrain(Terrain* terrain)
{
    Terrain* old = getTerrain();
    // Setting the same terrain again keeps the feature's place in the list. A new terrain doesn't
    // list the feature here; collect() does that.
    if (old != nullptr && old != terrain) {
        old->getFeatures().remove(this);
    }
    TerrainObject::setTerrain(terrain);
    mSurface->setTerrain(terrain);
}

baseIOStream& TerrainFeature::read(baseIOStream& stream)
{
    polyLineS2::read(stream);
    readOwnPart(stream);
    return stream;
}

void TerrainFeature::readOwnPart(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    mSurface->clear();
    if (version >= kVersionTerrainSurface) {
        mSurface->read(stream);
    }
    // The order of these conversions matters: the elevation must be in its final units before
    // raiseSurface() uses it, and the thickness step comes last because it may reset the elevation
    // to 1. An old elevation of 0.5 becomes 8 (5 in metric), raises the surface by 8, and then
    // also serves as the thickness.
    if (version < kVersionFeatureHeightUnits) {
        setElevation(getElevation() * fineUnitsPerUnit());
    }
    if (version >= kVersionFeatureFlags) {
        mFeatureFlags = uint8_t(stream.readUInt32() & (kClipOverlapping | kHole));
    } else {
        const uint16_t old = getPolyFlagsWord();
        mFeatureFlags = uint8_t(((old & kOldHoleFlag) != 0 ? kHole : 0) | ((old & kOldClipFlag) != 0 ? kClipOverlapping : 0));
        setPolyFlagsWord(uint16_t(old & ~(kOldHoleFlag | kOldClipFlag)));
    }
    if (version < kVersionFeatureSurfaceRaised) {
        raiseSurface();
    }
    if (version < kVersionFeatureThickness) {
        if (getElevation() > 0.0) {
            setThickness(getElevation());
        } else {
            setThickness(1.0);
            setElevation(1.0);
        }
    }
}

baseIOStream& TerrainFeature::write(baseIOStream& stream)
{
    // The order must match read() and readOwnPart(), which takes the flags back from a full 32-bit
    // word.
    polyLineS2::write(stream);
    mSurface->write(stream);
    stream.writeUInt32(mFeatureFlags);
    return stream;
}

// --- The terrain's list --------------------------------------------------------------

void TerrainFeatureList::collect()
{
    // Appends without looking for duplicates, so the list must be empty before the call, as
    // clearSurfaces() makes it.
    if (mTerrain == nullptr) {
        return;
    }
    auto* floor = dynamic_cast<plan*>(mTerrain->getBasePlanPtr());
    if (floor == nullptr) {
        return;
    }
    // Features are gathered first and linked afterwards, so that no link changes while the blocks
    // and the object list are being walked.
    std::vector<TerrainFeature*> gathered;
    forEachBlockComponent(floor, [&gathered](lobject& member) {
        if (auto* feature = dynamic_cast<TerrainFeature*>(&member)) {
            gathered.push_back(feature);
        }
    });
    for (lobject* object : floor->getAnnotationList()) {
        if (auto* feature = dynamic_cast<TerrainFeature*>(object)) {
            gathered.push_back(feature);
        }
    }
    for (TerrainFeature* feature : gathered) {
        feature->setTerrain(mTerrain);
        // A contained feature gets the terrain link but no place in the list, so it cuts no piece
        // of its own.
        if (!feature->isContained()) {
            mFeatures.push_back(feature);
        }
    }
}

void TerrainFeatureList::remove(const TerrainFeature* feature)
{
    // Removing a feature that isn't listed does nothing. Must not be called from a loop over
    // mFeatures, since erasing invalidates its iterators.
    mFeatures.erase(std::remove(mFeatures.begin(), mFeatures.end(), feature), mFeatures.end());
}

void TerrainFeatureList::clearSurfaces()
{
    mFeatures.clear();
    collect();
    for (TerrainFeature* feature : mFeatures) {
        feature->clearSurface();
    }
    mFeatures.clear();
}

void TerrainFeatureList::rebuildSurfaces()
{
    for (TerrainFeature* feature : mFeatures) {
        feature->rebuildSurface();
    }
}

void TerrainFeatureList::buildAll(TerrainSurface& terrainSurface)
{
    for (TerrainFeature* feature : mFeatures) {
        // Block members are left out, as they are not objects of the plan in their own right.
        if (basePlan* home = feature->getBasePlanPtr(); home != nullptr && !feature->isInBlock()) {
            home->invalidateObject(feature, 0, true);
        }
        feature->buildFromTerrain(*this, terrainSurface);
    }
}

double TerrainFeatureList::heightAt(const Location2& point) const
{
    bool found = false;
    double highest = 0.0;
    for (const TerrainFeature* feature : mFeatures) {
        if (feature->isInside(point)) {
            // The first hit replaces the starting 0, so a lone feature of height -3 answers -3.
            // With -3 and -1 the answer is -1.
            highest = found ? std::max(highest, feature->getHeightValue()) : feature->getHeightValue();
            found = true;
        }
    }
    return highest;
}

void TerrainFeatureList::collectDependents(std::vector<lobject*>& out) const
{
    for (TerrainFeature* feature : mFeatures) {
        lobject* block = outermostBlockOf(*feature);
        // Two features of one block put that block in the output twice.
        out.push_back(block != nullptr ? block : feature);
    }
}

void TerrainFeatureList::deletePlanFeatures()
{
    mFeatures.clear();
    auto* floor = mTerrain != nullptr ? dynamic_cast<plan*>(mTerrain->getBasePlanPtr()) : nullptr;
    if (floor == nullptr) {
        return;
    }
    // Collected first, because removeObject() changes the list being walked.
    std::vector<TerrainFeature*> loose;
    for (lobject* object : floor->getAnnotationList()) {
        if (auto* feature = dynamic_cast<TerrainFeature*>(object)) {
            loose.push_back(feature);
        }
    }
    for (TerrainFeature* feature : loose) {
        // Unlink, take out of the plan, then delete: neither terrain nor plan may keep a pointer
        // to a deleted feature.
        feature->setTerrain(nullptr);
        floor->removeObject(feature);
        delete feature;
    }
    forEachBlockComponent(floor, [](lobject& member) {
        if (auto* feature = dynamic_cast<TerrainFeature*>(&member)) {
            feature->setTerrain(nullptr);
        }
    });
}

} // namespace TerrainSpace
