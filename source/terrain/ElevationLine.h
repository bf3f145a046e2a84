#pragma once
// Elevation lines.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

namespace TerrainSpace {

class ElevationLine : public PendingObject<ElevationLine, "TerrainSpace::ElevationLine", 203, 203, polyLineS2> {
public:
    explicit ElevationLine(int32_t) {}
};

} // namespace TerrainSpace
