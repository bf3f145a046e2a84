/*
 * Copies, destroys and stores the record kept on a wall polygon's edge: two doubles and a set of
 * flags. In files the flags are split over two bytes, and the pack and unpack pairs are inverses
 * over flags 0 to 10. Reading starts from cleared flags and merges each byte into them, so an
 * unpack step replaces just the bits its own byte carries.
 */
#include "wall/wPolyEdge.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"

namespace {

// The trace of a record destroyed while its edge still holds it.
constexpr long long kPolyEdgeStillOwned = 314008117;

} // namespace

wPolyEdge& wPolyEdge::operator=(const wPolyEdge& other)
{
    if (this != &other) {
        utility::operator=(other);
        mOffset = other.mOffset;
        mValue2 = other.mValue2;
        mEdgeFlags = other.mEdgeFlags;
    }
    return *this;
}

wPolyEdge::~wPolyEdge()
{
    if (getOwnerObject() != nullptr) {
        reportInternalError(__FILE__, __LINE__, kPolyEdgeStillOwned);
    }
}

void wPolyEdge::copyFrom(const utility& record)
{
    // The utility part is not copied here, unlike in operator=, and a record of another type
    // changes nothing.
    if (const auto* other = dynamic_cast<const wPolyEdge*>(&record)) {
        mOffset = other->mOffset;
        mValue2 = other->mValue2;
        mEdgeFlags = other->mEdgeFlags;
    }
}

// Flags 0x150 (bits 4, 6 and 8) become 0x40, 0x20 and 0x80, so the byte is 0xE0; unpackByteA turns
// that back into 0x150.
uint8_t wPolyEdge::packByteA(uint16_t flags)
{
    // A bits 0-3: flags 0-3; bits 4-5: flags 5-6; bit 6: flag 4; bit 7: flag 8.
    return uint8_t((flags & 0x0F) | ((flags >> 1) & 0x30) | (((flags >> 4) & 0x1) << 6) | (((flags >> 8) & 0x1) << 7));
}

uint8_t wPolyEdge::packByteB(uint16_t flags)
{
    // B bit 1: flag 7; bits 2-3: flags 9-10.
    return uint8_t((((flags >> 7) & 0x1) << 1) | (((flags >> 9) & 0x3) << 2));
}

uint16_t wPolyEdge::unpackByteA(uint8_t a, uint16_t flags)
{
    // Flag bit 7 keeps its value; bits 9 and 10 too.
    flags = uint16_t(flags & ~uint16_t(0x17F));
    flags |= uint16_t(a & 0x0F);
    flags |= uint16_t((a & 0x30) << 1);
    flags |= uint16_t(((a >> 6) & 0x1) << 4);
    flags |= uint16_t(((a >> 7) & 0x1) << 8);
    return flags;
}

uint16_t wPolyEdge::unpackByteB(uint8_t b, uint16_t flags)
{
    // The mask 0x680 clears flags 7, 9 and 10, the ones byte B holds, and leaves byte A's alone.
    flags = uint16_t(flags & ~uint16_t(0x680));
    flags |= uint16_t(((b >> 1) & 0x1) << 7);
    flags |= uint16_t(((b >> 2) & 0x3) << 9);
    return flags;
}

baseIOStream& wPolyEdge::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    utility::read(stream);
    if (version < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    mEdgeFlags = 0;
    mValue2 = 0.0;
    bool oldFlag = false;
    if (version >= kVersionWallPolyEdgeOffset) {
        mOffset = stream.readDouble();
    } else {
        const int16_t first = stream.readInt16();
        const int16_t second = stream.readInt16();
        stream.skip(8 * 2);
        mOffset = first * gFineIncrement;
        oldFlag = second != 0;
    }
    if (version >= kVersionWallPolyEdgeFlags) {
        mEdgeFlags = unpackByteA(stream.readUInt8(), mEdgeFlags);
    }
    if (version < kVersionWallPolyEdgeOffset) {
        // This must follow the unpacking of byte A, which also carries this flag: for files with
        // both, the old word decides.
        mEdgeFlags = oldFlag ? uint16_t(mEdgeFlags | kOldFileFlag) : uint16_t(mEdgeFlags & ~kOldFileFlag);
    }
    if (version >= kVersionWallPolyEdgeEnds) {
        mEdgeFlags = unpackByteB(stream.readUInt8(), mEdgeFlags);
    }
    if (version >= kVersionWallPolyEdgeValue2) {
        mValue2 = stream.readDouble();
    }
    return stream;
}

baseIOStream& wPolyEdge::write(baseIOStream& stream)
{
    utility::write(stream);
    stream.writeDouble(mOffset);
    stream.writeUInt8(packByteA(mEdgeFlags));
    stream.writeUInt8(packByteB(mEdgeFlags));
    stream.writeDouble(mValue2);
    return stream;
}
