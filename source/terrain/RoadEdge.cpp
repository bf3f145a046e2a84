// The edge record of road outlines and its stored form.
#include "terrain/RoadEdge.h"

#include "document/baseIOStream.h"

namespace TerrainSpace {

RoadEdge::RoadEdge(const RoadEdge& other) : utility(other), mEdgeKind(other.mEdgeKind) {}

void RoadEdge::copyFrom(const utility& record)
{
    if (const auto* other = dynamic_cast<const RoadEdge*>(&record)) {
        mEdgeKind = other->mEdgeKind;
    }
}

baseIOStream& RoadEdge::read(baseIOStream& stream)
{
    utility::read(stream);
    const int32_t version = stream.getVersion();
    // Fields are read by position, so each older word must be consumed under its own version test
    // before the kind is read.
    if (version < kVersionRoadEdgeNoLegacyIndex) {
        mLegacyIndex = stream.readInt16();
    }
    // Read only to move past it; left in the stream, it would be taken for the kind.
    if (version < kVersionRoadEdgeKindOnly) {
        stream.readInt16();
    }
    mEdgeKind = stream.readInt16();
    return stream;
}

baseIOStream& RoadEdge::write(baseIOStream& stream)
{
    // Neither older word is written, matching what read expects of newer versions.
    utility::write(stream);
    stream.writeInt16(mEdgeKind);
    return stream;
}

} // namespace TerrainSpace
