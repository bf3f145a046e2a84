#pragma once
// Terrain features.
#include <typeinfo>

#include "cad/polyLine.h"
#include "model/PendingObject.h"

namespace TerrainSpace {

class TerrainFeature : public PendingObject<TerrainFeature, "TerrainSpace::TerrainFeature", 205, 205, polyLineS2> {
public:
    explicit TerrainFeature(int32_t) {}

    // A copy with its outline; kinds built on the feature copy themselves.
    lobject* clone() const override { return typeid(*this) == typeid(TerrainFeature) ? new TerrainFeature(*this) : nullptr; }
};

} // namespace TerrainSpace
