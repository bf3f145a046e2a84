#pragma once
// The terrain of a plan.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

namespace TerrainSpace {

class Terrain : public PendingObject<Terrain, "TerrainSpace::Terrain", 95, 95, polyLineS2> {
};

} // namespace TerrainSpace
