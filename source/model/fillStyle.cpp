/*
 * Loads and stores the fill settings, masking the flag byte both ways, and picks the colour to
 * fill with.
 */
#include "model/fillStyle.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

void fillStyle::read(baseIOStream& stream)
{
    mSpacing = stream.readInt16();
    mAngle = stream.readInt16();
    mPattern = stream.readInt16();
    mColor.read(stream);
    const uint8_t flags = stream.readUInt8();
    if (stream.getVersion() >= kVersionFillStyleFourth) {
        mFlags = uint8_t(flags & (kFlag0 | kBackgroundColor));
        mFourth = stream.readInt16();
    } else {
        // Bit 1 is dropped from older data, so a stored 3 becomes 1 and the fill keeps its own
        // colour.
        mFlags = uint8_t(flags & kFlag0);
        mFourth = 1;
    }
}

void fillStyle::write(baseIOStream& stream) const
{
    stream.writeInt16(mSpacing);
    stream.writeInt16(mAngle);
    stream.writeInt16(mPattern);
    mColor.write(stream);
    stream.writeUInt8(uint8_t(mFlags & (kFlag0 | kBackgroundColor)));
    stream.writeInt16(mFourth);
}

rgbColor fillStyle::getColor(const rgbColor& background) const
{
    return (mFlags & kBackgroundColor) != 0 ? background : mColor.colour;
}

void fillStyle::setTransparent(bool transparent)
{
    if (transparent) {
        mPattern = 0;
    } else {
        mFlags |= kBackgroundColor;
        // The earlier pattern is not kept: 5 made transparent and back ends as 1.
        mPattern = 1;
    }
}
