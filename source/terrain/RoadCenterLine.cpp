// The centre line of roads and road markings.
#include "terrain/RoadCenterLine.h"

#include "cad/Line.h"

namespace TerrainSpace {

RoadCenterLine::RoadCenterLine(lobject* owner) : mOwner(owner)
{
    appendEdge(new Line());
    setClosed(false);
    if (owner != nullptr) {
        assignLayerId(owner->getEffectiveLayerId());
    }
}

RoadCenterLine::RoadCenterLine(lobject* owner, const polyLineS2& source) : polyLineS2(source), mOwner(owner) {}

} // namespace TerrainSpace
