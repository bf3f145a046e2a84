// The centre line of roads and road markings.
#include "terrain/RoadCenterLine.h"

#include "cad/Line.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "terrain/RoadJoint.h"
#include "terrain/RoadPolyLine.h"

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

void RoadCenterLine::copyEdgeRange(polyLine* chain, Line* startEdge, int16_t dirA, int16_t dirB)
{
    auto* other = dynamic_cast<RoadCenterLine*>(chain);
    auto* from = other != nullptr ? dynamic_cast<RoadPolyLine*>(other->getOwnerRoad()) : nullptr;
    auto* to = dynamic_cast<RoadPolyLine*>(mOwner);
    if (from != nullptr && to != nullptr) {
        retargetJoints(*from, *to, dirA == dirB);
    }
    polyLineS2::copyEdgeRange(chain, startEdge, dirA, dirB);
    recalculate();
}

} // namespace TerrainSpace
