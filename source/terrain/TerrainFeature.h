#pragma once
// Terrain features.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

namespace TerrainSpace {

class TerrainFeature : public PendingObject<TerrainFeature, "TerrainSpace::TerrainFeature", 205, 205, polyLineS2> {
public:
    explicit TerrainFeature(int32_t) {}
};

} // namespace TerrainSpace
