#pragma once
// Flat regions of the terrain.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

namespace TerrainSpace {

class FlatRegion : public PendingObject<FlatRegion, "TerrainSpace::FlatRegion", 261, 261, polyLineS2> {
};

} // namespace TerrainSpace
