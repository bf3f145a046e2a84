#include "terrain/Terrain.h"

#include <algorithm>

#include "terrain/ElevationPoint.h"

namespace TerrainSpace {

Terrain::~Terrain()
{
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
    return copy;
}

void Terrain::buildFaces(plan3D& model)
{
    (void)model;
}

} // namespace TerrainSpace
