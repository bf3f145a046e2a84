#pragma once
// Elevation points.
#include "model/PendingObject.h"
#include "text/specCallout.h"

namespace TerrainSpace {

class ElevationPoint : public PendingObject<ElevationPoint, "TerrainSpace::ElevationPoint", 201, 201, specCallout> {
public:
    ElevationPoint(Document* document, int32_t) : PendingObject(document, nullptr) {}
};

} // namespace TerrainSpace
