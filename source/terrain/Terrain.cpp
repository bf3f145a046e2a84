#include "terrain/Terrain.h"

#include <algorithm>

#include "document/basePlan.h"
#include "foundation/Location3.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Interpolator.h"
#include "terrain/TerrainElevationSource.h"

namespace TerrainSpace {

namespace {

// An elevation point was placed where the plan has no terrain of its own.
constexpr int kPlacedWithoutTerrain = 272032046;

} // namespace

Terrain::~Terrain()
{
    // The plan keeps its elevation data when the terrain goes.
    if (mElevationSource) {
        mElevationSource->letGo();
    }
    for (ElevationPoint* point : mElevationPoints) {
        point->setTerrain(nullptr);
    }
}

void Terrain::addElevationPoint(ElevationPoint& point)
{
    if (point.getTerrain() == this) {
        return;
    }
    if (Terrain* previous = point.getTerrain()) {
        previous->removeElevationPoint(point);
    }
    mElevationPoints.push_back(&point);
    point.setTerrain(this);
}

void Terrain::removeElevationPoint(ElevationPoint& point)
{
    const auto found = std::find(mElevationPoints.begin(), mElevationPoints.end(), &point);
    if (found != mElevationPoints.end()) {
        mElevationPoints.erase(found);
    }
    if (point.getTerrain() == this) {
        point.setTerrain(nullptr);
    }
}

ElevationPoint::~ElevationPoint()
{
    detach();
}

void ElevationPoint::detach()
{
    if (mTerrain != nullptr) {
        mTerrain->removeElevationPoint(*this);
    }
}

lobject* ElevationPoint::clone() const
{
    auto* copy = new ElevationPoint(nullptr, 0);
    copy->setAnchorPoint(getAnchorPoint());
    copy->setValue(getValue());
    copy->setShape(getShape());
    return copy;
}

void ElevationPoint::move(const Location3& offset)
{
    const Location2& anchor = getAnchorPoint();
    setAnchorPoint(Location2(anchor.x + offset.x, anchor.y + offset.y));
    setValue(getValue() + offset.z);
}

void ElevationPoint::afterPlaced(const basePlan* plan) const
{
    if (plan == nullptr || plan->getOwnTerrain() == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kPlacedWithoutTerrain);
    }
}

void Terrain::buildFaces(plan3D& model)
{
    (void)model;
}

} // namespace TerrainSpace
