/*
 * Copies, loads and saves the edge record of a truss polygon, keeping the flags within seven bits
 * on both ways through a file.
 */
#include "roof/trussInfo.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

void trussPolyEdge::copyFrom(const utility& record)
{
    // A record of another type leaves this one unchanged.
    if (const auto* other = dynamic_cast<const trussPolyEdge*>(&record)) {
        mEdgeFlags = other->mEdgeFlags;
        mEdgeValue = other->mEdgeValue;
    }
}

baseIOStream& trussPolyEdge::read(baseIOStream& stream)
{
    utility::read(stream);
    mEdgeFlags = stream.readUInt8() & kFlagBits;
    // With an older file the value stays as it was, which is -1 in a new record.
    if (stream.getVersion() >= kVersionTrussEdgeValue) {
        mEdgeValue = stream.readInt32();
    }
    return stream;
}

baseIOStream& trussPolyEdge::write(baseIOStream& stream)
{
    utility::write(stream);
    stream.writeUInt8(mEdgeFlags & kFlagBits);
    stream.writeInt32(mEdgeValue);
    return stream;
}
