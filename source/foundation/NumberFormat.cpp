/*
 * Moves a number format to and from a stream.
 */
#include "foundation/NumberFormat.h"

#include "document/baseIOStream.h"

void NumberFormat::write(baseIOStream& stream) const
{
    mFormat.write(stream);
    stream.writeUInt8(mFlags[0]);
    stream.writeUInt8(mFlags[1]);
}

void NumberFormat::read(baseIOStream& stream)
{
    // Must keep write's order; the flag bytes are untagged.
    mFormat.read(stream);
    mFlags[0] = stream.readUInt8();
    mFlags[1] = stream.readUInt8();
}
