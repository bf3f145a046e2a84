// Terrain modifiers and the terrain's ordered list of them.
#include "terrain/TerrainModifier.h"

#include <algorithm>
#include <cfloat>

#include "cabinets/ArchitecturalBlock.h"
#include "cad/Spline.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "terrain/FlatRegion.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

// The fewest bytes one stored pad takes (its polyline's counts and flags).
constexpr size_t kLeastPadBytes = 16;
// How near the outline a point still counts as on it.
constexpr double kOnOutline = 0.001;
// The angle step (degrees) arcs of an outline are cut at.
constexpr double kArcStep = 7.5;

// The outline that answers for the modifier: the curve of a spline
// outline, else the polyline itself.
const polyLine& answeringOutline(const polyLineS2& line)
{
    if (const spline* curve = line.getCurrentSpline()) {
        return *curve;
    }
    return line;
}

// The ground offset of the plan the footprints stand on: the ground lies a
// foot below the floor, half a foot more when the document has a floor
// below its first.
double groundOffsetOf(const basePlan* sheet)
{
    const double inch = gUseMetric != 0 ? 2.5 : 1.0;
    double offset = -12.0 * inch;
    const Document* document = sheet != nullptr ? sheet->getDocument() : nullptr;
    if (document != nullptr && document->getFloorPlan(0) != nullptr) {
        offset -= 6.0 * inch;
    }
    return offset;
}

} // namespace

TerrainModifier::~TerrainModifier()
{
    setTerrain(nullptr);
}

void TerrainModifier::setTerrain(Terrain* terrain)
{
    Terrain* old = getTerrain();
    if (old != nullptr && old != terrain) {
        old->getModifiers().remove(this);
    }
    TerrainObject::setTerrain(terrain);
}

bool TerrainModifier::isOutsidePlan() const
{
    // A member of an architectural block shapes the terrain from the block.
    if (isInBlock()) {
        return getTerrain() == nullptr;
    }
    return isOutsideTerrainPlan(this);
}

void TerrainModifier::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    polyLineS2::moveToPlan(plan, sourcePlan);
    linkToPlanTerrain(plan);
}

void TerrainModifier::joinPlan(basePlan* plan)
{
    polyLineS2::joinPlan(plan);
    linkToPlanTerrain(plan);
}

void TerrainModifier::detach()
{
    setTerrain(nullptr);
    polyLineS2::detach();
}

void TerrainModifier::prepare(Terrain& terrain)
{
    mSamplePolygon.buildFrom(answeringOutline(*this), kArcStep, 0.0, DBL_MAX);
    mSamplePolygon.setClosed(true);
    mSamplePolygon.densify(terrain.getProperties().surfaceTriangleSize);
}

bool TerrainModifier::coversPoint(const Location2& point) const
{
    const polyLine& outline = answeringOutline(*this);
    // Most terrain points lie far from a modifier: its box (kept by the
    // outline) answers for them at once.
    BoundingBox box(BoundingBox::kAllAxes);
    outline.addToBounds(nullptr, box);
    if (!box.isValid() || point.x < box.minX - kOnOutline || point.x > box.maxX + kOnOutline ||
        point.y < box.minY - kOnOutline || point.y > box.maxY + kOnOutline) {
        return false;
    }
    return outline.isInside(point) || outline.isPointOnOutline(point, kOnOutline);
}

double TerrainModifier::outlineDistance(const Location2& point) const
{
    const polyLine& outline = answeringOutline(*this);
    if (outline.getEdges().empty()) {
        return DBL_MAX;
    }
    Location2 nearest;
    double along = 0.0;
    Line* edge = nullptr;
    outline.getNearestPoint(nearest, point, along, edge, false);
    return edge != nullptr ? point.distanceTo(nearest) : DBL_MAX;
}

std::vector<TerrainModifier*> collectPlanModifiers(basePlan* sheet)
{
    std::vector<TerrainModifier*> found;
    if (sheet == nullptr) {
        return found;
    }
    forEachBlockComponent(sheet, [&found](lobject& member) {
        if (auto* modifier = dynamic_cast<TerrainModifier*>(&member)) {
            found.push_back(modifier);
        }
    });
    for (lobject* object : sheet->getAnnotationList()) {
        if (auto* modifier = dynamic_cast<TerrainModifier*>(object)) {
            found.push_back(modifier);
        }
    }
    return found;
}

TerrainModifierList::~TerrainModifierList()
{
    clear();
}

void TerrainModifierList::applyModifiers(Location3& point) const
{
    for (TerrainModifier* modifier : mActive) {
        modifier->modifyHeight(point);
    }
}

void TerrainModifierList::remove(const TerrainModifier* modifier)
{
    const auto at = std::find(mActive.begin(), mActive.end(), modifier);
    if (at != mActive.end()) {
        mActive.erase(at);
    }
}

void TerrainModifierList::clear()
{
    mActive.clear();
    mPads.clear();
}

void TerrainModifierList::collect(bool fromFile)
{
    mActive.clear();
    if (mTerrain == nullptr) {
        return;
    }
    basePlan* sheet = mTerrain->getBasePlanPtr();
    std::vector<FlatRegion*> flats;
    for (TerrainModifier* modifier : collectPlanModifiers(sheet)) {
        modifier->setTerrain(mTerrain);
        if (auto* flat = dynamic_cast<FlatRegion*>(modifier)) {
            flats.push_back(flat);
            continue;
        }
        mActive.push_back(modifier);
        if (!fromFile) {
            modifier->prepare(*mTerrain);
        }
    }
    // A flat region samples the ground shaped by every modifier before it.
    for (FlatRegion* flat : flats) {
        mActive.push_back(flat);
        if (!fromFile) {
            flat->prepare(*mTerrain);
        }
    }
    if (fromFile) {
        for (const std::shared_ptr<FlatRegion>& pad : mPads) {
            mActive.push_back(pad.get());
        }
        return;
    }
    mPads.clear();
    TerrainProperties& settings = mTerrain->getProperties();
    if (!settings.autoElevation && !settings.flattenPad) {
        return;
    }
    bool first = true;
    for (const std::shared_ptr<polyLineS2>& footprint : mTerrain->getBuildingFootprints()) {
        if (!footprint) {
            continue;
        }
        auto pad = std::make_shared<FlatRegion>(*footprint, true);
        pad->prepare(*mTerrain);
        if (first && settings.autoElevation) {
            first = false;
            settings.terrainElevation = pad->getElevation() - groundOffsetOf(sheet);
            if (!settings.flattenPad) {
                return;
            }
        }
        first = false;
        if (settings.flattenPad) {
            mActive.push_back(pad.get());
            mPads.push_back(std::move(pad));
        }
    }
}

void TerrainModifierList::read(baseIOStream& stream)
{
    mPads.clear();
    const int32_t count = stream.readInt32();
    if (count < 0 || count > kMostStoredPads) {
        throw baseIOStream::exception(baseIOStream::kBadData, "a terrain with a pad count out of range");
    }
    // Each pad takes at least a polyline's header.
    stream.checkCount(count, kLeastPadBytes);
    std::vector<std::shared_ptr<FlatRegion>> pads;
    pads.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        auto pad = std::make_shared<FlatRegion>();
        pad->read(stream);
        pads.push_back(std::move(pad));
    }
    mPads = std::move(pads);
}

void TerrainModifierList::write(baseIOStream& stream) const
{
    stream.writeInt32(int32_t(mPads.size()));
    for (const std::shared_ptr<FlatRegion>& pad : mPads) {
        pad->write(stream);
    }
}

} // namespace TerrainSpace
