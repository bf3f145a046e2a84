#pragma once
// Elevation points.
#include "model/PendingObject.h"
#include "text/specCallout.h"

namespace TerrainSpace {

class Terrain;

class ElevationPoint : public PendingObject<ElevationPoint, "TerrainSpace::ElevationPoint", 201, 201, specCallout> {
public:
    ElevationPoint(Document* document, int32_t) : PendingObject(document, nullptr) {}
    // Leaves the terrain that holds it.
    ~ElevationPoint() override;
    ElevationPoint(const ElevationPoint&) = delete;
    ElevationPoint& operator=(const ElevationPoint&) = delete;

    // The terrain that shapes its ground by the point; null for none. Set by
    // the terrain.
    Terrain* getTerrain() const { return mTerrain; }
    void setTerrain(Terrain* terrain) { mTerrain = terrain; }
    // A point taken out (a preview, a deleted point) leaves its terrain.
    void detach() override;
    // A copy at the same point, in no terrain, for a gesture's feedback.
    lobject* clone() const override;

private:
    Terrain* mTerrain = nullptr;
};

} // namespace TerrainSpace
