#pragma once
// Terrain break lines.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

namespace TerrainSpace {

class Break : public PendingObject<Break, "TerrainSpace::Break", 271, 271, polyLineS2> {
};

} // namespace TerrainSpace
