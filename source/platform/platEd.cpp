/*
 * Keeps the extra data a platform edge carries: creates the record on a Line, finds it again,
 * copies it and streams it. The Line owns the record through its utility slot, so copying values
 * must leave the owner alone. Reading follows the layout of the stream's version while writing
 * puts out one layout, so a new field needs the same place in both.
 */
#include "platform/platEd.h"

#include "cad/Line.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"

namespace {

constexpr const char* kPlatEdSource = "platEd";
// A record destroyed while an edge still holds it.
constexpr long long kDestroyedWhileOwned = 314008112;
// Each stored height segment takes at least this many bytes.
constexpr size_t kLeastSegmentBytes = 36;

} // namespace

platEd::~platEd()
{
    if (getOwnerObject() != nullptr) {
        reportInternalError(kPlatEdSource, __LINE__, kDestroyedWhileOwned);
    }
}

void platEd::copyFrom(const utility& record)
{
    if (const auto* other = dynamic_cast<const platEd*>(&record)) {
        // The owner is saved across the assignment, so taking another record's values doesn't tie
        // this one to another edge.
        CADObject* owner = getOwnerObject();
        *this = *other;
        setOwnerObject(owner);
    }
}

platEd* platEd::attachNew(Line& edge)
{
    auto* record = new platEd();
    // setUtility hands back the record it replaces; pointers to the edge's former record end here.
    delete edge.setUtility(record);
    return record;
}

platEd* platEd::of(const Line& edge)
{
    return edge.getUtilityType() == kPlatformEdge ? static_cast<platEd*>(edge.getUtility()) : nullptr;
}

baseIOStream& platEd::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    utility::read(stream);
    if (version < kVersionObjectUnpadded) {
        stream.skip(5);
    }
    edgeByte = stream.readUInt8();
    edgeFlags = stream.readUInt8();
    rimCount = stream.readInt16();
    rimHeight = stream.readInt16();
    edgeLink = version >= kVersionPlatformWide ? stream.readInt32() : int32_t(stream.readInt16());
    wallNo = version >= kVersionPlatformEdgeWall ? stream.readInt32() : -1;
    edgeReal = version >= kVersionPlatformEdgeMoveIn ? stream.readDouble() : 0.0;
    heightSegments.clear();
    if (version >= kVersionPlatformEdgeSegments) {
        const int32_t count = version >= kVersionPlatformWide ? stream.readInt32() : int32_t(stream.readUInt8());
        // A negative count must stop here, since the cast to size_t below would turn -1 into a
        // huge size.
        if (count < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A platform edge stores a negative segment count.");
        }
        // Ten segments, for instance, are checked as at least 360 bytes before the vector grows to
        // a count taken from the file.
        stream.checkCount(count, kLeastSegmentBytes);
        heightSegments.resize(size_t(count));
        for (WallHeightSegment& segment : heightSegments) {
            segment.read(stream);
        }
    }
    return stream;
}

baseIOStream& platEd::write(baseIOStream& stream)
{
    utility::write(stream);
    stream.writeUInt8(edgeByte);
    stream.writeUInt8(edgeFlags);
    stream.writeInt16(rimCount);
    stream.writeInt16(rimHeight);
    stream.writeInt32(edgeLink);
    stream.writeInt32(wallNo);
    stream.writeDouble(edgeReal);
    stream.writeInt32(int32_t(heightSegments.size()));
    for (const WallHeightSegment& segment : heightSegments) {
        segment.write(stream);
    }
    return stream;
}

void platEd::setWallFaces(const Location2 (&faces)[4], int16_t side)
{
    for (int i = 0; i < 4; ++i) {
        wallFaces[i] = faces[i];
    }
    wallFaceSide = side;
    wallLinkByte |= 0x01;
}
