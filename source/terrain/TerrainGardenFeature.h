#pragma once
// Garden beds.
#include "model/PendingObject.h"
#include "terrain/TerrainFeature.h"

class TerrainGardenFeature : public PendingObject<TerrainGardenFeature, "TerrainGardenFeature", 202, 202, TerrainSpace::TerrainFeature> {
public:
    TerrainGardenFeature() : PendingObject(0) {}
};
