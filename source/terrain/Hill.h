#pragma once
// Hills.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

namespace TerrainSpace {

class Hill : public PendingObject<Hill, "TerrainSpace::Hill", 260, 260, polyLineS2> {
public:
    Hill(int32_t, int32_t) {}
};

} // namespace TerrainSpace
