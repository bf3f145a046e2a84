// The centre line of roads and road markings.
#include "terrain/RoadCenterLine.h"

#include "cad/Line.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"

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

baseIOStream& RoadCenterLine::read(baseIOStream& stream)
{
    deleteAllEdges();
    deleteContainedChain();
    if (stream.getVersion() >= kVersionRoadCentreLineFull) {
        polyLineS2::read(stream);
    } else {
        polyLineS::read(stream);
        stream.skip(28);
    }
    return stream;
}

} // namespace TerrainSpace
