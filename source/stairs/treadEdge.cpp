/*
 * Carries an edge's marks to and from a stream: reading merges bits 0 and 1, so 0x07 read over
 * 0x08 leaves 0x0B, while writing sends the whole byte.
 */
#include "stairs/treadEdge.h"

#include "document/baseIOStream.h"

baseIOStream& treadEdge::read(baseIOStream& stream)
{
    utility::read(stream);
    constexpr uint8_t kMarks = kFlag0 | kFlag1;
    const uint8_t stored = stream.readUInt8();
    mFlags = uint8_t((mFlags & ~kMarks) | (stored & kMarks));
    return stream;
}

baseIOStream& treadEdge::write(baseIOStream& stream)
{
    utility::write(stream);
    stream.writeUInt8(mFlags);
    return stream;
}
